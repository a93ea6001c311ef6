// The quote fixture's message-centre peer: a message server on 127.0.0.1
// that accepts every login and then pushes one message, answers each
// question with the notice that it has been answered, and returns every
// keep-alive. It answers the port each datagram came from, so terminals
// side by side each hear their own session.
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
    explicit MessageSite(uint16_t serverPort);
    ~MessageSite();
    MessageSite(const MessageSite&) = delete;
    MessageSite& operator=(const MessageSite&) = delete;

    // 0 when the port could not be bound; nothing is served then.
    uint16_t port() const { return m_server.port(); }

private:
    void Serve();
    void Answer(const std::string& packet, uint16_t clientPort);

    MessageServer m_server;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

// The message the peer pushes after a login.
std::string FixtureMessageText();

}  // namespace kxtest
