// The page frame's share in the status window and the price alarm: the main
// window's status bar hosts the status window, pushed index answers reach
// it, the index subscriptions are built per market key, and the alarm
// commands make the alarm list on demand.
#include "ShellTestSupport.h"

#include <ChildFrame.h>
#include <ControlBarFactory.h>
#include <DlgHQAlarmList.h>
#include <DlgToolBars.h>
#include <StatusAlarmFrame.h>
#include <StatusWnd.h>

#include <CommDataManager.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstring>

using kxshelltest::ProgramUnderTest;

namespace {

// The copy stops at the size of the code field and takes no terminator. A shorter text such as
// "2A01" keeps the zeros of the initialised struct behind it.
StockCode IndexCode(uint16_t type, const char* text)
{
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof code.code));
    return code;
}

// Shanghai 1A0001 and 1B0007, Shenzhen 2A01, price unit 1000.
void MakeIndexTables()
{
    // The markets belong to the whole process, so what an earlier test left is dropped before the
    // defaults and the three indices are made.
    ReleaseAllMarkets();
    CreateDefaultMarkets();
    const struct {
        uint16_t type;
        std::vector<std::pair<const char*, const char*>> codes;
    } markets[] = {{0x1100, {{"1A0001", "上证指数"}, {"1B0007", "上证180"}}}, {0x1200, {{"2A01", "深证成指"}}}};
    for (const auto& m : markets) {
        auto market = std::make_unique<MarketRecord>(m.type);
        market->marketType = m.type;
        // The list gets its length first, because the loop below writes through stocks[i] and does
        // not append.
        market->ResizeStockList(int(m.codes.size()));
        SubMarketInfo& sub = market->subMarkets[0];
        sub.marketType = m.type;
        sub.stockCount = int16_t(m.codes.size());
        sub.priceUnit = 1000;
        kx::CopyTruncated(sub.name, sizeof sub.name, "指数");
        for (size_t i = 0; i < m.codes.size(); ++i) {
            StockCodeInfo& stock = *market->stocks[i];
            stock.code = IndexCode(m.type, m.codes[i].first);
            kx::CopyTruncated(stock.name, sizeof stock.name, m.codes[i].second);
            // At price unit 1000 this stands for 3000.00, the base for the change the status
            // window shows.
            stock.prevClose = 3000000;
            market->AddStockToIndexes(m.codes[i].first, stock.GetName(), "", int(i));
        }
        market->subMarketCount = 1;
        // Ownership moves into the market list here, so the record has to be filled completely
        // before this call; the local pointer is empty afterwards.
        AddMarketInfo(std::move(market));
    }
}

// The notification only points at the answer's bytes. The vector must outlive it and keep its size
// until the answer has been routed. Equal total and current lengths mark an answer that came in
// one piece.
CommNotify CompleteAnswer(const std::vector<uint8_t>& answer)
{
    CommNotify notify{};
    notify.size = 36;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.totalLength = notify.currentLength = int32_t(answer.size());
    notify.data = answer.data();
    return notify;
}

}  // namespace

TEST(StatusAlarmFrame, TheStatusBarHostsTheStatusWindowAndPushesReachIt)
{
    MakeIndexTables();
    ProgramUnderTest program;
    CControlBar* bar = FindControlBarByID(&program.Main()->ControlBars(), kBarKindStatus);
    ASSERT_NE(bar, nullptr);
    CStatusWnd* status = StatusWndPointer();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetParent(), bar);

    PacketArray packets;
    LengthArray lengths;
    // An assertion that ends the test, since packets[0] is read next.
    ASSERT_EQ(BuildStatusIndexRequests(packets, lengths), 1) << "all defaults travel under the quote key";
    const auto* request = packets[0].get();
    EXPECT_EQ(kx::ReadAt<uint16_t>(request, 0), 0x0A02);
    // The two low bits of this byte are shifted out, so just the upper six are compared.
    EXPECT_EQ(kx::ReadAt<uint8_t>(request, 3) >> 2, 1);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request, 16), 3) << "2A01 stands twice and is asked once";

    status->SendStatusIndexRequests();
    // The answer is laid out by hand: the type at byte 0, the record count at byte 16, the first
    // record at byte 20. The 32 bytes behind the head have to hold one PushedIndexRecord, as the
    // copy below takes its full size.
    std::vector<uint8_t> answer(20 + 32, 0);
    const uint16_t type = 0x0A02, count = 1;
    std::memcpy(answer.data(), &type, 2);
    std::memcpy(answer.data() + 16, &count, 2);
    PushedIndexRecord record{};
    record.code = IndexCode(0x1100, "1A0001");
    // 3030000 at unit 1000 reads 3030.00; less the previous close of 3000000 it leaves 30000,
    // shown as +30.00.
    record.quote.last = 3030000;
    std::memcpy(answer.data() + 20, &record, sizeof record);
    CommNotify notify = CompleteAnswer(answer);
    // The slots are read straight after this call with no messages pumped between, so the routing
    // must have written them when it returns.
    RouteStatusAndAlarmAnswer(0, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ((*GetStatusIndexSlots())[kSlotPrice].text, "+3030.00 ");
    EXPECT_EQ((*GetStatusIndexSlots())[kSlotChange].text, "+30.00");
}

TEST(StatusAlarmFrame, AlarmCommandsMakeTheListOnceAndTheFrameEndsIt)
{
    ProgramUnderTest program;
    auto* frame = new CChildFrame;
    ASSERT_TRUE(frame->Create(nullptr, "页面", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300),
                              program.Main()));
    bool handled = false;
    EXPECT_EQ(HandleAlarmCompileData(*frame, 43, -1, handled), 1);
    EXPECT_TRUE(handled);
    EXPECT_EQ(AlarmListPointer(), nullptr) << "43 makes nothing";

    HandleAlarmCompileData(*frame, 41, 1, handled);
    CDlgHQAlarmList* list = AlarmListPointer();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->IsWindowVisible());
    HandleAlarmCompileData(*frame, 41, 1, handled);
    EXPECT_EQ(AlarmListPointer(), list) << "made once";

    // The flag is not reset between the calls, so a true left over from command 41 would fail the
    // next check.
    HandleAlarmCompileData(*frame, 99, 0, handled);
    EXPECT_FALSE(handled);
    // The list is ended through the frame it was made for, while that frame still has its window.
    ReleaseAlarmListOf(frame);
    EXPECT_EQ(AlarmListPointer(), nullptr);
    frame->DestroyWindow();
}
