// The cookie login of hosts with outside authentication: the cookie packet,
// the server's cookie reply in the byte stream and what the session does with
// it, against the loopback quote server.
#include "SessionFixture.h"

#include "CommletApp.h"

#include <kxplat/GlobalMemory.h>
#include <kxplat/Profile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

using namespace commtest;
using commlet::CommManager;

namespace {

constexpr const char* kForwarding = "外部验证连接转发";

// What the server saw: the first login packet, then every byte after it.
struct Exchange {
    std::mutex mutex;
    kxtest::QuoteLogin login;
    std::string after;
};

std::string AcceptingAnswer() { return kxtest::QuoteFrame(kxtest::QuoteLoginAnswerPayload({})); }

// Reads the login, sends the bytes (in pieces of `piece` bytes when not 0),
// then keeps what comes until the session closes.
kxtest::QuoteServer::Script Reply(Exchange& exchange, std::string bytes, size_t piece = 0, std::string more = {})
{
    return [&exchange, bytes, piece, more](kxtest::QuoteConnection& c) {
        const auto login = c.readLogin(5s);
        {
            std::lock_guard lock(exchange.mutex);
            exchange.login = login;
        }
        if (piece)
            c.raw().writeInPieces(bytes, piece, 30ms);
        else
            c.sendRaw(bytes);
        c.sendRaw(more);
        const std::string after = c.raw().readUntilClosed(5s);
        std::lock_guard lock(exchange.mutex);
        exchange.after = after;
    };
}

class CookieLoginTest : public SessionTest {
protected:
    void SetUp() override { SetCookieSwitch("1"); }
    void TearDown() override
    {
        SessionTest::TearDown();
        SetCookieSwitch(nullptr);
        if (m_extra)
            GlobalFree(m_extra);
    }

    // The switch is read when the library starts: start it again.
    static void SetCookieSwitch(const char* value)
    {
        WritePrivateProfileString(kForwarding, kForwarding, value, commlet::CommletApp().StarProfilePath().c_str());
        commlet::CommletApp().InitInstance();
    }

    // Connects with the extra login data in a host block.
    uint32_t OpenCookie(const kxtest::QuoteServer& server, const std::string& extra)
    {
        record = std::make_unique<ConnectRecord>(owner, server.port(), kGivenLogin);
        if (m_extra)
            GlobalFree(m_extra);
        m_extra = GlobalAlloc(GPTR, std::max<size_t>(extra.size(), 1));
        std::memcpy(GlobalLock(m_extra), extra.data(), extra.size());
        GlobalUnlock(m_extra);
        record->params.extraLength = static_cast<uint16_t>(extra.size());
        record->params.extraData = m_extra.id;
        if (CommManager().Connect(&record->params, 0, nullptr, {}) != 1)
            return 0;
        return record->HandleVariable();
    }

    // Logs in, closes, and waits for the server to see the close.
    void LogInAndClose(kxtest::QuoteServer& server, const std::string& extra)
    {
        const uint32_t handle = OpenCookie(server, extra);
        ASSERT_TRUE(WaitLoggedIn(handle));
        CommManager().DeleteSession(handle);
        ASSERT_TRUE(server.loopback().waitForFinished(1, 5s));
    }

    HGLOBAL m_extra{};
};

// The framed 148-byte login record with the test's user.
bool IsLoginRecord(const std::string& bytes)
{
    return bytes.size() == 156 && bytes.compare(0, 8, kxtest::QuoteFrameHead(148)) == 0 &&
           bytes.compare(28, 7, std::string("trader\0", 7)) == 0;
}

} // namespace

TEST_F(CookieLoginTest, CookiePacketMatchesItsByteImageAndAnAcceptingReplyBringsTheLoginRecord)
{
    const std::string extra("sid=\0\x01\xFEQ", 8);
    Exchange exchange;
    kxtest::QuoteServer server(Reply(exchange, kxtest::QuoteCookieReply("errno=0\n") + AcceptingAnswer()));
    LogInAndClose(server, extra);

    const std::string image = std::string("\xBB\x1D" "\x3C\0\0\0" "\x01\xFA", 8) + std::string(22, '\0') +
                              "cdehqbr=49530\n[cookie]{" + std::string("\x08\0\0\0}", 5) + extra;
    std::lock_guard lock(exchange.mutex);
    EXPECT_EQ(exchange.login.form, kxtest::QuoteLoginForm::Cookie);
    EXPECT_EQ(exchange.login.bytes, image);
    EXPECT_TRUE(IsLoginRecord(exchange.after)) << exchange.after.size();
    // The cookie packet goes unframed and is not shown to the owner before the login.
    EXPECT_EQ(owner.Count(kNotifySent), 0);
}

TEST_F(CookieLoginTest, ReplyDecidesWhetherTheLoginRecordFollows)
{
    using kxtest::QuoteCookieBlock;
    using kxtest::QuoteCookieReply;
    struct Case {
        const char* what;
        std::string reply;
        bool recordSent;
        size_t piece = 0;  // the reply reaches the session in reads of this size
    };
    const Case cases[] = {
        {"accepting", QuoteCookieReply("errno=0\n"), true},
        {"lines and blocks around errno",
         QuoteCookieReply("user=a=b\n" + QuoteCookieBlock("cookie", "errno=5\n[x]{") + "errno=0\n" +
                          QuoteCookieBlock("tail", "")),
         true},
        {"first of two errno values accepts", QuoteCookieReply("errno=0\nerrno=3\n"), true},
        {"errno from a block", QuoteCookieReply(QuoteCookieBlock("errno", "0")), true},
        {"split across reads, head included", QuoteCookieReply("msg=ok\nerrno=0\n"), true, 4},
        {"refusing", QuoteCookieReply("errno=3\n"), false},
        {"first of two errno values refuses", QuoteCookieReply("errno=3\nerrno=0\n"), false},
        {"no errno", QuoteCookieReply("msg=ok\n"), false},
        {"errno line without its end", QuoteCookieReply("errno=0"), false},
        {"empty text", QuoteCookieReply(""), false},
        {"stated length below the unread bytes", QuoteCookieReply("errno=0\n", 10), false},
        {"block longer than the bytes left", QuoteCookieReply(QuoteCookieBlock("errno", "0", 2)), false},
        {"block far longer than the bytes left", QuoteCookieReply(QuoteCookieBlock("errno", "0", 0x7FFFFFFF)), false},
        {"block of negative length", QuoteCookieReply(QuoteCookieBlock("errno", "0", -1)), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Exchange exchange;
        // Whole replies come in one read with the login answer after them.
        kxtest::QuoteServer server(k.piece ? Reply(exchange, k.reply, k.piece, AcceptingAnswer())
                                           : Reply(exchange, k.reply + AcceptingAnswer()));
        owner.notices.clear();
        LogInAndClose(server, "cookie-data");
        std::lock_guard lock(exchange.mutex);
        EXPECT_EQ(exchange.login.form, kxtest::QuoteLoginForm::Cookie);
        if (k.recordSent)
            EXPECT_TRUE(IsLoginRecord(exchange.after)) << exchange.after.size();
        else
            EXPECT_EQ(exchange.after, "");
    }
}

TEST_F(CookieLoginTest, IncompleteReplyEndsInCloseWhenTheConnectionEnds)
{
    const std::string reply = kxtest::QuoteCookieReply("errno=0\n");
    struct Case {
        const char* what;
        std::string bytes;
        bool reset;
    };
    const Case cases[] = {
        {"head cut short", reply.substr(0, 3), false},
        {"text cut short", reply.substr(0, 33), false},
        {"stated length beyond the bytes sent", kxtest::QuoteCookieReply("errno=0\n", 5000), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
            c.readLogin(5s);
            c.sendRaw(k.bytes);
            c.raw().pause(200ms);  // the session is now waiting for the rest
            k.reset ? c.raw().reset() : c.raw().close();
        });
        owner.notices.clear();
        const uint32_t handle = OpenCookie(server, "cookie-data");
        ASSERT_NE(handle, 0u);
        ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
        const auto closed = owner.Of(kNotifyClosed);
        EXPECT_EQ(closed[0].record.handle, handle);
        EXPECT_EQ(closed[0].record.event, 1);
        EXPECT_EQ(owner.Count(kNotifyLoginAccepted), 0);
        EXPECT_EQ(CommManager().IsConnect(handle), 0);
        CommManager().DeleteSession(handle);
    }
}

TEST_F(CookieLoginTest, CookieLoginWithoutExtraDataClosesBeforeSending)
{
    Exchange exchange;
    kxtest::QuoteServer server(Reply(exchange, ""));
    const uint32_t handle = OpenCookie(server, "");
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    EXPECT_EQ(owner.Of(kNotifyClosed)[0].record.event, 1);
    ASSERT_TRUE(server.loopback().waitForFinished(1, 5s));
    std::lock_guard lock(exchange.mutex);
    EXPECT_EQ(exchange.login.form, kxtest::QuoteLoginForm::None);
    EXPECT_EQ(exchange.after, "");
}

TEST_F(CookieLoginTest, TraceShowsTheCookiePacketByItsHeadOnly)
{
    const std::string path = ::testing::TempDir() + "commlet_cookie_trace.dat";
    std::remove(path.c_str());
    const std::string settings = commlet::CommletApp().GetProfileFileName();
    // Switch 2 would show every byte of other packets.
    WritePrivateProfileString("行情站点信息", "写通信", "2", settings.c_str());
    WritePrivateProfileString("行情站点信息", "写通信文件", path.c_str(), settings.c_str());
    const std::string extra = "cookie-secret";
    Exchange exchange;
    kxtest::QuoteServer server(Reply(exchange, kxtest::QuoteCookieReply("errno=0\n") + AcceptingAnswer()));
    LogInAndClose(server, extra);  // the close ends the trace file
    WritePrivateProfileString("行情站点信息", "写通信", nullptr, settings.c_str());
    WritePrivateProfileString("行情站点信息", "写通信文件", nullptr, settings.c_str());

    const std::string trace = commtest::ReadWholeFile(path);
    const std::string end(8, '\xFF');
    const size_t firstEnd = trace.find(end);
    ASSERT_NE(firstEnd, std::string::npos);
    ASSERT_EQ(trace.compare(0, 3, "S: "), 0);
    EXPECT_EQ(trace.substr(0, firstEnd).substr(firstEnd - 7), " : 71 :");  // 58 + 13 bytes, none shown
    EXPECT_EQ(trace.find("cdehqbr"), std::string::npos);
    EXPECT_EQ(trace.find(extra), std::string::npos);
    // The login record after it is shown by its head only too.
    EXPECT_NE(trace.find(" : 156 :" + end), std::string::npos);
}
