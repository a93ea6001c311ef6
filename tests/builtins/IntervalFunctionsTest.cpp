// The interval functions: one number over the bars of the formula's own data
// source.
#include "ExpectedSeries.h"

#include <ExpNode.h>

namespace {
class IntervalFunctionsTest : public BuiltinTest {
protected:
    // Evaluates text with the formula's own data source set to own and the
    // calculation's to another one.
    Evaluation EvaluateOver(const std::string& text, CKxDataSource* own, int32_t* code = nullptr)
    {
        auto other = Closes({99, 98});
        CExpression* line = Compiled(text);
        DataSourceHolder holder;
        holder.pDataSource = own;
        line->SetDataSourceHolder(own ? &holder : nullptr);
        CalcParam param(0u);
        param.pDataSource = other.get();
        Evaluation evaluation;
        evaluation.number = line->Calc(line->GetRoot(), &param);
        if (code) {
            // The call's own code: the interval dates answer -30000.
            auto* call = static_cast<ExpFunCall*>(line->GetRoot()->payload);
            double number = 0;
            *code = call->function->Call(line, call->args, &param, number);
        }
        line->SetDataSourceHolder(nullptr);
        return evaluation;
    }
};

TEST_F(IntervalFunctionsTest, StrengthOfTheLastCloses)
{
    auto rising = Closes({10, 11, 10, 12, 13});
    EXPECT_DOUBLE_EQ(EvaluateOver("QIANGDU(5,1,1)", rising.get()).number, 60);
    EXPECT_DOUBLE_EQ(EvaluateOver("QIANGDU(2,1,1)", rising.get()).number, 100);
    auto flat = Closes({10, 10, 10});
    EXPECT_EQ(EvaluateOver("QIANGDU(5,1,1)", flat.get()).number, I);
    // A count that is not written as a number reads as 0: no closes at all.
    EXPECT_EQ(EvaluateOver("QIANGDU(C,1,1)", rising.get()).number, I);
}

TEST_F(IntervalFunctionsTest, IntervalValues)
{
    auto bars = MakeBars({{kSeriesOpen, {5, 6, 7}},
                          {kSeriesClose, {6, 7, 8}},
                          {kSeriesHigh, {I, 9, 8}},
                          {kSeriesLow, {I, I, I}},
                          {kSeriesVolume, {I, I, I}},
                          {kSeriesAmount, {1, I, 2}},
                          {kSeriesDate, {20240102, 20240103, 20240104}}});
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"BETWEENOPEN", 5},  {"BETWEENCLOSE", 8}, {"BETWEENHIGH", 9},          {"BETWEENLOW", I},
        {"BETWEENVOL", 0},   {"BETWEENAMOUNT", 3}, {"BETWEENBEGINDATE", 20240102}, {"BETWEENENDDATE", 20240104},
        {"CENTERPRICE", I},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateOver(c.text, bars.get()).number, c.expected) << c.text;
    int32_t code = 0;
    EvaluateOver("BETWEENENDDATE", bars.get(), &code);
    EXPECT_EQ(code, -30000);
    // Without a data source of its own the formula gets nothing, whatever the
    // calculation carries.
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateOver(c.text, nullptr).number, I) << c.text;
}

TEST_F(IntervalFunctionsTest, AverageVolumeRatio)
{
    // Bar 6 trades twice the mean of the five bars before it; the earlier
    // bars have no ratio.
    auto bars = MakeBars({{kSeriesVolume, {10, 10, 10, 10, 10, 10, 20}}});
    EXPECT_DOUBLE_EQ(EvaluateOver("LIANGBIFUDU(7,1)", bars.get()).number, 2);
    EXPECT_EQ(EvaluateOver("LIANGBIFUDU(1,1)", Closes({1}).get()).number, I);
}
}  // namespace
