/*
 * Lets the program call the communication library through function pointers looked up at run time,
 * so it starts and runs even without that library. Each CCommDllApi fills its own table on
 * construction, either from the override or by loading the library, and every wrapper checks its
 * pointer before calling. The table does not change after that.
 */
#include "CommDllApi.h"

namespace {

const CommExports* g_exportsOverride = nullptr;

// Binds each export in the library's order; a missing one stays null.
CommExports BindExports(const kx::DynamicLibrary& library)
{
    CommExports exports;
    library.Bind("QuorCommInit", exports.commInit);
    library.Bind("QuorConnect", exports.connect);
    library.Bind("QuorIsConnect", exports.isConnect);
    library.Bind("QuorIsdllConnect", exports.isdllConnect);
    library.Bind("QuorDisconnect", exports.disconnect);
    library.Bind("QuorSendData", exports.sendData);
    library.Bind("QuorSendFile", exports.sendFile);
    library.Bind("QuorGetLastError", exports.getLastError);
    library.Bind("QuorSetCommOptions", exports.setCommOptions);
    library.Bind("SetControlColor", exports.setControlColor);
    library.Bind("QuorGetConnectStatus", exports.getConnectStatus);
    return exports;
}

// Calls the entry point when it is bound, else gives the fallback.
template <class Fn, class... Args>
int CallOr(Fn function, int fallback, Args... args)
{
    return function ? function(args...) : fallback;
}

} // namespace

void SetCommExportsOverride(const CommExports* exports)
{
    g_exportsOverride = exports;
}

IMPLEMENT_DYNAMIC(CCommDllApi, CObject)

CCommDllApi::CCommDllApi()
{
    // The table is copied, so a later change of the override reaches only objects constructed
    // after it. The library is not loaded at all in this case.
    if (g_exportsOverride) {
        m_exports = *g_exportsOverride;
        return;
    }
    // If loading fails, m_exports keeps its null defaults and all wrappers give their fallbacks.
    if (m_library.Load("Commlet.dll"))
        m_exports = BindExports(m_library);
}

CCommDllApi::~CCommDllApi() = default;

int CCommDllApi::CommInit(const char* settingsPath, ConnectParams* params)
{
    return CallOr(m_exports.commInit, 0, settingsPath, params);
}

int CCommDllApi::Connect(ConnectParams* params)
{
    return CallOr(m_exports.connect, 0, params);
}

int CCommDllApi::IsConnect(uint32_t handle)
{
    return CallOr(m_exports.isConnect, 0, handle);
}

int CCommDllApi::IsdllConnect()
{
    return CallOr(m_exports.isdllConnect, 0);
}

int CCommDllApi::Disconnect(uint32_t handle)
{
    return CallOr(m_exports.disconnect, 0, handle);
}

int CCommDllApi::SendData(uint32_t handle, const void* data, int length)
{
    return CallOr(m_exports.sendData, 0, handle, data, length);
}

int CCommDllApi::SendFile(uint32_t handle, int value)
{
    return CallOr(m_exports.sendFile, 0, handle, value);
}

int CCommDllApi::GetLastError(char* buffer, int size)
{
    return CallOr(m_exports.getLastError, 0, buffer, size);
}

int CCommDllApi::SetCommOptions(int mode, const char* title, int target, int option, ConnectParams* params)
{
    return CallOr(m_exports.setCommOptions, 0, mode, title, target, option, params);
}

void CCommDllApi::SetControlColor(int mode, const void* colours)
{
    // Tested by hand because there is no result for CallOr to replace.
    if (m_exports.setControlColor)
        m_exports.setControlColor(mode, colours);
}

int CCommDllApi::GetConnectStatus(uint32_t handle, int value)
{
    // The fallback is -1 here, so a missing export does not read as status 0.
    return CallOr(m_exports.getConnectStatus, -1, handle, value);
}
