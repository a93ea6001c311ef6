// The local data session: a connection-like object through which the
// program answers its own requests from the local store, and hands server
// answers to the store for saving. Answers reach the owner window with the
// same message and notifications as a server session's, so receivers never
// tell them apart.
#pragma once

#include "LocalDataFile.h"
#include "LocalDataRequest.h"

#include <CommRecords.h>

#include <kxplat/Object.h>

#include <string>

// Local session handles are ids far from the communication library's, so a
// receiver never mistakes one for the other.
constexpr uint32_t kFirstLocalHandle = 0x4C000001u;

class CKxDiskApi : public CObject {
    DECLARE_DYNAMIC(CKxDiskApi)
public:
    CKxDiskApi() = default;
    ~CKxDiskApi() override;

    // A new session for the owner window (+342 of the record); its handle
    // goes to the host's handle variable (+346). 1, or 0 with "内存不足".
    virtual int Connect(ConnectParams* params);
    virtual int IsConnect(uint32_t handle);
    virtual int Disconnect(uint32_t handle);
    // Code 3089 saves (and reports 0), 3091 does nothing (0), any other code
    // answers the request; the last argument is not read.
    virtual int SendData(uint32_t handle, const LocalDataRequest* request, int unused);
    virtual int Unsupported(int, int);
    // 0 without error text; else copies what fits and gives 1.
    virtual int GetLastError(char* buffer, int size);
    virtual void DeleteHandle(uint32_t handle);

    // The session of a handle in the list, or null.
    static CLocalDataFile* FindHandle(uint32_t handle);

private:
    void SaveAnswer(uint32_t handle, const LocalDataRequest& request);
};

// The program's one local data session object.
CKxDiskApi* KxDiskApiInstance();
