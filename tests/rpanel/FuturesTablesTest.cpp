// The futures quote tables: layouts by market, the depth request, fills
// against the settlement, depth answers and pushes, precious metals, the
// position and statistics tables.
#include "OuterMarkets.h"

#include <ChartTestPage.h>
#include <DrawRFuturesInfo.h>
#include <DrawRFuturesStats.h>
#include <RPanelSupport.h>
#include <RequestBatch.h>
#include <StocksTestSupport.h>

#include <PublicData.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace rpaneltest;

const std::string kEmpty = GetEmptyValueText();
const std::string kUnfilled;

Answer FuturesQuote(const StockCode& code, const FuturesQuoteBody& body, TradeStateRecord trade = {})
{
    return QuoteAnswer(code, {{code, trade, BodyBytes(body)}});
}

Answer DepthPush(const std::vector<StockCode>& codes, const FuturesDepthRecord& depth)
{
    std::vector<uint8_t> bytes = Head(kDepthPush, StockCode{});
    Append(bytes, int32_t(codes.size()));
    for (const StockCode& code : codes) {
        Append(bytes, code);
        Append(bytes, depth);
    }
    return Answer(bytes);
}

Answer HistoryDayAnswer(const StockCode& code, uint32_t day, int32_t reference, const FuturesQuoteBody& body)
{
    std::vector<uint8_t> bytes = Head(0x0304, code);
    Append(bytes, day);
    Append(bytes, reference);
    Append(bytes, body);
    bytes.resize(136);
    Append(bytes, uint16_t(120));
    return Answer(bytes);
}

template <class Table>
class FuturesTable : public ::testing::Test {
protected:
    void Show(const StockCodeInfo& stock, bool withRecord = true)
    {
        this->stock = stock;
        table = std::make_unique<Table>(CRect(0, 0, 260, 400));
        table->SetView(&page);
        if constexpr (std::is_same_v<Table, CDrawRFuturesInfo> || std::is_same_v<Table, CDrawRMetalsDepth>)
            table->BuildLayout(&page, withRecord ? &stock : nullptr);
        else
            table->BuildLayout(&page);
        table->SetStockList(&stock, 1, &page);
    }
    void Deliver(const Answer& answer) { table->OnCommData(answer.Notify(), &page); }
    std::string Row(int row) const { return table->CellText(0, row); }
    std::string Label(int row) const { return table->RowDefinitions()[size_t(row)].text; }

    SplitPage page{300, 500};
    StockCodeInfo stock;
    std::unique_ptr<Table> table;
};

// ---------------------------------------------------------------- futures quote table

using FuturesInfo = FuturesTable<CDrawRFuturesInfo>;

TEST_F(FuturesInfo, LayoutAndRequestsFollowTheMarket)
{
    struct Case {
        OuterMarketType type;
        int rows;
        const char* lastAskLabel;  // row 9
        bool depthRequest;
    };
    const Case cases[] = {
        {kIndexFutures, 34, "卖⑤", true},
        {kGoldFutures, 26, "卖③", true},
        {kPlainFutures, 14, " 涨幅", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Show(OuterRecord(c.type, 35000));
        EXPECT_EQ(table->RowsInUse(), c.rows);
        EXPECT_EQ(table->RowsPerGroup(), c.rows / 2);
        EXPECT_EQ(table->GroupCount(), 2);
        EXPECT_EQ(Label(9), c.lastAskLabel);
        EXPECT_EQ(table->GetName(), "[期货-右小图基本信息]");

        PacketArray packets;
        LengthArray lengths;
        int16_t length = 0;
        const PacketBuffer quote = table->MakeRequest(0x37, &length, 0, 0, &packets, &lengths);
        ASSERT_TRUE(quote);
        EXPECT_EQ(kx::ReadAt<uint16_t>(quote.get(), 0), 0x0201);
        ASSERT_EQ(packets.size(), c.depthRequest ? 1u : 0u);
        if (!c.depthRequest)
            continue;
        ASSERT_EQ(lengths, LengthArray{28});
        EXPECT_EQ(std::vector<uint8_t>(packets[0].get() + 2, packets[0].get() + 28),
                  std::vector<uint8_t>(quote.get() + 2, quote.get() + 28))
            << "same serial, requester, code and list as the quote request";
        EXPECT_EQ(kx::ReadAt<uint16_t>(packets[0].get(), 0), kDepthAnswer);
        EXPECT_EQ(packets[0][2], 0x37);
        EXPECT_EQ(kx::ReadAt<uint32_t>(packets[0].get(), 4), table->GetRequesterKey());
    }
}

TEST_F(FuturesInfo, ADepthMarketWithoutItsRecordGetsTheStandardTable)
{
    Show(OuterRecord(kIndexFutures, 35000), false);
    EXPECT_EQ(table->RowsInUse(), 14);
    EXPECT_EQ(table->DepthLevels(), 0);
}

TEST_F(FuturesInfo, PricesCompareWithTheSettlementAndTheChangeWithTheClose)
{
    struct Case {
        int32_t latest;
        const char* change;
        const char* latestText;
    };
    const Case cases[] = {
        {2005, "+5.00", "+2005.00"},
        {1995, "-5.00", "+1995.00"},  // below the close, above the settlement
        {2000, " －", "+2000.00"},
        {1985, "-15.00", "-1985.00"},
    };
    Show(OuterRecord(kPlainFutures, 2000));
    for (const Case& c : cases) {
        FuturesQuoteBody body{};
        body.latest = c.latest;
        body.previousSettlement = 1990;
        Deliver(FuturesQuote(stock.code, body));
        EXPECT_EQ(Row(CDrawRFuturesInfo::kChangeRow), c.change) << c.latest;
        EXPECT_EQ(Row(CDrawRFuturesInfo::kLatestRow), c.latestText) << c.latest;
    }
    EXPECT_EQ(Row(4), " 1990.00");
}

TEST_F(FuturesInfo, FillOfTheStandardTable)
{
    Show(OuterRecord(kPlainFutures, 2000));
    FuturesQuoteBody body = SampleIndexFuturesQuote();
    body.latest = 2020;
    body.previousSettlement = 2000;
    body.open = 1990;
    TradeStateRecord trade{};
    trade.currentVolume = 6;
    Deliver(FuturesQuote(stock.code, body, trade));
    const std::pair<int, std::string> expected[] = {
        {5, "+86000"}, {6, "+6"}, {9, "+1.00%"}, {10, "+120000"}, {11, "-1990.00"}, {12, "+12"}, {13, "+9"},
    };
    for (const auto& [row, text] : expected)
        EXPECT_EQ(Row(row), text) << Label(row);
}

TEST_F(FuturesInfo, LevelOneAndItsVolumesFillTheDepthRows)
{
    Show(OuterRecord(kIndexFutures, 35000));
    Deliver(FuturesQuote(stock.code, SampleIndexFuturesQuote()));
    const int perGroup = table->RowsPerGroup();
    EXPECT_EQ(Row(table->AskRow(1)), "+3512.2");
    EXPECT_EQ(Row(table->BidRow(1)), "+3511.8");
    EXPECT_EQ(Row(CDrawRFuturesInfo::kAskRow + perGroup), "+12") << "beside 卖价";
    EXPECT_EQ(Row(table->AskRow(1) + perGroup), "+12") << "beside 卖①";
    EXPECT_EQ(Row(table->BidRow(1) + perGroup), "+9") << "beside 买①";
    EXPECT_EQ(Row(19), "+0.34%") << Label(19);
}

TEST_F(FuturesInfo, DepthPushFillsFromTheEntryOfTheTablesCode)
{
    Show(OuterRecord(kIndexFutures, 35000));
    const StockCode other = MakeCode(kIndexFutures, "IF2703");
    const size_t redraws = page.redrawn.size();
    Deliver(DepthPush({other, other, stock.code}, SampleDepth()));
    const int perGroup = table->RowsPerGroup();
    EXPECT_EQ(Row(table->AskRow(5)), "+3513.0");
    EXPECT_EQ(Row(table->BidRow(3)), "+3511.4");
    EXPECT_EQ(Row(table->AskRow(2) + perGroup), "+40");
    EXPECT_EQ(Row(table->BidRow(3) + perGroup), "+30");
    EXPECT_EQ(Row(table->BidRow(5)), "+3511.0") << "买⑤ in the right group";
    EXPECT_GT(page.redrawn.size(), redraws);
}

TEST_F(FuturesInfo, DepthThatRunsPastTheAnswerFillsNothing)
{
    Show(OuterRecord(kIndexFutures, 35000));
    Answer push = DepthPush({MakeCode(kIndexFutures, "IF2703"), stock.code}, SampleDepth());
    push.Bytes().resize(push.Bytes().size() - 1);
    Answer truncated(push.Bytes());
    Deliver(truncated);
    EXPECT_EQ(Row(table->AskRow(2)), kUnfilled);

    std::vector<uint8_t> answer = Head(kDepthAnswer, stock.code);
    Append(answer, int32_t(1));
    Append(answer, stock.code);
    Append(answer, SampleDepth());
    Deliver(Answer(std::vector<uint8_t>(answer.begin(), answer.end() - 4)));
    EXPECT_EQ(Row(table->AskRow(2)), kUnfilled);
    Deliver(Answer(answer));
    EXPECT_EQ(Row(table->AskRow(2)), "+3512.4");
}

TEST_F(FuturesInfo, HistoryDaysCountOnlyWhileAPastDayIsShown)
{
    Show(OuterRecord(kPlainFutures, 2000));
    FuturesQuoteBody body{};
    body.latest = 2010;
    body.previousSettlement = 1990;
    Deliver(HistoryDayAnswer(stock.code, 20261216, 1990, body));
    EXPECT_EQ(Row(CDrawRFuturesInfo::kLatestRow), kUnfilled);

    table->AddFlags(kFlagPastDay);
    page.ShowPastDay(stock, 20261215);
    Deliver(HistoryDayAnswer(stock.code, 20261216, 1990, body));
    EXPECT_EQ(Row(CDrawRFuturesInfo::kLatestRow), kUnfilled) << "another day than the trend region's";
    page.trend->SetShownDay(20261216);
    Deliver(HistoryDayAnswer(stock.code, 20261216, 1987, body));
    EXPECT_EQ(Row(CDrawRFuturesInfo::kLatestRow), "+2010.00");
    EXPECT_EQ(GetHistoryReferencePrice(), 1987);

    body.latest = 2030;
    Deliver(FuturesQuote(stock.code, body));
    EXPECT_EQ(Row(CDrawRFuturesInfo::kLatestRow), "+2010.00") << "real-time quotes wait for today";
}

// ---------------------------------------------------------------- precious metals

using MetalsDepth = FuturesTable<CDrawRMetalsDepth>;

TEST_F(MetalsDepth, VolumesAndPricesCompareWithTheReferencePrice)
{
    Show(OuterRecord(kMetals, 39000));
    MetalsQuoteBody body{};
    body.latest = 39150;
    body.referencePrice = 39100;
    body.askPrice = 39160;
    body.askVolume = 70000;
    body.bidPrice = 39140;
    body.bidVolume = 12;
    body.asks[3] = {39200, 5};
    Deliver(QuoteAnswer(stock.code, {{stock.code, {}, BodyBytes(body)}}));
    EXPECT_EQ(GetMetalsReferencePrice(), 39100);
    EXPECT_EQ(table->RowsInUse(), 32);
    EXPECT_EQ(Row(0), "+392.00") << "卖⑤";
    EXPECT_EQ(Row(4), "+391.60") << "卖①";
    EXPECT_EQ(Row(5), "+391.40") << "买①";
    EXPECT_EQ(Row(16), "-5") << "卖⑤'s volume, below the reference";
    EXPECT_EQ(Row(20), "+70000");
    EXPECT_EQ(Row(21), "-12");
    EXPECT_EQ(Row(13), "+1.50") << "change against the close";
    EXPECT_EQ(Row(26), " 391.00");
    EXPECT_EQ(Row(27), "-390.00");
    EXPECT_EQ(Row(29), "+0.13%");
}

// ---------------------------------------------------------------- position table

using Position = FuturesTable<CDrawRFuturesPosition>;

TEST_F(Position, OpenInterestChangeShowsFromTheSecondFill)
{
    Show(OuterRecord(kPlainFutures, 2000));
    FuturesQuoteBody body = SampleIndexFuturesQuote();
    body.openInterest = 1000;
    Deliver(FuturesQuote(stock.code, body));
    EXPECT_EQ(Row(8), kEmpty);
    body.openInterest = 1012;
    Deliver(QuotePush({{stock.code, {}, BodyBytes(body)}}));
    EXPECT_EQ(Row(8), "+12");
    EXPECT_EQ(Row(9), " ");

    table->SetStockList(&stock, 1, &page);
    EXPECT_EQ(table->LastOpenInterest(), 0);
}

TEST_F(Position, SettlementBelowThePreviousKeepsItsSign)
{
    Show(OuterRecord(kIndexFutures, 35000));
    FuturesQuoteBody body = SampleIndexFuturesQuote();
    body.settlement = 34990;
    TradeStateRecord trade{};
    trade.tradeCount = 410;
    std::memcpy(trade.status, "\x90\x01\x00\x00", 4);  // 400 closed today
    trade.outerVolume = 700;
    trade.innerVolume = 650;
    Deliver(FuturesQuote(stock.code, body, trade));
    EXPECT_EQ(Row(2), "-3499.0");
    EXPECT_TRUE(table->RowDefinitions()[2].Has(CellDefinition::kKeepSign));
    const std::pair<int, std::string> expected[] = {
        {0, "+86000"}, {1, "+120000"}, {3, "+410"}, {4, "+3000"}, {6, "+700"},
        {10, "+400"}, {11, "+2500"}, {12, "+2600"}, {13, "+650"},
    };
    for (const auto& [row, text] : expected)
        EXPECT_EQ(Row(row), text) << Label(row);
}

TEST_F(Position, QuotesOfAnotherBodyOnlyRedraw)
{
    Show(OuterRecord(kPlainFutures, 2000));
    const size_t redraws = page.redrawn.size();
    Deliver(QuoteAnswer(stock.code, {{ShareRecord().code, {}, BodyBytes(SampleShareQuote())}}));
    EXPECT_EQ(Row(0), kUnfilled);
    EXPECT_GT(page.redrawn.size(), redraws);
}

// ---------------------------------------------------------------- statistics table

using Statistics = FuturesTable<CDrawRFuturesStats>;

Answer StatisticsAnswer(const StockCode& code, int32_t reference, const std::vector<int32_t>& prices)
{
    std::vector<uint8_t> bytes = Head(0x060A, code);
    bytes.resize(28);
    Append(bytes, reference);
    bytes.resize(52);
    for (int32_t price : prices)
        Append(bytes, price);
    return Answer(bytes);
}

TEST_F(Statistics, TitlesAreIndentedUnderOptionFour)
{
    uint32_t& style = GetPublicData()->m_style.m_id;
    const uint32_t saved = style;
    style |= 4;
    Show(OuterRecord(kPlainFutures, 2000));
    style = saved;
    EXPECT_EQ(Label(0), "  10天均价");
    EXPECT_EQ(Label(6), "  52周最低");
    Show(OuterRecord(kPlainFutures, 2000));
    EXPECT_EQ(Label(0), "10天均价");
    EXPECT_EQ(table->RowsInUse(), 7);
}

TEST_F(Statistics, RequestAndFill)
{
    Show(OuterRecord(kIndexFutures, 35000));
    CodeArray codes;
    int16_t length = 0;
    const PacketBuffer request = table->MakeRequest(9, &length, 0, LPARAM(&codes), nullptr, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(length, 28);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.get(), 0), 0x060A);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.get(), 16), 1);
    ASSERT_EQ(codes.size(), 1u);

    Deliver(StatisticsAnswer(stock.code, 35000, {35000, 35100, 0, 36000, 34000, 37000, 33000}));
    EXPECT_EQ(Row(0), " 3500.0") << "equal to the reference: level";
    EXPECT_EQ(Row(1), "+3510.0");
    EXPECT_EQ(Row(2), kEmpty);
    EXPECT_EQ(Row(6), "-3300.0");

    Deliver(StatisticsAnswer(stock.code, 35000, {1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Row(1), "+3510.0") << "an answer short of the seventh price fills nothing";
}

TEST_F(Statistics, QuotesRedrawWithoutChangingCells)
{
    Show(OuterRecord(kIndexFutures, 35000));
    Deliver(StatisticsAnswer(stock.code, 35000, {35000, 35100, 0, 36000, 34000, 37000, 33000}));
    const size_t redraws = page.redrawn.size();
    Deliver(FuturesQuote(stock.code, SampleIndexFuturesQuote()));
    Deliver(QuotePush({{stock.code, {}, BodyBytes(SampleIndexFuturesQuote())}}));
    EXPECT_EQ(Row(1), "+3510.0");
    EXPECT_EQ(page.redrawn.size(), redraws + 2);
}

TEST_F(Statistics, KeysScrollTheFirstRow)
{
    Show(OuterRecord(kIndexFutures, 35000));
    EXPECT_EQ(table->OnKeyDown(VK_UP, 1, 0, &page), 0);
    EXPECT_EQ(table->OnKeyDown(VK_DOWN, 1, 0, &page), 1);
    EXPECT_EQ(table->FirstRow(), 1);
    EXPECT_EQ(table->OnMouseWheel(0, 240, 10, 10), 1);
    EXPECT_EQ(table->FirstRow(), 0);
    EXPECT_EQ(table->OnMouseWheel(0, -120, 1000, 10), 0) << "outside the table";
}

}  // namespace
