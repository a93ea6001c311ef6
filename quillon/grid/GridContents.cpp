// The grid's contents as a whole: local sorting, the edit commands and the
// clipboard, paste, the text, comma and picture exports and the grid-line
// style record.
#include "KxGridCtrl.h"

#include "FinanceData.h"
#include "GridInPlaceEdit.h"
#include "PublicData.h"
#include "RecordSort.h"
#include "TemplateValue.h"
#include "ValueText.h"

#include <DibFile.h>
#include <MarketRecords.h>

#include <kxplat/Clipboard.h>
#include <kxplat/CmdUI.h>
#include <kxplat/DragDrop.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Picture.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// The invalid marker 0x80000000 as the finance values carry it.
constexpr double kInvalidFinanceValue = -2147483648.0;

#pragma pack(push, 1)
// Keys of a local sort: the row item, then its value or its text.
struct FinanceSortKey {
    StockCodeInfo* item;
    double value;
};
struct TextSortKey {
    StockCodeInfo* item;
    char text[64];
};
#pragma pack(pop)
static_assert(offsetof(FinanceSortKey, value) == sizeof(void*));
static_assert(offsetof(TextSortKey, text) == sizeof(void*));

bool IsFinanceField(int field) { return (field >= 11151 && field <= 11159) || (field >= 11172 && field <= 11199); }

// The number a cell text starts with, as atof reads it (blanks, a sign,
// then a decimal number; 0 when there is none), without its locale work:
// a sort reads one per row.
double LeadingNumber(const std::string& text)
{
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end && std::isspace(static_cast<unsigned char>(*at)))
        ++at;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '-' || *at == '+'))
        ++at;
    if (at < end && (*at == '-' || *at == '+'))
        return 0;
    double value = 0;
    std::from_chars(at, end, value);
    return negative ? -value : value;
}

void ReportFileError(const std::string& name)
{
    AfxMessageBox(("无法打开文件 " + name).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ---------------------------------------------------------------- sorting

int CKxGridCtrl::CompareCellText(const std::string& a, const std::string& b)
{
    if (m_nSortStyle & kColumnNumeric) {
        double x = LeadingNumber(a);
        double y = LeadingNumber(b);
        if (m_nSortStyle & kColumnAbsolute) {
            x = std::abs(x);
            y = std::abs(y);
        }
        return x == y ? 0 : x > y ? -1 : 1;
    }
    const int order = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (order != 0)
        return order < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// A row's sort key, taken once per sort: numeric columns compare the
// number their text starts with, the others the text itself.
struct CKxGridCtrl::CellSortKey {
    int row;
    double number;
    std::string text;
};

int CKxGridCtrl::CompareSortKeys(const CellSortKey& a, const CellSortKey& b)
{
    if (m_nSortStyle & kColumnNumeric)
        return a.number == b.number ? 0 : a.number > b.number ? -1 : 1;
    return CompareCellText(a.text, b.text);
}

// The partition walk of the cell-text sort, over keys: rows whose keys
// compare equal are never exchanged, so rows of equal value keep the order
// this walk has always given them.
void CKxGridCtrl::SortKeyRange(std::vector<CellSortKey>& keys, int sign, int lo, int hi)
{
    const CellSortKey pivot = keys[static_cast<size_t>((lo + hi) / 2)];
    int i = lo;
    int j = hi;
    while (i <= j) {
        while (i < hi && sign * CompareSortKeys(keys[static_cast<size_t>(i)], pivot) > 0)
            ++i;
        while (j > lo && sign * CompareSortKeys(keys[static_cast<size_t>(j)], pivot) < 0)
            --j;
        if (i <= j) {
            if (CompareSortKeys(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]) != 0)
                std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
            ++i;
            --j;
        }
    }
    if (lo < j)
        SortKeyRange(keys, sign, lo, j);
    if (i < hi)
        SortKeyRange(keys, sign, i, hi);
}

BOOL CKxGridCtrl::SortTextItems(int col, BOOL ascending, int lo, int hi)
{
    if (hi == -1)
        hi = m_nRows - 1;
    if (col >= m_nCols || lo >= hi || lo < 0)
        return FALSE;
    // Each cell text is read and parsed once; the walk then moves 16-byte
    // keys and the rows move once, to their places.
    const bool numeric = (m_nSortStyle & kColumnNumeric) != 0;
    std::vector<CellSortKey> keys(static_cast<size_t>(hi - lo + 1));
    for (int row = lo; row <= hi; ++row) {
        CellSortKey& key = keys[static_cast<size_t>(row - lo)];
        key.row = row;
        if (numeric) {
            const std::string text = GetItemText(row, col);
            key.number = (m_nSortStyle & kColumnAbsolute) ? std::abs(LeadingNumber(text)) : LeadingNumber(text);
        } else {
            key.text = GetItemText(row, col);
        }
    }
    SortKeyRange(keys, ascending ? 1 : -1, 0, hi - lo);

    std::vector<CellRow> rows(keys.size());
    std::vector<uint32_t> heights(keys.size());
    for (size_t at = 0; at < keys.size(); ++at) {
        const auto from = static_cast<size_t>(keys[at].row);
        if (!m_bNoCellStorage)
            rows[at] = std::move(m_arRows[from]);
        heights[at] = m_arRowHeights[from];
    }
    for (size_t at = 0; at < keys.size(); ++at) {
        const size_t to = static_cast<size_t>(lo) + at;
        if (!m_bNoCellStorage)
            m_arRows[to] = std::move(rows[at]);
        m_arRowHeights[to] = heights[at];
    }
    return TRUE;
}

BOOL CKxGridCtrl::SortColumn(int col, BOOL ascending, BOOL keepFocus)
{
    const ReportColumn* desc = col >= 0 && col < m_nCols ? GetColumnDesc(col) : nullptr;
    if (!desc || !m_hWnd || !IsWindowVisible())
        return FALSE;
    m_nSortStyle = desc->pStyle ? *desc->pStyle : 0;
    if (m_nSortStyle & kColumnServerSort)
        return FALSE;
    SetSelectedRange(-1, -1, -1, -1);
    const GridCell* focusCell = IsValidCell(m_idFocus) ? GetCellPtr(m_idFocus.row, m_idFocus.col) : nullptr;
    const int oldFocusRow = m_idFocus.row;
    const BOOL sorted = SortTextItems(col, ascending, m_nFixedRows, -1);
    const int pressCol = std::max(m_idDownCell.col, m_nFixedCols);
    if (focusCell && keepFocus && sorted) {
        const int row = FindRowOfCell(focusCell, m_idFocus.col);
        if (m_bPaged || row < 0)
            return sorted;
        m_idFocus = GridCellId{std::max(row, m_nFixedRows), pressCol};
        m_mapPrevSelected.clear();
        SelectFocusRow();
        const int top = GetTopLeftNonFixedCell().row;
        int offset = oldFocusRow - top;
        if (offset < 1 || offset >= row)
            offset = 0;
        ScrollToRow(row, offset + 1);
        m_idDownCell.row = row;
    } else {
        m_idFocus = GridCellId{std::max(m_idFocus.row, m_nFixedRows), pressCol};
        SelectFocusRow();
    }
    return sorted;
}

void CKxGridCtrl::OnFixedColumnClick(const GridCellId&) {}

void CKxGridCtrl::OnFixedRowClick(const GridCellId& cell, int direction)
{
    if (!(m_nGridStyle & kGridRowSelect)) {
        m_nMouseMode = cell.col < m_nFixedCols ? kMouseSelectAll : kMouseSelectCols;
        SelectByMouseMode(cell);
        return;
    }
    if (!(m_nGridStyle & kGridSortMark))
        return;
    SetCursor(KxLoadStandardCursor(IDC_WAIT));
    if (direction != -1) {
        m_bSortAscending = direction ? 1 : 0;
    } else if (cell.col == m_nSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_bSortAscending = 1;
        m_nSortColumn = static_cast<int16_t>(cell.col);
    }
    SortColumn(m_nSortColumn, m_bSortAscending, TRUE);
    RenumberRows();
    RedrawGrid();
}

BOOL CKxGridCtrl::CanSortColumn(int, int col)
{
    const int field = GetColumnFieldId(col);
    return field != kFieldRowNumber && field != kFieldMine && field != kFieldChartLinks;
}

BOOL CKxGridCtrl::CancelSort(int)
{
    if (m_nSortColumn < 0)
        return FALSE;
    m_nSortColumn = -1;
    m_localSort.Reset();
    RedrawGrid();
    return TRUE;
}

BOOL CKxGridCtrl::IsResortNeeded()
{
    if (m_nSortColumn < 0)
        return FALSE;
    const ReportColumn* desc = GetColumnDesc(m_nSortColumn);
    return desc && desc->m_nFieldId != m_localSort.nField;
}

GridCellId CKxGridCtrl::FindEmptyValueRow(int col)
{
    const std::string empty = GetEmptyValueText();
    int row = m_nFixedRows;
    while (row < m_nRows && GetItemText(row, col) != empty)
        ++row;
    return GridCellId{row, col};
}

// ---------------------------------------------------------------- the local sort of a row list

void LocalSortState::Reset()
{
    keys.clear();
    nKeys = 0;
    nLastDirection = -1;
    nLead = 0;
}

size_t LocalSortState::KeySize() const
{
    return IsFinanceField(nField) ? sizeof(FinanceSortKey) : sizeof(TextSortKey);
}

void LocalSortState::BuildFinanceSortKeys()
{
    std::vector<StockCodeInfo*>& list = *pList;
    keys.assign((list.size() - static_cast<size_t>(nLead)) * sizeof(FinanceSortKey), 0);
    auto* key = reinterpret_cast<FinanceSortKey*>(keys.data());
    for (size_t i = static_cast<size_t>(nLead); i < list.size(); ++i, ++key) {
        key->item = list[i];
        if (!list[i]) {
            key->value = -2147483648.0;
            continue;
        }
        const FinanceBlock* finance = GetFinanceDataOf(&list[i]->code);
        const double value = finance ? GetFinanceField(finance, nField) : 0;
        key->value = value == kInvalidFinanceValue ? 0 : value;
    }
    nKeys = static_cast<int32_t>(list.size()) - nLead;
}

void LocalSortState::BuildTextSortKeys(int field)
{
    std::vector<StockCodeInfo*>& list = *pList;
    keys.assign((list.size() - static_cast<size_t>(nLead)) * sizeof(TextSortKey), 0);
    auto* key = reinterpret_cast<TextSortKey*>(keys.data());
    for (size_t i = static_cast<size_t>(nLead); i < list.size(); ++i, ++key) {
        key->item = list[i];
        if (!list[i])
            continue;
        const std::string text = field == kFieldName ? list[i]->GetName() : list[i]->code.GetCodeString();
        std::memcpy(key->text, text.data(), std::min(text.size(), sizeof key->text));
    }
    nKeys = static_cast<int32_t>(list.size()) - nLead;
}

void LocalSortState::SortKeys(BOOL ascending)
{
    if (nKeys <= 0)
        return;
    RecordSortDesc desc;
    desc.base = keys.data();
    desc.recordSize = static_cast<int16_t>(KeySize());
    desc.keyOffset = static_cast<int16_t>(sizeof(void*));
    desc.keyType = IsFinanceField(nField) ? static_cast<int16_t>(SortKeyDouble) : static_cast<int16_t>(sizeof TextSortKey::text);
    desc.first = 0;
    desc.last = nKeys - 1;
    if (ascending)
        SortRecordsAscending(&desc);
    else
        SortRecordsDescending(&desc);
    nLastDirection = ascending ? 1 : 0;
}

void LocalSortState::RefillList(bool skipNullItems)
{
    std::vector<StockCodeInfo*>& list = *pList;
    list.assign(static_cast<size_t>(nLead), nullptr);
    const size_t size = KeySize();
    for (int32_t i = 0; i < nKeys; ++i) {
        StockCodeInfo* item = *reinterpret_cast<StockCodeInfo* const*>(keys.data() + static_cast<size_t>(i) * size);
        if (item || !skipNullItems)
            list.push_back(item);
    }
}

const uint8_t* LocalSortState::SortRowList(std::vector<StockCodeInfo*>* list, int field, BOOL ascending)
{
    if (!list)
        return nullptr;
    pList = list;
    const bool finance = IsFinanceField(field);
    const bool rebuild = field != nField || static_cast<int32_t>(list->size()) != nLead + nKeys || nKeys == 0;
    if (!rebuild) {
        if (nLastDirection == (ascending ? 1 : 0))
            return keys.data();
        SortKeys(ascending);
        RefillList(finance);
        return keys.data();
    }
    if (!finance && field != kFieldName && field != kFieldCode)
        return nullptr;
    nField = field;
    nLead = std::min<int32_t>(pGrid ? pGrid->GetFixedRowCount() : 0, static_cast<int32_t>(list->size()));
    if (finance)
        BuildFinanceSortKeys();
    else
        BuildTextSortKeys(field);
    SortKeys(ascending);
    RefillList(finance);
    if (!finance) {
        // Text keys are not kept: the next call builds them again.
        keys.clear();
        nKeys = 0;
    }
    return keys.empty() ? nullptr : keys.data();
}

double LocalSortState::GetSortKeyValue(int index, const StockCodeInfo* item) const
{
    if (index < 0 || index >= nKeys || !IsFinanceField(nField))
        return 0;
    const auto* key = reinterpret_cast<const FinanceSortKey*>(keys.data()) + index;
    return !item || key->item == item ? key->value : 0;
}

// ---------------------------------------------------------------- clipboard and edit commands

GridStockData::GridStockData(const StockCodeInfo& stock) : m_code(stock.code), m_text(stock.code.GetCodeString()) {}

UINT GridStockData::PrivateFormat()
{
    static const UINT format = RegisterClipboardFormat("Quillon StockCode");
    return format;
}

BOOL GridStockData::SetClipboard(HWND owner) const
{
    if (!OpenClipboard(owner))
        return FALSE;
    EmptyClipboard();
    HGLOBAL raw = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, sizeof m_code);
    std::memcpy(GlobalLock(raw), &m_code, sizeof m_code);
    GlobalUnlock(raw);
    SetClipboardData(PrivateFormat(), raw);
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, m_text.size() + 1);
    std::memcpy(GlobalLock(text), m_text.c_str(), m_text.size() + 1);
    GlobalUnlock(text);
    SetClipboardData(CF_TEXT, text);
    return CloseClipboard();
}

DWORD GridStockData::DoDragDrop() const
{
    COleDataSource source;
    source.CacheText(m_text);
    return source.DoDragDrop(DROPEFFECT_COPY);
}

std::unique_ptr<GridStockData> CKxGridCtrl::CreateStockDataSource()
{
    const StockCodeInfo* stock = GetFocusStock();
    return stock ? std::make_unique<GridStockData>(*stock) : nullptr;
}

void CKxGridCtrl::OnEditCopy()
{
    if (const std::unique_ptr<GridStockData> data = CreateStockDataSource())
        data->SetClipboard(m_hWnd);
}

void CKxGridCtrl::OnEditCut()
{
    if (!(m_nGridStyle & kGridEditable))
        return;
    if (const std::unique_ptr<GridStockData> data = CreateStockDataSource())
        data->SetClipboard(m_hWnd);
    CutSelectedText();
}

void CKxGridCtrl::OnEditPaste()
{
    if (!(m_nGridStyle & kGridEditable))
        return;
    GridCellId target = m_idFocus;
    if (!IsValidCell(target))
        target = GetTopLeftNonFixedCell();
    COleDataObject data;
    if (OpenClipboard(m_hWnd)) {
        if (HGLOBAL text = GetClipboardData(CF_TEXT)) {
            const char* bytes = static_cast<const char*>(GlobalLock(text));
            data.m_text.assign(bytes, strnlen(bytes, GlobalSize(text)));
            data.m_bHasText = TRUE;
            GlobalUnlock(text);
        }
        CloseClipboard();
    }
    PasteTextToGrid(target.row, target.col, data);
}

void CKxGridCtrl::OnEditSelectAll()
{
    if (m_nGridStyle & kGridSelection)
        SelectAllCells();
}

void CKxGridCtrl::OnUpdateEditCopy(CCmdUI* cmd)
{
    const GridCellRange range = GetSelectedCellRange();
    cmd->Enable(IsValidRange(range));
}

void CKxGridCtrl::OnUpdateEditCut(CCmdUI* cmd)
{
    cmd->Enable((m_nGridStyle & kGridEditable) && IsValidRange(GetSelectedCellRange()));
}

void CKxGridCtrl::OnUpdateEditPaste(CCmdUI* cmd)
{
    cmd->Enable(IsCellEditable(m_idFocus.row, m_idFocus.col) && IsClipboardFormatAvailable(CF_TEXT));
}

void CKxGridCtrl::OnUpdateEditSelectAll(CCmdUI* cmd) { cmd->Enable((m_nGridStyle & kGridSelection) != 0); }

void CKxGridCtrl::CutSelectedText()
{
    if (!(m_nGridStyle & kGridEditable))
        return;
    for (const auto& [key, cell] : m_mapSelected) {
        GridCell* target = GetCellPtr(cell.row, cell.col);
        if (!target || (target->m_nState & kCellReadOnly))
            continue;
        ClearCell(target, cell.row, cell.col);
        m_nGridStyle |= kGridModified;
    }
    RedrawGrid();
}

BOOL CKxGridCtrl::PasteTextToGrid(int row, int col, const COleDataObject& data)
{
    if (!IsCellEditable(row, col) || !data.IsDataAvailable(CF_TEXT))
        return FALSE;
    const std::string& text = data.GetText();
    size_t start = 0;
    for (int line = row;; ++line) {
        const size_t end = text.find('\n', start);
        const bool last = end == std::string::npos;
        if (last && start >= text.size() && start > 0)
            break;  // nothing after the last newline
        std::string piece = text.substr(start, last ? std::string::npos : end - start);
        if (piece.empty())
            piece = " ";
        int target = col;
        size_t from = 0;
        for (;;) {
            const size_t stop = piece.find_first_of("\t,\n", from);
            std::string token = piece.substr(from, stop == std::string::npos ? std::string::npos : stop - from);
            const size_t first = token.find_first_not_of(" \t\r");
            token = first == std::string::npos ? std::string() : token.substr(first, token.find_last_not_of(" \t\r") - first + 1);
            if (GridCell* cell = GetCellPtr(line, target)) {
                SetItemText(line, target, token);
                cell->m_nState &= ~static_cast<uint32_t>(kCellSelected);
                m_nGridStyle |= kGridModified;
            }
            ++target;
            if (stop == std::string::npos)
                break;
            from = stop + 1;
        }
        if (last)
            break;
        start = end + 1;
    }
    RedrawGrid();
    return TRUE;
}

// ---------------------------------------------------------------- exports

std::string CKxGridCtrl::BuildTextExport()
{
    std::string out;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col)
            out += GetItemText(row, col) + "\t";
        out += "\r\n";
    }
    return out;
}

int CKxGridCtrl::ExportToFile(const std::string& name, int mode)
{
    if (mode == 2) {
        if (SaveAsBitmap(name, this))
            return 0;
        AfxMessageBox("保存失败", MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    CFile file;
    if (!file.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite)) {
        ReportFileError(name);
        return 0;
    }
    const std::string text = BuildTextExport();
    file.Write(text.data(), static_cast<UINT>(text.size()));
    file.Close();
    return 1;
}

int CKxGridCtrl::SaveAsCsv(const std::string& name)
{
    if (kx::FileExists(name)) {
        char question[512];
        std::snprintf(question, sizeof question, "文件\"%s\"已经存在，确定覆盖吗(Y/N)？", name.c_str());
        if (MessageBox(m_hWnd, question, "提示：", MB_YESNO | MB_ICONQUESTION) == IDNO)
            return 0;
    }
    CFile file;
    if (!file.Open(name.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        ReportFileError(name);
        return 0;
    }
    std::string text;
    for (int row = 0; row < m_nRows; ++row) {
        for (int col = 0; col < m_nCols; ++col)
            text += (col ? "," : "") + GetItemText(row, col);
        text += "\r\n";
    }
    if (!file.Write(text.data(), static_cast<UINT>(text.size()))) {
        AfxMessageBox("Unable to save grid list", MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    file.Close();
    return 1;
}

BOOL CKxGridCtrl::SaveAsBitmap(const std::string& name, CWnd* window)
{
    if (!window || !window->m_hWnd || !m_hWnd)
        return FALSE;
    RECT client;
    GetClientRect(&client);
    CClientDC windowDc(window);
    CDC memory;
    memory.CreateCompatibleDC(&windowDc);
    CBitmap picture;
    picture.CreateCompatibleBitmap(&windowDc, client.right, client.bottom);
    {
        CBitmap* old = memory.SelectObject(&picture);
        OnDraw(&memory);
        memory.SelectObject(old);
    }
    const HGLOBAL dib = CreateDIBFromBitmap(HBITMAP(picture), 0, HPALETTE());
    if (!dib)
        return FALSE;
    const bool saved = SaveDIBToFile(name, dib);
    GlobalFree(dib);
    return saved;
}

// ---------------------------------------------------------------- the grid-line style

uint32_t CKxGridCtrl::GetStyleFlags()
{
    if (m_nParts > 1)
        return kGridNoLines;
    const OptionItem* item = GetStyleId() ? GetPublicData()->GetOptionItem(static_cast<int16_t>(GetStyleId())) : nullptr;
    if (!item || item->m_text.empty())
        return kGridNoLines;
    switch (item->m_text[0]) {
    case '1': return kGridHorzLines;
    case '2': return kGridVertLines;
    case '3': return kGridBothLines;
    default: return kGridNoLines;
    }
}

BOOL CKxGridCtrl::SaveStyleSettings(int)
{
    const int id = GetStyleId();
    OptionItem* item = id ? GetPublicData()->GetOptionItem(static_cast<int16_t>(id)) : nullptr;
    if (!item)
        return FALSE;
    char key[128];
    std::snprintf(key, sizeof key, "%s-%i", item->m_name.c_str(), id);
    char value[256];
    if (item->m_kind == OptionItem::kSwitch)
        std::snprintf(value, sizeof value, "%i;%i;%i;%i", 8, id, item->m_kind,
                      static_cast<int>(static_cast<uint32_t>(item->m_value) & GetPublicData()->m_dwOptions));
    else
        std::snprintf(value, sizeof value, "%i;%i;%i;%s", 8, id, item->m_kind, item->m_text.c_str());
    return WriteTemplateValue(key, value, kColorTemplate) != 0;
}

// ---------------------------------------------------------------- in-place edit

void CKxGridCtrl::OnEndInPlaceEdit(NMHDR* header, LRESULT* result)
{
    const auto* end = reinterpret_cast<const InPlaceEditEnd*>(header);
    const UINT key = end->lastKey;
    if (key != VK_ESCAPE && end->text != GetItemText(end->row, end->col))
        m_nGridStyle |= kGridModified;
    SetItemText(end->row, end->col, end->text);
    InvalidateCell(GridCellId{end->row, end->col});
    SendNotify(end->row, end->col, kGridNotifyEndEdit);
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        OnKeyDown(key, 1, 0);
        OnEditCell(m_idFocus.row, m_idFocus.col, key);
        break;
    default: break;
    }
    if (result)
        *result = 0;
}
