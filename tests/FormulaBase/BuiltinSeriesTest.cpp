// Formulas calculated over the fixture's securities, as a chart calculates
// them: each entry of the variables map into its own output line.
#include "DataSourceFixture.h"
#include "FormulaTestSupport.h"

#include <FormulaLine.h>

#include <cmath>
#include <memory>

namespace {
// Short name for the invalid value, to keep the expected series below readable.
constexpr double I = kInvalidValue;

class BuiltinSeriesTest : public FormulaEngineTest {
protected:
    // Calculates every declared entry into a line, in declaration order.
    std::vector<std::unique_ptr<FormulaLine>> CalcLines(CExpression& formula, CKxDataSource* dataSource)
    {
        // The lines own the calculated arrays, so the returned vector has to outlive every look at
        // them, including results that another calculation borrows.
        std::vector<std::unique_ptr<FormulaLine>> lines;
        for (CValue* entry : *formula.GetVariables()->GetOrder()) {
            // The reference is good only until the next emplace_back may move the vector's
            // elements; it is not used beyond this pass.
            auto& line = lines.emplace_back(std::make_unique<FormulaLine>());
            line->pDataSource = dataSource;
            line->name = formula.GetVariables()->GetKeyOf(entry);
            entry->Calc(line.get(), 0, 0, nullptr);
        }
        return lines;
    }

    // A data source whose closes are the given numbers (invalid allowed).
    std::unique_ptr<CKxDataSource> Closes(std::initializer_list<double> closes)
    {
        // Starts afresh on every call, so m_bars holds the records of the latest call only.
        m_bars.clear();
        int32_t date = 20240102;
        // Dates simply count up from 20240102 without skipping weekends, so lists must stay short
        // enough to remain within January.
        for (double close : closes) {
            FixtureDayRecord bar{};
            bar.date = date++;
            bar.open = bar.high = bar.low = 1;
            // 2147483647 is the raw close that SetData turns into the invalid value. Other closes
            // are cut to whole numbers, and the scale of 1 passed below leaves them as they are: 3
            // stays 3.
            bar.close = close == I ? 2147483647 : int32_t(close);
            m_bars.push_back(bar);
        }
        auto dataSource = std::make_unique<CKxDataSource>(nullptr, 1);
        dataSource->SetData(m_bars.data(), int32_t(m_bars.size()), 1, 1, 0, 1, 0, kSeriesAll, false);
        return dataSource;
    }

    // Compiles the text as the output R and returns that line's values as plain numbers, copied
    // out because the lines end with this call. The compile check is an EXPECT since gtest's
    // ASSERT macros work only in functions returning void.
    std::vector<double> Series(const std::string& text, CKxDataSource* dataSource)
    {
        CExpression formula;
        EXPECT_EQ(formula.Compile("R:" + text + ";"), 0) << text;
        auto lines = CalcLines(formula, dataSource);
        std::vector<double> values;
        for (int32_t i = 0; i < lines.back()->count; ++i)
            values.push_back(lines.back()->values[i].value);
        return values;
    }

    std::vector<FixtureDayRecord> m_bars;
};

// An average of five needs five bars, so bars 0 to 3 are invalid. At bar 4 the closes 10.05 to
// 10.45 average 10.25, which is 10.45 - 0.2.
TEST_F(BuiltinSeriesTest, MovingAverageLineOverTheFixture)
{
    DataSourceFixture host;
    auto dataSource = host.MakeDataSource("600000");
    CExpression formula;
    ASSERT_EQ(formula.Compile("MA5:MA(CLOSE,5);"), 0);
    auto lines = CalcLines(formula, dataSource.get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->name, "MA5");
    ASSERT_EQ(lines[0]->count, DataSourceFixture::kDays);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[0]->values[i].value, I) << i;
    // Closes are 10.05, 10.15, ...: the mean of five ends 0.2 below the last.
    for (int i = 4; i < DataSourceFixture::kDays; ++i)
        EXPECT_NEAR(lines[0]->values[i].value, 10.05 + 0.1 * i - 0.2, 1e-9) << i;
}

TEST_F(BuiltinSeriesTest, LaterStatementBorrowsTheVariable)
{
    DataSourceFixture host;
    auto dataSource = host.MakeDataSource("600000");
    CExpression formula;
    ASSERT_EQ(formula.Compile("M:=CLOSE*2;OUT:M;"), 0);
    // Must run before the direct calculation below: it fills the array of M that OUT then borrows.
    auto lines = CalcLines(formula, dataSource.get());
    CExpression* out = formula.GetVariables()->Lookup("OUT")->GetExp();
    CalcParam param(0u);
    param.pDataSource = dataSource.get();
    EXPECT_EQ(out->Calc(out->GetRoot(), &param), kSeriesMarker);
    // Compares addresses, not values: OUT must return M's array itself and mark it as borrowed,
    // with no copy made.
    EXPECT_EQ(param.pResult, lines[0]->values);  // the variable's own array
    EXPECT_TRUE(param.TestFlag(CalcParam::kBorrowedResult));

    // One-bar mode returns the value directly instead of the series marker. Bar 2 closes at 10.25,
    // so the doubled variable gives 20.5.
    CalcParam oneBar(CalcParam::kOneBar);
    oneBar.nIndex = 2;
    EXPECT_DOUBLE_EQ(out->Calc(out->GetRoot(), &oneBar), 2 * 10.25);
}

// The two arguments may come in either order, and a window longer than the data gives only invalid
// bars.
TEST_F(BuiltinSeriesTest, MovingAverageRules)
{
    auto plain = Closes({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Series("MA(C,5)", plain.get()), (std::vector<double>{I, I, I, I, 3, 4}));
    EXPECT_EQ(Series("MA(5,C)", plain.get()), (std::vector<double>{I, I, I, I, 3, 4}));
    EXPECT_EQ(Series("MA(C,1)", plain.get()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Series("MA(C,9)", plain.get()), (std::vector<double>{I, I, I, I, I, I}));
    // A gap inside the window adds nothing to the sum but still counts in the divisor: (1 + 2 + 4
    // + 5) / 5 = 2.4, not 12 / 4 = 3.
    auto gap = Closes({1, 2, I, 4, 5});
    EXPECT_EQ(Series("MA(C,5)", gap.get()), (std::vector<double>{I, I, I, I, 2.4}));
    CExpression constant;
    // A constant is no series to average, so the line stays empty.
    ASSERT_EQ(constant.Compile("R:MA(3,5);"), 0);
    EXPECT_EQ(CalcLines(constant, plain.get())[0]->count, 0);
}

// Calendar functions depend on the kind of bars: daily bars have hour 0, and minute bars answer 0
// for DATE but give their full time through CURRENTDATE.
TEST_F(BuiltinSeriesTest, PriceAndCalendarSeries)
{
    DataSourceFixture host;
    auto days = host.MakeDataSource("600000");
    auto minutes = host.MakeDataSource("600000", true);
    EXPECT_EQ(Series("C", days.get()), Series("收盘价", days.get()));
    EXPECT_EQ(Series("YEAR", days.get())[0], 2024);
    EXPECT_EQ(Series("MONTH", days.get())[0], 1);
    EXPECT_EQ(Series("DAY", days.get())[0], 2);
    EXPECT_EQ(Series("WEEKDAY", days.get())[0], 2);  // 2024-01-02 was a Tuesday
    EXPECT_EQ(Series("HOUR", days.get())[0], 0);
    EXPECT_EQ(Series("MONTH", minutes.get())[0], 1);
    EXPECT_EQ(Series("HOUR", minutes.get())[0], 9);
    EXPECT_EQ(Series("MINUTE", minutes.get())[1], 32);
    EXPECT_EQ(Series("DATE", minutes.get())[0], 0);
    // The last eight digits, 01 02 09 31, are month, day, hour and minute of the first minute bar.
    EXPECT_EQ(Series("CURRENTDATE", minutes.get())[0], 1401020931);

    // The one-bar parameters below name no data source, so the formula falls back on this default.
    SetDefaultDataSource(days.get());
    CExpression formula;
    ASSERT_EQ(formula.Compile("C"), 0);
    // A statement without a name is stored under the key NONE.
    CExpression* line = formula.GetVariables()->Lookup("NONE")->GetExp();
    // Indexes before the first bar and past the last give the invalid value instead of reading
    // outside the series.
    for (const auto& [index, expected] : {std::pair{-1, I}, std::pair{10, I}, std::pair{0, 10.05}}) {
        CalcParam oneBar(CalcParam::kOneBar);
        oneBar.nIndex = index;
        EXPECT_DOUBLE_EQ(line->Calc(line->GetRoot(), &oneBar), expected) << index;
    }
}
}  // namespace
