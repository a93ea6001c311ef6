// Operators, names, calls and statements evaluated through compiled formulas.
#include "FormulaTestSupport.h"

#include <CalcParam.h>
#include <FormulaLine.h>
#include <FunExpresion.h>

#include <cmath>

namespace {
// Test series: A = 1, 2, 3; B = 10, invalid, 30, 40, 50; NEG = -1, -2.
SeriesValue* FillSeries(CalcParam* param, std::initializer_list<double> values, SeriesValue* result)
{
    param->SetResult(int32_t(values.size()), kInvalidValue);
    int32_t i = 0;
    for (double v : values)
        param->pResult[i++].value = v;
    result->value = kSeriesMarker;
    return result;
}
SeriesValue* SeriesA(SeriesValue* r, CExpression*, FunArgList*, CalcParam* p, int32_t*)
{
    return FillSeries(p, {1, 2, 3}, r);
}
SeriesValue* SeriesB(SeriesValue* r, CExpression*, FunArgList*, CalcParam* p, int32_t*)
{
    return FillSeries(p, {10, kInvalidValue, 30, 40, 50}, r);
}
SeriesValue* SeriesNeg(SeriesValue* r, CExpression*, FunArgList*, CalcParam* p, int32_t*)
{
    return FillSeries(p, {-1, -2}, r);
}
SeriesValue* Refuses(SeriesValue* r, CExpression*, FunArgList*, CalcParam*, int32_t* code)
{
    r->value = 42;
    *code = 0;
    return r;
}

class EvaluationTest : public FormulaEngineTest {
protected:
    void SetUp() override
    {
        FormulaEngineTest::SetUp();
        m_functions->SetAt("SA", new CFunExpresion(1, "SA", 0, &SeriesA));
        m_functions->SetAt("SB", new CFunExpresion(1, "SB", 0, &SeriesB));
        m_functions->SetAt("NEG", new CFunExpresion(1, "NEG", 0, &SeriesNeg));
        m_functions->SetAt("REFUSES", new CFunExpresion(1, "REFUSES", 0, &Refuses));
        auto* invalid = new CNumericValue;
        invalid->SetValue(kInvalidValue);
        m_namedValues->SetAt("INV", invalid);
    }

    struct Result {
        double number = kInvalidValue;
        std::vector<double> series;
        std::vector<int32_t> errors;
    };

    // Compiles text and evaluates its last output line once outside
    // reporting mode, as a chart does.
    Result Evaluate(const std::string& text)
    {
        CExpression formula;
        Result result;
        formula.Compile(text);
        result.errors = CompileErrorCodes();
        if (!formula.GetVariables() || !formula.GetVariables()->GetOrder())
            return result;
        CExpression* line = formula.GetVariables()->GetOrder()->back()->GetExp();
        CalcParam param(0u);
        result.number = line->Calc(line->GetRoot(), &param);
        for (int32_t i = 0; i < param.nCount; ++i)
            result.series.push_back(param.pResult[i].value);
        return result;
    }
};

constexpr double I = kInvalidValue;

TEST_F(EvaluationTest, Operators)
{
    struct Case {
        const char* text;
        double number;
        std::vector<double> series;
    };
    const Case cases[] = {
        {"3 + INV", I, {}},
        {"1 < INV", 0, {}},
        {"!0", 1, {}},
        {"!INV", 0, {}},
        {"!5", 0, {}},
        {"7/2", 3.5, {}},
        {"2^10", 1024, {}},
        {"|0-4|", 4, {}},
        {"1 OR 0", 1, {}},
        {"1 AND 0", 0, {}},
        {"2 <> 2", 0, {}},
        {"3 >= 3", 1, {}},
        {"-2+3", 1, {}},   // the minus takes its own operand
        {"-2^2", 4, {}},   // as -2*2 does
        {"5--2", 7, {}},
        {"SA + SB", kSeriesMarker, {11, I, 33, I, I}},  // the shorter array leaves an invalid tail
        {"SB * 2", kSeriesMarker, {20, I, 60, 80, 100}},
        {"2 - SA", kSeriesMarker, {1, 0, -1}},
        {"SB + INV", kSeriesMarker, {I, I, I, I, I}},    // never adds the invalid value itself
        {"SA / 0", kSeriesMarker, {I, I, I}},
        {"SA > 1", kSeriesMarker, {0, 1, 1}},
        {"!(SA - 2)", kSeriesMarker, {0, 1, 0}},
        {"SQRT(NEG)", kSeriesMarker, {I, I}},
        {"SA, SB", kSeriesMarker, {1, 2, 3, I, I}},      // the left array wins
        {"INV, 4", 4, {}},
        {"REFUSES", I, {}},                                // status 0 or more: invalid whatever it returned
        {"ADVANCE", 0, {}},                                // the shared zero handler
    };
    for (const Case& c : cases) {
        const Result r = Evaluate(c.text);
        EXPECT_TRUE(r.errors.empty()) << c.text;
        EXPECT_EQ(r.number, c.number) << c.text;
        EXPECT_EQ(r.series, c.series) << c.text;
    }
}

TEST_F(EvaluationTest, TangentOfSeriesAliasesAgree)
{
    const Result tg = Evaluate("TG(NEG)");
    const Result tan = Evaluate("TAN(NEG)");
    ASSERT_EQ(tg.series.size(), 2u);
    EXPECT_EQ(tg.series, tan.series);
    EXPECT_DOUBLE_EQ(tg.series[1], std::tan(-2.0));
}

TEST_F(EvaluationTest, ReportingModeRecordsConstantErrors)
{
    struct Case {
        const char* text;
        int32_t code;
    };
    for (const Case& c : {Case{"1/0", -1001}, Case{"SQRT(-1)", -1004}, Case{"LOGX(0)", -1004}}) {
        CExpression formula;
        EXPECT_EQ(formula.Compile(c.text), 1) << c.text;
        EXPECT_EQ(CompileErrorCodes(), std::vector<int32_t>{c.code}) << c.text;
    }
    // The same division outside reporting mode is silent.
    const Result r = Evaluate("X:=1;1/0");
    EXPECT_EQ(r.errors, std::vector<int32_t>{-1001});
    FreeCompileErrors();
    CExpression formula;
    ExpNode* division = nullptr;
    formula.Compile("1/0");
    division = formula.GetRoot();
    FreeCompileErrors();
    CalcParam quiet(0u);
    EXPECT_EQ(formula.Calc(division, &quiet), I);
    EXPECT_EQ(GetCompileErrorCount(), 0);
}

TEST_F(EvaluationTest, DeclarationOutsideCompilingDeclaresNothing)
{
    CExpression formula;
    ASSERT_EQ(formula.Compile("X:=1;"), 0);
    const int32_t before = formula.GetVariables()->GetCount();
    CalcParam param(CalcParam::kReportErrors);
    ASSERT_EQ(formula.GetRoot()->code, kOpAssign);
    EXPECT_EQ(formula.Calc(formula.GetRoot(), &param), I);
    EXPECT_EQ(formula.GetVariables()->GetCount(), before);
    EXPECT_EQ(GetCompileErrorCount(), 0);
}

TEST_F(EvaluationTest, OutputLineCalculationIntoGivenRange)
{
    CExpression formula;
    ASSERT_EQ(formula.Compile("7"), 0);
    FormulaLine line;
    line.SetSize(5);
    ASSERT_EQ(formula.CalcLine(&line, 0, 5, nullptr, nullptr), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line.values[i].value, 7);

    CExpression invalid;
    ASSERT_EQ(invalid.Compile("INV"), 0);
    line.values[2].value = 1;
    invalid.CalcLine(&line, 0, 5, nullptr, nullptr);
    EXPECT_EQ(line.values[2].value, 1);  // an invalid number leaves the values as they were
}
}  // namespace
