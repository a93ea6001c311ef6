// The records of the grid window: cells, cell ids and ranges, the record
// that carries a cell between the grid and its callers, the column
// descriptor head the grid reads its column's field from, and the page
// record of the paged mode.
#pragma once

#include "ReportFieldDictionary.h"

#include <cstdint>
#include <string>

// Report fields the grid itself treats specially.
enum GridFieldId : int {
    kFieldName = 10047,       // 名称
    kFieldCode = 10058,       // 代码
    kFieldRowNumber = 10073,  // 序
    kFieldMine = 10075,       // 雷
    kFieldChartLinks = 10076,
};

// Member mask of GridCellItem's style word.
enum GridItemMask : uint32_t {
    kGridItemText = 0x1,
    kGridItemData = 0x4,
    kGridItemState = 0x8,
    kGridItemBackColor = 0x10,
    kGridItemTextColor = 0x20,
    kGridItemFormat = 0x40,
    kGridItemDefaultMask = 0x75,
};

// GridCell state bits.
enum GridCellState : uint32_t {
    kCellSelected = 0x2,
    kCellFramed = 0x4,
    kCellReadOnly = 0x8,
    kCellHighlighted = 0x20,
    kCellBoxed = 0x40,
};

// "No colour": the shared default colour value.
constexpr uint32_t kGridNoColor = 0xFF000000u;
// Right-aligned, vertically centred, single line.
constexpr int32_t kGridDefaultFormat = 0x26;

struct GridCellId {
    int32_t row = -1;
    int32_t col = -1;

    bool IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const GridCellId&) const = default;
    // The key of the selection maps: the row in the low 16 bits.
    uint32_t Key() const { return static_cast<uint32_t>(col) * 65536u + static_cast<uint32_t>(row); }
};

struct GridCellRange {
    int32_t minRow = -1;
    int32_t minCol = -1;
    int32_t maxRow = -1;
    int32_t maxCol = -1;

    bool IsValid() const
    {
        return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow >= minRow && maxCol >= minCol;
    }
    bool Contains(int row, int col) const
    {
        return IsValid() && row >= minRow && row <= maxRow && col >= minCol && col <= maxCol;
    }
};

// One cell.
class GridCell {
public:
    virtual ~GridCell() = default;

    uint32_t m_nState = 0;
    std::string m_strText;
    std::string m_strPrevText;
    void* m_pData = nullptr;  // not owned
};

// One cell on its way between the grid and a caller.
struct GridCellItem {
    int32_t row = 0;
    int32_t col = 0;
    uint32_t* pStyle = nullptr;  // member mask; null: kGridItemDefaultMask
    uint32_t nState = 0;
    int32_t* pFormat = nullptr;  // DrawText format; null: kGridDefaultFormat
    std::string strText;
    int32_t nImage = -1;  // the grid installs no image list
    uint32_t* pBackColor = nullptr;
    uint32_t* pTextColor = nullptr;  // for a column: the field's own colour
    void* pData = nullptr;

    uint32_t Mask() const { return pStyle ? *pStyle : kGridItemDefaultMask; }
    int32_t Format() const { return pFormat ? *pFormat : kGridDefaultFormat; }
};

// The head of a table's column descriptor: the heading cell's item, then
// the column's field. The heading cell of a column carries it as its data.
struct ReportColumn : GridCellItem {
    uint8_t m_nFlags = 0;
    ReportFieldId m_nFieldId = 0;
    ReportFieldDef* m_pFieldDef = nullptr;
    // Widest text written since the last automatic sizing, in characters
    // (0 = nothing measured).
    int32_t m_nNeedChars = 0;
};

// Column style bits the grid reads (the field's column style word).
enum GridColumnStyle : uint32_t {
    kColumnNoSign = 0x100,
    kColumnArrow = 0x200,
    kColumnLink = 0x400,
    kColumnKeepSign = 0x800,
    kColumnOwnColor = 0x1000,
    kColumnNumeric = 0x60000,
    kColumnServerSort = 0x100000,
    kColumnAbsolute = 0x800000,
    kColumnHorzBar = 0x2000000,
    kColumnVertBar = 0x4000000,
    kColumnTextBar = 0x8000000,
    kColumnGrouped = 0x10000000,
};

// First and last absolute row of a page.
struct GridPageRecord {
    int16_t firstRow;
    int16_t lastRow;
};
