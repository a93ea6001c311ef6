// The combined ranking tables: the one request for all rankings, the answer
// split by ranking, each table's rows and value texts, and the focus row
// moving between neighbouring tables.
#include "ViewsTestSupport.h"

#include <CombinedRanking.h>
#include <KxChildFrame.h>
#include <ShellTestSupport.h>
#include <StockManager.h>
#include <StocksTestSupport.h>
#include <ViewCutPage.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using kxviewstest::HostWindow;

constexpr int32_t kPrevClose = 10000;

std::vector<TestStock> RankingStocks()
{
    const char* names[] = {"蒲帆银行", "碧源机场", "东风汽车", "中国国贸", "首创股份",
                           "松禾机场", "碧港股份", "恒宁国际", "皖通高速", "恒祥银行"};
    std::vector<TestStock> stocks;
    for (int i = 0; i < 10; ++i)
        stocks.push_back({"60000" + std::to_string(i), names[i], 0x1101, kPrevClose + 100 * i});
    return stocks;
}

CombinedRankingRecord Record(int index, int32_t price, int32_t value)
{
    CombinedRankingRecord record{};
    record.code = MakeCode(0x1101, "60000" + std::to_string(index));
    record.price = price;
    record.value = value;
    return record;
}

// An answer of the rankings in the mask, each with the same n records.
std::vector<uint8_t> Answer(uint16_t mask, int16_t n, const std::vector<CombinedRankingRecord>& records,
                            int16_t minutes = 0)
{
    CombinedRankingAnswerHead head{};
    head.header.type = kCombinedRankingType;
    head.mask = mask;
    head.count = n;
    head.minutes = minutes;
    std::vector<uint8_t> bytes(sizeof head);
    std::memcpy(bytes.data(), &head, sizeof head);
    for (uint16_t bit = 1; bit <= kAllRankingsMask; bit <<= 1) {
        if (!(mask & bit))
            continue;
        for (const CombinedRankingRecord& record : records) {
            const auto* raw = reinterpret_cast<const uint8_t*>(&record);
            bytes.insert(bytes.end(), raw, raw + sizeof record);
        }
    }
    return bytes;
}

std::vector<CombinedRankingRecord> Records(int n)
{
    std::vector<CombinedRankingRecord> records;
    for (int i = 0; i < n; ++i)
        records.push_back(Record(i % 10, kPrevClose + 50 * (10 - i), 1200 - 100 * i));
    return records;
}

class CombinedRanking : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyFreshBlock(ShanghaiBlock(20240102, RankingStocks()));
        CombinedRankingVisibleRows() = 9;
    }
    void TearDown() override
    {
        for (CombinedRankingItem& item : CombinedRankingTable())
            item.table = nullptr;
        SetQuickRankingNames(Answer(0, 1, {}).data(), sizeof(CombinedRankingAnswerHead));
        ReleaseAllMarkets();
    }
    // A table of the ranking in a pane of the host.
    std::unique_ptr<CQuorGridTableSpe> MakeTable(CWnd& parent, int ranking, const CRect& place)
    {
        auto table = std::make_unique<CQuorGridTableSpe>();
        EXPECT_TRUE(table->Create(place, &parent, 100 + ranking, WS_CHILD | WS_VISIBLE));
        table->SetRankingItem(&CombinedRankingTable()[size_t(ranking)]);
        return table;
    }
    static int DataRows(CQuorGridTableSpe& table) { return table.GetRowCount() - table.GetFixedRowCount(); }
    static void Fill(CQuorGridTableSpe& table, const std::vector<uint8_t>& answer)
    {
        for (const std::vector<uint8_t>& part : SplitRankingAnswer(answer.data(), answer.size()))
            table.FillRankingAnswer(part.data(), part.size());
    }

    kxviewstest::HostHooksScope scope;
    HostWindow host{620, 420};
};

TEST_F(CombinedRanking, TheRequestAsksForAllRankingsWithTheRowsThatFit)
{
    CWnd pane;
    ASSERT_TRUE(pane.CreateEx(0, nullptr, "pane", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), &host, 1));
    auto table = MakeTable(pane, 0, CRect(0, 0, 200, 200));
    CRect area;
    table->GetGridClientRect(&area);
    table->MoveWindow(0, 0, 200, 200 + (200 - area.Height()));
    table->GetGridClientRect(&area);
    ASSERT_EQ(area.Height(), 200);

    int length = 0;
    PacketBuffer packet = table->BuildDataRequest(nullptr, 0x1234, &length, 0x1101, nullptr, nullptr, nullptr);
    ASSERT_EQ(length, 36);
    uint8_t expected[36] = {0x05, 0x02, 0x34, 0x00};
    const uint32_t key = table->GetRequesterKey();
    std::memcpy(expected + 4, &key, 4);
    const uint8_t body[] = {0x01, 0x11, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0x11, 8, 0, 0xFF, 0x01};
    std::memcpy(expected + 8, body, sizeof body);
    EXPECT_EQ(std::vector<uint8_t>(packet.get(), packet.get() + 36), std::vector<uint8_t>(expected, expected + 36));
    EXPECT_EQ(CombinedRankingVisibleRows(), 8);

    // Without a grandparent window, and for the flagged market types.
    auto top = MakeTable(host, 1, CRect(0, 0, 200, 200));
    packet = top->BuildDataRequest(nullptr, 1, &length, 0x1141, nullptr, nullptr, nullptr);
    CombinedRankingRequest request;
    std::memcpy(&request, packet.get(), sizeof request);
    EXPECT_EQ(request.rows, 9);
    EXPECT_EQ(request.marketType, 0x1301);
    EXPECT_EQ(request.header.code.marketType, 0x1301);

    CQuorGridTableSpe unranked;
    EXPECT_EQ(unranked.BuildDataRequest(nullptr, 1, &length, 0x1101, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(CombinedRanking, ATableFillsAtMostTheSharedRowCount)
{
    auto table = MakeTable(host, 0, CRect(0, 0, 200, 300));
    const struct {
        int16_t n;
        int16_t shared;
        int rows;
    } cases[] = {{20, 9, 9}, {5, 9, 5}, {10, 3, 3}};
    for (const auto& c : cases) {
        CombinedRankingVisibleRows() = c.shared;
        Fill(*table, Answer(0x1, c.n, Records(c.n)));
        EXPECT_EQ(DataRows(*table), c.rows) << c.n << " " << c.shared;
    }
    EXPECT_EQ(table->GetItemText(1, 0), "蒲帆银行");
}

TEST_F(CombinedRanking, ForgedAndShortAnswersAreIgnored)
{
    auto table = MakeTable(host, 0, CRect(0, 0, 200, 300));
    Fill(*table, Answer(0x1, 3, Records(3)));
    ASSERT_EQ(DataRows(*table), 3);
    std::vector<uint8_t> shortAnswer = Answer(0x3, 5, Records(5));
    shortAnswer.resize(shortAnswer.size() - 1);
    std::vector<uint8_t> negative = Answer(0x1, 3, Records(3));
    const int16_t forged = -2;
    std::memcpy(negative.data() + 18, &forged, 2);
    for (const std::vector<uint8_t>& answer : {shortAnswer, negative, Answer(0x1, 0, {})})
        EXPECT_TRUE(SplitRankingAnswer(answer.data(), answer.size()).empty());
    EXPECT_TRUE(SplitRankingAnswer(negative.data(), 10).empty());

    // A packet shorter than its count fills only the records it holds; one
    // of another ranking changes nothing.
    std::vector<uint8_t> truncated = Answer(0x1, 8, Records(2));
    table->FillRankingAnswer(truncated.data(), truncated.size());
    EXPECT_EQ(DataRows(*table), 2);
    const std::vector<uint8_t> other = Answer(0x2, 5, Records(5));
    table->FillRankingAnswer(other.data(), other.size());
    EXPECT_EQ(DataRows(*table), 2);
}

TEST_F(CombinedRanking, TheQuickRankingsTakeTheMinutesOfTheAnswer)
{
    const std::vector<uint8_t> five = Answer(0x1, 1, Records(1), 5);
    SetQuickRankingNames(five.data(), five.size());
    EXPECT_EQ(CombinedRankingTable()[1].name, "5分钟涨幅排名");
    EXPECT_EQ(CombinedRankingTable()[4].name, "5分钟跌幅排名");
    SetQuickRankingNames(nullptr, 0);
    EXPECT_EQ(CombinedRankingTable()[1].name, "5分钟涨幅排名");
    const std::vector<uint8_t> none = Answer(0x1, 1, Records(1), 0);
    SetQuickRankingNames(none.data(), none.size());
    EXPECT_EQ(CombinedRankingTable()[1].name, "快速涨幅排名");
    EXPECT_EQ(CombinedRankingTable()[4].name, "快速跌幅排名");
}

TEST_F(CombinedRanking, ValuesAreFormattedByTheirRankingKind)
{
    const struct {
        int32_t kind;
        int32_t value;
        int decimals;
        const char* text;
    } cases[] = {
        {0, 1234, 2, "+1.23%"}, {3, -2500, 2, "-2.50%"}, {1, 150, 2, "+1.50%"},
        {2, 4567, 3, "+45.67%"}, {7, 235, 3, "+2.35"},   {8, 12345, 2, "+123.45"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuorGridTableSpe::FormatRankingValue(c.kind, c.value, c.decimals), c.text) << c.kind;

    // A price of 0 is the previous close, shown without a sign.
    auto table = MakeTable(host, 0, CRect(0, 0, 200, 300));
    Fill(*table, Answer(0x1, 2, {Record(0, 0, 100), Record(0, kPrevClose, 100)}));
    const std::string unchanged = table->GetItemText(1, 1);
    ASSERT_FALSE(unchanged.empty());
    EXPECT_EQ(unchanged[0], ' ');
    EXPECT_EQ(unchanged, table->GetItemText(2, 1));
}

TEST_F(CombinedRanking, TheFocusRowMovesDownIntoTheTableBelowAndAClickClearsTheOtherTable)
{
    kxviewstest::OpenPage page{RUNTIME_CLASS(CViewCutPage)};
    scope.hooks().activeChildFrame = [&] { return static_cast<CWnd*>(page.frame); };
    auto upper = MakeTable(host, 0, CRect(0, 0, 200, 150));
    auto lower = MakeTable(host, 3, CRect(0, 160, 200, 310));
    Fill(*upper, Answer(0x1, 4, Records(4)));
    Fill(*lower, Answer(0x2, 4, Records(4)));

    upper->SetFocusCell(2, 1);
    EXPECT_EQ(lower->TakeFocusFrom(upper.get(), VK_DOWN), 0);
    EXPECT_EQ(upper->GetFocusCell().row, 2);
    upper->SetFocusCell(4, 1);
    EXPECT_EQ(lower->TakeFocusFrom(upper.get(), VK_DOWN), 1);
    EXPECT_EQ(lower->GetFocusCell(), (GridCellId{1, 1}));
    EXPECT_FALSE(upper->GetFocusCell().IsValid());

    CRect cell;
    upper->GetCellRect(2, 0, &cell);
    upper->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 2, cell.top + 2));
    upper->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 2, cell.top + 2));
    EXPECT_FALSE(lower->GetFocusCell().IsValid());
    EXPECT_TRUE(upper->GetFocusCell().IsValid());
}

// A table that records the double clicks it gets.
class DoubleClickTable : public CQuorGridTableSpe {
public:
    std::vector<UINT> doubleClicks;
    void OnLButtonDblClk(UINT flags, CPoint) override { doubleClicks.push_back(flags); }
};

TEST_F(CombinedRanking, F5ActsAsADoubleClickOnTheFocusRow)
{
    DoubleClickTable table;
    ASSERT_TRUE(table.Create(CRect(0, 0, 200, 200), &host, 7, WS_CHILD | WS_VISIBLE));
    table.SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(table.doubleClicks, std::vector<UINT>{VK_F5});
    table.DestroyWindow();
}

TEST_F(CombinedRanking, NineTablesShowTheirRankings)
{
    std::vector<std::unique_ptr<CQuorGridTableSpe>> tables;
    for (int i = 0; i < kCombinedRankingCount; ++i)
        tables.push_back(MakeTable(host, i, CRect((i % 3) * 206, (i / 3) * 140, (i % 3) * 206 + 204, (i / 3) * 140 + 138)));
    const std::vector<uint8_t> answer = Answer(kAllRankingsMask, 10, Records(10), 5);
    SetQuickRankingNames(answer.data(), answer.size());
    CombinedRankingVisibleRows() = 5;
    std::vector<std::vector<uint8_t>> parts = SplitRankingAnswer(answer.data(), answer.size());
    ASSERT_EQ(parts.size(), 9u);
    for (const std::vector<uint8_t>& part : parts)
        for (auto& table : tables)
            table->FillRankingAnswer(part.data(), part.size());
    for (auto& table : tables)
        EXPECT_EQ(DataRows(*table), 5);
    host.UpdateWindow();
    EXPECT_FALSE(kxshelltest::SaveWindowPicture(host.GetSafeHwnd(), "combined-ranking.png").empty());
}

}  // namespace
