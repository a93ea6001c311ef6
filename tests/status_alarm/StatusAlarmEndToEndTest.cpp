// The status window and the price alarm against a loopback quote server
// through the real communication library, with a page-frame stand-in that
// routes "QUOR Comm Data" as the page frame does: pushed index quotes fill
// the index line, and a pushed quote crossing a watched stock's upper break
// price makes the status window blink (pop-up clear) or pops the alarm list
// with its new row (pop-up set; alarm-list-popped.png).
#include "StatusAlarmTestSupport.h"

#include <AlarmFlags.h>
#include <BarServices.h>
#include <CommDataManager.h>
#include <CommRoutingWindow.h>
#include <CommThreadData.h>
#include <DialogTestSupport.h>
#include <DlgHisBuySellSetDate.h>
#include <DlgHQAlarmList.h>
#include <GuiTestSupport.h>
#include <ManualCommTimers.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <RegisteredMessages.h>
#include <StatusWnd.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>

using namespace std::chrono_literals;
using namespace alarmtest;

namespace {

// Builds a 0x0A02 answer with the type at offset 0, the count at 16 and two index records from
// offset 20. Prices are in thousandths, so 3012350 is 3012.35. Against the previous closes in
// MakeStockTables the first index has risen (from 3000000) and the second has fallen (from
// 10000000), which gives one text of each sign.
std::string IndexPush()
{
    std::vector<uint8_t> bytes(20, 0);
    const uint16_t type = 0x0A02, count = 2;
    std::memcpy(bytes.data(), &type, 2);
    std::memcpy(bytes.data() + 16, &count, 2);
    const struct {
        uint16_t market;
        const char* code;
        int32_t last;
        float turnover;
    } records[] = {{kShanghaiIndex, "1A0001", 3012350, 2.35e10f}, {kShenzhenIndex, "2A01", 9876540, 1.87e10f}};
    for (const auto& r : records) {
        PushedIndexRecord record{};
        record.code = Code(r.market, r.code);
        record.quote.last = r.last;
        record.quote.turnover = r.turnover;
        record.quote.rising = 500;
        record.quote.falling = 300;
        record.quote.total = 900;
        const auto* raw = reinterpret_cast<const uint8_t*>(&record);
        bytes.insert(bytes.end(), raw, raw + sizeof record);
    }
    return std::string(bytes.begin(), bytes.end());
}

// PageFrameRouting skips its index branch for type 0x0A03, so this quote reaches the alarm list
// alone.
std::string QuotePush(int32_t price)
{
    const auto bytes = QuoteAnswer(0x0A03, {QuietQuote("600000", price).Bytes()});
    return std::string(bytes.begin(), bytes.end());
}

// The page frame's routing: index records to the status window, every
// complete answer to the alarm list while the alarm runs.
class PageFrameRouting : public CommNotifyReceiver {
public:
    int OnQuoteNotify(WPARAM, CommNotify* notify) override
    {
        if (notify->kind == kNotifyLoginAccepted)
            ++logins;
        // Answers not yet complete are left out, and two bytes are the least that the type read
        // below needs.
        if (notify->kind != kNotifyReceived || notify->event != kEventComplete || !notify->data ||
            notify->currentLength < 2)
            return 0;
        ++answers;
        const auto* answer = static_cast<const uint8_t*>(notify->data);
        const size_t length = size_t(notify->currentLength);
        if (kx::ReadAt<uint16_t>(answer, 0) == 0x0A02 && length >= 20) {
            // The declared count is capped by the whole 32-byte records that fit behind the
            // 20-byte header: the 84 bytes of IndexPush give min(2, 64 / 32) = 2. The length test
            // above keeps the unsigned length - 20 from wrapping round.
            const size_t count = std::min<size_t>(kx::ReadAt<uint16_t>(answer, 16), (length - 20) / 32);
            for (size_t i = 0; i < count; ++i) {
                const auto record = kx::ReadAt<PushedIndexRecord>(answer, 20 + 32 * i);
                status->UpdateStatusIndexQuote(&record.code, &record.quote);
            }
            status->UpdateMarketBreadth(answer, length);
        }
        // The list gets the answer only if it first reports that it is running. SendMessage
        // returns after the handler is done, so the bare notify pointer can be passed.
        if (list && list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeIsRunning, 0) == 1)
            list->SendMessage(g_msgQuorCommData, 0, reinterpret_cast<LPARAM>(notify));
        return 0;
    }
    int OnInfoNotify(WPARAM, CommNotify*) override { return 0; }

    std::atomic<int> logins{0};
    std::atomic<int> answers{0};
    // Neither window is owned here. The status pointer is used unchecked and has to be set before
    // answers arrive; a null list is skipped.
    CStatusWnd* status = nullptr;
    CDlgHQAlarmList* list = nullptr;
};

}  // namespace

// Runs in three steps, each released by raising phase and awaited through the answer count: index
// quotes, a price over the break with the pop-up clear, then a higher one with the pop-up set.
TEST(StatusAlarmEndToEnd, PushedQuotesFillTheIndexLineAndRaiseTheAlarm)
{
    GetPublicData()->InitSettingsSchema();
    MakeStockTables();
    const std::string alarmFile = kx::GetProgramFolder() + "HqAlarmEndToEnd.Dat";
    // Leftovers of an earlier run could bring in other alarm entries and index places than those
    // expected below.
    kx::DeleteFilePath(alarmFile);
    kx::DeleteFilePath(StatusIndexTable::DefaultPath());
    ASSERT_TRUE(kx::ReplaceFileAtomically(CDlgHQAlarmList::SoundPath(), "RIFF"));
    AlarmPopUpFlag() = 0;

    std::atomic<int> phase{0};  // the pushes the test asks for
    std::atomic<bool> done{false};
    std::atomic<int> sent{0};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        int pushed = 0;
        // Sends at most one frame a pass until it has caught up with phase, so the test decides
        // when a push goes out. The 30 ms read doubles as the pause between two looks at phase.
        while (!done) {
            c.readFrame(30ms);
            if (pushed == phase)
                continue;
            ++pushed;
            const std::string frame = pushed == 1 ? IndexPush() : QuotePush(pushed == 2 ? 10600 : 10700);
            c.sendFrame(frame);
            ++sent;
        }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    SetCommTimerService(&kxtest::ManualCommTimers());

    const BarServices saved = GetBarServices();
    kxtest::LoggingWnd frameStandIn;
    frameStandIn.CreateAt(CRect(0, 0, 200, 100));
    GetBarServices().activePageFrame = [&] { return static_cast<CWnd*>(&frameStandIn); };
    kxtest::LoggingWnd bar;
    bar.CreateAt(CRect(0, 600, 1000, 624));
    auto status = std::make_unique<CStatusWnd>(1);
    ASSERT_TRUE(status->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 24), &bar, 1001));
    StatusWndPointer() = status.get();
    std::vector<StatusIndexEntry*> subscribed;  // as the subscription collects them
    StatusIndexTablePointer()->CollectEntries(subscribed);
    status->SendStatusIndexRequests();
    auto list = std::make_unique<CDlgHQAlarmList>(&frameStandIn, &AlarmListPointer(), alarmFile);
    // The pushed 10.600 and 10.700 lie 6 and 7 percent above this 10.0, and both raise the alarm.
    list->Engine().m_entries.push_back(QuoteAlarmEntry::Make(Code(kShares, "600000"), 10.0, 0.05));
    list->Engine().m_enabledKinds = 0;
    // The routing passes answers on only while the list reports running, so it is switched on
    // before the connection opens.
    ASSERT_EQ(list->SendMessage(g_msgCompileData, CDlgHQAlarmList::kCodeSwitchOn, 0), 1);

    PageFrameRouting routing;
    routing.status = status.get();
    routing.list = list.get();
    {
        // The inner scope ends the manager and its window before the windows that routing points
        // to are destroyed.
        CCommDataManager manager;
        kxtest::CommRoutingWindow window(manager, routing);
        ASSERT_EQ(manager.OpenMarketConnections(window.m_hWnd, true, false, false, false, false, false, false, nullptr),
                  1);
        CommThreadData* entry = nullptr;
        ASSERT_NE(manager.GetConnection(1, &entry), nullptr) << "the library did not load";
        // The manual timer service is installed, so the test calls the timer procedure itself,
        // with the connection entry as the timer id.
        CommThreadData::TimerProc(window.m_hWnd, WM_TIMER, reinterpret_cast<UINT_PTR>(entry), 0);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.logins == 1; }, 10000));

        phase = 1;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 1; }, 5000));
        const StatusIndexSlots& slots = *GetStatusIndexSlots();
        // The sign tells the direction against the previous close, not a negative price: 9876540
        // is below 10000000 and reads -9876.54. The turnover text works out as 1.87e10 * 100 / 1e8
        // = 18700.00.
        EXPECT_EQ(slots[kSlotPrice].text, "+3012.35 ");
        EXPECT_EQ(slots[kSlotParts + kSlotPrice].text, "-9876.54 ");
        EXPECT_EQ(slots[kSlotParts + kSlotTurnover].text, " 18700.00亿");

        phase = 2;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 2; }, 5000));
        EXPECT_TRUE(status->IsBlinking());
        EXPECT_FALSE(list->IsWindowVisible());
        ASSERT_EQ(list->Engine().Hits().size(), 1u);

        AlarmPopUpFlag() = 1;
        phase = 3;
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return routing.answers >= 3; }, 5000));
        EXPECT_TRUE(list->IsWindowVisible());
        EXPECT_FALSE(status->IsBlinking()) << "showing the list ends the blinking";
        // The hit of the second push was kept while the list was hidden, so the list opens with
        // both, the new one in row 1.
        ASSERT_EQ(list->List().GetItemCount(), 2);
        EXPECT_EQ(list->List().GetItemText(1, 3), "10.700");
        EXPECT_EQ(list->List().GetItemText(1, 5), "冲破上破价预警");
        EXPECT_EQ(list->RowImages(), (std::vector<int>{3, 3})) << "neither alarm was seen before";
        dialogtest::SaveWindowPicture(list->m_hWnd, "alarm-list-popped.png");
        // Lets the server's handler leave its loop before the connections are closed.
        done = true;
        manager.CloseAll();
    }
    SetCommTimerService(nullptr);
    list.reset();
    // The global pointer is cleared first, so nothing reaches a destroyed window through it.
    StatusWndPointer() = nullptr;
    status->DestroyWindow();
    status.reset();
    bar.DestroyWindow();
    frameStandIn.DestroyWindow();
    GetBarServices() = saved;
    WaitForFlagValue(-1);
}
