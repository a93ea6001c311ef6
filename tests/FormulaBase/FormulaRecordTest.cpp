// The formula record's copying, import and text services, and the small
// records around it.
#include "FormulaTestSupport.h"

#include <ExchangeRecords.h>
#include <UnionCondition.h>

namespace {
class FormulaRecordTest : public FormulaEngineTest {
protected:
    static CNumericValue* Param(double value, double low, double high)
    {
        auto* param = new CNumericValue;
        param->SetValue(value);
        param->SetMin(low);
        param->SetMax(high);
        return param;
    }
};

TEST_F(FormulaRecordTest, DefaultsAndCopy)
{
    CExpression empty;
    EXPECT_EQ(empty.GetPeriod(), 64);
    EXPECT_EQ(empty.GetFlags(), 16u);
    EXPECT_EQ(empty.GetKind(), 0);
    CExpression target;
    target.Copy(&empty);  // nothing: the source has no name
    EXPECT_EQ(target.GetSource(), "");

    CExpression source;
    source.SetName("SRC");
    source.SetKind(CExpression::kSystem);
    source.SetDescription("d");
    source.SetSource("X:CLOSE;");
    source.AddParam("N", Param(5, 1, 9));
    CExpression named;
    named.SetName("MINE");
    named.Copy(&source);
    EXPECT_EQ(named.GetName(), "MINE");
    EXPECT_EQ(named.GetKind(), CExpression::kSystem);
    EXPECT_EQ(named.GetDescription(), "d");
    EXPECT_EQ(named.GetParamCount(), 1);
    EXPECT_EQ(named.GetSource(), source.GetSource());  // not grown: it already ends in its NULs
    EXPECT_EQ(named.Compile(named.GetSource().c_str()), 0);
}

TEST_F(FormulaRecordTest, ImportFromForeignRecord)
{
    struct Case {
        int32_t type;
        uint8_t kind;
        uint32_t flags;
    };
    ForeignFormulaRecord::Param n{100, 1, 12, 0, "N"};
    const std::vector<const ForeignFormulaRecord::Param*> params = {&n};
    const char text[] = "X:CLOSE;";
    const ForeignFormulaRecord::LengthText source{int32_t(sizeof text - 1), text};
    for (const Case& c : {Case{4, 1, 16}, Case{3, 1, 8}, Case{2, 0, 0}, Case{5, 8, 0}, Case{0, 2, 0}}) {
        const ForeignFormulaRecord::Header header{0, c.type};
        ForeignFormulaRecord record;
        record.header = &header;
        record.params = &params;
        record.source = &source;
        CExpression formula;
        formula.ImportFromRecord(&record);
        EXPECT_EQ(formula.GetKind(), c.kind) << c.type;
        EXPECT_EQ(formula.GetFlags(), c.flags) << c.type;
        ASSERT_EQ(formula.GetParamCount(), 1);
        auto* value = dynamic_cast<CNumericValue*>(formula.GetOwnParams()->Lookup("N"));
        EXPECT_EQ(value->GetValue(), 12);
        EXPECT_EQ(value->GetMax(), 100);
        EXPECT_EQ(value->GetStep(), 0);
    }
}

TEST_F(FormulaRecordTest, ParameterPromptAndValues)
{
    CExpression formula;
    formula.AddParam("N", Param(12, 1, 100));
    formula.AddParam("M", Param(26, 2, 50));
    const std::vector<std::string> expected = {" 请设置计算参数：", "N:Param#1(100-1)", "M:Param#2(50-2)"};
    EXPECT_EQ(formula.BuildParamPrompt(), expected);
    EXPECT_EQ(CExpression::FormatParamValues(&formula), "12,26");
    ASSERT_EQ(formula.Compile("A:MA(CLOSE,N);B:MA(CLOSE,M);"), 0);
    EXPECT_EQ(formula.GetFirstLineParamText(), "12,26");
}

TEST_F(FormulaRecordTest, SearchText)
{
    CExpression formula;
    formula.SetName("ABC");
    formula.SetKind(CExpression::kTech);
    formula.SetFullName("full");
    formula.SetSource("X:CLOSE;");
    std::string out;
    EXPECT_FALSE(formula.GetSearchText("abc", CExpression::kSearchSource, out));
    EXPECT_TRUE(formula.GetSearchText("close", CExpression::kSearchSource, out));
    EXPECT_EQ(out, "1ABC公式全名full公式描述公式注释参数精灵X:CLOSE;公式表达式");
}

TEST_F(FormulaRecordTest, ConditionItemTexts)
{
    EXPECT_EQ(GetPeriodType("周线"), 7);
    EXPECT_EQ(GetPeriodType("unknown"), 6);
    int index = 0;
    EXPECT_EQ(GetPeriodName(64, &index), "");
    EXPECT_EQ(index, -1);
    UnionItem item;
    item.formulaName = "PICK";
    item.kind = 2;
    item.period = 6;
    AddSharedFormula("PICK", CExpression::kExplorer, "CLOSE>OPEN;");
    std::string text;
    item.GetText(text, "条件选股");
    EXPECT_EQ(text, "[日线]条件选股:PICK");
    item.GetText(text, nullptr);
    EXPECT_EQ(text, "");
}

TEST_F(FormulaRecordTest, DragDataText)
{
    DragDataRecord record;
    EXPECT_EQ(record.command, -1);
    EXPECT_EQ(record.text[0], 0);
    record.SetText(std::string(300, 'x'));
    EXPECT_EQ(std::string(record.text), std::string(255, 'x'));
}
}  // namespace
