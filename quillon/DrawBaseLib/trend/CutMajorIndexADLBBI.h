// The index minute region with a breadth or force pane under the price and
// volume: the ADL, the long/short line or the buy/sell force, by page type.
#pragma once

#include "CutMajorIndexTrend.h"

class CDrawTBuySellForce;
class CDrawTMajorIndexADL;
class CDrawTMajorIndexLongShort;
class CDrawTMinuteIndicator;

// The pane and request of a page type; kNone for a page without a pane.
struct IndexPanePage {
    IndexPaneKind pane;
    uint16_t requestType;
};
IndexPanePage IndexPaneOfPage(int32_t pageType);

class CCutMajorIndexADLBBI : public CCutMajorIndexTrend {
    DECLARE_DYNCREATE(CCutMajorIndexADLBBI)
public:
    CCutMajorIndexADLBBI(const RECT& rect, CKxView* view, const StockCodeInfo* stock, int32_t pageType);
    ~CCutMajorIndexADLBBI() override;

    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    void Serialize(CArchive& ar) override;

    int32_t GetPageType() const { return m_pageType; }
    uint16_t GetRequestType() const { return m_requestType; }
    // The ADL, long/short or force figure; null without a pane.
    CDrawTMinuteIndicator* PaneFigure() const { return m_paneFigure; }

protected:
    CCutMajorIndexADLBBI();

    std::vector<CDrawTechKLine*> MinuteFigures() const override;
    void AddLegendItems(std::vector<TitleSegment>& segments) const override;
    void PlaceFigures(const RECT& rect, int mode) override;
    void MoveFigureCursors(int slot, CKxView* view) override;
    IndexMinuteChange ApplyAnswer(const uint8_t* packet, int length) override;
    void TellFigures(int32_t firstChanged, int32_t high, int32_t low, bool withLead, CKxView* view) override;

private:
    void CreatePane(CKxView* view);
    void TellPane(int32_t firstChanged, CKxView* view);

    CDrawTMinuteIndicator* m_paneFigure = nullptr;
    CDrawHorzSplitter* m_paneSplitter = nullptr;
    int32_t m_pageType = 0;
    uint16_t m_requestType = 0;
};
