// The region of the Gann analysis page: one Gann figure at a time, the
// square or the hexagon by the page kind, seeded with the stock's previous
// close; mouse, keys, menus and the hover tip go to the figure.
#pragma once

#include <CutBase.h>
#include <CutTechAnalysis.h>
#include <SharedRecords.h>

#include <string>

class CDrawGannBase;

// Page kinds (low byte of the page item's kind word) of the two figures.
constexpr int kGannSquarePageKind = 112;
constexpr int kGannHexagonPageKind = 113;

class CCutGannAnalysis : public CCutBase {
    DECLARE_SERIAL(CCutGannAnalysis)
public:
    CCutGannAnalysis(const RECT& rect, CKxView* view, const StockCodeInfo* stock);
    ~CCutGannAnalysis() override;

    void SetPageItem(const PageItem* item);
    // Hides the current figure and shows the one of the page kind, made
    // once and kept hidden while the other shows.
    void ShowGannFigure(const StockCodeInfo* stock, CKxView* view);
    CDrawGannBase* GetFigure() const { return m_figure; }

    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    BOOL OnLButtonUp(UINT flags, int x, int y, LPARAM extra) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    int GetContextMenuId(int x, int y, LPARAM extra) override;
    BOOL EditProperties() override;
    int OnKeyInput(UINT key, UINT repeat, UINT flags) override;
    int OnMouseHover(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    void ChangeStock(const StockCodeInfo* stock, const StockCodeInfo* second) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    // The cut asks for no data of its own: only the right panel's for the stock.
    void RequestData() override;
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;

    // The cut's name, else the shown figure's.
    std::string GetDisplayName() const;
    const OpenPageRequest& GetTip() const { return m_tip; }

protected:
    CCutGannAnalysis();

private:
    OpenPageRequest m_tip;
    CDrawGannBase* m_figure = nullptr;  // a child of the cut
    PageItem m_pageItem{};
};

// The page views make the Gann region through this factory.
void RegisterGannAnalysisCut();
