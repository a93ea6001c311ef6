#include <ScriptEditViewFormula.h>

#include <GuiTestSupport.h>

#include <gtest/gtest.h>

namespace {

using Kind = CScriptEditViewFormula::TokenKind;
using ColourRun = CScriptEditViewFormula::ColourRun;

std::vector<ColourRun> TokenRuns(const CScriptEditViewFormula::Scan& scan)
{
    std::vector<ColourRun> runs;
    for (const ColourRun& run : scan.runs)
        if (run.kind != Kind::Plain)
            runs.push_back(run);
    return runs;
}

TEST(FormulaColourScan, TokensAndKeywordFixesCountCharactersNotBytes)
{
    CScriptEditViewFormula view;
    view.SetKeywords(" MA  CLOSE ");
    const struct {
        const char* text;
        std::vector<ColourRun> tokens;
        std::vector<std::pair<int32_t, std::string>> fixes;
    } cases[] = {
        {"MA5:=ma(close,5);", {{5, 7, Kind::Keyword}, {8, 13, Kind::Keyword}, {14, 15, Kind::Number}},
         {{5, "MA"}, {8, "CLOSE"}}},
        {"中文MA", {{2, 4, Kind::Keyword}}, {}},
        {"// 注释\r\nMA", {{0, 5, Kind::Comment}, {6, 8, Kind::Keyword}}, {}},
        {"\"s 1\" 1.5e3 x2", {{0, 5, Kind::String}, {6, 11, Kind::Number}}, {}},
        {"\"open\r\n1", {{0, 5, Kind::String}, {6, 7, Kind::Number}}, {}},
        {"a{b}CLOSE", {{1, 4, Kind::Comment}, {4, 9, Kind::Keyword}}, {}},
        {"a{ MA", {{1, 5, Kind::Comment}}, {}},
        {"1/*x*/2", {{0, 1, Kind::Number}, {1, 6, Kind::Comment}, {6, 7, Kind::Number}}, {}},
    };
    for (const auto& c : cases) {
        const auto scan = view.ScanColours(c.text, true);
        const auto runs = TokenRuns(scan);
        ASSERT_EQ(runs.size(), c.tokens.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.tokens[i].start) << c.text << " #" << i;
            EXPECT_EQ(runs[i].end, c.tokens[i].end) << c.text << " #" << i;
            EXPECT_EQ(runs[i].kind, c.tokens[i].kind) << c.text << " #" << i;
        }
        ASSERT_EQ(scan.fixes.size(), c.fixes.size()) << c.text;
        for (size_t i = 0; i < scan.fixes.size(); ++i)
            EXPECT_EQ(std::make_pair(scan.fixes[i].start, scan.fixes[i].text), c.fixes[i]) << c.text;
        EXPECT_FALSE(scan.wantsWholeText);
    }
    EXPECT_TRUE(view.ScanColours("x { y", false).wantsWholeText);
    EXPECT_TRUE(view.ScanColours("x /* y", false).wantsWholeText);
    EXPECT_FALSE(view.ScanColours("x // { y", false).wantsWholeText);
}

TEST(FormulaColourScan, TheWordAtAColumnJoinsBothSidesAndTakesDotsForward)
{
    const struct {
        const char* line;
        size_t column;
        const char* word;
    } cases[] = {
        {"MA5:=MA(CLOSE,5);", 10, "CLOSE"},
        {"MA5:=MA(CLOSE,5);", 8, "CLOSE"},  // at its first character
        {"MA5:=MA(CLOSE,5);", 16, ""},      // on the semicolon after a bracket
        {"X:=MACD.DIF;", 4, "MACD.DIF"},
        {"X:=MACD.DIF;", 9, "DIF"},         // backwards stops at the dot
        {"均线:=MA(C,5);", 2, "均线"},       // a name of double-byte characters
        {"均线，MA", 6, "MA"},               // full-width punctuation is no name
        {"AB", 2, "AB"},                    // the column after the line's end
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCompileEditView::GetWordAtColumn(c.line, c.column), c.word) << c.line << " @" << c.column;
}

TEST(FormulaColourScan, CompilerByteOffsetsBecomeViewPositions)
{
    const struct { const char* text; int32_t byte; int32_t position; } cases[] = {
        {"中文MA", 4, 2}, {"A\r\nB", 3, 2}, {"AB", 10, 2}, {"AB", -1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCompileEditView::PositionOfByte(c.text, c.byte), c.position) << c.text << " " << c.byte;
}

class ScriptEditViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "edit", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 200), nullptr, 0));
        ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 200), &parent, 1026));
        view.SetKeywords(" MA  CLOSE ");
    }
    COLORREF ColourAt(long position)
    {
        view.SetSel(position, position + 1);
        CHARFORMAT format;
        view.GetSelectionCharFormat(format);
        return format.crTextColor;
    }
    std::string Text() const
    {
        std::string text;
        view.GetWindowText(text);
        return text;
    }

    CWnd parent;
    CScriptEditViewFormula view;
};

TEST_F(ScriptEditViewTest, ColouringRewritesKeywordsAndKeepsTheirRangeAfterDoubleByteText)
{
    view.SetWindowText("中文 close+ma {注释} 5");
    view.Colorize(0, view.GetTextLength(), true);
    EXPECT_EQ(Text(), "中文 CLOSE+MA {注释} 5");
    const struct { long position; COLORREF colour; } cases[] = {
        {0, 0x000000}, {2, 0x000000}, {3, 0xFF0000}, {7, 0xFF0000}, {8, 0x000000}, {9, 0xFF0000},
        {10, 0xFF0000}, {11, 0x000000}, {12, 0x008000}, {15, 0x008000}, {16, 0x000000}, {17, 0xFF00FF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourAt(c.position), c.colour) << c.position;
}

TEST_F(ScriptEditViewTest, ABraceTypedMidTextRecoloursTheFollowingLines)
{
    view.SetWindowText("MA(1)\r\nCLOSE");
    view.Colorize(0, view.GetTextLength(), true);
    ASSERT_EQ(ColourAt(7), 0xFF0000u);
    view.SetSel(2, 2);
    view.ReplaceSel("{", TRUE);
    EXPECT_EQ(ColourAt(2), 0x008000u);
    EXPECT_EQ(ColourAt(8), 0x008000u);  // a line the edit did not touch
    view.SetSel(0, 0);
    view.ReplaceSel("x");  // an edit elsewhere on the first line leaves the comment whole
    EXPECT_EQ(ColourAt(9), 0x008000u);
}

TEST_F(ScriptEditViewTest, ContextMenuCommandsCopyCutPasteAndSelectAll)
{
    view.SetWindowText("MA(CLOSE)");
    view.SetSel(0, 2);
    view.SendMessage(WM_COMMAND, CScriptEditViewFormula::kCmdCopy, 0);
    view.SetSel(-1, -1);
    view.SendMessage(WM_COMMAND, CScriptEditViewFormula::kCmdPaste, 0);
    EXPECT_EQ(Text(), "MA(CLOSE)MA");
    view.SetSel(3, 8);
    view.SendMessage(WM_COMMAND, CScriptEditViewFormula::kCmdCut, 0);
    EXPECT_EQ(Text(), "MA()MA");
    view.SendMessage(WM_COMMAND, CScriptEditViewFormula::kCmdSelectAll, 0);
    long start = -1, end = -1;
    view.GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0L, 6L));
}

}  // namespace
