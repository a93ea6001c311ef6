// Compiling formula texts: errors, full-width forms, declarations and outputs.
#include "DataSourceFixture.h"
#include "FormulaTestSupport.h"

#include <FormulaLine.h>

namespace {
// Fixture for compiler tests; those that calculate closes call BindClose first, the others need no
// price data.
class CompilerTest : public FormulaEngineTest {
protected:
    // The engine holds no price handlers: these tests bind CLOSE to one that
    // lends the data source's close series, as the built-in library does.
    void BindClose()
    {
        // The registration takes the address of a map pointer, hence the local variable. The
        // lookup answers null for every name but CLOSE, so no other function gets a handler here.
        CExpressionMap* functions = m_functions.get();
        RegisterBuiltinFunctions(&functions, [](const char* name) -> BuiltinHandler {
            return std::string(name) == "CLOSE" ? &LendClose : nullptr;
        });
    }

    // Handles both calculation modes: for one bar it returns that bar's close, otherwise it lends
    // the whole series through param and returns the series marker.
    static SeriesValue* LendClose(SeriesValue* result, CExpression* formula, FunArgList*, CalcParam* param, int32_t*)
    {
        CKxDataSource* dataSource = GetCalcDataSource(param, formula);
        SeriesValue* close = dataSource ? dataSource->GetSeries(kSeriesClose) : nullptr;
        // Set before any early return, so a missing data source, a missing series or an index out
        // of range all give the invalid value.
        result->value = kInvalidValue;
        if (!close)
            return result;
        if (param->TestFlag(CalcParam::kOneBar)) {
            if (param->nIndex >= 0 && param->nIndex < dataSource->GetBarCount())
                result->value = close[param->nIndex].value;
            return result;
        }
        // Lends the array without copying: it stays the property of the data source, which must
        // outlive the use of the result.
        param->BorrowResult(close, dataSource->GetBarCount());
        result->value = kSeriesMarker;
        return result;
    }
};

// Each text must give its listed codes first and in that order.
TEST_F(CompilerTest, ErrorTable)
{
    // The quoted cases need this formula to exist: "KDJ.Q" is to fail for its unknown line Q, not
    // for an unknown formula.
    AddSharedFormula("KDJ", CExpression::kTech, "K:CLOSE;D:OPEN;");
    struct Case {
        const char* text;
        std::vector<int32_t> codes;
    };
    const Case cases[] = {
        {"12:=3", {-1012}},
        {"5 6", {-1013, -1034}},
        {"(1)(2)", {-1013, -1034}},
        {"\"KDJ.K#YEAR\"", {-1038}},
        {"\"KDJ.K", {-1036}},
        {"MA(CLOSE)", {-1012}},
        {"X:=1;X:=2;", {-1031}},
        {"", {-1034}},
        {"3*-2", {-1016}},          // no unary minus after '*'
        {"1+", {-1014}},
        {"(1", {-1021}},
        {"|1", {-1023}},
        {"1>", {-1024}},
        {"1,", {-1025}},
        {"X:=", {-1028}},
        {"X:", {-1029}},
        {"UNKNOWNNAME", {-1010}},
        {"1 /* open", {-1033}},
        {"\"KDJ.Q\"", {-1037}},
        {"BK_VOL", {-1010, -1013}},  // a word ends at '_'
    };
    // Parsing stops at the first error; -1013 and -1034 may follow it.
    for (const Case& c : cases) {
        CExpression formula;
        formula.Compile(c.text);
        const std::vector<int32_t> codes = CompileErrorCodes();
        // The error list belongs to the latest compilation and not to the formula object, so it is
        // read before the next text is compiled.
        ASSERT_FALSE(codes.empty()) << c.text;
        // Only as many codes as the case lists are compared. If the compiler reported fewer, the
        // lengths differ and the check fails as well.
        EXPECT_EQ(std::vector<int32_t>(codes.begin(), codes.begin() + std::min(codes.size(), c.codes.size())), c.codes)
            << c.text;
        for (size_t i = c.codes.size(); i < codes.size(); ++i)
            EXPECT_TRUE(codes[i] == -1013 || codes[i] == -1034) << c.text;
    }
}

TEST_F(CompilerTest, ErrorPositionsAndTexts)
{
    CExpression formula;
    formula.Compile("A:=1; 12:=3");
    ASSERT_GE(GetCompileErrorCount(), 1);
    const CompileError* error = GetCompileError(0);
    // Positions count from 0 and the end is exclusive: in "A:=1; 12:=3" the token 12 takes up 6
    // and 7, so the range is 6 to 8.
    EXPECT_EQ(error->position, 6);
    EXPECT_EQ(error->endPosition, 8);
    EXPECT_EQ(error->GetMessage(), "\" 12 \"为非法字符! (\" 12 \"前面必须有字母)");
    // The general text for a code is separate from the error's own message. Code -1012 also covers
    // calls such as MA(CLOSE), so only the message names the offending token.
    EXPECT_EQ(GetCompileErrorText(error->code), "函数参数错误");
}

// Full-width letters, digits and signs, as well as the Chinese word for "and", must compile like
// their ASCII forms. Each pair is compared by its number of output variables.
TEST_F(CompilerTest, FullWidthFormsActAsAscii)
{
    struct Case {
        const char* fullWidth;
        const char* ascii;
    };
    const Case cases[] = {
        {"X：＝３．５；Y：X＊２；", "X:=3.5;Y:X*2;"},
        {"Y：ＭＡ（ＣＬＯＳＥ，５）；", "Y:MA(CLOSE,5);"},
        {"CLOSE>OPEN AND VOL>0", "CLOSE>OPEN and VOL>0"},
        {"CLOSE>OPEN 并且 VOL>0", "CLOSE>OPEN && VOL>0"},
    };
    for (const Case& c : cases) {
        CExpression a, b;
        EXPECT_EQ(a.Compile(c.fullWidth), 0) << c.fullWidth;
        EXPECT_EQ(b.Compile(c.ascii), 0) << c.ascii;
        int16_t outputsA = 0, outputsB = 0;
        EXPECT_EQ(CountOutputVariables(a.GetVariables(), &outputsA), CountOutputVariables(b.GetVariables(), &outputsB));
        EXPECT_EQ(outputsA, outputsB);
    }
    CExpression formula;
    // Declares the name in full-width letters and uses it in ASCII. That compiles only if both
    // spellings become the same key, which the lookup confirms.
    ASSERT_EQ(formula.Compile("ＭＡ５:＝3;Y:MA5+1;"), 0);
    EXPECT_NE(formula.GetVariables()->Lookup("MA5"), nullptr);
    CExpression andName;
    EXPECT_EQ(andName.Compile("ANDX:=1;ANDX;"), 0);  // a word that starts with AND is a name
}

// An unnamed output is kept under a NONE key and marked by a flag, while its output record has an
// empty name, so the placeholder does not reach the caller.
TEST_F(CompilerTest, NamedAndUnnamedOutputs)
{
    CExpression named;
    ASSERT_EQ(named.Compile("MA5:MA(CLOSE,5);"), 0);
    std::string params;
    std::vector<OutputLineRecord> lines;
    ASSERT_EQ(named.GetOutputLines(params, lines), 1);
    EXPECT_STREQ(lines[0].name, "MA5");
    EXPECT_EQ(lines[0].style, 0x200000u);

    CExpression unnamed;
    ASSERT_EQ(unnamed.Compile("MA(CLOSE,5)"), 0);
    ASSERT_NE(unnamed.GetVariables()->Lookup("NONE"), nullptr);
    EXPECT_TRUE(unnamed.GetVariables()->Lookup("NONE")->flags & CValue::kUnnamedOutput);
    // Emptied before reuse so that lines[0] can only be the unnamed formula's record.
    lines.clear();
    ASSERT_EQ(unnamed.GetOutputLines(params, lines), 1);
    EXPECT_STREQ(lines[0].name, "");

    CExpression several;
    ASSERT_EQ(several.Compile("CLOSE;OPEN;HIGH;"), 0);
    // The first unnamed output has no number; the count in brackets starts with the second.
    for (const char* key : {"NONE", "NONE(1)", "NONE(2)"})
        EXPECT_NE(several.GetVariables()->Lookup(key), nullptr) << key;
}

// The last style item may be ended by a semicolon or by the end of the text; both must attach the
// same items to MA5.
TEST_F(CompilerTest, StyleItemsAttachWithOrWithoutFinalSemicolon)
{
    for (const char* text : {"MA5:MA(CLOSE,5),COLORRED,LINETHICK2X;", "MA5:MA(CLOSE,5),COLORRED,LINETHICK2X"}) {
        // Style items are looked up by name when the text is compiled, so the width 2 has to be in
        // the map before Compile. Each pass puts in a fresh value.
        m_namedValues->SetAt("LINETHICK2X", [] {
            auto* width = new CNumericValue;
            width->SetValue(2);
            return width;
        }());
        CExpression formula;
        ASSERT_EQ(formula.Compile(text), 0) << text;
        auto* line = dynamic_cast<CExpValue*>(formula.GetVariables()->Lookup("MA5"));
        ASSERT_NE(line->GetParamValues(), nullptr) << text;
        std::string params;
        std::vector<OutputLineRecord> records;
        ASSERT_EQ(formula.GetOutputLines(params, records), 1);
        EXPECT_EQ(records[0].style, 0x200000u);  // COLORRED answers 0 until its handler lands
        EXPECT_EQ(records[0].style2, 2) << text;  // items in source order
    }
}

// Declaring X twice within one text is error -1031. Compiling the same text again must not run
// into that, so earlier declarations have to be gone first.
TEST_F(CompilerTest, RecompileClearsEarlierDeclarations)
{
    CExpression formula;
    ASSERT_EQ(formula.Compile("X:=1;Y:X;"), 0);
    EXPECT_EQ(formula.Recompile(), 0);
    EXPECT_EQ(formula.Compile("X:=1;Y:X;"), 0);
    CExpression never;
    // A formula that was never compiled has nothing to redo: the result is 0 and there is still no
    // tree.
    EXPECT_EQ(never.Recompile(), 0);
    EXPECT_EQ(never.GetRoot(), nullptr);
}

TEST_F(CompilerTest, CommentsAndCallArguments)
{
    CExpression formula;
    EXPECT_EQ(formula.Compile("X:CLOSE; // last line without its end"), 0);
    EXPECT_EQ(formula.Compile("{ mixed */ X:CLOSE;"), 0);
    EXPECT_EQ(formula.Compile("X:ABS(CLOSE,OPEN);"), 0);  // the pair is ABS's single argument
    EXPECT_EQ(formula.Compile("X:STROUT(1,2,3);"), 0);    // at least one argument
}

TEST_F(CompilerTest, UnaryMinusDeclaration)
{
    DataSourceFixture host;
    CExpression formula;
    // The minus binds to the 1 alone: (-1) + 2 = 1, whereas negating the whole sum would give -3.
    ASSERT_EQ(formula.Compile("X:=-1+2;"), 0);
    auto* x = formula.GetVariables()->Lookup("X");
    EXPECT_EQ(x->GetValue(nullptr), 1);
}

// Line A of LOOP refers to itself. Compiling a reference to it must end with an error instead of
// following the loop for ever.
TEST_F(CompilerTest, SelfReferenceEndsInAnError)
{
    AddSharedFormula("LOOP", CExpression::kTech, "A:\"LOOP.A\";");
    CExpression formula;
    EXPECT_GT(formula.Compile("B:\"LOOP.A\";"), 0);
}

TEST_F(CompilerTest, FormulaReferenceComputesTheReferencedLine)
{
    BindClose();
    DataSourceFixture host;
    auto dataSource = host.MakeDataSource("600000");
    AddSharedFormula("TWO", CExpression::kTech, "A:CLOSE;B:A*2;");
    CExpression formula;
    ASSERT_EQ(formula.Compile("R:\"TWO.B\";"), 0);
    CalcParam param(0u);
    param.pDataSource = dataSource.get();
    CExpression* line = formula.GetVariables()->Lookup("R")->GetExp();
    line->Calc(line->GetRoot(), &param);
    // Checked with ASSERT because the next line reads the result array.
    ASSERT_EQ(param.nCount, DataSourceFixture::kDays);
    EXPECT_DOUBLE_EQ(param.pResult[0].value, 2 * 10.05);

    CalcParam oneBar(CalcParam::kOneBar);
    oneBar.pDataSource = dataSource.get();
    oneBar.nIndex = 1;
    EXPECT_DOUBLE_EQ(line->Calc(line->GetRoot(), &oneBar), 2 * 10.15);
}
}  // namespace

namespace {
// Brackets and minus signs cost a level of nesting each, so 5000 of them are refused with an
// error.
TEST_F(CompilerTest, DeepNestingIsRefusedNotRecursedInto)
{
    CExpression formula;
    EXPECT_GT(formula.Compile(std::string(5000, '(') + "1" + std::string(5000, ')')), 0);
    EXPECT_GT(formula.Compile(std::string(5000, '-') + "1"), 0);
    EXPECT_EQ(formula.Compile("X:" + std::string(5000, '!') + "1;"), 0);  // a run of NOTs is no recursion
}

// Only whether the run is odd or even matters, but the result must stay a truth value: !!5 is 1,
// not 5, so pairs of NOT cannot simply be dropped.
TEST_F(CompilerTest, RunsOfNotFoldWithoutChangingTheValue)
{
    for (const auto& [run, value] : {std::pair{1, 0.0}, {2, 1.0}, {3, 0.0}, {40001, 0.0}, {40000, 1.0}}) {
        CExpression formula;
        ASSERT_EQ(formula.Compile(std::string(size_t(run), '!') + "5"), 0) << run;
        CalcParam param(CalcParam::kOneBar);
        EXPECT_DOUBLE_EQ(formula.Calc(formula.GetRoot(), &param), value) << run;
    }
}

// The calculation is given 000001's data source, yet the code before the dollar sign decides whose
// close is read.
TEST_F(CompilerTest, DollarCallReadsTheNamedSecurity)
{
    BindClose();
    DataSourceFixture host;
    auto shown = host.MakeDataSource("000001");
    CExpression formula;
    ASSERT_EQ(formula.Compile("X:\"600000$CLOSE\";"), 0);
    CExpression* line = formula.GetVariables()->Lookup("X")->GetExp();
    CalcParam param(0u);
    param.pDataSource = shown.get();
    EXPECT_EQ(line->Calc(line->GetRoot(), &param), kSeriesMarker);
    ASSERT_EQ(param.nCount, DataSourceFixture::kDays);
    EXPECT_DOUBLE_EQ(param.pResult[0].value, 10.05);  // 600000's close, not 000001's 20.05
}
}  // namespace

namespace {
// A chain of n terms joined by op builds a tree n levels high.
std::string OperatorChain(const char* term, const char* op, int terms)
{
    // Three terms "1" joined by "+" give "1+1+1"; the text starts with one term, so the loop adds
    // one fewer than asked for.
    std::string text = term;
    for (int i = 1; i < terms; ++i)
        text.append(op).append(term);
    return text;
}

// Checks both sides of the limit for each operator: kMaxTreeHeight terms compile, one more fails
// with kErrTooDeep as the first error and leaves no partial tree behind. " OR " carries spaces
// because a word operator has to stand apart from its operands.
TEST_F(CompilerTest, TreeHeightIsBoundedWhereTheCompilerBuildsNodes)
{
    for (const char* op : {"+", "*", "^", ">", "&&", " OR ", ",", ";"}) {
        CExpression atLimit;
        EXPECT_EQ(atLimit.Compile(OperatorChain("1", op, kMaxTreeHeight)), 0) << op;
        CExpression overLimit;
        EXPECT_GT(overLimit.Compile(OperatorChain("1", op, kMaxTreeHeight + 1)), 0) << op;
        EXPECT_EQ(CompileErrorCodes().front(), kErrTooDeep) << op;
        EXPECT_EQ(overLimit.GetRoot(), nullptr) << op;
    }

    // A tree at the full height must also be calculable, not just compile; adding kMaxTreeHeight
    // ones gives kMaxTreeHeight.
    CExpression sum;
    ASSERT_EQ(sum.Compile(OperatorChain("1", "+", kMaxTreeHeight)), 0);
    CalcParam param(CalcParam::kOneBar);
    EXPECT_DOUBLE_EQ(sum.Calc(sum.GetRoot(), &param), kMaxTreeHeight);

    // The crashing inputs: a hundred thousand terms are refused, not recursed into.
    for (const auto& [term, op] : {std::pair{"1", "+"}, {"C", ">"}, {"-1", "-"}, {"ABS(1)", "*"}}) {
        CExpression huge;
        EXPECT_GT(huge.Compile(OperatorChain(term, op, 100000)), 0) << op;
        EXPECT_EQ(CompileErrorCodes().front(), kErrTooDeep) << op;
    }
}

// Evaluation has a depth bound of its own, so it does not depend on the compiler having limited
// the tree.
TEST_F(CompilerTest, EvaluationOfATreeBuiltElsewhereStopsAtTheDepthBound)
{
    // A tree that never passed the compiler, far higher than any it accepts.
    auto number = [] {
        auto* node = new ExpNode;
        node->code = kOpNumber;
        node->number = 1;
        return node;
    };
    // The single number is the first level and each pass puts an addition on top with the old root
    // on its left, so the finished tree is 5 * kMaxTreeHeight levels high.
    ExpNode* root = number();
    for (int level = 1; level < 5 * kMaxTreeHeight; ++level) {
        auto* add = new ExpNode;
        add->code = kOpAdd;
        add->left = root;
        add->right = number();
        root = add;
    }
    CExpression formula;
    CalcParam param(CalcParam::kOneBar);
    // Past the bound the whole result is the invalid value, not the sum of the part that was
    // reached.
    EXPECT_EQ(formula.Calc(root, &param), kInvalidValue);
    // The tree was only passed to Calc and never given to the formula, so the test frees it. The
    // check above is an EXPECT so that a failure still gets here.
    FreeTree(root);
}
}  // namespace
