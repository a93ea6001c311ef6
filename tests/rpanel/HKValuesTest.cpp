// The Hong Kong static-data and values pages: their request, the values
// answer and quote fills, and the scrolling keys of the long page.
#include "HKTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRHKValues.h>
#include <RequestBatch.h>

#include <PublicData.h>
#include <ValueText.h>

#include <kxplat/Messages.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace hktest;

// Taken from the program's own function, so the expected texts follow whatever the tables draw for
// a missing figure.
const std::string kEmptyHKValue = GetEmptyValueText();

// Prices and ratios are in thousandths: monthHigh 32000 appears as 32.000. Volume divides evenly,
// 5000000 / 100 minutes = 50000 and 5000000 / 2500 trades = 2000, so the expected cells need no
// rounding. Fields not set here stay zero.
HKValuesRecord SampleValues()
{
    HKValuesRecord values{};
    values.tradingMinutes = 100;
    values.volume = 5000000;
    values.amount = 150000000.0f;
    values.referencePrice = kSampleHKPrevClose;
    values.tradeCount = 2500;
    values.ratio1 = 15250;
    values.ratio2 = 2100;
    values.ratio3 = 500;
    values.average10 = 30500;
    values.average20 = 29800;
    values.average50 = 28000;
    values.monthHigh = 32000;
    values.monthLow = 27500;
    values.yearHigh = 41000;
    values.yearLow = 22000;
    values.volatility = 12345;
    return values;
}

// Both tables lie side by side on one page and show the same security, so one delivered answer
// tests them together. The page is declared before the tables and is therefore destroyed after
// them.
class HKValuesPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureHongKong();
        stock = SampleHK();
        shortPage.BuildLayout(&page);
        longPage.BuildLayout(&page, kHKValuesStock);
        for (CDrawRTable* table : {static_cast<CDrawRTable*>(&shortPage), static_cast<CDrawRTable*>(&longPage)}) {
            table->SetStockList(&stock, 1, &page);
            page.RegisterObject(table);
        }
    }
    // Runs before the fixture's members are destroyed, so the page drops its pointers while both
    // tables still exist.
    void TearDown() override
    {
        page.UnregisterObject(&shortPage);
        page.UnregisterObject(&longPage);
    }
    // Goes through the page instead of calling a table, so a table sees the answer only if SetUp
    // registered it.
    void Deliver(const rpaneltest::Answer& answer) { page.DeliverCommData(answer.Notify()); }

    kxtest::ChartTestPage page{600, 500};
    CDrawRHKStaticData shortPage{CRect(0, 0, 280, 200), 1};
    CDrawRHKValues longPage{CRect(300, 0, 580, 480)};
    StockCodeInfo stock;
};

TEST_F(HKValuesPages, RequestTheValuesOfTheirSecurity)
{
    CodeArray codes;
    int16_t length = 0;
    const PacketBuffer packet = longPage.MakeRequest(7, &length, 0, reinterpret_cast<LPARAM>(&codes), nullptr, nullptr);
    ASSERT_NE(packet, nullptr);
    // Twenty bytes precede the code list and one code takes eight: 20 + 8 = 28.
    ASSERT_EQ(length, 28);
    RequestPacket request{};
    std::memcpy(&request, packet.get(), sizeof request);
    EXPECT_EQ(request.header.type, 0x0609);
    EXPECT_EQ(request.header.index, 7);
    EXPECT_EQ(request.count, 1);
    EXPECT_TRUE(request.codes[0] == stock.code);
    EXPECT_EQ(codes.size(), 1u);
    EXPECT_EQ(shortPage.GetName(), "[港股-静态数据页]");
}

TEST_F(HKValuesPages, ValuesAnswerFillsBothPages)
{
    Deliver(ValuesAnswer(stock.code, SampleValues()));
    EXPECT_EQ(shortPage.CellText(0, 1), "+12.345");
    EXPECT_EQ(longPage.CellText(0, 4), "+12.345");
    EXPECT_EQ(shortPage.CellText(0, 2), "+32.000");
    EXPECT_EQ(shortPage.CellText(0, 8), "-22.000");
    EXPECT_EQ(longPage.CellText(0, 1), " HKD()");
    EXPECT_EQ(longPage.CellText(0, 2), " 0.050/0.050");  // the step at the previous close
    // The amplitude needs a quote, and none has been delivered in this test.
    EXPECT_EQ(longPage.CellText(0, 3), kEmptyHKValue);
    EXPECT_EQ(longPage.CellText(0, 5), "+15.250");
    EXPECT_EQ(longPage.CellText(0, 10), "+50000");   // shares per minute
    EXPECT_EQ(longPage.CellText(0, 12), "+2000");    // shares per trade
    EXPECT_EQ(longPage.CellText(0, 14), "+30.500");
    EXPECT_EQ(longPage.CellText(0, 20), "-22.000");
}

// With zero minutes there is nothing to divide by, so the per-minute rows show the undivided
// totals, 5000000 and 150000000. Once the totals are zero too, the rows fall back to the empty
// text.
TEST_F(HKValuesPages, NoTradingMinutesShowTheWholeDay)
{
    HKValuesRecord values = SampleValues();
    values.tradingMinutes = 0;
    Deliver(ValuesAnswer(stock.code, values));
    EXPECT_EQ(longPage.CellText(0, 10), "+5000000");
    EXPECT_EQ(longPage.CellText(0, 11), "+150000000");
    values.volume = 0;
    values.amount = 0;
    Deliver(ValuesAnswer(stock.code, values));
    EXPECT_EQ(longPage.CellText(0, 10), kEmptyHKValue);
    EXPECT_EQ(longPage.CellText(0, 11), kEmptyHKValue);
}

TEST_F(HKValuesPages, PastDayAndOtherSecuritiesAreIgnored)
{
    Deliver(ValuesAnswer(HKRecord(kHKStocks, "00005").code, SampleValues()));
    EXPECT_EQ(longPage.CellText(0, 1), "");
    // Only the short page gets the flag. The long page fills from the same answer, which shows
    // that the answer arrived and that the flag held the short page back.
    shortPage.AddFlags(kFlagPastDay);
    Deliver(ValuesAnswer(stock.code, SampleValues()));
    EXPECT_EQ(shortPage.CellText(0, 1), "");
    EXPECT_EQ(longPage.CellText(0, 1), " HKD()");
}

// The divisor is 29.800; the previous close of 30.000 would give 3.333. The same 3.3557 percent
// shows with three decimals on the short page and two on the long one. At a bid of 1.500 the step
// is 0.010, against 0.050 at 30.000.
TEST_F(HKValuesPages, QuoteFillsAmplitudeStepAndPerTradeFigures)
{
    HKQuoteBody body = SampleHKQuote();
    body.bid = 1500;
    body.ask = 1510;
    Deliver(HKQuotePush(stock, SampleHKTrade(), body));
    EXPECT_EQ(shortPage.CellText(0, 0), "+3.356");  // (30.800 - 29.800) / 29.800
    EXPECT_EQ(longPage.CellText(0, 3), "+3.36");
    EXPECT_EQ(longPage.CellText(0, 2), " 0.010/0.010");
    EXPECT_EQ(longPage.CellText(0, 0), " 100");
    EXPECT_EQ(shortPage.CellText(0, 4), "+2857");  // 12345678 shares in 4321 trades
    EXPECT_EQ(longPage.CellText(0, 9), "+4321");
}

// Both securities get the same layout and the same values record, whose volatility is also 12345.
// The empty cell of 00011 therefore shows that this row does not simply copy that field.
TEST(HKValuesWarrant, ImpliedVolatilityFromTheStaticRecord)
{
    EnsureHongKong();
    kxtest::ChartTestPage page{300, 500};
    for (const auto& [code, text] : {std::pair<const char*, std::string>{"12345", "+12.345"}, {"00011", kEmptyHKValue}}) {
        CDrawRHKValues table(CRect(0, 0, 280, 480));
        table.BuildLayout(&page, kHKValuesWarrant);
        const StockCodeInfo stock = HKRecord(std::string(code) == "12345" ? kHKWarrants : kHKStocks, code);
        table.SetStockList(&stock, 1, &page);
        table.FillValues(SampleValues(), &page);
        EXPECT_EQ(table.CellText(0, 5), text) << code;
        EXPECT_STREQ(table.RowDefinitions()[5].text, "引申波幅(%)");
    }
}

// Right moves by one group of 11 rows and wraps: 3 becomes 14, 15 becomes 4. Left goes back a
// group, 14 to 3, but from 5 it is handled without moving. Up at 0 and Down at 20 are left
// unhandled.
TEST(HKValuesKeys, ScrollByTheFirstVisibleRow)
{
    EnsureHongKong();
    kxtest::ChartTestPage page{300, 500};
    CDrawRHKValues table(CRect(0, 0, 280, 480));
    table.BuildLayout(&page, kHKValuesStock);  // display options 0x80: two groups
    ASSERT_EQ(table.GroupCount(), 2);
    ASSERT_EQ(table.RowsPerGroup(), 11);
    const struct {
        int from;
        UINT key;
        int handled;
        int to;
    } cases[] = {
        {15, VK_RIGHT, 1, 4}, {3, VK_RIGHT, 1, 14}, {5, VK_LEFT, 1, 5}, {14, VK_LEFT, 1, 3},
        {0, VK_UP, 0, 0},     {20, VK_DOWN, 0, 20}, {7, VK_DOWN, 1, 8}, {7, VK_HOME, 0, 7},
    };
    for (const auto& c : cases) {
        table.SetTopCell(&page, 0, c.from);
        EXPECT_EQ(table.OnKeyDown(c.key, 1, 0, &page), c.handled) << c.from << " key " << c.key;
        EXPECT_EQ(table.FirstRow(), c.to) << c.from << " key " << c.key;
    }
    table.SetTopCell(&page, 0, 5);
    // A wheel delta of -240 is two notches of 120, one row each: 5 becomes 7.
    EXPECT_EQ(table.OnMouseWheel(0, -240, 10, 10), 1);
    EXPECT_EQ(table.FirstRow(), 7);

    CPublicData& settings = *GetPublicData();
    const uint32_t style = settings.m_style.m_id;
    // The style is shared by the whole program, so it is put back as soon as the layout is built.
    // The table keeps its single group afterwards, so the option counts when BuildLayout runs.
    settings.m_style.m_id = 0;
    CDrawRHKValues oneGroup(CRect(0, 0, 280, 480));
    oneGroup.BuildLayout(&page, kHKValuesStock);
    settings.m_style.m_id = style;
    EXPECT_EQ(oneGroup.GroupCount(), 1);
    EXPECT_EQ(oneGroup.OnKeyDown(VK_RIGHT, 1, 0, &page), 0);
}

}  // namespace
