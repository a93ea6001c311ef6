// CAsyncSocket: the framework's event-driven socket. Calls never block; the
// socket reports what happened through the virtual notifications, which run on
// the thread that created the socket while that thread runs its message loop:
//
//   OnConnect(err)  a connect finished; err 0, or why it failed
//                   (WSAECONNREFUSED, WSAETIMEDOUT, WSAEHOSTUNREACH,
//                   WSAHOST_NOT_FOUND for a name that does not resolve, ...)
//   OnSend(0)       the socket can take data: once after a connect or an
//                   accept, then after a Send that failed with WSAEWOULDBLOCK,
//                   and after an AsyncSelect that includes FD_WRITE
//   OnReceive(0)    data is waiting; reported again only after Receive has
//                   been called (and then at once when data is still waiting)
//   OnClose(err)    the peer closed (0, after every byte it sent has been
//                   received) or the connection broke (WSAECONNRESET, ...);
//                   reported once
//   OnAccept(0)     a listening socket has a connection to Accept
//
// A socket belongs to the thread that created it: every call, its deletion
// included, is made on that thread. A notification may close or delete its
// own socket.
#pragma once

#include "kxplat/SocketTypes.h"

class AsyncSocketEngine;

class CAsyncSocket {
public:
    enum { receives = 0, sends = 1, both = 2 };  // ShutDown

    CAsyncSocket();
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    SOCKET m_hSocket = INVALID_SOCKET;
    operator SOCKET() const { return m_hSocket; }

    // Socket + Bind: a port of 0 lets the system choose one, no address binds
    // every local address.
    BOOL Create(UINT nSocketPort = 0, int nSocketType = SOCK_STREAM, long lEvent = FD_ALL_EVENTS,
                LPCSTR lpszSocketAddress = nullptr);
    BOOL Socket(int nSocketType = SOCK_STREAM, long lEvent = FD_ALL_EVENTS, int nProtocolType = 0,
                int nAddressFormat = PF_INET);
    BOOL Attach(SOCKET hSocket, long lEvent = FD_ALL_EVENTS);
    SOCKET Detach();
    virtual void Close();

    BOOL Bind(UINT nSocketPort, LPCSTR lpszSocketAddress = nullptr);
    BOOL Bind(const SOCKADDR* lpSockAddr, int nSockAddrLen);
    BOOL Listen(int nConnectionBacklog = 5);
    virtual BOOL Accept(CAsyncSocket& rConnectedSocket, SOCKADDR* lpSockAddr = nullptr,
                        int* lpSockAddrLen = nullptr);

    // A stream connect always completes through OnConnect: the call returns
    // FALSE with WSAEWOULDBLOCK while it runs. A host name is looked up without
    // holding up the thread. A datagram connect only sets the default peer.
    BOOL Connect(LPCSTR lpszHostAddress, UINT nHostPort);
    BOOL Connect(const SOCKADDR* lpSockAddr, int nSockAddrLen);

    virtual int Send(const void* lpBuf, int nBufLen, int nFlags = 0);
    virtual int Receive(void* lpBuf, int nBufLen, int nFlags = 0);
    // A null host sends to the broadcast address, as the framework does.
    int SendTo(const void* lpBuf, int nBufLen, UINT nHostPort, LPCSTR lpszHostAddress = nullptr,
               int nFlags = 0);
    int SendTo(const void* lpBuf, int nBufLen, const SOCKADDR* lpSockAddr, int nSockAddrLen,
               int nFlags = 0);
    // A datagram longer than the buffer fills it and fails with WSAEMSGSIZE.
    int ReceiveFrom(void* lpBuf, int nBufLen, std::string& rSocketAddress, UINT& rSocketPort,
                    int nFlags = 0);
    int ReceiveFrom(void* lpBuf, int nBufLen, SOCKADDR* lpSockAddr, int* lpSockAddrLen,
                    int nFlags = 0);

    BOOL ShutDown(int nHow = sends);
    BOOL AsyncSelect(long lEvent = FD_ALL_EVENTS);

    BOOL GetPeerName(std::string& rPeerAddress, UINT& rPeerPort);
    BOOL GetPeerName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);
    BOOL GetSockName(std::string& rSocketAddress, UINT& rSocketPort);
    BOOL GetSockName(SOCKADDR* lpSockAddr, int* lpSockAddrLen);

    // SO_RCVTIMEO and SO_SNDTIMEO take a DWORD of milliseconds, as on the
    // original platform; other options pass through.
    BOOL SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen, int nLevel = SOL_SOCKET);
    BOOL GetSockOpt(int nOptionName, void* lpOptionValue, int* lpOptionLen, int nLevel = SOL_SOCKET);
    // FIONREAD and FIONBIO. A socket with events selected stays non-blocking.
    BOOL IOCtl(long lCommand, DWORD* lpArgument);

    static int GetLastError() { return WSAGetLastError(); }

protected:
    virtual void OnReceive(int nErrorCode);
    virtual void OnSend(int nErrorCode);
    virtual void OnOutOfBandData(int nErrorCode);  // not raised: out-of-band data is not used
    virtual void OnAccept(int nErrorCode);
    virtual void OnConnect(int nErrorCode);
    virtual void OnClose(int nErrorCode);

private:
    friend class AsyncSocketEngine;
    friend class CSocket;
    void releaseEngine();

    AsyncSocketEngine* m_engine = nullptr;
};
