// Sessions of the library's manager that reach their server through a proxy:
// the proxy is the site's default one, as the program's own connections
// choose it.
#pragma once

#include "SessionFixture.h"

#include "CommletApp.h"

#include <QuoteServer.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

namespace commtest {

struct ProxyChoice {
    int32_t type = 0;
    uint16_t port = 0;  // on 127.0.0.1
    std::string user;
    std::string password;
};

// A quote server for a whole session: it answers the login, echoes one
// request with "echo:" in front and waits for the client to close.
class EchoQuoteServer {
public:
    EchoQuoteServer()
        : m_server([this](kxtest::QuoteConnection& c) {
              m_loginForm = c.readLogin(5s).form;
              c.answerLogin();
              if (const auto request = c.readFrame(5s))
                  c.sendFrame("echo:" + *request);
              m_sawClose = c.raw().waitForPeerClose(5s);
          })
    {
    }
    uint16_t port() const { return m_server.port(); }
    kxtest::QuoteLoginForm loginForm() const { return m_loginForm; }
    bool sawClose() const { return m_sawClose; }
    bool waitUntilDone() { return m_server.loopback().waitForFinished(1, 5s); }
    const kxtest::QuoteServer& server() const { return m_server; }

private:
    std::atomic<kxtest::QuoteLoginForm> m_loginForm{kxtest::QuoteLoginForm::None};
    std::atomic<bool> m_sawClose{false};
    kxtest::QuoteServer m_server;
};

constexpr const char* kRefusalStart = "SOCKS代理服务器拒绝提供代理服务.原因：";

class ProxySessionTest : public SessionTest {
protected:
    void SetUp() override { m_savedSite = commlet::CommletApp().SiteRecord(); }
    void TearDown() override
    {
        SessionTest::TearDown();
        commlet::CommletApp().SiteRecord() = m_savedSite;
    }

    // Connects to 127.0.0.1:serverPort through the proxy; the handle, 0 when
    // the connect call failed.
    uint32_t OpenThrough(const ProxyChoice& proxy, uint16_t serverPort, uint16_t flags = kGivenLogin,
                         const char* serverAddress = "127.0.0.1")
    {
        SiteCommonRecord& site = commlet::CommletApp().SiteRecord();
        site.useBrowserSettings = 0;
        site.useProxy = 1;
        site.defaultProxy = ProxyRecord{};
        CopyText(site.defaultProxy.user, proxy.user);
        CopyText(site.defaultProxy.password, proxy.password);
        CopyText(site.defaultProxy.address, "127.0.0.1");
        site.defaultProxy.port = proxy.port;
        site.defaultProxy.type = proxy.type;
        record = std::make_unique<ConnectRecord>(owner, serverPort, flags);
        CopyText(record->params.address, serverAddress);
        if (commlet::CommManager().Connect(&record->params, 0, nullptr, {}) != 1)
            return 0;
        return record->HandleVariable();
    }

    // Logs in, sends one request, takes its echo and disconnects.
    void ExpectWholeSession(const ProxyChoice& proxy, EchoQuoteServer& server)
    {
        const uint32_t handle = OpenThrough(proxy, server.port());
        ASSERT_NE(handle, 0u);
        ASSERT_TRUE(WaitLoggedIn(handle)) << RefusalText();
        EXPECT_EQ(server.loginForm(), kxtest::QuoteLoginForm::Record);
        ASSERT_EQ(Send(handle, "through-the-proxy"), 1);
        ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
        EXPECT_EQ(Received(), std::vector<std::string>{"echo:through-the-proxy"});
        EXPECT_EQ(commlet::CommManager().Disconnect(handle), 0);
        EXPECT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
        EXPECT_TRUE(server.waitUntilDone());
        EXPECT_TRUE(server.sawClose());
    }

    // The refusal: kind 2 with event 1 and the proxy's answer as the reason,
    // then the close, and no login.
    void ExpectRefused()
    {
        ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
        const auto refused = owner.Of(kNotifyLoginRefused);
        ASSERT_EQ(refused.size(), 1u);
        EXPECT_EQ(refused[0].record.event, 1);
        EXPECT_EQ(refused[0].bytes.rfind(kRefusalStart, 0), 0u) << refused[0].bytes;
        EXPECT_EQ(owner.Count(kNotifyLoginAccepted), 0);
    }
    // What the refusal gives as the proxy's answer.
    std::string RefusalReason() const
    {
        const std::string text = RefusalText();
        return text.rfind(kRefusalStart, 0) == 0 ? text.substr(std::strlen(kRefusalStart)) : text;
    }

    std::string RefusalText() const
    {
        const auto refused = owner.Of(kNotifyLoginRefused);
        return refused.empty() ? std::string("no refusal") : refused.back().bytes;
    }

private:
    template <size_t N>
    static void CopyText(char (&field)[N], const std::string& text)
    {
        std::memset(field, 0, N);
        std::memcpy(field, text.data(), std::min(N - 1, text.size()));
    }

    SiteCommonRecord m_savedSite{};
};

} // namespace commtest
