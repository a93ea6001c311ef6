/*
 * Edits one alarm condition in a dialog. The constructor copies the condition's formula or
 * combination and the dialog works on the copies; stocks, block and name are likewise held apart
 * and written back in OnOK, so until then the caller's versions stay as they were. Formulas arrive
 * from the tree through OnChosen, stocks by key, drag or block, and most changes end in
 * FillStockList and UpdateButtons, which redraw the list and decide which buttons work. Stock
 * lookup, keyboard entry and block contents are asked for through SendCompileData, with requests
 * that point at local data.
 */
#include "DlgAlarmSet.h"

#include "AlarmBlockResources.h"
#include "DlgAlarmMan.h"
#include "DlgAlarmSettings.h"

#include <BlockAnalyseGroup.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <Value.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

namespace alarm_editor {

// Row of kPeriods that is selected after a choice: counted from 0, row 6 is "日线". Inserting a
// period before it means changing this number too.
constexpr int kDayPeriodRow = 6;
constexpr size_t kShownNameBytes = 8;
constexpr int kPresetImage = 3;
constexpr int kStockImage = 2;
constexpr uint8_t kConditionFormula = 2;
constexpr uint8_t kConditionOperator = 8;
constexpr uint8_t kTradingOperator = 9;
constexpr int kEmptyFirst = 0x20000;  // tree copy flags
constexpr int kAppend = 0x10000;
constexpr struct {
    UINT box;
    uint16_t flag;
} kFlagBoxes[] = {{1521, kAlarmWatchBlock}, {1496, kAlarmSound}, {1498, kAlarmPopUp}, {1427, kAlarmKeepWatching}};
// The order is the combo's row order, on which kDayPeriodRow depends.
constexpr const char* kPeriods[] = {"分笔成交", "1分钟线", "5分钟线", "15分钟线", "30分钟线",
                                    "60分钟线", "日线",     "周线",    "月线",     "多日线"};

// At most 8 bytes of the name, never half a double-byte character.
std::string ShortName(const StockCodeInfo& stock)
{
    // Walks whole characters and stops before the one that would pass the limit. One ASCII letter
    // followed by four double-byte characters is 9 bytes: end goes 1, 3, 5, 7, and the last
    // character would reach 9, so 7 bytes are returned. Plain byte truncation at 8 would leave
    // half a character in the list.
    const std::string name = stock.GetName();
    size_t end = 0;
    while (end < name.size()) {
        // A byte from 0x81 up counts as the lead of a two-byte character. If the name ends on a
        // lone lead byte, end passes the size by one, which substr clamps.
        const size_t width = static_cast<unsigned char>(name[end]) >= 0x81 ? 2 : 1;
        if (end + width > kShownNameBytes)
            break;
        end += width;
    }
    return name.substr(0, end);
}

}  // namespace alarm_editor

// NM_SETFOCUS shares the click handler, so the buttons are also refreshed when the list is reached
// by keyboard. The two registered messages get their numbers at run time and therefore need
// ON_REGISTERED_MESSAGE instead of ON_MESSAGE.
BEGIN_MESSAGE_MAP(CDlgAlarmSet, CQuorBaseDialog)
    ON_COMMAND(CDlgAlarmSet::kAddStock, &CDlgAlarmSet::OnAddStockButton)
    ON_COMMAND(CDlgAlarmSet::kRemoveStock, &CDlgAlarmSet::OnRemoveStock)
    ON_COMMAND(CDlgAlarmSet::kWatchBlock, &CDlgAlarmSet::OnWatchBlock)
    ON_COMMAND(CDlgAlarmSet::kAdvanced, &CDlgAlarmSet::OnAdvanced)
    ON_CONTROL(CBN_SELCHANGE, CDlgAlarmSet::kBlocks, &CDlgAlarmSet::OnBlockChange)
    ON_CONTROL(CBN_SETFOCUS, CDlgAlarmSet::kBlocks, &CDlgAlarmSet::OnBlockFocus)
    ON_CONTROL(EN_CHANGE, CDlgAlarmSet::kName, &CDlgAlarmSet::OnNameChange)
    ON_NOTIFY(NM_CLICK, CDlgAlarmSet::kStocks, &CDlgAlarmSet::OnStockClick)
    ON_NOTIFY(NM_SETFOCUS, CDlgAlarmSet::kStocks, &CDlgAlarmSet::OnStockClick)
    ON_MESSAGE(CDlgAlarmSet::kChosenMessage, &CDlgAlarmSet::OnChosen)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CDlgAlarmSet::OnDragData)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgAlarmSet::OnCompileData)
END_MESSAGE_MAP()

CDlgAlarmSet::CDlgAlarmSet(CWnd* parent, AlarmCondition& condition, const StockCodeInfo* presetStock, CWnd* manager)
    : CQuorBaseDialog(IDD, parent), m_condition(condition), m_presetStock(presetStock), m_manager(manager),
      m_kind(condition.kind)
{
    RegisterAlarmBlockResources();
    // The working copy that m_kind names exists from here on, even if the condition holds no item
    // or combination yet. ChooseFormula and ChooseUnion keep this rule when they switch m_kind,
    // and OnOK relies on it.
    if (m_kind == AlarmCondition::kCombination) {
        m_workUnion = std::make_unique<UnionCondition>();
        if (condition.combination)
            m_workUnion->CopyFrom(condition.combination.get());
    } else {
        m_workItem = std::make_unique<UnionItem>();
        if (condition.item)
            m_workItem->CopyFrom(condition.item.get());
    }
}

BOOL CDlgAlarmSet::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_images.Create(CDlgAlarmMan::kImages, 16, 3, RGB(255, 255, 255));
    m_stockList.SubclassDlgItem(kStocks, this);
    m_stockList.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_stockList.SetImageList(&m_images, LVSIL_SMALL);
    m_stockList.InsertColumn(0, "股票代码", LVCFMT_LEFT, 70);
    m_stockList.InsertColumn(1, "股票名称", LVCFMT_LEFT, 70);
    m_blockCombo.SubclassDlgItem(kBlocks, this);
    auto& periods = *static_cast<CComboBox*>(GetDlgItem(kPeriod));
    for (const char* period : alarm_editor::kPeriods)
        periods.AddString(period);

    FillFormulaTree();

    CRect area;
    GetDlgItem(kDescriptionArea)->GetWindowRect(&area);
    // Create places a child in its parent's client coordinates, while GetWindowRect answers in
    // screen coordinates.
    ScreenToClient(&area);
    m_description.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_READONLY | WS_VSCROLL, area, this,
                         kDescription);
    // A control created at run time doesn't take the dialog's font by itself, unlike those from
    // the template.
    m_description.SetFont(GetFont());

    for (const auto& box : alarm_editor::kFlagBoxes)
        CheckDlgButton(int(box.box), m_condition.Is(box.flag) ? BST_CHECKED : BST_UNCHECKED);
    // A stored block name is enough to open in block mode, even when the flag is clear.
    const bool blockMode = m_condition.Is(kAlarmWatchBlock) || !m_condition.block.empty();
    if (blockMode) {
        CheckDlgButton(kWatchBlock, BST_CHECKED);
        m_blockName = m_condition.block;
        GetDlgItem(kAddStock)->EnableWindow(FALSE);
        m_blockCombo.EnableWindow(TRUE);
        if (!m_blockName.empty()) {
            m_blockCombo.AddString(m_blockName.c_str());
            m_blockCombo.SetCurSel(0);
        }
    }
    if (m_kind == AlarmCondition::kSingleItem)
        SelectItemFormula();
    // The stored stocks are shown as they are; a block's members are not asked for again on
    // opening.
    m_workStocks = m_condition.stocks;
    FillStockList();
    if (m_presetStock)
        AddStock(m_presetStock);
    // Must come after SelectItemFormula, because ChooseFormula puts a default name in the box that
    // would otherwise replace the stored one. UpdateButtons follows because it reads the name back
    // from the control.
    SetDlgItemText(kName, m_condition.name.c_str());
    UpdateButtons();
    return TRUE;
}

// The conditions and trading systems of the formula manager, then the
// combination conditions of Union.exp.
void CDlgAlarmSet::FillFormulaTree()
{
    m_tabs.SubclassTabs(kFormulaTabs, this);
    // The copy with the emptying flag goes first; the next one appends to what it placed.
    m_tabs.AppendManagerTree(CExpression::kExplorer, alarm_editor::kEmptyFirst);
    m_tabs.AppendManagerTree(CExpression::kSystem, alarm_editor::kAppend);
    m_tabs.AddRoot(CFormulaSelTab::kCombinationRoot);
    LoadSaveUnionTree(1, m_tabs, std::string(), nullptr);
}

void CDlgAlarmSet::SelectItemFormula()
{
    // Finds the item's formula by name and kind in the shared maps. When the maps, the entry or
    // its expression is absent, it returns with the tree and the working item untouched.
    CValue* value = nullptr;
    const SharedFormulaMaps& maps = GetSharedMaps();
    if (!m_workItem || !maps.formulas ||
        !maps.formulas->LookupExpression(m_workItem->formulaName, m_workItem->kind, value) || !value ||
        !value->GetExp())
        return;
    CExpression* formula = value->GetExp();
    if (CFormulaTree* tree = m_tabs.GetTree())
        tree->SelectByData(formula);
    // Called directly, so the item, description and default name are set even when there is no
    // tree to select in.
    ChooseFormula(*formula);
}

void CDlgAlarmSet::FillStockList()
{
    m_stockList.DeleteAllItems();
    for (size_t i = 0; i < m_workStocks.size(); ++i) {
        const StockCodeInfo& stock = *m_workStocks[i];
        // Compares addresses, not codes: only the very object passed to the constructor gets the
        // preset image.
        const int image = &stock == m_presetStock ? alarm_editor::kPresetImage : alarm_editor::kStockImage;
        const int row = m_stockList.InsertItem(int(i), stock.code.GetCodeString().c_str(), image);
        m_stockList.SetItemText(row, 1, alarm_editor::ShortName(stock).c_str());
    }
}

void CDlgAlarmSet::SelectStockRow(int row)
{
    // A row of -1 records that nothing is selected and leaves the list control alone.
    m_selectedStock = row;
    if (row >= 0)
        m_stockList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CDlgAlarmSet::UpdateButtons()
{
    std::string name;
    GetDlgItemText(kName, name);
    // OK needs a name and something to watch, either at least one stock or a block name. A block
    // with no members therefore still qualifies.
    GetDlgItem(IDOK)->EnableWindow(!name.empty() && (!m_workStocks.empty() || !m_blockName.empty()));
    const bool selected = m_stockList.GetNextItem(-1, LVNI_SELECTED) >= 0;
    // The Add button's state doubles as the mode: it is disabled in block mode, where single
    // stocks can't be removed. Callers that switch mode must set Add before calling UpdateButtons.
    GetDlgItem(kRemoveStock)->EnableWindow(selected && GetDlgItem(kAddStock)->IsWindowEnabled());
}

// Adds a stock unless it is null or its code is already held, then selects the new last row. The
// dialog keeps the pointer without owning it, so the stock must outlive the list.
void CDlgAlarmSet::AddStock(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    const std::string code = stock->code.GetCodeString();
    for (const StockCodeInfo* held : m_workStocks)
        if (held->code.GetCodeString() == code) {
            ::MessageBox(m_hWnd, ("已包含股票" + code + ".").c_str(), "提示...", MB_ICONINFORMATION);
            return;
        }
    m_workStocks.push_back(stock);
    FillStockList();
    SelectStockRow(int(m_workStocks.size()) - 1);
    UpdateButtons();
}

void CDlgAlarmSet::RemoveSelectedStock()
{
    const int row = m_stockList.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0 || size_t(row) >= m_workStocks.size())
        return;
    // List rows and m_workStocks share one index, which holds because FillStockList rebuilds every
    // row after a change.
    m_workStocks.erase(m_workStocks.begin() + row);
    FillStockList();
    // Keeps the selection at the same place: after removing row 0 of 3 the new row 0 is selected,
    // after removing row 2 of 3 it is row 1.
    SelectStockRow(m_workStocks.empty() ? -1 : std::min(row, int(m_workStocks.size()) - 1));
    UpdateButtons();
}

void CDlgAlarmSet::OnRemoveStock() { RemoveSelectedStock(); }

void CDlgAlarmSet::OnStockClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    m_selectedStock = m_stockList.GetNextItem(-1, LVNI_SELECTED);
    UpdateButtons();
}

void CDlgAlarmSet::OnNameChange()
{
    UpdateButtons();
    // Overrides what UpdateButtons just decided. Remove stays disabled until a later refresh, such
    // as a click in the stock list.
    GetDlgItem(kRemoveStock)->EnableWindow(FALSE);
}

void CDlgAlarmSet::OnAddStockButton()
{
    GetDlgItem(kRemoveStock)->EnableWindow(FALSE);
    // Stands in for a key press: a WM_CHAR with character 0 takes the same route as real typing in
    // PreTranslateMessage. Message and request live on the stack, so the receiver must be done
    // with them when the call returns.
    MSG character{};
    character.hwnd = m_hWnd;
    character.message = WM_CHAR;
    AlarmKeyRequest request{this, &character};
    SendCompileData(kKeyboard, reinterpret_cast<LPARAM>(&request));
}

BOOL CDlgAlarmSet::PreTranslateMessage(MSG* message)
{
    const bool key = message->message == WM_KEYDOWN || message->message == WM_CHAR;
    const CWnd* focus = CWnd::GetFocus();
    // Keys in the name box and the description stay with those controls; otherwise typing a name
    // would be taken as stock entry.
    const bool typingText = focus && (focus == GetDlgItem(kName) || focus == &m_description);
    if (key && !typingText && IsDlgButtonChecked(kWatchBlock) != BST_CHECKED) {
        AlarmKeyRequest request{this, message};
        // A nonzero answer means the key was used, so it goes no further. The request is made
        // before the base class sees the key, so Tab, Enter and Escape are offered too.
        if (SendCompileData(kKeyboard, reinterpret_cast<LPARAM>(&request)) != 0)
            return TRUE;
    }
    return CQuorBaseDialog::PreTranslateMessage(message);
}

LRESULT CDlgAlarmSet::OnDragData(WPARAM, LPARAM argument)
{
    const auto* record = reinterpret_cast<const DragDataRecord*>(argument);
    if (!record)
        return -1;
    StockCode code = record->stock;
    // The lookup answers with a pointer to the stock packed in the LRESULT, 0 when there is none.
    // The result here is -1 without a record or a match, and 0 otherwise, even if AddStock finds
    // the code already listed.
    const auto* stock =
        reinterpret_cast<const StockCodeInfo*>(SendCompileData(kFindStock, reinterpret_cast<LPARAM>(&code)));
    if (!stock)
        return -1;
    AddStock(stock);
    return 0;
}

LRESULT CDlgAlarmSet::OnCompileData(WPARAM code, LPARAM argument)
{
    // For code 0 the argument points to a vector of block names, which replaces the combo's rows
    // and thereby drops its selection. Other codes and a null argument change nothing.
    const auto* names = reinterpret_cast<const std::vector<std::string>*>(argument);
    if (code != 0 || !names)
        return 0;
    m_blockCombo.ResetContent();
    for (const std::string& name : *names)
        m_blockCombo.AddString(name.c_str());
    return 0;
}

void CDlgAlarmSet::OnWatchBlock() { SetBlockMode(IsDlgButtonChecked(kWatchBlock) == BST_CHECKED); }

void CDlgAlarmSet::SetBlockMode(bool on)
{
    CheckDlgButton(kWatchBlock, on ? BST_CHECKED : BST_UNCHECKED);
    // Switching in either direction discards the stocks, so picked stocks and block members never
    // mix.
    m_workStocks.clear();
    if (on) {
        const int selected = m_blockCombo.GetCurSel();
        m_blockName.clear();
        if (selected >= 0)
            m_blockCombo.GetLBText(selected, m_blockName);
        GetDlgItem(kAddStock)->EnableWindow(FALSE);
        GetDlgItem(kRemoveStock)->EnableWindow(FALSE);
        m_blockCombo.EnableWindow(TRUE);
        // Names are requested only while the combo is empty; later switches reuse its rows.
        if (m_blockCombo.GetCount() == 0)
            SendCompileData(kBlockNames, reinterpret_cast<LPARAM>(this));
        m_blockCombo.SelectString(-1, m_blockName.c_str());
        // Taking the focus raises CBN_SETFOCUS, and OnBlockFocus may then choose a block and set
        // m_blockName. That is why the name is tested after this line.
        m_blockCombo.SetFocus();
        if (!m_blockName.empty())
            LoadBlockMembers();
    } else {
        m_blockName.clear();
        GetDlgItem(kAddStock)->EnableWindow(TRUE);
        m_blockCombo.EnableWindow(FALSE);
    }
    FillStockList();
    UpdateButtons();
}

void CDlgAlarmSet::TakeBlock(const std::string& name)
{
    m_blockName = name;
    if (!m_blockName.empty())
        LoadBlockMembers();
    FillStockList();
    UpdateButtons();
}

void CDlgAlarmSet::OnBlockChange()
{
    std::string name;
    if (const int selected = m_blockCombo.GetCurSel(); selected >= 0)
        m_blockCombo.GetLBText(selected, name);
    TakeBlock(name);
}

void CDlgAlarmSet::OnBlockFocus()
{
    if (!m_blockCombo.IsWindowEnabled())
        return;
    std::string name;
    if (const int selected = m_blockCombo.GetCurSel(); selected >= 0)
        m_blockCombo.GetLBText(selected, name);
    // With no named row selected, moves down from row 0 to the first row that has a name, leaving
    // it selected. If none has one, the block is left unchanged.
    for (int row = 0; name.empty() && row < m_blockCombo.GetCount(); ++row) {
        m_blockCombo.SetCurSel(row);
        m_blockCombo.GetLBText(row, name);
    }
    if (!name.empty())
        TakeBlock(name);
}

void CDlgAlarmSet::LoadBlockMembers()
{
    m_workStocks.clear();
    // Two requests: the size first, then a vector of that many null slots to fill. A zero or
    // negative size gives an empty vector.
    const LRESULT count = SendCompileData(kBlockSize, reinterpret_cast<LPARAM>(&m_blockName));
    std::vector<const StockCodeInfo*> members(count > 0 ? size_t(count) : 0, nullptr);
    BlockMembersRequest request{&m_blockName, &members};
    // An empty block is answered too: its list is simply empty.
    if (SendCompileData(kBlockMembers, reinterpret_cast<LPARAM>(&request)) != 0) {
        // Unfilled slots are dropped because FillStockList dereferences every entry: a size of 3
        // with one slot left null gives 2 stocks.
        std::erase(members, nullptr);
        m_workStocks = std::move(members);
    } else {
        ::MessageBox(m_hWnd, "由于未知的原因,不能得到此板块股票信息,请另选!^_^", "提示...", MB_ICONINFORMATION);
    }
    FillStockList();
}

void CDlgAlarmSet::ChooseFormula(const CExpression& formula)
{
    // Reuses the working item, so fields not set here keep their values. A working combination is
    // kept as well; m_kind alone decides which of the two OnOK stores.
    if (!m_workItem)
        m_workItem = std::make_unique<UnionItem>();
    m_workItem->kind = formula.GetKind();
    m_workItem->formulaName = formula.GetName();
    // The operator follows the formula's kind: 8 for kind 2, and 9 for any other kind.
    m_workItem->compare.op =
        formula.GetKind() == alarm_editor::kConditionFormula ? alarm_editor::kConditionOperator : alarm_editor::kTradingOperator;
    m_kind = AlarmCondition::kSingleItem;
    // The notes are shown when there are any, with the description as the fallback.
    const std::string usage = formula.GetNotes();
    m_description.SetWindowText((usage.empty() ? formula.GetDescription() : usage).c_str());
    SetDlgItemText(kName, (formula.GetName() + "系统").c_str());
    static_cast<CComboBox*>(GetDlgItem(kPeriod))->SetCurSel(alarm_editor::kDayPeriodRow);
}

void CDlgAlarmSet::ChooseUnion(const UnionCondition& condition)
{
    if (!m_workUnion)
        m_workUnion = std::make_unique<UnionCondition>();
    // Copied because the source belongs to the picker, while OnOK gives this object away to the
    // condition.
    m_workUnion->CopyFrom(&condition);
    m_kind = AlarmCondition::kCombination;
    m_description.SetWindowText(GetUnionText(m_workUnion.get()).c_str());
    SetDlgItemText(kName, (condition.name + "系统").c_str());
    static_cast<CComboBox*>(GetDlgItem(kPeriod))->SetCurSel(alarm_editor::kDayPeriodRow);
}

LRESULT CDlgAlarmSet::OnChosen(WPARAM what, LPARAM argument)
{
    // The picker keeps the combinations; its tree item stands for one.
    const UnionCondition* combination =
        what == kChoseUnion && m_tabs.GetTree() ? m_tabs.CombinationAt(m_tabs.GetTree()->GetSelectedItem()) : nullptr;
    // A formula comes through the argument, a combination through the tree's selected item. When
    // neither is found, only the period row is reset, and code 7 leaves even that alone.
    if (what == kChoseFormula && argument)
        ChooseFormula(*reinterpret_cast<const CExpression*>(argument));
    else if (combination)
        ChooseUnion(*combination);
    else if (what != 7)
        static_cast<CComboBox*>(GetDlgItem(kPeriod))->SetCurSel(alarm_editor::kDayPeriodRow);
    return 0;
}

void CDlgAlarmSet::OnAdvanced()
{
    // This dialog gets m_condition itself, not one of the working copies.
    CDlgAlarmParamSet settings(&m_condition, nullptr, -1, 0, this);
    settings.DoModal();
}

void CDlgAlarmSet::OnOK()
{
    std::string name;
    GetDlgItemText(kName, name);
    // Change mode skips the test, since the condition's own name is already listed. The name is
    // passed by address, which works because SendMessage returns only after the manager has
    // answered; 1 means the name is taken.
    if (!m_changeMode && m_manager &&
        m_manager->SendMessage(g_msgCompileData, CDlgAlarmMan::kNameExists, reinterpret_cast<LPARAM>(&name)) == 1) {
        ::MessageBox(m_hWnd, "预警名重复,请从新输入!", "提示...", MB_ICONINFORMATION);
        auto* edit = static_cast<CEdit*>(GetDlgItem(kName));
        edit->SetSel(0, -1);
        edit->SetFocus();
        // Leaves before anything is written, so the dialog stays open with the name selected for
        // retyping.
        return;
    }
    m_condition.name = name;
    // Touches just the bits that have a box and keeps the rest of the flags. The casts are needed
    // because the bit operations are done in int.
    for (const auto& box : alarm_editor::kFlagBoxes)
        m_condition.flags = IsDlgButtonChecked(int(box.box)) == BST_CHECKED ? uint16_t(m_condition.flags | box.flag)
                                                                            : uint16_t(m_condition.flags & ~box.flag);
    m_condition.kind = m_kind;
    // Ownership moves to the condition and the working pointer becomes null, so this must not run
    // until nothing can send the user back to the dialog.
    if (m_kind == AlarmCondition::kCombination)
        m_condition.SetUnion(std::move(m_workUnion));
    else
        m_condition.SetItem(std::move(m_workItem));
    m_condition.block = m_blockName;
    m_condition.stocks = m_workStocks;
    CQuorBaseDialog::OnOK();
}
