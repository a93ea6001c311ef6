#include "KxDiskApi.h"
#include "LocalDataFiles.h"

#include <RegisteredMessages.h>

#include <kxplat/GlobalMemory.h>
#include <kxplat/HandleTable.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr const char* kOutOfMemory = "内存不足";
constexpr const char* kInvalidHandle = "非法的通讯句柄";
constexpr const char* kGeneralError = "一般性错误";
constexpr const char* kNotSupported = "本版本不支持此功能";

std::string g_lastError;

// The list of live handles; it owns the sessions.
kx::IdTable<std::shared_ptr<CLocalDataFile>>& Handles()
{
    static auto* handles = new kx::IdTable<std::shared_ptr<CLocalDataFile>>(kFirstLocalHandle);  // kept until exit
    return *handles;
}

// Writes the handle into the host's handle variable, a global block of at
// least four bytes named by the record.
void StoreHandleVariable(uint32_t slot, uint32_t handle)
{
    const HGLOBAL block(slot);
    if (!slot || GlobalSize(block) < sizeof handle)
        return;
    if (void* memory = GlobalLock(block)) {
        std::memcpy(memory, &handle, sizeof handle);
        GlobalUnlock(block);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CKxDiskApi, CObject)

CKxDiskApi::~CKxDiskApi() = default;

CKxDiskApi* KxDiskApiInstance()
{
    static CKxDiskApi api;
    return &api;
}

CLocalDataFile* CKxDiskApi::FindHandle(uint32_t handle)
{
    return Handles().Find(handle).get();
}

int CKxDiskApi::Connect(ConnectParams* params)
{
    g_lastError.clear();
    if (!params)
        return 0;
    StoreHandleVariable(params->handleVariable, 0);
    std::shared_ptr<CLocalDataFile> session(new (std::nothrow) CLocalDataFile(params->ownerWindow, g_msgQuorCommData));
    const uint32_t handle = session ? Handles().Add(session) : 0;
    if (!handle) {
        g_lastError = kOutOfMemory;
        return 0;
    }
    session->SetHandle(handle);
    StoreHandleVariable(params->handleVariable, handle);
    InstallLocalStore();
    return 1;
}

int CKxDiskApi::IsConnect(uint32_t handle)
{
    g_lastError.clear();
    if (FindHandle(handle))
        return 1;
    g_lastError = kInvalidHandle;
    return 0;
}

int CKxDiskApi::Disconnect(uint32_t handle)
{
    g_lastError.clear();
    if (!FindHandle(handle)) {
        g_lastError = kInvalidHandle;
        return 0;
    }
    DeleteHandle(handle);
    return 1;
}

void CKxDiskApi::DeleteHandle(uint32_t handle)
{
    Handles().Remove(handle);
}

int CKxDiskApi::SendData(uint32_t handle, const LocalDataRequest* request, int)
{
    g_lastError.clear();
    // Held for the call, so that a receiver's Disconnect cannot pull the
    // session away under its own delivery.
    const std::shared_ptr<CLocalDataFile> session = Handles().Find(handle);
    if (!session) {
        g_lastError = kInvalidHandle;
        return 0;
    }
    if (!request) {
        g_lastError = kGeneralError;
        return 0;
    }
    if (request->code == kLocalSaveAnswer)
        SaveAnswer(handle, *request);
    if (request->code == kLocalSaveAnswer || request->code == kLocalNoOperation) {
        g_lastError = kGeneralError;
        return 0;
    }
    const int32_t answerAll = request->code == kLocalAnswerRequest ? request->check : 1;
    const int result =
        session->HandleRequest(static_cast<const uint8_t*>(request->data), request->length, answerAll);
    if (result == 0)
        g_lastError = kGeneralError;
    return result;
}

void CKxDiskApi::SaveAnswer(uint32_t handle, const LocalDataRequest& request)
{
    if (request.code != kLocalSaveAnswer || !request.data || request.length <= 0 || request.check != request.length)
        return;
    const LocalStoreWriter writer = GetLocalStoreWriter();
    CLocalDataFile* session = FindHandle(handle);
    if (!writer || !session)
        return;
    try {
        writer(*session, static_cast<const uint8_t*>(request.data), request.length, request.stamp);
    } catch (...) {
        // A failed save loses that answer only; the session goes on.
    }
}

int CKxDiskApi::Unsupported(int, int)
{
    g_lastError = kNotSupported;
    return 0;
}

int CKxDiskApi::GetLastError(char* buffer, int size)
{
    if (g_lastError.empty())
        return 0;
    if (buffer && size > 0) {
        const size_t copied = std::min(g_lastError.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, g_lastError.data(), copied);
        buffer[copied] = '\0';
    }
    return 1;
}
