// The session a host holds: its handle names this object while the handle is
// in the manager's list. It keeps the connection target and owns the
// connection object, to which every operation is passed on.
#pragma once

#include <CommRecords.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace commlet {

class CExSession;

// What a connection connects to and logs in with.
struct SessionTarget {
    std::string address;
    int port = 0;
    std::string user;
    std::string password;  // already processed by the manager
    int flags = 0;
};

// The block a host gives with XKxConnect: data sent in raw mode, or the path of
// the file bare-message mode appends to. Owned by the host.
struct HostData {
    const char* data = nullptr;
    int length = 0;
};

class CSession {
public:
    CSession(HWND ownerWindow, UINT message);
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // Keeps the session alive while a call into it is on the stack: a Destroy
    // meanwhile takes effect when the outermost guard ends.
    class CallGuard {
    public:
        explicit CallGuard(CSession& session) : m_session(session) { ++m_session.m_calls; }
        ~CallGuard();
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;

    private:
        CSession& m_session;
    };
    static void Destroy(CSession* session);
    // The host has given the session up; its destruction waits for a guard.
    bool DestroyPending() const { return m_destroyPending; }

    void SetHandle(uint32_t handle) { m_handle = handle; }
    uint32_t Handle() const { return m_handle; }
    void SetHostData(const HostData& hostData) { m_hostData = hostData; }
    // The session keeps its own copy of a record the host does not keep.
    ConnectParams* AdoptRecord(const ConnectParams& record);

    bool Connect(const SessionTarget& target, const ProxySettings* proxy, int32_t callerKey, ConnectParams* record);
    int SendData(const void* data, int length);
    int SendThrough(const void* data, int length);
    bool IsConnect();
    int GetStatus() const;
    void SetOption(int value);
    int ReadRecvData(void* buffer, int size) const;
    bool TryClose();

    int Flags() const { return m_target.flags; }
    const SessionTarget& Target() const { return m_target; }
    int32_t CallerKey() const { return m_callerKey; }
    const HostData& GetHostData() const { return m_hostData; }
    CExSession* Connection() const { return m_connection.get(); }

private:
    CExSession* GetConnection(const ProxySettings* proxy, ConnectParams* record);

    HWND m_ownerWindow;
    UINT m_message;
    uint32_t m_handle = 0;
    int32_t m_callerKey = 0;
    SessionTarget m_target;
    HostData m_hostData;
    std::unique_ptr<ConnectParams> m_ownedRecord;
    std::unique_ptr<CExSession> m_connection;
    int m_calls = 0;
    bool m_destroyPending = false;
};

} // namespace commlet
