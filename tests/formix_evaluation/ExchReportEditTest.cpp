/*
 * Exercises the report window: it writes a report, finds the word under a point and shows that
 * word's explanation from a tip file. The hover test turns a text into window coordinates, sends
 * real mouse messages there and reads the tip back. Another test saves pictures of both report
 * forms, and the last checks the word search alone, without a window. The fixture writes the tip
 * file before the window is created and removes it afterwards.
 */
#include "ExchCalcMain.h"
#include "ExchReportEdit.h"

#include <Expression.h>
#include <KxDataTip.h>
#include <SysPath.h>
#include <Value.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/Text.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The report in a window wide enough for its rows, with a tip file of two words.
class ExchReportEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExchGlobals() = ExchProcessValues{};
        calc.emplace();
        calc->Settings() = ExchSettingsSet{};
        tipFile = GetSysPath(SysPathSetting) + "EXCHTIP.INI";
        // Just these two words have a key; the hover test relies on 净利润率 having none.
        ASSERT_TRUE(kx::ReplaceFileAtomically(tipFile, "[设置]\r\n年回报率=平均每年的收益占投入的百分比\r\n"
                                                       "盈利/亏损交易次数=赚钱与亏钱的交易各有几笔\r\n"));
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 1000, 640)));
        ASSERT_TRUE(edit.Create(&parent, 1001));
        edit.MoveWindow(0, 0, 1000, 640);
    }
    void TearDown() override
    {
        edit.DestroyWindow();
        parent.DestroyWindow();
        // Ends the calculation before its settings file is deleted, so that nothing it may write
        // while ending is left behind.
        calc.reset();
        kx::DeleteFilePath(tipFile);
        kx::DeleteFilePath(ExchSettingsFilePath());
    }

    // The client point at the middle of the first character of a text of the report.
    CPoint PointOf(const std::string& text)
    {
        for (int line = 0; line < edit.GetLineCount(); ++line) {
            char buffer[1024];
            // GetLine adds no terminator, so the text must be cut at the length it returns.
            const std::string content(buffer, size_t(edit.GetLine(line, buffer, sizeof buffer)));
            const size_t at = content.find(text);
            if (at == std::string::npos)
                continue;
            // The search gives a byte offset, but the edit control counts characters. With two
            // blanks and 年 before the match, chars is 3, however many bytes 年 takes.
            int chars = 0;
            for (size_t i = 0; i < at; i += kx::CharLength(content, i))
                ++chars;
            const UINT first = UINT(edit.LineIndex(line) + chars);
            const CPoint corner = edit.PosFromChar(first);
            // Halfway between the left edges of this character and the next, and 3 pixels below
            // the top of the row. The next character must be on the same row, so the text sought
            // should not be a line's last character.
            return CPoint((corner.x + edit.PosFromChar(first + 1).x) / 2, corner.y + 3);
        }
        // This marks the test as failed but does not stop it, so a point still has to be returned.
        ADD_FAILURE() << "not in the report: " << text;
        return CPoint(0, 0);
    }

    // The numbers agree with each other: 20000 - 7500 = 12500 net, 5 + 3 = 8 trades, 5 / 8 = 62.5
    // percent winners, and 12.5 percent over two years gives 6.25 a year.
    ExchSummary Sample() const
    {
        ExchSummary s{};
        s.stock = 12;
        s.netProfit = 12500.0;
        s.profitRate = 12.5;
        s.totalGain = 20000.0;
        s.totalLoss = -7500.0;
        s.trades = 8;
        s.winners = 5;
        s.losers = 3;
        s.annualReturn = 6.25;
        s.winRate = 62.5;
        s.beginDate = 20230103;
        s.endDate = 20241231;
        s.testBars = 500;
        s.signals = 14;
        return s;
    }

    std::optional<CExchCalcMain> calc;
    kxtest::LoggingWnd parent;
    CExchReportEdit edit;
    std::string tipFile;
};

TEST_F(ExchReportEditTest, HoverShowsTheTipOfTheWordUnderTheMouse)
{
    const ExchSummary summary = Sample();
    ASSERT_EQ(edit.WriteDetails(&summary, &*calc), 1);
    EXPECT_EQ(edit.GetOptions() & ECO_AUTOHSCROLL, 0u);

    // Without a tip window nothing is looked up.
    kxtest::MouseMove(edit.m_hWnd, PointOf("年回报率"));
    EXPECT_EQ(edit.Tip(), nullptr);

    edit.CreateTip();
    EXPECT_EQ(CKxDataTip::s_nShowDelay, 50u);
    const struct {
        const char* at;
        const char* word;
        const char* tip;
    } cases[] = {
        {"年回报率", "年回报率", "平均每年的收益占投入的百分比"},
        {"回报率:", "年回报率", "平均每年的收益占投入的百分比"},  // the run before the mouse belongs to the word
        {"盈利/亏损交易次数", "盈利/亏损交易次数", "赚钱与亏钱的交易各有几笔"},
    };
    // Each word is checked twice, first by asking for it directly, then through the mouse message
    // that fills the tip. The last case decides which tip the steps below expect to find
    // unchanged.
    for (const auto& c : cases) {
        const CPoint point = PointOf(c.at);
        EXPECT_EQ(edit.WordAt(point), c.word) << c.at;
        kxtest::MouseMove(edit.m_hWnd, point);
        EXPECT_EQ(edit.Tip()->GetTitle(), c.word) << c.at;
        EXPECT_EQ(edit.Tip()->GetText(), c.tip) << c.at;
    }

    // A word without a key, and a held button, leave the last tip as it was.
    kxtest::MouseMove(edit.m_hWnd, PointOf("净利润率"));
    EXPECT_EQ(edit.Tip()->GetTitle(), "盈利/亏损交易次数");
    // 年回报率 has a key, so without the held button this move would replace the tip.
    kxtest::MouseDown(edit.m_hWnd, PointOf("年回报率"));
    kxtest::MouseMove(edit.m_hWnd, PointOf("年回报率"));
    kxtest::MouseUp(edit.m_hWnd, PointOf("年回报率"));
    EXPECT_EQ(edit.Tip()->GetTitle(), "盈利/亏损交易次数");
}

TEST_F(ExchReportEditTest, Pictures)
{
    CExpression formula;
    formula.SetName("MACD");
    formula.SetKind(CExpression::kSystem);
    auto* n = new CNumericValue;
    n->SetMin(0);
    n->SetMax(100);
    n->SetValue(12);
    formula.AddParam("SHORT", n);
    ExchSettingsSet& s = calc->Settings();
    s.header.formula = &formula;
    // Switches these close rules on so that the settings picture has their lines to show.
    s.close.takeProfit = s.close.stopLoss = s.close.fallBack = 1;
    ExchGlobals().beginDate = 20230103;
    ExchGlobals().endDate = 20241231;
    InitParamTable(s.params, &formula, 1);
    const struct {
        const char* file;
        bool settings;
    } pictures[] = {{"system-test-settings.png", true}, {"system-test-details.png", false}};
    for (const auto& picture : pictures) {
        const ExchSummary summary = Sample();
        edit.ClearAll();
        ASSERT_EQ(picture.settings ? edit.WriteSettings(&*calc, true, -1, nullptr) : edit.WriteDetails(&summary, &*calc), 1);
        // The condition is never met, so messages are pumped for the full time and the window can
        // paint before it is captured.
        KxPumpMessagesUntil([] { return false; }, 50);
        const auto shot = kxtest::CaptureWindow(edit.m_hWnd);
        ASSERT_NE(shot, nullptr);
        // Only the saving is checked; what the picture looks like is left to whoever opens the
        // file.
        EXPECT_TRUE(KxSavePictureFile(shot->bitmap, (kx::GetProgramFolder() + picture.file).c_str(), KxPictureFormat::Png));
    }
    // The formula is local to this test while the calculation lives until TearDown, so the pointer
    // must not stay behind.
    s.header.formula = nullptr;
}

TEST(ExchReportWord, RunsAroundTheOffset)
{
    // Offsets count bytes, two for each Chinese character. In the first line the blanks and 盈利
    // fill 0 to 5, "/" is 6 and 亏 starts at 7, so the search back stops at "/". Offset 9 of the
    // third line is the 5 of 12500, which ends at the decimal point. A blank gives no word, while
    // an offset just past the end still finds the word before it.
    const struct {
        const char* line;
        size_t offset;
        const char* word;
    } cases[] = {
        {"  盈利/亏损交易次数:5/3", 7, "亏损交易次数"},  // "/" continues forward only
        {"  盈利/亏损交易次数:5/3", 2, "盈利/亏损交易次数"},
        {"净利润:12500.00元", 9, "12500"},
        {"   年回报率:", 0, ""},
        {"", 0, ""},
        {"abc", 3, "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportWordAround(c.line, c.offset), c.word) << c.line << " @" << c.offset;
}

}  // namespace
