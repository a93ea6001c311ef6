// The event side of CAsyncSocket: socket notifiers on the socket's thread that
// turn readiness into the framework's notifications, with the framework's
// re-enabling rules (FD_READ again only after Receive, FD_ACCEPT after Accept,
// FD_WRITE after a would-block, a connect, an accept or an AsyncSelect).
#pragma once

#include "kxplat/AsyncSocket.h"

#include <QObject>

class QSocketNotifier;

class AsyncSocketEngine : public QObject {
public:
    AsyncSocketEngine(CAsyncSocket* owner, SOCKET s, int type, long events);
    ~AsyncSocketEngine() override;

    // The owner lets go (Close, Detach, destruction): no further notification.
    // The engine is deleted now, or after the notification that is running.
    void orphan();

    void select(long events);
    void bound();
    void listening();
    void connected();  // an accepted or attached connection

    // Starts a stream connect. 0 when it runs and will end in OnConnect, else
    // the error that makes Connect fail at once.
    int startConnect(const sockaddr_in& address);
    int startConnect(LPCSTR hostName, UINT port);
    bool connectRunning() const { return m_phase == Phase::Pending || m_phase == Phase::Connecting; }
    bool isConnected() const { return m_phase == Phase::Connected; }
    bool isStream() const { return m_stream; }

    void receiveCalled();   // Receive and ReceiveFrom re-enable FD_READ
    void acceptCalled();    // Accept re-enables FD_ACCEPT
    void sendWouldBlock();  // the next writable moment is reported
    void shutDown(int how);
    bool sendsShut() const { return m_sendsShut; }
    long events() const { return m_events; }

    // A blocking call of CSocket waits for one event (FD_READ, FD_WRITE,
    // FD_ACCEPT or FD_CONNECT). Meanwhile the socket's notifications are held
    // back; they come after the call, as far as they still apply.
    void beginBlocking(long event);
    void endBlocking();
    bool orphaned() const { return m_orphaned; }
    bool blockingReady() const { return m_blockReady; }
    int blockedConnectError() const { return m_blockedConnectError; }

private:
    enum class Phase {
        Idle,        // created or bound, no connection
        Pending,     // connect outcome on its way: host look-up, or a failure known at once
        Connecting,  // waiting for the socket to become writable
        Connected,
        Listening,
    };

    void update();
    void onReadable();
    void onWritable();
    void finishConnect(int error);
    int issueConnect(const sockaddr_in& address);
    template <class Notify> void deliver(Notify notify);

    CAsyncSocket* m_owner;
    SOCKET m_socket;
    bool m_stream;
    long m_events = 0;
    Phase m_phase = Phase::Idle;
    bool m_bound = false;          // datagram sockets report only once they have a local port
    bool m_readArmed = true;
    bool m_writeArmed = true;
    bool m_acceptArmed = true;
    bool m_closeReported = false;
    bool m_receivesShut = false;
    bool m_sendsShut = false;
    int m_lookupId = -1;
    int m_depth = 0;               // notifications of this engine on the stack
    bool m_orphaned = false;
    long m_blockingOn = 0;
    bool m_blockReady = false;
    int m_blockedConnectError = 0;
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
};
