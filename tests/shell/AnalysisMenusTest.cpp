// The analysis commands that pick by number or by market: the quote buttons,
// the NewTechList.ini lines, the special indicators, the home page, and the
// user-page and window lists; and the states of the information menu.
#include "FakeModules.h"
#include "PageTestSupport.h"

#include <AnalysisMenus.h>
#include <PageInfo.h>

#include <Expression.h>
#include <ExpressionMap.h>
#include <PublicData.h>
#include <Value.h>
#include <RunLog.h>
#include <SysPath.h>
#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <algorithm>

#include <FrameTestSupport.h>

#include <QMenu>
#include <Qt>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace analysismenustest {

using namespace pagetest;

TEST(NewTechList, OnlyLinesClosedByABracketLineAreNumbered)
{
    // MACD is closed by [趋势], and KDJ and RSI by [摆动], giving the numbers 0 to 2. The blank line
    // takes no number, [空] has nothing to close, and OBV has no bracket line after it, so number 3
    // is empty.
    const std::string file = "MACD\r\n[趋势]\r\nKDJ\r\n\r\nRSI\r\n[摆动]\r\n[空]\r\nOBV\r\n";
    const struct {
        int n;
        const char* formula;
    } cases[] = {{0, "MACD"}, {1, "KDJ"}, {2, "RSI"}, {3, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(NewTechListFormula(file, c.n), c.formula) << c.n;
}

TEST(SpecialIndicators, FiveNamesAndNothingElse)
{
    EXPECT_STREQ(SpecialIndicatorName(29463), "红绿灯");
    EXPECT_STREQ(SpecialIndicatorName(29467), "Ravelle彩虹");
    // The ids just below and just above the range 29463 to 29467 must give null, not a
    // neighbouring name.
    EXPECT_EQ(SpecialIndicatorName(29462), nullptr);
    EXPECT_EQ(SpecialIndicatorName(29468), nullptr);
}

// Registers a market whose sub-markets get ids counted from the group. With group 0x1100 the
// second name gets type and command 0x1102. An empty name still takes its place and its type but
// gets command 0, so positions after it do not shift.
void AddMarket(uint16_t group, const std::vector<const char*>& subNames)
{
    auto market = std::make_unique<MarketRecord>(group);
    market->subMarketCount = int16_t(subNames.size());
    int i = 0;
    for (const char* name : subNames) {
        market->subMarkets[i].marketType = uint16_t(group + i + 1);
        std::strncpy(market->subMarkets[i].name, name, sizeof market->subMarkets[i].name - 1);
        // The page-opening command of the sub-market; an unused place has none.
        market->menuIds[i] = name[0] ? int32_t(group) + i + 1 : 0;
        ++i;
    }
    // The record is filled completely before its ownership passes to the market tables.
    AddMarketInfo(std::move(market));
}

// Looks up the expected command under the table lock and returns it by value, so nothing points
// into the tables afterwards. A group that is not registered gives -1, which differs from the 0 of
// an unused place, so a badly set up test cannot match by chance.
int MenuIdOf(uint16_t group, int sub)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfo(group);
    return market ? market->menuIds[sub] : -1;
}

// Reads the whole log, which keeps the lines of earlier steps. Callers therefore note its length
// first and search only from there.
std::string RunLogText()
{
    std::string text;
    kx::ReadWholeFile(GetRunLogPath(), text);
    return text;
}

// Notes the formulas it is handed to apply.
class IndicatorFrame : public CChildFrame {
    DECLARE_DYNCREATE(IndicatorFrame)
public:
    // Static because the frame is created through its runtime class and the test holds no pointer
    // to it. It also outlives the frame, so tests clear it before they start.
    static inline std::vector<std::pair<WPARAM, std::string>> applied;
    LRESULT OnCompileDragData(WPARAM kind, LPARAM record) override
    {
        // The record is the formula itself, passed as a pointer; its name is copied at once. The
        // base handler is not called, so the formula is noted but not applied to a chart.
        applied.emplace_back(kind, reinterpret_cast<CExpression*>(record)->GetName());
        return 0;
    }
};
IMPLEMENT_DYNCREATE(IndicatorFrame, CChildFrame)

// Notes every command routed to it, from the main window as well.
class RoutedFrame : public CChildFrame {
    DECLARE_DYNCREATE(RoutedFrame)
public:
    static inline std::vector<UINT> commands;
    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override
    {
        // A menu state update can also route CN_COMMAND, just to ask whether a handler exists, and
        // then passes itself as extra. Only real commands, with no extra, are noted.
        if (code == CN_COMMAND && !extra)
            commands.push_back(id);
        // The command still takes its normal route, so what the handlers send on in turn is noted
        // as well.
        return CChildFrame::OnCmdMsg(id, code, extra, info);
    }
};
IMPLEMENT_DYNCREATE(RoutedFrame, CChildFrame)

// Indicator formulas of the given names in place of the program's for the
// object's lifetime; the map does not own its objects, so they go here.
class IndicatorFormulas {
public:
    // Builds the replacement completely before swapping it in, and keeps the program's own map in
    // m_saved for the destructor.
    explicit IndicatorFormulas(std::initializer_list<const char*> names)
    {
        auto formulas = std::make_unique<CExpressionMap>();
        for (const char* name : names) {
            auto* formula = new CExpression;
            formula->SetName(name);
            formula->SetKind(1);
            formulas->SetAt(formula->GetKeyName(), new CExpValue(formula));
        }
        m_saved = std::exchange(GetPublicData()->m_pFormulaMap, std::move(formulas));
    }
    ~IndicatorFormulas()
    {
        // The program's map is put back first. The temporary pointer returned by exchange still
        // owns the replacement, so FreeExpressionMap goes over its contents and the map object
        // itself is deleted at the end of the statement.
        FreeExpressionMap(std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_saved)).get(), false);
    }
    IndicatorFormulas(const IndicatorFormulas&) = delete;
    IndicatorFormulas& operator=(const IndicatorFormulas&) = delete;

private:
    std::unique_ptr<CExpressionMap> m_saved;
};

// Opens a report page before each test and sends the commands to it. The page table in program is
// built with the fixture, before SetUp needs it to open that page.
class AnalysisMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use page
        // without checking it.
        ASSERT_NE(page, nullptr);
        // The list is static and may hold commands of earlier tests, so it is emptied once the
        // page is open.
        RoutedFrame::commands.clear();
    }
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }

    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(RoutedFrame), RUNTIME_CLASS(CViewCutPage)},
                         {-1, RUNTIME_CLASS(IndicatorFrame), RUNTIME_CLASS(CViewCutPage)},
                         {30331, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(CViewInfo)},
                         {kPageTypeReport + 1, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(CViewCutPage)}}};
    CKxChildFrame* page = nullptr;
};

TEST_F(AnalysisMenusTest, EachQuoteButtonTakesItsSubMarketOrLogsTheMissingOne)
{
    // Markets registered earlier would spoil the case that expects none of its class, so the
    // tables start empty.
    ReleaseAllMarkets();
    AddMarket(0x1100, {"上证A股", "上证B股"});
    AddMarket(0x2100, {"主板", "创业板", "权证"});
    AddMarket(0x4200, {"大商所"});
    AddMarket(0x6000, {"", "纳斯达克"});
    AddMarket(0x8200, {"交叉汇率"});
    const struct {
        UINT id;
        int command;
    } cases[] = {
        {28768, MenuIdOf(0x1100, 1)},  // the second
        {28769, MenuIdOf(0x2100, 2)},  // the last
        {28770, 0},                    // a single sub-market is not enough
        {28753, MenuIdOf(0x6000, 1)},  // the first with a name
        {28771, 0},                    // no market of the class
        {28772, MenuIdOf(0x8200, 0)},  // another market of the class
    };
    for (const auto& c : cases) {
        const size_t before = RunLogText().size();
        EXPECT_EQ(QuoteButtonCommand(c.id), c.command) << c.id;
        // An error line must appear in the log exactly when no command is found; a successful
        // lookup that logs one fails too.
        EXPECT_EQ(RunLogText().find("出错了", before) != std::string::npos, c.command == 0) << c.id;
    }
    ReleaseAllMarkets();
}

TEST_F(AnalysisMenusTest, TheForexButtonPassesOverAnUnusedFirstPlace)
{
    const struct {
        std::vector<const char*> subNames;
        int sub;  // -1: nothing opens
    } cases[] = {{{"", "外汇报价"}, 1}, {{"外汇报价", "交叉汇率"}, 0}, {{""}, -1}};
    // In the first case place 0 has command 0, so the button must take place 1 with 0x8102. With
    // both places named it takes 0x8101, and with a single unnamed place it gives 0 and logs an
    // error.
    for (const auto& c : cases) {
        // Each case registers the same group, so the previous record has to be removed first.
        ReleaseAllMarkets();
        AddMarket(0x8100, c.subNames);
        const size_t before = RunLogText().size();
        EXPECT_EQ(QuoteButtonCommand(28772), c.sub < 0 ? 0 : MenuIdOf(0x8100, c.sub)) << c.sub;
        EXPECT_EQ(RunLogText().find("出错了", before) != std::string::npos, c.sub < 0) << c.sub;
    }
    ReleaseAllMarkets();
}

TEST_F(AnalysisMenusTest, TheForexButtonLogsTheCommandItSends)
{
    ReleaseAllMarkets();
    AddMarket(0x8100, {"外汇"});
    const int command = MenuIdOf(0x8100, 0);
    const size_t before = RunLogText().size();
    Command(28772);
    EXPECT_NE(RunLogText().find(kx::Format("打开外汇ID %d", command), before), std::string::npos);
    // Two commands are routed, in this order: the button's own, then the sub-market's page command
    // 0x8101, which is also the number 33025 in the log line.
    EXPECT_EQ(RoutedFrame::commands, (std::vector<UINT>{28772, UINT(command)}));
    ReleaseAllMarkets();
}

TEST_F(AnalysisMenusTest, TheWindowListActivatesThePageOfItsNumber)
{
    CKxChildFrame* second = shellpages::OpenPageByType(kPageTypeReport + 1, TRUE);
    ASSERT_NE(second, nullptr);
    // The expected pages come from the list itself, so the test does not depend on the order in
    // which it holds them.
    const std::vector<CKxChildFrame*> listed = ListedOpenPages();
    ASSERT_EQ(listed.size(), 2u);
    second->SendMessage(WM_COMMAND, kFirstWindowListCommand);
    EXPECT_EQ(GetActiveChildFrame(nullptr), listed[0]);
    // The offset from the first command is the zero-based place in the list: 0 brought up the
    // first page, 1 brings up the second.
    listed[0]->SendMessage(WM_COMMAND, kFirstWindowListCommand + 1);
    EXPECT_EQ(GetActiveChildFrame(nullptr), listed[1]);
    listed[1]->SendMessage(WM_COMMAND, kFirstWindowListCommand + 5);  // no such page: nothing
    EXPECT_EQ(GetActiveChildFrame(nullptr), listed[1]);
}

TEST_F(AnalysisMenusTest, IndicatorsByNameOrLineGoToTheTechnicalPage)
{
    // Only these two formulas can be found, so a name or line that leads to anything else applies
    // nothing.
    const IndicatorFormulas formulas({"红绿灯", "KDJ"});
    const std::string file = GetSysPath(SysPathSetting) + "NewTechList.ini";
    ASSERT_TRUE(kx::ReplaceFileAtomically(file, "MACD\r\nKDJ\r\n[趋势]\r\n"));
    IndicatorFrame::applied.clear();
    Command(29463);   // 红绿灯
    Command(29464);   // 红白圈: no such formula
    // Lines are numbered from zero: MACD is 0 and KDJ is 1, and this id picks number 1. The next
    // id asks for number 2, which the file does not have.
    Command(28859);   // the line KDJ
    Command(28860);   // no such line
    // Four commands were sent but only two entries are expected, in the order sent.
    EXPECT_EQ(IndicatorFrame::applied,
              (std::vector<std::pair<WPARAM, std::string>>{{4098, "红绿灯"}, {4098, "KDJ"}}));
    kx::DeleteFilePath(file);
}

TEST_F(AnalysisMenusTest, TheHomePageIsTheSitesReportOrTheConfiguredAddress)
{
    CWinApp* app = AfxGetApp();
    ReleaseAllMarkets();
    // Sixteen names are needed because the home page is the sixteenth place; its command is 0x4200
    // + 16.
    AddMarket(0x4200, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "首页"});
    // A null value removes the entry, so the switch is read as its default, "1".
    app->WriteProfileString("启用网站", "启用网站", nullptr);
    Command(29004);
    EXPECT_EQ(HomePageSwitch(), "1") << "the default";
    const std::vector<UINT>& seen = RoutedFrame::commands;
    // Searched for rather than compared as a whole list, because the home command itself is noted
    // there too.
    EXPECT_NE(std::find(seen.begin(), seen.end(), UINT(0x4200 + 16)), seen.end()) << "the sixteenth sub-market's report";

    std::vector<std::string> opened;
    // Replaces the opening of addresses with a recorder, so no page is really loaded, and checks
    // which kind of view was handed over.
    CurrentPageViewSeams().openUrl = [&](CWnd* view, const std::string& url, bool) {
        EXPECT_TRUE(IsWindowOfClass(view, "CViewInfo"));
        opened.push_back(url);
    };
    // With the switch at "0" the same command goes to the configured address instead of the
    // sub-market's report.
    app->WriteProfileString("启用网站", "启用网站", "0");
    app->WriteProfileString("system", "主页地址", "https://home.example/");
    Command(29004);
    app->WriteProfileString("system", "主页地址", nullptr);
    Command(29004);  // no address: nothing opens
    EXPECT_EQ(opened, std::vector<std::string>{"https://home.example/"});
    app->WriteProfileString("启用网站", "启用网站", nullptr);
    // The recorder refers to the local list opened, so the default must be back before the test
    // returns.
    CurrentPageViewSeams() = DefaultPageViewSeams();
    ReleaseAllMarkets();
}

TEST_F(AnalysisMenusTest, TheIndicatorListMenuAppliesTheChosenFormula)
{
    const IndicatorFormulas formulas({"KDJ"});
    const std::string file = GetSysPath(SysPathSetting) + "TechList.ini";
    ASSERT_TRUE(kx::ReplaceFileAtomically(file, "[摆动指标]\r\n随机指标=KDJ\r\n相对强弱=RSI\r\n"));
    IndicatorFrame::applied.clear();
    std::vector<kxframetest::ShownItem> shown;
    // Registered before the command is sent, because the popup runs its own loop and Command
    // returns only after the menu has closed.
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        shown = kxframetest::ShownItems(popup);
        // Down highlights the first entry and Return chooses it, so KDJ is applied.
        kxframetest::PressMenuKeys({Qt::Key_Down, Qt::Key_Return});
    });
    Command(28776);
    // Both lines of the file are listed, although RSI has no formula in the map.
    ASSERT_EQ(shown.size(), 2u);
    // An item shows the label and the formula name with a tab between them. The cast lets the
    // UTF-8 literal be compared with an ordinary string.
    EXPECT_EQ(shown[0].text, reinterpret_cast<const char*>(u8"随机指标\tKDJ"));
    EXPECT_EQ(IndicatorFrame::applied, (std::vector<std::pair<WPARAM, std::string>>{{4098, "KDJ"}}));
    kx::DeleteFilePath(file);
}

// ---------------------------------------------------------------- information menu states
class InfoMenuState : public CCmdUI {
public:
    // Remains -1 when no handler decides, so that case can be told from a disabled item, 0, and an
    // enabled one, 1.
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

// Joins each text with its command id, as in "无定义=28574", so one comparison covers order, wording
// and numbering.
std::vector<std::string> ItemTexts(const CMenu& menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text + "=" + std::to_string(menu.GetMenuItemID(int(i))));
    }
    return texts;
}

TEST_F(AnalysisMenusTest, InformationMenuStatesFollowTheFilesAndSettings)
{
    // Runs one state update for a single item, much as a frame does before it shows a menu.
    // Handlers may add or remove items of the menu passed in, so the tests look at the menu as
    // well as at the returned state.
    const auto update = [this](UINT id, CMenu* menu) {
        InfoMenuState state;
        state.m_nID = id;
        state.m_pMenu = menu;
        state.m_nIndex = 0;
        state.m_nIndexMax = menu ? menu->GetMenuItemCount() : 0;
        state.DoUpdate(page, FALSE);
        return state.enabled;
    };
    const std::string providers = GetSysPath(SysPathSetting) + "infopath.ini";
    kx::DeleteFilePath(providers);
    EXPECT_EQ(update(28502, nullptr), 0) << "no provider file";
    ASSERT_TRUE(kx::ReplaceFileAtomically(providers, "[甲]\r\na=1\r\n"));
    EXPECT_EQ(update(28502, nullptr), 0) << "one provider: nothing to change to";
    // Only from two sections on is there another provider to change to, so this is the first file
    // that enables the item.
    ASSERT_TRUE(kx::ReplaceFileAtomically(providers, "[甲]\r\na=1\r\n[乙]\r\nb=2\r\n"));
    EXPECT_EQ(update(28502, nullptr), 1);
    kx::DeleteFilePath(providers);

    CWinApp* app = AfxGetApp();
    CMenu links;
    links.CreatePopupMenu();
    links.AppendMenu(MF_STRING, 28574, "无定义");
    update(28574, &links);
    EXPECT_EQ(ItemTexts(links), std::vector<std::string>{"无定义=28574"}) << "no keys: the placeholder stays";
    app->WriteProfileString("外部超连接设置", "行情网站", "http://a.example/");
    app->WriteProfileString("外部超连接设置", "资讯网站", "http://b.example/");
    update(28574, &links);
    // The placeholder gives way to one item per key, in the order written, with ids that count on
    // from the one after it: 28575, then 28576.
    EXPECT_EQ(ItemTexts(links), (std::vector<std::string>{"行情网站=28575", "资讯网站=28576"}));
    // A null key removes the whole section, so no links are left for later tests.
    app->WriteProfileString("外部超连接设置", nullptr, nullptr);

    CMenu chat;
    chat.CreatePopupMenu();
    chat.AppendMenu(MF_STRING, 28502, "更换当前资讯商(&M)");
    chat.AppendMenu(MF_STRING, 28503, "Orvix");
    {
        // The block limits the module's lifetime: it is there for the first two updates and gone
        // for the last one below.
        kxshelltest::FakeModule module("FakeKxWin", "libkxwin.so");
        update(28503, &chat);
        EXPECT_EQ(chat.GetMenuItemCount(), 2u) << "the chat module is there";
        app->WriteProfileInt("system", "Orvix", 0);
        update(28503, &chat);
        EXPECT_EQ(chat.GetMenuItemCount(), 1u) << "switched off";
        // Removing the switch returns it to its default, so the last check depends on the missing
        // module alone.
        app->WriteProfileString("system", "Orvix", nullptr);
    }
    // The switched-off update removed the item; without adding it again, the final count of 1
    // would hold even if nothing happened.
    chat.AppendMenu(MF_STRING, 28503, "Orvix");
    update(28503, &chat);
    EXPECT_EQ(chat.GetMenuItemCount(), 1u) << "no chat module: the item goes";
}

}  // namespace analysismenustest
