// The connection entry of one market class: its connection, its one-second
// keep-alive timer and the countdown and server rotation that the timer runs.
#pragma once

#include "CommConnection.h"

#include <kxplat/Messages.h>

#include <memory>
#include <string>

class CCommDataManager;

// Where the entries' window timers come from; tests install their own to
// tick without waiting real seconds.
struct CommTimerService {
    UINT_PTR (*start)(HWND owner, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
    BOOL (*stop)(HWND owner, UINT_PTR id);
};
// Null goes back to the window timers.
void SetCommTimerService(const CommTimerService* service);

// Bits of CommThreadData::servedMarkets, from the login reply.
enum ServedMarket : uint16_t {
    kServesQuote = 0x01,
    kServesHongKong = 0x02,
    kServesForeign = 0x04,
    kServesFutures = 0x08,
    kServesForex = 0x10,
};

class CommThreadData {
public:
    static constexpr UINT kTickMs = 1000;
    // Ticks a live connection waits between probes, and after a rotation connect.
    static constexpr int8_t kProbeCountdown = 10;
    // Ticks to wait after a connect that the user or the first choice asked for.
    static constexpr int8_t kConnectCountdown = 3;

    // Creates the connection when owner and kind code are given, and starts
    // the timer unless the manager is in host mode or holds its timers off.
    CommThreadData(uint16_t key, HWND owner, uint32_t kindCode, const ExplicitLogin* login,
                   CCommDataManager* manager);
    virtual ~CommThreadData();  // kills the timer
    CommThreadData(const CommThreadData&) = delete;
    CommThreadData& operator=(const CommThreadData&) = delete;

    // True when a connection exists afterwards and, outside host mode, its
    // current server could be loaded.
    bool CreateConnection(HWND owner, uint32_t kindCode, const ExplicitLogin* login, CCommDataManager* manager);
    // Starts (restarts) or kills the timer; returns the timer id.
    UINT_PTR SetTimerState(bool on);
    bool IsOfMainManager() const;
    bool HasKey(int key) const { return key16 == static_cast<uint16_t>(key); }
    CCommConnection* Connection() const { return connection.get(); }

    // The timer procedure; id is the entry.
    static void CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    HWND owner;
    uint16_t key16;
    uint32_t kindCode;
    uint8_t firstServer = 1;  // cleared when the rotation first reconnects
    uint8_t pending = 1;      // taken by CCommDataManager::TakePendingEntry
    std::unique_ptr<CCommConnection> connection;
    UINT_PTR timerId = 0;
    std::string currentServerKey;
    uint8_t firstChoiceDone = 0;
    int8_t countdown = 0;
    CCommDataManager* manager;
    std::string statusText;  // the library's last progress or error text
    uint16_t servedMarkets = 0;

private:
    void OnTick();
    // The first connect after start: a random server when the site asks for
    // one, else the current one. False when nothing could be loaded.
    bool ChooseFirstServer();
    // Moves to the next server of the market in file order.
    void RotateServer();
    void SetConnectedFlag(bool connected) const;
};
