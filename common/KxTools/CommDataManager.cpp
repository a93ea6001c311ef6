/*
 * Keeps one entry per market class in m_entries and steers its connection: opening, switching
 * server, closing, and passing on what the communication library reports. OnCommData is the way in
 * for events; it finds the entry by session handle, updates the program-wide flags and hands the
 * notification to the receiver. The commands go the other way: they fill a connection's Params()
 * from the settings file or an explicit login, then call Connect. The settings paths, site record,
 * profile object and per-market flag arrays are shared by all managers, but the connected flags
 * are written from member functions only by the manager that GetCommDataManager registered. A
 * manager must have been constructed before the settings paths are used, because its constructor
 * fills them.
 */
#include "CommDataManager.h"

#include "RunLog.h"
#include "SysPath.h"

#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/Thread.h>

#include <array>
#include <atomic>
#include <utility>

namespace {

constexpr int kMarketSlots = 7;  // market keys 0..6
// Indexed directly by market key, so slot 0 exists although the keys in kMarketClasses start at 1.
std::array<int, kMarketSlots> g_connected{};
std::array<int, kMarketSlots> g_marketFlags{};

std::string g_commSettingsPath;
std::string g_mainSettingsPath;
SiteCommonRecord g_site{};
// Read by the connection threads of other managers (IsSingleton).
std::atomic<const CCommDataManager*> g_singleton{nullptr};

constexpr int kCloseErrorLine = 1235;

bool IsMarketSlot(int key)
{
    return key >= 0 && key < kMarketSlots;
}

// The served-market bit that lets another connection carry a market.
uint16_t ServedBitOf(int key)
{
    switch (key) {
    case 1: return kServesQuote;
    case 2: return kServesFutures;
    case 4: return kServesForex;
    case 5: return kServesHongKong;
    case 6: return kServesForeign;
    default: return 0;  // the information class is never carried by another
    }
}

// A class without a switch key counts as on without reading the file. For the others the default
// of 1 means that a missing setting leaves the market on; only a stored 0 turns it off.
bool MarketSwitchOn(const char* switchKey)
{
    return !switchKey ||
           GetPrivateProfileInt(kMarketSwitchSection, switchKey, 1, MainSettingsPath().c_str()) != 0;
}

template <size_t N>
void CopyField(char (&target)[N], const char (&source)[N], bool onlyGiven)
{
    // The whole array is copied, not just the text, so nothing of a longer earlier value stays
    // behind the terminator. Sharing N makes the compiler refuse fields of different sizes.
    if (!onlyGiven || source[0] != '\0')
        std::memcpy(target, source, N);
}

} // namespace

SiteCommonRecord& ProgramSiteRecord()
{
    return g_site;
}

const std::string& CommSettingsPath()
{
    return g_commSettingsPath;
}

const std::string& MainSettingsPath()
{
    return g_mainSettingsPath;
}

CIniProfile& CommProfile()
{
    static CIniProfile profile;
    return profile;
}

// With onlyGiven false, empty fields and port 0 overwrite the old values as well, so the login
// replaces the target completely. With onlyGiven true, a login that holds only an address keeps
// the present user, password and port.
void ApplyExplicitLogin(ConnectParams& params, const ExplicitLogin& login, bool onlyGiven)
{
    CopyField(params.user, login.user, onlyGiven);
    CopyField(params.password, login.password, onlyGiven);
    CopyField(params.address, login.address, onlyGiven);
    if (!onlyGiven || login.port != 0)
        params.port = login.port;
}

CCommDataManager& GetCommDataManager()
{
    static CCommDataManager manager;
    // Stored only after construction, so IsSingleton is still false while the constructor runs.
    // Later calls store the same pointer again.
    g_singleton.store(&manager);
    return manager;
}

CCommDataManager::CCommDataManager()
{
    // The first manager built sets both paths for the whole program; later ones, private managers
    // included, find them filled and leave them alone.
    if (g_commSettingsPath.empty()) {
        const std::string setting = GetSysPath(SysPathSetting);
        g_commSettingsPath = setting + "Communication.ini";
        g_mainSettingsPath = setting + "JovixStar.ini";
    }
}

CCommDataManager::~CCommDataManager()
{
    m_entries.clear();
    m_retired.clear();
    // The exchange clears the pointer only if it names this object, so destroying a private
    // manager leaves the program's one registered. A local copy is needed because a failed
    // exchange writes the current value into its first argument.
    const CCommDataManager* self = this;
    g_singleton.compare_exchange_strong(self, nullptr);
}

bool CCommDataManager::IsSingleton() const
{
    return g_singleton.load() == this;
}

// The result is the size of the whole list, including entries from earlier calls. A market needs
// both its flag and its switch; the quote class has no switch but is still opened only when quote
// is true.
int CCommDataManager::OpenMarketConnections(HWND owner, bool quote, bool information, bool futures, bool forex,
                                            bool hongKong, bool foreign, bool hostMode, const ExplicitLogin* login)
{
    m_hostMode = hostMode ? 1 : 0;
    // The order in which the markets are opened.
    const std::pair<uint16_t, bool> asked[] = {
        {1, quote}, {3, information}, {2, futures}, {4, forex}, {5, hongKong}, {6, foreign},
    };
    for (const auto& [key, wanted] : asked) {
        // Relies on kMarketClasses being sorted by key without gaps: key 3 reads index 2, the
        // information class.
        const MarketClassInfo& market = kMarketClasses[key - 1];
        if (wanted && MarketSwitchOn(market.switchKey))
            AddEntry(key, owner, market.kindCode, login);
    }
    return static_cast<int>(m_entries.size());
}

bool CCommDataManager::AddEntry(uint16_t key, HWND owner, uint32_t kindCode, const ExplicitLogin* login)
{
    if (!owner)
        return false;
    auto entry = std::make_unique<CommThreadData>(key, owner, kindCode, login, this);
    // Inserting at the front reverses the opening order: with all six markets opened, the list
    // runs 6, 5, 4, 2, 3, 1. For a key that is already present the new object is destroyed on
    // return, and the result is still true.
    if (!FindEntry(key))
        m_entries.insert(m_entries.begin(), std::move(entry));
    return true;
}

CommThreadData* CCommDataManager::FindEntry(int key) const
{
    for (const auto& entry : m_entries)
        if (entry->HasKey(key))
            return entry.get();
    return nullptr;
}

CommThreadData* CCommDataManager::FindEntryByKind(uint32_t kindCode) const
{
    for (const auto& entry : m_entries)
        if (entry->kindCode == kindCode)
            return entry.get();
    return nullptr;
}

CommThreadData* CCommDataManager::FindEntryOfCallerKey(int32_t callerKey) const
{
    // Only the low 16 bits count. A caller key of 0x0108 is no market key, so the search by kind
    // code finds the futures entry; a caller key of 2 reaches the same entry by its market key.
    const uint16_t key = static_cast<uint16_t>(callerKey & 0xFFFF);
    // Connections carry the kind code as caller key unless their owner set the
    // market key there.
    CommThreadData* entry = FindEntry(key);
    return entry ? entry : FindEntryByKind(key);
}

// *entry is written in every case, with null when the key has no entry. It can be set while the
// result is null, namely for an entry that has no connection, so callers test the returned
// connection before using either.
CCommConnection* CCommDataManager::GetConnection(int key, CommThreadData** entry) const
{
    CommThreadData* found = FindEntry(key);
    if (entry)
        *entry = found;
    return found ? found->Connection() : nullptr;
}

CCommConnection* CCommDataManager::FindConnectionByKind(uint32_t kindCode, CommThreadData** entry) const
{
    CommThreadData* found = FindEntryByKind(kindCode);
    if (entry)
        *entry = found;
    return found ? found->Connection() : nullptr;
}

// key and entry are written only on a match. Callers that read them afterwards have to preset
// them, as GetEntryStateByHandle and OnCommData do with null.
CCommConnection* CCommDataManager::FindConnectionByHandle(uint32_t handle, uint16_t* key,
                                                          CommThreadData** entry) const
{
    if (handle == 0)
        return nullptr;  // no session is ever handle 0
    for (const auto& candidate : m_entries) {
        CCommConnection* connection = candidate->Connection();
        if (connection && connection->IsHandle(handle)) {
            if (key)
                *key = candidate->key16;
            if (entry)
                *entry = candidate.get();
            return connection;
        }
    }
    return nullptr;
}

CCommConnection* CCommDataManager::FindLiveConnection(int key, CommThreadData** entry) const
{
    // The market's own connection wins whenever it is live. Otherwise the first live entry in list
    // order whose servedMarkets has the market's bit stands in: for key 2 that is one with
    // kServesFutures set. Key 3 has no bit, so it gets its own connection or null.
    CommThreadData* own = FindEntry(key);
    CommThreadData* found = nullptr;
    if (own && IsLiveConnection(own->Connection())) {
        found = own;
    } else if (const uint16_t bit = ServedBitOf(key)) {
        for (const auto& candidate : m_entries)
            if (candidate.get() != own && (candidate->servedMarkets & bit) &&
                IsLiveConnection(candidate->Connection())) {
                found = candidate.get();
                break;
            }
    }
    if (entry)
        *entry = found;
    return found ? found->Connection() : nullptr;
}

uint16_t CCommDataManager::TakePendingEntry()
{
    for (const auto& entry : m_entries) {
        const CCommConnection* connection = entry->Connection();
        if ((!connection || !connection->HasHandle()) && entry->pending) {
            // Taking the entry uses up its mark, so the next call moves on to another pending
            // entry, until EnableTimers with key -1 marks them again.
            entry->pending = 0;
            return entry->key16;
        }
    }
    return 0xFFFF;
}

int CCommDataManager::CountConnections(int* pendingCount) const
{
    int connected = 0;
    int pending = 0;
    for (const auto& entry : m_entries) {
        // Connected is read from the program-wide flags, not from this manager's own sessions. An
        // entry that is not flagged counts as pending only if its connection has both a port and a
        // server key; without them it falls in neither count.
        if (IsMarketConnected(entry->key16)) {
            ++connected;
        } else if (const CCommConnection* connection = entry->Connection()) {
            const ConnectParams& params = connection->Params();
            if (params.port != 0 && params.key[0] != '\0')
                ++pending;
        }
    }
    if (pendingCount)
        *pendingCount = pending;
    return connected;
}

int CCommDataManager::GetEntryState(int key) const
{
    const CommThreadData* entry = FindEntry(key);
    return entry && entry->Connection() ? entry->firstServer : 0;
}

int CCommDataManager::GetEntryStateByHandle(uint32_t handle) const
{
    CommThreadData* entry = nullptr;
    FindConnectionByHandle(handle, nullptr, &entry);
    return entry ? entry->firstServer : 0;
}

void CCommDataManager::EnableTimers(bool on, int key, bool byKindCode)
{
    // The mark is set whether the timers go on or off. The path for a single key below changes the
    // timer alone and leaves pending as it was.
    if (key == -1) {
        for (const auto& entry : m_entries)
            if (entry->Connection()) {
                entry->SetTimerState(on);
                entry->pending = 1;
            }
        return;
    }
    if (CommThreadData* entry = byKindCode ? FindEntryByKind(static_cast<uint32_t>(key)) : FindEntry(key))
        entry->SetTimerState(on);
}

void CCommDataManager::ConnectMarket(int key, const ExplicitLogin* login, uint16_t extraFlags)
{
    CommThreadData* entry = nullptr;
    CCommConnection* connection = GetConnection(key, &entry);
    if (!connection)
        return;
    // An existing session is ended before the parameters are replaced. If no current server can be
    // loaded below, the market therefore stays disconnected.
    if (connection->HasHandle())
        connection->Disconnect();
    ConnectParams& params = connection->Params();
    if (login)
        ApplyExplicitLogin(params, *login, false);
    else if (!CommProfile().LoadCurrentServer(params, key, &g_site, g_commSettingsPath.c_str()))
        return;
    params.flags |= extraFlags;
    entry->countdown = CommThreadData::kConnectCountdown;
    connection->Connect();
}

int CCommDataManager::ConnectWithLogin(CCommConnection* connection, const ExplicitLogin* login)
{
    if (!connection)
        return 0;
    if (IsLiveConnection(connection))
        connection->Disconnect();
    if (login) {
        ApplyExplicitLogin(connection->Params(), *login, true);
        // Makes OnCommData write this server to the settings file once the library reports an
        // accepted login or received data, so a login that never succeeds is not stored.
        connection->Params().saveMarker = kSaveMarkerExplicitLogin;
    }
    return connection->Connect();
}

int CCommDataManager::ReconnectWithServer(CCommConnection* connection, const ExplicitLogin& login)
{
    if (!connection)
        return 0;
    if (connection->HasHandle())
        connection->Disconnect();
    ApplyExplicitLogin(connection->Params(), login, true);
    // The countdown belongs to the entry, not the connection, so the owner is looked up by
    // pointer. A connection outside the list is still moved and connected, just without a
    // countdown.
    for (const auto& entry : m_entries)
        if (entry->Connection() == connection)
            entry->countdown = CommThreadData::kConnectCountdown;
    return connection->Connect();
}

void CCommDataManager::ReconnectMarket(int key, bool disconnectAllFirst)
{
    CommThreadData* entry = nullptr;
    CCommConnection* connection = GetConnection(key, &entry);
    if (!connection)
        return;
    // This drops every connection of the manager, the one being reconnected included; the others
    // are not connected again here.
    if (disconnectAllFirst)
        ChangeServer(-1, nullptr);
    if (connection->HasHandle())
        connection->Disconnect();
    if (CommProfile().LoadCurrentServer(connection->Params(), key, &g_site, g_commSettingsPath.c_str())) {
        entry->countdown = CommThreadData::kConnectCountdown;
        connection->Connect();
    }
}

// The entry must have a connection; both callers check that first. The program-wide flag is left
// alone by private managers, whose sessions must not change what the rest of the program sees as
// connected.
void CCommDataManager::DropConnection(CommThreadData& entry)
{
    entry.firstChoiceDone = 0;
    entry.servedMarkets = 0;
    entry.Connection()->Disconnect();
    if (IsSingleton())
        SetMarketConnected(entry.key16, 0);
}

void CCommDataManager::ChangeServer(int key, const char* newEntryKey)
{
    // Has to be tested before the mask below, which would turn -1 into market 15.
    if (key == -1) {
        for (const auto& entry : m_entries)
            if (entry->Connection())
                DropConnection(*entry);
        return;
    }
    // Server menu ids carry the market in their low four bits, so such an id can be passed as it
    // is. The second server of market 2 has id 0x1012, and the mask gives 2.
    const int market = key & 0x0F;
    CommThreadData* entry = nullptr;
    CCommConnection* connection = GetConnection(market, &entry);
    if (!connection)
        return;
    ConnectParams& params = connection->Params();
    const std::string currentKey = RecordText(params.key);
    // The server is changed only if newEntryKey does not contain the current key; choosing the
    // current server falls through to the plain toggle below.
    if (newEntryKey && (currentKey.empty() || std::string_view(newEntryKey).find(currentKey) == std::string::npos)) {
        connection->Disconnect();
        ServerRecord server{};
        if (CommProfile().ReadServerRecord(newEntryKey, server, market, g_commSettingsPath.c_str())) {
            // The connection's parameters, the entry and the settings file are updated together,
            // so that a later LoadCurrentServer finds the same server. If the record can't be
            // read, none of them changes and the old server is used for what follows.
            entry->currentServerKey = newEntryKey;
            params.SetServer(&server, &g_site);
            CommProfile().SetCurrentServer(newEntryKey, market, g_commSettingsPath.c_str());
        }
    }
    // The toggle: a live connection is dropped, any other is connected. After a change of server
    // the old session has been told to end, so normally the connect path runs.
    if (IsLiveConnection(connection)) {
        DropConnection(*entry);
        return;
    }
    entry->countdown = CommThreadData::kConnectCountdown;
    connection->Connect();
    if (IsSingleton())
        EnableTimers(true, market);
}

void CCommDataManager::RetireEntry(CommThreadData* entry)
{
    if (entry && entry->Connection())
        entry->Connection()->SendFile(0);
}

void CCommDataManager::CloseAll()
{
    m_retired.clear();
    while (!m_entries.empty()) {
        CommThreadData& entry = *m_entries.front();
        CCommConnection* connection = entry.Connection();
        // The timer is stopped before the session is closed, since the entry is on its way out.
        entry.SetTimerState(false);
        if (connection && connection->HasHandle()) {
            // A close the library completes at once leaves the entry for the
            // next round, now without session.
            if (connection->Disconnect() == 0)
                continue;
            ReportError("KxTools", ".\\CommDataManager", kCloseErrorLine, RecordText(connection->Params().key));
        }
        // Reached by entries without a session and by those whose disconnect returned nonzero. The
        // latter are reported but retired all the same, so a failing close can't hold up the loop.
        // The entry is moved out before the erase, which then removes only an empty pointer.
        m_retired.push_back(std::move(m_entries.front()));
        m_entries.erase(m_entries.begin());
    }
    DeleteRetired();
}

void CCommDataManager::DeleteRetired()
{
    m_retired.clear();
}

void CCommDataManager::SaveExplicitServer(CCommConnection& connection)
{
    ConnectParams& params = connection.Params();
    // Cleared first so that the notifications that follow don't write the record again.
    params.saveMarker = 0;
    ServerRecord server{};
    static_assert(sizeof server > sizeof params);
    // Works because the first 486 bytes of both records have the same layout: loginOption lands in
    // savePassword, and key, user, password, port and address in their namesakes. The assertion
    // keeps the copy of 828 bytes within the 830 of the server record.
    std::memcpy(&server, &params, sizeof params);
    // A typed-in password is kept only when the user asked for it to be saved.
    if (!params.loginOption)
        std::memset(server.password, 0, sizeof server.password);
    const std::string key = RecordText(params.key);
    CommProfile().WriteServerRecord(key.c_str(), server, g_commSettingsPath.c_str());
}

int CCommDataManager::OnCommData(CommNotifyReceiver* receiver, WPARAM wParam, LPARAM lParam)
{
    // Outside host mode a call from any thread but the main one is ignored and returns 0.
    if (!m_hostMode && !KxIsMainThread())
        return 0;
    if (!lParam)
        return 0;
    // lParam is a connection for these three requests and a CommNotify for every other wParam, so
    // the requests must be dealt with before the cast below. They need no receiver.
    switch (wParam) {
    case kCommRequestConnect:
        return reinterpret_cast<CCommConnection*>(lParam)->Connect();
    case kCommRequestIsLive:
        return IsLiveConnection(reinterpret_cast<CCommConnection*>(lParam)) ? 1 : 0;
    case kCommRequestDisconnect:
        return reinterpret_cast<CCommConnection*>(lParam)->Disconnect();
    default:
        break;
    }
    auto* notify = reinterpret_cast<CommNotify*>(lParam);
    // In host mode the new handle is given to the connection here, found by caller key, because
    // the lookup by handle further down can match only a connection that already has it. The
    // notification then gets the caller key from the connection's parameters, which is what the
    // receiver sees.
    if (m_hostMode && notify->kind == kNotifyLoginAccepted) {
        CommThreadData* owner = FindEntryOfCallerKey(notify->callerKey);
        if (!owner)
            return 0;
        if (CCommConnection* connection = owner->Connection()) {
            notify->callerKey = connection->Params().callerKey;
            connection->SetHandle(notify->handle);
        }
    }
    if (!receiver)
        return 0;
    CommThreadData* entry = nullptr;
    CCommConnection* connection = FindConnectionByHandle(notify->handle, nullptr, &entry);
    // A handle that belongs to no entry can't be assigned to a class, so both receiver methods get
    // the notification and their results are dropped.
    if (!connection) {
        receiver->OnQuoteNotify(wParam, notify);
        receiver->OnInfoNotify(wParam, notify);
        return 0;
    }
    if (notify->kind == kNotifyClosed && notify->event != 0)
        RetireEntry(entry);
    if (notify->kind == kNotifyLoginAccepted && IsSingleton())
        SetMarketConnected(entry->key16, 1);
    if ((notify->kind == kNotifyLoginAccepted || notify->kind == kNotifyReceived) &&
        connection->Params().saveMarker == kSaveMarkerExplicitLogin)
        SaveExplicitServer(*connection);
    switch (entry->key16) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 6:
        return receiver->OnQuoteNotify(wParam, notify);
    case 3:
        return receiver->OnInfoNotify(wParam, notify);
    default:
        return 0;
    }
}

// Not a pure query: LoadCurrentServer is run on each connection's parameters first, so the text
// shows the current server from the settings. Entries for which that fails are left out. The line
// break goes between lines only, never at the end.
std::string CCommDataManager::GetStatusText()
{
    std::string text;
    for (const auto& entry : m_entries) {
        CCommConnection* connection = entry->Connection();
        if (!connection ||
            !CommProfile().LoadCurrentServer(connection->Params(), entry->key16, &g_site, g_commSettingsPath.c_str()))
            continue;
        const ConnectParams& params = connection->Params();
        std::string line = RecordText(params.key) + "：";
        if (IsLiveConnection(connection)) {
            line += "连接";
            if (params.statusNumber != 0)
                line += kx::Format(" %i", params.statusNumber);
        } else {
            line += entry->statusText.empty() ? std::string("断开") : entry->statusText;
        }
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

void CCommDataManager::BuildConnectMenu(std::vector<ConnectMenuItem>& menu, bool withCommands)
{
    menu.clear();
    int connectedCount = 0;
    for (const auto& entry : m_entries) {
        CCommConnection* connection = entry->Connection();
        if (!connection ||
            !CommProfile().LoadCurrentServer(connection->Params(), entry->key16, &g_site, g_commSettingsPath.c_str()))
            continue;
        const bool live = IsLiveConnection(connection);
        connectedCount += live ? 1 : 0;
        const std::string action = live ? "断开" : "连接";
        const std::string entryKey = RecordText(connection->Params().key);
        ConnectMenuItem item;
        // With two or more configured servers the market becomes a popup; otherwise it is a single
        // command whose id is the bare market key, 1 to 6, well below the other command ids.
        if (BuildServerSubmenu(item.items, entry->key16, entryKey.c_str(), action)) {
            item.kind = ConnectMenuItem::Popup;
            item.text = entryKey + (live ? " 已连接" : " 没有连接");
        } else {
            item.id = entry->key16;
            item.text = action + entryKey;
        }
        menu.push_back(std::move(item));
    }
    if (!withCommands)
        return;
    if (!menu.empty())
        menu.push_back({ConnectMenuItem::Separator, 0, {}, false, {}});
    if (connectedCount > 1)
        menu.push_back({ConnectMenuItem::Command, kMenuDisconnectAll, "断开所有", false, {}});
    menu.push_back({ConnectMenuItem::Command, kMenuCommSettings, "通讯设置...", false, {}});
    menu.push_back({ConnectMenuItem::Command, kMenuReconnectAll, "全部重新连接...", false, {}});
}

// False means there is no choice to offer, and submenu is then left empty for the caller to use a
// plain command instead.
bool CCommDataManager::BuildServerSubmenu(std::vector<ConnectMenuItem>& submenu, int key, const char* currentEntryKey,
                                          const std::string& actionWord)
{
    submenu.clear();
    std::vector<std::string> names;
    if (CommProfile().GetServerNames(names, key, g_commSettingsPath.c_str()) <= 1)
        return false;
    UINT position = 0;
    for (const std::string& name : names) {
        if (name.empty())
            continue;
        ConnectMenuItem item;
        // The step of 16 keeps the low four bits free for the market key. For market 3 the first
        // listed server gets 0x1003 and the second 0x1013. Empty names are skipped before position
        // advances, so they use up no id.
        item.id = (kMenuServerBase + kMenuServerStep * position++) | static_cast<UINT>(key);
        item.checked = currentEntryKey && kx::EqualsNoCase(name, currentEntryKey);
        // Only the current server gets the action word, since choosing it connects or disconnects,
        // while choosing another moves the connection there.
        item.text = item.checked ? actionWord + name : name;
        submenu.push_back(std::move(item));
    }
    return true;
}

int CCommDataManager::SetMarketConnected(int key, int value)
{
    // Clears the connected flags only; MarketSwitch with -1 clears the market flags too.
    if (key == -1) {
        g_connected.fill(0);
        return 0;
    }
    if (!IsMarketSlot(key))
        return 0;
    g_connected[key] = value;
    return value;
}

int CCommDataManager::IsMarketConnected(int key)
{
    return IsMarketSlot(key) ? g_connected[key] : 0;
}

int CCommDataManager::MarketSwitch(int key, int value)
{
    if (key == -1) {
        g_connected.fill(0);
        g_marketFlags.fill(0);
        return 0;
    }
    if (!IsMarketSlot(key))
        return 0;
    g_marketFlags[key] = value;
    return value;
}

int CCommDataManager::GetMarketSwitch(int key)
{
    return IsMarketSlot(key) ? g_marketFlags[key] : 0;
}
