/*
 * Shows statistics of stock blocks in a list, with a tab for each group of blocks and a column for
 * each item, and lets the user change the columns, sort, chart and save the result. The groups
 * belong to the host, which is asked through SendCompileData and answers into OnCompileData. A
 * calculation passes from OnStart to the host, back as kAnswerCalculated, then through Aggregate
 * to ShowTab. The tables, loaded flags and key indexes run parallel to the groups. Column
 * definitions are read in OnInitDialog and written back in OnDestroy, and a small editor dialog
 * edits a single column.
 */
#include "DlgBlockAnalyse.h"

#include "AlarmBlockResources.h"
#include "DlgBlockAnalyseChart.h"

#include <DlgFormulaEdit.h>
#include <DlgFormulaMan.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <FormixState.h>
#include <OpenRequests.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <numeric>

namespace block_dialog {

// The position in each list is the number kept as a column's format or method, because the combo
// boxes are filled in this order and read with GetCurSel. Moving a name changes what the stored
// numbers mean.
constexpr const char* kFormatNames[] = {"123", "123.45", "123.456", "1.2345E+2"};
constexpr const char* kMethodNames[] = {"算术平均", "流通盘加权平均", "全部累加"};
constexpr char kCannotCreate[] = "无法创建文件,文件是否打开?";

// The base dialog clears it when the window is finally destroyed.
CQuorBaseDialog* g_blockAnalyse = nullptr;

constexpr int32_t kPickIndicatorRequest = 0x801;  // the condition picker titled "选择指标!"
constexpr int kIndicatorKind = 1;

// "选择指标": the formula library's condition picker; the chosen formula's name.
std::string PickIndicatorName(CWnd* parent)
{
    ExpressRequest request(kPickIndicatorRequest);
    OpenFeatureDialog(parent, request);
    const auto* formula = static_cast<const CExpression*>(request.pSecond);
    // The picker leaves its choice in pSecond. A null there means nothing was chosen and gives an
    // empty name, which TakeFormula ignores.
    return formula ? formula->GetName() : std::string();
}

// "新建指标": the manager's editor on a new technical indicator, run until
// it is closed; the name of the formula when it was saved.
std::string NewIndicatorName(CWnd* parent)
{
    CDlgFormulaMan* manager = GetFormulaMan();
    CDlgFormulaEdit* editor = manager ? OpenNewFormula(*manager, kIndicatorKind, CFormulaEditFields::kModeNew) : nullptr;
    if (!editor)
        return {};
    // The handle is kept apart from the object so that the wait below can ask whether the window
    // still exists without touching the editor.
    const HWND window = editor->m_hWnd;
    // Disabling the parent makes the editor act like a modal dialog while messages are pumped
    // here. It is enabled again before any of the returns below.
    if (parent)
        parent->EnableWindow(FALSE);
    // Its own visibility: the manager around it may be hidden.
    KxPumpMessagesUntil([window, editor] { return !::IsWindow(window) || !(editor->GetStyle() & WS_VISIBLE); },
                        INFINITE);
    if (parent)
        parent->EnableWindow(TRUE);
    // The window test must come first, since the editor may not be used once its window is gone.
    // An editor that was merely hidden still has its fields, so the name can be read from it.
    if (!::IsWindow(window) || !editor->GetSavedFlag())
        return {};
    std::string name;
    editor->GetDlgItemText(CDlgFormulaEdit::kName, name);
    return name;
}

}  // namespace block_dialog

// ---------------------------------------------------------------- column editor

BEGIN_MESSAGE_MAP(CDlgAnalyseItem, CQuorBaseDialog)
    ON_CONTROL(EN_CHANGE, CDlgAnalyseItem::kName, &CDlgAnalyseItem::OnFieldChange)
    ON_CONTROL(CBN_SELCHANGE, CDlgAnalyseItem::kFormat, &CDlgAnalyseItem::OnFieldChange)
    ON_CONTROL(CBN_SELCHANGE, CDlgAnalyseItem::kMethod, &CDlgAnalyseItem::OnFieldChange)
    ON_COMMAND(CDlgAnalyseItem::kPickFormula, &CDlgAnalyseItem::OnPickFormula)
    ON_COMMAND(CDlgAnalyseItem::kNewFormula, &CDlgAnalyseItem::OnNewFormula)
    ON_COMMAND(CDlgAnalyseItem::kCancel, &CDlgAnalyseItem::OnCancelButton)
END_MESSAGE_MAP()

CDlgAnalyseItem::CDlgAnalyseItem(CWnd* parent, int format, int method, std::string name, std::string formula,
                                 std::string caption)
    : CQuorBaseDialog(IDD, parent), m_format(format), m_method(method), m_name(std::move(name)),
      m_formula(std::move(formula)), m_caption(std::move(caption))
{
    RegisterAlarmBlockResources();
}

// Returns a reference to a static function object, so assigning to it replaces the picker for all
// editors. An empty function turns the button into a no-op. NewFormula works the same way.
std::function<std::string(CWnd*)>& CDlgAnalyseItem::PickFormula()
{
    static std::function<std::string(CWnd*)> pick = &block_dialog::PickIndicatorName;
    return pick;
}

std::function<std::string(CWnd*)>& CDlgAnalyseItem::NewFormula()
{
    static std::function<std::string(CWnd*)> create = &block_dialog::NewIndicatorName;
    return create;
}

BOOL CDlgAnalyseItem::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_formats.SubclassDlgItem(kFormat, this);
    m_methods.SubclassDlgItem(kMethod, this);
    for (const char* name : block_dialog::kFormatNames)
        m_formats.AddString(name);
    for (const char* name : block_dialog::kMethodNames)
        m_methods.AddString(name);
    m_formats.SetCurSel(m_format);
    m_methods.SetCurSel(m_method);
    SetDlgItemText(kName, m_name.c_str());
    SetDlgItemText(kFormula, m_formula.c_str());
    if (!m_caption.empty())
        SetWindowText(m_caption.c_str());
    // OK starts greyed, even when an existing column is opened. OnFieldChange enables it when
    // something was changed and both the name and the formula are filled.
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void CDlgAnalyseItem::ReadFields()
{
    GetDlgItemText(kName, m_name);
    GetDlgItemText(kFormula, m_formula);
    m_format = m_formats.GetCurSel();
    m_method = m_methods.GetCurSel();
}

void CDlgAnalyseItem::OnFieldChange()
{
    ReadFields();
    GetDlgItem(IDOK)->EnableWindow(!m_name.empty() && !m_formula.empty());
}

void CDlgAnalyseItem::TakeFormula(const std::string& formula)
{
    // An empty name means the picker or the formula editor was left without a result, so the
    // present formula stays.
    if (formula.empty())
        return;
    SetDlgItemText(kFormula, formula.c_str());
    // The message map has no change entry for the formula field, so the members and the OK button
    // are brought up to date by hand.
    OnFieldChange();
}

void CDlgAnalyseItem::OnPickFormula()
{
    if (PickFormula())
        TakeFormula(PickFormula()(this));
}

void CDlgAnalyseItem::OnNewFormula()
{
    if (NewFormula())
        TakeFormula(NewFormula()(this));
}

void CDlgAnalyseItem::OnCancelButton() { OnCancel(); }

void CDlgAnalyseItem::OnOK()
{
    ReadFields();
    // Returning without calling the base OnOK keeps the editor open for another try.
    if (m_name.empty()) {
        ::MessageBox(m_hWnd, "名称不能为空", "提示...", MB_ICONINFORMATION);
        return;
    }
    CQuorBaseDialog::OnOK();
}

// ---------------------------------------------------------------- block analysis

BEGIN_MESSAGE_MAP(CDlgBlockAnalyse, CQuorBaseDialog)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_COMMAND(CDlgBlockAnalyse::kStart, &CDlgBlockAnalyse::OnStart)
    ON_COMMAND(CDlgBlockAnalyse::kAdd, &CDlgBlockAnalyse::OnAddColumn)
    ON_COMMAND(CDlgBlockAnalyse::kMenuAddColumn, &CDlgBlockAnalyse::OnAddColumn)
    ON_COMMAND(CDlgBlockAnalyse::kMenuEditColumn, &CDlgBlockAnalyse::OnEditColumn)
    ON_COMMAND(CDlgBlockAnalyse::kMenuDeleteColumn, &CDlgBlockAnalyse::OnDeleteColumn)
    ON_COMMAND(CDlgBlockAnalyse::kSave, &CDlgBlockAnalyse::OnSave)
    ON_COMMAND(CDlgBlockAnalyse::kClose, &CDlgBlockAnalyse::OnClose)
    ON_NOTIFY(TCN_SELCHANGE, CDlgBlockAnalyse::kTabs, &CDlgBlockAnalyse::OnTabChange)
    ON_NOTIFY(LVN_COLUMNCLICK, CDlgBlockAnalyse::kList, &CDlgBlockAnalyse::OnColumnClick)
    ON_NOTIFY(NM_DBLCLK, CDlgBlockAnalyse::kList, &CDlgBlockAnalyse::OnDoubleClick)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgBlockAnalyse::OnCompileData)
END_MESSAGE_MAP()

CDlgBlockAnalyse::CDlgBlockAnalyse(CWnd* parent, std::string settingsFolder)
    : CQuorBaseDialog(IDD, parent), m_items(FixedAnalyseItems())
{
    // The file name is appended without a separator, so the folder must end with one.
    const std::string folder = settingsFolder.empty() ? GetSysPath(SysPathSetting) : std::move(settingsFolder);
    m_defPath = folder + "blockanalyse.def";
    // The default column editor works on its own copies and writes to the item only after OK. A
    // false result therefore means the item is unchanged, which OnEditColumn relies on when the
    // user cancels.
    m_editColumn = [](CWnd* parent, AnalyseItem& item, const std::string& caption) {
        CDlgAnalyseItem editor(parent, item.format, item.method, item.name, item.formula, caption);
        if (editor.DoModal() != IDOK)
            return false;
        item.format = editor.m_format;
        item.method = editor.m_method;
        item.name = editor.m_name;
        item.formula = editor.m_formula;
        return true;
    };
    RegisterAlarmBlockResources();
    // The window is made inside the constructor, and OnInitDialog runs during this call. It reads
    // m_defPath and m_items, so both have to be set before this line.
    Create(IDD, parent);
}

BOOL CDlgBlockAnalyse::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    try {
        m_tabs.SubclassDlgItem(kTabs, this);
        m_list.SubclassDlgItem(kList, this);
        m_list.SubclassHeader(CReportHeaderCtrl::kColumnMenuMode);
        CRect client;
        GetClientRect(&client);
        Layout(client.Width(), client.Height());
        // The dialog makes itself known to the host before it asks for the groups of tab 0. The
        // answer comes through OnCompileData and sets m_groups; if none has come, the loops over
        // the groups below do nothing.
        SendCompileData(kRegister, reinterpret_cast<LPARAM>(this));
        SendCompileData(kGroups, 0);
        std::string text;
        // Saved columns go behind the fixed ones already in m_items. A missing or unreadable file
        // leaves just the fixed columns.
        if (kx::ReadWholeFile(m_defPath, text))
            for (AnalyseItem& item : ParseAnalyseDef(text))
                m_items.push_back(std::move(item));
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        for (size_t i = 0; m_groups && i < m_groups->size(); ++i)
            m_tabs.InsertItem(int(i), (*m_groups)[i]->name.c_str());
        // Tabs, columns and rows are built in this order: the tab decides which table is shown,
        // and the rows need their columns to exist.
        m_tabs.SetCurSel(0);
        BuildColumns();
        ShowTab(0);
        RebuildFormulaList();
    } catch (const std::exception& error) {
        // A failure is logged and reported, but the window still opens with whatever was set up by
        // then.
        WriteRunLog(std::string("Block analysis: ") + error.what());
        ::MessageBox(m_hWnd, "Error!", "", MB_OK);
    }
    return TRUE;
}

// Gives null for a tab without a group and after OnDestroy has dropped m_groups, so callers test
// the result before using it.
BlockAnalyseGroup* CDlgBlockAnalyse::Group(size_t tab) const
{
    return m_groups && tab < m_groups->size() ? (*m_groups)[tab] : nullptr;
}

int CDlgBlockAnalyse::CurrentTab() const { return ::IsWindow(m_tabs.m_hWnd) ? m_tabs.GetCurSel() : 0; }

void CDlgBlockAnalyse::TakeGroups(const BlockAnalyseGroupList* groups)
{
    // Just the pointer is kept, so the list must outlive its use here. The three vectors are
    // resized to match it and lose their old contents, including the flags that say which tabs
    // were already requested.
    m_groups = groups;
    const size_t count = groups ? groups->size() : 0;
    m_tables.assign(count, BlockAnalyseTable{});
    m_loaded.assign(count, false);
    m_keyIndexes.assign(count, StockKeyIndex{});
    // Table 0 alone is prepared here. The others stay empty until the host sends kAnswerBlocks for
    // their tab.
    if (count > 0)
        ResetAnalyseTable(m_tables[0], *(*groups)[0], m_items.size());
    EnableControls(true);
}

void CDlgBlockAnalyse::EnableControls(bool enable)
{
    // The close button is not in this list, so the window can still be closed while a calculation
    // is running.
    for (UINT id : {kStart, kAdd, kSave, kTabs})
        GetDlgItem(id)->EnableWindow(enable);
}

LRESULT CDlgBlockAnalyse::OnCompileData(WPARAM code, LPARAM argument)
{
    // The argument is a tab number in some answers, a pointer or a column in others. This value is
    // meaningful only in the cases that use it as a tab.
    const size_t tab = size_t(argument);
    switch (code) {
    case kAnswerGroups:
        TakeGroups(reinterpret_cast<const BlockAnalyseGroupList*>(argument));
        return 0;
    case kAnswerCalculated:
        // The controls are enabled again even if the tab is out of range, as otherwise the dialog
        // would stay locked after OnStart.
        if (tab < m_tables.size())
            Aggregate(tab);
        EnableControls(true);
        return 0;
    case kAnswerBlocks:
        if (BlockAnalyseGroup* group = Group(tab); group && tab < m_tables.size())
            ResetAnalyseTable(m_tables[tab], *group, m_items.size());
        return 0;
    case kAnswerRefused:
        if (!GetDlgItem(kStart)->IsWindowEnabled())
            EnableControls(true);
        return 0;
    case kAnswerColumn:
        // Remembers the column that the edit and delete commands will act on.
        m_currentColumn = int(argument);
        return 0;
    default:
        return 0;
    }
}

void CDlgBlockAnalyse::OnStart()
{
    const int tab = CurrentTab();
    BlockAnalyseGroup* group = Group(size_t(tab));
    // The fixed columns need no calculation, so at least one added column is required. With 2
    // fixed columns, 3 items would be the least that can start.
    if (m_items.size() <= kFixedAnalyseColumns) {
        ::MessageBox(m_hWnd, "请增加项目(列)再开始计算!", "提示...", MB_ICONINFORMATION);
        return;
    }
    if (!group || group->blocks.empty())
        return;
    // Locks the controls until the host reports the calculation as finished or refused, which also
    // keeps a second start from overlapping the first.
    EnableControls(false);
    SendCompileData(kCalculate, tab);
    m_keyIndexes[size_t(tab)] = BuildStockKeyIndex(group->stocks);
}

void CDlgBlockAnalyse::Aggregate(size_t tab)
{
    const BlockAnalyseGroup* group = Group(tab);
    if (!group)
        return;
    // Progress is reported with an offset of 100, so 40 percent of the aggregation goes to the
    // host as 140.
    AggregateBlocks(*group, m_keyIndexes[tab], m_items, m_tables[tab],
                    [](int percent) { SendCompileData(kProgress, 100 + percent); });
    SendCompileData(kProgressEnd, 0);
    // The user may be looking at another tab when the result is ready. Its table is then filled
    // silently and shown on the next tab change.
    if (int(tab) == CurrentTab())
        ShowTab(tab);
}

void CDlgBlockAnalyse::BuildColumns()
{
    m_list.DeleteAllItems();
    // Column 0 is deleted until that fails, since the remaining columns move down after each
    // deletion.
    while (m_list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < m_items.size(); ++i)
        m_list.InsertColumn(int(i), m_items[i].name.c_str(), i == 0 ? LVCFMT_CENTER : LVCFMT_RIGHT, m_items[i].width);
}

void CDlgBlockAnalyse::ShowTab(size_t tab, const std::vector<size_t>* order)
{
    m_list.DeleteAllItems();
    if (tab >= m_tables.size())
        return;
    const BlockAnalyseTable& table = m_tables[tab];
    std::vector<size_t> natural(table.rows.size());
    std::iota(natural.begin(), natural.end(), size_t(0));
    // Order maps a place in the list to a row of the table: {2, 0, 1} shows table row 2 first.
    // Without an order the rows appear as the table holds them. The table itself is never
    // rearranged.
    const std::vector<size_t>& rows = order ? *order : natural;
    for (size_t shown = 0; shown < rows.size(); ++shown) {
        const BlockAnalyseRow& row = table.rows[rows[shown]];
        const int item = m_list.InsertItem(int(shown), row.name.c_str());
        m_list.SetItemData(item, DWORD_PTR(rows[shown]));
        m_list.SetItemText(item, 1, kx::Format("%d", row.values.empty() ? 0 : int(row.values[0])).c_str());
        // The name has no entry in values, so column j is found at values[j - 1] and the count in
        // column 1 at values[0]. The loop stops at the computed columns, which leaves new columns
        // blank until the next calculation.
        for (int32_t j = 2; j < table.computed && size_t(j) < m_items.size() && size_t(j - 1) < row.values.size(); ++j)
            m_list.SetItemText(item, j, FormatAnalyseValue(m_items[size_t(j)].format, row.values[size_t(j - 1)]).c_str());
    }
}

void CDlgBlockAnalyse::OnTabChange(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int tab = CurrentTab();
    // Tab 0 was requested in OnInitDialog. Other tabs are requested the first time they are
    // opened, and the flag prevents asking again on later visits.
    if (tab > 0 && size_t(tab) < m_loaded.size() && !m_loaded[size_t(tab)]) {
        m_loaded[size_t(tab)] = true;
        SendCompileData(kGroups, tab);
    }
    ShowTab(size_t(tab));
}

void CDlgBlockAnalyse::SortByColumn(int column)
{
    const size_t tab = size_t(CurrentTab());
    // Columns without computed values cannot be sorted, and neither can a tab that has no table.
    if (tab >= m_tables.size() || column < 0 || column >= m_tables[tab].computed)
        return;
    const std::vector<BlockAnalyseRow>& rows = m_tables[tab].rows;
    std::vector<size_t> order(rows.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // A row that is too short counts as 0.0. This is not called for column 0, where column - 1
    // would be negative.
    const auto value = [&](size_t row) {
        return size_t(column - 1) < rows[row].values.size() ? rows[row].values[size_t(column - 1)] : 0.0;
    };
    // Names sort upwards and numbers from the largest down. The sort is stable and starts from the
    // table's order, so equal values keep that order and earlier sorts have no effect.
    if (column == 0)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].name < rows[b].name; });
    else
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return value(a) > value(b); });
    ShowTab(tab, &order);
}

void CDlgBlockAnalyse::OnColumnClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    SortByColumn(reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem);
}

void CDlgBlockAnalyse::OnAddColumn()
{
    AnalyseItem item;
    EnableWindow(FALSE);
    const bool ok = m_editColumn(this, item, {});
    EnableWindow(TRUE);
    if (!ok)
        return;
    // The width is set after the editor has returned, so it always has the default value.
    item.width = AnalyseItem::kWidth;
    m_items.push_back(std::move(item));
    ColumnsChanged();
}

void CDlgBlockAnalyse::OnEditColumn()
{
    // The name and count columns are fixed. The upper test matters because m_currentColumn comes
    // from an earlier message and the number of columns may have changed since.
    if (m_currentColumn < int(kFixedAnalyseColumns) || size_t(m_currentColumn) >= m_items.size())
        return;
    AnalyseItem& item = m_items[size_t(m_currentColumn)];
    if (m_editColumn(this, item, "修改" + item.name + "项目"))
        ColumnsChanged();
}

void CDlgBlockAnalyse::OnDeleteColumn()
{
    if (m_currentColumn < int(kFixedAnalyseColumns) || size_t(m_currentColumn) >= m_items.size())
        return;
    const std::string question =
        kx::Format("确实要删除第%d列:\"%s\"吗？", m_currentColumn, m_items[size_t(m_currentColumn)].name.c_str());
    if (::MessageBox(m_hWnd, question.c_str(), "提示...", MB_YESNO) != IDYES)
        return;
    // The column index equals the position in m_items, fixed columns included, so no offset is
    // needed here.
    m_items.erase(m_items.begin() + m_currentColumn);
    ColumnsChanged();
}

// Every computed statistic belongs to the old columns: back to name and count.
void CDlgBlockAnalyse::ColumnsChanged()
{
    BuildColumns();
    for (BlockAnalyseTable& table : m_tables) {
        table.computed = int32_t(kFixedAnalyseColumns);
        // Values hold one number fewer than there are columns because of the name: 5 columns need
        // 4 values. The count at the front survives the resize, and the rest stays hidden until it
        // is computed again.
        for (BlockAnalyseRow& row : table.rows)
            row.values.resize(m_items.size() - 1, 0.0);
    }
    ShowTab(size_t(CurrentTab()));
    RebuildFormulaList();
}

void CDlgBlockAnalyse::RebuildFormulaList()
{
    // The groups point at m_formulas itself, so refilling the vector in place also changes what
    // they see. Entry 0 belongs to the first column after the fixed ones.
    m_formulas.clear();
    for (size_t i = kFixedAnalyseColumns; i < m_items.size(); ++i)
        m_formulas.push_back(m_items[i].formula);
    for (size_t i = 0; m_groups && i < m_groups->size(); ++i)
        (*m_groups)[i]->formulas = &m_formulas;
}

void CDlgBlockAnalyse::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(header);
    OpenCell(click->iItem, click->iSubItem);
}

CDlgBlockAnalyseChart* CDlgBlockAnalyse::OpenCell(int row, int column)
{
    const size_t tab = size_t(CurrentTab());
    const BlockAnalyseGroup* group = Group(tab);
    if (!group || row < 0 || row >= m_list.GetItemCount())
        return nullptr;
    const std::string name = m_list.GetItemText(row, 0);
    // A double click on a fixed column passes the block's name to the host as drag data and opens
    // no chart. The record is a local variable and ends with this branch.
    if (column < int(kFixedAnalyseColumns)) {
        if (name.empty())
            return nullptr;
        DragDataRecord record;
        record.SetText(name);
        SendCompileDragData(g_msgCompileDragData - 102, reinterpret_cast<LPARAM>(&record));
        return nullptr;
    }
    if (column >= m_tables[tab].computed)
        return nullptr;
    // The list may be sorted, so its row number is not the index of the block. The block is found
    // by its name instead, and if two share a name the first one is taken.
    const auto block = std::find_if(group->blocks.begin(), group->blocks.end(),
                                    [&](const BlockAnalyseBlock& b) { return b.name == name; });
    if (block == group->blocks.end())
        return nullptr;
    auto* chart = new CDlgBlockAnalyseChart(this, *group, m_keyIndexes[tab], size_t(block - group->blocks.begin()),
                                            column);
    chart->CenterWindow(this);
    chart->ShowWindow(SW_SHOW);
    return chart;
}

bool CDlgBlockAnalyse::SaveResult(const std::string& path)
{
    const size_t tab = size_t(CurrentTab());
    if (tab >= m_tables.size())
        return false;
    // The text is made from the table of the current tab, so the file does not follow a sort order
    // chosen on the screen.
    if (kx::ReplaceFileAtomically(path, FormatBlockAnalyseResult(m_items, m_tables[tab])))
        return true;
    ::MessageBox(m_hWnd, block_dialog::kCannotCreate, "提示...", MB_ICONWARNING);
    return false;
}

void CDlgBlockAnalyse::OnSave()
{
    CFileDialog dialog(FALSE, "Bak", "BlockAnalyseResult", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "分析结果输出文件(*.Bak)|*.Bak|所有文件|*.*||", this);
    if (dialog.DoModal() == IDOK)
        SaveResult(dialog.GetPathName());
}

void CDlgBlockAnalyse::OnClose() { OnCancel(); }

void CDlgBlockAnalyse::Layout(int cx, int cy)
{
    // A size message can arrive before OnInitDialog has attached the tab control, and there is
    // nothing to arrange then.
    if (!::IsWindow(m_tabs.m_hWnd))
        return;
    constexpr int kMargin = 10;
    m_tabs.MoveWindow(kMargin, 10, cx - 2 * kMargin, 25);
    int right = cx - kMargin;
    int buttonTop = cy;
    const struct {
        UINT id;
        int gapAfter;
    } buttons[] = {{kClose, 0}, {kSave, 10}, {kAdd, 5}, {kStart, 5}};
    for (const auto& button : buttons) {
        CWnd* control = GetDlgItem(button.id);
        CRect rect;
        control->GetWindowRect(&rect);
        right -= button.gapAfter;
        control->MoveWindow(right - rect.Width(), cy - 5 - rect.Height(), rect.Width(), rect.Height());
        right -= rect.Width();
        buttonTop = cy - 5 - rect.Height();
    }
    // The list starts 5 below the tabs, which end at 35, and stops 5 above the top of the last
    // button placed.
    m_list.MoveWindow(kMargin, 40, cx - 2 * kMargin, buttonTop - 5 - 40);
}

void CDlgBlockAnalyse::OnSize(UINT type, int cx, int cy)
{
    CQuorBaseDialog::OnSize(type, cx, cy);
    Layout(cx, cy);
}

void CDlgBlockAnalyse::OnDestroy()
{
    // The columns are saved whenever the window is destroyed, not just after a change. A failure
    // is only logged, as the window is already going away.
    if (!kx::ReplaceFileAtomically(m_defPath, FormatAnalyseDef(m_items)))
        WriteRunLog("Block analysis columns not saved to " + m_defPath);
    m_tables.clear();
    m_loaded.clear();
    m_keyIndexes.clear();
    SendCompileData(kRelease, 0);
    // Cleared after the release so that Group gives null from here on and the released list is not
    // used again.
    m_groups = nullptr;
    CQuorBaseDialog::OnDestroy();
}

void CDlgBlockAnalyse::PostNcDestroy()
{
    SendCompileData(kRelease, 0);
    CQuorBaseDialog::PostNcDestroy();
}

CDlgBlockAnalyse* OpenBlockAnalyse(CWnd* parent)
{
    if (!block_dialog::g_blockAnalyse) {
        auto* dialog = new CDlgBlockAnalyse(parent);
        block_dialog::g_blockAnalyse = dialog;
        // Hands the base dialog the address of the global pointer, so that a later call does not
        // find a destroyed window but makes a new one.
        dialog->m_ppOwnerRef = &block_dialog::g_blockAnalyse;
    }
    block_dialog::g_blockAnalyse->ShowWindow(SW_SHOW);
    // The cast holds because this function is the only place that stores an object in the pointer.
    // If the dialog is already open, it is shown again and the parent argument has no effect.
    return static_cast<CDlgBlockAnalyse*>(block_dialog::g_blockAnalyse);
}

void ReleaseBlockAnalyse()
{
    // Destroying the window deletes the object and clears the pointer.
    if (CQuorBaseDialog* dialog = block_dialog::g_blockAnalyse)
        dialog->DestroyWindow();
}
