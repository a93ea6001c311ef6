// The index minute-trend region: an index's price figure over its volume
// figure. On the two lead pages the price figure also shows the average line
// and the lead sticks that come with the lead answer.
#pragma once

#include "IndexMinuteSeries.h"

#include <CutBase.h>
#include <InfoRecords.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawHorzSplitter;
class CDrawTMajorIndexTrend;
class CDrawTVolume;
class CDrawTechKLine;
struct TitleSegment;

// Page types of the Shanghai and Shenzhen lead pages.
constexpr int32_t kShanghaiLeadPage = 18;
constexpr int32_t kShenzhenLeadPage = 27;

class CCutMajorIndexTrend : public CCutBase {
    DECLARE_DYNCREATE(CCutMajorIndexTrend)
public:
    CCutMajorIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view);
    ~CCutMajorIndexTrend() override;

    bool IsLeadPage() const;
    void SetMinuteCount(int32_t slots);

    void RequestData() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    void OnCommData(const CommNotify* notify, CKxView* view) override;

    BOOL Layout(RECT* rect, CKxView* view, int mode) override;
    int DrawFigureTitle(CFigurePainter* painter, void* extraSegments) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    void OnViewMessage(CKxView* view, UINT message, LPARAM value) override;
    // The figures, the region, its tips and table, then the splitter bars.
    int Attach(CKxView* view, BOOL registerSelf) override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;

    // Cross cursor: the XOR line through both figures and the data box.
    void DrawCrossCursor(int slot, int y, CKxView* view) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;
    void SetCursorMode(int mode) override;
    // Draws the cursor line (XOR) while the cursor is shown.
    void Draw(CChartDC* dc, const RECT* clip) override;
    int32_t GetCursorMinute() const { return m_cursorMinute; }

    // The mouse: the figure under it takes handles; a hit on a minute moves
    // the cross cursor there.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    void MoveHandleTo(int handle, int x, int y, CKxView* view) override;
    HCURSOR GetHandleCursor(int handle) override;
    void OnOpen(BOOL handle, CKxView* view) override;
    // A lead page always shows its percentage column.
    int GetDisplayMode() override;
    void SetDisplayMode(int mode) override;
    CDrawTechKLine* GetHoverFigure() const { return m_hoverFigure; }
    // The data box of a minute: time, value, change and volume.
    std::vector<std::string> CursorTexts(int32_t slot) const;

    // The day's information marks: flag and group of each item's minute.
    void MarkInfoMinutes();
    int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    // The tip's lines of the information group near a minute; empty without.
    std::string InfoTipText(int32_t slot) const;
    // The minute with information near the point in the band under the
    // price plot's top, or -1.
    int32_t InfoSlotUnder(int x, int y) const;
    const InfoIndexList* GetInfoList() const { return m_infoList.get(); }

    const IndexMinuteSeries& Series() const { return m_series; }
    const StockCode& IndexCode() const { return m_indexCode; }
    CDrawTMajorIndexTrend* PriceFigure() const { return m_priceFigure; }
    CDrawTVolume* VolumeFigure() const { return m_volumeFigure; }
    int32_t GetZoomLevel() const { return m_zoomLevel; }

protected:
    CCutMajorIndexTrend();
    // attach: registers the region with the view at once; a region that
    // adds figures of its own registers itself when they are made.
    CCutMajorIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view, bool attach);

    // Every minute figure from the top down.
    virtual std::vector<CDrawTechKLine*> MinuteFigures() const;
    // The legend's items after the price line's, before the volume's.
    virtual void MoveFigureCursors(int slot, CKxView* view);
    // Sets the figures' and splitters' rectangles within the region's.
    virtual void PlaceFigures(const RECT& rect, int mode);
    virtual void AddLegendItems(std::vector<TitleSegment>& segments) const;
    // The day's change an answer of the region's own makes.
    virtual IndexMinuteChange ApplyAnswer(const uint8_t* packet, int length);
    static TitleSegment LegendItem(const char* label, int colourItem);
    PacketBuffer IndexRequestPacket(uint16_t type, int serial, int16_t* length) const;
    virtual void TellFigures(int32_t firstChanged, int32_t high, int32_t low, bool withLead, CKxView* view);
    // Market, price format, buffers and previous close of the stock; false
    // when its market has no trading date yet.
    bool TakeMarket();
    IndexMinuteChange ApplyPush(const uint8_t* packet, int length);
    int32_t PrevClose() const;
    void SetTimeDivisions();

    CDrawTMajorIndexTrend* m_priceFigure = nullptr;
    CDrawTVolume* m_volumeFigure = nullptr;
    CDrawHorzSplitter* m_splitter = nullptr;
    IndexMinuteSeries m_series;
    int32_t m_zoomLevel = -1;
    int32_t m_cursorMinute = -1;

private:
    void CreateFigures(CKxView* view);
    void SetLeadFlag();
    void DrawCursorLine(CDC& dc) const;
    // Shift: the page's Shift+Enter command; Ctrl: the cursor minute's
    // information.
    int OnEnterKey(UINT repeat, UINT flags, CKxView* view);
    // A figure's hit of slot + 1 moves the cursor to that minute.
    void FollowHit(int hit, CKxView* view);
    void OnAnswer(const uint8_t* packet, int length, CKxView* view);
    bool TakeInfoIndex(const uint8_t* packet, int length);
    int32_t InfoSlotOf(const InfoRecord& item) const;
    int32_t InfoSlotNear(int32_t slot) const;
    const InfoDateGroup* InfoGroupAt(int32_t slot) const;

    // The day's information index came; a stock change asks again.
    bool m_infoReceived = false;
    std::unique_ptr<InfoIndexList> m_infoList;
    std::vector<std::string> m_cursorTexts;
    CDrawTechKLine* m_hoverFigure = nullptr;
    // The region's code as the exchange names the index.
    StockCode m_indexCode{};
};
