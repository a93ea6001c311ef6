// The lower cut of the right panel: the requests it builds per kind and
// market, the kinds it switches to, stock changes, the broker-page
// commands, its layout per kind and the double clicks that collapse the
// basic table.
#include "HKTestSupport.h"
#include "OuterMarkets.h"
#include "PanelPage.h"

#include <CutRBottom.h>
#include <CutStockTrend.h>
#include <DrawRFuturesStats.h>
#include <DrawRHKTable.h>
#include <DrawRHKValues.h>
#include <DrawRPriceLevels.h>
#include <DrawRStockInfo.h>
#include <DrawRStockTitle.h>
#include <DrawRTickDetail.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <StocksTestSupport.h>

#include <kxplat/ByteAccess.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace rpaneltest;

constexpr int kWidth = 240;
constexpr int kHeight = 600;
// A bit of the page's view flags; while it is set, the tables of the kinds start right below the
// header.
constexpr uint32_t kCollapseAll = 0x800000;

class LowerCut : public ::testing::Test {
protected:
    // The cut starts with an empty rectangle, so MoveTo comes before SelectKind and the kind's
    // table is laid out in a real area. The caller owns the cut, which as a local of the test dies
    // before the fixture's page.
    std::unique_ptr<CCutRBottom> Make(const StockCodeInfo& stock, int kind, int height = kHeight)
    {
        auto cut = std::make_unique<CCutRBottom>(CRect(), &stock, &page);
        const CRect rect(0, 0, kWidth, height);
        cut->MoveTo(&rect, &page);
        cut->SelectKind(kind);
        return cut;
    }

    // MakeRequest hands out packets in two ways: one as its return value, and further ones
    // appended to the array it is given. Tests check the two apart, since which packet goes where
    // is part of the contract.
    struct Request {
        std::vector<uint8_t> returned;
        std::vector<std::vector<uint8_t>> added;
    };
    // Copies the bytes out, so the result stays valid after the packet buffers are released. The
    // two arrays run in parallel, lengths[i] belonging to packets[i]. Without a returned packet
    // the vector stays empty, so tests check its size before reading fields.
    static Request RequestOf(CCutRBottom& cut, int reason)
    {
        PacketArray packets;
        LengthArray lengths;
        int16_t length = 0;
        const PacketBuffer packet = cut.MakeRequest(GetRequestSerial(), &length, reason, 0, &packets, &lengths);
        Request request;
        if (packet)
            request.returned.assign(packet.get(), packet.get() + length);
        for (size_t i = 0; i < packets.size(); ++i)
            request.added.emplace_back(packets[i].get(), packets[i].get() + lengths[i]);
        return request;
    }

    PanelPage page{kWidth, kHeight};
};

// Fields are read at literal offsets instead of through the program's structs, so the tests pin
// the byte layout itself. Only the data pointer is passed on, so offset plus the size of T must
// lie within the vector.
template <class T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    return kx::ReadAt<T>(bytes.data(), offset);
}

// The number at offset 16 fits the count of eight-byte units after the first 20 bytes: 20 + 2 * 8
// = 36 for the ticks and 20 + 1 * 8 = 28 for the push. Both packets carry the detail table's key,
// not one of the cut.
TEST_F(LowerCut, TickRequestIsThirtySixBytesAndHongKongAddsItsTickPush)
{
    hktest::EnsureHongKong();
    struct Case {
        StockCodeInfo stock;
        bool hongKong;
    } cases[] = {{ShareRecord(), false}, {hktest::SampleHK(), true}};
    for (const Case& c : cases) {
        auto cut = Make(c.stock, kKindTicks);
        ASSERT_NE(cut->GetDetailTable(), nullptr);
        const uint32_t key = cut->GetDetailTable()->GetRequesterKey();
        const Request request = RequestOf(*cut, 0);
        ASSERT_EQ(request.returned.size(), 36u);
        EXPECT_EQ(At<uint16_t>(request.returned, 0), 0x0603);
        EXPECT_EQ(At<uint32_t>(request.returned, 4), key);
        EXPECT_EQ(At<StockCode>(request.returned, 8), c.stock.code);
        EXPECT_EQ(At<uint16_t>(request.returned, 16), 2);
        EXPECT_EQ(At<StockCode>(request.returned, 20), c.stock.code);
        // Only checked to be above zero, because the tick count depends on the table's height; its
        // exact values have a test of their own.
        EXPECT_GT(At<uint16_t>(request.returned, 28), 0);
        if (!c.hongKong) {
            EXPECT_TRUE(request.added.empty());
            continue;
        }
        ASSERT_EQ(request.added.size(), 1u);
        const std::vector<uint8_t>& push = request.added[0];
        ASSERT_EQ(push.size(), 28u);
        EXPECT_EQ(At<uint16_t>(push, 0), 0x0A06);
        EXPECT_EQ(At<uint32_t>(push, 4), key);
        EXPECT_EQ(At<uint16_t>(push, 16), 1);
        EXPECT_EQ(At<StockCode>(push, 20), c.stock.code);
    }
}

// Twenty rows ask for 22 ticks, slightly more than fit, while a single row still asks for 18, so a
// very low table does not shrink the request in proportion. The table is moved directly, without
// the cut, which shows that the count is taken from its rows when the request is made.
TEST_F(LowerCut, TickCountFollowsTheRowsOfTheDetailTable)
{
    auto cut = Make(ShareRecord(), kKindTicks);
    CDrawRTickDetail* detail = cut->GetDetailTable();
    const int rowHeight = detail->RowDefinitions().front().size;
    ASSERT_GT(rowHeight, 0);
    for (const auto& [rows, ticks] : {std::pair{1, 18}, std::pair{20, 22}}) {
        // An exact multiple of the row height, so that the table holds precisely that many rows.
        const CRect rect(0, 0, kWidth, rows * rowHeight);
        detail->MoveTo(&rect, &page);
        ASSERT_EQ(detail->RowsPerGroup(), rows);
        EXPECT_EQ(At<uint16_t>(RequestOf(*cut, 0).returned, 28), ticks) << rows << " rows";
    }
}

// The day is not given to the cut; it finds it through the page's split parent, whose main object
// is a trend region of that day. The day adds one eight-byte unit to the tick request: 20 + 3 * 8
// = 44 bytes, with the day at offset 32.
TEST_F(LowerCut, PastDayAsksTheTrendRegionsDayInFortyFourBytes)
{
    const StockCodeInfo share = ShareRecord();
    SplitPage split(300, 300);
    // ShowPastDay creates the inner split page, so it has to run before split.split is handed to
    // the page.
    split.ShowPastDay(share, 20261215);
    page.splitParent = split.split.get();
    page.SetSubKind(2);
    auto cut = Make(share, kKindTicksBelowHeader);
    ASSERT_NE(cut->GetDetailTable(), nullptr);
    const Request request = RequestOf(*cut, 0);
    ASSERT_EQ(request.returned.size(), 44u);
    EXPECT_EQ(At<uint16_t>(request.returned, 0), 0x0604);
    EXPECT_EQ(At<uint16_t>(request.returned, 16), 3);
    EXPECT_EQ(At<StockCode>(request.returned, 20), share.code);
    EXPECT_EQ(At<uint16_t>(request.returned, 28), 0xFFFF);
    EXPECT_EQ(At<int32_t>(request.returned, 32), 20261215);
    // The cut goes first, while the split parent is still valid. Then the pointer is cleared,
    // because the fixture's page outlives the local split page.
    cut.reset();
    page.splitParent = nullptr;
}

// With this reason the request of the current kind is still the returned one, and that of the
// basic table is appended. Each carries the key of its own table, so the two answers can be told
// apart.
TEST_F(LowerCut, BasicReasonAddsTheBasicRequestAndReturnsTheKinds)
{
    auto cut = Make(ShareRecord(), kKindPriceLevels);
    const Request request = RequestOf(*cut, kKindBasicOnly);
    ASSERT_FALSE(request.returned.empty());
    EXPECT_EQ(At<uint32_t>(request.returned, 4), cut->FindKindTable(kKindPriceLevels)->GetRequesterKey());
    ASSERT_EQ(request.added.size(), 1u);
    EXPECT_EQ(At<uint16_t>(request.added[0], 0), 0x0201);
    EXPECT_EQ(At<uint32_t>(request.added[0], 4), cut->GetBasicTable()->GetRequesterKey());
    EXPECT_EQ(cut->GetKind(), kKindPriceLevels) << "the kind is restored after the nested request";
}

TEST_F(LowerCut, ASwitchSendsOneBatchWithTheBasicAndTheKindsRequests)
{
    hktest::EnsureHongKong();
    SentBatches sent;
    auto cut = Make(hktest::SampleHK(), kKindBasicOnly);
    // Drops what building the cut has sent, so that only the batches of the switch are looked at.
    sent.Flush();
    cut->SelectKind(kKindTicks);
    const auto& batches = sent.Flush();
    ASSERT_FALSE(batches.empty());
    EXPECT_EQ(batches.back().flags, 0x801);
    std::vector<uint16_t> types;
    for (const auto& packet : SentBatches::SubPackets(batches.back()))
        types.push_back(TypeOf(packet));
    // The order matters to the expectation: the appended packets come first, basic request then
    // tick push, and the returned tick request closes the batch.
    EXPECT_EQ(types, (std::vector<uint16_t>{0x0201, 0x0A06, 0x0603}));
}

// The trend shows an index and not the share itself: 2A01 for the Shenzhen share, 1A0001 for the
// Shanghai one. While it is the active table, GetStock of the cut therefore gives the index
// record, so callers must not take it for the share. The cost kind, never selected here, has no
// table.
TEST_F(LowerCut, IndexTrendFollowsTheMainIndexOfTheExchange)
{
    struct Case {
        StockCodeInfo stock;
        const char* index;
    } cases[] = {{ShenzhenShare(), "2A01"}, {ShareRecord(), "1A0001"}};
    for (const Case& c : cases) {
        auto cut = Make(c.stock, kKindIndexTrend);
        CKxBase* trend = cut->GetKindTable(kKindIndexTrend);
        ASSERT_NE(trend, nullptr);
        EXPECT_EQ(cut->GetActiveTable(), trend);
        ASSERT_NE(trend->GetStock(), nullptr);
        EXPECT_EQ(trend->GetStock()->code.GetCodeString(), c.index);
        EXPECT_EQ(cut->GetStock(), trend->GetStock()) << "the active table answers for the cut";
        EXPECT_EQ(cut->GetKindTable(kKindCost), nullptr);
    }
}

// An identical record causes no command to the page. The second record has the same code and
// differs in its name alone, so comparing codes would not be enough to detect the change.
TEST_F(LowerCut, SameRecordChangesNothingAChangedNameReachesEveryTable)
{
    const StockCodeInfo share = ShareRecord();
    auto cut = Make(share, kKindTicks);
    const size_t told = page.commands.size();
    cut->ChangeStock(&share, &share);
    EXPECT_EQ(page.commands.size(), told);

    StockCodeInfo renamed = share;
    // The size of the literal includes its closing zero, which cuts off whatever remains of a
    // longer old name.
    std::memcpy(renamed.name, "新名称", sizeof "新名称");
    cut->ChangeStock(&renamed, &renamed);
    EXPECT_GT(page.commands.size(), told);
    for (CKxBase* table : {static_cast<CKxBase*>(cut->GetBasicTable()), static_cast<CKxBase*>(cut->GetDetailTable()),
                           static_cast<CKxBase*>(cut->GetHeaderTable())})
        EXPECT_STREQ(table->GetStock()->name, "新名称");
}

// The name commands change how brokers are shown but keep the side: sell codes lead to sell names,
// and the codes command leads back to sell codes. OnCommand returns 0 although the page has
// switched, so the result is read from GetKind.
TEST_F(LowerCut, EnglishNamesOnTheSellCodesPageSwitchToTheSellNamesPage)
{
    hktest::EnsureHongKong();
    auto cut = Make(hktest::SampleHK(), kKindBrokerCodesSell);
    EXPECT_EQ(cut->OnCommand(kCommandEnglishBrokerNames, 0), 0);
    EXPECT_EQ(cut->GetKind(), kKindBrokerNamesSell);
    auto* names = dynamic_cast<CDrawRHKBrokerQueue*>(cut->FindKindTable(kKindBrokerNamesSell));
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->NameMode(), kBrokerEnglishNames);
    EXPECT_EQ(names->Side(), kBrokerSellSide);
    cut->OnCommand(kCommandBrokerCodes, 0);
    EXPECT_EQ(cut->GetKind(), kKindBrokerCodesSell);
}

TEST_F(LowerCut, WithoutAStockTheCutLogsAndMakesNoTables)
{
    // The log may already hold such lines from other tests, so the check is on the increase by one
    // and not on a total.
    const int before = CountRunLogLines("出错了");
    CCutRBottom cut(CRect(), nullptr, &page);
    EXPECT_EQ(CountRunLogLines("出错了"), before + 1);
    EXPECT_GT(CountRunLogLines("模块：DrawBaseLib  文件：CutRBottom 行：235"), 0);
    cut.SelectKind(kKindTicks);
    EXPECT_EQ(cut.GetDetailTable(), nullptr);
    EXPECT_EQ(cut.GetName(), "[个股-右小图基本信息]");
}

// ---------------------------------------------------------------- layout
TEST_F(LowerCut, LinkedTicksSitRightBelowTheHeaderWithTheBasicTableHidden)
{
    page.SetViewFlags(kViewLinked, false);
    auto cut = Make(ShareRecord(), kKindTicks);
    ASSERT_NE(cut->GetDetailTable(), nullptr);
    EXPECT_EQ(cut->GetDetailTable()->Rect().top, cut->GetHeaderTable()->Rect().bottom + 1);
    EXPECT_EQ(cut->GetBasicTable()->GetState(), 0);
    EXPECT_NE(cut->GetDetailTable()->GetState(), 0);
    EXPECT_NE(cut->GetHeaderTable()->GetState(), 0);
}

// The flag belongs to the kind and is toggled by a double click on the header. Set, it hides the
// basic table and moves the ticks up to one pixel below the header; cleared, the ticks start at
// the basic table's bottom again.
TEST_F(LowerCut, DoubleClicksOutsideTheTablesCollapseAndRestoreTheBasicTable)
{
    auto cut = Make(ShareRecord(), kKindTicks);
    CDrawRTable* basic = cut->GetBasicTable();
    // Both rectangles are copies taken before the first click, so the later checks compare with
    // the original places.
    const CRect header = cut->GetHeaderTable()->Rect();
    const CRect basicRect = basic->Rect();
    ASSERT_FALSE(basicRect.IsRectEmpty());
    EXPECT_EQ(cut->GetDetailTable()->Rect().top, basicRect.bottom);

    // Inside the shown stock table: taken, the flag stays.
    EXPECT_EQ(cut->OnLButtonDblClk(0, basicRect.left + 5, basicRect.top + 5, 0), 1);
    EXPECT_FALSE(cut->GetKindFlag(kKindTicks, &page));

    const POINT onHeader{header.left + 5, header.top + 2};
    cut->OnLButtonDblClk(0, onHeader.x, onHeader.y, 0);
    EXPECT_TRUE(cut->GetKindFlag(kKindTicks, &page));
    EXPECT_EQ(basic->GetState(), 0);
    EXPECT_EQ(cut->GetDetailTable()->Rect().top, header.bottom + 1);

    cut->OnLButtonDblClk(0, onHeader.x, onHeader.y, 0);
    EXPECT_FALSE(cut->GetKindFlag(kKindTicks, &page));
    EXPECT_NE(basic->GetState(), 0);
    EXPECT_EQ(cut->GetDetailTable()->Rect().top, basicRect.bottom);
}

// The detail and price-level tables are compared with the same line, header bottom plus one. The
// double click at 5, 2 lands where it would otherwise toggle the kind's flag.
TEST_F(LowerCut, CollapseAllViewFlagPutsEveryKindBelowTheHeaderAndFreezesTheFlags)
{
    page.SetViewFlags(kCollapseAll, false);
    auto cut = Make(ShareRecord(), kKindTicks);
    const int below = cut->GetHeaderTable()->Rect().bottom + 1;
    EXPECT_EQ(cut->GetDetailTable()->Rect().top, below);
    cut->SelectKind(kKindPriceLevels);
    EXPECT_EQ(cut->FindKindTable(kKindPriceLevels)->Rect().top, below);
    cut->OnLButtonDblClk(0, 5, 2, 0);
    // Cleared before the flag is read, so that the answer concerns the kind's own flag and not the
    // view's.
    page.ClearViewFlags(kCollapseAll, false);
    EXPECT_FALSE(cut->GetKindFlag(kKindPriceLevels, &page));
}

TEST_F(LowerCut, StatisticsOptionLeavesTenMorePixelsBelowTheTable)
{
    const StockCodeInfo contract = OuterRecord(kIndexFutures, 35000);
    CPublicData* settings = GetPublicData();
    const uint32_t saved = settings->m_style.m_id;
    int bottoms[2] = {};
    for (int option = 0; option < 2; ++option) {
        // Bit 0x4 of the style is the option. The first pass clears it and the second sets it, so
        // the result does not depend on the saved style.
        settings->m_style.m_id = option ? (saved | 0x4) : (saved & ~0x4u);
        // A new cut for each pass, so that each one is laid out under its own option.
        auto cut = Make(contract, kKindFuturesStats);
        CKxBase* stats = cut->FindKindTable(kKindFuturesStats);
        ASSERT_NE(stats, nullptr);
        bottoms[option] = stats->Rect().bottom;
    }
    settings->m_style.m_id = saved;
    // The table fits its rows into the area it is given.
    EXPECT_GT(bottoms[0] - bottoms[1], 0);
    EXPECT_LE(bottoms[0] - bottoms[1], 10);
}

// Two areas, 600 and 540 high, tell the two rules apart: the broker table has the same height in
// both, while the static page's bottom follows the area.
TEST_F(LowerCut, BrokerPageKeepsItsContentHeightAStaticPageFillsTheArea)
{
    hktest::EnsureHongKong();
    const StockCodeInfo stock = hktest::SampleHK();
    struct Placed {
        int brokerHeight;
        int staticBottom;
    };
    const auto place = [&](int height) {
        auto cut = Make(stock, kKindBrokerCodesBuy, height);
        // Measured before the switch to the static page, which hides the broker table but does not
        // remove it.
        const int brokerHeight = cut->FindKindTable(kKindBrokerCodesBuy)->Rect().Height();
        cut->SelectKind(kKindHKStatic);
        CKxBase* statics = cut->FindKindTable(kKindHKStatic);
        RECT content{};
        statics->GetContentRect(&content);
        EXPECT_GE(statics->Rect().Height(), content.bottom - content.top);
        EXPECT_EQ(cut->FindKindTable(kKindBrokerCodesBuy)->GetState(), 0);
        return Placed{brokerHeight, statics->Rect().bottom};
    };
    const Placed tall = place(kHeight);
    const Placed short_ = place(kHeight - 60);
    EXPECT_EQ(tall.brokerHeight, short_.brokerHeight);
    EXPECT_GT(tall.staticBottom, short_.staticBottom);
}

TEST_F(LowerCut, HeaderOnlyKindHidesEveryOtherTable)
{
    auto cut = Make(ShareRecord(), kKindTicks);
    cut->SelectKind(kKindHeaderOnly);
    // Compares two truth values for each object the cut owns: the state is non-zero exactly for
    // the header. A table that was never shown is checked the same way as the ticks just left.
    for (const auto& object : cut->OwnObjects())
        EXPECT_EQ(object->GetState() != 0, object.get() == cut->GetHeaderTable()) << object->GetName();
    const auto windows = page.CommandsOf(40030);
    ASSERT_FALSE(windows.empty());
    EXPECT_FALSE(windows.back().withRecord) << "window kinds other than the current one are hidden";
}

}  // namespace
