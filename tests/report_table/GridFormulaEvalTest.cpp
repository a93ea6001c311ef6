#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <kxplat/MessageMap.h>

namespace {

FormulaOutput Output(const std::string& name, bool marked, std::vector<int32_t> attributes = {1, 0x00FF00})
{
    FormulaOutput output;
    output.name = name;
    output.marked = marked;
    output.attributes = std::move(attributes);
    return output;
}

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

class GridFormulaEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        CreateGridIn(table, host, 600, 300);
        TableStateInfo state;
        state.flags = TableStateInfo::kNewColumnSet;
        state.setName = "缺省";
        table.ApplyTableState(state);
    }
    void TearDown() override { table.DestroyWindow(); }

    std::vector<int> Fields()
    {
        std::vector<int> fields;
        for (ReportColumn* column : table.m_arColumns)
            fields.push_back(column->m_nFieldId);
        return fields;
    }

    GridHostWnd host;
    TestTable table{{kFieldCode, kFieldName, 10049}};
};

TEST_F(GridFormulaEvalTest, VisibleOutputsBecomeColumnsAndRefLineNever)
{
    ASSERT_TRUE(table.LoadFormula("MACD", 1, {Output("DIF", true), Output("refline", true), Output("DEA", true),
                                              Output("HIDDEN", false)}));
    const std::vector<int> fields = Fields();
    ASSERT_EQ(fields.size(), 4u) << "the last fixed column makes way for the indicators";
    EXPECT_EQ(fields[2], 11324);
    EXPECT_EQ(fields[3], 11325);
    EXPECT_EQ(table.GetColumnInfoById(11324)->strText, "DIF");
    EXPECT_EQ(table.GetColumnInfoById(11325)->strText, "DEA");
    EXPECT_EQ(*table.GetColumnInfoById(11324)->pStyle & 0xE0000u, 0x80000u);

    EXPECT_FALSE(table.LoadFormula("MACD", 1, {Output("DIF", false), Output("DEA", false)}));
    EXPECT_TRUE(table.m_Lines.empty());
    EXPECT_EQ(Fields(), (std::vector<int>{kFieldCode, kFieldName, 10049}));
    EXPECT_FALSE(table.LoadFormula("", 1, {Output("DIF", true)}));
    EXPECT_FALSE(table.LoadFormula("MACD", 3, {Output("DIF", true)}));
}

TEST_F(GridFormulaEvalTest, LineAttributesOutOfRangeBecomeZero)
{
    ASSERT_TRUE(table.LoadFormula("X", 1, {Output("A", true, {-1, 0x123456, 6, 11}), Output("B", true, {2, -1, 5, 10}),
                                           Output("C", true, {3})}));
    EXPECT_EQ(table.GetLine(0)->nParam1, 0);
    EXPECT_EQ(table.GetLine(0)->nParam2, 0);
    EXPECT_EQ(table.GetLine(0)->colour, 0x123456);
    EXPECT_EQ(table.GetLine(1)->nParam1, 5);
    EXPECT_EQ(table.GetLine(1)->nParam2, 10);
    EXPECT_EQ(table.GetLine(2)->colour, 0xFFFFFF) << "fewer than two attributes: the default colour";
}

TEST_F(GridFormulaEvalTest, OneStockRunReportsProgressAndLeavesTheTableShown)
{
    ASSERT_TRUE(table.LoadFormula("X", 1, {Output("A", true)}));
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
