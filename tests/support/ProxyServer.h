// A real proxy server for tests: one of the proxy programs installed on the
// machine, started as a process of its own on a free port of 127.0.0.1 with a
// configuration file written into a temporary folder, and stopped (with its
// whole process group) when the object goes. Its connections to servers stay
// on 127.0.0.1.
//
//   kxtest::ProxyServer proxy(kxtest::ProxyProgram::MicroSocks, {.user = "u", .password = "p"});
//   ASSERT_TRUE(proxy.running()) << proxy.failure();
//
// A missing program is a failure to start, never a reason to skip.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kxtest {

enum class ProxyProgram {
    Dante,       // SOCKS4 (with user ids) and SOCKS5 without login
    MicroSocks,  // SOCKS5, with a login when one is given
    TinyProxy,   // HTTP CONNECT and plain GET forwarding
};

struct ProxyOptions {
    std::string user;          // MicroSocks: the login it asks for
    std::string password;
    uint16_t connectPort = 0;  // TinyProxy: the one port CONNECT may reach
    uint16_t blockedPort = 0;  // Dante: requests for 127.0.0.1 at this port are refused
};

class ProxyServer {
public:
    explicit ProxyServer(ProxyProgram program, ProxyOptions options = {});
    ~ProxyServer();
    ProxyServer(const ProxyServer&) = delete;
    ProxyServer& operator=(const ProxyServer&) = delete;

    static constexpr const char* address() { return "127.0.0.1"; }
    uint16_t port() const { return m_port; }
    // Started and accepting connections.
    bool running() const { return m_failure.empty(); }
    // Why it is not running, with what the program wrote.
    const std::string& failure() const { return m_failure; }
    // What the program has written so far.
    std::string output() const;

private:
    std::vector<std::string> prepare(ProxyProgram program, const ProxyOptions& options);
    bool launch(const std::vector<std::string>& arguments);
    bool waitUntilAccepting();
    void stop();
    std::string writeFile(const std::string& name, const std::string& text) const;

    std::string m_folder;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
    std::string m_failure;
};

} // namespace kxtest
