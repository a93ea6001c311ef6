// The arbitrage formula text byte by byte and the dialog's checks; the
// period ranking dialog's dates, measures and the record it hands the frame.
#include "ChartToolTestSupport.h"

#include <ArbitrageFormula.h>
#include <ChartToolServices.h>
#include <DialogTestSupport.h>
#include <ExchangeRecords.h>
#include <Expression.h>
#include <FormulaLookups.h>
#include <PeriodSortDlg.h>
#include <RegisteredMessages.h>
#include <TLFXdlg.h>

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/DateTime.h>

#include <gtest/gtest.h>

using namespace charttest;

namespace {

// A valid input for each test to spoil in one place. The blank in "A 1" is deliberate input: the
// formula text must carry the name as "A1". Fields not set here keep their defaults.
ArbitrageInput Instruments()
{
    ArbitrageInput input;
    input.name1 = "A 1";
    input.code1 = "X1";
    input.name2 = "B2";
    input.code2 = "Y2";
    return input;
}

// A window that records "Compile Data" as a page frame receives it.
class FrameStandIn : public CWnd {
public:
    // Keeps the codes in order of arrival, so a test can check both that one message came and that
    // none did.
    std::vector<WPARAM> codes;
    PeriodSortSettings settings;
    RangeList range;

protected:
    LRESULT OnCompileData(WPARAM code, LPARAM argument)
    {
        codes.push_back(code);
        if (code == kPeriodSortCompileCode) {
            // The argument points to the sender's record. Both the record and the list behind its
            // range pointer are copied now, because the dialog empties that list after OK; tests
            // must read the copied range, not settings.range.
            settings = *reinterpret_cast<const PeriodSortSettings*>(argument);
            range = *settings.range;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
// The message number is registered at run time and held in a variable, so it needs the registered
// form of the map entry.
BEGIN_MESSAGE_MAP(FrameStandIn, CWnd)
ON_REGISTERED_MESSAGE(g_msgCompileData, &FrameStandIn::OnCompileData)
END_MESSAGE_MAP()

class ServicesScope {
public:
    // Copies the whole service table and writes it back on destruction, so the lambdas a test
    // installs, which capture the fixture or locals, don't stay behind.
    ServicesScope() : m_saved(ChartToolServices::Get()) {}
    ~ServicesScope() { ChartToolServices::Get() = m_saved; }

private:
    ChartToolServices m_saved;
};

// Ticks one measure radio and clicks it, as the user does.
void ChooseMeasure(CPeriodSortDlg& dialog, UINT id)
{
    // CheckDlgButton changes one button only, so the other five have to be unticked by hand before
    // the click is sent.
    for (const UINT radio : {1336u, 1877u, 1878u, 1370u, 1163u, 1164u})
        dialog.CheckDlgButton(radio, radio == id ? BST_CHECKED : BST_UNCHECKED);
    ClickControl(dialog, id);
}

SYSTEMTIME Day(WORD year, WORD month, WORD day)
{
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    return time;
}

}  // namespace

// ---------------------------------------------------------------- arbitrage text

TEST(ArbitrageFormula, TextsByFieldMethodAndData)
{
    // Field 0 gives open, 1 close, 2 HIGH in capitals and 3 low. Method 0 puts the number after
    // each instrument line, method 1 after the result line only. In "d1*10" just the variable is
    // replaced, giving A1*10. Line ends and letter case count, since the whole text is compared.
    const struct {
        int field;
        int method;
        const char* data1;
        const char* expected;
    } cases[] = {
        {1, 0, "d1",
         "A1:\"X1$close\",1073807360;\r\nB2:\"Y2$close\",1073807360;\r\n计算结果:A1-B2;\r\n"},
        {1, 1, "d1", "A1:\"X1$close\";\r\nB2:\"Y2$close\";\r\n计算结果:A1-B2,1073807360;\r\n"},
        {1, 0, "d1*10",
         "A1:\"X1$close\",1073807360;\r\nB2:\"Y2$close\",1073807360;\r\n计算结果:A1*10-B2;\r\n"},
        {3, 1, "d1", "A1:\"X1$low\";\r\nB2:\"Y2$low\";\r\n计算结果:A1-B2,1073807360;\r\n"},
        {2, 1, "d1", "A1:\"X1$HIGH\";\r\nB2:\"Y2$HIGH\";\r\n计算结果:A1-B2,1073807360;\r\n"},
        {0, 1, "d1", "A1:\"X1$open\";\r\nB2:\"Y2$open\";\r\n计算结果:A1-B2,1073807360;\r\n"},
    };
    for (const auto& c : cases) {
        ArbitrageInput input = Instruments();
        input.field = c.field;
        input.method = c.method;
        input.data1 = c.data1;
        std::string text;
        ASSERT_EQ(BuildArbitrageFormula(input, text), ArbitrageBuild::Ok) << c.data1;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(ArbitrageFormula, MissingVariablesAndNamesThatWouldChangeTheFormulaFail)
{
    std::string text;
    ArbitrageInput input = Instruments();
    // Each check starts from a fresh valid input, so the result can only come from the one field
    // that was spoiled.
    input.data1 = "x*10";
    EXPECT_EQ(BuildArbitrageFormula(input, text), ArbitrageBuild::MissingD1);
    input = Instruments();
    input.data2 = "";
    EXPECT_EQ(BuildArbitrageFormula(input, text), ArbitrageBuild::MissingD2);
    // Quote, semicolon, colon, dollar and comma are the formula's own separators, and a line break
    // would split a line. The lone blank fails because nothing is left of the name once blanks are
    // removed.
    for (const char* name : {"A\"1", "A;1", "A:1", "A$1", "A,1", "A\r\n1", " "}) {
        input = Instruments();
        input.name1 = name;
        EXPECT_EQ(BuildArbitrageFormula(input, text), ArbitrageBuild::Failed) << name;
    }
    input = Instruments();
    // Without an operator the two names would run together in the result line.
    input.op.clear();
    EXPECT_EQ(BuildArbitrageFormula(input, text), ArbitrageBuild::Failed);
}

TEST(ArbitrageFormula, ReplacementSkipsTrailBytes)
{
    // "榷" is 0xE0 0x64 in GBK: its trail byte is the letter d.
    const std::string text = std::string("\xE0\x64") + "1+d1";
    // The bytes are E0 64 31 2B 64 31, so a plain byte search would find "d1" at offset 1, inside
    // the first character. Only the pair at offset 4 may change.
    EXPECT_EQ(ReplaceGbk(text, "d1", "A"), std::string("\xE0\x64") + "1+A");
}

// ---------------------------------------------------------------- arbitrage dialog

class ArbitrageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStockTables();
        // A popup without the visible style: it receives messages but never appears.
        frame.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        ChartToolServices::Get().activePageFrame = [this] { return static_cast<CWnd*>(&frame); };
        ChartToolServices::Get().currentChartPage = nullptr;
    }
    // The window is destroyed while its C++ object is still whole, before the members go.
    void TearDown() override { frame.DestroyWindow(); }

    ServicesScope services;
    FrameStandIn frame;
};

TEST_F(ArbitrageDialogTest, DataWithoutTheVariableShowsOnlyItsMessageAndStaysOpen)
{
    dialogtest::MessageBoxRecorder boxes;
    CTLFXdlg dialog;
    bool open = false;
    RunModal(dialog, [&] {
        // The target number chooses which instrument the next SetTargetStock fills: 0 the first, 1
        // the second.
        dialog.m_nTarget = 0;
        dialog.SetTargetStock(Stock(kFuturesType, "X1"));
        dialog.m_nTarget = 1;
        dialog.SetTargetStock(Stock(kFuturesType, "Y2"));
        dialog.SetDlgItemText(10038, "close*10");
        // SendMessage returns after the command is handled, so the message box is already recorded
        // and the visibility read next is the result of OK.
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        open = dialog.IsWindowVisible();
        // The dialog is still open at this point, and without a cancel its modal loop would not
        // end.
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(open);
    // The outcome depends on whether the formula tables hold "TLFX" of kind 1. Either way exactly
    // one message is expected, so one failed check must stop the rest.
    if (FindExpression("TLFX", 1))
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"请使用默认的变量名\"d1\"！"});
    else
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"套利分析公式没有定义！"});
}

TEST_F(ArbitrageDialogTest, WithoutBothInstrumentsOkAsksForThemAndPicture)
{
    dialogtest::MessageBoxRecorder boxes;
    CTLFXdlg dialog;
    std::string shown;
    RunModal(dialog, [&] {
        DragDataRecord record;
        record.Clear();
        record.stock = Code(kFuturesType, "X1");
        // The record lives on the stack, which is enough because the message is handled before
        // SendMessage returns. It fills only the first instrument, so OK still asks for a code.
        dialog.SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&record));
        shown = Text(dialog, 10036);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        dialog.m_nTarget = 1;
        dialog.SetTargetStock(Stock(kFuturesType, "Y2"));
        dialog.CheckRadioButton(10349, 10350, 10350);
        dialog.SetDlgItemText(10038, "d1*10");
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "arbitrage.png");
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(shown, "X1 - A 1");
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"必须选择代码！"});
}

// ---------------------------------------------------------------- period ranking

class PeriodRankingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeStockTables();
        // The range list is static and outlives each dialog. It is emptied before and after a
        // test, since leftovers would take the place of the two default markets.
        CPeriodSortDlg::FreeRange();
        frame.CreateEx(0, nullptr, "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        ChartToolServices::Get().activePageFrame = [this] { return static_cast<CWnd*>(&frame); };
        ChartToolServices::Get().currentChartPage = nullptr;
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        CPeriodSortDlg::FreeRange();
    }

    ServicesScope services;
    FrameStandIn frame;
};

TEST_F(PeriodRankingTest, EqualDatesPassAndTheRecordReachesTheFrame)
{
    // Declared before the dialog, so the pointer the chooser returns stays valid for the dialog's
    // whole life and for the checks after it.
    CExpression formula;
    formula.SetName("MTM");
    formula.SetDescription("动量线");
    ChartToolServices::Get().chooseFormula = [&](CWnd*) { return &formula; };
    CPeriodSortDlg dialog;
    dialog.m_startTime = Day(2024, 3, 1);
    dialog.m_endTime = Day(2024, 3, 1);
    std::string range, shownFormula;
    const INT_PTR result = RunModal(dialog, [&] {
        range = Text(dialog, 1364);
        // Choosing this measure calls the formula chooser, whose answer then appears as name,
        // hyphen and description.
        ChooseMeasure(dialog, 1164);
        shownFormula = Text(dialog, 10299);
        dialogtest::SaveWindowPicture(dialog.m_hWnd, "period-ranking.png");
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(range, "上海,深圳") << "the two default markets take their names";
    EXPECT_EQ(shownFormula, "MTM-动量线");
    // This must stop the test on failure: without the message, the settings checked below were
    // never filled in.
    ASSERT_EQ(frame.codes, std::vector<WPARAM>{70});
    // Dates travel as one integer, year times 10000 plus month times 100 plus day. Equal start and
    // end dates are accepted.
    EXPECT_EQ(frame.settings.endDate, 20240301);
    EXPECT_EQ(frame.settings.startDate, 20240301);
    EXPECT_EQ(frame.settings.command, 30127);
    EXPECT_EQ(frame.settings.exactExRights, 1);
    EXPECT_EQ(frame.settings.formula, &formula);
    ASSERT_EQ(frame.range.size(), 2u);
    EXPECT_EQ(frame.range[0].rangeCode, 0x1101);
    EXPECT_TRUE(CPeriodSortDlg::Range().empty()) << "OK empties the list, which stays";
}

TEST_F(PeriodRankingTest, AnEndBeforeTheStartIsRefusedAndACancelledFormulaRestoresTheMeasure)
{
    dialogtest::MessageBoxRecorder boxes;
    // A null formula stands for a chooser that the user cancelled.
    ChartToolServices::Get().chooseFormula = [](CWnd*) { return static_cast<CExpression*>(nullptr); };
    CPeriodSortDlg dialog;
    dialog.m_startTime = Day(2024, 3, 2);
    dialog.m_endTime = Day(2024, 3, 1);
    bool open = false;
    RunModal(dialog, [&] {
        // This gives the dialog an earlier measure to fall back to when the next choice is
        // cancelled.
        ChooseMeasure(dialog, 1878);
        ChooseMeasure(dialog, 1164);
        dialog.SendMessage(WM_COMMAND, IDOK, 0);
        open = dialog.IsWindowVisible();
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dialog.m_nMeasure, 2) << "换手率 again";
    EXPECT_TRUE(open);
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"起始时间设置错误"});
    // The refused OK must send nothing to the frame, and neither may the cancel that follows.
    EXPECT_TRUE(frame.codes.empty());
    // Measure 2, radio 1878, has its own command, 30124, while the formula measure in the test
    // above sent 30127.
    EXPECT_EQ(CPeriodSortDlg::CommandOfMeasure(2), 30124);
}
