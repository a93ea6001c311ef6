// Framing, compression, keep-alive and the login exchange against the
// loopback quote server.
#include "SessionFixture.h"

#include "WireRecords.h"

#include <kxplat/Time.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <random>

using namespace commtest;
using commlet::CommManager;

namespace {

std::string RandomBytes(size_t n)
{
    std::mt19937 random(11);
    std::string bytes(n, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Frames the server received after the login, shared with the test thread.
class FrameLog {
public:
    void Add(std::string frame)
    {
        std::lock_guard lock(m_mutex);
        m_frames.push_back(std::move(frame));
    }
    size_t Size() const
    {
        std::lock_guard lock(m_mutex);
        return m_frames.size();
    }
    std::string At(size_t i) const
    {
        std::lock_guard lock(m_mutex);
        return m_frames.at(i);
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_frames;
};

// Answers the login, then records every frame until the peer closes.
kxtest::QuoteServer::Script LogFrames(FrameLog& log, kxtest::QuoteLoginAnswer answer = {})
{
    return [&log, answer](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(answer);
        while (auto frame = c.readFrame(5s))
            log.Add(*frame);
    };
}

} // namespace

TEST_F(SessionTest, PayloadsAbove148BytesGoCompressedWhenThatIsShorter)
{
    FrameLog log;
    kxtest::QuoteServer server(LogFrames(log));
    const uint32_t handle = Open(server, kGivenLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));

    const std::string repetitive148(148, 'A'), repetitive149(149, 'A'), random149 = RandomBytes(149);
    for (const std::string* payload : {&repetitive148, &repetitive149, &random149})
        ASSERT_EQ(Send(handle, *payload), 1);
    ASSERT_TRUE(owner.WaitFor([&] { return log.Size() == 3; }));

    EXPECT_EQ(log.At(0), repetitive148);
    EXPECT_EQ(log.At(2), random149);
    const std::string compressed = log.At(1);
    commlet::CompressedPacketHead head;
    ASSERT_GT(compressed.size(), sizeof head);
    std::memcpy(&head, compressed.data(), sizeof head);
    EXPECT_EQ(head.type, 0x8001);
    EXPECT_EQ(head.originalLength, 149);
    EXPECT_EQ(compressed.size(), static_cast<size_t>(head.compressedLength) + 13);
    // The sent notification tells the queued length: frame head and packet.
    EXPECT_EQ(owner.Of(kNotifySent, kEventQueued)[1].record.totalLength, static_cast<int32_t>(compressed.size() + 8));
}

TEST_F(SessionTest, FrameReaderFindsEveryFrameInAnyCut)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin();
        c.raw().pause(100ms);
        c.sendRaw("x2y" + kxtest::QuoteFrame("one") + kxtest::QuoteFrame("two"));  // stray bytes, two frames
        c.sendRaw(kxtest::QuoteFrame("") + kxtest::QuoteFrame("after empty"));
        c.sendFrame("split head", kxtest::QuoteSplitting(3));
        c.sendRaw(kxtest::QuoteFrameHead(104857600) + kxtest::QuoteFrame("after oversize"));
        c.sendRaw(kxtest::QuoteFrameHead(-1) + kxtest::QuoteFrame("after negative"));
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kGivenLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));
    const std::vector<std::string> expected = {"one", "two", "", "after empty", "split head", "after oversize",
                                               "after negative"};
    ASSERT_TRUE(owner.WaitFor([&] { return Received().size() == expected.size(); }));
    EXPECT_EQ(Received(), expected);

    // Each complete packet follows its own length-known notification.
    std::vector<int32_t> events;
    for (const Notice& n : owner.Of(kNotifyReceived))
        if (n.record.event != kEventPartial)
            events.push_back(n.record.event);
    std::vector<int32_t> pairs;
    for (size_t i = 0; i < expected.size(); ++i)
        pairs.insert(pairs.end(), {kEventQueued, kEventComplete});
    EXPECT_EQ(events, pairs);
    EXPECT_GE(owner.Count(kNotifyReceived, kEventPartial), 1);  // the split frame, between its reads
}

TEST_F(SessionTest, ExpansionOnRequestLeavesMalformedPacketsAlone)
{
    const std::string payload(400, 'z');
    const std::string malformed = kxtest::QuoteCompressedHead(5000, 400) + std::string(20, '\x01');
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin();
        c.sendFrame(payload, kxtest::QuoteCompressing());
        c.sendFrame(malformed);
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kGivenLogin | kFlagExpandReceived);
    ASSERT_TRUE(owner.WaitFor([&] { return Received().size() == 2; }));
    EXPECT_EQ(Received(), (std::vector<std::string>{payload, malformed}));
    EXPECT_EQ(owner.Of(kNotifyReceived, kEventComplete)[0].record.totalLength, 400);
    CommManager().DeleteSession(handle);
}

TEST_F(SessionTest, KeepAliveFollowsTheGrantedHeartbeat)
{
    struct Case {
        bool heartbeat;
        std::string payload;
    };
    for (const Case& k : {Case{true, std::string("\x05\x09\xFF\xFF", 4)}, Case{false, std::string(4, '\0')}}) {
        FrameLog log;
        kxtest::QuoteLoginAnswer answer;
        answer.heartbeat = k.heartbeat;
        kxtest::QuoteServer server(LogFrames(log, answer));
        const uint32_t handle = Open(server, kGivenLogin);
        ASSERT_TRUE(WaitLoggedIn(handle));
        EXPECT_EQ(CommManager().SendData(handle, nullptr, -1), 1);
        ASSERT_TRUE(owner.WaitFor([&] { return log.Size() == 1; }));
        EXPECT_EQ(log.At(0), k.payload) << k.heartbeat;
        CommManager().DeleteSession(handle);
    }
}

TEST_F(SessionTest, ProbeFailsAfter50SecondsOfSilence)
{
    kx::ManualClock clock;
    kx::ScopedClock useClock(clock);
    FrameLog log;
    std::atomic<bool> sendKeepAlive{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        while (!c.raw().stopping() && !sendKeepAlive)
            c.raw().pause(10ms);
        c.sendKeepAlive();
        while (auto frame = c.readFrame(5s))
            log.Add(*frame);
    });
    const uint32_t handle = Open(server, kGivenLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));

    clock.Advance(40000);
    sendKeepAlive = true;  // a received keep-alive counts as data
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
    clock.Advance(40000);
    EXPECT_EQ(CommManager().SendData(handle, nullptr, -1), 1);
    ASSERT_TRUE(owner.WaitFor([&] { return log.Size() == 1; }));

    clock.Advance(11000);
    const int queuedBefore = owner.Count(kNotifySent, kEventQueued);
    EXPECT_EQ(CommManager().SendData(handle, nullptr, -1), 0);
    EXPECT_EQ(owner.Count(kNotifySent, kEventQueued), queuedBefore);
}

TEST_F(SessionTest, LoginRecordMatchesItsByteImage)
{
    std::string login;
    std::mutex mutex;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        const auto received = c.readLogin(5s);
        {
            std::lock_guard lock(mutex);
            login = received.bytes;
        }
        c.answerLogin();
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kGivenLogin | kFlagLoginOption);
    ASSERT_TRUE(WaitLoggedIn(handle));

    std::string expected(148, '\0');
    const uint8_t head[] = {0x34, 0x12, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0x08, 0};
    expected.replace(0, sizeof head, reinterpret_cast<const char*>(head), sizeof head);
    expected.replace(20, 6, "trader");
    expected.replace(84, 32, "0F651E4CDF27511B3EC83CD04D2F371D");
    std::lock_guard lock(mutex);
    EXPECT_EQ(login, expected);
    // Packets queued before the login is accepted are not shown to the owner.
    EXPECT_EQ(owner.Count(kNotifySent), 0);
}

TEST_F(SessionTest, LoginAnswersDecideTheSession)
{
    struct Case {
        const char* what;
        std::string payload;
        bool accepted;
        const char* text;
    };
    const auto answer = [](uint16_t type, uint16_t result, std::string text, bool compress) {
        kxtest::QuoteLoginAnswer a;
        a.type = type;
        a.result = result;
        a.text = std::move(text);
        a.size = 200;
        a.compress = compress;
        return kxtest::QuoteLoginAnswerPayload(a);
    };
    const Case cases[] = {
        {"accepted", answer(0x0101, 0, "", false), true, nullptr},
        {"accepted compressed", answer(0x0101, 0, "", true), true, nullptr},
        {"refusal type", answer(0x0104, 0, "用户名或密码错误", false), false, "用户名或密码错误"},
        {"refused with text", answer(0x0101, 3, "账号已过期", false), false, "账号已过期"},
        {"refused without text", answer(0x0101, 3, "", false), false, ""},
        {"compressed answer that does not expand",
         kxtest::QuoteCompressedHead(900, 200) + std::string(40, '\x07'), false, "发现错误的登录应答信息"},
        {"refusal text without its end", kxtest::QuoteUInt16(0x0104) + std::string(30, 'e'), false,
         "eeeeeeeeeeee"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
            c.readLogin(5s);
            c.sendFrame(std::string(24, '\0'));  // too short: ignored, the session keeps waiting
            c.sendFrame(k.payload);
            c.raw().waitForPeerClose(5s);
        });
        owner.notices.clear();
        const uint32_t handle = Open(server, kGivenLogin);
        // The closed notification of the previous case may still come meanwhile.
        const auto decided = [&] {
            for (const Notice& n : owner.notices)
                if (n.record.handle == handle && (n.record.kind == kNotifyLoginAccepted || n.record.kind == kNotifyClosed))
                    return true;
            return false;
        };
        ASSERT_TRUE(owner.WaitFor(decided));
        if (k.accepted) {
            EXPECT_EQ(owner.Count(kNotifyLoginRefused), 0);
            EXPECT_EQ(CommManager().IsConnect(handle), 1);
        } else {
            ASSERT_EQ(owner.Count(kNotifyLoginRefused, 1), 1);
            EXPECT_EQ(owner.Of(kNotifyLoginRefused)[0].bytes, k.text);
            EXPECT_EQ(owner.Count(kNotifyLoginAccepted), 0);
            EXPECT_EQ(owner.Of(kNotifyClosed).back().record.event, 0);
        }
        CommManager().DeleteSession(handle);
        owner.WaitFor([&] { return owner.Of(kNotifyClosed).size() > 0 && owner.Of(kNotifyClosed).back().record.handle == handle; });
    }
}

TEST_F(SessionTest, OwnerCanRejectAnAcceptedLogin)
{
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin();
        c.raw().waitForPeerClose(5s);
    });
    owner.onNotify = [](const CommNotify& n) -> LRESULT { return n.kind == kNotifyLoginAccepted ? -1 : 0; };
    Open(server, kGivenLogin);
    ASSERT_TRUE(owner.WaitForCount(kNotifyClosed, -1, 1));
    ASSERT_EQ(owner.Count(kNotifyLoginRefused, 1), 1);
    EXPECT_EQ(owner.Of(kNotifyLoginRefused)[0].bytes, "发现错误的登录应答信息");
}

TEST_F(SessionTest, ShortAndQueryLoginForms)
{
    std::mutex mutex;
    kxtest::QuoteLogin login;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        const auto received = c.readLogin(5s);
        {
            std::lock_guard lock(mutex);
            login = received;
        }
        if (received.form == kxtest::QuoteLoginForm::Query)
            c.sendRaw("query answer");  // unframed: every chunk is delivered as a login answer
        else
            c.answerLogin();
        c.raw().waitForPeerClose(5s);
    });

    uint32_t handle = Open(server, kGivenLogin | kFlagShortLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(login.form, kxtest::QuoteLoginForm::Short);
        EXPECT_EQ(login.bytes.substr(16, 16), std::string("trader") + std::string(10, '\0'));
        EXPECT_EQ(login.bytes.substr(32, 16), std::string("secret7x") + std::string(8, '\0'));
    }
    CommManager().DeleteSession(handle);

    handle = Open(server, kGivenLogin | kFlagQueryLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));
    std::lock_guard lock(mutex);
    ASSERT_EQ(login.form, kxtest::QuoteLoginForm::Query);
    EXPECT_EQ(login.bytes.substr(2, 4), kxtest::QuoteInt32(111));
    EXPECT_EQ(login.bytes.substr(6), "ball=5&w=0&ww=0&srv=1001&lg=TRUE&SN=73A0C5E9D41B0F86mexopril        "
                                     "&User=1&PW=7C3E1A5B9D2F4086E1B7C95A3D0F6284");
    EXPECT_EQ(owner.Count(kNotifyLoginAccepted), 2);
}
