/*
 * Builds a table from two settings files: one gives each row's share codes, the other the columns.
 * The host resolves the codes to stock records when the dialog opens, and each row caches one text
 * per column, so m_columns and every row's texts must keep the same length and order. Sorting
 * rearranges only m_order, and the list's item data leads back from a shown line to its row.
 * Header menu choices change the columns, which are written back when the window is cancelled; a
 * double-click offers the row's shares to the host.
 */
#include "DlgUniteAnalysis.h"

#include "AlarmBlockResources.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <ReportHeaderCtrl.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/Archive.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace unite_analysis {

constexpr const char* kShareKeys[3][2] = {{"A-Type", "A-Code"}, {"B-Type", "B-Code"}, {"H-Type", "H-Code"}};
constexpr uint16_t kGroupFirst[3] = {11223, 11237, 11251};
constexpr uint16_t kGroupSize = 14;
constexpr size_t kCodeChars = 6;
enum Share { kA = 0, kB = 1, kH = 2 };

std::string ProfileText(const std::string& section, const char* key, const std::string& path)
{
    char value[100] = {};
    GetPrivateProfileString(section.c_str(), key, "", value, sizeof value, path.c_str());
    return value;
}

}  // namespace unite_analysis

std::vector<UniteShareCodes> ReadUniteShareCodes(const std::string& path)
{
    std::vector<UniteShareCodes> triples;
    // Sections must be numbered without a gap: if "0", "1" and "3" exist, reading stops at "2" and
    // "3" is not seen. A share lacking its type or its code is skipped, and the section still
    // counts if another share is complete.
    for (int section = 0;; ++section) {
        const std::string name = std::to_string(section);
        UniteShareCodes triple;
        for (size_t share = 0; share < 3; ++share) {
            const std::string type = unite_analysis::ProfileText(name, unite_analysis::kShareKeys[share][0], path);
            std::string code = unite_analysis::ProfileText(name, unite_analysis::kShareKeys[share][1], path);
            if (type.empty() || code.empty())
                continue;
            // A code of nothing but spaces becomes empty, since find_first_not_of then returns
            // npos and erase removes the whole text.
            code.erase(0, code.find_first_not_of(' '));
            triple.defined[share] = true;
            triple.codes[share].marketType = uint16_t(std::atoi(type.c_str()));
            // Copies six characters at most and adds no terminator; a shorter code leaves the rest
            // of the zero-initialised field untouched.
            std::memcpy(triple.codes[share].code, code.data(), std::min(code.size(), unite_analysis::kCodeChars));
        }
        if (std::none_of(triple.defined.begin(), triple.defined.end(), [](bool d) { return d; }))
            return triples;
        triples.push_back(triple);
    }
}

std::vector<UniteColumn> ReadUniteColumns(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes) || bytes.empty())
        return {};
    std::vector<UniteColumn> columns;
    try {
        CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        int32_t count = 0;
        ar >> count;
        if (count < 0)
            return {};
        // Holds the count against the bytes left before the loop trusts it, at three bytes a
        // record: two for the id and at least one for the name's length.
        ar.CheckAvailable(ULONGLONG(count), 3);
        for (int32_t i = 0; i < count; ++i) {
            UniteColumn column;
            ar >> column.id >> column.name;
            columns.push_back(std::move(column));
        }
    } catch (const std::exception& error) {
        // Columns read before the error are dropped too, so the result is the whole set or none.
        WriteRunLog(std::string("Damaged linked-analysis columns: ") + error.what());
        return {};
    }
    return columns;
}

std::string FormatUniteColumns(const std::vector<UniteColumn>& columns)
{
    CMemFile memory;
    {
        // The archive buffers its output, so it is closed before the memory file's data and length
        // are read.
        CArchive ar(&memory, CArchive::store);
        ar << int32_t(columns.size());
        for (const UniteColumn& column : columns)
            ar << column.id << column.name;
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
}

BEGIN_MESSAGE_MAP(CDlgUniteAnalysis, CQuorBaseDialog)
    ON_WM_SIZE()
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgUniteAnalysis::kList, &CDlgUniteAnalysis::OnColumnClick)
    ON_NOTIFY(NM_DBLCLK, CDlgUniteAnalysis::kList, &CDlgUniteAnalysis::OnDoubleClick)
    ON_COMMAND_RANGE(CDlgUniteAnalysis::kFirstItem, CDlgUniteAnalysis::kLastItem, &CDlgUniteAnalysis::OnItemCommand)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgUniteAnalysis::OnCompileData)
END_MESSAGE_MAP()

CDlgUniteAnalysis::CDlgUniteAnalysis(CWnd* parent, std::string settingsFolder) : CQuorBaseDialog(IDD, parent)
{
    // The file names are appended directly, so a folder passed in must end with its separator.
    const std::string folder = settingsFolder.empty() ? GetSysPath(SysPathSetting) : std::move(settingsFolder);
    m_stockPath = folder + "UniteAnalyseStock.ini";
    m_columnPath = folder + "UniteAnalyseColName.def";
    RegisterAlarmBlockResources();
    // Creating the window runs OnInitDialog inside this constructor, so both paths and the
    // resources must be ready before this call.
    Create(IDD, parent);
}

BOOL CDlgUniteAnalysis::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SubclassHeader(CReportHeaderCtrl::kLinkageMenuMode);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    if (!kx::FileExists(m_stockPath))
        ::MessageBox(m_hWnd, ("文件" + m_stockPath + "不存在!").c_str(), "", MB_OK);
    // A share the host answers with 0 stays null, like an undefined one. The row is kept even if
    // none is found, and its pointers are borrowed from the host, never freed here.
    for (UniteShareCodes& triple : ReadUniteShareCodes(m_stockPath)) {
        Row row;
        for (size_t share = 0; share < 3; ++share)
            if (triple.defined[share])
                row.shares[share] = reinterpret_cast<const StockCodeInfo*>(
                    SendCompileData(kFindStock, reinterpret_cast<LPARAM>(&triple.codes[share])));
        m_rows.push_back(std::move(row));
    }
    m_columns = ReadUniteColumns(m_columnPath);
    // The texts are sized before ComputeColumn runs, because it assigns by column index.
    for (Row& row : m_rows)
        row.texts.assign(m_columns.size(), {});
    BuildColumns();
    for (size_t column = 0; column < m_columns.size(); ++column)
        ComputeColumn(column);
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), size_t(0));
    FillList();
    CRect client;
    GetClientRect(&client);
    m_list.MoveWindow(&client);
    return TRUE;
}

std::string CDlgUniteAnalysis::CellText(const Row& row, uint16_t id) const
{
    for (size_t share = 0; share < 3; ++share) {
        // Each share has 14 consecutive ids: A from 11223, B from 11237, H from 11251. Id 11238 is
        // thus B's second field, the name, while 11237 is B's code. An id outside the three groups
        // gives an empty text.
        const uint16_t first = unite_analysis::kGroupFirst[share];
        if (id < first || id >= first + unite_analysis::kGroupSize)
            continue;
        const StockCodeInfo* stock = row.shares[share];
        if (!stock)
            return {};
        if (id == first)
            return stock->code.GetCodeString();
        // The name field may fill its array without a terminator, so its length is bounded by the
        // array size.
        if (id == first + 1)
            return std::string(stock->name, strnlen(stock->name, sizeof stock->name));
        return {};  // quote fields: the host gives this window no values for them
    }
    return {};
}

void CDlgUniteAnalysis::ComputeColumn(size_t column)
{
    for (Row& row : m_rows)
        row.texts[column] = CellText(row, m_columns[column].id);
}

void CDlgUniteAnalysis::BuildColumns()
{
    while (m_list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_list.InsertColumn(int(i), m_columns[i].name.c_str(), LVCFMT_CENTER, 70);
}

void CDlgUniteAnalysis::FillList()
{
    m_list.DeleteAllItems();
    // The first column's text creates the list item, so without columns no rows are shown.
    if (m_columns.empty())
        return;
    for (size_t shown = 0; shown < m_order.size(); ++shown) {
        const Row& row = m_rows[m_order[shown]];
        const int item = m_list.InsertItem(int(shown), row.texts[0].c_str());
        // The item remembers the row's index in m_rows, which differs from its list position once
        // the list is sorted.
        m_list.SetItemData(item, DWORD_PTR(m_order[shown]));
        for (size_t column = 1; column < row.texts.size(); ++column)
            m_list.SetItemText(item, int(column), row.texts[column].c_str());
    }
}

void CDlgUniteAnalysis::ChooseDataItem(UINT id, const std::string& name)
{
    // With three columns, a current column of 1 is replaced or removed, while -1 or 3 makes a
    // chosen field go in as a new fourth column and makes a removal do nothing.
    const bool valid = m_currentColumn >= 0 && size_t(m_currentColumn) < m_columns.size();
    if (id == kRemoveColumn) {
        if (!valid)
            return;
        m_columns.erase(m_columns.begin() + m_currentColumn);
        // The cached texts are cut at the same index as the column, otherwise later columns would
        // show their neighbour's values.
        for (Row& row : m_rows)
            row.texts.erase(row.texts.begin() + m_currentColumn);
    } else {
        const UniteColumn column{uint16_t(id), name};
        size_t at = size_t(m_currentColumn);
        if (valid) {
            m_columns[at] = column;
        } else {
            at = m_columns.size();
            m_columns.push_back(column);
            for (Row& row : m_rows)
                row.texts.emplace_back();
        }
        ComputeColumn(at);
    }
    BuildColumns();
    FillList();
}

// A column is titled with the text its menu item showed.
void CDlgUniteAnalysis::OnItemCommand(UINT id) { ChooseDataItem(id, LinkageFieldName(uint16_t(id))); }

LRESULT CDlgUniteAnalysis::OnCompileData(WPARAM code, LPARAM argument)
{
    // Remembers which header column was meant; ChooseDataItem reads it, so this answer has to
    // arrive before the menu command.
    if (code == kAnswerColumn)
        m_currentColumn = int(argument);
    return 0;
}

void CDlgUniteAnalysis::SortByColumn(int column)
{
    if (column < 0 || size_t(column) >= m_columns.size())
        return;
    // A newly chosen column starts descending and a repeated choice turns the order round: column
    // 2 twice gives descending, then ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : 0;
    m_sortColumn = column;
    // Rows with equal text keep their previous relative order. Values compare as text, so "10"
    // comes before "9" when ascending. Swapping the operands for descending keeps equal texts
    // equal, which the sort requires.
    std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) {
        const std::string& left = m_rows[a].texts[size_t(column)];
        const std::string& right = m_rows[b].texts[size_t(column)];
        return m_sortAscending ? left < right : right < left;
    });
    FillList();
}

void CDlgUniteAnalysis::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CDlgUniteAnalysis::OfferRow(int item)
{
    if (item < 0 || item >= m_list.GetItemCount())
        return;
    const size_t index = size_t(m_list.GetItemData(item));
    if (index >= m_rows.size())
        return;
    const auto& shares = m_rows[index].shares;
    using unite_analysis::kA, unite_analysis::kB, unite_analysis::kH;
    // The first share found in the order A, B, H goes out as the drag record and the rest follow
    // singly. With all three present the host gets A, then H, then B; with only B and H it gets B,
    // then H.
    const auto first = std::find_if(shares.begin(), shares.end(), [](const StockCodeInfo* s) { return s != nullptr; });
    if (first == shares.end())
        return;
    DragDataRecord record;
    record.stock = (*first)->code;
    SendCompileDragData(g_msgCompileDragData, reinterpret_cast<LPARAM>(&record));
    // The further shares follow, H before B.
    for (size_t share : {size_t(kH), size_t(kB), size_t(kA)})
        if (shares[share] && &shares[share] != &*first)
            SendCompileData(kFurtherStock, reinterpret_cast<LPARAM>(shares[share]));
}

void CDlgUniteAnalysis::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    OfferRow(reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem);
}

void CDlgUniteAnalysis::OnSize(UINT type, int cx, int cy)
{
    CQuorBaseDialog::OnSize(type, cx, cy);
    // A size message can arrive while the window is being created, before the list is attached.
    if (::IsWindow(m_list.m_hWnd))
        m_list.MoveWindow(0, 0, cx, cy);
}

void CDlgUniteAnalysis::OnCancel()
{
    // Saving comes first because DestroyWindow leads to PostNcDestroy, which deletes this object;
    // no member may be used after that call. A failed save is logged and the window still closes.
    if (!kx::ReplaceFileAtomically(m_columnPath, FormatUniteColumns(m_columns)))
        WriteRunLog("Linked-analysis columns not saved to " + m_columnPath);
    DestroyWindow();
}

void CDlgUniteAnalysis::PostNcDestroy()
{
    CQuorBaseDialog::PostNcDestroy();
    // The object must therefore have been created with new, and its owner must drop the pointer
    // once the window is gone.
    delete this;
}
