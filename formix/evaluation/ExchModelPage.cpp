/*
 * Edits which stocks are tested, with how much capital, and how buys are limited and ranked. The
 * page works on its own list, m_stocks, which typing, dropping and removing change, and on groups
 * that the host sends by message. OnInitPage fills both list and controls; SaveControls merges
 * list and groups into m_record and calls Apply. Stock lookups and the keyboard and group windows
 * are requests to the calculation's host window.
 */
#include "ExchModelPage.h"

#include "DlgStockList.h"
#include "ExchCalcMain.h"

#include <Expression.h>
#include <ExchangeRecords.h>
#include <OpenRequests.h>
#include <RegisteredMessages.h>

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace exch_model_page {

// Shown only in the whole-market model.
constexpr UINT kMarketControls[] = {CExchModelPage::kHeldLabel, CExchModelPage::kMaxHeld, CExchModelPage::kHeldUnit,
                                    CExchModelPage::kBuyGroup,  CExchModelPage::kBuyAll,  CExchModelPage::kBuyAtMost,
                                    CExchModelPage::kMaxBuys,   CExchModelPage::kBuysUnit};

// The radio groups: first button, second button, and the flag the first one sets.
constexpr struct {
    // Each pair stores one flag: 1 means the first button, anything else the second. LoadControls
    // and SaveControls both walk this table, so a new group needs only an entry here.
    UINT first;
    UINT second;
    int32_t ExchTestSettings::*flag;
} kRadioGroups[] = {{CExchModelPage::kPerStock, CExchModelPage::kWholeMarket, &ExchTestSettings::perStockModel},
                    {CExchModelPage::kBuyAll, CExchModelPage::kBuyAtMost, &ExchTestSettings::buyAll},
                    {CExchModelPage::kRandom, CExchModelPage::kByIndicator, &ExchTestSettings::rankRandomly},
                    {CExchModelPage::kDescending, CExchModelPage::kAscending, &ExchTestSettings::rankDescending}};

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Code and name are fixed-size arrays that may fill their whole size without a terminator; strnlen
// stops at the size given.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Opens the formula manager and takes the chosen formula from the request; OnByIndicator treats
// null as nothing picked.
CExpression* PickWithManager(CWnd* parent)
{
    ExpressRequest request(0x801);
    OpenFeatureDialog(parent, request);
    return static_cast<CExpression*>(request.pSecond);
}

}  // namespace exch_model_page

BEGIN_MESSAGE_MAP(CExchModelPage, CExchPageBase)
    ON_COMMAND(CExchModelPage::kPerStock, &CExchModelPage::OnModel)
    ON_COMMAND(CExchModelPage::kWholeMarket, &CExchModelPage::OnModel)
    ON_COMMAND(CExchModelPage::kBuyAll, &CExchModelPage::OnBuyMode)
    ON_COMMAND(CExchModelPage::kBuyAtMost, &CExchModelPage::OnBuyMode)
    ON_COMMAND(CExchModelPage::kRandom, &CExchModelPage::OnRandom)
    ON_COMMAND(CExchModelPage::kByIndicator, &CExchModelPage::OnByIndicator)
    ON_COMMAND(CExchModelPage::kAdd, &CExchModelPage::OnAdd)
    ON_COMMAND(CExchModelPage::kRemove, &CExchModelPage::OnRemove)
    ON_COMMAND(CExchModelPage::kGroups, &CExchModelPage::OnGroups)
    ON_NOTIFY(NM_CLICK, CExchModelPage::kStocks, &CExchModelPage::OnRowClick)
    ON_NOTIFY(NM_SETFOCUS, CExchModelPage::kStocks, &CExchModelPage::OnRowClick)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CExchModelPage::OnCompileData)
    ON_REGISTERED_MESSAGE(g_msgCompileDragData, &CExchModelPage::OnCompileDragData)
END_MESSAGE_MAP()

CListCtrl& CExchModelPage::List() const { return *static_cast<CListCtrl*>(GetDlgItem(kStocks)); }

std::string CExchModelPage::Text(UINT id) const
{
    std::string text;
    GetDlgItemText(int(id), text);
    return text;
}

// An id without a control is ignored.
void CExchModelPage::Show(UINT id, bool shown)
{
    if (CWnd* control = GetDlgItem(int(id)))
        control->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

HWND CExchModelPage::Host() const
{
    CExchCalcMain* calc = Calc();
    return calc ? calc->HostWindow() : HWND();
}

// Without a calculation or a host window the answer is 0, which callers read as "not found" or "no
// list".
intptr_t CExchModelPage::AskHost(uint32_t code, intptr_t argument) const
{
    const HWND host = Host();
    return host ? SendCompileDataTo(host, code, argument) : 0;
}

int CExchModelPage::SetRecord(const ExchSettingsRecord* record)
{
    const auto* test = dynamic_cast<const ExchTestSettings*>(record);
    if (!test)
        return 0;
    m_record.CopyFrom(*test);
    return 1;
}

int CExchModelPage::OnInitPage()
{
    // Set only when empty, so a picker assigned before the page is initialised stays in use.
    if (!pickIndicator)
        pickIndicator = &exch_model_page::PickWithManager;
    if (CExchCalcMain* calc = Calc())
        m_stocks = calc->Settings().test.stocks;
    // An empty list starts with stock 000001 of market 0x1201, if the host finds it; otherwise it
    // stays empty.
    if (m_stocks.empty()) {
        StockCode first{};
        first.marketType = 0x1201;
        std::memcpy(first.code, "000001", 6);
        if (auto* stock = reinterpret_cast<StockCodeInfo*>(AskHost(kFindStock, intptr_t(&first))))
            m_stocks.push_back(stock);
    }
    List().InsertColumn(0, "股票代码", LVCFMT_CENTER, 70);
    List().InsertColumn(1, "股票名称", LVCFMT_CENTER, 70);
    // LoadControls must come before OnModel, which reads the model's radio button to decide what
    // to show.
    LoadControls();
    OnModel();
    GetDlgItem(kAdd)->EnableWindow(TRUE);
    GetDlgItem(kRemove)->EnableWindow(FALSE);
    return 1;
}

void CExchModelPage::LoadControls()
{
    using namespace exch_model_page;
    // Both buttons of a pair are set explicitly, so exactly one ends up checked.
    for (const auto& group : kRadioGroups) {
        CheckDlgButton(int(group.first), m_record.*group.flag == 1 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(int(group.second), m_record.*group.flag == 1 ? BST_UNCHECKED : BST_CHECKED);
    }
    SetDlgItemText(kMaxHeld, std::to_string(m_record.maxHeldStocks).c_str());
    SetDlgItemText(kMaxBuys, std::to_string(m_record.maxBuysPerBar).c_str());
    SetDlgItemText(kCapital, Format("%.f", m_record.capital).c_str());
    std::string names;
    for (const RangeItem& group : m_groups)
        names += group.name + ",";
    SetDlgItemText(kGroupNames, names.c_str());
    // The fee rate is shared by the whole process through ExchGlobals(), not part of m_record.
    SetDlgItemText(kFee, Format("%.4f", ExchGlobals().feeRate).c_str());
    ShowSortChoice();
    FillList();
}

// Reads the radio button, not the record, so LoadControls calls it only after the buttons are set.
// The order buttons and the text appear only when ranking by an indicator.
void CExchModelPage::ShowSortChoice()
{
    const bool byIndicator = IsDlgButtonChecked(kByIndicator) == BST_CHECKED;
    Show(kDescending, byIndicator);
    Show(kAscending, byIndicator);
    Show(kSortText, byIndicator);
    const std::string& name = m_record.rankIndicator.formulaName;
    SetDlgItemText(kSortText, byIndicator && !name.empty() ? ("按指标" + name + "[日线]").c_str() : "");
}

// Rows follow the order of m_stocks, so a row number is also an index into it; AddStock and
// RemoveStock rely on this.
void CExchModelPage::FillList()
{
    CListCtrl& list = List();
    list.DeleteAllItems();
    for (const StockCodeInfo* stock : m_stocks) {
        const int row = list.InsertItem(list.GetItemCount(),
                                        exch_model_page::Field(stock->code.code, sizeof stock->code.code).c_str());
        list.SetItemText(row, 1, exch_model_page::Field(stock->name, 8).c_str());
    }
}

void CExchModelPage::OnSetActive(CPageBaseDialog*, int) { ShowCaption("市场模型设置"); }

// The same capital field means the total for all stocks in the whole-market model and the amount
// for each stock otherwise, so its label changes with the model.
void CExchModelPage::OnModel()
{
    const bool wholeMarket = IsDlgButtonChecked(kWholeMarket) == BST_CHECKED;
    for (UINT id : exch_model_page::kMarketControls)
        Show(id, wholeMarket);
    SetDlgItemText(kCapitalLabel, wholeMarket ? "全部股票共投入资金:" : "每只股票投入资金:");
}

void CExchModelPage::OnRandom() { ShowSortChoice(); }

void CExchModelPage::OnByIndicator()
{
    CExpression* formula = pickIndicator ? pickIndicator(this) : nullptr;
    if (formula) {
        m_record.rankIndicator.formulaName = formula->GetName();
        std::string params;
        std::vector<OutputLineRecord> lines;
        formula->GetOutputLines(params, lines);
        if (!lines.empty())
            m_record.rankIndicator.lineName = lines.front().name[0] ? lines.front().name : "第1条指标线";
    } else {
        CheckDlgButton(kByIndicator, BST_UNCHECKED);
        CheckDlgButton(kRandom, BST_CHECKED);
    }
    ShowSortChoice();
}

// Remove needs a selected row and an enabled Add button.
void CExchModelPage::UpdateRemove()
{
    const bool selected = List().GetNextItem(-1, LVNI_SELECTED) >= 0;
    GetDlgItem(kRemove)->EnableWindow(selected && GetDlgItem(kAdd)->IsWindowEnabled());
}

// Serves clicks and focus changes alike. m_clicked becomes -1 when no row is selected, which
// RemoveStock ignores.
void CExchModelPage::OnRowClick(NMHDR*, LRESULT* result)
{
    m_clicked = List().GetNextItem(-1, LVNI_SELECTED);
    UpdateRemove();
    *result = 0;
}

// Sends the host an empty WM_CHAR message with this page as the sender, as if a key had been
// pressed here.
void CExchModelPage::OnAdd()
{
    GetDlgItem(kRemove)->EnableWindow(FALSE);
    MSG character{};
    character.hwnd = m_hWnd;
    character.message = WM_CHAR;
    ExchKeyRequest request{this, &character};
    AskHost(kKeyboard, reinterpret_cast<intptr_t>(&request));
}

// Duplicates are found by stock code, not by pointer; one shows a warning and returns 0. A new
// stock goes to the end and is selected: after three entries the fourth gets index 3.
int CExchModelPage::AddStock(StockCodeInfo* stock)
{
    const auto same = [&](const StockCodeInfo* listed) { return SameStockCode(*listed, *stock); };
    if (std::any_of(m_stocks.begin(), m_stocks.end(), same)) {
        const std::string text = "已包含股票" + exch_model_page::Field(stock->code.code, sizeof stock->code.code) + ".";
        ::MessageBox(m_hWnd, text.c_str(), "提示...", MB_OK | MB_ICONWARNING);
        return 0;
    }
    m_stocks.push_back(stock);
    FillList();
    m_clicked = int(m_stocks.size()) - 1;
    List().SetFocus();
    List().SetItemState(m_clicked, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    UpdateRemove();
    return 1;
}

void CExchModelPage::RemoveStock(int index)
{
    if (index < 0 || index >= int(m_stocks.size()))
        return;
    m_stocks.erase(m_stocks.begin() + index);
    // Rebuilding the list drops the selection, so the row is selected again afterwards.
    FillList();
    if (!m_stocks.empty()) {
        // Selects the stock that moved into the gap, or the new last one: removing index 2 of 3
        // selects index 1.
        m_clicked = std::min(index, int(m_stocks.size()) - 1);
        List().SetFocus();
        List().SetItemState(m_clicked, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    UpdateRemove();
}

void CExchModelPage::OnRemove()
{
    RemoveStock(m_clicked);
    // Overrides the state UpdateRemove has just set, so the next removal needs a new click or
    // focus change in the list.
    GetDlgItem(kRemove)->EnableWindow(FALSE);
}

void CExchModelPage::OnGroups() { AskHost(kOpenRanges, reinterpret_cast<intptr_t>(m_pSheet)); }

LRESULT CExchModelPage::OnCompileData(WPARAM code, LPARAM value)
{
    switch (code) {
    case kSetGroups:
        // The groups are copied, so the sender's list is not needed after the call. A null list
        // changes nothing but is still answered with 1.
        if (const auto* groups = reinterpret_cast<const RangeList*>(value)) {
            m_groups = *groups;
            std::string names;
            for (const RangeItem& group : m_groups)
                names += (names.empty() ? "" : ",") + group.name;
            SetDlgItemText(kGroupNames, names.c_str());
        }
        return 1;
    // Hands out the page's own list, not a copy; the pointer is good only while the page exists.
    case kGetGroups: return reinterpret_cast<LRESULT>(&m_groups);
    default: return 0;
    }
}

// Returns -1 when nothing was dropped or the host does not find the stock, and 0 otherwise, even
// when AddStock refuses a duplicate.
LRESULT CExchModelPage::OnCompileDragData(WPARAM, LPARAM record)
{
    const auto* dropped = reinterpret_cast<const DragDataRecord*>(record);
    if (!dropped)
        return -1;
    auto* stock = reinterpret_cast<StockCodeInfo*>(AskHost(kFindStock, intptr_t(&dropped->stock)));
    if (!stock)
        return -1;
    AddStock(stock);
    return 0;
}

// Only moving to the next page saves; any other direction leaves without reading the controls.
int CExchModelPage::OnKillActive(int direction) { return direction == CPageBaseDialog::kNext ? SaveControls() : 1; }

int CExchModelPage::SaveControls()
{
    // Every typed number is read before anything is stored.
    int16_t maxHeld = 0;
    int16_t maxBuys = 0;
    double capital = 0;
    // Starts from the current rate, so a dialog without a fee control writes the same value back.
    double fee = ExchGlobals().feeRate;
    if (!ReadNumberField(kMaxHeld, maxHeld) || !ReadNumberField(kMaxBuys, maxBuys) ||
        !ReadNumberField(kCapital, capital) || (GetDlgItem(kFee) && !ReadNumberField(kFee, fee)))
        return 0;
    // Rebuilt from the visible list on each save, so group stocks merged by an earlier save do not
    // pile up.
    m_record.stocks = m_stocks;
    for (const auto& group : exch_model_page::kRadioGroups)
        m_record.*group.flag = IsDlgButtonChecked(int(group.first)) == BST_CHECKED ? 1 : 0;
    m_record.maxHeldStocks = maxHeld;
    m_record.maxBuysPerBar = maxBuys;
    m_record.capital = capital;
    ExchGlobals().feeRate = fee;
    // Adds the groups' stocks that are not yet there, compared by pointer: a list of A and B with
    // a group of B and C gives A, B, C. They go only into the record, not into the visible list.
    if (!m_groups.empty())
        if (const auto* grouped = reinterpret_cast<const std::vector<StockCodeInfo*>*>(
                AskHost(kGroupStocks, reinterpret_cast<intptr_t>(&m_groups))))
            for (StockCodeInfo* stock : *grouped)
                if (std::find(m_record.stocks.begin(), m_record.stocks.end(), stock) == m_record.stocks.end())
                    m_record.stocks.push_back(stock);
    // Tested after the merge, so groups alone are enough even when the visible list is empty.
    if (m_record.stocks.empty())
        return Warn("股票不能为空");
    return Apply();
}
