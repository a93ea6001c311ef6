// The stock title strip (status code, its tip, the cost buttons) and the
// cursor value table (items by kind bits, widening, the main data window).
#include "RPanelTestSupport.h"

#include <ChartTestPage.h>
#include <DrawRCursorTable.h>
#include <DrawRStockTitle.h>
#include <RPanelSupport.h>

#include <RegisteredMessages.h>
#include <SettingsServices.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace rpaneltest;

// A global because the tip hook is a plain function that cannot carry a fixture. SetUp empties it,
// so an empty text means no tip has been shown since.
std::string g_tipText;

// A call that hides the tip leaves the last text in place for the test to read. The null result
// means that no tip window exists.
CWnd* RecordTip(int, int, const std::string&, const std::string& text, DWORD, CWnd*, BOOL hide)
{
    if (!hide)
        g_tipText = text;
    return nullptr;
}

// Title and page are members, with the page first so that it outlives the title. TearDown still
// has to take the title off the page and remove the hook, because the settings services are shared
// with other tests.
class TitleStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetSettingsServices().showDataTip = &RecordTip;
        g_tipText.clear();
        title.InitLayout(&page);
        page.RegisterObject(&title);
        title.SetView(&page);
    }
    void TearDown() override
    {
        page.UnregisterObject(&title);
        GetSettingsServices().showDataTip = nullptr;
    }
    // The security and its status through a quote answer, then a paint.
    void Show(const StockCodeInfo& stock, const char status[4])
    {
        // The security is set first, and the answer then carries the same code, so it belongs to
        // what the title is showing.
        title.SetStockList(&stock, 1, &page);
        StockQuoteBody body = SampleShareQuote();
        const Answer answer = QuoteAnswer(stock.code, {{stock.code, SampleTrade(status), BodyBytes(body)}});
        title.OnCommData(answer.Notify(), &page);
        page.RedrawObject(nullptr);
        // The shot is taken for the painting it causes; its pixels are not examined.
        const WindowShot shot(page.m_hWnd);
    }

    kxtest::ChartTestPage page{320, 60};
    CDrawRStockTitle title{CRect(0, 0, 300, 24)};
};

// A dot marks a position without a status. The first Show is there to obtain a box that really
// existed: the click then goes to its former centre and must find nothing, although the raw status
// value is still nonzero.
TEST_F(TitleStrip, FourDotsShowNoStatusBox)
{
    Show(ShareRecord(), ".A.B");
    const CRect former = title.StatusRect();
    ASSERT_FALSE(former.IsRectEmpty());
    Show(ShareRecord(), "....");
    EXPECT_NE(title.Status(), 0u);
    EXPECT_TRUE(title.StatusRect().IsRectEmpty());
    EXPECT_FALSE(title.OnLButtonDown(0, former.CenterPoint().x, former.CenterPoint().y, 0));
    EXPECT_TRUE(g_tipText.empty());
}

// Status .A.B has letters in the second and fourth positions, and each is looked up in the section
// for its own position. A is found in the second; B is absent from the fourth, which lists just C,
// and still gets a line with an empty text. The dots get no line.
TEST_F(TitleStrip, ClickOnTheStatusShowsOneTipLinePerPosition)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the title can look anything up.
    std::ofstream(kx::ToNativePath(GetSysPath(SysPathSetting) + "sjsxxn.ini"))
        << "[第二位]\r\nA=融资融券标的\r\n[第四位]\r\nC=其他\r\n";
    Show(ShareRecord(), ".A.B");
    const CPoint at = title.StatusRect().CenterPoint();
    EXPECT_TRUE(title.OnLButtonDown(0, at.x, at.y, 0));
    EXPECT_EQ(g_tipText, "[A] 融资融券标的\r\n[B] \r\n");
}

// All four positions hold letters, so it is the market and not an empty status that leaves the box
// out.
TEST_F(TitleStrip, OnlyShanghaiShenzhenSecuritiesShowAStatus)
{
    StockCodeInfo foreign;
    foreign.code = StockCode{0x5200, {'C', 'L'}};
    std::memcpy(foreign.name, "原油", 4);
    Show(foreign, "ABCD");
    EXPECT_TRUE(title.StatusRect().IsRectEmpty());
}

// The two buttons sit at the right end of the strip and send the same command with different
// arguments, 59 for the left one and 27 for the right one. They react just under the cost
// distribution kind, and no longer once the past-day flag is set.
TEST_F(TitleStrip, CostButtonsSendTheirPaletteCommands)
{
    Show(ShareRecord(), "....");
    // The command list is shared, so it is emptied to make the comparison below cover these clicks
    // alone. That comparison also proves that the refused first click sent nothing.
    DataManager().commands.clear();
    const int y = title.Rect().CenterPoint().y;
    EXPECT_FALSE(title.OnLButtonDown(0, title.Rect().right - 20, y, 0)) << "not under the cost distribution";
    EXPECT_TRUE(title.OnLButtonDown(CDrawRStockTitle::kCostDistributionKind, title.Rect().right - 20, y, 0));
    EXPECT_TRUE(title.OnLButtonDown(CDrawRStockTitle::kCostDistributionKind, title.Rect().right - 1, y, 0));
    const std::vector<std::pair<UINT, LPARAM>> expected = {{30068, 59}, {30068, 27}};
    EXPECT_EQ(DataManager().commands, expected);
    title.AddFlags(kFlagPastDay);
    EXPECT_FALSE(title.OnLButtonDown(CDrawRStockTitle::kCostDistributionKind, title.Rect().right - 1, y, 0));
}

// ---------------------------------------------------------------- cursor table

TEST(CursorTable, ItemsFollowTheKindBits)
{
    kxtest::ChartTestPage page(200, 500);
    struct Case {
        int32_t bits;
        std::vector<std::string> names;
        bool thirdArrow;
    };
    // Bit 0x4 selects the long list with the four prices; adding 0x40 takes out 成交, 金额 and 换手,
    // leaving 8 of the 11 items.
    const Case cases[] = {
        {0x4, {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "振幅", "数值"}, false},
        {0x0, {"日期", "指数", "涨跌", "手数"}, true},
        {0x2 | 0x100, {"日期", "最新", "涨跌", "均价", "手数", "总持"}, true},
        {0x4 | 0x40, {"日期", "开盘", "最高", "最低", "收盘", "涨跌", "振幅", "数值"}, true},
    };
    for (const Case& c : cases) {
        CDrawRCursorTable table(CRect(0, 0, 60, 400));
        table.SetupLayout(&page, c.bits);
        EXPECT_EQ(table.RowNames(), c.names) << c.bits;
        // Each item takes two rows, its name and below it its value, so four items make eight
        // rows. Row 5 is therefore the value row of the third item.
        EXPECT_EQ(table.RowsInUse(), int(2 * c.names.size()));
        EXPECT_EQ(table.RowDefinitions()[5].Has(CellDefinition::kLeadingArrow), c.thirdArrow) << c.bits;
        EXPECT_EQ(table.GetStateByte(), 0) << "made hidden";
    }
}

// Values are given in the order of the items, here the four of kind 0. The table grows to the
// right with its left edge fixed at 10: dates of equal length keep the width, and one of 13
// characters extends it.
TEST(CursorTable, WidensToTheWidestValue)
{
    kxtest::ChartTestPage page(200, 500);
    CDrawRCursorTable table(CRect(10, 0, 70, 400));
    table.SetupLayout(&page, 0);
    table.ShowValues({"20261217", "10.25", "+0.25", "1234"}, &page, nullptr);
    EXPECT_EQ(table.CellText(0, 1), "20261217");
    const int width = table.Rect().Width();
    EXPECT_EQ(table.Rect().left, 10);
    page.redrawn.clear();
    table.ShowValues({"20261218", "10.26", "+0.26", "1235"}, &page, nullptr);
    EXPECT_EQ(table.Rect().Width(), width);
    table.ShowValues({"2026121799999", "10.26", "+0.26", "1235"}, &page, nullptr);
    EXPECT_GT(table.Rect().Width(), width);
}

// A real window is needed, since the values arrive as a message sent to a window handle.
class DataWindow : public CWnd {
public:
    DataWindow() { CreateEx(0, nullptr, "data", WS_POPUP, 0, 0, 10, 10, HWND(), 0); }
    ~DataWindow() override { DestroyWindow(); }
    std::vector<std::string> texts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // wParam is the length and lParam the address of the text. The text is copied while the
        // message is being handled, and by its length, so no terminator is needed.
        if (message == g_msgCompileData)
            texts.emplace_back(reinterpret_cast<const char*>(lParam), size_t(wParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Items with an empty value are left out of the text, as 指数 is here, and a call with nothing but
// empty values sends no message at all: two calls leave one text.
TEST(CursorTable, WithAMainDataWindowTheValuesGoThereAsOneText)
{
    kxtest::ChartTestPage page(200, 500);
    DataWindow window;
    SetMainDataWindow(window.m_hWnd);
    CDrawRCursorTable table(CRect(10, 0, 70, 400));
    table.SetupLayout(&page, 0);
    const CRect before = table.Rect();
    table.ShowValues({"20261217", "", "+0.25", "1234"}, &page, nullptr);
    table.ShowValues({"", "", "", ""}, &page, nullptr);
    // The handle is global and must be cleared before the window is destroyed at the end of the
    // test, or later tables would send to a dead window.
    SetMainDataWindow(HWND());
    EXPECT_EQ(window.texts, std::vector<std::string>{"|日期=20261217|涨跌=+0.25|手数=1234"});
    EXPECT_EQ(table.Rect(), before) << "neither moved nor repainted";
}

}  // namespace
