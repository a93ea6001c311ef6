// The flat exports of libCommlet.so, each over the one manager.
#include "ColorStore.h"
#include "CommManager.h"
#include "CommletApp.h"
#include "DataCenterDlg.h"
#include "FlatRecords.h"
#include "Session.h"
#include "SrvTest.h"
#include "ZovExpressCheck.h"

#include <kxplat/Window.h>

#include <cstring>

#define COMMLET_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using commlet::CommManager;

// Sets the library up when it is loaded and takes it down when it is unloaded.
struct LibraryLifetime {
    LibraryLifetime()
    {
        commlet::CommletApp();
        CommManager();
    }
    ~LibraryLifetime() { commlet::CommletApp().ExitInstance(); }
};
const LibraryLifetime g_library;

} // namespace

COMMLET_EXPORT int QuorCommInit(const char* /*settingsPath*/, ConnectParams* /*params*/)
{
    // The settings file is fixed when the library loads.
    CommManager().ClearLastError();
    return 1;
}

COMMLET_EXPORT int QuorConnect(ConnectParams* params) { return CommManager().Connect(params, 0, nullptr, {}); }

COMMLET_EXPORT int QuorIsConnect(uint32_t handle) { return CommManager().IsConnect(handle); }

COMMLET_EXPORT int QuorDisconnect(uint32_t handle) { return CommManager().Disconnect(handle); }

COMMLET_EXPORT int QuorSendData(uint32_t handle, const void* data, int length)
{
    return CommManager().SendData(handle, data, length);
}

COMMLET_EXPORT int QuorSendFile(uint32_t handle, int /*ignored*/)
{
    CommManager().DeleteSession(handle);
    return 0;
}

COMMLET_EXPORT int QuorGetLastError(char* buffer, int size) { return CommManager().GetLastError(buffer, size); }

COMMLET_EXPORT int QuorGetConnectStatus(uint32_t handle, int /*ignored*/)
{
    return CommManager().GetConnectStatus(handle);
}

COMMLET_EXPORT void SetControlColor(int mode, const void* colours)
{
    commlet::ColorStore().SetControlColor(mode, colours);
}

COMMLET_EXPORT uint32_t XKxConnect(const char* address, int port, int flags, uint32_t ownerWindow,
                                   int useBrowserSettings, const char* proxyUser, const char* proxyPassword,
                                   const char* proxyAddress, int proxyPort, int proxyType, const char* hostData,
                                   int hostDataLength)
{
    ConnectParams record{};
    if (address)
        std::memcpy(record.address, address, strnlen(address, sizeof record.address));
    record.port = static_cast<uint16_t>(port);
    record.flags = static_cast<uint16_t>(flags);
    record.ownerWindow = HWND(ownerWindow);
    ProxySettings proxy;
    const bool withProxy = proxyAddress && proxyAddress[0] != '\0' && proxyPort != 0;
    if (withProxy) {
        proxy.user = proxyUser ? proxyUser : "";
        proxy.password = proxyPassword ? proxyPassword : "";
        proxy.address = proxyAddress;
        proxy.port = proxyPort;
        proxy.type = proxyType;
    }
    if (!address || address[0] == '\0' || port == 0)
        return 0;
    // The session keeps the record for the life of the connection, so it gets
    // a copy of its own instead of this call's.
    return CommManager().CreateSession(&record, useBrowserSettings, withProxy ? &proxy : nullptr,
                                       {hostData, hostDataLength}, commlet::RecordCopy::Keep);
}

COMMLET_EXPORT int XKxReadRecvData(uint32_t handle, void* buffer, int size)
{
    return CommManager().ReadRecvData(handle, buffer, size);
}

COMMLET_EXPORT int Quor_XKx(int, int, int) { return 0; }

COMMLET_EXPORT int QuorSetCommOptions(int mode, const char* title, uint32_t target, int option,
                                      ConnectParams* params)
{
    return CommManager().SetCommOptions(mode, title, target, option, params);
}

COMMLET_EXPORT int XKxSetCommOptions(int mode, const char* title, uint32_t target, int option, int, int)
{
    return CommManager().SetCommOptions(mode, title, target, option, nullptr) != 0 ? 1 : 0;
}

COMMLET_EXPORT int QuorSrvTest(const char* listFile, int flags, uint32_t comboWindow)
{
    return commlet::RunServerTest(nullptr, listFile, flags, HWND(comboWindow));
}

COMMLET_EXPORT int QuorDelphiConnect(commlet::FlatRequest* request) { return commlet::QuorDelphiConnect(request); }

COMMLET_EXPORT int XKxInterFace(int code, int a, int b, int c)
{
    return commlet::XKxInterFace(uint32_t(code), uint32_t(a), b, uint32_t(c));
}

COMMLET_EXPORT int CheckZovExpress(const char* textA, const char* textB, int value, int32_t* out)
{
    return commlet::CheckZovExpress(textA, textB, value, out);
}
