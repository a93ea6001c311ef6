// The built-in function table, the error texts, maps and name lookup.
#include "FormulaTestSupport.h"

#include <FunExpresion.h>

namespace {
class TablesTest : public FormulaEngineTest {};

TEST_F(TablesTest, RegistrationIsCompleteAndRepeatable)
{
    CExpressionMap* functions = m_functions.get();
    RegisterBuiltinFunctions(&functions);
    EXPECT_EQ(m_functions->GetCount(), 269);
    EXPECT_EQ(m_functions->GetOrder()->size(), 269u);
    int variable = 0;
    for (const auto& [name, value] : m_functions->GetEntries())
        variable += (value->flags & CValue::kVariableArgs) != 0;
    EXPECT_EQ(variable, 7);
    for (const char* name : {"PROFFIN", "PROFFINON", "STROUT", "DATETOSTR", "BLOCKCALC", "NUMTOSTR", "DLLINPUT"})
        EXPECT_TRUE(m_functions->Lookup(name)->flags & CValue::kVariableArgs) << name;

    struct Case {
        const char* name;
        uint16_t id;
        int16_t params;
        int32_t category;
    };
    for (const Case& c : {Case{"收盘价", 210, 0, 1}, Case{"MA", 246, 2, 3}, Case{"DRAWTEXT", 438, 4, 11},
                          Case{"TVSWAZ", 65535, 3, 0}, Case{"COLORRED", 415, 0, 13}, Case{"SQRT", 307, 1, 6}}) {
        auto* function = dynamic_cast<CFunExpresion*>(m_functions->Lookup(c.name));
        ASSERT_NE(function, nullptr) << c.name;
        EXPECT_EQ(function->GetId(), c.id) << c.name;
        EXPECT_EQ(function->GetParamCount(), c.params) << c.name;
        EXPECT_EQ(function->GetCategory(), c.category) << c.name;
    }
    EXPECT_EQ(FunctionCategoryOfId(205), 1);
    EXPECT_EQ(FunctionCategoryOfId(300), 6);
    EXPECT_EQ(FunctionCategoryOfId(500), 0);
}

TEST_F(TablesTest, FunctionHelpFormats)
{
    CFunExpresion three(1, "F3", 3, nullptr);
    std::string text;
    EXPECT_EQ(three.FormatHelp(text), 4);
    EXPECT_EQ(text, "F3( , , )");
    CFunExpresion one(1, "F1", 1, nullptr);
    EXPECT_EQ(one.FormatHelp(text), 4);
    EXPECT_EQ(text, "F1(  )");
    CFunExpresion none(1, "F0", 0, nullptr);
    EXPECT_EQ(none.FormatHelp(text), 3);
    EXPECT_EQ(text, "F0");
    EXPECT_EQ(none.GetHelp(), "");  // no help file bound
    EXPECT_EQ(none.GetHelpText(), "");
    double number = 1;
    EXPECT_EQ(none.Call(nullptr, nullptr, nullptr, number), 0);  // no handler
}

TEST_F(TablesTest, ErrorTexts)
{
    EXPECT_EQ(GetCompileErrorText(-1001), "被 0 除");
    EXPECT_EQ(GetCompileErrorText(-1038), "不能识别的周期");
    EXPECT_EQ(GetCompileErrorText(-1020), "");
    EXPECT_EQ(GetCompileErrorText(-1000), "");
    EXPECT_EQ(GetCompileErrorText(-999), "");
    EXPECT_EQ(GetCompileErrorText(-1039), "表达式过长或嵌套过深");
    EXPECT_EQ(GetCompileErrorText(-1040), "");
}

TEST_F(TablesTest, ErrorWindowIsToldOfEachError)
{
    std::vector<int32_t> seen;
    SetCompileErrorNotifier([&](HWND, CompileError* error) { seen.push_back(error->code); });
    AddCompileError(-1010, 0, 1, "A");  // no window registered: kept without a message
    SetErrorWindow(HWND(7));
    AddCompileError(-1013, 0, 1, "B");
    SetErrorWindow(HWND());
    SetCompileErrorNotifier(nullptr);
    EXPECT_EQ(seen, std::vector<int32_t>{-1013});
    EXPECT_EQ(GetCompileErrorCount(), 2);
}

TEST_F(TablesTest, MapKeysAndOrder)
{
    CExpressionMap formulas;
    auto add = [&](const char* name, uint8_t kind) {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(kind);
        auto* value = new CExpValue(formula);
        formulas.SetAt(value->GetKeyName(), value);
        return value;
    };
    add("MACD", 1);
    add("MACD", 2);
    EXPECT_NE(formulas.Lookup("1MACD"), nullptr);
    EXPECT_NE(formulas.Lookup("3MACD"), nullptr);
    // SetAt on a present key deletes the old object and drops it from the order.
    CExpValue* replacement = add("MACD", 1);
    EXPECT_EQ(formulas.GetOrder()->size(), 2u);
    EXPECT_EQ(formulas.GetOrder()->back(), replacement);
    CValue* selection = formulas.Lookup("3MACD");
    formulas.RemoveKey("3MACD");
    EXPECT_EQ(formulas.GetOrder()->size(), 2u);  // RemoveKey leaves the order array
    formulas.RemoveFromOrder(selection);
    delete selection;
    EXPECT_EQ(KindDigit(4), '2');
    EXPECT_EQ(KindDigit(17), '5');
    EXPECT_EQ(KindDigit(0), 0);
    FreeExpressionMap(&formulas, false);
}

TEST_F(TablesTest, MakeUniqueName)
{
    CExpressionMap map;
    EXPECT_EQ(MakeUniqueName("1MACD", "MACD", nullptr), "MACD");
    EXPECT_EQ(MakeUniqueName("1MACD", "MACD", &map), "MACD");
    map.SetAt("1MACD", new CNumericValue);
    map.SetAt("1MACD(1)", new CNumericValue);
    EXPECT_EQ(MakeUniqueName("1MACD", "MACD", &map), "MACD(2)");
    EXPECT_EQ(MakeUniqueName("", "NONE", &map), "NONE");
    map.SetAt("NONE", new CNumericValue);
    EXPECT_EQ(MakeUniqueName("", "NONE", &map), "NONE(1)");
    map.SetAt("NONE(1)", new CNumericValue);
    EXPECT_EQ(MakeUniqueName("", "NONE", &map), "NONE(2)");
    FreeExpressionMap(&map, false);
}

TEST_F(TablesTest, ParametersAndRenaming)
{
    CExpValue value(new CExpression);
    for (int i = 0; i < 3; ++i)
        value.AddParam(new CNumericValue);
    CExpressionMap* params = value.GetParamValues();
    for (const char* key : {"PARAM0", "PARAM1", "PARAM2"})
        EXPECT_NE(params->Lookup(key), nullptr) << key;
    EXPECT_EQ(params->GetOrder()->front(), params->Lookup("PARAM2"));

    auto* stored = AddSharedFormula("KDJ", CExpression::kTech, "K:CLOSE;");
    EXPECT_EQ(stored->Rename("kdj", m_formulas.get()), 1);
    EXPECT_EQ(stored->GetFormula()->GetName(), "KDJ");
    AddSharedFormula("RSI", CExpression::kTech, "R:CLOSE;");
    EXPECT_EQ(stored->Rename("rsi", m_formulas.get()), 2);
    EXPECT_EQ(stored->Rename("kd2", m_formulas.get()), 5);
    EXPECT_NE(m_formulas->Lookup("1KD2"), nullptr);
}

TEST_F(TablesTest, IdentifierLookupOrderAndArguments)
{
    auto* named = new CNumericValue;
    named->SetValue(9);
    m_namedValues->SetAt("ALPHA", named);
    CExpression formula;
    formula.AddVariable("ALPHA", new CExpValue(new CExpression));
    int kind = 0;
    EXPECT_EQ(LookupIdentifier(&formula, "alpha", kind), named);
    EXPECT_EQ(kind, 2);
    EXPECT_NE(LookupIdentifier(&formula, "ma", kind), nullptr);
    EXPECT_EQ(kind, 3);
    // A declared parameter named like a built-in series is the parameter.
    auto* length = new CNumericValue;
    length->SetValue(20);
    formula.AddParam("L", length);
    EXPECT_EQ(LookupIdentifier(&formula, "l", kind), length);
    EXPECT_EQ(kind, 6);

    ASSERT_EQ(formula.Compile("X:MAX(CLOSE+OPEN,HIGH);"), 0);
    ExpNode* call = formula.GetVariables()->Lookup("X")->GetExp()->GetRoot();
    ASSERT_EQ(call->code, kOpCall);
    FunArgList* args = static_cast<ExpFunCall*>(call->payload)->args;
    ASSERT_EQ(args->GetSize(), 2);
    EXPECT_EQ(args->GetAt(0)->code, kOpAdd);
    FunArgList single;
    CollectArguments(args->GetAt(0), &single);
    EXPECT_EQ(single.GetSize(), 1);
}
}  // namespace
