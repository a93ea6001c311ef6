// Sessions through loopback fixtures for what no real proxy here can do: the
// SOCKS4 name form, the HTTP GET tunnel with its packets after the login (the
// raw form puts NULs into the request line; real proxies also close the
// client's connection after each response), the tunnel's response reading,
// proxies that never answer, and what the trace keeps of a tunnel request.
#include "ProxySessionFixture.h"

#include "ProxyUser.h"
#include "ProxyWatchdog.h"

#include <TunnelServer.h>

#include <kxplat/Base64.h>
#include <kxplat/Profile.h>
#include <kxplat/Time.h>

#include <cstdio>
#include <fstream>
#include <iterator>

using namespace commtest;
using commlet::CommManager;
using namespace std::string_literals;

namespace {

// 7709 is 0x1E1D, which gives the bytes 1E 1D of the port in the SOCKS4 requests below.
constexpr uint16_t kUnusedServerPort = 7709;  // requests name it; the connection goes to the proxy

// Turns the full trace on for the sessions made meanwhile.
class FullTrace {
public:
    // The file name is kept in m_settings, so the destructor clears the keys in the very file they
    // were written to.
    explicit FullTrace(const std::string& file) : m_settings(commlet::CommletApp().GetProfileFileName())
    {
        WritePrivateProfileString("行情站点信息", "写通信", "2", m_settings.c_str());
        WritePrivateProfileString("行情站点信息", "写通信文件", file.c_str(), m_settings.c_str());
    }
    ~FullTrace()
    {
        // A null value deletes the key instead of writing an empty one, so sessions made after
        // this scope find no trace setting left behind.
        WritePrivateProfileString("行情站点信息", "写通信", nullptr, m_settings.c_str());
        WritePrivateProfileString("行情站点信息", "写通信文件", nullptr, m_settings.c_str());
    }

private:
    std::string m_settings;
};

// Each pass plays the proxy by hand: it reads the request, grants it and then acts as the quote
// server on the same connection. The first case gives a user, the second leaves it empty, and the
// request must then carry ProxyUserName() instead.
TEST_F(ProxySessionTest, SocksNameFormCarriesTheUserOrTheLoginName)
{
    struct Case {
        std::string user;
        std::string userId;
    };
    for (const Case& c : {Case{"bob", "bob"}, Case{"", commlet::ProxyUserName()}}) {
        // With an empty id the second case would also accept a request that carries no user at
        // all.
        ASSERT_FALSE(c.userId.empty());
        std::string request;
        std::mutex lock;
        kxtest::QuoteServer proxy([&](kxtest::QuoteConnection& q) {
            const std::string expected = "\x04\x01\x1E\x1D\0\0\0\x01"s + c.userId + "\0quotes.test\0"s;
            {
                std::lock_guard guard(lock);
                // Reads exactly the request's length, so that whatever comes after it is left for
                // readLogin.
                request = q.raw().readExactly(expected.size(), 5s);
            }
            // The eight-byte SOCKS4 reply. Its second byte, Z, is 0x5A or 90, the code for a
            // granted request.
            q.sendRaw("\0Z\0\0\0\0\0\0"s);
            q.readLogin(5s);
            q.answerLogin();
            // Keeps the connection open until the client closes it; returning here would end the
            // session while the test still checks it.
            q.raw().waitForPeerClose(5s);
        });
        const uint32_t handle = OpenThrough({0, proxy.port(), c.user, ""}, kUnusedServerPort, kGivenLogin, "quotes.test");
        ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
        // The handler has released the lock before it answers the login, so it can be held here to
        // the end of the pass without blocking the server's thread.
        std::lock_guard guard(lock);
        EXPECT_EQ(request, "\x04\x01\x1E\x1D\0\0\0\x01"s + c.userId + "\0quotes.test\0"s);
        CommManager().DeleteSession(handle);
        // The owner is shared by the passes. Notices left from this one would satisfy the next
        // one's waits at once.
        owner.notices.clear();
    }
}

// The answer's time limit runs on the library's clock.
TEST_F(ProxySessionTest, ProxyThatNeverAnswersIsRefusedAtTheLimit)
{
    // One SOCKS type and one tunnel type, as the limit has to hold for both ways of reading an
    // answer.
    for (const int32_t type : {2, 3}) {
        // Declared before the ScopedClock that refers to it, so it is destroyed after it.
        kx::ManualClock clock;
        kx::ScopedClock useClock(clock);
        std::atomic<bool> asked{false};
        kxtest::LoopbackServer silent([&](kxtest::LoopbackConnection& c) {
            asked = !c.readSome(5s).empty();
            c.waitForPeerClose(5s);
        });
        const uint32_t handle = OpenThrough({type, silent.port(), "u", "pw"}, kUnusedServerPort);
        ASSERT_NE(handle, 0u);
        // The clock moves only once the proxy has read something, so that the time added counts
        // against the answer and not against connecting.
        ASSERT_TRUE(owner.WaitFor([&] { return asked.load(); }));
        clock.Advance(commlet::kProxyAnswerLimitMs - 1);
        // The condition is never true, so this is a plain wait that gives a refusal one
        // millisecond too early the time to show itself.
        owner.WaitFor([] { return false; }, 600);
        EXPECT_EQ(owner.Count(kNotifyLoginRefused), 0) << "type " << type;
        // This brings the total to exactly kProxyAnswerLimitMs: the refusal is due on reaching the
        // limit, not after passing it.
        clock.Advance(1);
        ExpectRefused();
        // The reason is made of what the proxy sent, and this one sent nothing.
        EXPECT_EQ(RefusalReason(), "") << "type " << type;
        CommManager().DeleteSession(handle);
        owner.notices.clear();
    }
}

// ---------------------------------------------------------------- the tunnel

class TunnelSessionTest : public ProxySessionTest {
protected:
    // The user and password are fixed here because the header and trace tests look for the encoded
    // form of "tunnel:pw".
    uint32_t OpenTunnel(const kxtest::TunnelServer& server, int32_t type, uint16_t flags = kGivenLogin)
    {
        return OpenThrough({type, server.port(), "tunnel", "pw"}, kUnusedServerPort, flags);
    }
    // Answers the login request; false when it was not one.
    static bool AnswerLogin(kxtest::TunnelConnection& c)
    {
        const auto login = c.readRequest(5s);
        // A login request is recognised by its packet size of 148 alone. On a failed read or
        // another size nothing is sent, and the caller gives up.
        return login && login->packet.size() == 148 && c.sendResponse(kxtest::QuoteLoginAnswerPayload({}));
    }
};

TEST_F(TunnelSessionTest, WholeSessionInBothForms)
{
    // 14 bytes with two zeros inside; the raw form must carry them through the request line
    // unharmed.
    const std::string request = "ask\0for\0quotes"s;
    for (const auto form : {kxtest::TunnelForm::Raw, kxtest::TunnelForm::LetterPair}) {
        const int32_t type = form == kxtest::TunnelForm::Raw ? 4 : 3;
        std::mutex lock;
        std::vector<kxtest::TunnelRequest> seen;
        std::atomic<bool> sawClose{false};
        kxtest::TunnelServer server(form, [&](kxtest::TunnelConnection& c) {
            // The first request is answered as the login, the second is echoed behind "echo:",
            // which tells an answer from the request itself.
            for (int i = 0; i < 2; ++i) {
                auto next = c.readRequest(5s);
                if (!next)
                    return;
                c.sendResponse(i == 0 ? kxtest::QuoteLoginAnswerPayload({}) : "echo:" + next->packet);
                std::lock_guard guard(lock);
                // Stored after the response has gone out, so the client can have its answer before
                // the request is in the list.
                seen.push_back(*next);
            }
            sawClose = c.raw().waitForPeerClose(5s);
        });
        const uint32_t handle = OpenTunnel(server, type);
        ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
        ASSERT_EQ(Send(handle, request), 1);
        ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
        EXPECT_EQ(Received(), std::vector<std::string>{"echo:" + request});
        EXPECT_EQ(CommManager().Disconnect(handle), 0);
        // Waits for the handler to end. Only then are both requests sure to be recorded and
        // sawClose set.
        ASSERT_TRUE(server.loopback().waitForFinished(1, 5s));
        EXPECT_TRUE(sawClose);

        std::lock_guard guard(lock);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].packet.size(), 148u);
        EXPECT_EQ(seen[1].packet, request);
        // The request line names the quote server in absolute form, with port 7709, whereas the
        // Host header names the port of the proxy that is really connected to.
        const std::string start = "http://127.0.0.1:" + std::to_string(kUnusedServerPort) + "/pkxmr.dll?";
        for (const auto& r : seen) {
            EXPECT_EQ(r.target.rfind(start, 0), 0u) << r.target;
            EXPECT_EQ(r.headers.at("host"), "127.0.0.1:" + std::to_string(server.port()));
            EXPECT_EQ(r.headers.at("proxy-connection"), "Keep-Alive");
            EXPECT_EQ(r.headers.at("proxy-authorization"), "Basic " + kx::Base64Encode("tunnel:pw"));
        }
        // The letter-pair form numbers its requests, and the second of a session must be one above
        // the first.
        if (form == kxtest::TunnelForm::LetterPair) {
            EXPECT_EQ(seen[1].number, seen[0].number + 1);
        }
        owner.notices.clear();
    }
}

TEST_F(TunnelSessionTest, ResponseIsDeliveredOnlyWithItsWholeBody)
{
    std::atomic<bool> firstPartSent{false};
    std::atomic<bool> sendRest{false};
    const std::string response = kxtest::TunnelResponse("twelve bytes");
    // The 12 bytes of the packet travel in a body of 20, the other 8 being the frame head. This
    // makes sure the fixture announces the length of the whole body.
    ASSERT_NE(response.find("Content-Length: 20\r\n"), std::string::npos);
    kxtest::TunnelServer server(kxtest::TunnelForm::Raw, [&](kxtest::TunnelConnection& c) {
        if (!AnswerLogin(c))
            return;
        // Everything but the last byte, the smallest shortage that must still hold the delivery
        // back.
        c.sendRaw(response.substr(0, response.size() - 1));
        firstPartSent = true;
        // Waits at most 250 times 20 ms, or 5 s, so a failed test or a stopping server does not
        // leave this thread hanging.
        for (int i = 0; i < 250 && !sendRest && !c.raw().stopping(); ++i)
            c.raw().pause(20ms);
        c.sendRaw(response.substr(response.size() - 1));
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = OpenTunnel(server, 4);
    ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
    ASSERT_TRUE(owner.WaitFor([&] { return firstPartSent.load(); }));
    // A fixed wait again: a delivery made without the last byte would turn up in this time and
    // fail the count below.
    owner.WaitFor([] { return false; }, 300);
    EXPECT_EQ(owner.Count(kNotifyReceived, kEventComplete), 0);
    sendRest = true;
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
    EXPECT_EQ(Received(), std::vector<std::string>{"twelve bytes"});
}

// A keep-alive answer is a packet of 4 bytes: it comes through too.
TEST_F(TunnelSessionTest, ResponsesInOneReadAreDeliveredInTurn)
{
    const std::string keepAlive = "\x05\x09\xFF\xFF"s;
    kxtest::TunnelServer server(kxtest::TunnelForm::Raw, [&](kxtest::TunnelConnection& c) {
        if (!AnswerLogin(c))
            return;
        // Sent as one string so that a single read can bring all three. The reader has to split
        // them by their lengths and keep what follows the first.
        c.sendRaw(kxtest::TunnelResponse("first packet") + kxtest::TunnelResponse(keepAlive) +
                  kxtest::TunnelResponse("second"));
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = OpenTunnel(server, 4);
    ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 3));
    EXPECT_EQ(Received(), (std::vector<std::string>{"first packet", keepAlive, "second"}));
}

// The body is a valid login answer, so the session can only be refused because of the status 502.
TEST_F(TunnelSessionTest, ResponseWithAnotherStatusIsRefused)
{
    kxtest::TunnelServer server(kxtest::TunnelForm::LetterPair, [](kxtest::TunnelConnection& c) {
        if (c.readRequest(5s))
            c.sendResponse(kxtest::QuoteLoginAnswerPayload({}), 502);
        c.raw().waitForPeerClose(5s);
    });
    OpenTunnel(server, 3);
    ExpectRefused();
    // rfind with position 0 only tests the start of the text. The check stops before the length's
    // value, which depends on the login answer's size.
    EXPECT_EQ(RefusalReason().rfind("HTTP/1.1 502 Refused\r\nContent-Length: ", 0), 0u) << RefusalReason();
}

// Hosts of bare messages get the whole body, frame head included.
TEST_F(TunnelSessionTest, BareMessageHostSendsItsDataAndReadsWholeBodies)
{
    std::string seenPacket;
    std::mutex lock;
    kxtest::TunnelServer server(kxtest::TunnelForm::Raw, [&](kxtest::TunnelConnection& c) {
        const auto request = c.readRequest(5s);
        if (!request)
            return;
        {
            std::lock_guard guard(lock);
            seenPacket = request->packet;
        }
        c.sendResponse("host answer");
        c.raw().waitForPeerClose(5s);
    });
    static const char kHostData[] = "host-data";
    ProxySettings proxy;
    proxy.address = "127.0.0.1";
    proxy.port = server.port();
    proxy.type = 4;
    proxy.user = "u";
    record = std::make_unique<ConnectRecord>(owner, kUnusedServerPort,
                                             kGivenLogin | kFlagBareMessages | kFlagSendHostData);
    // The length 9 leaves out the terminating zero, so the proxy sees exactly "host-data".
    ASSERT_EQ(CommManager().Connect(&record->params, 0, &proxy, {kHostData, 9}), 1);
    const uint32_t handle = record->HandleVariable();
    // Two messages are due, connected and then data; reading before the second could find nothing
    // received.
    ASSERT_TRUE(owner.WaitFor([&] { return owner.bareMessages.size() >= 2; }));
    EXPECT_EQ(owner.bareMessages, (std::vector<WPARAM>{kBareConnected, kBareData}));
    char body[64] = {};
    const int length = CommManager().ReadRecvData(handle, body, sizeof body);
    EXPECT_EQ(std::string(body, static_cast<size_t>(length)), kxtest::QuoteFrame("host answer"));
    std::lock_guard guard(lock);
    // The host's data is the first request on the connection: no login packet goes before it.
    EXPECT_EQ(seenPacket, "host-data");
}

TEST_F(TunnelSessionTest, TraceKeepsRequestsWithoutTheCredentials)
{
    const std::string path = ::testing::TempDir() + "proxy_tunnel_trace.dat";
    // Removes what an earlier run may have left, as old text could satisfy or spoil the searches
    // below.
    std::remove(path.c_str());
    // Has to come before OpenTunnel, because only sessions made while it lives are traced.
    FullTrace trace(path);
    kxtest::TunnelServer server(kxtest::TunnelForm::Raw, [](kxtest::TunnelConnection& c) {
        if (AnswerLogin(c) && c.readRequest(5s))
            c.sendResponse("traced answer");
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = OpenTunnel(server, 4);
    ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
    ASSERT_EQ(Send(handle, "traced request"), 1);
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
    CommManager().DeleteSession(handle);  // closes the trace file

    std::ifstream in(path, std::ios::binary);
    const std::string written(std::istreambuf_iterator<char>(in), {});
    // These two finds also prove that the trace was written at all; without them the absences
    // checked next would hold for an empty file.
    EXPECT_NE(written.find("pkxmr.dll?traced request HTTP/1.1\r\nHost: "), std::string::npos);
    EXPECT_NE(written.find("traced answer"), std::string::npos);
    EXPECT_EQ(written.find("Proxy-Authorization"), std::string::npos);
    // Looks for the encoded credentials as well as the header's name, in case they were kept
    // without it.
    EXPECT_EQ(written.find(kx::Base64Encode("tunnel:pw")), std::string::npos);
    std::remove(path.c_str());
}

} // namespace
