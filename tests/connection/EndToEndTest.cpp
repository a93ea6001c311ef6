// The connection manager on the real communication library against loopback
// quote servers: bind, connect, log in, route answers, lose the server and
// rotate to the next one.
#include "ConnectionTestSupport.h"

#include <CommRoutingWindow.h>
#include <QuoteServer.h>
#include <RegisteredMessages.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/MessageMap.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace std::chrono_literals;

namespace {

// One notification as the receiver saw it. The bytes are a copy, so a test can compare them after
// the callback has returned.
struct Routed {
    int slot;
    int32_t kind;
    int32_t event;
    std::string bytes;
};

// Slot 1 marks calls that came through OnQuoteNotify and slot 2 those through OnInfoNotify, so a
// test can tell which route a notification took.
class RecordingReceiver : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override { return Record(1, *notify); }
    int OnInfoNotify(WPARAM, CommNotify* notify) override { return Record(2, *notify); }

    // A negative event matches any event of that kind, so Count(kNotifyLoginAccepted) counts the
    // logins whatever event they carry.
    int Count(int32_t kind, int32_t event = -1) const
    {
        int count = 0;
        for (const Routed& r : routed)
            count += r.kind == kind && (event < 0 || r.event == event);
        return count;
    }
    std::string LastAnswer() const
    {
        // Walks from the newest entry back, so an older answer is hidden by a later one. The
        // result is empty until an answer has completed.
        for (auto r = routed.rbegin(); r != routed.rend(); ++r)
            if (r->kind == kNotifyReceived && r->event == kEventComplete)
                return r->bytes;
        return {};
    }

    std::vector<Routed> routed;

private:
    int Record(int slot, const CommNotify& notify)
    {
        Routed r{slot, notify.kind, notify.event, {}};
        // Bytes stay empty unless the record has this size and carries data. The length comes from
        // currentLength, so zero bytes inside an answer are kept.
        if (notify.size == 36 && notify.data)
            r.bytes.assign(static_cast<const char*>(notify.data), static_cast<size_t>(notify.currentLength));
        routed.push_back(std::move(r));
        return 0;
    }
};


// A quote server that logs in the common account, answers requests with
// its name in front, and goes away when told.
struct NamedServer {
    explicit NamedServer(std::string serverName)
        : name(std::move(serverName)), server([this](kxtest::QuoteConnection& c) { Serve(c); })
    {
    }

    void Serve(kxtest::QuoteConnection& c)
    {
        const kxtest::QuoteLogin login = c.readLogin(5s);
        // Any other login form, or a record too short to hold the fields, ends the session without
        // an answer, and the test then times out waiting for its login.
        if (login.form != kxtest::QuoteLoginForm::Record || login.bytes.size() < 84)
            return;
        // The user name starts at byte 20 of the login record and ends at the first zero byte.
        user = std::string(login.bytes.c_str() + 20);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The short read timeout lets the loop look at drop about every 50 ms even when no request
        // arrives. Frames of four bytes or fewer get no answer.
        while (!drop) {
            if (auto request = c.readFrame(50ms); request && request->size() > 4)
                c.sendFrame(name + ":" + *request);
        }
    }

    std::string name;
    std::string user;
    std::atomic<bool> drop{false};
    // Declared last because its callback uses the members above: they are initialised before it
    // and destroyed after it.
    kxtest::QuoteServer server;
};

// Copies at most N - 1 characters and leaves the last byte alone, so the field must already end in
// a zero byte when the text fills it.
template <size_t N>
void Store(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
}

TEST(ConnectionEndToEnd, LogsInRoutesAnswersAndRotatesAfterTheServerIsLost)
{
    NamedServer first("first");
    NamedServer second("second");
    SiteCommonRecord site = SiteWithCurrentQuoteServer("行情-一");
    site.commonAccount = 1;
    site.commonSavePassword = 1;
    Store(site.commonUser, "tester");
    Store(site.commonPassword, "secret");
    WriteCommSettings(site, {{"行情-一", kxtest::QuoteServer::address(), first.server.port()},
                             {"行情-二", kxtest::QuoteServer::address(), second.server.port()}});
    // Clears the record in memory once the file is written, so no values from an earlier test
    // linger in it.
    ProgramSiteRecord() = SiteCommonRecord{};

    FakeTimers timers;
    CCommDataManager manager;
    RecordingReceiver receiver;
    kxtest::CommRoutingWindow window(manager, receiver);
    ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
              1);
    CommThreadData* entry = nullptr;
    // Also fills entry, whose address serves as the timer id in tick below.
    CCommConnection* quote = manager.GetConnection(1, &entry);
    ASSERT_NE(quote, nullptr) << "the library did not load";
    ASSERT_NE(quote->Api()->Exports().connect, nullptr);
    // The library has no such export, and the wrapper must then answer 0 instead of calling
    // through the null pointer.
    EXPECT_EQ(quote->Api()->Exports().isdllConnect, nullptr);
    EXPECT_EQ(quote->Api()->IsdllConnect(), 0);

    const auto tick = [&] {
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
    };
    // Waits for an answer that ends with the request, whichever server's name stands in front.
    // Each call needs a new request text, or the previous answer would end the wait at once.
    const auto exchange = [&](const std::string& request) {
        EXPECT_EQ(quote->SendData(request.data(), static_cast<int>(request.size())), 1);
        KxPumpMessagesUntil([&] { return !receiver.LastAnswer().empty() && receiver.LastAnswer().ends_with(request); },
                            5000);
        return receiver.LastAnswer();
    };

    tick();  // the first choice connects to the current server
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.Count(kNotifyLoginAccepted) == 1; }, 5000));
    EXPECT_EQ(first.user, "tester");
    EXPECT_TRUE(quote->IsConnect());
    EXPECT_EQ(exchange("request-1"), "first:request-1");

    first.drop = true;
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !quote->HasHandle() || !quote->IsConnect(); }, 5000));
    // Rotation may take several timer ticks, so this allows up to 20 with 50 ms of messages after
    // each, and stops once the second login has arrived.
    for (int ticks = 0; ticks < 20 && receiver.Count(kNotifyLoginAccepted) < 2; ++ticks) {
        tick();
        KxPumpMessagesFor(50);
    }
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return receiver.Count(kNotifyLoginAccepted) == 2; }, 5000));
    EXPECT_EQ(second.user, "tester");
    EXPECT_EQ(exchange("request-2"), "second:request-2");
    // The rotation must also reach the settings file, where the current quote server was the first
    // entry when the test began.
    EXPECT_EQ(RecordText(ReadSiteFromFile().currentServer[0]), "行情-二");
    for (const Routed& routed : receiver.routed)
        EXPECT_EQ(routed.slot, 1);

    // Lets the second server's Serve loop end, as the first one's did, before the servers are
    // destroyed at the end of the test.
    second.drop = true;
    manager.CloseAll();
    EXPECT_EQ(manager.EntryCount(), 0u);
}

} // namespace
