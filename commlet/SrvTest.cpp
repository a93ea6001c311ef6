/*
 * Tests a list of quote servers by logging in to all of them at once, grades the time taken, sorts
 * the rows and stores them in that order. RunServerTest fills g_call before it creates the dialog,
 * which takes from it where the rows come from and where they go. The constructor posts IDOK,
 * which leads to StartTest; notices from the connections finish the rows, while OnTimer counts,
 * applies the limit and detects the end. A position in m_rows equals the position in the list
 * control, and the status updates depend on that. It also supplies the table of library entry
 * points that the test connections are bound to.
 */
#include "SrvTest.h"

#include "CommManager.h"
#include "CommletApp.h"
#include "CommletResources.h"
#include "Session.h"
#include "SettingsAccess.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommDllApi.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ComboBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace commlet {

namespace {

constexpr UINT_PTR kTestTimer = 0x5E57;
// Windows raises so short a period to its own timer minimum, so the ticks are slower than the
// value suggests.
constexpr UINT kTestTimerMs = 1;
constexpr int kIdServers = 11018;
constexpr int kIdLimitBox = 11005;
constexpr int kIdLimitEdit = 11041;
constexpr int kIdCloseWhenDone = 11014;
constexpr int kIdOwnerCombo = 1068;
constexpr int kMarketKeyQuote = 1;
constexpr uint16_t kTestConnectFlags = 0x1000;
// Used when a list file value has no colon and thus no port.
constexpr uint16_t kListFileDefaultPort = 9999;
constexpr size_t kMaxRowText = 128;
constexpr const char* kListSection = "行情服务地址";
constexpr const char* kTestText = "测试";
constexpr const char* kStopText = "停止";
constexpr const char* kConnectFailed = "连接站点失败";
constexpr const char* kStopped = "终止测试";

// Whole seconds, so a login that starts and ends within the same second counts as 0.
int64_t SystemSeconds() { return int64_t(std::time(nullptr)); }
CSrvTest::Clock g_clock = SystemSeconds;

// The one test that can run, as its caller set it up.
struct ServerTestCall {
    // In settings mode the combo box on this window is refilled with the sorted servers; it may be
    // null.
    CWnd* owner = nullptr;
    std::string listFile;
    int flags = 0;
    // Non-null selects list file mode, both for filling the rows and for saving them.
    HWND combo;
    // Set as the window goes away; it ends the message loop in RunServerTest.
    bool done = false;
    // The owner slot of the dialog. While it is set, another call shows this window instead of
    // starting a second test.
    CQuorBaseDialog* window = nullptr;
};
ServerTestCall g_call;

const UINT g_testCommMessage = RegisterWindowMessage(kCommDataMessageName);

std::string CutText(const std::string& text) { return text.substr(0, std::min(text.size(), kMaxRowText)); }

} // namespace

// The bounds are tested in rising order, so each grade needs just its upper one: 7 seconds fails
// <= 5, passes <= 10 and gives 一般.
const char* SpeedGrade(int64_t seconds)
{
    if (seconds <= 0)
        return "最快 (<=0)";
    if (seconds <= 5)
        return "较快 (>0 <=5)";
    if (seconds <= 10)
        return "一般 (>5 <=10)";
    if (seconds <= 15)
        return "较慢 (>10 <=15)";
    return "最慢 (>15)";
}

namespace {

// Fills the table with captureless lambdas that forward to this library's CommManager(). commInit
// does no work and reports 1, and the sendFile entry deletes the session and returns 0.
CommExports MakeLibraryCommExports()
{
    CommExports exports;
    exports.commInit = [](const char*, ConnectParams*) { return 1; };
    exports.connect = [](ConnectParams* params) { return CommManager().Connect(params, 0, nullptr, {}); };
    exports.isConnect = [](uint32_t handle) { return CommManager().IsConnect(handle); };
    exports.disconnect = [](uint32_t handle) { return CommManager().Disconnect(handle); };
    exports.sendData = [](uint32_t handle, const void* data, int length) {
        return CommManager().SendData(handle, data, length);
    };
    exports.sendFile = [](uint32_t handle, int) {
        CommManager().DeleteSession(handle);
        return 0;
    };
    exports.getLastError = [](char* buffer, int size) { return CommManager().GetLastError(buffer, size); };
    exports.getConnectStatus = [](uint32_t handle, int) { return CommManager().GetConnectStatus(handle); };
    return exports;
}

} // namespace

const CommExports& LibraryCommExports()
{
    // Built on the first call and kept for the life of the program, so the address handed to
    // SetCommExportsOverride stays valid.
    static const CommExports exports = MakeLibraryCommExports();
    return exports;
}

void CSrvTest::SetClock(Clock clock) { g_clock = clock ? clock : SystemSeconds; }

BEGIN_MESSAGE_MAP(CSrvTest, CQuorBaseDialog)
    ON_WM_TIMER()
    ON_COMMAND(kIdLimitBox, &CSrvTest::OnLimitBox)
    ON_REGISTERED_MESSAGE(g_testCommMessage, &CSrvTest::OnCommNotify)
END_MESSAGE_MAP()

CSrvTest::CSrvTest(CWnd* parent, CQuorBaseDialog** ownerRef) : CQuorBaseDialog(kIdDialogSrvTest, parent)
{
    // Without an owner slot no window is created here.
    if (!ownerRef)
        return;
    CommletResourceScope resources;
    // The slot must name the dialog before Create, since messages already arrive during it; a
    // failure clears it again for RunServerTest to see.
    m_ppOwnerRef = ownerRef;
    *ownerRef = this;
    if (!Create(kIdDialogSrvTest, parent)) {
        *ownerRef = nullptr;
        return;
    }
    AnimateShowWindow(SW_SHOW);
    // Posted rather than called, so the test starts from the message loop after the constructor
    // has returned.
    PostMessage(WM_COMMAND, IDOK);
}

// Rows already ended by OnCancel have no test left, and EndRowTest does nothing for them.
CSrvTest::~CSrvTest()
{
    for (Row& row : m_rows)
        EndRowTest(row);
}

BOOL CSrvTest::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kIdServers, this);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 248);
    m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
    m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 52);  // five digits in this font
    m_list.InsertColumn(3, "测试状态", LVCFMT_LEFT, 90);
    m_images.Create(kIdBitmapRowMarker, 16, 1, RGB(255, 255, 255));
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    // This runs inside the constructor, so g_call must be complete before the dialog is created.
    // Non-zero flags without a combo box leave the list empty.
    if (g_call.combo)
        FillFromListFile();
    else if (g_call.flags == 0)
        FillFromSettings();
    CenterWindow();
    return TRUE;
}

void CSrvTest::FillFromListFile()
{
    std::vector<std::string> keys;
    ReadProfileSectionNames(kListSection, keys, g_call.listFile.c_str());
    for (const std::string& key : keys) {
        const std::string value = ReadProfileStringGrow(kListSection, key.c_str(), "", g_call.listFile.c_str());
        if (value.empty())
            continue;
        const size_t colon = value.find(':');
        Row row;
        row.name = CutText(ShortName(key));
        // A value of "host:8601" gives the address host and port 8601. Without a colon the whole
        // value is the address and the port is 9999.
        row.address = CutText(value.substr(0, colon));
        row.port = colon == std::string::npos ? kListFileDefaultPort
                                              : uint16_t(std::strtoul(value.c_str() + colon + 1, nullptr, 10));
        AddServerRow(std::move(row), true);
    }
}

void CSrvTest::FillFromSettings()
{
    const std::string current = GetCurrentServer(kMarketQuote);
    std::vector<std::string> sections;
    CommletApp().GetServerNames(sections, kMarketQuote);
    for (const std::string& section : sections) {
        ServerRecord record{};
        // An entry that cannot be read gets no row; SaveToSettings skips it in the same way and so
        // leaves it in place.
        if (!CommletApp().ReadServerRecord(section.c_str(), record, kMarketQuote))
            continue;
        Row row;
        // The full section name is kept beside the short one, because SaveToSettings finds the
        // stored record by it.
        row.entryKey = section;
        row.name = ShortName(section);
        row.address = RecordText(record.address);
        row.port = record.port;
        AddServerRow(std::move(row), kx::EqualsNoCase(section, current));
    }
}

void CSrvTest::AddServerRow(Row row, bool select)
{
    const int index = m_list.InsertItem(m_list.GetItemCount(), row.name.c_str(), -1);
    m_list.SetItemText(index, 1, row.address.c_str());
    m_list.SetItemText(index, 2, kx::Format("%i", row.port).c_str());
    m_list.SetItemText(index, 3, row.status.c_str());
    // The row is moved last, after its texts have gone to the list. Appending to both containers
    // keeps their positions equal, which SetRowStatus needs.
    m_rows.push_back(std::move(row));
    if (select) {
        m_list.EnsureVisible(index, FALSE);
        m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.SetSelectionMark(index);
    }
}

// The skinned button paints its text itself: it must be told the text changed.
void CSrvTest::SetButtonText(const char* text)
{
    SetDlgItemText(IDOK, text);
    if (CWnd* button = GetDlgItem(IDOK))
        button->Invalidate();
}

void CSrvTest::OnLimitBox() { GetDlgItem(kIdLimitEdit)->EnableWindow(IsDlgButtonChecked(kIdLimitBox)); }

void CSrvTest::OnOK()
{
    std::string text;
    GetDlgItemText(IDOK, text);
    // The button's label is the state: 测试 starts a test, anything else stops the one running. Each
    // path that ends a test must therefore put the label back.
    if (text != kTestText)
        StopTest();
    else
        StartTest();
}

void CSrvTest::StartTest()
{
    SetButtonText(kStopText);
    KillTimer(kTestTimer);
    SetTimer(kTestTimer, kTestTimerMs, nullptr);
    m_timerRunning = true;
    // While a row runs, its result counts timer ticks, and OnTimer compares the limit with that
    // count. 0 means no limit.
    m_timeLimit = IsDlgButtonChecked(kIdLimitBox) ? int32_t(GetDlgItemInt(kIdLimitEdit)) : 0;
    for (Row& row : m_rows) {
        // A repeated test first drops the row's old connection, so its late notices no longer
        // match a row.
        EndRowTest(row);
        row.test = StartRowTest(row);
    }
}

void CSrvTest::StopTest()
{
    SetButtonText(kTestText);
    KillTimer(kTestTimer);
    m_timerRunning = false;
    // Finishing with a text marks the row as failed, so stopped rows sort behind the ones that
    // logged in.
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].test && m_rows[i].test->state == RowState::Running)
            Finish(i, kStopped);
    // A stopped row's connection is not needed any more.
    for (Row& row : m_rows)
        if (row.test && row.test->manager)
            row.test->manager.reset();
    // The managers are gone by now but the RowTest objects remain, as the sort reads their
    // results. Saving comes after the sort because it writes the rows in their present order.
    SortRows();
    SaveResults();
}

// Opens a login for one row and returns null when no connection handle came of it; the local
// manager is then destroyed on return. Such a row stays without a test and is skipped by the
// timer.
std::unique_ptr<CSrvTest::RowTest> CSrvTest::StartRowTest(const Row& row)
{
    ExplicitLogin login{};
    SetRecordText(login.address, row.address);
    login.port = row.port;
    // A manager for each row lets the same market be connected to many servers at once.
    auto manager = std::make_unique<CCommDataManager>();
    manager->SetTimersEnabled(false);
    // The connection binds the library's entry points when the entry is opened.
    SetCommExportsOverride(&LibraryCommExports());
    manager->OpenMarketConnections(m_hWnd, true, false, false, false, false, false, true, &login);
    SetCommExportsOverride(nullptr);
    manager->ConnectMarket(kMarketKeyQuote, &login, uint16_t(g_call.flags | kTestConnectFlags));
    CCommConnection* connection = manager->GetConnection(kMarketKeyQuote);
    if (!connection || !connection->HasHandle())
        return nullptr;
    auto test = std::make_unique<RowTest>();
    // The clock is read after the connect call, so time spent inside that call is not part of the
    // result.
    test->start = g_clock();
    test->manager = std::move(manager);
    return test;
}

// Finds the row through its live manager, so notices for rows whose manager was reset are dropped.
// The pointer must not be kept across a sort, which moves the rows.
CSrvTest::Row* CSrvTest::RowOfSession(uint32_t handle)
{
    for (Row& row : m_rows)
        if (row.test && row.test->manager)
            if (CCommConnection* connection = row.test->manager->GetConnection(kMarketKeyQuote);
                connection && connection->IsHandle(handle))
                return &row;
    return nullptr;
}

// Pointer arithmetic on the vector's storage: the argument must be an element of m_rows, not a
// copy.
size_t CSrvTest::IndexOf(const Row& row) const { return size_t(&row - m_rows.data()); }

// The row must have a test. The result field changes its meaning here: a text makes it kFailed, a
// finished row gets its seconds, and a running row counts ticks. A start at 100 and an end at 107
// store 7 and show the grade for 7 seconds.
void CSrvTest::SetRowStatus(size_t index, const std::string& text)
{
    RowTest& test = *m_rows[index].test;
    std::string shown = text;
    if (!text.empty()) {
        test.result = kFailed;
    } else if (test.state == RowState::Finished) {
        test.result = int32_t(test.end - test.start);
        shown = SpeedGrade(test.end - test.start);
    } else {
        // Shows the count before raising it: a result of 4 appears as "4 " and becomes 5.
        shown = kx::Format("%i ", test.result++);
    }
    m_rows[index].status = shown;
    m_list.SetItemText(int(index), 3, shown.c_str());
}

void CSrvTest::Finish(size_t index, const std::string& text)
{
    RowTest& test = *m_rows[index].test;
    // State and end time are set first, because SetRowStatus reads both to work out the grade.
    test.state = RowState::Finished;
    test.end = g_clock();
    SetRowStatus(index, text);
}

LRESULT CSrvTest::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (wParam != 0 || !notify)
        return 0;
    Row* row = RowOfSession(notify->handle);
    if (!row)
        return 0;
    const size_t index = IndexOf(*row);
    switch (notify->kind) {
    case kNotifyLoginRefused: {
        const char* text = notify->size >= 24 ? static_cast<const char*>(notify->text) : nullptr;
        // A missing or empty text from the server is replaced, since an empty one would make
        // Finish record a success.
        Finish(index, text && *text ? text : kConnectFailed);
        return 0;
    }
    case kNotifyLoginAccepted:
        Finish(index, "");
        // The row is finished before the disconnect, so a closing notice that follows finds it
        // finished and does not turn the success into a failure.
        if (CCommConnection* live = row->test->manager->FindLiveConnection(kMarketKeyQuote))
            live->Disconnect();
        return 1;
    case kNotifyClosed:
        if (row->test->state != RowState::Finished)
            Finish(index, kConnectFailed);
        return 0;
    default:
        return 0;
    }
}

// Ends a test in stages over several ticks: first while rows are still running, then while
// connections are being closed, and last the sort and the reset of the button.
void CSrvTest::OnTimer(UINT_PTR id)
{
    if (id != kTestTimer) {
        CQuorBaseDialog::OnTimer(id);
        return;
    }
    bool pending = false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        RowTest* test = m_rows[i].test.get();
        if (!test || test->state == RowState::Finished)
            continue;
        // Set before the limit is applied, so a row that runs out on this tick still delays the
        // end to a later one.
        pending = true;
        SetRowStatus(i, "");
        if (m_timeLimit > 0 && test->result > m_timeLimit)
            Finish(i, kStopped);
    }
    if (pending)
        return;
    bool closing = false;
    for (Row& row : m_rows) {
        if (!row.test || !row.test->manager)
            continue;
        CCommConnection* live = row.test->manager->FindLiveConnection(kMarketKeyQuote);
        if (live && live->HasHandle()) {
            live->Disconnect();
            closing = true;
        }
    }
    // Waits for another tick after asking connections to close; the test ends on a tick that finds
    // none with a handle.
    if (closing)
        return;
    KillTimer(kTestTimer);
    m_timerRunning = false;
    SortRows();
    SetButtonText(kTestText);
    // This comes last because OnCancel may destroy the window, after which no member may be
    // touched.
    if (IsDlgButtonChecked(kIdCloseWhenDone))
        OnCancel();
}

void CSrvTest::SortRows()
{
    // Rows without a test (their connection could not be made) sort by no result: after all others.
    auto key = [](const Row& row) { return row.test ? int64_t(row.test->result) : int64_t(kFailed) + 1; };
    // The stable sort keeps equal rows in their former order: results 7, 0 and 7 become 0, 7 and 7
    // with the two sevens as they were. The list must be redrawn at once so that its positions
    // match m_rows again.
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
    ShowRows();
}

void CSrvTest::ShowRows()
{
    m_list.DeleteAllItems();
    for (const Row& row : m_rows) {
        const int index = m_list.InsertItem(m_list.GetItemCount(), row.name.c_str(), -1);
        m_list.SetItemText(index, 1, row.address.c_str());
        m_list.SetItemText(index, 2, kx::Format("%i", row.port).c_str());
        m_list.SetItemText(index, 3, row.status.c_str());
    }
}

// Closes the row's manager and then drops its result; a row without a test is left as it is.
void CSrvTest::EndRowTest(Row& row)
{
    if (row.test)
        row.test->manager.reset();
    row.test.reset();
}

// Uses the same choice of mode as OnInitDialog. SaveToSettings reads the first row, so it must not
// run without rows.
void CSrvTest::SaveResults()
{
    if (g_call.combo)
        SaveToListFile();
    else if (g_call.flags == 0 && !m_rows.empty())
        SaveToSettings();
}

void CSrvTest::SaveToListFile()
{
    // The combo box belongs to the caller's window and may be gone by now; the file is then left
    // untouched too.
    if (!IsWindow(g_call.combo))
        return;
    const char* file = g_call.listFile.c_str();
    ::SendMessage(g_call.combo, CB_RESETCONTENT, 0, 0);
    // The old section goes first, so the loop writes the entries in sorted order instead of
    // updating them where they stood.
    WriteProfileStringTo(kListSection, nullptr, nullptr, file);
    for (const Row& row : m_rows) {
        ::SendMessage(g_call.combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name.c_str()));
        // The same address and port form that FillFromListFile splits; a port that was defaulted
        // is now written out.
        const std::string value = row.address + ":" + kx::Format("%i", row.port);
        WriteProfileStringTo(kListSection, row.name.c_str(), value.c_str(), file);
    }
    if (::SendMessage(g_call.combo, CB_GETCOUNT, 0, 0) > 0)
        ::SendMessage(g_call.combo, CB_SETCURSEL, 0, 0);
}

void CSrvTest::SaveToSettings()
{
    // The rows are sorted when a test ends, so the front one is then the fastest and becomes the
    // current server.
    SetCurrentServer(kMarketQuote, ShortName(m_rows.front().entryKey));
    // Each row takes its own entry back, so servers of one short name all survive.
    std::map<std::string, ServerRecord> copies;
    std::vector<std::string> sections;
    CommletApp().GetServerNames(sections, kMarketQuote);
    // All readable entries are copied and deleted before the first is written back, because the
    // new order comes from writing them again one after another.
    for (const std::string& section : sections) {
        ServerRecord record{};
        if (CommletApp().ReadServerRecord(section.c_str(), record, kMarketQuote)) {
            copies[section] = record;
            DeleteSettingsSection(section);
        }
    }
    CComboBox* combo = nullptr;
    // The owner may be null or its window already destroyed; the settings are then still saved,
    // just without refilling a combo box.
    if (g_call.owner && g_call.owner->m_hWnd)
        combo = static_cast<CComboBox*>(g_call.owner->GetDlgItem(kIdOwnerCombo));
    if (combo)
        combo->ResetContent();
    for (const Row& row : m_rows) {
        // A row whose entry was not found in the pass above has no record to write and is left out
        // of the combo box as well.
        const auto copy = copies.find(row.entryKey);
        if (copy == copies.end())
            continue;
        CommletApp().WriteServerRecord(row.entryKey.c_str(), copy->second);
        if (combo)
            combo->AddString((row.name + "(" + row.address + ")").c_str());
    }
    if (combo && combo->GetCount() > 0)
        combo->SetCurSel(0);
}

void CSrvTest::OnCancel()
{
    SaveResults();
    // The connections send their notices to this window, so they end before it is destroyed.
    for (Row& row : m_rows)
        EndRowTest(row);
    if (m_ppOwnerRef)
        DestroyWindow();
    else
        CQuorBaseDialog::OnCancel();
}

// The window pointer is the owner slot: the base clears it as it deletes
// the window, which it does only while the slot still names it.
void CSrvTest::BeforePostNcDestroy() { g_call.done = true; }

// Returns 0 only when a combo box comes without a list file. A test already open, or a window that
// could not be created, also returns 1, so the value does not tell whether a test ran.
int RunServerTest(CWnd* owner, const char* listFile, int flags, HWND combo)
{
    // The loop below keeps handling messages, so a second call can arrive while the first still
    // waits; it must not overwrite g_call.
    if (g_call.window) {
        g_call.window->AnimateShowWindow(SW_SHOWNORMAL);
        return 1;
    }
    if (!listFile && combo)
        return 0;
    g_call.owner = owner;
    g_call.done = false;
    g_call.combo = combo;
    if (listFile)
        g_call.listFile = listFile;
    g_call.flags = flags;
    // No pointer is kept here, as the base class deletes the object when its window goes.
    new CSrvTest(nullptr, &g_call.window);
    if (!g_call.window)
        return 1;
    KxPumpMessagesUntil([] { return g_call.done; }, INFINITE);
    return 1;
}

} // namespace commlet
