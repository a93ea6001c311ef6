/*
 * Measures how long a login takes at the servers of each market that has more than one, and can
 * reorder the stored entries by the outcome. OnStart opens one connection per tested market in the
 * dialog's own manager; the markets run side by side, the servers of one market in turn.
 * TestNextServer stores a Result and connects, OnCommNotify or OnTimer finishes it, and
 * PrepareNext puts the next server into the same connection. m_pendingMarkets counts the markets
 * still at work, and the summary appears when it reaches 0. OnCancel writes the new order only in
 * that state. The server counts must be taken before OnStart, which relies on them.
 */
#include "SpeedTestDlg.h"

#include "CommletApp.h"
#include "CommletResources.h"
#include "SettingsAccess.h"
#include "SrvTest.h"

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CommDllApi.h>
#include <TextTools.h>

#include <commlet/Commlet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace commlet {

namespace {

// Registering the same string gives the same message number everywhere in the session, so the
// sender and this dialog agree on it without a fixed constant.
const UINT g_speedCommMessage = RegisterWindowMessage(kCommDataMessageName);

enum : int {
    kSpeedIdStart = 11034,
    kSpeedIdStatus = 11033,
    kSpeedIdResults = 11030,
    kSpeedIdSaveFastest = 11005,
    kSpeedIdWait = 11032,
};
constexpr int kMarketCount = 6;
constexpr int kLinePadPixels = 150;
// In milliseconds: a login that took this long or longer is not ranked and is written back with
// the unreachable servers.
constexpr int32_t kNoFastestBeyond = 5000000;
constexpr const char* kRefusedWithoutText = "不能够连接到服务器,请确认地址、端口是否正确！";

DWORD SystemTick() { return GetTickCount(); }
CSpeedTestDlg::TickSource g_tick = SystemTick;

// Refused yields an empty text because AddResultLine prints the server's own message for that
// state.
const char* StateText(CSpeedTestDlg::ResultState state)
{
    switch (state) {
    case CSpeedTestDlg::ResultState::NotTested: return "未测试";
    case CSpeedTestDlg::ResultState::LoggedIn: return ">>";
    case CSpeedTestDlg::ResultState::TimedOut: return "测试失败";
    case CSpeedTestDlg::ResultState::CannotStart: return "测试错误";
    case CSpeedTestDlg::ResultState::Refused: break;
    }
    return "";
}

std::string EntryKeyOf(const CCommConnection& connection) { return RecordText(connection.Params().key); }

} // namespace

IMPLEMENT_DYNAMIC(CSpeedTestDlg, CQuorBaseDialog)

BEGIN_MESSAGE_MAP(CSpeedTestDlg, CQuorBaseDialog)
    ON_COMMAND(kSpeedIdStart, &CSpeedTestDlg::OnStart)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_REGISTERED_MESSAGE(g_speedCommMessage, &CSpeedTestDlg::OnCommNotify)
END_MESSAGE_MAP()

void CSpeedTestDlg::SetTickSource(TickSource source) { g_tick = source ? source : SystemTick; }

// The owner's slot is filled before Create, so it already names the dialog while OnInitDialog
// runs. If Create fails the slot is cleared, which is how RunSpeedTestWindow notices and deletes
// the object.
CSpeedTestDlg::CSpeedTestDlg(CWnd* parent, CQuorBaseDialog** ownerRef)
    : CQuorBaseDialog(kIdDialogSpeedTest, parent), m_manager(std::make_unique<CCommDataManager>())
{
    // Entries reconnect on their own timers; the test decides every connect.
    m_manager->SetTimersEnabled(false);
    CommletResourceScope resources;
    m_ppOwnerRef = ownerRef;
    if (ownerRef)
        *ownerRef = this;
    if (!Create(kIdDialogSpeedTest, parent) && ownerRef)
        *ownerRef = nullptr;
}

CSpeedTestDlg::~CSpeedTestDlg() = default;

BOOL CSpeedTestDlg::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    m_resultList.SubclassDlgItem(kSpeedIdResults, this);
    CommletApp().ReadSiteCommon(m_site);
    // This runs inside the constructor's Create call, so a wait set by PrepareAutomatic comes
    // later and is not overwritten. A wait of 0 means that no timer is set for a single server.
    m_waitSeconds = 0;
    SetDlgItemInt(kSpeedIdWait, 0);
    CheckDlgButton(kSpeedIdSaveFastest, m_saveFastest ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

void CSpeedTestDlg::CountServers()
{
    std::vector<std::string> names;
    for (int market = 1; market <= kMarketCount; ++market)
        m_serverCounts[market - 1] = CommletApp().GetServerNames(names, market);
}

// Markets with one server or none add nothing to the total: counts of 3, 1, 0, 2, 0 and 0 give 5.
int CSpeedTestDlg::PrepareAutomatic(int waitSeconds)
{
    m_waitSeconds = waitSeconds;
    SetDlgItemInt(kSpeedIdWait, UINT(waitSeconds));
    CountServers();
    int total = 0;
    for (int market = 1; market <= kMarketCount; ++market)
        if (IsTested(market))
            total += m_serverCounts[market - 1];
    return total;
}

void CSpeedTestDlg::StartAutomatic()
{
    CountServers();
    OnStart();
}

// m_pendingMarkets starts at 6, so a test that has not been started does not count as finished.
// m_saveFastest is the stored choice; the check box is read into it in OnCancel.
bool CSpeedTestDlg::IsFinished() const { return m_stopped || (m_saveFastest && m_pendingMarkets == 0); }

void CSpeedTestDlg::OnStart()
{
    m_stopped = 0;
    m_manager->CloseAll();
    bool tested[kMarketCount];
    m_pendingMarkets = 0;
    for (int market = 1; market <= kMarketCount; ++market) {
        tested[market - 1] = IsTested(market);
        m_pendingMarkets += tested[market - 1];
    }
    // The entries reach this library's own manager.
    SetCommExportsOverride(&LibraryCommExports());
    // The flags are not passed in market order: market 3's comes before market 2's.
    m_manager->OpenMarketConnections(m_hWnd, tested[0], tested[2], tested[1], tested[3], tested[4], tested[5], false,
                                     nullptr);
    // The override covers just the opening above, so connections opened elsewhere afterwards do
    // not pick it up.
    SetCommExportsOverride(nullptr);
    // PrepareNext takes a server that has a result as already tried. Results left from an earlier
    // run would end each market after its first server.
    m_results.clear();
    m_resultList.ResetContent();
    SetStatus(1, "开始测试...\n测试过程中关闭将不会保存结果!");
    if (m_pendingMarkets == 0) {
        // No market has two servers to compare: the test is over at once.
        m_statusState = 2;
        ShowSummary();
        return;
    }
    // The timer id is the dialog's address, which keeps it apart from the market numbers used as
    // ids for the single tries. A negative limit is raised to 0 before the conversion to unsigned.
    SetTimer(OverallTimerId(), UINT(std::max(m_timeLimit, 0)) * 1000u, nullptr);
    // The pending count is complete before the first try, because a connection that cannot start
    // may already end its market within this loop.
    for (int market = 1; market <= kMarketCount; ++market)
        if (tested[market - 1])
            TestNextServer(market);
}

void CSpeedTestDlg::EndMarket()
{
    if (--m_pendingMarkets == 0) {
        m_statusState = 2;
        ShowSummary();
    }
}

// Starts one try for the server record now held by the market's connection. An empty key means
// there is nothing to try and ends the market.
void CSpeedTestDlg::TestNextServer(int market)
{
    CCommConnection* connection = m_manager->GetConnection(market);
    if (m_stopped || !connection)
        return;
    if (EntryKeyOf(*connection).empty()) {
        EndMarket();
        return;
    }
    // The program's own connection of the market is busy connecting.
    if (CCommConnection* shared = GetCommDataManager().GetConnection(market); shared && !shared->IsConnect())
        return;
    if (connection->HasHandle())
        connection->Disconnect();
    Result result;
    result.market = market;
    // The start tick is parked in the time field until FinishResult turns it into a duration.
    result.time = int32_t(g_tick());
    // The entry as stored, so that saving the order keeps all of it.
    const std::string key = EntryKeyOf(*connection);
    if (!CommletApp().ReadServerRecord(key.c_str(), result.server, kAnyServerMarket))
        SetRecordText(result.server.key, key);
    // The result is stored before Connect, so that the login notice can find it by its key.
    // Growing the vector may move its elements, so no Result pointer may be kept across this call.
    m_results.push_back(result);
    if (connection->Connect() <= 0) {
        Result& failed = m_results.back();
        failed.time = 0;
        failed.state = ResultState::CannotStart;
        AddResultLine(RecordText(failed.server.key), failed.state, 0, "");
        // This leads back into TestNextServer. The depth is bounded by the number of servers, as
        // each one tried leaves a result that stops PrepareNext from taking it again.
        PrepareNext(*connection, market);
        return;
    }
    // The market number serves as the timer id, which is enough because a market has one try at a
    // time.
    if (m_waitSeconds > 0)
        SetTimer(UINT_PTR(market), UINT(m_waitSeconds) * 1000u, nullptr);
}

// Moves the market on to the server after the current one. The market ends when there is none or
// when that server already has a result, so the run may begin anywhere in the list.
void CSpeedTestDlg::PrepareNext(CCommConnection& connection, int market)
{
    std::string current = EntryKeyOf(connection);
    if (current.empty())
        current = CommletApp().GetCurrentServerName(m_site, market);
    ServerRecord next;
    // A current entry that is not among the market's servers has no next:
    // trying it again would only repeat it until the overall limit.
    if (!CommletApp().NextServer(current.c_str(), next, market) || ResultOf(RecordText(next.key))) {
        EndMarket();
        return;
    }
    connection.Params().SetServer(&next, &m_site);
    TestNextServer(market);
}

// Matches by key alone, whatever the market. The pointer is good until m_results next grows.
CSpeedTestDlg::Result* CSpeedTestDlg::ResultOf(const std::string& key)
{
    for (Result& result : m_results)
        if (RecordText(result.server.key) == key)
            return &result;
    return nullptr;
}

void CSpeedTestDlg::FinishResult(Result& result, ResultState state, const std::string& message)
{
    // Call this once per try, since it replaces the start tick. The unsigned subtraction survives
    // a wrap of the tick counter: a start at 4294967000 and an end at 704 give 1000 milliseconds.
    result.time = int32_t(g_tick() - DWORD(result.time));
    result.state = state;
    AddResultLine(RecordText(result.server.key), state, result.time, message);
}

LRESULT CSpeedTestDlg::OnCommNotify(WPARAM wParam, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (wParam != 0 || !notify)
        return 0;
    if (notify->kind != kNotifyLoginAccepted && notify->kind != kNotifyLoginRefused)
        return 0;
    uint16_t market = 0;
    CCommConnection* connection = m_manager->FindConnectionByHandle(notify->handle, &market);
    if (!connection)
        return 0;
    Result* result = ResultOf(EntryKeyOf(*connection));
    if (!result)
        return 0;
    // Left running after the market's last server, the timer would finish the same result again
    // and take the market off the pending count twice.
    KillTimer(UINT_PTR(market));
    if (notify->kind == kNotifyLoginAccepted) {
        FinishResult(*result, ResultState::LoggedIn, "");
    } else {
        // The text is read only when the notice reports a size of at least 24; a null or empty
        // text falls back to the standard message.
        const char* text = notify->size >= 24 ? static_cast<const char*>(notify->text) : nullptr;
        FinishResult(*result, ResultState::Refused, text && *text ? text : kRefusedWithoutText);
    }
    // The old session ends before PrepareNext replaces the server record that the connection
    // holds.
    connection->Disconnect();
    PrepareNext(*connection, market);
    return 0;
}

void CSpeedTestDlg::OnTimer(UINT_PTR id)
{
    // Windows timers repeat until they are killed, and each of these is meant to fire once.
    KillTimer(id);
    if (id == OverallTimerId()) {
        // No further server is started from here on. A market that still has an untried server
        // stays pending, and OnCancel then does not save.
        m_stopped = 1;
        return;
    }
    const int market = int(id);
    CCommConnection* connection = market >= 1 && market <= kMarketCount ? m_manager->GetConnection(market) : nullptr;
    if (!connection)
        return;
    connection->Disconnect();
    if (Result* result = ResultOf(EntryKeyOf(*connection)))
        FinishResult(*result, ResultState::TimedOut, "");
    PrepareNext(*connection, market);
}

void CSpeedTestDlg::AddResultLine(const std::string& key, ResultState state, int32_t milliseconds,
                                  const std::string& message)
{
    std::string line = key;
    {
        CClientDC dc(&m_resultList);
        CFont* old = dc.SelectObject(m_resultList.GetFont());
        // Spaces are added until the key is 150 pixels wide in the list's own font, so the states
        // line up roughly although the letters differ in width.
        while (dc.GetTextExtent(line.c_str(), int(line.size())).cx < kLinePadPixels)
            line += ' ';
        dc.SelectObject(old);
    }
    line += state == ResultState::Refused ? message : StateText(state);
    line += kx::Format("%.3f", milliseconds * 0.001);
    m_resultList.AddString(line.c_str());
}

void CSpeedTestDlg::ShowSummary()
{
    int counts[4] = {};
    // Refused has the value 4, which lies outside the four counters, so it must be skipped here.
    for (const Result& result : m_results)
        if (result.state != ResultState::Refused)
            ++counts[int(result.state)];
    SetStatus(2, kx::Format("测试结束!结果查看下面列表.\n成功:%d, 失败:%d, 错误:%d, 未测试:%d", counts[1], counts[2],
                            counts[3], counts[0])
                     .c_str());
}

void CSpeedTestDlg::SetStatus(int state, const char* text)
{
    // The state is set before the text, because the repaint asks OnCtlColor for the colour: 1 is
    // red, 2 is blue, 0 keeps the default.
    m_statusState = state;
    SetDlgItemText(kSpeedIdStatus, text);
}

std::string CSpeedTestDlg::StatusText() const
{
    std::string text;
    GetDlgItem(kSpeedIdStatus)->GetWindowText(text);
    return text;
}

HBRUSH CSpeedTestDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH brush = CQuorBaseDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == kSpeedIdStatus && m_statusState != 0)
        pDC->SetTextColor(m_statusState == 1 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    return brush;
}

void CSpeedTestDlg::OnCancel()
{
    m_saveFastest = IsDlgButtonChecked(kSpeedIdSaveFastest) ? 1 : 0;
    // An unfinished or unstarted test still has pending markets, so closing it leaves the stored
    // order alone.
    if (m_saveFastest && m_pendingMarkets == 0) {
        SaveFastest();
        CommletApp().ReadSiteCommon(Site());
    }
    m_manager->CloseAll();
    if (m_ppOwnerRef)
        DestroyWindow();
    else
        CQuorBaseDialog::OnCancel();
}

// Each tried entry is written again, which puts it at the end of the file:
// per market the reachable ones fastest first, then the others as tried.
void CSpeedTestDlg::SaveFastest()
{
    // Works on a copy from which ranked servers are removed. With A at 300 ms, B at 120 ms and C
    // timed out, B is written and made current, then A, and C follows from the last loop. Equal
    // times keep the order in which they were tried.
    std::vector<Result> left = m_results;
    auto rewrite = [](const Result& result) {
        const std::string key = RecordText(result.server.key);
        // The entry is deleted and rebuilt from the result alone, which is why TestNextServer
        // reads the full stored record.
        DeleteSettingsSection(key);
        CommletApp().WriteServerRecord(key.c_str(), result.server);
    };
    for (int market = 1; market <= kMarketCount; ++market) {
        bool first = true;
        for (;;) {
            auto fastest = left.end();
            for (auto it = left.begin(); it != left.end(); ++it)
                if (it->market == market && it->state == ResultState::LoggedIn && it->time < kNoFastestBeyond &&
                    (fastest == left.end() || it->time < fastest->time))
                    fastest = it;
            if (fastest == left.end())
                break;
            if (first)
                CommletApp().SetCurrentServer(RecordText(fastest->server.key).c_str(), market);
            first = false;
            rewrite(*fastest);
            left.erase(fastest);
        }
    }
    for (const Result& result : left)
        rewrite(result);
}

int SpeedTestWait()
{
    const std::string& profile = CommletApp().StarProfilePath();
    if (!kx::FileExists(profile))
        return 2;
    return int(GetPrivateProfileInt("通讯测试时间", "自动连接测试最长等待时间", 0, profile.c_str()));
}

void RunSpeedTestWindow(CWnd* parent)
{
    constexpr int kUserTestWait = 5;
    CQuorBaseDialog* window = nullptr;
    auto* test = new CSpeedTestDlg(parent, &window);
    if (!window) {
        delete test;
        return;
    }
    const int configured = SpeedTestWait();
    const int wait = configured > 0 ? configured : kUserTestWait;
    const int servers = test->PrepareAutomatic(wait);
    // The limit allows for all servers one after another: 5 servers at 5 seconds give 25. Markets
    // run side by side, so a run normally needs less.
    if (servers > 0)
        test->SetTimeLimit(servers * wait);
    test->CenterWindow(parent);
    test->ShowWindow(SW_SHOW);
    // The dialog holds the address of the local slot, so this function must not return while the
    // window lives. Once the slot is null, test must not be used any more.
    KxPumpMessagesUntil([&window] { return window == nullptr; }, INFINITE);
}

} // namespace commlet
