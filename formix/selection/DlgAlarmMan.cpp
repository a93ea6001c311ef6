/*
 * Keeps the alarm conditions and the hits they produced, shows both in lists, and starts or stops
 * their calculation by a host reached through SendCompileData. The host works on a run list
 * derived from the conditions, where entry i stands for condition i; a hit comes back with that
 * index. Any change to the set of conditions therefore needs a rebuilt run list, and while alarms
 * run it must be wrapped in Bracketed, which pauses the host around it. Commands arrive from
 * buttons, menus and messages and share the same methods. GetAlarmManager hands out a single
 * instance that is hidden, not destroyed, when the user closes it.
 */
#include "DlgAlarmMan.h"

#include "AlarmBlockResources.h"
#include "DlgAlarmAnalysis.h"
#include "DlgAlarmSet.h"
#include "DlgAlarmSettings.h"

#include <ExchangeRecords.h>
#include <MarketRecords.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <SharedObjects.h>
#include <SysPath.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <cstring>

namespace alarm_manager {

// Names get more room than the other columns so a trader can read them.
constexpr int kConditionListWidths[] = {110, 70, 70, 70, 100};
constexpr const char* kConditionHeadings[] = {"预警条件", "预警类型", "预警股票", "预警次数", "预警状态"};
constexpr int kHitListWidths[] = {70, 110, 140, 70};
constexpr const char* kHitHeadings[] = {"预警代码", "预警条件", "预警时间(月-日 时:分)", "现价/盈亏"};
constexpr int kListGap = 8;

enum AlarmImage { kImageActivated = 0, kImageScreened = 1, kImageRead = 2 };

int32_t TodayAsNumber()
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The digits read year, month, day: year 2000, month 3, day 5 gives 20000305.
    return int32_t(now.wYear) * 10000 + now.wMonth * 100 + now.wDay;
}

const char* FormulaKindLabel(int32_t kind)
{
    // Kinds outside these four get an empty label, which GetUnionText passes on unchanged.
    switch (kind) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return "";
    }
}

bool SameStockRecord(const StockCodeInfo& a, const StockCodeInfo& b)
{
    // Both images start zeroed, so fields that ToImage might leave unwritten compare equal.
    // Comparing contents lets two separate objects for one stock match.
    StockRecordImage left{}, right{};
    a.ToImage(left);
    b.ToImage(right);
    return std::memcmp(&left, &right, sizeof left) == 0;
}

// Both arrays share the length N, so a heading without a width does not compile.
template <size_t N>
void AddColumns(CListCtrl& list, const char* const (&headings)[N], const int (&widths)[N])
{
    for (size_t i = 0; i < N; ++i)
        list.InsertColumn(int(i), headings[i], LVCFMT_CENTER, widths[i]);
}

// Gives the first selected row, or -1 when none is.
int SelectedRow(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

CDlgAlarmMan* g_alarmManager = nullptr;

}  // namespace alarm_manager

using alarm_manager::g_alarmManager;

std::string AlarmConditionType(const AlarmCondition& condition)
{
    // A single-item condition whose item is missing falls through to the check for a combination
    // instead of dereferencing null.
    if (condition.kind == AlarmCondition::kSingleItem && condition.item)
        return condition.item->formulaName;
    return condition.combination ? "组合条件" : "不可知的类型";
}

std::string GetUnionText(const UnionCondition* condition)
{
    std::string text;
    if (!condition)
        return text;
    // Numbering starts at 1 and items restart in each group, so the third item of the second group
    // begins with "2.3".
    int groupNumber = 0;
    for (const auto& group : condition->groups) {
        ++groupNumber;
        text += kx::Format("%i.", groupNumber) + group->description + "\r\n";
        int itemNumber = 0;
        for (const auto& item : group->items) {
            std::string itemText;
            item->GetText(itemText, alarm_manager::FormulaKindLabel(item->kind));
            text += kx::Format("%i.%i", groupNumber, ++itemNumber) + itemText + "\r\n";
        }
    }
    return text;
}

// Buttons and menu entries arrive through two id ranges, so a new command id must lie inside one
// of them and also have a row in the table in OnMenuCommand. Gaining the focus is handled like a
// click, so the buttons follow the list in use even when it is reached by keyboard.
BEGIN_MESSAGE_MAP(CDlgAlarmMan, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_WM_SHOWWINDOW()
    ON_COMMAND_RANGE(CDlgAlarmMan::kAdd, CDlgAlarmMan::kHide, &CDlgAlarmMan::OnMenuCommand)
    ON_COMMAND_RANGE(CDlgAlarmMan::kMenuActivateAll, CDlgAlarmMan::kMenuCloseHits, &CDlgAlarmMan::OnMenuCommand)
    ON_NOTIFY(NM_CLICK, CDlgAlarmMan::kConditionList, &CDlgAlarmMan::OnConditionClick)
    ON_NOTIFY(NM_SETFOCUS, CDlgAlarmMan::kConditionList, &CDlgAlarmMan::OnConditionClick)
    ON_NOTIFY(NM_DBLCLK, CDlgAlarmMan::kConditionList, &CDlgAlarmMan::OnConditionDoubleClick)
    ON_NOTIFY(NM_RCLICK, CDlgAlarmMan::kConditionList, &CDlgAlarmMan::OnConditionRightClick)
    ON_NOTIFY(NM_CLICK, CDlgAlarmMan::kHitList, &CDlgAlarmMan::OnHitClick)
    ON_NOTIFY(NM_SETFOCUS, CDlgAlarmMan::kHitList, &CDlgAlarmMan::OnHitClick)
    ON_NOTIFY(NM_DBLCLK, CDlgAlarmMan::kHitList, &CDlgAlarmMan::OnHitDoubleClick)
    ON_NOTIFY(NM_RCLICK, CDlgAlarmMan::kHitList, &CDlgAlarmMan::OnHitRightClick)
    ON_REGISTERED_MESSAGE(g_msgCompileData, &CDlgAlarmMan::OnCompileData)
END_MESSAGE_MAP()

CDlgAlarmMan::Dialogs CDlgAlarmMan::DefaultDialogs()
{
    Dialogs dialogs;
    dialogs.editCondition = [](CDlgAlarmMan& manager, AlarmCondition& condition, const StockCodeInfo* stock,
                               bool change) {
        CDlgAlarmSet editor(&manager, condition, stock, &manager);
        editor.m_changeMode = change;
        return editor.DoModal() == IDOK;
    };
    dialogs.openSettings = [](CDlgAlarmMan& manager, int index, bool& sharedSound) {
        CDlgAlarmParamSet settings(nullptr, &manager.Conditions(), index, manager.Options(), &manager);
        if (settings.DoModal() != IDOK)
            return false;
        sharedSound = settings.m_shared;
        // Only the save-hits bit is changed here. The shared-sound choice goes back through the
        // reference, and OnSettings stores it.
        manager.SetOptions(settings.m_saveHits ? uint16_t(manager.Options() | kAlarmSaveHits)
                                               : uint16_t(manager.Options() & ~kAlarmSaveHits));
        return true;
    };
    dialogs.openAnalysis = [](CDlgAlarmMan& manager, const std::string* condition) {
        // A null name becomes an empty one, which the analysis dialog turns into its entry for all
        // conditions.
        CDlgAlarmAnalysis analysis(manager.Hits(), &manager, condition ? *condition : std::string());
        analysis.DoModal();
    };
    return dialogs;
}

CDlgAlarmMan::Dialogs& CDlgAlarmMan::NestedDialogs()
{
    // The set is built on first use and returned by reference, so replacing one of its functions
    // affects all later calls. An entry may be empty, which is why callers test it before calling.
    static Dialogs dialogs = DefaultDialogs();
    return dialogs;
}

CDlgAlarmMan::CDlgAlarmMan(CWnd* parent, std::string settingsFolder) : CQuorBaseDialog(IDD, parent)
{
    // The file names are appended directly, so the folder must end with a path separator.
    const std::string folder = settingsFolder.empty() ? GetSysPath(SysPathSetting) : std::move(settingsFolder);
    m_conditionPath = folder + "AlarmCondition.dat";
    m_infoPath = folder + "AlarmInfo.dat";
    RegisterAlarmBlockResources();
    // Creating the window runs OnInitDialog, which loads both files, so the paths must be set
    // before this call.
    Create(IDD, parent);
}

CDlgAlarmMan::~CDlgAlarmMan()
{
    // The timer has to be stopped while the window handle still exists, under the same id
    // OnInitDialog gave it.
    if (::IsWindow(m_hWnd)) {
        KillTimer(UINT_PTR(this));
        DestroyWindow();
    }
    SaveHits();
    if (Running()) {
        // The host's thread must be off the run list before it is freed.
        SendCompileData(kHostPause, 0);
        AlarmRunning = 0;
    }
    FreeRunList();
    // The global is cleared only if it points to this object, as a manager can also be constructed
    // without GetAlarmManager.
    if (g_alarmManager == this)
        g_alarmManager = nullptr;
}

BOOL CDlgAlarmMan::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SendCompileData(kHostRegister, reinterpret_cast<LPARAM>(this));
    // The fill methods return at once while the list controls have no window, so the lists are set
    // up before anything is loaded or filled.
    SetUpLists();
    LoadConditions();
    LoadHits();
    FillConditionList();
    FillHitList(true);
    // No row has been picked yet, so there is nothing to edit or delete.
    for (UINT id : {kEdit, kDelete, kDeleteHit})
        GetDlgItem(id)->EnableWindow(FALSE);
    // The object's address serves as timer id, and OnTimer uses it to tell this timer from others.
    // It fires every half second.
    SetTimer(UINT_PTR(this), 500);
    SelectConditionRow(0);
    return TRUE;
}

void CDlgAlarmMan::SetUpLists()
{
    m_conditionList.SubclassDlgItem(kConditionList, this);
    m_hitList.SubclassDlgItem(kHitList, this);
    m_images.Create(kImages, 16, 3, RGB(255, 255, 255));
    for (CListCtrl* list : {&m_conditionList, &m_hitList}) {
        list->SetExtendedStyle(LVS_EX_FULLROWSELECT);
        list->SetImageList(&m_images, LVSIL_SMALL);
    }
    alarm_manager::AddColumns(m_conditionList, alarm_manager::kConditionHeadings, alarm_manager::kConditionListWidths);
    alarm_manager::AddColumns(m_hitList, alarm_manager::kHitHeadings, alarm_manager::kHitListWidths);
}

void CDlgAlarmMan::LoadConditions()
{
    AlarmConditionFile file = ReadAlarmConditions(m_conditionPath);
    // The state found on reading is kept and handed to WriteAlarmFile when the conditions are
    // saved; hits do the same with their own state.
    m_conditionFileState = file.state;
    for (auto& condition : file.conditions)
        m_conditions.push_back(std::move(condition));
    RebuildRunList();
}

void CDlgAlarmMan::LoadHits()
{
    AlarmInfoFile file = ReadAlarmInfo(m_infoPath);
    m_infoFileState = file.state;
    // With no file, the hits and options keep their initial values; the state is already recorded
    // for the next save.
    if (file.state == AlarmFileState::kMissing)
        return;
    m_hits = std::move(file.hits);
    m_options = file.options;
    FillHitList(false);
}

void CDlgAlarmMan::SaveConditions()
{
    // A failed save is only logged, and the caller carries on as if it had succeeded.
    if (!WriteAlarmFile(m_conditionPath, FormatAlarmConditions(m_conditions), m_conditionFileState))
        WriteRunLog("Alarm conditions not saved to " + m_conditionPath);
}

void CDlgAlarmMan::SaveHits()
{
    if (!WriteAlarmFile(m_infoPath, FormatAlarmInfo(m_options, m_hits), m_infoFileState))
        WriteRunLog("Alarm hits not saved to " + m_infoPath);
}

// ---------------------------------------------------------------- run list

void CDlgAlarmMan::FreeRunList()
{
    // m_runList holds plain pointers to entries that m_runSlots owns, so the pointers go first and
    // are never left dangling.
    m_runList.clear();
    m_runSlots.clear();
}

void CDlgAlarmMan::BuildRunList()
{
    const int32_t today = alarm_manager::TodayAsNumber();
    for (const auto& condition : m_conditions) {
        // Entry and request are allocated separately so that their addresses stay put when
        // m_runSlots grows; m_runList and entry.request point at them.
        RunSlot slot{std::make_unique<AlarmRunEntry>(), std::make_unique<CalcRequest>()};
        CalcRequest& request = *slot.request;
        request.flags = 0x0010;
        // The request borrows the item and combination from the condition. Replacing or deleting
        // either one makes this pointer stale until the list is rebuilt.
        request.formula = condition->item.get();
        request.conditions = condition->combination.get();
        request.endDate = today;
        request.startDate = 0;

        AlarmRunEntry& entry = *slot.entry;
        entry.request = slot.request.get();
        // The activated flag is the lasting choice; the run entry and the watching flag are both
        // derived from it.
        const bool activated = condition->Is(kAlarmActivated);
        entry.enabled = activated ? 1 : 0;
        condition->flags = activated ? uint16_t(condition->flags | kAlarmWatching)
                                     : uint16_t(condition->flags & ~kAlarmWatching);
        entry.stocks = condition->stocks;
        entry.periodSeconds = AlarmCalcPeriod;
        entry.soundFile = condition->soundFile;
        // The pointer must be taken before the slot is moved, since the move leaves slot.entry
        // null.
        m_runList.push_back(slot.entry.get());
        m_runSlots.push_back(std::move(slot));
    }
}

// This frees the entries the host may be reading, so call it only with alarms stopped or inside
// Bracketed.
void CDlgAlarmMan::RebuildRunList()
{
    FreeRunList();
    BuildRunList();
}

void CDlgAlarmMan::Bracketed(const std::function<void()>& change)
{
    // The state is sampled once, so the resume always pairs with the pause even if the change
    // itself affects Running.
    const bool running = Running();
    if (running)
        SendCompileData(kHostPause, reinterpret_cast<LPARAM>(this));
    change();
    // The host gets the address of the vector, not a copy. The same vector object is reused after
    // a rebuild.
    if (running)
        SendCompileData(kHostResume, reinterpret_cast<LPARAM>(&m_runList));
}

void CDlgAlarmMan::SyncRunFlags()
{
    // Start calls this before it resumes the host, so the flags change while no calculation uses
    // them. The second bound covers a run list shorter than the conditions.
    for (size_t i = 0; i < m_conditions.size() && i < m_runList.size(); ++i) {
        AlarmCondition& condition = *m_conditions[i];
        const bool activated = condition.Is(kAlarmActivated);
        m_runList[i]->enabled = activated ? 1 : 0;
        condition.flags = activated ? uint16_t(condition.flags | kAlarmWatching)
                                    : uint16_t(condition.flags & ~kAlarmWatching);
    }
}

int CDlgAlarmMan::SetAlarmState(bool on, int index, bool keepActivated)
{
    // Index -1 stands for all conditions; any other index out of range changes nothing and returns
    // 0.
    if (index != -1 && (index < 0 || size_t(index) >= m_conditions.size()))
        return 0;
    // The range is half open: index 2 gives 2 to 3, so exactly one condition is touched.
    const size_t first = index == -1 ? 0 : size_t(index);
    const size_t end = index == -1 ? m_conditions.size() : first + 1;
    Bracketed([&] {
        for (size_t i = first; i < end; ++i) {
            uint16_t& flags = m_conditions[i]->flags;
            // With keepActivated only the watching flag changes. StopAlarms relies on this: the
            // activated flags survive, and SyncRunFlags turns the same conditions back on at the
            // next start.
            if (!keepActivated)
                flags = on ? uint16_t(flags | kAlarmActivated) : uint16_t(flags & ~kAlarmActivated);
            flags = on ? uint16_t(flags | kAlarmWatching) : uint16_t(flags & ~kAlarmWatching);
            if (i < m_runList.size())
                m_runList[i]->enabled = on ? 1 : 0;
        }
    });
    FillConditionList();
    return 1;
}

void CDlgAlarmMan::StartAlarms()
{
    // The caption doubles as state, because OnStartStop compares it to decide between starting and
    // stopping. It must stay identical to the text used there.
    SetDlgItemText(kStartStop, "关闭预警");
    // With no conditions the host has nothing to run, yet alarms still count as started. A
    // condition added later reaches the host through Bracketed.
    if (!m_runList.empty()) {
        SyncRunFlags();
        SendCompileData(kHostResume, reinterpret_cast<LPARAM>(&m_runList));
    }
    AlarmRunning = 1;
    // The list is refilled after AlarmRunning is set, because its status column depends on
    // Running.
    FillConditionList();
    GetDlgItem(kSettings)->EnableWindow(FALSE);
    UpdateConditionButtons(true);
}

void CDlgAlarmMan::StopAlarms()
{
    SetDlgItemText(kStartStop, "启动预警");
    SendCompileData(kHostPause, 0);
    SendCompileData(kHostStopSound, 0);
    AlarmRunning = 0;
    // This comes after AlarmRunning is cleared, so Bracketed sees stopped alarms and does not
    // resume the host that was just paused.
    SetAlarmState(false, -1, true);
    GetDlgItem(kSettings)->EnableWindow(TRUE);
    UpdateConditionButtons(true);
}

// ---------------------------------------------------------------- hits

LRESULT CDlgAlarmMan::RecordHit(AlarmHit* hostHit)
{
    // The index must point at an existing condition, since run list and conditions share their
    // order. A null hit or a bad index is refused with -1.
    if (!hostHit || hostHit->conditionIndex < 0 || size_t(hostHit->conditionIndex) >= m_conditions.size())
        return -1;
    AlarmCondition& condition = *m_conditions[size_t(hostHit->conditionIndex)];
    hostHit->conditionName = condition.name;
    // The manager stores its own copy, so the description filled in further down reaches only the
    // caller's record.
    m_hits.push_back(std::make_unique<AlarmHit>(*hostHit));
    FillHitList(true);

    ++condition.hitCount;
    // A condition without the keep-watching flag stops watching after its first hit. The caller
    // sees this in the returned flags; the run entry is not changed here.
    if (!condition.Is(kAlarmKeepWatching))
        condition.flags = uint16_t(condition.flags & ~kAlarmWatching);
    FillConditionList();
    // Only the alarm box shows the condition's text; the hit keeps its own.
    if (hostHit->description.empty())
        hostHit->description = GetUnionText(condition.combination.get());
    return condition.flags;
}

void CDlgAlarmMan::DeleteHits(bool all)
{
    if (all)
        m_hits.clear();
    else if (m_selectedHit >= 0 && size_t(m_selectedHit) < m_hits.size())
        m_hits.erase(m_hits.begin() + m_selectedHit);
    else
        return;
    // Deleting shifts the indexes of later hits, and the rows hold those indexes as item data. The
    // selection is therefore dropped and the list is filled anew.
    m_selectedHit = -1;
    FillHitList(false);
    GetDlgItem(kDeleteHit)->EnableWindow(FALSE);
}

// ---------------------------------------------------------------- conditions

int CDlgAlarmMan::FindCondition(const std::string& name) const
{
    // Names are compared without regard to case; the first match wins and -1 means none.
    for (size_t i = 0; i < m_conditions.size(); ++i)
        if (kx::EqualsNoCase(m_conditions[i]->name, name))
            return int(i);
    return -1;
}

void CDlgAlarmMan::AddCondition(const StockCodeInfo* stock)
{
    // The new condition stays local while the editor is open. Cancelling discards it and leaves
    // the run list untouched.
    auto condition = std::make_unique<AlarmCondition>();
    const auto& edit = NestedDialogs().editCondition;
    if (!edit || !edit(*this, *condition, stock, false)) {
        SelectConditionRow(m_selectedCondition >= 0 ? m_selectedCondition : 0);
        return;
    }
    // Only the insertion is bracketed, not the modal editor, so running alarms continue while the
    // user is typing.
    Bracketed([&] {
        m_conditions.push_back(std::move(condition));
        RebuildRunList();
    });
    FillConditionList();
    // A message can add a condition while the window is hidden; then neither selection nor focus
    // is moved.
    if (IsWindowVisible()) {
        SelectConditionRow(int(m_conditions.size()) - 1);
        m_conditionList.SetFocus();
    }
}

void CDlgAlarmMan::EditCondition()
{
    // The index is copied because a message can change m_selectedCondition while the modal editor
    // is open.
    const int index = m_selectedCondition;
    // A double click gets here without the edit button, so the running state is checked again.
    // Refusing it is also what allows the rebuild below without Bracketed.
    if (Running() || index < 0 || size_t(index) >= m_conditions.size())
        return;
    const auto& edit = NestedDialogs().editCondition;
    if (!edit || !edit(*this, *m_conditions[size_t(index)], nullptr, true))
        return;
    RebuildRunList();
    FillConditionList();
    SelectConditionRow(index);
}

void CDlgAlarmMan::DeleteCondition()
{
    if (m_selectedCondition < 0 || size_t(m_selectedCondition) >= m_conditions.size())
        return;
    Bracketed([&] {
        // Erasing frees the item and combination that the run request points to and moves later
        // conditions down by one. The rebuild must follow before the host resumes.
        m_conditions.erase(m_conditions.begin() + m_selectedCondition);
        RebuildRunList();
    });
    // After the last row is deleted the selection returns to the first one. On an empty list it
    // stays 0, which the size checks in the other methods reject.
    if (size_t(m_selectedCondition) >= m_conditions.size())
        m_selectedCondition = 0;
    FillConditionList();
    if (!m_conditions.empty())
        SelectConditionRow(m_selectedCondition);
}

LRESULT CDlgAlarmMan::AddStockToSelected(const StockCodeInfo* stock)
{
    // The result is -1 without a stock or a valid selection, 1 if the condition already holds the
    // stock, and 0 once it is added.
    if (!stock || m_selectedCondition < 0 || size_t(m_selectedCondition) >= m_conditions.size())
        return -1;
    AlarmCondition& condition = *m_conditions[size_t(m_selectedCondition)];
    for (const StockCodeInfo* held : condition.stocks)
        if (held == stock || alarm_manager::SameStockRecord(*held, *stock))
            return 1;
    Bracketed([&] {
        // Only the pointer is stored, so the stock record must live as long as the condition uses
        // it.
        condition.stocks.push_back(stock);
        RebuildRunList();
    });
    FillConditionList();
    return 0;
}

// ---------------------------------------------------------------- lists

void CDlgAlarmMan::FillConditionList()
{
    if (!::IsWindow(m_conditionList.m_hWnd))
        return;
    m_conditionList.DeleteAllItems();
    for (size_t i = 0; i < m_conditions.size(); ++i) {
        const AlarmCondition& condition = *m_conditions[i];
        const int row = int(i);
        m_conditionList.InsertItem(row, condition.name.c_str(),
                                   condition.Is(kAlarmActivated) ? alarm_manager::kImageActivated
                                                                 : alarm_manager::kImageScreened);
        // The condition index is stored with the row, and OnConditionClick reads it back from
        // there.
        m_conditionList.SetItemData(row, DWORD_PTR(i));
        m_conditionList.SetItemText(row, 1, AlarmConditionType(condition).c_str());
        // A condition with a block shows the block's name; otherwise the number of its stocks is
        // shown.
        const std::string stocks =
            condition.block.empty() ? kx::Format("%d支股票", int(condition.stocks.size())) : condition.block;
        m_conditionList.SetItemText(row, 2, stocks.c_str());
        m_conditionList.SetItemText(row, 3, kx::Format("%d", condition.hitCount).c_str());
        // The row reads as active only if the condition is watching and the alarms as a whole are
        // running.
        m_conditionList.SetItemText(row, 4,
                                    condition.Is(kAlarmWatching) && Running() ? "预警中..." : "预警停止");
    }
    // Clearing the rows lost the highlight, so it is put back for the remembered condition.
    if (m_selectedCondition >= 0 && m_selectedCondition < int(m_conditions.size()))
        m_conditionList.SetItemState(m_selectedCondition, LVIS_SELECTED, LVIS_SELECTED);
}

void CDlgAlarmMan::FillHitList(bool append)
{
    if (!::IsWindow(m_hitList.m_hWnd))
        return;
    if (!append)
        m_hitList.DeleteAllItems();
    // Filling starts at the current row count: with 5 rows and 7 hits, appending adds rows 5 and
    // 6. That is right only while hits were added at the end, so any removal needs a full refill.
    for (size_t i = size_t(m_hitList.GetItemCount()); i < m_hits.size(); ++i) {
        const AlarmHit& hit = *m_hits[i];
        const int row = int(i);
        // Bit 0 of the flags picks the image: 0 | 2 gives image 2, and 1 | 2 gives image 3.
        m_hitList.InsertItem(row, hit.stock.GetCodeString().c_str(), (hit.flags & 1) | alarm_manager::kImageRead);
        m_hitList.SetItemData(row, DWORD_PTR(i));
        m_hitList.SetItemText(row, 1, hit.conditionName.c_str());
        m_hitList.SetItemText(row, 2, hit.FormatTime().c_str());
    }
}

void CDlgAlarmMan::SelectConditionRow(int row)
{
    // A row outside the list is ignored and the former selection stays, which also covers row 0 of
    // an empty list.
    if (row < 0 || row >= m_conditionList.GetItemCount())
        return;
    m_selectedCondition = row;
    m_conditionList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_conditionList.EnsureVisible(row, FALSE);
}

void CDlgAlarmMan::UpdateConditionButtons(bool conditionsFocused)
{
    const bool conditionSelected = alarm_manager::SelectedRow(m_conditionList) >= 0;
    // Conditions can be edited or deleted only while alarms are stopped and their list is the one
    // in use. Deleting a hit does not depend on whether alarms run.
    const BOOL editable = conditionsFocused && conditionSelected && !Running();
    GetDlgItem(kEdit)->EnableWindow(editable);
    GetDlgItem(kDelete)->EnableWindow(editable);
    GetDlgItem(kDeleteHit)->EnableWindow(!conditionsFocused && alarm_manager::SelectedRow(m_hitList) >= 0);
}

void CDlgAlarmMan::OnConditionClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // A click on an empty area keeps the previous condition selected, whereas OnHitClick resets
    // its selection to -1.
    if (const int row = alarm_manager::SelectedRow(m_conditionList); row >= 0)
        m_selectedCondition = int(m_conditionList.GetItemData(row));
    UpdateConditionButtons(true);
}

void CDlgAlarmMan::OnConditionDoubleClick(NMHDR* header, LRESULT* result)
{
    // The click handler runs first so that the selection matches the row just clicked.
    OnConditionClick(header, result);
    EditCondition();
}

void CDlgAlarmMan::OnHitClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = alarm_manager::SelectedRow(m_hitList);
    m_selectedHit = row >= 0 ? int(m_hitList.GetItemData(row)) : -1;
    UpdateConditionButtons(false);
}

void CDlgAlarmMan::OnHitDoubleClick(NMHDR* header, LRESULT* result)
{
    OnHitClick(header, result);
    if (m_selectedHit < 0 || size_t(m_selectedHit) >= m_hits.size())
        return;
    // The record lives on the stack, so its address is valid only during the send.
    DragDataRecord record;
    record.stock = m_hits[size_t(m_selectedHit)]->stock;
    SendCompileDragData(g_msgCompileDragData, reinterpret_cast<LPARAM>(&record));
}

void CDlgAlarmMan::OnConditionRightClick(NMHDR* header, LRESULT* result)
{
    OnConditionClick(header, result);
    ShowMenu(0);
}

void CDlgAlarmMan::OnHitRightClick(NMHDR* header, LRESULT* result)
{
    OnHitClick(header, result);
    ShowMenu(1);
}

void CDlgAlarmMan::ShowMenu(int popup)
{
    CMenu menu;
    if (!menu.LoadMenu(kMenu))
        return;
    CMenu* items = menu.GetSubMenu(popup);
    if (!items)
        return;
    // Only the popup for conditions depends on the running state: stop is available while alarms
    // run, the other listed commands while they don't.
    if (popup == 0) {
        const UINT whileStopped = Running() ? MF_BYCOMMAND | MF_GRAYED : MF_BYCOMMAND | MF_ENABLED;
        for (UINT id : {kMenuStart, kMenuActivateAll, kMenuScreenAll, kMenuActivateCurrent, kMenuScreenCurrent,
                        kMenuEdit, kMenuAdd, kMenuDelete})
            items->EnableMenuItem(id, whileStopped);
        items->EnableMenuItem(kMenuStop, Running() ? MF_BYCOMMAND | MF_ENABLED : MF_BYCOMMAND | MF_GRAYED);
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The chosen entry comes back to this dialog as a command and ends in OnMenuCommand.
    items->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, cursor.x, cursor.y, this);
}

// ---------------------------------------------------------------- commands

void CDlgAlarmMan::OnMenuCommand(UINT id)
{
    using Action = void (*)(CDlgAlarmMan&);
    // Buttons and menu entries for the same action get separate rows that call the same method.
    static const struct {
        UINT id;
        Action run;
    } commands[] = {
        {kAdd, [](CDlgAlarmMan& d) { d.AddCondition(nullptr); }},
        {kMenuAdd, [](CDlgAlarmMan& d) { d.AddCondition(nullptr); }},
        {kEdit, [](CDlgAlarmMan& d) { d.EditCondition(); }},
        {kMenuEdit, [](CDlgAlarmMan& d) { d.EditCondition(); }},
        {kDelete, [](CDlgAlarmMan& d) { d.DeleteCondition(); }},
        {kMenuDelete, [](CDlgAlarmMan& d) { d.DeleteCondition(); }},
        {kDeleteHit, [](CDlgAlarmMan& d) { d.DeleteHits(false); }},
        {kMenuDeleteHit, [](CDlgAlarmMan& d) { d.DeleteHits(false); }},
        {kMenuDeleteAllHits, [](CDlgAlarmMan& d) { d.DeleteHits(true); }},
        {kStartStop, [](CDlgAlarmMan& d) { d.OnStartStop(); }},
        {kMenuStart, [](CDlgAlarmMan& d) {
             // The selected condition is activated first, and StartAlarms then starts it along
             // with those already activated.
             d.SetAlarmState(true, d.m_selectedCondition, false);
             d.StartAlarms();
         }},
        {kMenuStop, [](CDlgAlarmMan& d) { d.StopAlarms(); }},
        {kMenuActivateAll, [](CDlgAlarmMan& d) { d.SetAlarmState(true, -1, false); }},
        {kMenuScreenAll, [](CDlgAlarmMan& d) { d.SetAlarmState(false, -1, false); }},
        {kMenuActivateCurrent, [](CDlgAlarmMan& d) { d.SetAlarmState(true, d.m_selectedCondition, false); }},
        {kMenuScreenCurrent, [](CDlgAlarmMan& d) { d.SetAlarmState(false, d.m_selectedCondition, false); }},
        {kSettings, [](CDlgAlarmMan& d) { d.OnSettings(); }},
        {kAnalysis, [](CDlgAlarmMan& d) { d.OnAnalysis(); }},
        {kHide, [](CDlgAlarmMan& d) { d.OnHideConditions(); }},
        {kMenuClose, [](CDlgAlarmMan& d) { d.OnCancel(); }},
        {kMenuCloseHits, [](CDlgAlarmMan& d) { d.OnCancel(); }},
    };
    // An id inside the mapped ranges but without a row here is ignored.
    for (const auto& command : commands)
        if (command.id == id) {
            command.run(*this);
            return;
        }
}

void CDlgAlarmMan::OnStartStop()
{
    std::string text;
    GetDlgItemText(kStartStop, text);
    if (text == "启动预警")
        StartAlarms();
    else
        StopAlarms();
}

void CDlgAlarmMan::OnSettings()
{
    const int index = m_selectedCondition;
    // Both a remembered index and a highlighted row are required, because the remembered one can
    // outlast the highlight.
    if (index < 0 || size_t(index) >= m_conditions.size() || alarm_manager::SelectedRow(m_conditionList) < 0) {
        ::MessageBox(m_hWnd, "请先选择一个预警条件!", "提示...", MB_ICONINFORMATION);
        return;
    }
    bool sharedSound = false;
    const auto& open = NestedDialogs().openSettings;
    if (!open || !open(*this, index, sharedSound))
        return;
    m_options = sharedSound ? uint16_t(m_options | kAlarmSharedSound) : uint16_t(m_options & ~kAlarmSharedSound);
    // A shared sound updates all run entries, otherwise only the selected one: index 2 gives the
    // range 2 to 3. Entries are changed in place without pausing the host, which fits because
    // StartAlarms disables the settings button.
    const size_t first = sharedSound ? 0 : size_t(index);
    const size_t end = sharedSound ? m_runList.size() : std::min(m_runList.size(), first + 1);
    for (size_t i = first; i < end; ++i) {
        m_runList[i]->periodSeconds = AlarmCalcPeriod;
        m_runList[i]->soundFile = m_conditions[i]->soundFile;
    }
    m_conditionList.SetFocus();
    SelectConditionRow(index);
}

void CDlgAlarmMan::OnAnalysis()
{
    // Without a dialog function the command does nothing.
    if (const auto& open = NestedDialogs().openAnalysis)
        open(*this, nullptr);
}

void CDlgAlarmMan::OnHideConditions()
{
    std::string text;
    GetDlgItemText(kHide, text);
    // As with the start button, the caption holds the state, so both texts must match those
    // compared here.
    const bool hide = text == "隐藏条件";
    SetDlgItemText(kHide, hide ? "显示条件" : "隐藏条件");
    for (UINT id : {kConditionList, kAdd, kDelete, kEdit})
        GetDlgItem(id)->ShowWindow(hide ? SW_HIDE : SW_SHOW);
    CRect conditions, hits;
    // A hidden window keeps its rectangle, so the list of conditions still supplies the position
    // when it is shown again. The rectangles are in screen coordinates and must be converted
    // before MoveWindow.
    m_conditionList.GetWindowRect(&conditions);
    m_hitList.GetWindowRect(&hits);
    ScreenToClient(&conditions);
    ScreenToClient(&hits);
    const int gap = conditions.Height() + alarm_manager::kListGap;
    hits.top = hide ? conditions.top : conditions.bottom + alarm_manager::kListGap;
    hits.bottom += hide ? gap : -gap;
    hits.left = conditions.left;
    hits.right = conditions.left + conditions.Width();
    m_hitList.MoveWindow(&hits);
}

void CDlgAlarmMan::OnTimer(UINT_PTR id)
{
    if (id != UINT_PTR(this)) {
        CQuorBaseDialog::OnTimer(id);
        return;
    }
    // The count is read from the first run entry only, and the title is left alone while the
    // window is hidden.
    if (!m_runList.empty() && IsWindowVisible())
        SetWindowText(kx::Format("预警管理 - 共进行%d次计算", m_runList.front()->passCount).c_str());
}

void CDlgAlarmMan::OnShowWindow(BOOL show, UINT status)
{
    CQuorBaseDialog::OnShowWindow(show, status);
    // Showing refills both lists completely, since a row's image is chosen when the row is
    // inserted.
    if (show) {
        FillConditionList();
        FillHitList(false);
        SelectConditionRow(0);
        return;
    }
    // Hiding clears bit 0 of each hit, so hits already seen get image 2 instead of 3 the next time
    // the list is filled.
    for (const auto& hit : m_hits)
        hit->flags = uint16_t(hit->flags & ~1u);
}

void CDlgAlarmMan::OnCancel()
{
    // Closing saves the conditions and only hides the window; the object and its hits stay in
    // memory.
    SaveConditions();
    SendCompileData(kHostPause, 1);
    AnimateShowWindow(SW_HIDE);
}

LRESULT CDlgAlarmMan::OnCompileData(WPARAM code, LPARAM argument)
{
    // What the argument points to depends on the code. The string pointer is formed here but read
    // only in the cases that receive a name.
    const auto* name = reinterpret_cast<const std::string*>(argument);
    switch (code) {
    case kRecordHit:
        return RecordHit(reinterpret_cast<AlarmHit*>(argument));
    case kAddStock:
        return AddStockToSelected(reinterpret_cast<const StockCodeInfo*>(argument));
    case kAddConditionFor:
        if (!argument)
            return -1;
        AddCondition(reinterpret_cast<const StockCodeInfo*>(argument));
        return 1;
    case kSelectCondition:
        // The index is stored unchecked; the methods that use it test its range themselves.
        m_selectedCondition = int(argument);
        return 1;
    case kNameExists:
        if (!name || name->empty())
            return -1;
        return FindCondition(*name) >= 0 ? 1 : 0;
    case kShow:
        // A nonzero argument shows nothing and just returns 1.
        if (argument == 0)
            AnimateShowWindow(SW_SHOWNORMAL);
        return 1;
    case kStartWithSelected:
        // Going through the command table gives the message the same effect as the menu entry.
        OnMenuCommand(kMenuStart);
        return 1;
    case kAnalyseCondition:
        if (!name)
            return 0;
        if (const auto& open = NestedDialogs().openAnalysis)
            open(*this, name);
        return 1;
    case kActivateNamed:
    case kScreenNamed: {
        const int index = name ? FindCondition(*name) : -1;
        // An unknown name must be stopped here, because SetAlarmState would take -1 as all
        // conditions.
        return index < 0 ? 0 : SetAlarmState(code == kActivateNamed, index, false);
    }
    default:
        return 1;
    }
}

// ---------------------------------------------------------------- the one manager

CDlgAlarmMan* GetAlarmManager(CWnd* parent)
{
    // The parent counts only on the first call. The global is set after the constructor has
    // returned, so code running inside the constructor must not call this function or it would
    // create a second manager.
    if (!g_alarmManager)
        g_alarmManager = new CDlgAlarmMan(parent);
    return g_alarmManager;
}

CDlgAlarmMan* OpenAlarmManager(CWnd* parent)
{
    CDlgAlarmMan* manager = GetAlarmManager(parent);
    manager->AnimateShowWindow(SW_SHOWNORMAL);
    return manager;
}

// The destructor resets the global, so a second call deletes null, which does nothing, and a later
// GetAlarmManager creates a new manager.
void ReleaseAlarmManager() { delete g_alarmManager; }
