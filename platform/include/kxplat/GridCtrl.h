// A grid of text cells with fixed header rows and columns, drawn by the
// window itself: cell texts with DrawText formats, row heights and column
// widths, and an auto-size that fits them to the texts. A click focuses a
// cell; a double click or a typed character asks EditCell to edit it, which
// a grid with an in-place editor overrides.
#pragma once

#include "kxplat/Window.h"

#include <string>
#include <vector>

#pragma GCC visibility push(default)

// The notification a grid's in-place edit sends when editing ends.
inline constexpr int GVN_ENDLABELEDIT = -106;

class CGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CGridCtrl)
public:
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER);

    // Both return FALSE, leaving the grid as it was, when memory runs out.
    BOOL SetRowCount(int rows);
    BOOL SetColumnCount(int columns);
    int GetRowCount() const { return int(m_rowHeights.size()); }
    int GetColumnCount() const { return int(m_columnWidths.size()); }
    void SetFixedRowCount(int rows) { m_nFixedRows = rows; }
    void SetFixedColumnCount(int columns) { m_nFixedColumns = columns; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedColumns; }

    BOOL SetItemText(int row, int col, const std::string& text);
    std::string GetItemText(int row, int col) const;
    BOOL SetItemFormat(int row, int col, UINT format);
    UINT GetItemFormat(int row, int col) const;

    void SetRowHeight(int row, int height);
    int GetRowHeight(int row) const;
    void SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const;
    // Fits every column to its widest text and every row to its tallest.
    void AutoSize();
    // The cell's rectangle in client coordinates; FALSE outside the grid.
    BOOL GetCellRect(int row, int col, RECT* rect) const;
    // The cell under a client point; FALSE outside the cells.
    BOOL GetCellAt(CPoint point, int& row, int& col) const;
    int GetFocusRow() const { return m_nFocusRow; }
    int GetFocusColumn() const { return m_nFocusColumn; }
    void SetFocusCell(int row, int col) { m_nFocusRow = row, m_nFocusColumn = col; }

protected:
    // Starts editing a data cell; firstChar is VK_LBUTTON for a double click.
    virtual void EditCell(int, int, UINT) {}
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    DECLARE_MESSAGE_MAP()

private:
    struct Cell {
        std::string text;
        UINT format = 0;
    };
    bool IsValid(int row, int col) const { return row >= 0 && col >= 0 && row < GetRowCount() && col < GetColumnCount(); }
    Cell& At(int row, int col) { return m_cells[size_t(row) * m_columnWidths.size() + size_t(col)]; }
    const Cell& At(int row, int col) const { return m_cells[size_t(row) * m_columnWidths.size() + size_t(col)]; }
    void Resize(size_t rows, size_t columns);

    std::vector<Cell> m_cells;  // row by row
    std::vector<int> m_rowHeights;
    std::vector<int> m_columnWidths;
    int m_nFixedRows = 0;
    int m_nFixedColumns = 0;
    int m_nFocusRow = -1;
    int m_nFocusColumn = -1;
};

#pragma GCC visibility pop
