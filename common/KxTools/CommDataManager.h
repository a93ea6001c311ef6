// The connection manager: one connection entry per market class, the
// rotation through the configured servers, the routing of every "QUOR Comm
// Data" notification to its receiver, the connect menu and the status text.
// The program has one (GetCommDataManager); dialogs that need connections of
// their own make private managers in host mode.
#pragma once

#include "CommThreadData.h"
#include "IniProfile.h"
#include "TextTools.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Market classes: key (also the market number of the settings file), the
// connection kind code (caller key and login request type) and the switch
// in the main settings file (none: always opened).
struct MarketClassInfo {
    uint16_t key;
    uint32_t kindCode;
    const char* switchKey;
};
inline constexpr MarketClassInfo kMarketClasses[] = {
    {1, 0x0102, nullptr}, {2, 0x0108, "期货"}, {3, 0x010B, "资讯"},
    {4, 0x0109, "外汇"},  {5, 0x0107, "港股"}, {6, 0x010A, "外盘"},
};
constexpr const char* kMarketSwitchSection = "通讯设置-市场分类开关";
// wParam of OnCommData requests made with a CCommConnection in lParam.
constexpr WPARAM kCommRequestConnect = 1024;
constexpr WPARAM kCommRequestIsLive = 1025;
constexpr WPARAM kCommRequestDisconnect = 1026;

// The window that takes the notifications of the entries: slot 1 for the
// quote-type classes, slot 2 for the information class.
class CommNotifyReceiver {
public:
    virtual ~CommNotifyReceiver() = default;
    virtual int OnQuoteNotify(WPARAM wParam, CommNotify* notify) = 0;
    virtual int OnInfoNotify(WPARAM wParam, CommNotify* notify) = 0;
};

// The data of the connect menu; the window layer draws it.
struct ConnectMenuItem {
    enum Kind : uint8_t { Command, Popup, Separator };
    Kind kind = Command;
    UINT id = 0;
    std::string text;
    bool checked = false;
    std::vector<ConnectMenuItem> items;  // of a popup
};
enum ConnectMenuCommand : UINT {
    kMenuDisconnectAll = 100,
    kMenuCommSettings = 110,
    kMenuReconnectAll = 200,
    kMenuServerBase = 0x1000,  // + 16 per listed server, ORed with the market key
    kMenuServerStep = 0x10,
};

class CCommDataManager {
public:
    CCommDataManager();
    virtual ~CCommDataManager();
    CCommDataManager(const CCommDataManager&) = delete;
    CCommDataManager& operator=(const CCommDataManager&) = delete;

    // The receiver entry of "QUOR Comm Data".
    virtual int OnCommData(CommNotifyReceiver* receiver, WPARAM wParam, LPARAM lParam);

    // Opens the asked markets whose switch is on; the quote class always.
    // Returns the number of entries.
    int OpenMarketConnections(HWND owner, bool quote, bool information, bool futures, bool forex, bool hongKong,
                              bool foreign, bool hostMode, const ExplicitLogin* login);
    // False without owner; an existing key keeps its entry.
    bool AddEntry(uint16_t key, HWND owner, uint32_t kindCode, const ExplicitLogin* login);

    CCommConnection* GetConnection(int key, CommThreadData** entry = nullptr) const;
    CCommConnection* FindConnectionByKind(uint32_t kindCode, CommThreadData** entry = nullptr) const;
    CCommConnection* FindConnectionByHandle(uint32_t handle, uint16_t* key = nullptr,
                                            CommThreadData** entry = nullptr) const;
    // The key's own live connection, else another live one that serves the key.
    CCommConnection* FindLiveConnection(int key, CommThreadData** entry = nullptr) const;
    // The key of the first entry without session that is pending, or 0xFFFF.
    uint16_t TakePendingEntry();
    int CountConnections(int* pendingCount) const;
    int GetEntryState(int key) const;
    int GetEntryStateByHandle(uint32_t handle) const;
    // key -1: every entry with a connection (and marks it pending).
    void EnableTimers(bool on, int key, bool byKindCode = false);

    void ConnectMarket(int key, const ExplicitLogin* login, uint16_t extraFlags);
    int ConnectWithLogin(CCommConnection* connection, const ExplicitLogin* login);
    void ReconnectMarket(int key, bool disconnectAllFirst);
    // Moves the connection to the server of the record (its user, password,
    // address and port where given) and connects it again.
    int ReconnectWithServer(CCommConnection* connection, const ExplicitLogin& login);
    // key -1 disconnects everything; otherwise the command toggles the market,
    // moving to newEntryKey first when given.
    void ChangeServer(int key, const char* newEntryKey);
    void RetireEntry(CommThreadData* entry);
    void CloseAll();
    void DeleteRetired();

    std::string GetStatusText();
    void BuildConnectMenu(std::vector<ConnectMenuItem>& menu, bool withCommands);
    bool BuildServerSubmenu(std::vector<ConnectMenuItem>& submenu, int key, const char* currentEntryKey,
                            const std::string& actionWord);

    // Program-wide flags per market key 0..6; other keys change nothing and
    // read as 0. Key -1 clears (MarketSwitch: both arrays).
    static int SetMarketConnected(int key, int value);
    static int IsMarketConnected(int key);
    static int MarketSwitch(int key, int value);
    static int GetMarketSwitch(int key);

    bool IsHostMode() const { return m_hostMode != 0; }
    bool TimersEnabled() const { return m_timersEnabled != 0; }
    void SetTimersEnabled(bool on) { m_timersEnabled = on ? 1 : 0; }
    bool StatusTipRequested() const { return m_statusTipRequest != 0; }
    void SetStatusTipRequest(bool on) { m_statusTipRequest = on ? 1 : 0; }
    bool IsSingleton() const;
    size_t EntryCount() const { return m_entries.size(); }

private:
    CommThreadData* FindEntry(int key) const;
    CommThreadData* FindEntryByKind(uint32_t kindCode) const;
    // The entry of a host-mode login notification's caller key.
    CommThreadData* FindEntryOfCallerKey(int32_t callerKey) const;
    // The command disconnects: flags cleared, session ended.
    void DropConnection(CommThreadData& entry);
    void SaveExplicitServer(CCommConnection& connection);

    // Newest first: the menu, the status text and every search see them so.
    std::vector<std::unique_ptr<CommThreadData>> m_entries;
    std::vector<std::unique_ptr<CommThreadData>> m_retired;
    uint8_t m_hostMode = 0;
    uint8_t m_timersEnabled = 1;
    uint8_t m_statusTipRequest = 0;
};

// The program's manager, made on first use.
CCommDataManager& GetCommDataManager();

// The program's in-memory site record, read by the page frame at start-up.
SiteCommonRecord& ProgramSiteRecord();
// Setting\Communication.ini and Setting\JovixStar.ini.
const std::string& CommSettingsPath();
const std::string& MainSettingsPath();
// The profile object through which the settings file is read.
CIniProfile& CommProfile();

// Takes user, password, address and port of the login; with onlyGiven, each
// only when it is filled in.
void ApplyExplicitLogin(ConnectParams& params, const ExplicitLogin& login, bool onlyGiven);

