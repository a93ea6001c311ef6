// The quote fixture's message-centre peer: a message server on 127.0.0.1
// that accepts every login and then pushes one message, answers each
// question with the notice that it has been answered, and returns every
// keep-alive. It sends to the program's fixed message port.
#pragma once

#include "MessageServer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace kxtest {

inline constexpr const char* kFixtureMessageTitle = "本机演示";

class MessageSite {
public:
    // serverPort 0 takes a port the system chooses.
    MessageSite(uint16_t serverPort, uint16_t clientPort);
    ~MessageSite();
    MessageSite(const MessageSite&) = delete;
    MessageSite& operator=(const MessageSite&) = delete;

    // 0 when the port could not be bound; nothing is served then.
    uint16_t port() const { return m_server.port(); }

private:
    void Serve();
    void Answer(const std::string& packet);

    MessageServer m_server;
    uint16_t m_clientPort;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// The message the peer pushes after a login.
std::string FixtureMessageText();

}  // namespace kxtest
