// The list chart object of the main-menu page: entries in a grid of cells,
// one of them selected, moved by the arrow keys and chosen by a click.
#pragma once

#include <KxDrawObj.h>

#include <string>
#include <vector>

class FontItem;

// Style bits of the list.
enum DrawListStyle : uint32_t {
    kListCursor = 0x100,
    kListInverse = 0x200,
    kListMinimalCells = 0x400,
    kListMultiple = 0x800,
    kListByColumns = 0x1000,
    kListCentred = 0x2000,
    kListVCentred = 0x4000,
    kListFixedRowHeight = 0x8000,
};

class CDrawList : public CKxDrawObj {
public:
    // columns or rows of 0 or less: one column, rows of the font's height.
    CDrawList(const RECT& area, int columns, int rows, FontItem* font, const COLORREF* colour, uint32_t style);

    void SetTexts(const std::vector<std::string>& texts, CKxView* view);
    void Select(int index, CKxView* view);
    // -1 with none, and always with the multiple-marking style.
    int GetSelected() const;
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    uint32_t GetStyle() const { return m_nStyle; }
    const std::vector<std::string>& GetTexts() const { return m_texts; }
    // The cell of an entry, column and row.
    void CellOf(int index, int& column, int& row) const;

    void Draw(CChartDC* dc, const RECT* clip) override;
    // Selects the entry under the point; its 1-based number, 0 for none.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    void OnOpen(BOOL, CKxView*) override {}
    int OnKeyDown(UINT character, UINT repeat, UINT flags, CKxView* view) override;

private:
    int ColumnCount() const { return m_nColumns > 0 ? m_nColumns : 1; }
    int RowCount() const;
    int RowHeight() const;
    CRect CellRect(int index) const;

    int m_nColumns;
    int m_nRows;
    FontItem* m_pFont;
    COLORREF m_colour;
    uint32_t m_nStyle;
    std::vector<std::string> m_texts;
    int m_nSelected = -1;
};
