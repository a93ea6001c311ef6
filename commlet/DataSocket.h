// The session's TCP socket: the platform's asynchronous socket with blocking
// Send and Receive that keep the message loop running while they wait. It
// hands every socket event to its connection.
#pragma once

#include <kxplat/Socket.h>

namespace commlet {

class CExSession;

class CDataSocket : public CSocket {
public:
    explicit CDataSocket(CExSession& connection) : m_connection(connection) {}

    // Starts the connection and returns at once (the base class's connect
    // would wait); the result comes with OnConnect.
    BOOL Connect(LPCSTR hostAddress, UINT hostPort);
    // Failures go to the run log.
    int Send(const void* data, int length, int flags = 0) override;
    int Receive(void* buffer, int length, int flags = 0) override;

protected:
    void OnConnect(int errorCode) override;
    void OnReceive(int errorCode) override;
    void OnSend(int errorCode) override;
    void OnClose(int errorCode) override;

private:
    CExSession& m_connection;
};

} // namespace commlet
