#include "CommThreadData.h"

#include "CommDataManager.h"
#include "RunLog.h"


namespace {

UINT_PTR StartWindowTimer(HWND owner, UINT_PTR id, UINT elapseMs, TIMERPROC proc)
{
    return ::SetTimer(owner, id, elapseMs, proc);
}

BOOL StopWindowTimer(HWND owner, UINT_PTR id)
{
    return ::KillTimer(owner, id);
}

constexpr CommTimerService kWindowTimers{StartWindowTimer, StopWindowTimer};
const CommTimerService* g_timers = &kWindowTimers;

constexpr int kTimerErrorLine = 431;

} // namespace

void SetCommTimerService(const CommTimerService* service)
{
    g_timers = service ? service : &kWindowTimers;
}

CommThreadData::CommThreadData(uint16_t key, HWND ownerWindow, uint32_t kind, const ExplicitLogin* login,
                               CCommDataManager* owningManager)
    : owner(ownerWindow), key16(key), kindCode(kind), manager(owningManager)
{
    if (owner && kindCode)
        CreateConnection(owner, kindCode, login, manager);
    if (manager && !manager->IsHostMode() && manager->TimersEnabled())
        SetTimerState(true);
}

CommThreadData::~CommThreadData()
{
    if (timerId)
        g_timers->stop(owner, timerId);
}

bool CommThreadData::CreateConnection(HWND ownerWindow, uint32_t kind, const ExplicitLogin* login,
                                      CCommDataManager* owningManager)
{
    if (connection)
        return true;
    if (!ownerWindow)
        return false;
    connection = std::make_unique<CCommConnection>();
    ConnectParams& params = connection->Params();
    params.ownerWindow = ownerWindow;
    params.flags = kFlagsAtCreation;
    params.saveMarker = 0;
    params.port = 0;
    params.callerKey = static_cast<int32_t>(kind);
    if (owningManager && owningManager->IsHostMode())
        return true;
    const std::string settings = CommSettingsPath();
    if (!connection->Init(settings.c_str())) {
        connection.reset();
        return false;
    }
    const bool loaded = CommProfile().LoadCurrentServer(params, key16, &ProgramSiteRecord(), settings.c_str());
    if (login)
        ApplyExplicitLogin(params, *login, false);
    return loaded;
}

UINT_PTR CommThreadData::SetTimerState(bool on)
{
    if (timerId)
        g_timers->stop(owner, timerId);
    timerId = on ? g_timers->start(owner, reinterpret_cast<UINT_PTR>(this), kTickMs, TimerProc) : 0;
    SetConnectedFlag(IsLiveConnection(connection.get()));
    return timerId;
}

bool CommThreadData::IsOfMainManager() const
{
    return manager && manager->IsSingleton();
}

void CommThreadData::SetConnectedFlag(bool connected) const
{
    if (IsOfMainManager())
        CCommDataManager::SetMarketConnected(key16, connected ? 1 : 0);
}

void CALLBACK CommThreadData::TimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    auto* entry = reinterpret_cast<CommThreadData*>(id);
    if (!window || !entry)
        return;
    try {
        entry->OnTick();
    } catch (...) {
        ReportError("KxTools", ".\\CommDataManager", kTimerErrorLine, "CommThreadData::TimerProc->这里出错了");
    }
}

void CommThreadData::OnTick()
{
    CCommConnection* const link = connection.get();
    if (!link || link->Params().port == 0 || link->Params().address[0] == '\0')
        return;
    if (countdown > 0) {
        --countdown;
        return;
    }
    const int status = link->GetConnectStatus(0);
    if (status == 1 || status == 2)
        return;  // a connection is under way
    if (IsLiveConnection(link)) {
        countdown = kProbeCountdown;
        // The probe fails once the granted heartbeat has been silent too long.
        if (link->SendData(nullptr, -1)) {
            SetConnectedFlag(true);
            return;
        }
        countdown = 0;
        link->Disconnect();
    }
    SetConnectedFlag(false);
    if (!firstChoiceDone && ProgramSiteRecord().autoConnect) {
        firstChoiceDone = 1;
        if (!ChooseFirstServer())
            return;
        countdown = kConnectCountdown;
        link->Connect();
        return;
    }
    RotateServer();
    countdown = kProbeCountdown;
    link->Connect();
    firstServer = 0;
}

bool CommThreadData::ChooseFirstServer()
{
    SiteCommonRecord& site = ProgramSiteRecord();
    ConnectParams& params = connection->Params();
    const std::string settings = CommSettingsPath();
    if (key16 >= 1 && key16 <= 6 && site.autoSelectSite[key16 - 1]) {
        ServerRecord server{};
        if (CommProfile().PickRandomServer(server, key16, settings.c_str())) {
            params.SetServer(&server, &site);
            // The rotation goes on from the server picked here.
            currentServerKey = RecordText(server.key);
            CommProfile().SetCurrentServer(currentServerKey.c_str(), key16, settings.c_str());
        }
        return true;
    }
    return CommProfile().LoadCurrentServer(params, key16, &site, settings.c_str());
}

void CommThreadData::RotateServer()
{
    SiteCommonRecord& site = ProgramSiteRecord();
    const std::string settings = CommSettingsPath();
    if (currentServerKey.empty())
        currentServerKey = CIniProfile::GetCurrentServerName(site, key16);
    ServerRecord next{};
    if (!CommProfile().NextServer(currentServerKey.c_str(), next, key16, settings.c_str()) || next.key[0] == '\0')
        return;  // the current server is tried again
    currentServerKey = RecordText(next.key);
    connection->Params().SetServer(&next, &site);
    CommProfile().SetCurrentServer(currentServerKey.c_str(), key16, settings.c_str());
}
