/*
 * Exercises the indicator object through its whole life: binding a formula by name, sizing the
 * output lines, calculating them over bars, and then reading range, export and clipboard text from
 * the results. The order matters, since binding creates the lines, AllocOutputLines gives them
 * room and Calculate fills them from the current default data source. Other tests cover creation
 * by chart name and the object that calculates native integer lines instead of a formula.
 */
#include "TechObjectFixture.h"

#include <DayRecord.h>
#include <TechAnalysisKLine.h>
#include <TechAnalysisObj.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A missing line yields an empty vector, so a comparison fails cleanly instead of reading through
// null.
std::vector<double> LineValues(const CTechAnalysisObj& object, int line)
{
    std::vector<double> values;
    const FormulaLine* formulaLine = object.GetLine(line);
    for (int i = 0; formulaLine && i < formulaLine->count; ++i)
        values.push_back(formulaLine->values[i].value);
    return values;
}

} // namespace

TEST_F(TechObjectTest, BindsOnceByNameAndKind)
{
    AddFormula("TWO", 1, "A:CLOSE;B:CLOSE*2;");
    AddFormula("OTHER", 1, "C:CLOSE;");
    CTechAnalysisObj object;
    // An empty name and a known name under kind 3 are both refused, and the object stays unbound
    // with an empty name and title.
    EXPECT_EQ(object.SetFormula("", 1), 0);
    EXPECT_EQ(object.SetFormula("TWO", 3), 0);
    EXPECT_EQ(object.GetFormulaName(), "");
    EXPECT_EQ(object.GetTitle().nValue, 0);

    ASSERT_EQ(object.SetFormula("TWO", 1), 1);
    EXPECT_EQ(object.GetLineCount(), 2);
    EXPECT_EQ(object.GetLine(0)->name, "A");
    EXPECT_EQ(object.GetTitle().nValue & 0xff, 1);
    // Once bound, an object refuses a different formula and keeps its old one. The same name in
    // other letter case is accepted and its new spelling is stored.
    EXPECT_EQ(object.SetFormula("OTHER", 1), 0);
    EXPECT_EQ(object.GetFormulaName(), "TWO");
    EXPECT_EQ(object.SetFormula("two", 1), 1);
    EXPECT_EQ(object.GetFormulaName(), "two");
    // Indexes run from 0 to 1 here; those on either side give null.
    EXPECT_EQ(object.GetLine(2), nullptr);
    EXPECT_EQ(object.GetLine(-1), nullptr);
}

TEST_F(TechObjectTest, CalculatesEveryOutputLineOverTheBars)
{
    UseCloses({10, 11, 12});
    AddFormula("TWO", 1, "A:CLOSE;B:CLOSE*2;");
    CTechAnalysisObj object;
    BindAndCalculate(object, "TWO", 3);
    EXPECT_EQ(LineValues(object, 0), (std::vector<double>{10, 11, 12}));
    EXPECT_EQ(LineValues(object, 1), (std::vector<double>{20, 22, 24}));
    object.CalcValueRange(nullptr, 0, 3, 1);
    // The range spans both lines: the low comes from A's first bar and the high from B's last.
    EXPECT_EQ(object.GetRangeLow(), 10);
    EXPECT_EQ(object.GetRangeHigh(), 24);

    // Ranges outside the data change nothing.
    UseCloses({50, 51, 52});
    // New closes are in place, so a calculation that slipped through would show 50. The ranges are
    // empty, start below 0 and end past the three bars.
    for (const auto& [begin, end] : {std::pair{1, 1}, {-1, 2}, {0, 4}})
        object.Calculate(TechCalcRequest{nullptr, begin, end, nullptr, nullptr});
    EXPECT_EQ(LineValues(object, 0), (std::vector<double>{10, 11, 12}));
}

TEST_F(TechObjectTest, FormulaWithoutOutputsDeletesTheLines)
{
    UseCloses({10, 11});
    // The := form assigns X without making it an output line.
    AddFormula("QUIET", 1, "X:=CLOSE;");
    CTechAnalysisObj object;
    // Returns 0 although the name is kept, so the return value does not tell whether a name was
    // stored. Later sizing has no effect and the data count stays 0.
    EXPECT_EQ(object.SetFormula("QUIET", 1), 0);
    EXPECT_EQ(object.GetFormulaName(), "QUIET");
    EXPECT_EQ(object.GetLineCount(), 0);
    object.AllocOutputLines(2);
    EXPECT_EQ(object.GetDataCount(), 0);
}

TEST_F(TechObjectTest, FormulaAddedLaterBindsAtTheNextCalculation)
{
    UseCloses({10, 11, 12});
    CTechAnalysisObj object;
    // An unknown name still succeeds: it is remembered with the rebind flag, and no lines exist
    // yet.
    ASSERT_EQ(object.SetFormula("LATE", 1), 1);
    EXPECT_TRUE(object.GetTitle().nValue & kTitleRebind);
    EXPECT_EQ(object.GetLineCount(), 0);
    object.AllocOutputLines(3);

    AddFormula("LATE", 1, "LATE1:CLOSE+1;");
    // This call finds the formula, creates its line and clears the flag.
    object.Calculate(TechCalcRequest{nullptr, 0, 3, nullptr, nullptr});
    EXPECT_FALSE(object.GetTitle().nValue & kTitleRebind);
    ASSERT_EQ(object.GetLineCount(), 1);
    // The lines appeared after the first sizing, so they need room of their own before the second
    // calculation can fill them.
    object.AllocOutputLines(3);
    object.Calculate(TechCalcRequest{nullptr, 0, 3, nullptr, nullptr});
    EXPECT_EQ(LineValues(object, 0), (std::vector<double>{11, 12, 13}));
}

TEST_F(TechObjectTest, LineAttributesAndDefaultColours)
{
    // style, colour, pen style, pen width, attribute word
    AddFormula("ATTR", 1,
                     "AA:CLOSE,0,-1,6,11;BB:CLOSE,1048576,255,2,3;CC:CLOSE;DD:CLOSE;");
    CTechAnalysisObj object;
    ASSERT_EQ(object.SetFormula("ATTR", 1), 1);
    const FormulaLine& a = *object.GetLine(0);
    // Colour -1 draws on the pen list. BB brings its own colour and uses up no entry, so CC gets
    // the second pen and DD finds none left.
    EXPECT_EQ(a.colour, 0x0000ff) << "colour -1 takes the first pen";
    // A pen style of 6 and a width of 11 are not taken over; both fall back to 0, while BB's 2 and
    // 3 are kept.
    EXPECT_EQ(a.nParam1, 0) << "pen style 6";
    EXPECT_EQ(a.nParam2, 0) << "pen width 11";
    EXPECT_TRUE(a.HasStyle(kLineDrawn));
    const FormulaLine& b = *object.GetLine(1);
    EXPECT_FALSE(b.HasStyle(kLineDrawn)) << "0x100000 hides the line";
    EXPECT_EQ(b.colour, 255);
    EXPECT_EQ(b.nParam1, 2);
    EXPECT_EQ(b.nParam2, 3);
    EXPECT_EQ(object.GetLine(2)->colour, 0x00ff00) << "the next pen";
    EXPECT_EQ(object.GetLine(3)->nParam1, 0) << "no pen left: style 0, a random colour";
}

TEST_F(TechObjectTest, ReferenceValuesWidenTheRangeAndDrawNothing)
{
    UseCloses({30, 60, 45});
    AddFormula("REF", 1, "A:CLOSE;REFLINE:20,80;");
    CTechAnalysisObj object;
    BindAndCalculate(object, "REF", 3);
    EXPECT_FALSE(object.GetLine(1)->HasStyle(kLineDrawn));
    // The constants become reference values. The closes span only 30 to 60, and these stretch the
    // range to 20 and 80.
    EXPECT_EQ(object.GetReferenceValues(), (std::vector<double>{20, 80}));
    object.CalcValueRange(nullptr, 0, 3, 1);
    EXPECT_EQ(object.GetRangeLow(), 20);
    EXPECT_EQ(object.GetRangeHigh(), 80);
}

TEST_F(TechObjectTest, RangeSkipsLinesWithoutValidValuesAndWidensFlatStarts)
{
    UseCloses({5, 7, 9});
    AddFormula("LONG", 1, "A:MA(CLOSE,3);B:CLOSE;");
    CTechAnalysisObj object;
    BindAndCalculate(object, "LONG", 3);
    // The end is exclusive, so bars 0 and 1 count. The three-bar average has no valid value before
    // bar 2, which leaves B's 5 and 7 to set the range.
    object.CalcValueRange(nullptr, 0, 2, 1);
    EXPECT_EQ(object.GetRangeLow(), 5);
    EXPECT_EQ(object.GetRangeHigh(), 7);

    // Close, expected low, expected high. A single value has no span to scale by, so the range is
    // stretched to reach 0, and a flat 0 becomes -1 to 1.
    const std::tuple<double, double, double> flat[] = {{5, 0, 5}, {0, -1, 1}, {-3, -3, 0}};
    for (const auto& [close, low, high] : flat) {
        UseCloses({close});
        CTechAnalysisObj one;
        AddFormula("FLAT", 1, "B:CLOSE;");
        BindAndCalculate(one, "FLAT", 1);
        one.CalcValueRange(nullptr, 0, 1, 1);
        EXPECT_EQ(one.GetRangeLow(), low) << close;
        EXPECT_EQ(one.GetRangeHigh(), high) << close;
    }
}

TEST_F(TechObjectTest, SizingToZeroKeepsTheLines)
{
    UseCloses({1, 2});
    AddFormula("TWO", 1, "A:CLOSE;B:CLOSE*2;");
    CTechAnalysisObj object;
    BindAndCalculate(object, "TWO", 2);
    // Drops the values but not the binding: both lines remain, empty, and can be sized again.
    object.AllocOutputLines(0);
    EXPECT_EQ(object.GetDataCount(), 0);
    ASSERT_EQ(object.GetLineCount(), 2);
    EXPECT_TRUE(object.GetLine(0)->IsEmpty());
}

TEST_F(TechObjectTest, ExportsHeadsAndValidValues)
{
    UseCloses({10, 11});
    AddFormula("EXP", 1, "CLOSE;B:REF(CLOSE,1);");
    CTechAnalysisObj object;
    BindAndCalculate(object, "EXP", 2);
    // The unnamed first output goes by the formula name alone, while a named one gets the formula
    // name and a dot before it.
    EXPECT_EQ(object.ExportHeader("\t"), "EXP\tEXP.B\t");
    // Bar 0 has no earlier bar for REF, so B's field is empty. Its separator is still written,
    // which keeps later columns aligned.
    EXPECT_EQ(object.ExportValues(0, "\t"), "10.000\t\t");
    EXPECT_EQ(object.ExportValues(1, "\t"), "11.000\t10.000\t");
    EXPECT_EQ(object.ExportValues(2, "\t"), "");
    EXPECT_EQ(object.ExportValues(-1, "\t"), "");
}

TEST_F(TechObjectTest, ParameterTextTrimsAndJoins)
{
    auto* formula = AddFormula("PAR", 1, "A:CLOSE;")->GetExp();
    for (double value : {12.0, 2.5}) {
        auto* param = new CNumericValue;
        param->SetValue(value);
        formula->AddParam(value == 12.0 ? "N" : "M", param);
    }
    // Whole numbers lose their decimals, 12.0 giving 12, while 2.5 keeps its fraction.
    EXPECT_EQ(CTechAnalysisObj::FormatParamText(formula), "12,2.5");
    EXPECT_EQ(CTechAnalysisObj::FormatParamText(nullptr), "");
}

TEST(MainChartObjects, CreatedByNameWithTheirCodes)
{
    for (const auto& [name, code] : {std::pair{"kline", 28724}, {"Bar", 28726}, {"xo", 28731}}) {
        auto object = CTechAnalysisObj::CreateByName(name, 1);
        ASSERT_NE(dynamic_cast<CTechAnalysisKLine*>(object.get()), nullptr) << name;
        EXPECT_EQ(object->GetChartType(), code);
    }
    // Kind 1 accepts chart names only and gives null for others. Kind 0 makes a plain object with
    // chart type -1, even for a null name.
    EXPECT_EQ(CTechAnalysisObj::CreateByName("MACD", 1), nullptr);
    for (const char* name : {"MACD", static_cast<const char*>(nullptr)}) {
        auto object = CTechAnalysisObj::CreateByName(name, 0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetChartType(), -1);
        EXPECT_EQ(dynamic_cast<CTechAnalysisKLine*>(object.get()), nullptr);
    }
    // Upper case finds the same chart as "Bar" above, so letter case does not matter.
    auto bar = CTechAnalysisObj::CreateByName("BAR", 1);
    EXPECT_EQ(bar->IsChartType(-1), 1);
    EXPECT_EQ(bar->IsChartType(28726), 1);
    EXPECT_EQ(bar->IsChartType(28724), 0);
}

TEST(MikeObject, SizesAndCalculatesItsNativeLines)
{
    std::vector<DayRecord> bars(4);
    const int32_t hlc[4][3] = {{12, 9, 10}, {13, 10, 12}, {14, 11, 13}, {15, 12, 14}};
    for (size_t i = 0; i < bars.size(); ++i)
        std::tie(bars[i].high, bars[i].low, bars[i].close) = std::tuple(hlc[i][0], hlc[i][1], hlc[i][2]);
    // Created through the runtime class, so the object must work with its default parameters
    // alone. The smart pointer owns it and the cast pointer only borrows it.
    std::unique_ptr<CObject> created(RUNTIME_CLASS(CTechAnalysisMIKE)->CreateObject());
    auto* mike = dynamic_cast<CTechAnalysisMIKE*>(created.get());
    ASSERT_NE(mike, nullptr);
    EXPECT_EQ(mike->GetAxisDivisions(), 5);
    EXPECT_EQ(mike->GetMaxParam(), 25);
    mike->AllocOutputLines(4);
    ASSERT_EQ(mike->GetNativeLines().GetCount(), 4);
    mike->Calculate(TechCalcRequest{bars.data(), 0, 4, nullptr, nullptr});
    // The same four bars with a window of 3 would give the close, 14, in this line; the default
    // window of 25 leaves it 0.
    EXPECT_EQ(mike->GetNativeLines().GetLine(6)[3], 0) << "bars below the window of 25";
}

TEST_F(TechObjectTest, CopyTextHoldsPricesWithoutLinesAndEmptyFieldsForInvalidValues)
{
    DayRecord bar{};
    std::tie(bar.date, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume) =
        std::tuple(20240102, 1000, 1100, 900, 1050, 52500, 5000u);
    CTechAnalysisObj prices;
    // The row count comes from this call, as the text builder receives only a bar pointer. The
    // array passed in must hold at least that many bars.
    prices.AllocOutputLines(1);
    EXPECT_EQ(prices.BuildAllDataText(&bar),
              " 时  间  \t开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t\r\n"
              "20240102\t1000\t1100\t900\t1050\t5000\t52500\t\r\n");
    EXPECT_EQ(prices.CopyAllToClipboard(28719, 0), 0) << "no pane, no day data";

    UseCloses({10, 11});
    AddFormula("EXP", 1, "CLOSE;B:REF(CLOSE,1);");
    CTechAnalysisObj lines;
    BindAndCalculate(lines, "EXP", 2);
    DayRecord bars[2] = {bar, bar};
    bars[1].date = 20240103;
    // With lines bound the price columns give way to one column per line, with six decimals and no
    // formula prefix. The invalid value again leaves an empty field.
    EXPECT_EQ(lines.BuildAllDataText(bars),
              " 时  间  \tEXP\tB\t\r\n"
              "20240102\t10.000000\t\t\r\n"
              "20240103\t11.000000\t10.000000\t\r\n");
}
