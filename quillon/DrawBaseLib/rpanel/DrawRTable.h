// The base of every small table of the right-hand quote panel: a grid of
// cells laid out from one definition per column and one per row, one text
// per cell painted in the display colours by its leading marker character,
// row selection by mouse and keys, a list of securities and the real-time
// quote request of the first of them.
#pragma once

#include "RPanelSupport.h"

#include <KxDrawObj.h>

#include <cstdint>
#include <string>
#include <vector>

class CDC;
class FontItem;
struct StockCode;

// One column or row of a table.
struct CellDefinition {
    enum Flag : uint16_t {
        kFill = 0x0100,           // a column takes the width left over; a row is not summed
        kValueCell = 0x0200,      // only such cells are painted and hit-tested
        kPercentage = 0x0400,     // size = low byte % of the length
        kEqualShare = 0x0800,     // size = length / count
        kTrailingArrow = 0x1000,  // arrow after the value
        kLeadingArrow = 0x2000,   // arrow 10 pixels left of the value
        kKeepSign = 0x8000,       // the marker stays visible unless it is "+"
    };
    // The null pen of a separator: no line.
    static constexpr int kNoSeparator = 5;

    void Init(int size, const char* title, uint16_t flagsWord, uint16_t alignment, const COLORREF* title_color,
              const COLORREF* value_color, uint8_t extraByte);
    // At most 63 bytes, never splitting a double-byte character.
    void SetText(const char* title);
    void SetSeparator(int penStyle, const COLORREF* rowColor, const COLORREF* columnColor);
    bool Has(uint16_t flag) const { return (flags & flag) != 0; }
    // The low byte; above 100 counts as 0.
    int Percentage() const;

    uint16_t flags = 0;
    uint8_t extra = 0;
    int size = 0;
    int minSize = 0;
    char text[64]{};
    int sepPenStyle = kNoSeparator;
    int sepPenWidth = 1;
    int sepPenHeight = 1;
    const COLORREF* rowLineColor = nullptr;
    const COLORREF* columnLineColor = nullptr;
    const COLORREF* titleColor = nullptr;
    const COLORREF* valueColor = nullptr;  // null: by the value's marker
    uint16_t format = 0;                   // DrawText alignment: 0 left, 1 centred, 2 right
};
using CellDefinitions = std::vector<CellDefinition>;

// The fixed black of line colours nobody set.
extern const COLORREF kTableFixedBlack;

// Table style bits: the low 16 bits of the object's flag word.
enum RTableStyle : uint32_t {
    kTableBands = 0x0010,
    kTableGroupBand = 0x0020,
    kTableBackground = 0x0040,
    kTableLeftLine = 0x0100,
    kTableRightLine = 0x0200,
    kTableTopLine = 0x0400,
    kTableBottomLine = 0x0800,
    kTableRowsFromDefinitions = 0x1000,
    kTableRowSelection = 0x2000,
    kTableColumnTitles = 0x4000,
    kTableRowTitles = 0x8000,
    kTableStyleMask = 0xFFFF,
};
// Framework bits of the same word the tables read.
constexpr uint32_t kFlagPastDay = 0x800000;      // the object shows a past day

class CDrawRTable : public CKxDrawObj {
    DECLARE_SERIAL(CDrawRTable)
public:
    explicit CDrawRTable(const RECT& rect);
    ~CDrawRTable() override;

    // Replaces the definitions by copies of the lists and lays the table out
    // in its rectangle; style 0xFFFF keeps the style bits. Returns 1.
    virtual int SetTableLayout(uint16_t style, int columns, int rowsPerGroup, int groups, FontItem* font,
                               int penStyle, int lineWidth, int lineInsetY, const COLORREF* horzLineColor,
                               const COLORREF* vertLineColor, const CellDefinitions& columnList,
                               const CellDefinitions& rowList, CKxView* view);
    // Copies the records and clears every cell text; nothing for null.
    virtual void SetStockList(const StockCodeInfo* records, int count, CKxView* view);
    // The value cell whose text holds the point: its index + 1, 0 for none;
    // the text rectangle and the text go to the out-parameters given.
    virtual int HitTestCell(int x, int y, CKxView* view, RECT* textRect, std::string* text);
    virtual BOOL IsOwnStockCode(const StockCode& code);

    // Tables are not stored with pages.
    void Serialize(CArchive& ar) override;
    // Fits the definitions to the rectangle and takes the size they need.
    int MoveTo(const RECT* rect, CKxView* view) override;
    RECT* GetContentRect(RECT* out) override;
    BOOL OnLButtonDown(UINT flags, int x, int y, LPARAM extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra) override;
    int OnMouseMove(UINT flags, int x, int y, LPARAM extra) override;
    int OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra) override;
    // The 28-byte 0x0201 request of the table's security; extra, when not 0,
    // is the caller's CodeArray*, which gets the security appended.
    PacketBuffer MakeRequest(int serial, int16_t* length, int type, LPARAM extra, PacketArray* packets,
                             LengthArray* lengths) override;
    StockCodeInfo* GetStock() override;
    // The list becomes this one record.
    void SetStock(const StockCodeInfo* stock) override;
    void Draw(CChartDC* dc, const RECT* clip) override;
    // Row selection: the cell index + 1 of a hit in column 0, else 0.
    int HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra) override;
    HCURSOR GetHandleCursor(int handle) override;
    // The view takes the open as its Enter key.
    void OnOpen(BOOL open, CKxView* view) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view) override;

    // Stores the text of an existing cell; the previous rectangle becomes
    // the cell's, ready for its redraw.
    void SetCellText(int column, int row, const std::string& text);
    bool GetCellText(int index, std::string& out) const;
    std::string CellText(int column, int row) const;
    // The rectangle of a visible cell; false (empty rectangle) otherwise.
    bool CellRect(int column, int row, RECT* out);
    // (-1, -1) outside the cells.
    void IndexToCell(int index, int& column, int& row) const;
    void SetTopCell(CKxView* view, int column, int row);
    void AddRows(int n);
    // The rectangle of the cell's value text; an empty text becomes " －".
    CRect LayoutCellText(const RECT& cell, int index, CDC* dc);
    int SelectCell(int index, CKxView* view);
    // Entry 0 for an index outside the list.
    static CellDefinition& DefinitionAt(CellDefinitions& list, int index);
    static const CellDefinition& DefinitionAt(const CellDefinitions& list, int index);

    int ColumnCount() const { return m_columnCount; }
    int RowsPerGroup() const { return m_rowsPerGroup; }
    int RowsInUse() const { return m_rowsInUse; }
    void SetRowsInUse(int rows) { m_rowsInUse = rows; }
    int GroupCount() const { return m_groupCount; }
    int CellCount() const { return int(m_cellTexts.size()); }
    int FirstRow() const { return m_firstRow; }
    int SelectedColumn() const { return m_selectedColumn; }
    int SelectedRow() const { return m_selectedRow; }
    int HoverCell() const { return m_hoverCell; }
    int StockCount() const { return int(m_stocks.size()); }
    int RowTitleWidth() const { return m_rowTitleWidth; }
    FontItem* TableFont() const { return m_fontItem; }
    CellDefinitions& ColumnDefinitions() { return m_columnDefs; }
    CellDefinitions& RowDefinitions() { return m_rowDefs; }
    // The cell area of the current rectangle.
    CRect CellArea() const { return InsetToCells(m_rect, nullptr); }

protected:
    // Left or Right moves the row into the neighbouring group of the same
    // line (Right wraps to the first group); false for a one-group table.
    bool StepAcrossGroups(UINT key, int& row) const;

    CDrawRTable();

    // The governing definition of a value cell: its row's with row titles,
    // else its column's.
    const CellDefinition& GoverningDefinition(int column, int row) const;
    CRect InsetToCells(const CRect& rect, int* groupWidth) const;
    CRect OutsetFromCells(const CRect& cells) const;
    // The width of one group and the height of the rows.
    SIZE FitToSize(int width, int height);
    void DrawFrame(CDC* dc);
    void DrawValues(CDC* dc, const RECT* clip);
    void DrawValue(CDC* dc, int index, int column, int row, const CRect& textRect);
    void RedrawSelectedCell(CKxView* view);
    // A complete notification with data, for a table with a security, of
    // the current request or a push; empty otherwise.
    AnswerPacket AcceptedAnswer(const CommNotify* notify);
    // The previous rectangle becomes the whole table, which the view redraws.
    void RedrawTable(CKxView* view);
    // The 28-byte one-code request of the given type for the table's
    // security, appended to the CodeArray* in extra when not 0.
    PacketBuffer MakeCodeRequest(uint16_t type, int serial, int16_t* length, LPARAM extra);
    bool IsPastDay() const { return TestFlags(kFlagPastDay) != 0; }
    bool HasStyle(uint32_t bit) const { return TestFlags(bit) != 0; }
    int TextHeight(CKxView* view) const;

    std::vector<std::string> m_cellTexts;
    int m_columnCount = 0;
    int m_rowsPerGroup = 0;
    int m_rowsInUse = 0;
    int m_groupCount = 1;
    int m_headerHeight = 0;
    int m_rowTitleWidth = 0;
    int m_selectedColumn = 0;
    int m_selectedRow = 0;
    int m_firstColumn = 0;
    int m_firstRow = 0;
    CellDefinitions m_columnDefs;
    CellDefinitions m_rowDefs;
    FontItem* m_fontItem = nullptr;
    int m_linePenStyle = 0;
    int m_lineWidth = 0;
    int m_lineInsetY = 0;
    const COLORREF* m_horzLineColor = &kTableFixedBlack;
    const COLORREF* m_vertLineColor = &kTableFixedBlack;
    std::vector<StockCodeInfo> m_stocks;
    int m_hoverCell = -1;
};

// The empty-value text shown for a missing value.
bool IsEmptyValueText(const std::string& text);
