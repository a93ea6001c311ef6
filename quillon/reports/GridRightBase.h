// The base of the small grids of the right-hand panel: one page of rows, no
// scroll bars or column sets of their own, the panel's font, and the keys
// and double clicks that belong to the panel handed to the header window
// around the grid.
#pragma once

#include "KxGridTable.h"

class CGridRightBase : public CKxGridTable {
    DECLARE_DYNCREATE(CGridRightBase)
public:
    CGridRightBase();
    ~CGridRightBase() override;

    CFont* GetFontOverride() override;
    uint32_t GetStyleFlags() override { return kRightGridStyle; }
    std::string GetTableName() override { return {}; }
    void SelectRowRange(CDC* dc, int first, int last, BOOL select, UINT keys) override;
    // The security the panel shows: the current page view's, else the
    // header window's.
    StockCodeInfo* GetFocusStock() override;
    BOOL HasVertScrollBar() override { return FALSE; }
    BOOL HasHorzScrollBar() override { return FALSE; }
    BOOL CanSwitchColumnSet() override { return FALSE; }
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Without a heading row no cell carries the column's descriptor: the
    // painters take it from the column list.
    BOOL DrawCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                  const int32_t* format = nullptr, CFont* font = nullptr) override;
    BOOL DrawFixedCell(CDC* dc, int row, int col, RECT rect, BOOL erase, int mode, ReportColumn* desc = nullptr,
                       const int32_t* format = nullptr, CFont* font = nullptr, float largest = 0, float smallest = 0,
                       const GridHighlight* highlight = nullptr) override;

    // No grid lines, columns stretched over the width.
    static constexpr uint32_t kRightGridStyle = 0x80001;
    // "右边小图表格字体".
    static constexpr int kRightGridFont = 2023;

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnDestroy() override;
    // The parent header window's security, or null.
    StockCodeInfo* HeaderStock() const;
};
