// A list of single-line texts shown as a grid of cells on a page view: one
// current cell moved by the arrow keys and the mouse, framed (or marked by an
// icon), an optional checkerboard of two text colours, and in multi-select
// mode a set of marked items. Menu pages show their menus with it; it runs
// no command itself and presses Enter in the view on open.
#pragma once

#include "KxDrawObj.h"

#include <cstdint>
#include <string>
#include <vector>

class CDC;
class FontItem;

// Option bits, ORed into the object's flag word; menu layout lines name them.
enum DrawListStyle : uint32_t {
    kListCursor = 0x100,          // "CUR": an icon before the current text instead of a frame
    kListInverse = 0x200,         // "INV": checkerboard of the alternate and the text colour
    kListMinimalCells = 0x400,    // "CDF": cells exactly as wide as the widest text
    kListMultiple = 0x800,        // "MUL": Enter and clicks toggle marks
    kListByColumns = 0x1000,      // "COL": items run down the columns
    kListCentred = 0x2000,        // "CEN"
    kListVCentred = 0x4000,       // "VCE"
    kListFixedRowHeight = 0x8000, // "RHF": rows one text line + 4 high
};

// A cell of the grid: column and row.
struct ListCell {
    int32_t column = -1;
    int32_t row = -1;

    bool operator==(const ListCell&) const = default;
};

class CDrawList : public CKxDrawObj {
    DECLARE_SERIAL(CDrawList)
public:
    // Column or row settings of 0 or less are derived from the item count;
    // both below 1 make one column. Font and colour stay the caller's.
    CDrawList(const RECT& rect, int columns, int rows, FontItem* font, const COLORREF* textColour, uint32_t options);
    ~CDrawList() override;

    // Appends the texts, lays the grid out over them and makes the first
    // cell current; the new item count.
    int AddItems(const std::vector<std::string>& texts, CKxView* view);
    // Makes the item current (toggling its mark with MUL); -1 out of range.
    int SelectItem(int index, CKxView* view);
    // The current cell's item number (which may lie past the items); -1
    // with MUL or before the first layout.
    int GetCurSel() const;
    // With a view the whole client area is redrawn.
    void ClearMarks(CKxView* view);
    // With MUL the item's position in the marks, else the index when it is
    // the current item; -1 otherwise.
    int FindMark(int index) const;

    int ColumnCount() const;
    int RowCount() const;
    // 0 to the item count (the cell after the last item); (-1, -1) otherwise.
    ListCell IndexToCell(int index) const;
    // -1 for a negative column or row; past the items gives n or more.
    int CellToIndex(int column, int row) const;
    BOOL GetCellRect(int column, int row, RECT* out) const;
    // Turns a cell rectangle into the rectangle of item index's text.
    void GetTextRect(RECT* cell, int index, CDC* dc) const;

    const std::vector<std::string>& GetTexts() const { return m_texts; }
    const std::vector<uint32_t>& GetMarks() const { return m_marks; }
    ListCell GetCurrentCell() const { return {m_curColumn, m_curRow}; }
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetLineHeight() const { return m_lineHeight; }

    BOOL IsKindOfOwnClass() const override;
    HCURSOR GetHandleCursor(int handle) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    void SetSize(const SIZE* size, CKxView* view) override;
    // The item number + 1 of the text under the point, which becomes
    // current; 0 beside every text.
    int HitTest(int x, int y, CKxView* view, BOOL select, LPARAM extra) override;
    // Presses Enter in the view's window.
    void OnOpen(BOOL open, CKxView* view) override;
    int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view) override;

protected:
    CDrawList();

private:
    int ItemCount() const { return int(m_texts.size()); }
    bool HasOption(uint32_t option) const { return TestFlags(option) != 0; }
    // Cell sizes and insets for a list area of the size; the rectangle's
    // right and bottom edges follow the grid.
    void LayOut(int width, int height);
    void MeasureTexts(CDC* dc);
    bool IconShiftsText() const { return HasOption(kListCursor) && m_leftInset < m_iconWidth; }
    // The current cell becomes the invalid rectangle and is redrawn.
    void RedrawCurrentCell(CKxView* view);
    void MoveCurrentCell(ListCell cell, CKxView* view);
    // The cell after an arrow key, keeping off the empty cells after the last item.
    ListCell StepCell(UINT key) const;
    void DrawItem(CDC* dc, int index, const RECT* clip, CBrush& markBrush);
    void DrawCurrentMarker(CDC* dc, const RECT& text) const;

    std::vector<std::string> m_texts;
    std::vector<uint32_t> m_marks;  // item numbers in the order they were marked
    int32_t m_columnSetting = 0;
    int32_t m_rowSetting = 0;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_textWidth = 0;
    int32_t m_lineHeight = 0;
    int32_t m_curColumn = -1;
    int32_t m_curRow = 0;
    int32_t m_topInset = 0;
    int32_t m_leftInset = 0;
    int32_t m_iconWidth = 0;
    HICON m_icon{};
    FontItem* m_pFont = nullptr;
    const COLORREF* m_pTextColour = nullptr;
    const COLORREF* m_pAlternateColour = nullptr;
    const COLORREF* m_pMarkedTextColour = nullptr;
    const COLORREF* m_pMarkedBackColour = nullptr;
};
