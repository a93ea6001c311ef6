/*
 * Runs two small dialogs over the alarm conditions. The settings dialog copies the period, the
 * sound file and two options into its members, and OnOK writes the sound file and the period back,
 * while the two options stay in public members for the caller. The other dialog lists the
 * conditions that watch no block and adds a stock to the one selected. Its stocks come from the
 * host, which is asked with SendCompileData and answers into OnCompileData. It changes no
 * condition itself but sends messages to the manager, so the manager has to know the selected
 * condition before a stock is added.
 */
#include "DlgAlarmSettings.h"

#include "AlarmBlockResources.h"
#include "DlgAlarmMan.h"

#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/FileDialog.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace alarm_settings {

constexpr int32_t kLongestPeriod = 86400;
// Headings and widths pair up by index, and the column loop runs over the size of kHeadings, so a
// new heading needs a width at the same place.
constexpr const char* kHeadings[] = {"预警条件", "预警类型", "预警股票", "预警状态"};
constexpr int kWidths[] = {110, 70, 70, 80};

}  // namespace alarm_settings

// Steps past either end come out at the other: 86401 gives 1, while 0 and -5 both give 86400.
// Values from 1 to 86400 come back unchanged.
int32_t WrapAlarmPeriod(int32_t period)
{
    if (period > alarm_settings::kLongestPeriod)
        return 1;
    return period <= 0 ? alarm_settings::kLongestPeriod : period;
}

// ---------------------------------------------------------------- settings

BEGIN_MESSAGE_MAP(CDlgAlarmParamSet, CQuorBaseDialog)
    ON_NOTIFY(UDN_DELTAPOS, CDlgAlarmParamSet::kSpin, &CDlgAlarmParamSet::OnSpin)
    ON_COMMAND(CDlgAlarmParamSet::kBrowse, &CDlgAlarmParamSet::OnBrowse)
END_MESSAGE_MAP()

CDlgAlarmParamSet::CDlgAlarmParamSet(AlarmCondition* condition, AlarmConditionList* conditions, int index,
                                     uint16_t options, CWnd* parent)
    : CQuorBaseDialog(IDD, parent), m_period(AlarmCalcPeriod), m_shared(options & kAlarmSharedSound),
      m_saveHits(options & kAlarmSaveHits), m_condition(condition), m_conditions(conditions), m_index(index)
{
    RegisterAlarmBlockResources();
    // An index outside the list, or no condition in single mode, leaves the sound file empty. The
    // period does not depend on the mode: it starts from the global AlarmCalcPeriod, which all
    // conditions share.
    if (ListMode() && index >= 0 && size_t(index) < conditions->size())
        m_soundFile = (*conditions)[size_t(index)]->soundFile;
    else if (!ListMode() && condition)
        m_soundFile = condition->soundFile;
}

BOOL CDlgAlarmParamSet::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    CheckDlgButton(kShared, m_shared ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kSaveHits, m_saveHits ? BST_CHECKED : BST_UNCHECKED);
    // The two options belong to the whole list, so they are greyed when a single condition is
    // edited.
    GetDlgItem(kShared)->EnableWindow(ListMode());
    GetDlgItem(kSaveHits)->EnableWindow(ListMode());
    SetDlgItemText(kSoundFile, m_soundFile.c_str());
    SetDlgItemText(kPeriod, kx::Format("%d", m_period).c_str());
    return TRUE;
}

void CDlgAlarmParamSet::OnSpin(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The delta is subtracted, so a delta of -1 raises the period by one. At 86400 that makes
    // 86401, which wraps to 1.
    m_period = WrapAlarmPeriod(m_period - reinterpret_cast<const NMUPDOWN*>(header)->iDelta);
    SetDlgItemText(kPeriod, kx::Format("%d", m_period).c_str());
}

void CDlgAlarmParamSet::OnBrowse()
{
    CFileDialog dialog(TRUE, "wav", nullptr, OFN_HIDEREADONLY, "声音文件(*.wav)|*.wav|所有文件|*.*||", this);
    // This changes just the text field. The member and the conditions take the new name in OnOK,
    // so cancelling the settings drops it.
    if (dialog.DoModal() == IDOK)
        SetDlgItemText(kSoundFile, dialog.GetFileName().c_str());
}

void CDlgAlarmParamSet::OnOK()
{
    std::string period;
    GetDlgItemText(kSoundFile, m_soundFile);
    GetDlgItemText(kPeriod, period);
    m_period = int32_t(std::atoi(period.c_str()));
    m_shared = IsDlgButtonChecked(kShared) == BST_CHECKED;
    m_saveHits = IsDlgButtonChecked(kSaveHits) == BST_CHECKED;
    if (ListMode()) {
        // A shared sound goes to all conditions in the list, whatever the index; otherwise the
        // condition at the index alone gets it. The period is stored in the global only when there
        // was a condition to write to, so an empty list leaves AlarmCalcPeriod as it was.
        if (m_shared) {
            for (const auto& condition : *m_conditions)
                condition->soundFile = m_soundFile;
            if (!m_conditions->empty())
                AlarmCalcPeriod = m_period;
        } else if (m_index >= 0 && size_t(m_index) < m_conditions->size()) {
            (*m_conditions)[size_t(m_index)]->soundFile = m_soundFile;
            AlarmCalcPeriod = m_period;
        }
    } else if (m_condition) {
        m_condition->soundFile = m_soundFile;
        AlarmCalcPeriod = m_period;
    }
    CQuorBaseDialog::OnOK();
}

// ---------------------------------------------------------------- adding a stock

BEGIN_MESSAGE_MAP(CDlgAddStockToAlarm, CQuorBaseDialog)
    ON_COMMAND(CDlgAddStockToAlarm::kAddAndStart, &CDlgAddStockToAlarm::OnAddAndStart)
    ON_COMMAND(CDlgAddStockToAlarm::kNew, &CDlgAddStockToAlarm::OnNew)
    ON_NOTIFY(NM_CLICK, CDlgAddStockToAlarm::kList, &CDlgAddStockToAlarm::OnListClick)
    ON_NOTIFY(NM_SETFOCUS, CDlgAddStockToAlarm::kList, &CDlgAddStockToAlarm::OnListFocus)
    ON_NOTIFY(NM_DBLCLK, CDlgAddStockToAlarm::kList, &CDlgAddStockToAlarm::OnListDoubleClick)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgAddStockToAlarm::OnCompileData)
END_MESSAGE_MAP()

CDlgAddStockToAlarm::CDlgAddStockToAlarm(CDlgAlarmMan& manager, CWnd* parent)
    : CQuorBaseDialog(IDD, parent), m_manager(manager)
{
    RegisterAlarmBlockResources();
}

BOOL CDlgAddStockToAlarm::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kList, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    m_images.Create(CDlgAlarmMan::kImages, 16, 3, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    for (size_t i = 0; i < std::size(alarm_settings::kHeadings); ++i)
        m_list.InsertColumn(int(i), alarm_settings::kHeadings[i], LVCFMT_LEFT, alarm_settings::kWidths[i]);
    // The columns must exist by now, because FillList sets the texts of columns 1 to 3.
    FillList();
    // The host gets this window as the argument and delivers the stocks through OnCompileData,
    // which fills m_stocks. A result of zero or less means there is nothing to add, and the dialog
    // closes at once.
    if (SendCompileData(kAskStocks, reinterpret_cast<LPARAM>(this)) <= 0) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    const StockCodeInfo* first = m_stocks.empty() ? nullptr : m_stocks.front();
    if (first)
        SetWindowText(kx::Format("将股票%s(%s)加入预警", first->code.GetCodeString().c_str(), first->GetName().c_str()).c_str());
    // No row is selected yet, so adding waits for a click in the list.
    EnableAdding(false);
    return TRUE;
}

void CDlgAddStockToAlarm::FillList()
{
    const AlarmConditionList& conditions = m_manager.Conditions();
    for (size_t i = 0; i < conditions.size(); ++i) {
        const AlarmCondition& condition = *conditions[i];
        if (!condition.block.empty())
            continue;  // block alarms take no single stocks
        // Skipped block alarms make list rows and condition indexes differ, and m_rows maps one to
        // the other. If condition 1 of 0, 1, 2 watches a block, m_rows is {0, 2} and row 1 stands
        // for condition 2.
        const int row = int(m_rows.size());
        m_rows.push_back(int32_t(i));
        m_list.InsertItem(row, condition.name.c_str(), condition.Is(kAlarmActivated) ? 0 : 1);
        m_list.SetItemData(row, DWORD_PTR(i));
        m_list.SetItemText(row, 1, AlarmConditionType(condition).c_str());
        m_list.SetItemText(row, 2, kx::Format("%d支股票", int(condition.stocks.size())).c_str());
        // A condition counts as running only if it is being watched and the alarm system as a
        // whole is on.
        m_list.SetItemText(row, 3, condition.Is(kAlarmWatching) && AlarmRunning ? "预警中..." : "预警停止");
    }
}

void CDlgAddStockToAlarm::EnableAdding(bool enable)
{
    GetDlgItem(kAdd)->EnableWindow(enable);
    // While the alarms already run there is nothing to start, so this button is left as it is.
    if (!AlarmRunning)
        GetDlgItem(kAddAndStart)->EnableWindow(enable);
}

LRESULT CDlgAddStockToAlarm::OnCompileData(WPARAM code, LPARAM argument)
{
    if (code != 0)
        return 0;
    const auto* stocks = reinterpret_cast<const std::vector<const StockCodeInfo*>*>(argument);
    if (!stocks)
        return -1;
    // The vector is copied, but its elements are still pointers to records owned elsewhere.
    m_stocks = *stocks;
    return 0;
}

void CDlgAddStockToAlarm::OnListClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    const bool valid = row >= 0 && size_t(row) < m_rows.size();
    EnableAdding(valid);
    // Keeps the manager's selection in step with this list, since kAddStock names no condition.
    // The index sent is the one in the manager's list, not the row.
    if (valid)
        m_manager.SendMessage(g_msgCompileData, CDlgAlarmMan::kSelectCondition, m_rows[size_t(row)]);
}

void CDlgAddStockToAlarm::OnListFocus(NMHDR*, LRESULT* result)
{
    *result = 0;
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0)
        EnableAdding(true);
}

void CDlgAddStockToAlarm::OnListDoubleClick(NMHDR* header, LRESULT* result)
{
    // The click handling comes first so that the manager has the condition selected before Add
    // sends the stock.
    OnListClick(header, result);
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0)
        Add(false);
}

int CDlgAddStockToAlarm::AddStock()
{
    if (m_stocks.empty() || !m_stocks.front())
        return 2;
    StockCode code = m_stocks.front()->code;
    // The stock is looked up again by its code, and the record found by the host is what the
    // manager receives.
    const auto* record =
        reinterpret_cast<const StockCodeInfo*>(SendCompileData(kAlarmCodeFindStock, reinterpret_cast<LPARAM>(&code)));
    if (!record)
        return 2;
    return int(m_manager.SendMessage(g_msgCompileData, CDlgAlarmMan::kAddStock, reinterpret_cast<LPARAM>(record)));
}

std::string CDlgAddStockToAlarm::FirstCodeText() const
{
    return m_stocks.empty() || !m_stocks.front() ? std::string() : m_stocks.front()->code.GetCodeString();
}

void CDlgAddStockToAlarm::Add(bool start)
{
    const int result = AddStock();
    // When the stock is already in the condition the dialog stays open, so that another condition
    // can be chosen. Success and failure both close it.
    if (result == 1) {
        const char* tail = start ? ",请重新选择预警（没有改变预警状态）！" : ",请重新选择预警!";
        ::MessageBox(m_hWnd, ("所选择的预警已包含股票" + FirstCodeText() + tail).c_str(), "提示...", MB_ICONINFORMATION);
        return;
    }
    EndDialog(IDOK);
    if (result == 0 && start) {
        m_manager.SendMessage(g_msgCompileData, CDlgAlarmMan::kStartWithSelected, 0);
        ::MessageBox(m_hWnd, "成功加入，并且启动了预警系统!", "提示...", MB_ICONINFORMATION);
    } else if (result == 0) {
        ::MessageBox(m_hWnd, "已成功加入!", "提示...", MB_ICONINFORMATION);
    } else {
        ::MessageBox(m_hWnd, start ? "加入不成功（没有改变预警状态）！" : "加入不成功！", "",
                     start ? MB_ICONINFORMATION : MB_OK);
    }
}

void CDlgAddStockToAlarm::OnOK() { Add(IsDlgButtonChecked(kStartToo) == BST_CHECKED); }

void CDlgAddStockToAlarm::OnAddAndStart() { Add(true); }

void CDlgAddStockToAlarm::OnNew()
{
    EndDialog(IDCANCEL);
    if (!m_stocks.empty())
        m_manager.SendMessage(g_msgCompileData, CDlgAlarmMan::kAddConditionFor, reinterpret_cast<LPARAM>(m_stocks.front()));
}

void RunAddStockToAlarm(CWnd* parent)
{
    CDlgAlarmMan* manager = GetAlarmManager(parent);
    // The argument -1 names no window to fill and just asks whether the page has stocks. The
    // dialog asks again in OnInitDialog with itself as the receiver.
    if (SendCompileData(CDlgAddStockToAlarm::kAskStocks, -1) <= 0) {
        ::MessageBox(parent ? parent->m_hWnd : HWND{}, "没有加入！", "提示", MB_OK);
        return;
    }
    CDlgAddStockToAlarm dialog(*manager, parent);
    dialog.DoModal();
}
