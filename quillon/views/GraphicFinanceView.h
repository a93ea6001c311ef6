// The financial-graphics page: one stock's finance items as a scrollable
// column of bar graphics, one report year per bar, from the server's finance
// records.
#pragma once

#include "ViewCutPage.h"

#include <GraphicFinanceFigure.h>

#include <kxplat/GdiObjects.h>
#include <kxplat/ScrollBar.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
// A finance record of the server: the report date, then one float per
// finance kind 1-39.
struct FinanceRecord {
    int32_t date = 0;
    float values[39]{};
};
static_assert(sizeof(FinanceRecord) == 160);

struct FinanceRequest {
    uint16_t type = 0x0802;
    uint8_t serial = 0;
    uint8_t zero = 0;
    uint32_t requester = 0;
    StockCode code{};
    uint16_t count = 1;
    uint16_t reserved = 0;
    StockCode codeAgain{};
};
static_assert(sizeof(FinanceRequest) == 28);
#pragma pack(pop)

// A finance kind of the program's finance item table (1-39): its name, the
// divisor of its values and the unit they are shown in; null past the table.
struct FinanceKind {
    const char* name;
    int32_t divisor;
    const char* unit;
};
const FinanceKind* FindFinanceKind(int kind);

// The finance items the page shows, in order.
struct FinanceItem {
    int kind;
    const char* title;
};
constexpr int kFinanceItemCount = 19;
const FinanceItem& GetFinanceItem(int index);

// One record per report year: each run of records whose year does not pass
// the run's first year becomes its last record.
std::vector<FinanceRecord> OneRecordPerYear(const std::vector<FinanceRecord>& records);

class CKxGraphicFinanceView : public CViewCutPage {
    DECLARE_DYNCREATE(CKxGraphicFinanceView)
public:
    CKxGraphicFinanceView();
    ~CKxGraphicFinanceView() override;

    std::string GetPageTitle() override;
    void SetStock(const StockCodeInfo* stock, int flag);
    void RequestAll() override;
    void RequestFinance();
    FinanceRequest BuildFinanceRequest(uint8_t serial) const;
    LRESULT HandlePageData(WPARAM wParam, const CommNotify* notify) override;
    void ExportPage() override;

    // Lays the figures of the visible items out in the rectangle (null: the
    // client area below the header).
    void LayoutFigures(const RECT* rect);
    // The header and every laid-out figure; the number of figures.
    int PaintPage(CDC* dc);
    void ScrollTo(int firstItem);
    int GetFirstItem() const { return m_firstItem; }
    int GetHeaderHeight();
    const std::string& GetCaption() const { return m_caption; }
    const std::vector<FinanceRecord>& GetRecords() const { return m_records; }
    const std::vector<std::unique_ptr<CKxGraphicFinanceFigure>>& GetFigures() const { return m_figures; }
    int GetShownFigureCount() const { return m_shownFigures; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT keys, short delta, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    LRESULT OnKeyboardEntry(WPARAM code, LPARAM data);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateScrollSizes(int height);
    RECT DrawingRect();
    void ClearFigure(CKxGraphicFinanceFigure& figure, const RECT& cell);
    void ConfigureFigure(CKxGraphicFinanceFigure& figure, int item);
    void DrawHeader(CDC& dc, const RECT& header);
    // F2-F5 on the chart page of the default page frame, with this stock.
    void PassToChartPage(UINT key);
    const StockCodeInfo* RequestStock();

    int32_t m_rows = 3;
    int32_t m_columns = 1;
    int32_t m_pageStep = 3;
    int32_t m_itemCount = kFinanceItemCount;
    int32_t m_firstItem = 0;
    int32_t m_figureMode = 3;
    CFont m_textFont;
    CFont m_codeFont;
    COLORREF m_headerBackground = 0xFF000000;
    COLORREF m_nameColour = 0xC0C000;
    COLORREF m_codeColour = 0x00C0C0;
    int32_t m_doubleBuffer = 1;
    std::unique_ptr<StockCodeInfo> m_stock;
    std::vector<std::unique_ptr<CKxGraphicFinanceFigure>> m_figures;
    std::vector<FinanceRecord> m_records;
    CScrollBar m_scrollBar;
    std::string m_caption;
    uint8_t m_requestSerial = 0;
    int32_t m_shownFigures = 0;
};
