// The data box of chart pages: label and value lines of the bar or minute
// under the cross cursor. Chart objects hand their values to the page view,
// which passes them here; the user can collapse the box and drag it.
#pragma once

#include <kxplat/Window.h>

#include <memory>
#include <string>
#include <vector>

class CBrush;
class CDC;
class StockCodeInfo;

// Data modes (low byte of the box's flags).
enum CutPageBoxMode : uint32_t {
    kBoxIndexTrend = 0x01,
    kBoxStockTrend = 0x02,
    kBoxBars = 0x04,
    kBoxBarsNetValue = 0x10,
    kBoxBarsInterest = 0x20,
    kBoxFuturesTrend = 0x40,
    kBoxBarModes = 0x34,
    kBoxCollapsed = 0x200,
};

class CCutPageBox : public CWnd {
    DECLARE_DYNCREATE(CCutPageBox)
public:
    explicit CCutPageBox(CWnd* owner = nullptr, BOOL child = TRUE);
    ~CCutPageBox() override;

    virtual void DrawRows(CDC* dc, int left, int top, int right, int bottom, int nLines);
    virtual void RegisterBoxClass(CWnd* owner, const std::string& className);
    virtual BOOL CreateBox(CWnd* anchor, CWnd* parent, const std::string& className);

    void ShowData(const std::vector<std::string>* values, const StockCodeInfo* stock, int mode, CWnd* owner);
    void SetMode(int mode, CWnd* owner);
    void ShowBox(BOOL show);
    void CalcSize(BOOL keepHidden);

    uint32_t GetFlags() const { return m_nFlags; }
    const std::vector<std::string>& GetValues() const { return m_Values; }
    // The values the box shows; callers may pass this array back to re-show.
    std::vector<std::string>* ValueArray() { return &m_Values; }
    // The line count the box paints in its mode.
    int PaintedLines() const;

    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override { OnLButtonDown(nFlags, point); }
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnSize(UINT nType, int cx, int cy) override;

protected:
    DECLARE_MESSAGE_MAP()

    // The window rectangle in the coordinates the box is placed in: the
    // owner view's client area for a child box.
    CRect PlacementRect();
    void ToggleCollapse();
    int LineHeight() const { return m_sizeText.cy > 0 ? m_sizeText.cy : 12; }

    std::unique_ptr<CBrush> m_pBackBrush;
    std::vector<std::string> m_Values;
    uint32_t m_nFlags = 0;
    int32_t m_nShowState = 0;
    CWnd* m_pParentWnd = nullptr;
    CWnd* m_pOwnerView = nullptr;
    std::unique_ptr<StockCodeInfo> m_pStock;
    CSize m_sizeText;
    CRect m_rcRestore;
    uint8_t m_bChild = TRUE;
};

// The wanted line count of a data mode (the first bit that matches, in the
// order the box tests them), 0 when the mode names none.
int CutPageBoxModeLines(uint32_t mode);
