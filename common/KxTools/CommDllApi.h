// The binding of the communication library's exports by name. Each wrapper
// passes its arguments on unchanged; a missing library or export makes it
// return 0 (-1 for the status, nothing for SetControlColor), so connections
// simply never come up.
#pragma once

#include "CommletInterface.h"

#include <kxplat/DynamicLibrary.h>
#include <kxplat/Object.h>

using QuorIsdllConnectFn = int (*)();
using QuorSetCommOptionsFn = int (*)(int mode, const char* title, int target, int option, ConnectParams* params);

// The entry points of the library, null where an export is missing.
struct CommExports {
    QuorCommInitFn commInit = nullptr;
    QuorConnectFn connect = nullptr;
    QuorIsConnectFn isConnect = nullptr;
    QuorIsdllConnectFn isdllConnect = nullptr;  // the library has no such export
    QuorDisconnectFn disconnect = nullptr;
    QuorSendDataFn sendData = nullptr;
    QuorSendFileFn sendFile = nullptr;
    QuorGetLastErrorFn getLastError = nullptr;
    QuorSetCommOptionsFn setCommOptions = nullptr;
    SetControlColorFn setControlColor = nullptr;
    QuorGetConnectStatusFn getConnectStatus = nullptr;
};

// While set (tests), new CCommDllApi objects take these entry points instead
// of loading the library; null goes back to the library. The table must
// outlive the objects made from it.
void SetCommExportsOverride(const CommExports* exports);

class CCommDllApi : public CObject {
    DECLARE_DYNAMIC(CCommDllApi)
public:
    // Loads "Commlet.dll" from the program folder and binds the exports.
    CCommDllApi();
    ~CCommDllApi() override;

    virtual int CommInit(const char* settingsPath, ConnectParams* params);
    virtual int Connect(ConnectParams* params);
    virtual int IsConnect(uint32_t handle);
    virtual int IsdllConnect();
    virtual int Disconnect(uint32_t handle);
    virtual int SendData(uint32_t handle, const void* data, int length);
    virtual int SendFile(uint32_t handle, int value);
    virtual int GetLastError(char* buffer, int size);
    virtual int SetCommOptions(int mode, const char* title, int target, int option, ConnectParams* params);
    virtual void SetControlColor(int mode, const void* colours);
    virtual int GetConnectStatus(uint32_t handle, int value);

    const CommExports& Exports() const { return m_exports; }

private:
    kx::DynamicLibrary m_library;
    CommExports m_exports;
};
