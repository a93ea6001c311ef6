#include "DataSocket.h"

#include "ExSession.h"
#include "Session.h"

#include <RunLog.h>

namespace commlet {

namespace {

void LogSocketFailure(int line, const char* description)
{
    ReportError("CommDll", ".\\DataSocket", line, description);
}

// A blocking call fails either while it waits for its event (the wait was
// ended: cancelled, timed out, socket gone) or in the socket call itself.
bool WaitFailed(int error) { return error == WSAEINTR || error == WSAETIMEDOUT || error == WSAENOTSOCK; }

} // namespace

BOOL CDataSocket::Connect(LPCSTR hostAddress, UINT hostPort)
{
    if (IsBlocking()) {
        WSASetLastError(WSAEINPROGRESS);
        return FALSE;
    }
    return CAsyncSocket::Connect(hostAddress, hostPort);
}

int CDataSocket::Send(const void* data, int length, int flags)
{
    const int result = CSocket::Send(data, length, flags);
    const int error = WSAGetLastError();
    if (result == 0 && length > 0 && error == WSAEINPROGRESS)
        LogSocketFailure(145, "Send WSAEINPROGRESS");
    else if (result == SOCKET_ERROR)
        WaitFailed(error) ? LogSocketFailure(176, "SOCKET_ERROR FD_WRITE") : LogSocketFailure(182, "SOCKET_ERROR SendChunk");
    WSASetLastError(error);
    return result;
}

int CDataSocket::Receive(void* buffer, int length, int flags)
{
    const int result = CSocket::Receive(buffer, length, flags);
    const int error = WSAGetLastError();
    if (result == 0 && IsBlocking() && error == WSAEINPROGRESS)
        LogSocketFailure(194, "Receive WSAEINPROGRESS");
    else if (result == SOCKET_ERROR)
        WaitFailed(error) ? LogSocketFailure(204, "SOCKET_ERROR FD_READ") : LogSocketFailure(210, "SOCKET_ERROR Receive");
    WSASetLastError(error);
    return result;
}

// Each event keeps the session alive until its handling is over, even when a
// host call made meanwhile gives the session up.
void CDataSocket::OnConnect(int errorCode)
{
    CSession::CallGuard guard(m_connection.Owner());
    errorCode == -1 ? m_connection.OnError() : m_connection.OnConnected(errorCode == 0);
}

void CDataSocket::OnReceive(int errorCode)
{
    CSession::CallGuard guard(m_connection.Owner());
    errorCode == -1 ? m_connection.OnError() : m_connection.OnReceive();
}

void CDataSocket::OnSend(int errorCode)
{
    CSession::CallGuard guard(m_connection.Owner());
    errorCode == -1 ? m_connection.OnError() : m_connection.OnSend();
}

void CDataSocket::OnClose(int /*errorCode*/)
{
    CSession::CallGuard guard(m_connection.Owner());
    m_connection.OnError();
}

} // namespace commlet
