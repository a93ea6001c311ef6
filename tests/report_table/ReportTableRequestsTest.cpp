#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include "GridHost.h"
#include "RequestBatch.h"

#include <kxplat/Input.h>

namespace {

class ReportTableRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }

    const std::vector<uint8_t>& LastMain() { return recorder.sends.back().packets.front(); }

    GridHostWnd frame{10, 10};
    RequestRecorder recorder{&frame};
};

const std::vector<int> kRequestedColumns = {kFieldCode, kFieldName, 10049, 10057, 11195};

TEST_F(ReportTableRequestsTest, UnscrolledTableAsksForItsVisibleRows)
{
    TableWindow w(100, 20, kRequestedColumns);
    ASSERT_EQ(w.table.GetVisibleRowCount(), 20);
    w.table.RequestData(-1, -1, 1, 0);
    ASSERT_EQ(recorder.sends.size(), 1u);
    const std::vector<uint8_t>& p = LastMain();
    ASSERT_EQ(p.size(), 20u + 8 * 22);
    EXPECT_EQ(Get<uint16_t>(p, 0), 513);
    EXPECT_EQ(Get<uint8_t>(p, 2), static_cast<uint8_t>(GetRequestSerial()));
    EXPECT_EQ(Get<uint32_t>(p, 4), w.table.GetRequesterKey());
    EXPECT_TRUE(Get<StockCode>(p, 8) == w.stocks[0]->code) << "the first security written";
    EXPECT_EQ(Get<uint16_t>(p, 16), 21);
    EXPECT_EQ(Get<uint16_t>(p, 18), 6);
    EXPECT_EQ(Get<uint16_t>(p, 20), 0) << "entry 0 stands for the heading row";
    for (int k = 1; k <= 20; ++k)
        EXPECT_TRUE(Get<StockCode>(p, 20 + 8 * k) == w.stocks[k - 1]->code) << k;
    EXPECT_EQ(Get<uint64_t>(p, 20 + 8 * 21), 0u);
    EXPECT_EQ(recorder.sends.back().mode, 1u);
}

TEST_F(ReportTableRequestsTest, MixedUserBlockAsksEachConnectionKind)
{
    TableWindow w(0, 20, kRequestedColumns);
    std::vector<std::unique_ptr<StockCodeInfo>> stocks;
    stocks.push_back(MakeStock(0x2101, "00700"));
    stocks.push_back(MakeStock(0x1101, "600000"));
    stocks.push_back(MakeStock(0x4101, "CU01"));
    stocks.push_back(MakeStock(0x1101, "600001"));
    std::vector<StockCodeInfo*> list;
    for (auto& s : stocks)
        list.push_back(s.get());
    w.table.m_PageItem.value1 = kSourceUserBlock;
    w.table.SetRowStocks(list.data(), 4);
    w.table.ApplyTableState(TableStateInfo{});
    w.table.RequestData(-1, -1, 1, 0);

    ASSERT_EQ(recorder.sends.size(), 1u);
    std::vector<std::vector<uint8_t>> quotes;
    for (const auto& p : recorder.sends.back().packets)
        if (Get<uint16_t>(p, 0) == 513)
            quotes.push_back(p);
    ASSERT_EQ(quotes.size(), 3u);
    // Built in the order 1, 2, 5: the last one built goes first.
    struct Expect {
        std::vector<const StockCodeInfo*> stocks;
    } const expected[] = {{{stocks[0].get()}}, {{stocks[1].get(), stocks[3].get()}}, {{stocks[2].get()}}};
    for (size_t i = 0; i < quotes.size(); ++i) {
        const auto& p = quotes[i];
        const size_t n = expected[i].stocks.size();
        EXPECT_EQ(p.size(), 20 + 8 * (n + 2));
        EXPECT_EQ(Get<uint16_t>(p, 16), n + 1);
        for (size_t k = 0; k < n; ++k)
            EXPECT_TRUE(Get<StockCode>(p, 20 + 8 * k) == expected[i].stocks[k]->code);
        EXPECT_EQ(Get<uint64_t>(p, 20 + 8 * n), 0u);
    }
}

TEST_F(ReportTableRequestsTest, LocalSortFieldsSendAPlainRequest)
{
    for (const int field : {int(kFieldCode), 11195}) {
        TableWindow w(50, 20, kRequestedColumns);
        w.table.m_nSortColumn = static_cast<int16_t>(w.table.FindColumnById(field));
        w.table.m_bSortAscending = 0;
        recorder.sends.clear();
        w.table.RequestData(-1, -1, 1, 0);
        ASSERT_EQ(recorder.sends.size(), 1u) << field;
        EXPECT_EQ(Get<uint16_t>(LastMain(), 0), 513) << field;
        EXPECT_EQ(w.table.m_nSortColumn, w.table.FindColumnById(field)) << "the sort column stays";
    }
}

TEST_F(ReportTableRequestsTest, ServerRankingFollowsHeadingClicksAndPages)
{
    TableWindow w(100, 20, kRequestedColumns);
    w.table.SetPaged(TRUE);
    w.table.SetupPages(101, 1);
    const int change = w.table.FindColumnById(10057);
    w.table.m_nGridStyle |= kGridRowSelect | kGridSortMark;
    for (int click = 0; click < 2; ++click)
        w.table.OnFixedRowClick(GridCellId{0, change}, -1);
    ASSERT_EQ(w.table.m_nSortColumn, change);
    ASSERT_FALSE(w.table.m_bSortAscending);
    recorder.sends.clear();
    w.table.RequestData(-1, -1, 1, 0);
    ASSERT_FALSE(recorder.sends.empty());
    {
        const auto& p = LastMain();
        ASSERT_EQ(Get<uint16_t>(p, 0), 515);
        EXPECT_EQ(p.size(), 20u + 8 * 3);
        EXPECT_EQ(Get<uint16_t>(p, 16), 3);
        EXPECT_EQ(Get<uint16_t>(p, 20), 0x1101);
        EXPECT_EQ(Get<uint16_t>(p, 22), 0);
        EXPECT_EQ(Get<uint16_t>(p, 24), 20);
        EXPECT_EQ(Get<uint8_t>(p, 26), 1);
        EXPECT_EQ(Get<int32_t>(p, 28), 10057);
        EXPECT_EQ(recorder.sends.back().mode, 2u);
    }
    SendKey(w.table, VK_NEXT);
    recorder.sends.clear();
    w.table.RequestData(-1, -1, 1, 0);
    ASSERT_FALSE(recorder.sends.empty());
    EXPECT_EQ(Get<uint16_t>(LastMain(), 22), 20);
}

TEST_F(ReportTableRequestsTest, RankingPacketsByListKind)
{
    TableWindow w(10, 20, {kFieldCode, kFieldName, 10049, 10057, 10126});
    w.table.SetPaged(TRUE);
    w.table.SetupPages(11, 1);

    w.table.m_nSortColumn = static_cast<int16_t>(w.table.FindColumnById(10126));
    w.table.RequestData(-1, -1, 1, 0);
    EXPECT_EQ(Get<int32_t>(LastMain(), 28), 10059) << "10126 goes as 10059";

    // A named block: the body's stated size ends inside the block name,
    // and nothing is written past it.
    w.table.m_PageItem.value1 = kSourceNamedBlock;
    w.table.m_PageItem.code.marketType = 0x400;
    w.table.m_PageItem.SetName("ABCDEFGH");
    w.table.m_nSortColumn = static_cast<int16_t>(w.table.FindColumnById(10057));
    w.table.RequestData(-1, -1, 1, 0);
    {
        const auto& p = LastMain();
        ASSERT_EQ(p.size(), 44u);
        EXPECT_EQ(Get<uint16_t>(p, 16), 3);
        EXPECT_EQ(Get<uint8_t>(p, 3) & 0x4, 0x4);
        EXPECT_EQ(Get<uint32_t>(p, 36), 0u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(p.data() + 40), 4), "ABCD");
    }

    // A user block lists its securities and starts at the first one.
    w.table.m_PageItem.value1 = kSourceUserBlock;
    w.table.RequestData(-1, -1, 1, 0);
    {
        const auto& p = LastMain();
        ASSERT_EQ(p.size(), 20u + 8 * 13);
        EXPECT_EQ(Get<uint16_t>(p, 20), 0x800);
        EXPECT_EQ(Get<uint16_t>(p, 32), 10);
        EXPECT_TRUE(Get<StockCode>(p, 8) == w.stocks[0]->code);
        EXPECT_TRUE(Get<StockCode>(p, 36 + 8 * 9) == w.stocks[9]->code);
    }
}

TEST_F(ReportTableRequestsTest, NothingIsSentWithoutAPageFrame)
{
    TableWindow w(10, 20, kRequestedColumns);
    GetGridHostHooks().activeChildFrame = nullptr;
    w.table.RequestData(-1, -1, 1, 0);
    EXPECT_TRUE(recorder.sends.empty());
}

}  // namespace
