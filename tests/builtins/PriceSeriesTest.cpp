// The price, volume and date series and the calendar functions.
#include "BuiltinTestSupport.h"
#include "DataSourceFixture.h"

#include <FormulaLine.h>

namespace {
// The tests read price and date columns through formula names, as whole series and at single bars,
// and check how the results are held in memory. Dates come in two forms chosen by the second
// argument of MakeBars, and a calendar function answers 0 for a form it does not handle. The
// larger test compiles a two-statement formula and calculates its entries in declaration order,
// since the second reads the first one's line.
class PriceSeriesTest : public BuiltinTest {};

constexpr int32_t kDayDates = 1;
constexpr int32_t kMinuteDates = 2;

TEST_F(PriceSeriesTest, CalendarFunctionsReadTheirDateForm)
{
    // 2012-03-05 10:30 in the minute form; 2024-01-01, a Monday, in the day form.
    auto minutes = MakeBars({{kSeriesDate, {203051030}}}, kMinuteDates);
    auto days = MakeBars({{kSeriesDate, {20240101}}}, kDayDates);
    struct Case {
        const char* text;
        double onMinutes;
        double onDays;
    };
    // The minute form packs two digits each for month, day, hour and minute behind the year part:
    // 203051030 % 100 is minute 30, and dropping those digits leaves hour 10. TIME keeps the last
    // six digits, so the day stays in front: 051030 reads as 51030.
    const Case cases[] = {
        {"MONTH", 3, 1},  {"HOUR", 10, 0},    {"MINUTE", 30, 0},         {"TIME", 51030, 0},
        {"DATE", 0, 20240101}, {"DAY", 0, 1}, {"YEAR", 0, 2024},         {"WEEKDAY", 0, 1},
        {"CURRENTDATE", 203051030, 20240101},
    };
    for (const Case& c : cases) {
        EXPECT_SERIES(Series(c.text, minutes.get()), c.onMinutes) << c.text;
        EXPECT_SERIES(Series(c.text, days.get()), c.onDays) << c.text;
        EXPECT_EQ(AtBar(c.text, minutes.get(), 0), c.onMinutes) << c.text;
        EXPECT_EQ(AtBar(c.text, days.get(), 0), c.onDays) << c.text;
    }
}

TEST_F(PriceSeriesTest, MissingDatesAndEmptyDataAreInvalid)
{
    auto days = MakeBars({{kSeriesDate, {20240102, kInvalid}}, {kSeriesClose, {kInvalid, 5}}});
    EXPECT_SERIES(Series("DATE", days.get()), 20240102, kInvalid);
    EXPECT_SERIES(Series("CLOSE", days.get()), kInvalid, 5);
    EXPECT_EQ(AtBar("DAY", days.get(), 1), kInvalid);
    EXPECT_EQ(AtBar("WEEKDAY", days.get(), 0), 2);
    auto empty = MakeBars({});
    for (const char* text : {"DATE", "MONTH", "TIME", "WEEKDAY"})
        EXPECT_EQ(Evaluate(text, empty.get()).number, kInvalid) << text;
}

TEST_F(PriceSeriesTest, WholeSeriesLendsTheDataSourcesOwnArray)
{
    auto bars = MakeBars({{kSeriesClose, {10, 20, 30}}, {kSeriesVolume, {1, 2, 3}}});
    for (const char* text : {"C", "CLOSE", "收盘价"}) {
        CExpression* line = Compiled(text);
        CalcParam param(0u);
        param.pDataSource = bars.get();
        // Calc answers a marker for a series and leaves the array in param, so the test can
        // compare pointers, which a copied vector of numbers would not allow.
        EXPECT_EQ(line->Calc(line->GetRoot(), &param), kSeriesMarker);
        EXPECT_EQ(param.pResult, bars->GetSeries(kSeriesClose)) << text;
        EXPECT_EQ(param.nCount, 3);
        EXPECT_TRUE(param.TestFlag(CalcParam::kBorrowedResult));
    }  // the param goes without freeing the lent array (the sanitizer would tell)
    EXPECT_SERIES(Series("V", bars.get()), 1, 2, 3);
    // Read after the params above are gone, so the lent array must have outlived them.
    EXPECT_EQ(bars->GetSeries(kSeriesClose)[2].value, 30);
}

TEST_F(PriceSeriesTest, FormulaLinesOverTheFixtureSecurities)
{
    DataSourceFixture host;
    auto days = host.MakeDataSource("600000");
    auto minutes = host.MakeDataSource("600000", true);
    EXPECT_EQ(Series("C", days.get()), Series("收盘价", days.get()));
    EXPECT_EQ(Series("WEEKDAY", days.get())[0], 2);  // 2024-01-02 was a Tuesday
    EXPECT_EQ(Series("HOUR", minutes.get())[0], 9);
    EXPECT_EQ(Series("MINUTE", minutes.get())[1], 32);

    // As a chart calculates a formula: each declared entry into its own line,
    // a later statement reading the earlier line's series in place.
    CExpression formula;
    ASSERT_EQ(formula.Compile("M:=CLOSE*2;MA5:MA(M/2,5);"), 0);
    std::vector<std::unique_ptr<FormulaLine>> lines;
    for (CValue* entry : *formula.GetVariables()->GetOrder()) {
        // Lines are held by pointer so that growth of the vector does not move a FormulaLine that
        // a later statement still reads. The reference itself is used only within this pass.
        auto& line = lines.emplace_back(std::make_unique<FormulaLine>());
        line->pDataSource = days.get();
        entry->Calc(line.get(), 0, 0, nullptr);
    }
    // An ASSERT, because the loops below index values up to this count.
    ASSERT_EQ(lines.back()->count, DataSourceFixture::kDays);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines.back()->values[i].value, kInvalid) << i;
    // Closes are 10.05, 10.15, ...: the mean of five ends 0.2 below the last.
    for (int i = 4; i < DataSourceFixture::kDays; ++i)
        EXPECT_NEAR(lines.back()->values[i].value, 10.05 + 0.1 * i - 0.2, 1e-9) << i;
}

TEST_F(PriceSeriesTest, OneBarRequestsReadThatBar)
{
    auto bars = MakeBars({{kSeriesClose, {10, 20}}, {kSeriesDate, {20240102.7, 20240103}}});
    // Two bars make -1 and 2 the nearest indexes outside the data. 20.0 is written as a double so
    // that the three pairs have one type, which the braced list requires.
    for (const auto& [index, expected] : {std::pair{-1, kInvalid}, std::pair{2, kInvalid}, std::pair{1, 20.0}})
        EXPECT_EQ(AtBar("CLOSE", bars.get(), index), expected) << index;
    EXPECT_EQ(AtBar("CURRENTDATE", bars.get(), 0), 20240102);  // truncated
}
}  // namespace
