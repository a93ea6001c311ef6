/*
 * Loads formulas into the grid evaluator and checks the columns, titles, line attributes, cell
 * texts and progress messages that come out. LoadFormula sets up lines and columns first; Evaluate
 * or one of the Run methods then fills them from the evaluator's data source. The fixture puts its
 * own formula map into the shared public data for the length of a test, so that the evaluator
 * finds the formulas there by name. An owner window receives a run's progress and holds the flag
 * that lets the run go on.
 */
#include "BuiltinTestSupport.h"
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <PublicData.h>
#include <kxplat/MessageMap.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// Records the progress a run sends and lends it a keep-running flag, which
// it clears at the step given.
class ProgressOwner : public CWnd {
public:
    ProgressOwner() { EXPECT_TRUE(CreateEx(0, nullptr, "progress", WS_POPUP, 0, 0, 10, 10, HWND(), 0)); }
    ~ProgressOwner() override { DestroyWindow(); }
    // Takes only the registered message with wParam 2 and leaves the rest to CWnd. The answer to
    // the opening message is the address of keepRunning, which the run uses until it ends, so this
    // object has to outlive the run.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == RegisterWindowMessage("QUOR_DOWNLOADDATA_MSG") && wParam == 2) {
            const auto* progress = reinterpret_cast<const DownloadProgress*>(lParam);
            codes.push_back(progress->code);
            // Stored for each message, steps or not, so an index into steps matches the same index
            // into codes.
            steps.emplace_back(progress->total, progress->current);
            // codes.size() counts the opening message too. With codes 0, 5, 5 a stopAtMessage of 3
            // therefore clears the flag at the second 5.
            if (progress->code == DownloadProgress::kStep && int(codes.size()) == stopAtMessage)
                keepRunning = 0;
            return progress->code == DownloadProgress::kOpen ? reinterpret_cast<LRESULT>(&keepRunning) : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<int> codes;
    std::vector<std::pair<int, int>> steps;  // total, current
    int32_t keepRunning = 0;
    // -1 equals no message count, so by default nothing stops the run.
    int stopAtMessage = -1;
};

// Formulas compiled by the real engine in the program's formula map.
class GridFormulaEvalTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        // The test's map goes into the public data and the program's own is kept until TearDown.
        // From here on m_formulas no longer holds the map.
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
        // The reverse of the exchange in SetUp. It has to come before the base class's TearDown,
        // which then finds its map in m_formulas again.
        m_formulas = std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_savedFormulas));
        BuiltinTest::TearDown();
    }

    // The shared formula map now lives in the settings object.
    CExpression* AddFormula(const std::string& name, const std::string& source)
    {
        // AddSharedFormula works on m_formulas, so the map is brought back for the call and
        // returned right after it. Without the second swap the evaluator would not find the
        // formula.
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

    // The day closes the evaluator's data source holds, as a stock's series.
    static void UseCloses(CGridFormulaEval& eval, const std::vector<double>& closes)
    {
        CKxDataSource& source = *eval.m_pDataSource;
        // Has to come before the loop, as it creates the series that the loop writes into. A run
        // over names frees the series again, so each such run needs a new call.
        source.SetData(nullptr, int32_t(closes.size()), 1, 1, 0, 1, 0, kSeriesAll, false);
        for (size_t i = 0; i < closes.size(); ++i)
            source.GetSeries(kSeriesClose)[i].value = closes[i];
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
    // Four statements but two columns: REFLINE is left out by its name and HIDDEN because :=
    // assigns without output. DIF and DEA then get the neighbouring ids 11324 and 11325, with no
    // gap for REFLINE.
    CExpression* macd = AddFormula("MACD", "DIF:CLOSE;REFLINE:CLOSE;DEA:OPEN;HIDDEN:=HIGH;");
    macd->SetDescription("平滑异同");
    for (const auto& [name, number] : {std::pair{"SHORT", 12.0}, std::pair{"RATE", 0.125}}) {
        auto* param = new CNumericValue;
        param->SetValue(number);
        macd->AddParam(name, param);
    }
    // The formula is stored as MACD and found under "macd"; the title keeps the spelling that was
    // asked for.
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
    // The parameters in the order they were added, without trailing zeros: 12.0 reads 12.
    EXPECT_EQ(table.m_Titles.text3, "(12,0.125)");
    // Masking with both flags checks two things at once: the described flag is set and the missing
    // flag is not.
    EXPECT_EQ(table.m_Titles.nParam1 & (CGridFormulaEval::kTitleDescribed | CGridFormulaEval::kTitleMissing),
              CGridFormulaEval::kTitleDescribed);

    // Both statements are assignments, so there is nothing to show. The load fails, clears the
    // lines of the formula before it and gives the table its three fixed columns back, 10049
    // included.
    AddFormula("QUIET", "A:=CLOSE;B:=OPEN;");
    EXPECT_FALSE(table.LoadFormula("QUIET", 1));
    EXPECT_TRUE(table.m_Lines.empty());
    EXPECT_EQ(Fields(), (std::vector<int>{kFieldCode, kFieldName, 10049}));
    EXPECT_FALSE(table.LoadFormula("", 1));
    // MACD exists, so it is the second argument, 3, that is refused here.
    EXPECT_FALSE(table.LoadFormula("MACD", 3));
}

TEST_F(GridFormulaEvalTest, LineAttributesOutOfRangeBecomeZero)
{
    // The values lie on both sides of the limits: style 5 and width 10 are the last ones kept, 6
    // and 11 the first ones replaced by zero.
    const std::pair<const char*, double> numbers[] = {{"NOINDEX", -1}, {"NOCOLOUR", -1}, {"BLUE", 0x123456},
                                                      {"STYLE5", 5},   {"STYLE6", 6},    {"WIDTH10", 10},
                                                      {"WIDTH11", 11}, {"INDEX2", 2},    {"INDEX3", 3}};
    for (const auto& [name, number] : numbers)
        AddNamedNumber(name, number);
    // The attributes stand in the order index, colour, style, width. L1 has its index, style and
    // width out of range and only its colour valid; L2 has an invalid colour among valid ones; L3
    // gives the index alone.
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

    // A name that is not found is no failure: the load succeeds, sets kTitleMissing and waits for
    // the formula to appear. An existing formula without visible output does fail.
    EXPECT_TRUE(table.LoadFormula("LATER", 1));
    EXPECT_TRUE(table.m_Titles.nParam1 & CGridFormulaEval::kTitleMissing);
    EXPECT_TRUE(table.m_Lines.empty()) << "no line of the earlier formula under the new name";
    EXPECT_EQ(table.GetColumnInfoById(11324), nullptr);

    AddFormula("LATER", "FAST:OPEN;SLOW:CLOSE;");
    auto stock = MakeStock(0x1101, "600000");
    // The run looks the name up again, clears the missing flag and sets up the columns that the
    // load could not.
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
    auto stock = MakeStock(0x1101, "600000");
    table.ShowWindow(SW_SHOW);
    table.RunForStocks({stock.get()});
    // One stock gives two step messages between the first and the last message, one more than the
    // number of stocks.
    EXPECT_EQ(owner.codes, (std::vector<int>{0, 5, 5, 2}));
    EXPECT_TRUE(table.IsWindowVisible());
    // The flag starts at 0 and the owner never sets it to 1. The run has done so through the
    // address it got from the opening message.
    EXPECT_EQ(owner.keepRunning, 1);
}

TEST_F(GridFormulaEvalTest, TheEvaluatorsMovingAverageIsTheFormulaEnginesOverTheSameSeries)
{
    const std::vector<double> closes = {10, 12, 11, 15, 14, 18, 17};
    AddFormula("AVG", "M:MA(CLOSE,3);");
    ASSERT_TRUE(table.LoadFormula("AVG", 1));
    UseCloses(table, closes);
    // Evaluated without a stock, so the closes put in above are the data used.
    table.Evaluate(nullptr, 0, kRunSingle);

    const FormulaLine* line = table.GetLine(0);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count, int32_t(closes.size()));
    // Computed over the evaluator's own data source, so both averages see the same seven closes.
    const std::vector<double> engine = Series("MA(CLOSE,3)", table.m_pDataSource.get());
    ASSERT_EQ(engine.size(), closes.size());
    // An average over 3 values has its first full window at index 2, so the two entries before it
    // are not compared.
    for (size_t i = 2; i < closes.size(); ++i)
        EXPECT_DOUBLE_EQ(line->values[i].value, engine[i]) << i;
    // The last three closes are 14, 18 and 17, and 49 / 3 is about 16.33. Worked out by hand, it
    // would also show an error that both sides share.
    EXPECT_DOUBLE_EQ(line->values[6].value, (18.0 + 17 + 14) / 3);
    // A single evaluation lists its values from the bottom: the newest first.
    const int col = table.FindColumnById(11324);
    ASSERT_GE(col, 0);
    // The oldest value, values[0], stands in the last row, and the newest, values[6], in the first
    // row below the fixed ones.
    EXPECT_EQ(table.GetItemText(table.GetRowCount() - 1, col), line->FormatValue(line->values[0]));
    EXPECT_EQ(table.GetItemText(table.GetFixedRowCount(), col), line->FormatValue(line->values[6]));
}

// A run over names lists each non-empty name's rows under a record of its
// own that outlives the run, and the owner's flag stops it between names.
TEST_F(GridFormulaEvalTest, ANamesRunListsEachNameAndStopsWhenItsFlagIsCleared)
{
    AddFormula("X", "A:CLOSE;");
    ASSERT_TRUE(table.LoadFormula("X", 1));
    UseCloses(table, {3, 4});
    ProgressOwner owner;
    table.m_pOwnerWnd = &owner;
    table.RunForNames({"甲组", "", "乙组"});
    // Three steps for two names that are evaluated: the empty one adds no message of its own,
    // though it does count in the total of 3.
    EXPECT_EQ(owner.codes, (std::vector<int>{0, 5, 5, 5, 2}));
    EXPECT_EQ(owner.steps[1], (std::pair{3, 0})) << "the total counts every name given";
    EXPECT_EQ(owner.steps.back(), (std::pair{3, 2}));
    ASSERT_EQ(table.m_RowCache.size(), 2u);
    EXPECT_EQ(table.m_RowCache.at("乙组")->GetName(), "乙组");
    EXPECT_EQ(table.m_pDataSource->GetSeries(kSeriesClose), nullptr) << "the run frees the series";

    // The flag cleared at the first step: the second name is not evaluated.
    ProgressOwner stopping;
    // The third message is the second step, sent when the first name is done and before the second
    // begins.
    stopping.stopAtMessage = 3;
    table.m_pOwnerWnd = &stopping;
    // The first run has freed the series, so the closes have to be set again.
    UseCloses(table, {3, 4});
    table.RunForNames({"丙组", "丁组"});
    EXPECT_EQ(stopping.codes, (std::vector<int>{0, 5, 5, 2}));
    EXPECT_EQ(stopping.steps.back().second, 1);

    // A new column setup deletes the rows and their records.
    ASSERT_TRUE(table.LoadFormula("X", 1));
    EXPECT_TRUE(table.m_RowCache.empty());
}

// An evaluator that only counts the lines its runs hand over.
class CountingEval : public CGridFormulaEval {
public:
    // Called on the worker thread while the test reads the count, hence the atomic. A call without
    // a line is not counted.
    void OnLineResult(int, FormulaLine* line, const StockCodeInfo*, int*, int) override
    {
        if (line)
            ++lines;
    }
    std::atomic<int> lines{0};
};

// A run on the worker thread stops between two stocks when asked.
TEST_F(GridFormulaEvalTest, ARunOnItsThreadStopsBetweenStocks)
{
    AddFormula("X", "A:CLOSE;");
    CountingEval eval;
    ASSERT_TRUE(eval.LoadFormula("X", 1));
    // Keeps the stocks alive for the raw pointers in the other vector. Both have to last until
    // Stop has returned, because the thread uses them by reference.
    std::vector<std::unique_ptr<StockCodeInfo>> owned;
    std::vector<StockCodeInfo*> stocks;
    for (int i = 0; i < 200; ++i) {
        owned.push_back(MakeStock(0x1101, std::to_string(600000 + i)));
        stocks.push_back(owned.back().get());
    }
    eval.Start([&] { eval.RunForStocks(stocks); });
    // Waits for two results, so that the stop is sure to fall into a run that has begun and is
    // past its first stock.
    while (eval.lines.load() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    eval.Stop();
    EXPECT_FALSE(eval.IsRunning());
    // Fewer than 200 lines shows that the run was cut short and had not simply finished before the
    // stop.
    EXPECT_LT(eval.lines.load(), 200);
    EXPECT_EQ(eval.m_nState.load(), CWorkerThread::kStopped);
}

}  // namespace
