#include "Session.h"

#include "ExSession.h"
#include "WireRecords.h"

namespace commlet {

CSession::CSession(HWND ownerWindow, UINT message) : m_ownerWindow(ownerWindow), m_message(message) {}

// The connection goes first: closing it still reads this object.
CSession::~CSession() { m_connection.reset(); }

CSession::CallGuard::~CallGuard()
{
    if (--m_session.m_calls == 0 && m_session.m_destroyPending)
        delete &m_session;
}

void CSession::Destroy(CSession* session)
{
    if (!session)
        return;
    if (session->m_calls > 0)
        session->m_destroyPending = true;
    else
        delete session;
}

ConnectParams* CSession::AdoptRecord(const ConnectParams& record)
{
    m_ownedRecord = std::make_unique<ConnectParams>(record);
    return m_ownedRecord.get();
}

bool CSession::Connect(const SessionTarget& target, const ProxySettings* proxy, int32_t callerKey,
                       ConnectParams* record)
{
    m_target = target;
    m_callerKey = callerKey;
    return GetConnection(proxy, record) != nullptr;
}

CExSession* CSession::GetConnection(const ProxySettings* proxy, ConnectParams* record)
{
    if (m_connection)
        return m_connection.get();
    auto connection = std::make_unique<CExSession>(*this, m_ownerWindow, m_message);
    m_connection = std::move(connection);
    if (!m_connection->Connect(m_target, proxy, record))
        m_connection.reset();
    return m_connection.get();
}

int CSession::SendData(const void* data, int length)
{
    if (m_target.flags & kFlagQueuedReportsZero) {
        SendThrough(data, length);
        return 0;
    }
    return m_connection ? m_connection->WritePacket(data, length, kSendNormal) : 0;
}

int CSession::SendThrough(const void* data, int length)
{
    return m_connection ? m_connection->WritePacket(data, length, kSendNormal) : 0;
}

bool CSession::IsConnect() { return m_connection && m_connection->IsConnect(); }
int CSession::GetStatus() const { return m_connection ? m_connection->GetStatus() : -1; }

void CSession::SetOption(int value)
{
    if (m_connection)
        m_connection->SetOption(value);
}

int CSession::ReadRecvData(void* buffer, int size) const
{
    return m_connection ? m_connection->ReadRecvData(buffer, size) : 0;
}

bool CSession::TryClose() { return m_connection && m_connection->TryClose(); }

} // namespace commlet
