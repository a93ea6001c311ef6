// The page frame's keys and menus: the keyboard wizard on the first
// character, the quick page numbers, the help file and the menus of
// sub-markets, user pages and open windows.
#include "FakeModules.h"
#include "PageTestSupport.h"

#include <FormixModule.h>

#include <QuorControls.h>
#include <StockManager.h>
#include <SysPath.h>

#include <GuiTestSupport.h>

#include <kxplat/CmdUI.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/Profile.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageBox.h>
#include <kxplat/ShellOpen.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace pagetest;

namespace {

const std::vector<TestPageTemplate> kReportPage = {
    {kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)}};

std::vector<std::string> WizardCalls(std::vector<std::string> calls)
{
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.rfind("OpenExpress 5 600", 0) != 0; }),
                calls.end());
    return calls;
}

TEST(FrameKeys, OpensOnALetterButNotOnOperatorKeys)
{
    kxshelltest::FakeModule fake("FakeFormix", "libFormix.so");
    CFormixModule* saved = std::exchange(g_formixModule, new CFormixModule);
    ASSERT_EQ(g_formixModule->Load(), 1);
    {
        PageProgram program(kReportPage);
        CKxChildFrame* frame = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(frame, nullptr);
        fake.TakeCalls();
        for (UINT key : {UINT('+'), UINT('.'), UINT('*'), UINT(13)})
            frame->SendMessage(WM_CHAR, key, 0);
        EXPECT_TRUE(WizardCalls(fake.TakeCalls()).empty());
        frame->SendMessage(WM_CHAR, 'a', 0);
        EXPECT_EQ(WizardCalls(fake.TakeCalls()), std::vector<std::string>{"OpenExpress 5 600 'a' flags C owned"});

        SkipNextWizardCharacter() = true;
        frame->SendMessage(WM_CHAR, 'b', 0);
        EXPECT_TRUE(WizardCalls(fake.TakeCalls()).empty());
        EXPECT_FALSE(SkipNextWizardCharacter());
        kxtest::KeyDown(frame->m_hWnd, VK_SHIFT);
        frame->SendMessage(WM_CHAR, 'C', 0);
        kxtest::KeyUp(frame->m_hWnd, VK_SHIFT);
        EXPECT_TRUE(WizardCalls(fake.TakeCalls()).empty());
    }
    delete std::exchange(g_formixModule, saved);
}

TEST(FrameKeys, QuickPageNumbers)
{
    const struct {
        int number;
        int known;
        int32_t kind;
        int32_t value;
        int16_t market;
    } cases[] = {
        {1, 1, 130, 0x8100, 0x1101},  {9, 1, 130, 0x8100, 0x1206},   {8, 0, 0, 0, 0},
        {31, 1, 272, 0x140, 0x120E},  {60, 1, 272, 0x140, 0x1141},   {69, 1, 272, 0x140, 0x1206},
        {71, 1, 80, 28514, 28513},    {87, 1, 272, 0x14A, 0x1208},   {88, 0, 0, 0, 0},
        {8605, 1, 272, 5 * (1 << 24) + 0x14A, 0x1203},               {8805, 0, 0, 0, 0},
        {8700, 0, 0, 0, 0},           {8999, 1, 272, 99 * (1 << 24) + 0x14A, 0x1206}, {9000, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        QuickPageItem item;
        EXPECT_EQ(GetQuickPageItem(&item, c.number), c.known) << c.number;
        if (c.known) {
            EXPECT_EQ(item.kind, c.kind) << c.number;
            EXPECT_EQ(item.value, c.value) << c.number;
            EXPECT_EQ(item.marketType, c.market) << c.number;
        }
    }
}

TEST(HelpCommands, AnExistingHelpFileOpensWithoutAConnectionAndAMissingOneAsksFirst)
{
    PageProgram program(kReportPage);
    CKxChildFrame* frame = shellpages::OpenPageByType(kPageTypeReport, TRUE);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(GetConnectionCount(), 0);
    std::vector<std::string> opened;
    KxDesktopOpenHandler savedHandler = KxSetDesktopOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    std::vector<std::string> boxes;
    int answer = IDNO;
    KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return answer;
    });
    const std::string help = GetSysPath(SysPathSetting) + "help.chm";
    ASSERT_TRUE(kx::ReplaceFileAtomically(help, "ITSF"));
    frame->SendMessage(WM_COMMAND, 30658);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("help.chm"), std::string::npos);
    EXPECT_TRUE(boxes.empty());

    kx::DeleteFilePath(help);
    frame->SendMessage(WM_COMMAND, 30658);
    EXPECT_EQ(boxes, std::vector<std::string>{"帮助文件不存在，是否下载？"});
    answer = IDYES;
    boxes.clear();
    frame->SendMessage(WM_COMMAND, 30658);
    EXPECT_EQ(boxes, (std::vector<std::string>{"帮助文件不存在，是否下载？",
                                               "由于没有连接服务器，无法完成此功能。\n请在保持连接的情况下使用此功能！"}));
    EXPECT_EQ(opened.size(), 1u);
    KxSetDesktopOpenHandler(savedHandler);
}

// Records the caption an update handler sets.
class TextProbe : public CCmdUI {
public:
    std::string text = "(none)";
    void SetText(LPCSTR value) override { text = value; }
};

TEST(HelpCommands, TheWebHelpItemTakesItsCaptionFromTheSettings)
{
    PageProgram program(kReportPage);
    CKxChildFrame* frame = shellpages::OpenPageByType(kPageTypeReport, TRUE);
    ASSERT_NE(frame, nullptr);
    const std::string settings = GetSysPath(SysPathSetting) + "JovixStar.ini";
    const struct {
        const char* value;
        const char* caption;
    } cases[] = {{"网上帮助中心", "  网上帮助中心"}, {"Web help", "   Web help"}, {nullptr, "(none)"}};
    for (const auto& c : cases) {
        WritePrivateProfileString("system", "网上帮助", c.value, settings.c_str());
        TextProbe probe;
        probe.m_nID = 30659;
        probe.DoUpdate(frame, FALSE);
        EXPECT_EQ(probe.text, c.caption);
    }
}

// The markets 0x1100 and 0x1200, each with one sub-market of the given type and stock count.
void AddSecuritiesMarkets(uint16_t shanghaiSub, int16_t shanghaiStocks, uint16_t shenzhenSub, int16_t shenzhenStocks)
{
    ReleaseAllMarkets();
    const auto add = [](uint16_t group, uint16_t sub, int16_t stocks, const char* name) {
        auto market = std::make_unique<MarketRecord>(group);
        market->subMarketCount = 1;
        market->subMarkets[0].marketType = sub;
        market->subMarkets[0].stockCount = stocks;
        std::strncpy(market->subMarkets[0].name, name, sizeof market->subMarkets[0].name - 1);
        AddMarketInfo(std::move(market));
    };
    add(0x1100, shanghaiSub, shanghaiStocks, "上证A股");
    add(0x1200, shenzhenSub, shenzhenStocks, "深证A股");
    AssignSubMarketCommandIds(0x1100);
}

std::vector<std::string> MenuTexts(const CQuorMenu& menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
        std::string text;
        menu.GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text.empty() ? "-" : text);
    }
    return texts;
}

TEST(FilledMenus, SecuritiesSubMarketsOrTheSingleItemNone)
{
    const struct {
        uint16_t shanghai;
        int16_t shanghaiStocks;
        uint16_t shenzhen;
        int16_t shenzhenStocks;
        std::vector<std::string> items;
    } cases[] = {
        {0x1101, 0, 0x1201, 0, {"无"}},                       // no stocks
        {0x1100, 9, 0x120E, 9, {"无"}},                       // index kinds
        {0x1141, 9, 0x1201, 0, {"无"}},                       // Shanghai with bit 0x40
        {0x1101, 9, 0x1201, 9, {"上证A股", "-", "深证A股"}},
        {0x1101, 0, 0x1201, 9, {"深证A股"}},
    };
    for (const auto& c : cases) {
        AddSecuritiesMarkets(c.shanghai, c.shanghaiStocks, c.shenzhen, c.shenzhenStocks);
        CQuorMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 30258, "沪深综合排名");
        MenuFillState state;
        state.menu = &menu;
        FillStockMarketMenu(&state);
        EXPECT_EQ(MenuTexts(menu), c.items) << c.shanghai << " " << c.shenzhen;
        EXPECT_EQ(state.itemCount, static_cast<int>(c.items.size()));
    }
    // Each sub-market's item is its combined ranking: its menu command less 471.
    AddSecuritiesMarkets(0x1101, 9, 0x1201, 9);
    CQuorMenu ranked;
    ASSERT_TRUE(ranked.CreatePopupMenu());
    MenuFillState rankedState;
    rankedState.menu = &ranked;
    FillStockMarketMenu(&rankedState);
    EXPECT_EQ(ranked.GetMenuItemID(0), UINT(26637 + 471));
    EXPECT_EQ(ranked.GetMenuItemID(2), UINT(26638 + 471));
    // A missing market leaves the menu as it was emptied.
    ReleaseAllMarkets();
    CQuorMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 30258, "沪深综合排名");
    MenuFillState state;
    state.menu = &menu;
    FillStockMarketMenu(&state);
    EXPECT_TRUE(MenuTexts(menu).empty());
    state.busy = 1;
    menu.AppendMenu(MF_STRING, 30258, "沪深综合排名");
    FillStockMarketMenu(&state);
    EXPECT_EQ(MenuTexts(menu), std::vector<std::string>{"沪深综合排名"});
}

TEST(FilledMenus, UserPagesAndOpenWindows)
{
    PageProgram program({{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)},
                         {kPageTypeSplit, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)}});
    RegisterUserPage("自选-港股");
    RegisterUserPage("盘中监控");
    ASSERT_NE(shellpages::OpenPageByType(kPageTypeReport, TRUE), nullptr);
    CKxChildFrame* mine = OpenRegisteredPage("自选-港股", 1);
    ASSERT_NE(mine, nullptr);
    mine->MDIActivate();

    CQuorMenu pages;
    ASSERT_TRUE(pages.CreatePopupMenu());
    pages.AppendMenu(MF_STRING, 29325, "页面定制");
    MenuFillState pageState;
    pageState.menu = &pages;
    pageState.firstPosition = 1;
    FillUserPageMenu(&pageState);
    EXPECT_EQ(MenuTexts(pages), (std::vector<std::string>{"页面定制", "1、自选-港股\t", "2、盘中监控\t"}));
    EXPECT_EQ(pages.GetMenuItemID(1), kFirstUserPageCommand);

    CQuorMenu windows;
    ASSERT_TRUE(windows.CreatePopupMenu());
    windows.AppendMenu(MF_STRING, 29367, "无");
    MenuFillState windowState;
    windowState.menu = &windows;
    FillWindowListMenu(&windowState);
    EXPECT_EQ(MenuTexts(windows), (std::vector<std::string>{"1、动态显示牌", "2、[自选]港股"}));
    EXPECT_EQ(windows.GetMenuState(kFirstWindowListCommand + 1, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(windows.GetMenuState(kFirstWindowListCommand, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // The frame fills the lists as their menus open, and again at the next opening.
    CQuorMenu tabPages;
    ASSERT_TRUE(tabPages.CreatePopupMenu());
    for (const auto& [id, text] : {std::pair<UINT, const char*>{40502, "新建(&N)"}, {40506, "打开/删除(&O)..."},
                                   {29325, "无"}})
        tabPages.AppendMenu(MF_STRING, id, text);
    CQuorMenu windowMenu;
    ASSERT_TRUE(windowMenu.CreatePopupMenu());
    windowMenu.AppendMenu(MF_STRING, 30227, "上一页面");
    windowMenu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    windowMenu.AppendMenu(MF_STRING, 29367, "无");
    for (int opening = 0; opening < 2; ++opening) {
        KxUpdateMenuCmdUI(&tabPages, mine, FALSE);
        EXPECT_EQ(MenuTexts(tabPages),
                  (std::vector<std::string>{"新建(&N)", "打开/删除(&O)...", "1、自选-港股\t", "2、盘中监控\t"}));
        KxUpdateMenuCmdUI(&windowMenu, mine, FALSE);
        EXPECT_EQ(MenuTexts(windowMenu), (std::vector<std::string>{"上一页面", "-", "1、动态显示牌", "2、[自选]港股"}));
    }
}

}  // namespace
