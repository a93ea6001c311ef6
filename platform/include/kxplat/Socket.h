// CSocket: the framework's asynchronous socket with blocking calls. Connect,
// Accept, Send and Receive wait until they can complete, running the thread's
// message loop meanwhile, so windows stay alive and other sockets go on
// reporting. While a call of this socket waits, the socket's own notifications
// are held back; they come after the call as far as they still apply.
//
// A wait ends with the call's result, or with SOCKET_ERROR (FALSE) and
//   WSAEINTR      CancelBlockingCall was called (from a message handler)
//   WSAETIMEDOUT  the time set with SetTimeOut ran out
//   WSAENOTSOCK   the socket was closed meanwhile
// A second blocking call while one is waiting fails with WSAEINPROGRESS and
// returns 0.
#pragma once

#include "kxplat/AsyncSocket.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

class CSocket : public CAsyncSocket {
public:
    CSocket();
    ~CSocket() override;

    // A socket reporting every event; see CAsyncSocket::Create.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCSTR lpszSocketAddress = nullptr);

    // Waits until the connection stands or fails (the error is the last error).
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr,
                int* lpSockAddrLen = nullptr) override;
    // Sends every byte, waiting whenever the socket cannot take more.
    int Send(const void* lpBuf, int nBufLen, int nFlags = 0) override;
    // Waits for the first bytes: their count, or 0 when the peer has closed.
    int Receive(void* lpBuf, int nBufLen, int nFlags = 0) override;

    BOOL IsBlocking() const { return m_blocking; }
    void CancelBlockingCall() { m_cancelled = true; }
    // Longest wait of one blocking call; INFINITE (the default) waits as long
    // as it takes.
    void SetTimeOut(DWORD dwTimeoutMs) { m_timeoutMs = dwTimeoutMs; }

private:
    // Runs the message loop until the awaited event; false (with the last
    // error set) when the wait was ended otherwise.
    bool waitFor(long event, DWORD timeoutMs);
    bool refuseNestedCall();

    bool m_blocking = false;
    bool m_cancelled = false;
    DWORD m_timeoutMs = INFINITE;
    bool* m_deletedWhileWaiting = nullptr;
};
