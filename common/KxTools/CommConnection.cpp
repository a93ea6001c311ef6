#include "CommConnection.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

CCommConnection::CCommConnection() : m_api(std::make_unique<CCommDllApi>())
{
    m_handleBlock.Alloc(sizeof(uint32_t));
    m_params.handleVariable = m_handleBlock.Handle().id;
}

CCommConnection::~CCommConnection()
{
    Release();
}

void CCommConnection::DropLoginData()
{
    m_extraData.Free();
    m_extraLength = 0;
    // The record must not name the freed block.
    m_params.extraLength = 0;
    m_params.extraData = 0;
}

void CCommConnection::Release()
{
    DropLoginData();
    if (m_api && HasHandle())
        m_api->Disconnect(GetHandle());
    SetHandle(0);
    m_api.reset();
}

uint32_t CCommConnection::GetHandle() const
{
    uint32_t handle = 0;
    if (m_handleBlock.Data())
        std::memcpy(&handle, m_handleBlock.Data(), sizeof handle);
    return handle;
}

void CCommConnection::SetHandle(uint32_t handle)
{
    if (m_handleBlock.Data())
        std::memcpy(m_handleBlock.Data(), &handle, sizeof handle);
}

int CCommConnection::Init(const char* settingsPath)
{
    return m_api ? m_api->CommInit(settingsPath, &m_params) : 0;
}

int CCommConnection::Connect()
{
    if (!m_api)
        return 0;
    if (m_extraLength > 0 && m_extraData.Data()) {
        m_params.extraLength = static_cast<uint16_t>(m_extraLength);
        m_params.extraData = m_extraData.Handle().id;
    }
    return m_api->Connect(&m_params);
}

int CCommConnection::IsConnect()
{
    return m_api ? m_api->IsConnect(GetHandle()) : 0;
}

int CCommConnection::GetConnectStatus(int value)
{
    return m_api ? m_api->GetConnectStatus(GetHandle(), value) : -1;
}

int CCommConnection::Disconnect()
{
    const int result = m_api ? m_api->Disconnect(GetHandle()) : 0;
    SetHandle(0);
    return result;
}

int CCommConnection::SendData(const void* data, int length)
{
    return m_api && HasHandle() ? m_api->SendData(GetHandle(), data, length) : 0;
}

int CCommConnection::SendFile(int value)
{
    const int result = m_api ? m_api->SendFile(GetHandle(), value) : 0;
    SetHandle(0);
    return result;
}

int CCommConnection::SetCommOptions(int value, HWND window)
{
    if (!m_api)
        return 0;
    // The record is packed: its window field is copied out, not bound.
    HWND target = window;
    if (!target)
        std::memcpy(&target, reinterpret_cast<const char*>(&m_params) + offsetof(ConnectParams, ownerWindow), sizeof target);
    return m_api->SetCommOptions(0, reinterpret_cast<const char*>(&m_params), static_cast<int>(target.id), value,
                                 &m_params);
}

void CCommConnection::SetLoginData(const void* bytes, int length)
{
    DropLoginData();
    // Data that the 16-bit length cannot describe is not sent cut short.
    if (!bytes || length <= 0 || length > INT16_MAX)
        return;
    if (void* copy = m_extraData.Alloc(static_cast<size_t>(length))) {
        std::memcpy(copy, bytes, static_cast<size_t>(length));
        m_extraLength = static_cast<int16_t>(length);
    }
}

bool IsLiveConnection(CCommConnection* connection)
{
    return connection && connection->HasHandle() && connection->IsConnect();
}
