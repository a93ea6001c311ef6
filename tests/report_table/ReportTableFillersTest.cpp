/*
 * Feeds made-up quote records of several markets to the table's row fillers and compares the cell
 * texts that come out. Fill packs a record together with its stock, unit, decimals and previous
 * price and hands it to UpdateRowByMarket, which picks the filler by the stock's market. The cases
 * share one fixture layout with a column for every field they read, and look at row 1. Finance
 * values come from a global table that is emptied around each case. A separate test at the end
 * sorts a long list locally and checks that its rows show the right securities again.
 */
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <FinanceData.h>
#include <kxplat/Text.h>

namespace {

// Every field any filler writes, so that each case reads what it needs.
std::vector<int> AllFillerFields()
{
    // Code and name, 27 of the ids from 10048 to 10077 and all 23 from 10102 to 10124 make 52
    // columns.
    std::vector<int> fields = {kFieldCode, kFieldName};
    for (int field = 10048; field <= 10077; ++field)
        if (field != 10058 && field != 10073 && field != 10075 && field != 10047)
            fields.push_back(field);
    for (int field = 10102; field <= 10124; ++field)
        fields.push_back(field);
    return fields;
}

class ReportTableFillersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        TableStateInfo state;
        state.flags = TableStateInfo::kNewColumnSet;
        state.rows = 2;
        state.setName = "缺省";
        table.ApplyTableState(state);
        // The finance table outlives a case, so it is emptied here and again in TearDown;
        // otherwise one case's shares would show up in the next one's turnover.
        ReplaceFinanceTable({});
    }
    void TearDown() override { ReplaceFinanceTable({}); }

    // Copies the record and the common part into members, because the arguments carry pointers to
    // them. Body must be a plain struct, as it is copied bytewise.
    template <class Body>
    void Fill(const StockCodeInfo& stock, const Body& body, int unit, int decimals, int prev,
              RealtimeCommon common = {})
    {
        m_body.assign(sizeof(Body), 0);
        std::memcpy(m_body.data(), &body, sizeof body);
        m_common = common;
        FillerArgs args{1, &stock, unit, decimals, prev, m_body.data(), &m_common, nullptr, kWriteAnswer};
        table.UpdateRowByMarket(args);
    }
    // The field must be one of the table's columns, since the lookup result is used unchecked.
    std::string Text(int field) { return table.GetItemText(1, table.FindColumnById(field)); }
    // The text without its sign marker.
    std::string Magnitude(int field) { return Text(field).substr(1); }
    // Puts a known text into the cell, which tells a cell the filler left alone from one it wrote
    // a dash into.
    void Preset(int field, const std::string& text) { table.SetCellText(1, table.FindColumnById(field), text); }

    TestTable table{AllFillerFields()};
    std::vector<uint8_t> m_body;
    RealtimeCommon m_common{};
};

// The first character is the place of the sign marker, blank here.
const std::string kEmpty = " －";

TEST_F(ReportTableFillersTest, StockRowsWithoutTradeOrReference)
{
    auto stock = MakeStock(0x1101, "600000", 1000);
    StockRealtime body{};
    // There is an opening price but no trade, so only the opening cell gets a number: 1010 / 100 =
    // 10.10, above 1000.
    body.open = 1010;
    Fill(*stock, body, 100, 2, 1000);
    for (const int field : {10049, 10050, 10057, 10077})
        EXPECT_EQ(Text(field), kEmpty) << field;
    EXPECT_EQ(Text(10048), "+10.10");
    EXPECT_EQ(Text(10076), "-") << "0 is below the previous close";

    // Now there is a trade but no previous price, so the percentage has nothing to divide by and
    // stays a dash.
    body.now = 1050;
    Fill(*stock, body, 100, 2, 0);
    EXPECT_EQ(Text(10057), kEmpty) << "no reference price";
    EXPECT_EQ(Text(10076), "+");
}

TEST_F(ReportTableFillersTest, StockVolumesRatiosAndFinanceValues)
{
    auto stock = MakeStock(0x1101, "600000", 1000);
    StockRealtime body{};
    body.now = 1100;
    body.volume = 1000000;
    body.bid[0] = {1099, 3000};
    body.ask[0] = {1101, 1000};
    Preset(10060, "kept");
    // Volumes are shown in hands, 1000000 / 100 = 10000 and 3000 / 100 = 30. The change is (1100 -
    // 1000) / 100 = 1.00, and 100 / 1000 gives the 10 percent.
    Fill(*stock, body, 100, 2, 1000);
    EXPECT_EQ(Text(10051), "+10000") << "a hand size of 0 means 100 shares";
    EXPECT_EQ(Text(10062), "+30");
    EXPECT_EQ(Text(10057), "+10.00");
    EXPECT_EQ(Text(10050), "+1.00");
    EXPECT_EQ(Text(10071), "+50.00") << "(3000 - 1000) / 4000";
    EXPECT_EQ(Text(10060), "kept") << "no 5-day average volume";
    EXPECT_EQ(Text(10122), kEmpty) << "no finance record";
    EXPECT_EQ(Text(10124), kEmpty);

    // The turnover divides the 10000 hands by the shares: 10000 / 200 = 50.00. With 50 the
    // quotient is 200, and it is shown divided by 10000, as 0.02.
    struct Case {
        float shares;  // finance column 11157, in hundreds of shares
        const char* turnover;
    } const cases[] = {{200.0f, "+50.00"}, {50.0f, "+0.02"}};
    for (const Case& c : cases) {
        FinanceBlock block;
        // Every finance column gets the same value, so the case does not depend on where the
        // column stands in the block.
        std::fill(std::begin(block.values), std::end(block.values), c.shares);
        ReplaceFinanceTable({{"600000", block}});
        Fill(*stock, body, 100, 2, 1000);
        EXPECT_EQ(Text(10122), c.turnover) << c.shares;
    }
}

TEST_F(ReportTableFillersTest, FuturesReferencePrices)
{
    // Without a settlement price the previous close is the base: 3600 - 3500 = 100, or 2.86
    // percent. With one, 3600 - 3400 = 200 is 5.88 percent. Market 0x5901 mixes them: the change
    // is taken from the settlement, the percentage and the previous price from the close.
    struct Case {
        uint16_t market;
        int32_t prevSettlement;
        int32_t prevClose;
        const char* change;
        const char* percent;
        const char* prevColumn;
    } const cases[] = {
        {0x4101, 0, 3500, "+100", "+2.86", "3500"},
        {0x4101, 0, 0, " －", " －", " －"},
        {0x4101, 3400, 3500, "+200", "+5.88", "3400"},
        {0x5901, 3400, 3500, "+200", "+2.86", "3500"},
    };
    for (const Case& c : cases) {
        auto stock = MakeStock(c.market, "CU01", c.prevClose);
        FuturesRealtime body{};
        body.now = 3600;
        body.prevSettlement = c.prevSettlement;
        Fill(*stock, body, 1, 0, c.prevClose);
        EXPECT_EQ(Text(10050), c.change) << std::hex << c.market << " " << c.prevSettlement;
        EXPECT_EQ(Text(10057), c.percent) << std::hex << c.market << " " << c.prevSettlement;
        const std::string prev = Text(10059);
        // The dash text is compared whole; a number first loses its sign marker.
        EXPECT_EQ(prev == kEmpty ? prev : prev.substr(1), c.prevColumn);
    }
}

TEST_F(ReportTableFillersTest, ForexHongKongIndexAndClass6000Rows)
{
    auto pair = MakeStock(0x8101, "USDCNY", 78000);
    ForexRealtime forex{};
    forex.now = 78000;
    // 78000 over 10000 is a rate of 7.8, and its reciprocal is 0.128.
    Fill(*pair, forex, 10000, 4, 78000);
    EXPECT_EQ(Magnitude(10077), "0.128");

    auto hk = MakeStock(0x2101, "00700", 10000);
    HKRealtime quote{};
    quote.now = 10000;
    quote.bidPrice = 10000;
    quote.askPrice = 10020;
    // Only the best bid and ask are in the record, so the deeper prices are calculated: 10104 lies
    // 0.050 below the bid of 10.000 and 10110 lies 0.200 below.
    Fill(*hk, quote, 1000, 3, 10000);
    EXPECT_EQ(Magnitude(10104), "9.950");
    EXPECT_EQ(Magnitude(10110), "9.800");
    EXPECT_EQ(Magnitude(10102), "10.000");

    auto index = MakeStock(0x1100, "000001", 3000);
    IndexRealtime level{};
    level.now = 3100;
    // An index row clears all these fields to a dash, unlike the class below, which does not touch
    // them.
    Fill(*index, level, 1, 0, 3000);
    for (int field = 10102; field <= 10121; ++field)
        EXPECT_EQ(Text(field), kEmpty) << field;
    EXPECT_EQ(Text(10055), kEmpty);

    auto other = MakeStock(0x6101, "X001", 100);
    // The index row has just left dashes here, so a new text is needed to show that the next
    // filler writes none of these cells.
    for (int field = 10103; field <= 10121; ++field)
        Preset(field, "old");
    Class6000Realtime class6{};
    class6.now = 110;
    class6.bidPrice = 105;
    Fill(*other, class6, 1, 0, 100);
    for (int field = 10103; field <= 10121; ++field)
        EXPECT_EQ(Text(field), "old") << field;
    EXPECT_EQ(Text(10102), "+105");
}

// A day's turnover passes 2^31 of the units it travels in: 金额 shows it whole.
TEST_F(ReportTableFillersTest, AmountsPastThirtyOneBitsShowWhole)
{
    auto index = MakeStock(0x1100, "1A0001", 3000);
    IndexRealtime level{};
    level.now = 3100;
    // All three amounts exceed 2147483647 and are exact as floats, so the texts can be compared to
    // the last digit. Here 4.0e9 hundreds are 4.0e11 yuan, shown in units of 10000.
    level.amount = 4.0e9f;  // hundreds of yuan: 4000 亿
    Fill(*index, level, 1, 0, 3000);
    EXPECT_EQ(Magnitude(10067), "40000000.00");

    auto hk = MakeStock(0x2101, "00700", 10000);
    HKRealtime quote{};
    quote.now = 10000;
    quote.amount = 3.0e9f;  // yuan
    Fill(*hk, quote, 1000, 3, 10000);
    // 3.0e9 / 10000 = 300000.00; this amount is already in yuan, so it needs no factor of 100.
    EXPECT_EQ(Magnitude(10067), "300000.00");

    auto bulk = MakeStock(0x7101, "C001", 100);
    Class7000Realtime goods{};
    goods.now = 110;
    goods.amount = 2.5e9f;
    Fill(*bulk, goods, 1, 0, 100);
    EXPECT_EQ(Text(10067), " 2500000000.00") << "compared with itself: no sign";
}

TEST_F(ReportTableFillersTest, AClassWithoutBodyFillsNothing)
{
    auto stock = MakeStock(0x3101, "Z0001", 100);
    // Without this text an empty cell could not show whether the filler had written to it.
    Preset(10049, "old");
    StockRealtime body{};
    body.now = 200;
    Fill(*stock, body, 1, 0, 100);
    EXPECT_EQ(Text(10049), "old");
}

}  // namespace

namespace {

// A long list's rows shown before its columns were rebuilt and sorted by a
// locally sorted field (the selection's result page adds its field's column
// so) show their securities again, in the sorted order.
TEST(ReportTableLongList, RowsShownBeforeALocalSortShowTheirSecuritiesInTheNewOrder)
{
    // Twenty rows more than the first fill handles, so part of the list is left for the timer.
    TableWindow window(kFirstFillRows + 20, 10, {kFieldCode, kFieldName, 10049});
    TestTable& table = window.table;
    const int first = table.GetFixedRowCount();
    ASSERT_EQ(table.GetItemText(first, table.FindColumnById(kFieldName)), "名600000")
        << "the first rows are filled at once";
    table.SetupColumns("缺省");  // the cells go with the old columns
    // The sort column is an index into the rebuilt columns, so it is looked up after SetupColumns.
    table.m_nSortColumn = int16_t(table.FindColumnById(kFieldCode));
    table.m_bSortAscending = 0;
    table.RequestSortedData(table.m_nSortColumn, -1, 0);
    // Runs the row-count timer by hand, so the test does not have to wait for the remaining rows.
    table.SendMessage(WM_TIMER, kRowCountTimer, 0);
    const int rows = int(window.stocks.size());
    ASSERT_EQ(table.GetRowCount(), first + rows);
    for (int i = 0; i < rows; ++i) {
        // The stocks are made with rising codes, so the descending order is the list read
        // backwards: row i shows stock rows - 1 - i.
        const StockCodeInfo* expected = window.stocks[size_t(rows - 1 - i)].get();
        EXPECT_EQ(table.GetStockCell(first + i), expected) << "row " << first + i;
        EXPECT_EQ(table.GetItemText(first + i, table.FindColumnById(kFieldCode)), expected->code.GetCodeString())
            << "row " << first + i;
    }
}

}  // namespace
