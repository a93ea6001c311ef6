// One supervised connection to a quote server: the connect record, the
// session handle the library hands back, the extra login data and the binding
// of the library.
#pragma once

#include "CommDllApi.h"
#include "GlobalBlock.h"

#include <memory>

#pragma pack(push, 1)
// Login values typed in by the user, given instead of the stored server.
struct ExplicitLogin {
    uint8_t unread[6];
    char user[64];
    char password[64];
    uint16_t port;
    char address[128];
};
#pragma pack(pop)
static_assert(sizeof(ExplicitLogin) == 264);

// ConnectParams::saveMarker after an explicit login was applied: the next
// accepted login writes the record back as the entry's server.
constexpr uint16_t kSaveMarkerExplicitLogin = 100;
constexpr uint16_t kFlagsAtCreation = kFlagProgramCreated;

class CCommConnection {
public:
    CCommConnection();
    ~CCommConnection();  // Release
    CCommConnection(const CCommConnection&) = delete;
    CCommConnection& operator=(const CCommConnection&) = delete;

    // Frees the extra data, ends the session and drops the binding.
    void Release();

    uint32_t GetHandle() const;
    void SetHandle(uint32_t handle);
    bool HasHandle() const { return GetHandle() != 0; }
    bool IsHandle(uint32_t handle) const { return GetHandle() == handle; }
    bool IsOwnNotify(const CommNotify* notify) const { return notify && IsHandle(notify->handle); }

    int Init(const char* settingsPath);
    int Connect();
    int IsConnect();
    int GetConnectStatus(int value);
    // The handle is forgotten whatever the library answers.
    int Disconnect();
    int SendData(const void* data, int length);
    // The library drops the session; the handle is forgotten.
    int SendFile(int value);
    // Options of the session; window 0 means the owner of the connect record.
    int SetCommOptions(int value, HWND window);
    // A copy of the bytes goes with every later connect; none for length <= 0.
    void SetLoginData(const void* bytes, int length);

    ConnectParams& Params() { return m_params; }
    const ConnectParams& Params() const { return m_params; }
    CCommDllApi* Api() const { return m_api.get(); }

private:
    void DropLoginData();

    // The library writes the session handle into this block, named by
    // ConnectParams::handleVariable.
    GlobalBlock m_handleBlock;
    std::unique_ptr<CCommDllApi> m_api;
    ConnectParams m_params{};
    int16_t m_extraLength = 0;
    GlobalBlock m_extraData;
};

// True when the connection exists, has a session and the library reports it
// logged in.
bool IsLiveConnection(CCommConnection* connection);
