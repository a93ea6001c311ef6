// The library's one manager: the list of live session handles, the last-error
// text and every operation the exports call.
#pragma once

#include <commlet/Commlet.h>

#include <kxplat/HandleTable.h>
#include <kxplat/Types.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace commlet {

class CSession;
struct HostData;

// Whether a session keeps its own copy of the connect record (for callers
// whose record does not outlive the session).
enum class RecordCopy { None, Keep };

class CCommManager {
public:
    CCommManager();
    ~CCommManager();
    CCommManager(const CCommManager&) = delete;
    CCommManager& operator=(const CCommManager&) = delete;

    // 1 when a session was created and its connection started.
    int Connect(ConnectParams* record, int useBrowserSettings, const ProxySettings* proxy, const HostData& hostData);
    // The new session's handle, 0 on failure.
    uint32_t CreateSession(ConnectParams* record, int useBrowserSettings, const ProxySettings* proxy,
                           const HostData& hostData, RecordCopy copy = RecordCopy::None);
    int IsConnect(uint32_t handle);
    // 1 when the close is deferred (the session stays listed), else 0.
    int Disconnect(uint32_t handle);
    int SendData(uint32_t handle, const void* data, int length);
    int SetSessionOption(uint32_t handle, int option);
    int GetLastError(char* buffer, int size) const;
    void DeleteSession(uint32_t handle);
    int GetConnectStatus(uint32_t handle);
    // The options exports: a session's option or the traffic monitor (session
    // mode), else the library's windows chosen by the option bits.
    int SetCommOptions(int mode, const char* title, uint32_t target, int option, ConnectParams* record);
    int ReadRecvData(uint32_t handle, void* buffer, int size);
    void CloseAllSessions();
    std::vector<uint32_t> GetHandleList() const;

    void ClearLastError() { m_lastError.clear(); }
    UINT MessageNumber() const { return m_message; }
    // The traffic monitor's window; it gets a copy of every notification.
    HWND TrafficMonitor() const { return m_trafficMonitor; }
    void SetTrafficMonitor(HWND monitor) { m_trafficMonitor = monitor; }
    // The session of a handle in the list, null for any other value.
    CSession* SessionOf(uint32_t handle) const { return Find(handle); }
    // The record of the next closed notification. Closed notifications are
    // posted, so each takes its own record of a ring.
    CommNotify& NextClosedRecord();

private:
    CSession* Find(uint32_t handle) const;
    void Remove(uint32_t handle);

    kx::IdTable<CSession*> m_sessions;
    std::string m_lastError;
    UINT m_message;
    HWND m_trafficMonitor;
    std::array<CommNotify, 256> m_closedRecords{};
    size_t m_nextClosed = 0;
};

CCommManager& CommManager();

} // namespace commlet
