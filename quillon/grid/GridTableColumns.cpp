// The report table's columns: the column records, the field-id index, key
// column placement, the named column sets and the cell writers.
#include "KxGridTable.h"

#include "ApplicationProfile.h"
#include "GridSettings.h"
#include "ValueText.h"

#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/HandleTable.h>
#include <kxplat/Menu.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>

using namespace gridsettings;

namespace tablecolumns {

constexpr char kDefaultSetName[] = "缺省";
constexpr char kTabSetSection[] = "报表TAB对应的抬头";
constexpr int32_t kDerivedFormat = 21;

// The key columns in the order they stand whenever several are shown.
constexpr int kKeyOrder[] = {kFieldRowNumber, kFieldMine, kFieldCode, kFieldName, kFieldChartLinks};
// Key fields outside the fixed order; KeyColumnPosition puts them at the far left.
constexpr int kOtherKeyFields[] = {11000, 11020, 11040, 11066, 11082};

bool IsKeyField(int field)
{
    return std::find(std::begin(kKeyOrder), std::end(kKeyOrder), field) != std::end(kKeyOrder) ||
           std::find(std::begin(kOtherKeyFields), std::end(kOtherKeyFields), field) != std::end(kOtherKeyFields);
}

bool IsPriceField(int field)
{
    static constexpr int kPrices[] = {10048, 10049, 10053, 10054, 10055, 10056, 11001, 11003, 11004, 11042, 11043,
                                      11061, 11066};
    return std::find(std::begin(kPrices), std::end(kPrices), field) != std::end(kPrices) ||
           (field >= 11021 && field <= 11028);
}

// The column style of a field whose dictionary entry leaves it open.
uint32_t DeriveColumnStyle(int field)
{
    uint32_t style = kGridItemDefaultMask;
    if (field == kFieldName || field == 11000 || field == 11020 || field == 11040 || field == 11060)
        style |= 0x10000;
    else if (field == 11068)
        style |= 0x2000000;
    else
        style |= 0x20000;
    if (IsPriceField(field))
        style |= 0x400;
    else if (field == 10050)
        style |= 0x600;
    else if (field == 10057 || field == 11002 || field == 11007)
        style |= 0xC00;
    else if (field >= 10128 && field <= 10146)
        style |= 0x10000000;
    else
        style |= 0x100;
    return style;
}

std::string ColumnSetFile() { return GetSysPath(SysPathSetting) + "TableColGroup.cfg"; }

// The double-NUL list a profile call returns, split.
std::vector<std::string> SplitNulList(const std::vector<char>& buffer, DWORD length)
{
    std::vector<std::string> items;
    // An empty item ends the list. For "a", NUL, "bc", NUL the length is 5: the items start at 0
    // and 2, and the next position, 5, stops the loop.
    for (DWORD at = 0; at < length && buffer[at] != '\0';) {
        const std::string item(&buffer[at]);
        items.push_back(item);
        at += static_cast<DWORD>(item.size()) + 1;
    }
    return items;
}

std::vector<std::string> ReadColumnSetNames()
{
    std::vector<char> buffer(32768);
    const DWORD n = GetPrivateProfileSectionNames(buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  ColumnSetFile().c_str());
    return SplitNulList(buffer, n);
}

// The field ids of a set in display order: each entry's first value.
std::vector<int> ReadColumnSet(const std::string& name)
{
    std::vector<char> buffer(32768);
    const DWORD n = GetPrivateProfileSection(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                             ColumnSetFile().c_str());
    std::vector<int> fields;
    for (const std::string& line : SplitNulList(buffer, n)) {
        const size_t equals = line.find('=');
        const std::string value = equals == std::string::npos ? line : line.substr(equals + 1);
        // atoi stops at the first character that is not a digit, so "1=10048,5" yields 10048. Text
        // that does not start with a number gives 0 and is dropped.
        const int field = std::atoi(value.c_str());
        if (field > 0)
            fields.push_back(field);
    }
    return fields;
}

std::string ReadProfileText(const char* section, const std::string& key)
{
    ApplicationProfile* profile = GetApplicationProfile();
    return profile ? profile->GetProfileString(section, key.c_str(), "") : std::string();
}

void WriteProfileText(const char* section, const std::string& key, const std::string& value)
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        profile->WriteProfileString(section, key.c_str(), value.c_str());
}

// Texts with "<sub>" markup are measured without it.
std::string WithoutColumnSubMarkup(std::string text)
{
    for (const char* tag : {"<sub>", "</sub>"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag))
            text.erase(at, std::strlen(tag));
    return text;
}

// Maps requester keys to live tables. The constructor adds the table and the destructor removes
// it, so a holder of a key can look the table up through FromRequesterKey instead of keeping a raw
// pointer.
kx::IdTable<CKxGridTable*>& TableIds()
{
    static kx::IdTable<CKxGridTable*> ids(0x54000000);
    return ids;
}

}  // namespace tablecolumns

using namespace tablecolumns;

IMPLEMENT_DYNCREATE(CKxGridTable, CKxGridCtrl)

CKxGridTable::CKxGridTable() : m_nRequesterKey(TableIds().Add(this)) {}

CKxGridTable::~CKxGridTable()
{
    // The key goes first, so that a lookup cannot reach a table that is already being taken apart.
    TableIds().Remove(m_nRequesterKey);
    FreeRowStockBuffer();
    // The grid's cells still point at the columns; they go first, with no
    // cell repainted: the field dictionary the columns name may be gone.
    DeleteAllItems(FALSE);
    for (ReportColumn* column : m_arColumns)
        FreeColumn(column);
    m_arColumns.clear();
}

CKxGridTable* CKxGridTable::FromRequesterKey(uint32_t key) { return key ? TableIds().Find(key) : nullptr; }

// ---------------------------------------------------------------- column records

std::unique_ptr<ReportColumn> CKxGridTable::CreateColumn(int field)
{
    auto column = std::make_unique<ReportColumn>();
    column->m_nFieldId = static_cast<ReportFieldId>(field);
    column->strText = GetReportFieldName(field);
    column->m_pFieldDef = GetReportFieldDef(field);
    column->pData = column.get();
    if (ReportFieldDef* def = column->m_pFieldDef) {
        column->pStyle = reinterpret_cast<uint32_t*>(&def->ColumnStyle);
        column->pFormat = &def->ColumnFormat;
    } else {
        column->pStyle = new uint32_t(0xFFFFFFFFu);
        column->pFormat = new int32_t(-1);
        // Bit 0x1 marks pStyle and bit 0x2 marks pFormat as owned by the record. FreeColumn
        // deletes by these bits; setting them for a dictionary field would free part of the shared
        // entry.
        column->m_nFlags = 0x3;
    }
    // Derived once per field: the word lives in the shared entry.
    if (*column->pStyle == 0xFFFFFFFFu)
        *column->pStyle = DeriveColumnStyle(field);
    if (*column->pFormat == -1)
        *column->pFormat = kDerivedFormat;
    return column;
}

void CKxGridTable::FreeColumn(ReportColumn* column)
{
    if (!column)
        return;
    if (column->m_nFlags & 0x1)
        delete column->pStyle;
    if (column->m_nFlags & 0x2)
        delete column->pFormat;
    delete column;
}

// FindColumnById reads nothing but this map, so it has to be rebuilt after each change to
// m_arColumns that shifts positions.
void CKxGridTable::RebuildColumnIndex()
{
    m_mapColumnIndex.clear();
    m_mapColumnIndex.reserve(m_arColumns.size() * 6 / 5 + 1);
    for (size_t i = 0; i < m_arColumns.size(); ++i)
        if (m_arColumns[i])
            m_mapColumnIndex.emplace(m_arColumns[i]->m_nFieldId, static_cast<int>(i));
}

// ---------------------------------------------------------------- lookup

int CKxGridTable::FindColumnById(int field)
{
    const auto it = m_mapColumnIndex.find(static_cast<ReportFieldId>(field));
    return it == m_mapColumnIndex.end() ? -1 : it->second;
}

// Scans the records instead of the index, so the answer is right even while the index is out of
// date. When nothing matches, col is set to -1 and null is returned.
ReportColumn* CKxGridTable::FindColumnInfo(int field, int& col)
{
    for (size_t i = 0; i < m_arColumns.size(); ++i)
        if (m_arColumns[i] && m_arColumns[i]->m_nFieldId == field) {
            col = static_cast<int>(i);
            return m_arColumns[i];
        }
    col = -1;
    return nullptr;
}

ReportColumn* CKxGridTable::GetColumnInfoById(int field)
{
    int col = -1;
    return FindColumnInfo(field, col);
}

int CKxGridTable::GetColumnIndexById(int field)
{
    int col = -1;
    FindColumnInfo(field, col);
    return col;
}

ReportColumn* CKxGridTable::GetColumnInfo(int col)
{
    return col >= 0 && static_cast<size_t>(col) < m_arColumns.size() ? m_arColumns[col] : nullptr;
}

// Compares record addresses, not field ids, so two columns of the same field are told apart. It
// looks at what the base grid holds in row 0, which is why the insert methods set the heading
// cell's pointer.
int CKxGridTable::FindColumnByInfo(const ReportColumn* column)
{
    for (int col = 0; col < m_nCols; ++col)
        if (m_nFixedRows > 0 && CKxGridCtrl::GetCell(0, col) == column)
            return col;
    return -1;
}

int CKxGridTable::FindColumnsById(int field, std::vector<int>& indexes)
{
    indexes.clear();
    if (const int col = FindColumnById(field); col >= 0)
        indexes.push_back(col);
    else
        for (size_t i = 0; i < m_arColumns.size(); ++i)
            if (m_arColumns[i] && m_arColumns[i]->m_nFieldId == field)
                indexes.push_back(static_cast<int>(i));
    return static_cast<int>(indexes.size());
}

void* CKxGridTable::GetCell(int row, int col)
{
    // Each fixed row answers with the column record itself, or null past the last column; data
    // rows go to the base grid.
    if (row >= 0 && row < m_nFixedRows)
        return GetColumnInfo(col);
    return CKxGridCtrl::GetCell(row, col);
}

// ---------------------------------------------------------------- editing

int CKxGridTable::KeyColumnPosition(int field)
{
    const auto* const at = std::find(std::begin(kKeyOrder), std::end(kKeyOrder), field);
    if (at == std::end(kKeyOrder))
        return IsKeyField(field) ? 0 : -1;
    // Right after the nearest key column shown that precedes it, else right
    // before the nearest one that follows it.
    for (const auto* before = at; before != std::begin(kKeyOrder);)
        if (const int col = FindColumnById(*--before); col >= 0)
            return col + 1;
    for (const auto* after = at + 1; after != std::end(kKeyOrder); ++after)
        if (const int col = FindColumnById(*after); col >= 0)
            return col;
    return 0;
}

// Returns the new column's index, or -1 when the field is unknown, already shown or could not be
// inserted.
int CKxGridTable::AddColumnById(int field)
{
    if (!IsReportFieldKnown(field) || FindColumnById(field) >= 0)
        return -1;
    const int position = KeyColumnPosition(field);
    const int col = InsertColumnCore(field, position < 0 ? -1 : position, FALSE);
    if (col < 0)
        return -1;
    // Key columns stand among the fixed columns, so the fixed count grows by one with each of
    // them.
    if (position >= 0)
        SetFixedColumnCount(m_nFixedCols + 1);
    if (field == 10048 || field == 10049)
        if (ReportColumn* column = GetColumnInfo(col))
            *column->pStyle |= kColumnAbsolute;
    return col;
}

int CKxGridTable::InsertColumnById(int field, int col)
{
    if (col < 0)
        return 1;
    col = std::min(col, static_cast<int>(m_arColumns.size()));
    std::unique_ptr<ReportColumn> column = CreateColumn(field);
    column->col = col;
    // release() hands the record over to m_arColumns; from here on FreeColumn has to delete it, in
    // DeleteColumn or in the destructor.
    m_arColumns.insert(m_arColumns.begin() + col, column.release());
    if (m_nRows > 0)
        if (GridCell* heading = GetCellPtr(0, col))
            heading->m_pData = m_arColumns[col];
    RebuildColumnIndex();
    return col;
}

// Copies the field, row and nState of the source. Style and format come from CreateColumn, so a
// field with a dictionary entry shares them with the source anyway.
int CKxGridTable::InsertColumnCopy(int source, int col)
{
    if (col < 0)
        return 1;
    // The source is looked up before the insert, which may shift its index; the record itself does
    // not move.
    const ReportColumn* from = GetColumnInfo(source);
    if (!from)
        return 1;
    std::unique_ptr<ReportColumn> column = CreateColumn(from->m_nFieldId);
    column->row = from->row;
    column->nState = from->nState;
    col = std::min(col, static_cast<int>(m_arColumns.size()));
    column->col = col;
    m_arColumns.insert(m_arColumns.begin() + col, column.release());
    if (m_nRows > 0)
        if (GridCell* heading = GetCellPtr(0, col))
            heading->m_pData = m_arColumns[col];
    RebuildColumnIndex();
    return col;
}

int CKxGridTable::DeleteColumn(int col)
{
    if (col < 0 || static_cast<size_t>(col) >= m_arColumns.size())
        return 0;
    // The record is freed here, so pointers obtained earlier from GetColumnInfo are dead after
    // this call.
    FreeColumn(m_arColumns[col]);
    m_arColumns.erase(m_arColumns.begin() + col);
    RebuildColumnIndex();
    return 1;
}

// Deletes the columns from first up to but not including end. A negative first means 0 and a
// negative end means the last column, so (-1, -1) clears the table.
void CKxGridTable::DeleteColumns(int first, int end)
{
    const int from = first < 0 ? 0 : first;
    const int to = end < 0 ? m_nCols : std::min(end, m_nCols);
    // Goes from right to left so that the indexes still to be deleted do not shift: for (1, 3)
    // column 2 goes first, then 1.
    for (int col = to - 1; col >= from; --col)
        DeleteColumnCore(col, FALSE);
    SetFixedColumnCount(0);
    RebuildColumnIndex();
}

// Moves a column by deleting and inserting it again; a field that is not shown is simply inserted.
void CKxGridTable::SetColumnPosition(int position, int field)
{
    if (const int old = FindColumnById(field); old >= 0)
        DeleteColumnCore(old, FALSE);
    // m_nCols is read after the delete, so position counts the remaining columns. In a table of
    // five, moving a field to position 5 clamps to 4, the new last place.
    InsertColumnCore(field, std::clamp(position, 0, m_nCols), FALSE);
    RebuildColumnIndex();
}

void CKxGridTable::SetupColumns(const std::string&) { RebuildColumnIndex(); }

std::vector<int> CKxGridTable::ReadColumnSetFields(const std::string& setName)
{
    // The default set gives an empty list without a look at the file.
    return setName == kDefaultSetName ? std::vector<int>() : ReadColumnSet(setName);
}

// ---------------------------------------------------------------- column sets

std::string CKxGridTable::DefaultSetOfMarket() const
{
    const int32_t source = m_PageItem.value1 & kSourceMask;
    if (source == kSourceSystemBlock || source == kSourceUserBlock)
        return "股票";
    const uint16_t market = m_PageItem.code.marketType;
    switch (market & MarketType::ClassMask) {
    case MarketType::Futures:
    case MarketType::Foreign:
        // Markets 0x5100 to 0x510F take the stock set although their class is futures or foreign.
        return (market & 0xFFF0) == 0x5100 ? "股票" : "期货";
    case MarketType::HongKong:
        return "港股";
    case MarketType::Forex:
        return "外汇";
    case MarketType::Securities:
        break;
    default:
        return "股票";
    }
    const uint16_t sub = market & MarketType::SubTypeMask;
    if (sub == 4 || sub == 8)
        return "基金";
    // The fund test above wants exactly 4 or 8, while this one looks at the two low bits: a sub
    // type of 7 gives 3 and is a bond, 5 gives 1 and falls through to stock.
    if ((sub & 3) == 3)
        return "债券";
    return "股票";
}

// Looks in order at the table's override, the set saved for the tab and the market's default.
// Returns 1 when the name was chosen explicitly and 0 when it is the market default or, without a
// tab name, empty.
int CKxGridTable::GetTabColumnSet(std::string& name, std::string*)
{
    if (!m_strColumnSetOverride.empty()) {
        name = m_strColumnSetOverride;
        return 1;
    }
    name.clear();
    if (m_strTabName.empty())
        return 0;
    const std::string saved = ReadProfileText(kTabSetSection, m_strTabName);
    // A saved default name counts as no choice, so the market decides.
    if (!saved.empty() && saved != kDefaultSetName) {
        name = saved;
        return 1;
    }
    name = DefaultSetOfMarket();
    return 0;
}

void CKxGridTable::GetColumnSetName(std::string& out) { GetTabColumnSet(out); }

std::string CKxGridTable::GetColumnSettingSection()
{
    // Keeps just the top hex digit of the market, so the markets of one class share a section:
    // 0x5102 gives "5000-报表标签设置".
    return kx::Format("%hx-报表标签设置", static_cast<unsigned short>(m_PageItem.code.marketType & 0xF000));
}

void CKxGridTable::SaveTabColumnSet(const std::string& name)
{
    if (m_strTabName.empty() || FindHostView())
        return;
    // The choice is stored under the tab name in two sections; GetTabColumnSet reads the first one
    // back.
    WriteProfileText(kTabSetSection, m_strTabName, name);
    WriteProfileText(GetColumnSettingSection().c_str(), m_strTabName, name);
}

void CKxGridTable::SetColumnSetName(const std::string& name) { SwitchColumnSet(name); }

// Replaces all columns with those of a named set; an empty request means the set GetTabColumnSet
// finds. Returns 0 with the table untouched when the set has no fields, and 1 after the switch.
int CKxGridTable::SwitchColumnSet(const std::string& requested)
{
    std::string name = requested;
    if (name.empty())
        GetTabColumnSet(name);
    // Checked before anything changes, because the old columns are gone after DeleteColumns. The
    // default set is let through, as it needs no entry in the file.
    if (name != kDefaultSetName && ReadColumnSet(name).empty())
        return 0;
    SetColumnSetOverride(name);
    SaveTabColumnSet(name);
    DeleteColumns(-1, -1);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    state.rows = m_nRows;
    // Points at the table's own list, which DeleteColumns has just emptied.
    state.columnList = &m_arColumns;
    state.fixedRows = std::max(1, m_nFixedRows);
    state.fixedColumns = m_nFixedCols;
    state.setName = name;
    ApplyTableState(state);
    RebuildColumnIndex();
    Relayout(FALSE);
    if (const GridPageRecord* page = GetCurrentPageRange())
        ApplyReportRange(page);
    // Data is requested once the new columns and the page range are in place.
    RequestData(-1, -1, 1, 0);
    if (m_nFixedRows > 0)
        if (const int height = GetHeadingHeight(0, nullptr); height > 0)
            SetRowHeight(0, height);
    return 1;
}

void CKxGridTable::SerializeColumnSet(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_strColumnSetOverride << m_strTabName;
        return;
    }
    std::string override;
    // The tab name has to be read before SetColumnSetName runs, since SaveTabColumnSet uses it as
    // the key. The order of the two strings must match the storing branch.
    ar >> override >> m_strTabName;
    if (!override.empty())
        SetColumnSetName(override);
}

// Names the first three fields; a set of five reads like "A,B,C...".
std::string CKxGridTable::GetColumnSetSummary(const std::string& setName)
{
    const std::vector<int> fields = ReadColumnSet(setName);
    std::string summary;
    for (size_t i = 0; i < fields.size() && i < 3; ++i)
        summary += (i ? "," : "") + GetReportFieldName(fields[i]);
    if (fields.size() > 3)
        summary += "...";
    return summary;
}

int CKxGridTable::BuildColumnSetMenu(CMenu& menu)
{
    std::string current;
    GetColumnSetName(current);
    const std::vector<std::string> names = ReadColumnSetNames();
    int added = 0;
    for (const std::string& name : names) {
        if (added == kColumnSetMenuMax)
            break;
        // The command id follows the set's position in the file: the first set gets
        // kColumnSetMenuFirst, the next one more, up to kColumnSetMenuMax entries.
        const UINT id = kColumnSetMenuFirst + static_cast<UINT>(added++);
        menu.AppendMenu(MF_STRING, id, kx::Format("%s:%s", name.c_str(), GetColumnSetSummary(name).c_str()).c_str());
        if (kx::EqualsNoCase(name, current))
            menu.CheckMenuRadioItem(kColumnSetMenuFirst, kColumnSetMenuFirst + kColumnSetMenuMax, id, MF_BYCOMMAND);
    }
    return added;
}

// ---------------------------------------------------------------- cell writers

int CKxGridTable::ResolveWriteColumn(int col, int flags)
{
    if ((flags & kWriteByField) && !(flags & kWriteByIndex))
        return FindColumnById(col);
    return col >= 0 && col < m_nCols ? col : -1;
}

// Widens the column's character count to fit a text; AutoSizeTableColumns later uses the count up
// and resets it.
void CKxGridTable::RecordNeededWidth(int col, size_t chars)
{
    ReportColumn* column = GetColumnInfo(col);
    if (!column)
        return;
    const auto overrideIt = m_mapTitleOverride.find(column->m_nFieldId);
    const int titleLength =
        static_cast<int>((overrideIt != m_mapTitleOverride.end() ? overrideIt->second : column->strText).size());
    int need = column->m_nNeedChars != 0 ? column->m_nNeedChars : titleLength + 1;
    need = std::max(need, static_cast<int>(chars) + 1);
    // Room for the sort arrow. With a title of 4 and a text of 3 characters need is 5, below 6,
    // and becomes 7. The next call starts from 7 and adds nothing, so the extra does not pile up.
    if (col == m_nSortColumn && need < titleLength + 2)
        need += 2;
    column->m_nNeedChars = need;
}

// Returns 1 when the cell holds the text, 0 when the column is not shown and -1 when the table has
// no columns or no such cell.
int CKxGridTable::WriteCellText(int row, int col, const std::string& text, int flags)
{
    if (m_arColumns.empty())
        return -1;
    const int target = ResolveWriteColumn(col, flags);
    if (target < 0)
        return 0;
    GridCell* cell = GetCellPtr(row, target);
    if (!cell)
        return -1;
    if (cell->m_strText != text) {
        cell->m_strText = text;
        cell->m_strPrevText = text;
        if (flags & kWritePaint)
            RedrawCell(row, target);
    }
    // Measured even if the text did not change, because AutoSizeTableColumns may have reset the
    // count since the last write.
    if (flags & kWriteMeasure)
        RecordNeededWidth(target, WithoutColumnSubMarkup(text).size());
    return 1;
}

int CKxGridTable::SetCellLong(int row, int col, int64_t value, int64_t reference, int unit, int decimals, int flags,
                              const GridHighlight*)
{
    return WriteCellText(row, col, FormatIntValueText(value, reference, unit, static_cast<int16_t>(decimals), 0),
                         flags);
}

int CKxGridTable::SetCellDouble(int row, int col, const float* value, int32_t reference, int unit, int decimals,
                                int flags, const GridHighlight*)
{
    // A null value is written as 0.
    const double v = value ? *value : 0.0;
    return WriteCellText(row, col, FormatValueText(v, reference, unit, static_cast<int16_t>(decimals), 0), flags);
}

int CKxGridTable::SetCellString(int row, int col, const std::string& text, int flags, const GridHighlight*)
{
    // A heading's text also lives in the column record, which GetCell returns for fixed rows. It
    // is set before the write so that RecordNeededWidth already sees the new title length.
    if (row >= 0 && row < m_nFixedRows && !m_arColumns.empty())
        if (ReportColumn* column = GetColumnInfo(ResolveWriteColumn(col, flags)))
            column->strText = text;
    const int result = WriteCellText(row, col, text, flags);
    return result == 1 ? row : result;
}

// ---------------------------------------------------------------- widths

int CKxGridTable::SetColumnWidthByField(int fieldOrIndex, int letters, int extraPixels, BOOL byIndex)
{
    if (m_nCols == 0)
        return 0;
    const int width = MeasureText(Font(kDynamicFont), std::string(static_cast<size_t>(std::max(0, letters)), 'A').c_str()).cx +
                      extraPixels;
    if (byIndex) {
        if (fieldOrIndex < 0 || fieldOrIndex >= m_nCols)
            return 0;
        SetColumnWidth(fieldOrIndex, width);
        return 1;
    }
    std::vector<int> columns;
    if (FindColumnsById(fieldOrIndex, columns) == 0)
        return -2;
    for (const int col : columns)
        SetColumnWidth(col, width);
    return 1;
}

void CKxGridTable::AutoSizeTableColumns()
{
    int total = 0;
    for (const ReportColumn* column : m_arColumns) {
        const int width = column->m_pFieldDef ? column->m_pFieldDef->Width : 0;
        // A column not measured since the last run counts with its stored width, or with 7 if it
        // has none.
        total += column->m_nNeedChars ? column->m_nNeedChars : (width ? width : 7);
    }
    const int cx = MeasureText(GetGridFont(2), "0").cx;
    // Both conditions guard the divisions by cx and count below.
    if (cx < 1 || m_arColumns.empty())
        return;
    // The drawing rectangle, not m_rcData: that one is only kept in paged mode.
    RECT area;
    GetGridClientRect(&area);
    const int count = static_cast<int>(m_arColumns.size());
    // Characters left over after a margin of one and a half. With an area 808 wide, cx 8 and total
    // 90, 796 / 8 gives 99 and spare is 9.
    const int spare = ((area.right - cx - cx / 2) - area.left) / cx - total;
    // With 12 columns a spare of 9 goes out one character at a time from the left. A spare of 29
    // gives each column 29 / 12 = 2, and a negative one gives nothing.
    const bool oneEach = spare > 0 && spare < count;
    int extraLeft = oneEach ? spare : 0;
    const int share = oneEach ? 0 : std::max(0, spare / count);
    for (int col = 0; col < count; ++col) {
        ReportColumn* column = m_arColumns[col];
        // Nothing was written with measuring on, so the column keeps its width.
        if (!column->m_nNeedChars)
            continue;
        const int field = column->m_nFieldId;
        int extra = share;
        if (oneEach && extraLeft > 0 && field != kFieldMine && field != kFieldChartLinks && field != kFieldCode) {
            extra = 1;
            --extraLeft;
        }
        int chars = column->m_nNeedChars + extra;
        // These three fields have fixed widths, whatever was measured; for that reason they get no
        // single extra characters above.
        if (field == kFieldMine)
            chars = 1;
        else if (field == kFieldChartLinks)
            chars = 6;
        else if (field == kFieldCode)
            chars = 9;
        if (column->m_pFieldDef)
            column->m_pFieldDef->Width = static_cast<int8_t>(std::clamp(chars, 1, 127));
        column->m_nNeedChars = 0;
        SizeColumnByChars(col);
    }
    Relayout(FALSE);
}

void CKxGridTable::RenumberRows()
{
    const int col = FindColumnById(kFieldRowNumber);
    if (col < 0)
        return;
    const GridPageRecord* page = m_bPaged ? GetCurrentPageRange() : nullptr;
    // In paged mode numbering continues from the page's first row. With one fixed row and firstRow
    // 21, first is 21, so row 1 shows 21 and row 2 shows 22.
    const int first = page ? page->firstRow - m_nFixedRows + 1 : 1;
    size_t longest = 0;
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        const std::string text = std::to_string(first + row - m_nFixedRows);
        longest = std::max(longest, text.size());
        SetCellText(row, col, text);
    }
    // One character more than the longest number: 120 rows need 3 digits and get a width of 4.
    if (ReportColumn* column = GetColumnInfo(col); column && column->m_pFieldDef)
        column->m_pFieldDef->Width = static_cast<int8_t>(longest + 1);
    SizeColumnByChars(col);
}
