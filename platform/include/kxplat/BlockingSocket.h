// CBlockingSocket: a stream or datagram socket for worker threads. Every call
// waits at most the time-out it is given (INFINITE: without limit) and needs
// no message loop. A call that runs out of time fails with
// WSAETIMEDOUT.
//
// One thread uses the socket, with two exceptions: Cancel may be called from
// any thread, and one thread may SendTo while another waits in ReceiveFrom
// (a datagram receive thread beside a sending window).
#pragma once

#include "kxplat/SocketTypes.h"

#include <atomic>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFFu
#endif

class CBlockingSocket {
public:
    enum { receives = 0, sends = 1, both = 2 };  // ShutDown

    CBlockingSocket();
    ~CBlockingSocket();
    CBlockingSocket(const CBlockingSocket&) = delete;
    CBlockingSocket& operator=(const CBlockingSocket&) = delete;

    // Makes the socket and binds it: a port of 0 lets the system choose one, no
    // address binds every local address.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, LPCSTR lpszSocketAddress = nullptr);
    // Takes over a connected socket (for example one that a listener accepted).
    BOOL Attach(SOCKET hSocket);
    SOCKET Detach();
    void Close();
    bool IsOpen() const { return m_hSocket != INVALID_SOCKET; }
    SOCKET Handle() const { return m_hSocket; }

    // Connects a stream socket, making it first when there is none. A host name
    // is looked up (that look-up is not bounded by the time-out). On failure the
    // socket is closed, so Connect may simply be called again.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort, DWORD dwTimeoutMs);

    // Sends every byte: nBufLen, or SOCKET_ERROR when the connection fails or the
    // time runs out first (some bytes may have gone then).
    int Send(const void* lpBuf, int nBufLen, DWORD dwTimeoutMs);
    // The bytes that are there, at most nBufLen, waiting for the first of them:
    // their count, 0 when the peer has closed, or SOCKET_ERROR.
    int Receive(void* lpBuf, int nBufLen, DWORD dwTimeoutMs);
    // Exactly nBufLen bytes within the time-out: nBufLen, or the count received
    // before the peer closed, or SOCKET_ERROR (time-out or error; bytes that came
    // are in the buffer then but are not counted).
    int ReceiveAll(void* lpBuf, int nBufLen, DWORD dwTimeoutMs);

    // Datagrams. A null host sends to the broadcast address. A datagram longer
    // than the buffer fills it and fails with WSAEMSGSIZE.
    int SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress);
    int ReceiveFrom(void* lpBuf, int nBufLen, std::string& rSocketAddress, UINT& rSocketPort, DWORD dwTimeoutMs);

    BOOL ShutDown(int nHow = sends);
    BOOL GetPeerName(std::string& rPeerAddress, UINT& rPeerPort);
    BOOL GetSockName(std::string& rSocketAddress, UINT& rSocketPort);
    BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);

    // Makes the call waiting on this socket, and every later one, fail with
    // WSAEINTR until the socket is closed. Safe from any thread.
    void Cancel();

    static int GetLastError() { return WSAGetLastError(); }

private:
    enum class Wait { Ready, TimedOut, Cancelled, Failed };
    Wait waitFor(short events, int64_t deadline);
    int failWait(Wait result);

    SOCKET m_hSocket = INVALID_SOCKET;
    const int m_cancelEvent;  // readable once Cancel has been called; lives as long as the object
    std::atomic<bool> m_cancelled{false};
    bool m_datagram = false;
};
