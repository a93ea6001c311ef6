// Fixtures of the connection tests: a scratch program folder with its
// settings files, a stand-in for the communication library's exports, timers
// that tick only when told, and a receiver that records what it is handed.
#pragma once

#include <CommDataManager.h>

#include <kxplat/Window.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// The Setting folder of the scratch program folder (Windows form, "\" at the end).
std::string TestSettingFolder();

// A server entry of Communication.ini: key "<market word>-<name>".
struct TestServer {
    std::string key;
    std::string address;
    uint16_t port;
};
// Rewrites Communication.ini with the site record and the servers in this order.
void WriteCommSettings(const SiteCommonRecord& site, const std::vector<TestServer>& servers);
SiteCommonRecord ReadSiteFromFile();
// Rewrites JovixStar.ini with the market switches given.
void WriteMarketSwitches(const std::map<std::string, int>& switches);
// A site record with automatic connection on and the quote class's current server.
SiteCommonRecord SiteWithCurrentQuoteServer(const std::string& key);

// Stands in for the library's exports while it lives: every connect makes a
// session that is logged in at once; a lost session is simply gone.
class FakeCommLibrary {
public:
    FakeCommLibrary();
    ~FakeCommLibrary();
    FakeCommLibrary(const FakeCommLibrary&) = delete;
    FakeCommLibrary& operator=(const FakeCommLibrary&) = delete;

    void LoseSession() { liveHandle = 0; }

    std::vector<std::string> connectedAddresses;
    std::vector<std::string> connectedUsers;
    uint32_t liveHandle = 0;
    bool probeAnswers = true;
    int probes = 0;
    int disconnects = 0;

private:
    static FakeCommLibrary* s_current;
    static int CommInit(const char*, ConnectParams*);
    static int Connect(ConnectParams* params);
    static int IsConnect(uint32_t handle);
    static int Disconnect(uint32_t handle);
    static int SendData(uint32_t handle, const void* data, int length);
    static int SendFile(uint32_t handle, int);
    static int GetConnectStatus(uint32_t handle, int);

    CommExports m_exports;
    uint32_t m_nextHandle = 0x500;
};

// Window timers that only run when a test calls the entry's TimerProc.
class FakeTimers {
public:
    FakeTimers();
    ~FakeTimers();
    bool IsRunning(UINT_PTR id) const { return s_running.count(id) != 0; }

private:
    static UINT_PTR Start(HWND, UINT_PTR id, UINT, TIMERPROC);
    static BOOL Stop(HWND, UINT_PTR id);
    static std::set<UINT_PTR> s_running;
    CommTimerService m_service;
};

// A message-only window to own the connections.
class OwnerWindow : public CWnd {
public:
    OwnerWindow() { CreateMessageWindow(); }
    ~OwnerWindow() override { DestroyWindow(); }
};

class ReceiverSpy : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override;
    int OnInfoNotify(WPARAM, CommNotify* notify) override;

    std::vector<int> slots;  // 1 or 2 per call
    std::vector<CommNotify> notifications;
    int result = 7;
};
