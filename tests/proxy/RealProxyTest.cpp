// Sessions through real proxy servers, each started by the test on loopback:
// a whole session for every proxy type a server supports, and its refusals.
#include "ProxySessionFixture.h"

#include <ProxyServer.h>
#include <TunnelServer.h>

using namespace commtest;
using commlet::CommManager;
using kxtest::ProxyOptions;
using kxtest::ProxyProgram;
using kxtest::ProxyServer;

namespace {

// One row of the tables below: options sets up the server, while type, user and password are what
// the session is told. The two may disagree on purpose, as with a wrong password.
struct ProxyCase {
    const char* name;
    ProxyProgram program;
    ProxyOptions options;
    int32_t type;
    std::string user;
    std::string password;
};

// The options of a server in front of the quote server at port.
ProxyOptions For(ProxyOptions options, uint16_t port)
{
    // Zero means the case has no port of its own. A case that names one keeps it.
    if (options.connectPort == 0)
        options.connectPort = port;
    return options;
}

TEST_F(ProxySessionTest, WholeSessionThroughEachRealProxy)
{
    const ProxyOptions login{.user = "alice", .password = "s3cret"};
    const ProxyCase cases[] = {
        {"socks4 with user id", ProxyProgram::Dante, {}, 0, "bob", ""},
        {"socks4 resolved here", ProxyProgram::Dante, {}, 5, "bob", ""},
        {"socks5", ProxyProgram::Dante, {}, 2, "", ""},
        {"socks5 with login", ProxyProgram::MicroSocks, login, 2, "alice", "s3cret"},
        {"socks5 without login", ProxyProgram::MicroSocks, {}, 2, "bob", ""},
        {"http connect", ProxyProgram::TinyProxy, {}, 1, "", ""},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the proxy, whose options need its port, and so also destroyed after it.
        EchoQuoteServer server;
        ProxyServer proxy(c.program, For(c.options, server.port()));
        ASSERT_TRUE(proxy.running()) << proxy.failure();
        ExpectWholeSession({c.type, proxy.port(), c.user, c.password}, server);
        owner.notices.clear();
    }
}

// The reason is the proxy's answer up to its first zero byte: nothing of a
// SOCKS4 reply 91.
TEST_F(ProxySessionTest, RealProxiesRefuse)
{
    const ProxyOptions login{.user = "alice", .password = "s3cret"};
    // Each string is the start the reason must have. A SOCKS5 reply 05 02 00 and so on is cut at
    // its zero, which leaves the two bytes 05 02.
    const std::pair<ProxyCase, std::string> cases[] = {
        {{"socks4 to a blocked port", ProxyProgram::Dante, {}, 0, "bob", ""}, ""},
        {{"socks5 to a blocked port", ProxyProgram::Dante, {}, 2, "", ""}, "\x05\x02"},
        {{"socks5 with a wrong password", ProxyProgram::MicroSocks, login, 2, "alice", "wrong"}, "\x01\x02"},
        {{"socks5 without the login it asks for", ProxyProgram::MicroSocks, login, 2, "alice", ""}, "\x05\xFF"},
        {{"http connect to a port it does not allow", ProxyProgram::TinyProxy, {.user = "", .password = "", .connectPort = 9}, 1, "", ""},
         "HTTP/1.0 403 "},
    };
    for (const auto& [c, reasonStart] : cases) {
        SCOPED_TRACE(c.name);
        kxtest::QuoteServer server;
        ProxyOptions options = c.options;
        // The quote server's port is only known now, so it cannot stand in the table. The proxy
        // that allows only port 9 refuses it by its own rule.
        options.blockedPort = server.port();
        ProxyServer proxy(c.program, options);
        ASSERT_TRUE(proxy.running()) << proxy.failure();
        ASSERT_NE(OpenThrough({c.type, proxy.port(), c.user, c.password}, server.port()), 0u);
        ExpectRefused();
        const std::string reason = RefusalReason();
        EXPECT_EQ(reason.substr(0, reasonStart.size()), reasonStart);
        // An empty start matches every text, so these cases need a check of their own that the
        // reason is empty.
        if (reasonStart.empty()) {
            EXPECT_EQ(reason, "");
        }
        // Shows that the refusal came from the proxy and that the quote server was never reached.
        EXPECT_EQ(server.loopback().connectionCount(), 0);
        owner.notices.clear();
    }
}

// The proxy forwards the letter-pair request and the response, then closes
// the client's connection, as it keeps none open between requests.
TEST_F(ProxySessionTest, LetterPairTunnelLogsInThroughTheRealProxy)
{
    std::atomic<size_t> loginSize{0};
    kxtest::TunnelServer server(kxtest::TunnelForm::LetterPair, [&](kxtest::TunnelConnection& c) {
        const auto login = c.readRequest(5s);
        if (!login || login->target.rfind("/pkxmr.dll?", 0) != 0)
            return;
        // Stored before the response is sent, so the value is there once the login is accepted.
        loginSize = login->packet.size();
        c.sendResponse(kxtest::QuoteLoginAnswerPayload({}));
        c.raw().waitForPeerClose(5s);
    });
    // The quote server's port has to be allowed, or this proxy would refuse the request as in the
    // test above.
    ProxyServer proxy(ProxyProgram::TinyProxy, {.user = "", .password = "", .connectPort = server.port()});
    ASSERT_TRUE(proxy.running()) << proxy.failure();
    const uint32_t handle = OpenThrough({3, proxy.port(), "alice", "pw"}, server.port());
    ASSERT_TRUE(owner.WaitForCount(kNotifyLoginAccepted, -1, 1)) << RefusalText() << proxy.output();
    EXPECT_EQ(loginSize, 148u);
    // The proxy's closing must be reported as the end of an accepted session, not as a refusal.
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    EXPECT_EQ(owner.Count(kNotifyLoginRefused), 0);
    CommManager().DeleteSession(handle);
}

} // namespace
