// Operators, names, calls and statements evaluated through compiled formulas.
#include "FormulaTestSupport.h"

#include <CalcParam.h>
#include <FormulaLine.h>
#include <FunExpresion.h>

#include <cmath>
#include <cstring>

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
// Series with the numbers the element-wise rules treat apart, nine bars so
// that one is left after the pairs.
const double kSpecial[] = {1, kInvalidValue, 0, -0.0, std::nan(""), INFINITY, -3, 2.5, kInvalidValue};
const double kOther[] = {2, 3, 0, 0, 1, INFINITY, -3, kInvalidValue, 4};
SeriesValue* SeriesX(SeriesValue* r, CExpression*, FunArgList*, CalcParam* p, int32_t*)
{
    return FillSeries(p, {kSpecial[0], kSpecial[1], kSpecial[2], kSpecial[3], kSpecial[4], kSpecial[5], kSpecial[6],
                          kSpecial[7], kSpecial[8]}, r);
}
SeriesValue* SeriesY(SeriesValue* r, CExpression*, FunArgList*, CalcParam* p, int32_t*)
{
    return FillSeries(p, {kOther[0], kOther[1], kOther[2], kOther[3], kOther[4], kOther[5], kOther[6], kOther[7],
                          kOther[8]}, r);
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
        m_functions->SetAt("SX", new CFunExpresion(1, "SX", 0, &SeriesX));
        m_functions->SetAt("SY", new CFunExpresion(1, "SY", 0, &SeriesY));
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
// Every element-wise operator against its rule for one pair of numbers, at
// every bar: between two series (written in place of the left one's array),
// and between a series and a number on either side.
TEST_F(EvaluationTest, ElementWiseOperatorsFollowTheirRuleAtEveryBar)
{
    struct Operator {
        const char* text;
        double (*rule)(double, double);
    };
    const Operator operators[] = {
        {"+", [](double a, double b) { return a + b; }},
        {"-", [](double a, double b) { return a - b; }},
        {"*", [](double a, double b) { return a * b; }},
        {"/", [](double a, double b) { return a / b; }},
        {"<", [](double a, double b) { return a < b ? 1.0 : 0.0; }},
        {">", [](double a, double b) { return a > b ? 1.0 : 0.0; }},
        {"=", [](double a, double b) { return a == b ? 1.0 : 0.0; }},
        {"<=", [](double a, double b) { return a <= b ? 1.0 : 0.0; }},
        {">=", [](double a, double b) { return a >= b ? 1.0 : 0.0; }},
        {"<>", [](double a, double b) { return a != b ? 1.0 : 0.0; }},
        {" OR ", [](double a, double b) { return a != 0 || b != 0 ? 1.0 : 0.0; }},
        {" AND ", [](double a, double b) { return a != 0 && b != 0 ? 1.0 : 0.0; }},
    };
    const auto expected = [](const Operator& op, double a, double b, bool division) {
        return IsInvalidValue(a) || IsInvalidValue(b) || (division && b == 0) ? kInvalidValue : op.rule(a, b);
    };
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); };
    for (const Operator& op : operators) {
        const bool division = std::string(op.text) == "/";
        struct Form {
            std::string text;
            const double* left;
            const double* right;
            double number;
        };
        const Form forms[] = {
            {std::string("SX") + op.text + "SY", kSpecial, kOther, 0},
            {std::string("SX") + op.text + "0", kSpecial, nullptr, 0},
            {std::string("2") + op.text + "SY", nullptr, kOther, 2},
        };
        for (const Form& form : forms) {
            const Result r = Evaluate(form.text);
            ASSERT_EQ(r.series.size(), 9u) << form.text;
            for (size_t i = 0; i < 9; ++i) {
                const double a = form.left ? form.left[i] : form.number, b = form.right ? form.right[i] : form.number;
                const double want = expected(op, a, b, division);
                EXPECT_TRUE(same(r.series[i], want)) << form.text << " bar " << i << ": " << r.series[i];
            }
        }
    }
}
}  // namespace
