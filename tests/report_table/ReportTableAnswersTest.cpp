/*
 * Feeds a report table with answer packets built by hand and with direct timer calls, then checks
 * its cell texts, row counts and timer flags. RequestData comes first, as it sets the serial that
 * a test copies into its packets together with the table's requester key. Deliver hands a packet
 * over, and each record fills the row of the stock it names. Pushes belong to no request and are
 * taken with serial and key 0. Row 0 is the heading, so stocks[n] stands in row n + 1.
 */
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include "GridHost.h"
#include "RequestBatch.h"
#include "ValueText.h"

#include <StockManager.h>
#include <TradingSessions.h>

namespace {

class ReportTableAnswersTest : public ::testing::Test {
protected:
    void SetUp() override { ResetReportFieldDictionary(); }

    // An answer or push of quote records, one per stock, with the last
    // price of each; an answer's count includes a leading empty slot that
    // carries no record.
    static std::vector<uint8_t> Quotes(uint16_t type, int serial, uint32_t requester,
                                       const std::vector<std::pair<const StockCodeInfo*, int32_t>>& rows,
                                       bool leadingSlot)
    {
        std::vector<uint8_t> packet = AnswerHeader(type, serial, requester);
        // With the leading slot, two records give a count of 3. The slot adds no bytes to the
        // packet.
        const int count = static_cast<int>(rows.size()) + (leadingSlot ? 1 : 0);
        // The count of a push fills four bytes at offset 16, that of an answer only two, which
        // leaves offset 18 free for the total of a ranked answer.
        if (type == kAnswerPush)
            Put<int32_t>(packet, 16, count);
        else
            Put<uint16_t>(packet, 16, static_cast<uint16_t>(count));
        for (const auto& [stock, now] : rows) {
            StockRealtime body{};
            body.now = now;
            AppendRecord(packet, stock->code, RealtimeCommon{}, &body, sizeof body);
        }
        return packet;
    }

    // What the price column shows for a last price against 10.00.
    static std::string Price(const StockCodeInfo& stock, int32_t now)
    {
        // Uses the table's formatter with the stock's own unit and decimals, so the tests compare
        // texts without fixing how many decimals a price has.
        return FormatIntValueText(now, 1000, GetStockPriceUnit(&stock.code),
                                  static_cast<int16_t>(GetStockDecimals(&stock)), 0);
    }

    // Has to stand before the recorder, which is built with its address.
    GridHostWnd frame{10, 10};
    RequestRecorder recorder{&frame};
};

const std::vector<int> kColumns = {kFieldCode, kFieldName, 10049, 10128, 10130};

TEST_F(ReportTableAnswersTest, OnlyTheCurrentSerialFillsRows)
{
    TableWindow w(40, 20, kColumns);
    w.table.RequestData(-1, -1, 1, 0);
    // Read after the request, because an earlier value would already be out of date.
    const int serial = w.table.GetCurrentSerial();
    const int price = w.table.FindColumnById(10049);
    const uint32_t key = w.table.GetRequesterKey();

    // Each of the first two packets is wrong in one point only, the serial here and the key in the
    // next, so each check is shown to work by itself.
    Deliver(w.table, Quotes(513, serial - 1, key, {{w.stocks[0].get(), 1100}}, true));
    EXPECT_EQ(w.table.GetItemText(1, price), "");
    Deliver(w.table, Quotes(513, serial, key + 1, {{w.stocks[0].get(), 1100}}, true));
    EXPECT_EQ(w.table.GetItemText(1, price), "") << "another table's answer";
    Deliver(w.table, Quotes(513, serial, key, {{w.stocks[0].get(), 1100}, {w.stocks[1].get(), 900}}, true));
    EXPECT_EQ(w.table.GetItemText(1, price), Price(*w.stocks[0], 1100));
    EXPECT_EQ(w.table.GetItemText(2, price), Price(*w.stocks[1], 900));
}

TEST_F(ReportTableAnswersTest, TruncatedAnswersAndForgedCountsStopAtTheEnd)
{
    TableWindow w(40, 20, kColumns);
    w.table.RequestData(-1, -1, 1, 0);
    const int serial = w.table.GetCurrentSerial();
    const int price = w.table.FindColumnById(10049);
    std::vector<uint8_t> answer =
        Quotes(513, serial, w.table.GetRequesterKey(), {{w.stocks[0].get(), 1100}, {w.stocks[1].get(), 1200}}, true);
    // Claims 500 records where two follow, so the reader has to stop by the length it is given and
    // not by the count.
    Put<uint16_t>(answer, 16, 500);
    // Ten bytes short, which cuts into the second record and leaves the first one whole.
    Deliver(w.table, answer, static_cast<int>(answer.size()) - 10);
    EXPECT_EQ(w.table.GetItemText(1, price), Price(*w.stocks[0], 1100));
    EXPECT_EQ(w.table.GetItemText(2, price), "") << "the cut record is not read";
    // Lengths that end inside the header or soon after it. Nothing is compared: the table only has
    // to return without reading past the end.
    for (const int length : {0, 3, 17, 19, 20, 40})
        Deliver(w.table, answer, length);

    std::vector<uint8_t> push = Quotes(kAnswerPush, serial, 0, {{w.stocks[2].get(), 1300}}, false);
    // The largest 32-bit count, which would overflow if it were multiplied by a record's size
    // before being checked.
    Put<int32_t>(push, 16, 0x7FFFFFFF);
    Deliver(w.table, push);
    EXPECT_EQ(w.table.GetItemText(3, price), Price(*w.stocks[2], 1300));

    std::vector<uint8_t> extra = AnswerHeader(kAnswerExtra, serial, w.table.GetRequesterKey());
    Put<uint16_t>(extra, 16, 101);
    // Claims a million entries with room for hardly any, to put the extra answer's own count to
    // the same test.
    Put<int32_t>(extra, 20, 1000000);
    Put<StockCode>(extra, 24, w.stocks[0]->code);
    Deliver(w.table, extra);
}

TEST_F(ReportTableAnswersTest, AHundredSecuritiesShowThirtyRowsFirst)
{
    TableWindow w(100, 20, kColumns);
    // 30 rows and the heading. The other 70 are left to the timer that is now set, and it is
    // called by hand below.
    EXPECT_EQ(w.table.GetRowCount(), 31);
    EXPECT_EQ(w.table.m_nRowCountTimer, 1);
    w.table.OnTimer(kRowCountTimer);
    EXPECT_EQ(w.table.GetRowCount(), 101);
    EXPECT_EQ(w.table.m_nRowCountTimer, 0);
    EXPECT_EQ(w.table.GetStockCell(100), w.stocks[99].get());
}

TEST_F(ReportTableAnswersTest, RankedPageGrowsTheListToTheTotal)
{
    TableWindow w(10, 20, kColumns);
    w.table.hostView = &frame;
    w.table.SetPaged(TRUE);
    w.table.SetupPages(11, 1);
    // Set before the request, so that the request asks for a ranking by this column.
    w.table.m_nSortColumn = static_cast<int16_t>(w.table.FindColumnById(10049));
    w.table.RequestData(-1, -1, 1, 0);
    // The stocks are registered before the answer arrives, since the table has to find the ranked
    // codes among the known ones.
    const std::vector<StockCodeInfo*> market = RegisterShanghaiStocks(10);
    std::vector<uint8_t> answer = Quotes(515, w.table.GetCurrentSerial(), w.table.GetRequesterKey(),
                                         {{market[7], 1500}, {market[2], 1400}}, false);
    // The total of the whole ranking, 60, of which this page brings two. With the heading the list
    // grows to 61 entries.
    Put<int16_t>(answer, 18, 60);
    Deliver(w.table, answer);
    EXPECT_EQ(w.table.m_arRowStocks.size(), 61u);
    EXPECT_EQ(w.table.m_nPagedRowTotal, 61);
    // The page shows the ranking's order, each row filled from its record.
    const int price = w.table.FindColumnById(10049);
    // Stock 7 comes before stock 2 because the answer lists it first; the order of the market does
    // not count.
    EXPECT_EQ(w.table.GetStockCell(1), market[7]);
    EXPECT_EQ(w.table.GetStockCell(2), market[2]);
    EXPECT_EQ(w.table.GetItemText(1, price), Price(*market[7], 1500));
    EXPECT_EQ(w.table.GetItemText(2, price), Price(*market[2], 1400));
    ReleaseAllMarkets();
}

TEST_F(ReportTableAnswersTest, PushesFillVisibleRowsAndRedrawOnceInTwoSeconds)
{
    TableWindow w(60, 20, kColumns);
    // Adds the rows held back at first, so that row 51 exists and stays empty only because it is
    // out of view.
    w.table.OnTimer(kRowCountTimer);
    const int price = w.table.FindColumnById(10049);
    const auto rows = w.table.GetRowCount();

    Deliver(w.table, Quotes(kAnswerPush, 0, 0, {{w.stocks[50].get(), 1100}}, false));
    EXPECT_EQ(w.table.GetItemText(51, price), "") << "a hidden row";
    EXPECT_EQ(w.table.GetRowCount(), rows);
    // The push for a hidden row starts the timer as well, although it fills no cell.
    EXPECT_EQ(w.table.m_nRedrawTimer, 1) << "the first push waits for the timer";

    Deliver(w.table, Quotes(kAnswerPush, 0, 0, {{w.stocks[1].get(), 1200}}, false));
    EXPECT_EQ(w.table.GetItemText(2, price), Price(*w.stocks[1], 1200));
    EXPECT_EQ(w.table.m_nRedrawTimer, 0) << "the second push redraws at once";

    Deliver(w.table, Quotes(kAnswerPush, 0, 0, {{w.stocks[1].get(), 1250}}, false));
    EXPECT_EQ(w.table.m_nRedrawTimer, 1);
    w.table.OnTimer(kTableRedrawTimer);
    EXPECT_EQ(w.table.m_nRedrawTimer, 1) << "not the active page frame";
    // With no hook in place the table counts as active, so the same timer call now redraws and
    // clears the flag.
    GetGridHostHooks().activeChildFrame = nullptr;
    w.table.OnTimer(kTableRedrawTimer);
    EXPECT_EQ(w.table.m_nRedrawTimer, 0);
}

TEST_F(ReportTableAnswersTest, ExtraAnswerWritesOnlyTheFieldsItsSignsName)
{
    TableWindow w(10, 20, kColumns);
    w.table.RequestData(-1, -1, 1, 0);
    const int buy = w.table.FindColumnById(10128);
    const int sell = w.table.FindColumnById(10130);
    // A text already in the cell shows whether the answer leaves it alone; an empty cell could not
    // tell that from a blank written over it.
    w.table.SetCellText(1, buy, "7");
    std::vector<uint8_t> extra = AnswerHeader(kAnswerExtra, w.table.GetCurrentSerial(), w.table.GetRequesterKey());
    Put<uint16_t>(extra, 16, 101);
    Put<int32_t>(extra, 20, 1);
    Put<StockCode>(extra, 24, w.stocks[0]->code);
    // A negative value, which must be read as a signed number to show as -5 and not as 65531.
    Put<int16_t>(extra, 32, -5);
    Put<int16_t>(extra, 40, 0);
    Deliver(w.table, extra);
    EXPECT_EQ(w.table.GetItemText(1, sell), "-5");
    EXPECT_EQ(w.table.GetItemText(1, buy), "7");
}

}  // namespace

namespace {

TEST(ReportTableInfoMarksTest, MarkedCodesShowInTheMineColumn)
{
    ResetReportFieldDictionary();
    TableWindow w(5, 20, {kFieldRowNumber, kFieldMine, kFieldCode, kFieldName});
    const std::string text = "600001\r\n600003\r\n";
    FillInfoMarkCodes(text.data(), text.size());
    w.table.RefreshInfoMarks(1, 5);
    const int mine = w.table.FindColumnById(kFieldMine);
    // The five stocks run from 600000, so the codes ending in 1 and 3 are in rows 2 and 4. A row
    // without a mark shows a blank, not an empty text.
    const std::vector<std::string> expected = {" ", "*", " ", "*", " "};
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(w.table.GetItemText(row, mine), expected[row - 1]) << row;
    // No text empties the list. The list is shared by all tables, so marks left in it would reach
    // later tests.
    FillInfoMarkCodes(nullptr, 0);
    EXPECT_TRUE(InfoMarkCodes().empty());
}

}  // namespace
