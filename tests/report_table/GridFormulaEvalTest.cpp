#include "FormulaTestSupport.h"
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <PublicData.h>
#include <kxplat/MessageMap.h>

#include <utility>

namespace {

// Records the progress codes a run sends and lends it a keep-running flag.
class ProgressOwner : public CWnd {
public:
    ProgressOwner() { EXPECT_TRUE(CreateEx(0, nullptr, "progress", WS_POPUP, 0, 0, 10, 10, HWND(), 0)); }
    ~ProgressOwner() override { DestroyWindow(); }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == RegisterWindowMessage("QUOR_DOWNLOADDATA_MSG") && wParam == 2) {
            const auto* progress = reinterpret_cast<const DownloadProgress*>(lParam);
            codes.push_back(progress->code);
            return progress->code == DownloadProgress::kOpen ? reinterpret_cast<LRESULT>(&keepRunning) : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> codes;
    int32_t keepRunning = 0;
};

// Formulas compiled by the real engine in the program's formula map.
class GridFormulaEvalTest : public FormulaEngineTest {
protected:
    void SetUp() override
    {
        FormulaEngineTest::SetUp();
        m_savedFormulas = std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_formulas));
        ResetReportFieldDictionary();
        CreateGridIn(table, host, 600, 300);
        TableStateInfo state;
        state.flags = TableStateInfo::kNewColumnSet;
        state.setName = "缺省";
        table.ApplyTableState(state);
    }
    void TearDown() override
    {
        table.DestroyWindow();
        m_formulas = std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_savedFormulas));
        FormulaEngineTest::TearDown();
    }

    // The shared formula map now lives in the settings object.
    CExpression* AddFormula(const std::string& name, const std::string& source)
    {
        std::swap(m_formulas, GetPublicData()->m_pFormulaMap);
        CExpValue* value = AddSharedFormula(name, CExpression::kTech, source);
        std::swap(m_formulas, GetPublicData()->m_pFormulaMap);
        return value->GetExp();
    }
    // A named value the formulas can give as a drawing attribute.
    void AddNamedNumber(const std::string& name, double number)
    {
        auto* value = new CNumericValue;
        value->SetValue(number);
        m_namedValues->SetAt(name, value);
    }

    std::vector<int> Fields()
    {
        std::vector<int> fields;
        for (ReportColumn* column : table.m_arColumns)
            fields.push_back(column->m_nFieldId);
        return fields;
    }

    GridHostWnd host;
    TestTable table{{kFieldCode, kFieldName, 10049}};
    std::unique_ptr<CExpressionMap> m_savedFormulas;
};

TEST_F(GridFormulaEvalTest, VisibleOutputsBecomeColumnsAndRefLineNever)
{
    CExpression* macd = AddFormula("MACD", "DIF:CLOSE;REFLINE:CLOSE;DEA:OPEN;HIDDEN:=HIGH;");
    macd->SetDescription("平滑异同");
    for (const auto& [name, number] : {std::pair{"SHORT", 12.0}, std::pair{"RATE", 0.125}}) {
        auto* param = new CNumericValue;
        param->SetValue(number);
        macd->AddParam(name, param);
    }
    ASSERT_TRUE(table.LoadFormula("macd", 1));
    const std::vector<int> fields = Fields();
    ASSERT_EQ(fields.size(), 4u) << "the last fixed column makes way for the indicators";
    EXPECT_EQ(fields[2], 11324);
    EXPECT_EQ(fields[3], 11325);
    EXPECT_EQ(table.GetColumnInfoById(11324)->strText, "DIF");
    EXPECT_EQ(table.GetColumnInfoById(11325)->strText, "DEA");
    EXPECT_EQ(*table.GetColumnInfoById(11324)->pStyle & 0xE0000u, 0x80000u);
    EXPECT_EQ(table.m_Titles.text1, "macd");
    EXPECT_EQ(table.m_Titles.text2, "平滑异同");
    EXPECT_EQ(table.m_Titles.text3, "(12,0.125)");
    EXPECT_EQ(table.m_Titles.nParam1 & (CGridFormulaEval::kTitleDescribed | CGridFormulaEval::kTitleMissing),
              CGridFormulaEval::kTitleDescribed);

    AddFormula("QUIET", "A:=CLOSE;B:=OPEN;");
    EXPECT_FALSE(table.LoadFormula("QUIET", 1));
    EXPECT_TRUE(table.m_Lines.empty());
    EXPECT_EQ(Fields(), (std::vector<int>{kFieldCode, kFieldName, 10049}));
    EXPECT_FALSE(table.LoadFormula("", 1));
    EXPECT_FALSE(table.LoadFormula("MACD", 3));
}

TEST_F(GridFormulaEvalTest, LineAttributesOutOfRangeBecomeZero)
{
    const std::pair<const char*, double> numbers[] = {{"NOINDEX", -1}, {"NOCOLOUR", -1}, {"BLUE", 0x123456},
                                                      {"STYLE5", 5},   {"STYLE6", 6},    {"WIDTH10", 10},
                                                      {"WIDTH11", 11}, {"INDEX2", 2},    {"INDEX3", 3}};
    for (const auto& [name, number] : numbers)
        AddNamedNumber(name, number);
    AddFormula("X", "L1:CLOSE,NOINDEX,BLUE,STYLE6,WIDTH11;L2:CLOSE,INDEX2,NOCOLOUR,STYLE5,WIDTH10;L3:CLOSE,INDEX3;");
    ASSERT_TRUE(table.LoadFormula("X", 1));
    ASSERT_EQ(table.m_Lines.size(), 3u);
    EXPECT_EQ(table.GetLine(0)->nParam1, 0);
    EXPECT_EQ(table.GetLine(0)->nParam2, 0);
    EXPECT_EQ(table.GetLine(0)->colour, 0x123456);
    EXPECT_EQ(table.GetLine(1)->index, 2);
    EXPECT_EQ(table.GetLine(1)->nParam1, 5);
    EXPECT_EQ(table.GetLine(1)->nParam2, 10);
    EXPECT_EQ(table.GetLine(2)->colour, 0xFFFFFF) << "fewer than two attributes: the default colour";
}

TEST_F(GridFormulaEvalTest, MissingFormulaIsLookedUpAgainAtTheNextRun)
{
    AddFormula("OLD", "A:CLOSE;");
    ASSERT_TRUE(table.LoadFormula("OLD", 1));
    ASSERT_EQ(table.m_Lines.size(), 1u);

    EXPECT_TRUE(table.LoadFormula("LATER", 1));
    EXPECT_TRUE(table.m_Titles.nParam1 & CGridFormulaEval::kTitleMissing);
    EXPECT_TRUE(table.m_Lines.empty()) << "no line of the earlier formula under the new name";
    EXPECT_EQ(table.GetColumnInfoById(11324), nullptr);

    AddFormula("LATER", "FAST:OPEN;SLOW:CLOSE;");
    table.m_evaluateOutput = [](FormulaLine&, int, const StockCodeInfo*) {};
    auto stock = MakeStock(0x1101, "600000");
    table.Evaluate(stock.get(), 0, kRunSingle);
    EXPECT_FALSE(table.m_Titles.nParam1 & CGridFormulaEval::kTitleMissing);
    ASSERT_EQ(table.m_Lines.size(), 2u);
    EXPECT_EQ(table.GetColumnInfoById(11325)->strText, "SLOW");
}

TEST_F(GridFormulaEvalTest, OneStockRunReportsProgressAndLeavesTheTableShown)
{
    AddFormula("X", "A:CLOSE;");
    ASSERT_TRUE(table.LoadFormula("X", 1));
    ProgressOwner owner;
    table.m_pOwnerWnd = &owner;
    table.m_evaluateOutput = [&](FormulaLine&, int, const StockCodeInfo*) {};
    auto stock = MakeStock(0x1101, "600000");
    table.ShowWindow(SW_SHOW);
    table.RunForStocks({stock.get()});
    EXPECT_EQ(owner.codes, (std::vector<int>{0, 5, 5, 2}));
    EXPECT_TRUE(table.IsWindowVisible());
    EXPECT_EQ(owner.keepRunning, 1);
}

}  // namespace
