#include "CommManager.h"

#include "CommletApp.h"
#include "DialDialogs.h"
#include "HostMemory.h"
#include "Session.h"

#include <MD5.h>

#include <kxplat/Messages.h>

#include <algorithm>
#include <cstring>

namespace commlet {

namespace {

// Session handles start far from window handles, so that one passed for the
// other is not found.
constexpr uint32_t kFirstSessionHandle = 0x00C00001;

constexpr const char* kInvalidHandle = "非法的通讯句柄";
constexpr const char* kDisconnected = "连接断开";
constexpr const char* kGeneralError = "一般性错误";

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return std::string(field, strnlen(field, N));
}

// The password a server expects for the common account: the digest of the
// digest of the password followed by "00".
std::string CommonAccountPassword(const SiteCommonRecord& site)
{
    const std::string inner = std::string(MD5HexDigest(FieldText(site.commonPassword).c_str())) + "00";
    return MD5HexDigest(inner.c_str());
}

std::optional<ProxySettings> BrowserProxy()
{
    ProxySettings proxy;
    if (!ReadBrowserProxy(proxy, kEitherProxyType))
        return std::nullopt;
    return proxy;
}

std::optional<ProxySettings> SiteProxy(const SiteCommonRecord& site)
{
    if (site.useBrowserSettings)
        return BrowserProxy();
    if (!site.useProxy)
        return std::nullopt;
    ProxySettings proxy;
    proxy.user = FieldText(site.defaultProxy.user);
    proxy.password = FieldText(site.defaultProxy.password);
    proxy.address = FieldText(site.defaultProxy.address);
    proxy.port = site.defaultProxy.port;
    proxy.type = site.defaultProxy.type;
    return proxy;
}

} // namespace

CCommManager::CCommManager()
    : m_sessions(kFirstSessionHandle), m_message(RegisterWindowMessage(kCommDataMessageName))
{
}

CCommManager::~CCommManager() { CloseAllSessions(); }

CSession* CCommManager::Find(uint32_t handle) const { return m_sessions.Find(handle); }

void CCommManager::Remove(uint32_t handle) { CSession::Destroy(m_sessions.Take(handle).value_or(nullptr)); }

int CCommManager::Connect(ConnectParams* record, int useBrowserSettings, const ProxySettings* proxy,
                          const HostData& hostData)
{
    if (!record || record->address[0] == '\0' || record->port == 0)
        return 0;
    if (!DialUpStep(hostData.data != nullptr, useBrowserSettings != 0))
        return 0;
    return CreateSession(record, useBrowserSettings, proxy, hostData) != 0 ? 1 : 0;
}

uint32_t CCommManager::CreateSession(ConnectParams* record, int useBrowserSettings, const ProxySettings* proxy,
                                     const HostData& hostData, RecordCopy copy)
{
    SessionTarget target;
    target.flags = record->flags;
    target.address = FieldText(record->address);
    target.port = record->port;
    SiteCommonRecord& site = CommletApp().SiteRecord();
    if (record->flags & kFlagLoginAsGiven) {
        target.user = FieldText(record->user);
        target.password = FieldText(record->password);
    } else {
        CommletApp().ReadSiteCommon(site);
        target.user = FieldText(site.commonUser);
        target.password = CommonAccountPassword(site);
    }

    ClearLastError();
    StoreHostHandle(record->handleVariable, 0);
    if (target.address.empty() || target.port == 0)
        return 0;

    auto* session = new CSession(record->ownerWindow, m_message);
    std::optional<ProxySettings> chosenProxy;
    if (hostData.data) {
        session->SetHostData(hostData);
        if (useBrowserSettings)
            chosenProxy = BrowserProxy();
        else if (proxy)
            chosenProxy = *proxy;
    } else {
        chosenProxy = SiteProxy(site);
    }

    const uint32_t handle = m_sessions.Add(session);
    if (handle == 0) {
        delete session;
        m_lastError = "内存不足";
        return 0;
    }
    session->SetHandle(handle);
    StoreHostHandle(record->handleVariable, handle);

    CSession::CallGuard guard(*session);
    ConnectParams* kept = copy == RecordCopy::Keep ? session->AdoptRecord(*record) : record;
    if (!session->Connect(target, chosenProxy ? &*chosenProxy : nullptr, record->callerKey, kept)) {
        Remove(handle);
        StoreHostHandle(record->handleVariable, 0);
        m_lastError = kGeneralError;
        return 0;
    }
    return handle;
}

int CCommManager::IsConnect(uint32_t handle)
{
    ClearLastError();
    CSession* session = Find(handle);
    if (!session) {
        m_lastError = kInvalidHandle;
        return 0;
    }
    CSession::CallGuard guard(*session);
    return session->IsConnect() ? 1 : 0;
}

int CCommManager::Disconnect(uint32_t handle)
{
    CSession* session = Find(handle);
    if (!session) {
        m_lastError = kInvalidHandle;
        return 0;
    }
    {
        CSession::CallGuard guard(*session);
        if (session->TryClose())
            return 1;
    }
    ClearLastError();
    Remove(handle);
    OfferHangUp();
    return 0;
}

int CCommManager::SendData(uint32_t handle, const void* data, int length)
{
    ClearLastError();
    CSession* session = Find(handle);
    if (!session) {
        m_lastError = kInvalidHandle;
        return 0;
    }
    CSession::CallGuard guard(*session);
    if (!session->IsConnect()) {
        m_lastError = kDisconnected;
        return 0;
    }
    const int result = session->SendData(data, length);
    if (result == 0)
        m_lastError = kGeneralError;
    return result;
}

int CCommManager::SetSessionOption(uint32_t handle, int option)
{
    if (CSession* session = Find(handle)) {
        CSession::CallGuard guard(*session);
        session->SetOption(option);
    }
    return 0;
}

int CCommManager::GetLastError(char* buffer, int size) const
{
    if (m_lastError.empty())
        return 0;
    if (!buffer || size <= 0)
        return 1;
    const size_t count = std::min(m_lastError.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, m_lastError.data(), count);
    buffer[count] = '\0';
    return 1;
}

void CCommManager::DeleteSession(uint32_t handle) { Remove(handle); }

int CCommManager::GetConnectStatus(uint32_t handle)
{
    const CSession* session = Find(handle);
    return session ? session->GetStatus() : -1;
}

int CCommManager::ReadRecvData(uint32_t handle, void* buffer, int size)
{
    const CSession* session = Find(handle);
    return session ? session->ReadRecvData(buffer, size) : 0;
}

void CCommManager::CloseAllSessions()
{
    for (const auto& [handle, session] : m_sessions.Snapshot())
        Remove(handle);
}

std::vector<uint32_t> CCommManager::GetHandleList() const
{
    std::vector<uint32_t> handles;
    for (const auto& entry : m_sessions.Snapshot())
        handles.push_back(entry.first);
    return handles;
}

CommNotify& CCommManager::NextClosedRecord()
{
    CommNotify& record = m_closedRecords[m_nextClosed];
    m_nextClosed = (m_nextClosed + 1) % m_closedRecords.size();
    return record;
}

CCommManager& CommManager()
{
    static CCommManager manager;
    return manager;
}

} // namespace commlet
