/*
 * Checks how a page item becomes a list of stocks, how the data manager, the current stock and the
 * chosen object are found, and what request packets, packed dates and information rights look
 * like. Much of this rests on state shared by the whole process: the stock tables, the last
 * manager made, the excluded markets and the current code. The tests therefore set what they need
 * first and put back excluded markets, the data tip and the current code. Requests end in a fake
 * batcher, which keeps the packets for comparison.
 */
#include "BlockLists.h"
#include "BlocksTestSupport.h"
#include "InfoRights.h"
#include "MainDataManager.h"
#include "SettingsServices.h"
#include "SettingsTestFolder.h"
#include "StockLookups.h"

#include "GuiTestSupport.h"

#include <LocalDataFile.h>
#include <MarketHelpers.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Codes = std::vector<std::string>;

// Turned into text so that a failed comparison prints readable codes.
Codes CodesOf(const std::vector<StockCodeInfo*>& stocks)
{
    Codes codes;
    for (const StockCodeInfo* stock : stocks)
        codes.push_back(stock->code.GetCodeString());
    return codes;
}

// Values not given stay zero, which matters for groups, where a zero ends the list of types. The
// types must fit into the node's values.
PageItem Node(int32_t kind, uint16_t type, std::initializer_list<int16_t> types = {}, const char* name = "")
{
    PageItem node{};
    node.value0 = kind;
    node.code.marketType = type;
    std::copy(types.begin(), types.end(), node.values);
    node.SetName(name);
    return node;
}

class StockCollection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearBlockFolder();
        MakeTestStockTables();
    }

    Codes Collect(const PageItem& node, int* position = nullptr)
    {
        std::vector<StockCodeInfo*> stocks;
        // Starts at -1 so that a count left unset would show.
        int count = -1;
        // With a list to fill, the return value is null; a stock is returned only in the form
        // without a list, tested further down.
        EXPECT_EQ(m_manager.CollectStocks(&node, count, &stocks, position), nullptr);
        EXPECT_EQ(count, int(stocks.size()));
        return CodesOf(stocks);
    }

    FakeFrameManager m_manager;
};

TEST_F(StockCollection, GroupsCollectTheirMarketsInOrder)
{
    // The zero in third place ends the list, so 0x1206 behind it adds nothing and 300001 is
    // missing.
    EXPECT_EQ(Collect(Node(kPageItemGroup, 0, {0x1101, 0x1201, 0, 0x1206})),
              (Codes{"600000", "600001", "600002", "000001"}));
    // Bit 0x40: the sub-market in Shanghai, then in Shenzhen (with 0x1206
    // for the A shares).
    EXPECT_EQ(Collect(Node(kPageItemGroup, 0x1141)), (Codes{"600000", "600001", "600002", "000001", "300001"}));
    EXPECT_EQ(Collect(Node(kPageItemGroup, 0x1101)), Codes{});  // a plain type is no group

    int count = -1;
    const PageItem group = Node(kPageItemGroup, 0, {0x1101});
    EXPECT_EQ(m_manager.CollectStocks(&group, count, nullptr, nullptr), nullptr);
    // Without a list a group is not counted. A sub-market is, as a later test shows.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_manager.CollectStocks(nullptr, count, nullptr, nullptr), nullptr);
}

TEST_F(StockCollection, ABlockCollectsItsKnownMembers)
{
    // The members come in the file's order, not that of the tables. 999999 is not in the tables
    // and drops out.
    WriteTestFile(GetBlockFolder() + "概念.blk",
                  BlockBytes({Code(0x1206, "300001"), Code(0x1101, "999999"), Code(0x1101, "600000")}));
    EXPECT_EQ(Collect(Node(kPageItemBlock, 0, {}, "概念")), (Codes{"300001", "600000"}));
    EXPECT_EQ(Collect(Node(kPageItemUserBlock, 0, {}, "概念")), (Codes{"300001", "600000"}));
    EXPECT_EQ(Collect(Node(kPageItemBlock, 0, {}, "none")), Codes{});
}

TEST_F(StockCollection, ASubMarketGivesItsStocksOrItsFirstAndThePlaceOfTheNodesCode)
{
    PageItem node = Node(0, 0x1101);
    node.code = Code(0x1101, "600001");
    int position = -1;
    EXPECT_EQ(Collect(node, &position), (Codes{"600000", "600001", "600002"}));
    // The place counts from one: 600001 is the second of three stocks.
    EXPECT_EQ(position, 2);

    int count = 0;
    // Without a list the first stock is returned, and the count is still that of the whole
    // sub-market.
    EXPECT_EQ(m_manager.CollectStocks(&node, count, nullptr, nullptr), Stock(0x1101, "600000"));
    EXPECT_EQ(count, 3);
    const PageItem missing = Node(0, 0x2101);
    EXPECT_EQ(m_manager.CollectStocks(&missing, count, nullptr, nullptr), nullptr);
}

TEST_F(StockCollection, AnExcludedMarketIsAskedOfTheServerInstead)
{
    // Registers itself when made, so it has to exist before the request is sent.
    FakeBatcher batcher;
    SetExcludedMarkets({ExcludedMarketKey(0x1201)});
    const PageItem node = Node(0, 0x1201);
    const Codes collected = Collect(node);
    // Undone before the checks, because a failed ASSERT leaves the test at once and the exclusion
    // would stay on for later tests.
    SetExcludedMarkets({});
    EXPECT_TRUE(collected.empty());
    ASSERT_EQ(batcher.batches.size(), 1u);
    const std::string& packet = batcher.batches[0][0];
    // Bytes 8 and 9 hold the market type, and byte 280 starts the number given with the request,
    // which is 8 here.
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 8), 0x1201);
    EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 280), 8);
}

TEST(MarketListRequest, PacketBytes)
{
    FakeBatcher batcher;
    const StockCode code = Code(0x1101, "600000");
    SendMarketListRequest(&code, 0x12345678);
    SendMarketListRequest(nullptr, -2);
    ASSERT_EQ(batcher.batches.size(), 2u);
    EXPECT_EQ(batcher.flags, (std::vector<int>{1, 1}));

    const std::string& first = batcher.batches[0].at(0);
    const std::string& second = batcher.batches[1].at(0);
    ASSERT_EQ(first.size(), 297u);
    EXPECT_EQ(first.substr(0, 2), std::string("\x01\x0F", 2));
    // Compared as single bytes, so a serial going from 255 to 0 also passes.
    EXPECT_EQ(uint8_t(second[2]), uint8_t(first[2] + 1));  // the serial grows by one
    EXPECT_EQ(first.substr(8, 8), std::string("\x01\x11" "600000", 8));
    // A null code is sent as type 0x1000 with six zero bytes.
    EXPECT_EQ(second.substr(8, 8), std::string("\x00\x10\0\0\0\0\0\0", 8));
    EXPECT_EQ(first.substr(16, 2), std::string("\x22\x00", 2));
    // The number is stored with its low byte first, so 0x12345678 becomes 78 56 34 12.
    EXPECT_EQ(first.substr(280, 4), std::string("\x78\x56\x34\x12", 4));
    EXPECT_EQ(kx::ReadAt<int32_t>(second.data(), 280), -2);
    // Nothing else is set.
    std::string rest = first;
    // Bytes 0 to 17 and 280 to 283 are blanked; the other 275 of the 297 must be zero already.
    std::memset(rest.data(), 0, 18);
    std::memset(rest.data() + 280, 0, 4);
    EXPECT_EQ(rest, std::string(297, '\0'));
}

// The main window answers "QUOR_GET_QUORMAIN" with its page's data manager.
class MainWindow : public CWnd {
public:
    // Not owned: the test keeps the manager alive while the window answers with it.
    CMainDataManager* manager = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgGetQuorMain)
            return reinterpret_cast<LRESULT>(manager);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MainDataManager, FoundThroughTheObjectTheMainWindowOrTheLastMade)
{
    auto first = std::make_unique<CMainDataManager>();
    auto second = std::make_unique<CMainDataManager>();
    EXPECT_EQ(GetMainDataManager(), second.get());

    FakeChartPage page;
    page.manager = first.get();
    // An object that names its manager comes before the last one made.
    EXPECT_EQ(GetMainDataManager(&page), first.get());

    {
        CWinApp app("主程序");
        MainWindow window;
        // The question is a window message, so a real window is needed to answer it.
        ASSERT_TRUE(window.CreateEx(0, nullptr, "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
        app.m_pMainWnd = &window;
        window.manager = first.get();
        EXPECT_EQ(GetMainDataManager(), first.get());
        window.manager = nullptr;
        EXPECT_EQ(GetMainDataManager(), second.get());  // a zero answer falls back
        // Taken back first, so the application does not point to a window that is gone.
        app.m_pMainWnd = nullptr;
        window.DestroyWindow();
    }

    // The fallback goes only with the manager it names; the local data
    // object stays while a manager is left.
    CLocalDataFile* diskData = GetDiskDataSingleton();
    ASSERT_NE(diskData, nullptr);
    EXPECT_EQ(GetDiskDataSingleton(), diskData);
    // Goes first although it was made first: the fallback names the second manager and must not
    // change.
    first.reset();
    EXPECT_EQ(GetMainDataManager(), second.get());
    EXPECT_EQ(diskData->Handle(), 0u);  // still alive
    second.reset();
    EXPECT_EQ(GetMainDataManager(), nullptr);
}

TEST(MainDataManager, TheActivePageItemAndTheCurrentStockHook)
{
    MakeTestStockTables();
    FakeFrameManager manager;
    EXPECT_EQ(manager.GetActivePageItem(), nullptr);
    FakeChartPage page;
    page.item = Node(kPageItemGroup, 0x1141);
    manager.active = &page;
    // This is the page's own item, not a copy, so it lives as long as the page.
    EXPECT_EQ(manager.GetActivePageItem(), &page.item);

    // The stock tables' default record is the current object's stock.
    ASSERT_NE(GetDefaultStockHook(), nullptr);
    page.stock = Stock(0x1201, "000001");
    manager.SetCurrentObject(&page);
    // No stock was set in the tables: the default record follows the page through the hook.
    EXPECT_EQ(GetDefaultStock()->code, Code(0x1201, "000001"));

    StockCodeInfo out;
    // Filled beforehand, so that a copy made by mistake would be seen.
    out.code = Code(0x1101, "600000");
    manager.SetCurrentObject(nullptr);
    CopyCurrentStockRecord(&out);
    EXPECT_EQ(out.code, Code(0x1101, "600000"));  // unchanged without a current object
}

TEST(StockLookups, MarketAndTypeNames)
{
    MakeTestStockTables();
    // The name ends with a blank and differs from the sub-market's. Type 0x5101 below must give
    // 上海黄金: the market's name, trimmed, not 黄金现货.
    MarketRecord* gold = AddTestMarket(0x5100, "上海黄金 ", {{0x5101, {"AU9999"}, "黄金现货"}});
    ASSERT_NE(gold, nullptr);
    PageItem node{};
    node.code.marketType = 0x1101;
    EXPECT_EQ(GetCodeTypeName(&node), "");  // no data manager yet

    CMainDataManager manager;
    // Types with bit 0x40 have fixed names for all stocks of a sort, and 0x1145 has none. Plain
    // types take the sub-market's name. 0x1207 has no sub-market and 0x2101 no market, so both
    // give an empty name.
    const std::pair<uint16_t, const char*> cases[] = {
        {0x1140, "所有指数"}, {0x1141, "所有A股"}, {0x1142, "所有B股"}, {0x1143, "所有债券"}, {0x1144, "所有基金"},
        {0x114A, "所有权证"}, {0x1145, ""},        {0x1101, "上证A股"}, {0x1206, "创业板"},   {0x1207, ""},
        {0x5101, "上海黄金"}, {0x2101, ""},
    };
    for (const auto& [type, name] : cases) {
        node.code.marketType = type;
        EXPECT_EQ(GetCodeTypeName(&node), name) << std::hex << type;
    }
    EXPECT_EQ(GetCodeTypeName(nullptr), "");
    // The group and the place of the sub-market, 6 for 0x1206.
    EXPECT_EQ(GetMarketName(0x1200, 6), "创业板");
}

TEST(StockLookups, HidingTheDataTipAndReleasingTheTables)
{
    struct Asked {
        // Set to "-" so that the empty strings checked below must come from the call.
        std::string title = "-", text = "-";
        BOOL hide = FALSE;
    };
    // Static, so the lambda can write to it without a capture.
    static Asked asked;
    auto& services = GetSettingsServices();
    const auto savedTip = services.showDataTip;
    HideDataTip();  // without a tip nothing happens
    services.showDataTip = [](int, int, const std::string& title, const std::string& text, DWORD, CWnd*,
                              BOOL hide) -> CWnd* {
        asked = {title, text, hide};
        return nullptr;
    };
    HideDataTip();
    // Restored before the checks, since the services are shared with other tests.
    services.showDataTip = savedTip;
    EXPECT_EQ(asked.title, "");
    EXPECT_EQ(asked.text, "");
    EXPECT_TRUE(asked.hide);

    MakeTestStockTables();
    ASSERT_NE(GetDiskDataSingleton(), nullptr);
    ReleaseStockTables();
    EXPECT_EQ(GetMarketInfo(MarketType::Shanghai), nullptr);
    EXPECT_EQ(Stock(0x1101, "600000"), nullptr);
}

TEST(StockLookups, CurrentAndChosenObjects)
{
    MakeTestStockTables();
    // Without a current stock even the true flag gives null and not the default record.
    EXPECT_EQ(GetStockInfoByCode(nullptr, true), nullptr);  // no current stock
    SetCurrentStockCode(Code(0x1101, "600002"));
    // A null code means the current stock.
    EXPECT_EQ(GetStockInfoByCode(nullptr, false), Stock(0x1101, "600002"));
    const StockCode unknown = Code(0x1101, "999999");
    EXPECT_EQ(GetStockInfoByCode(&unknown, false), nullptr);
    // For a code the tables do not know, the flag decides: true gives the default record, false
    // gives null.
    EXPECT_EQ(GetStockInfoByCode(&unknown, true), GetDefaultStock());
    // The current code outlives this test, so it is set back to empty.
    SetCurrentStockCode(StockCode{});

    DragDataRecord dragged;
    dragged.command = 7;
    dragged.SetText("蒲帆银行");
    dragged.stock = Code(0x1101, "600000");
    dragged.pageItem[0] = 0x12;
    SetChosenObject(&dragged);
    EXPECT_STREQ(GetChosenObject().text, "蒲帆银行");
    EXPECT_EQ(GetChosenObject().stock, dragged.stock);
    EXPECT_EQ(GetChosenObject().pageItem[0], 0x12);
    EXPECT_EQ(GetChosenObject().command, -1);  // the command is not taken
    // Null clears the record instead of keeping the last choice.
    SetChosenObject(nullptr);
    EXPECT_STREQ(GetChosenObject().text, "");
    EXPECT_EQ(GetChosenObject().pageItem[0], 0);
}

TEST(DateNumbers, PackedDatesAndTimes)
{
    // The number is (year - 1990), month, day, hour and minute in two digits each: 1995-03-04
    // 09:30 gives 5 03 04 09 30. 2032 gives 4212312359, which still fits 32 bits. 2033 would need
    // 4301010000, above 4294967295, so it gives 0, as years before 1990 do.
    const struct {
        int year, month, day, hour, minute;
        uint32_t packed;
    } cases[] = {
        {1995, 3, 4, 9, 30, 503040930u},  {2005, 12, 31, 15, 0, 1512311500u}, {1990, 1, 1, 0, 0, 1010000u},
        {2032, 12, 31, 23, 59, 4212312359u}, {2033, 1, 1, 0, 0, 0u},           {0, 1, 1, 0, 0, 0u},
        {-5, 1, 1, 0, 0, 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackDateTimeNumber(c.year, c.month, c.day, c.hour, c.minute), c.packed) << c.year;

    tm local{};
    // tm counts years from 1900 and months from 0, so 11 is December.
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 31;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    // Lets mktime find out about summer time itself, so the clock time comes back unchanged in any
    // time zone.
    local.tm_isdst = -1;
    const time_t when = mktime(&local);
    // Month, day, hour, minute and second in two digits each: 12 31 09 05 07.
    EXPECT_EQ(TimeToMonthDayTime(&when), 1231090507);
    EXPECT_EQ(TimeToMonthDayTime(nullptr), 0);
}

TEST(InfoRights, RestrictionDecidesItemsGroupsAndIds)
{
    InfoRightsRecord rights;
    // The first value decides: under the restriction 1 shuts the item out, while 0, or no entry at
    // all, lets it through.
    rights.m_itemRights["研报"] = std::make_unique<InfoRightEntry>(InfoRightEntry{1, "", ""});
    rights.m_itemRights["公告"] = std::make_unique<InfoRightEntry>(InfoRightEntry{0, "", ""});
    rights.m_groups["资讯"] = std::make_unique<InfoRightEntry>(InfoRightEntry{5, "", ""});
    rights.m_idRights[42] = 3;
    // The low part 0x123 is there to be masked off; the top bits 0xA0000000 are what GetKindBits
    // returns.
    rights.m_values[2] = int32_t(0xA0000123u);
    rights.m_gradeKey = 9;

    // Without the restriction every item is allowed.
    EXPECT_EQ(rights.IsItemAllowed("研报"), 1);
    EXPECT_EQ(rights.IsIdAllowed(42), 1);
    EXPECT_EQ(rights.GetGroupItemRight("资讯", "研报"), 1);

    rights.m_restricted = 1;
    EXPECT_EQ(rights.IsItemAllowed("研报"), 0);
    EXPECT_EQ(rights.IsItemAllowed("公告"), 1);
    EXPECT_EQ(rights.IsItemAllowed("其他"), 1);
    EXPECT_EQ(rights.IsIdAllowed(42), 0);
    EXPECT_EQ(rights.IsIdAllowed(43), 1);
    EXPECT_EQ(rights.GetGroupValue("资讯"), 5);
    // A group without an entry has the value 1.
    EXPECT_EQ(rights.GetGroupValue("行情"), 1);
    // Within a known group the sense is turned round: 研报, shut out on its own, gives 1, and an
    // item without an entry gives 0. An unknown group gives 1 for any item tried here.
    EXPECT_EQ(rights.GetGroupItemRight("资讯", "研报"), 1);
    EXPECT_EQ(rights.GetGroupItemRight("资讯", "其他"), 0);
    EXPECT_EQ(rights.GetGroupItemRight("行情", "其他"), 1);
    EXPECT_TRUE(rights.IsGrade(9));
    EXPECT_EQ(rights.GetKindBits(), 0xA0000000u);

    rights.Clear();
    EXPECT_EQ(rights.IsItemAllowed("研报"), 1);
    // The entry with 5 is gone, so the value for an unknown group is back.
    EXPECT_EQ(rights.GetGroupValue("资讯"), 1);
    // The shared record is another object and saw none of the entries made here.
    EXPECT_TRUE(GetInfoRights().m_itemRights.empty());
}

}  // namespace
