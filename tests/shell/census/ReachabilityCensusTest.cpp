// The census of the ways in: after the program's own start-up and a login to
// the synthetic market, every command a handler of the page frame routes is
// offered somewhere the user can reach it (a menu of the menu bar with its
// pop-ups opened, a page's context menu, the page tab strip's menus, a tool
// bar, an accelerator, a quick number of the keyboard wizard), every window
// the formula library opens has a command that asks for it, and every menu
// the frame fills has its placeholder in a menu. What is not offered on
// purpose is a line of the allow-list, with its reason. Link numbers of the
// information pages do not count: only a served page offers them.
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <BuildPaths.h>

#include <CommandStates.h>
#include <InfoMenuCommands.h>
#include <KxChildFrame.h>
#include <MainCommands.h>
#include <MainFrame.h>
#include <MainMenus.h>
#include <MenuRanges.h>
#include <PageOpening.h>
#include <ShellIds.h>
#include <SysPath.h>

#include <KxGridTable.h>
#include <PageServices.h>
#include <QuorCoolTab.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <FrameTestSupport.h>
#include <GuiTestSupport.h>
#include <MenuWalk.h>

#include <kxplat/MessageLoop.h>
#include <kxplat/ToolBar.h>

#include <QMenu>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The security page whose tab strip offers the stock's own pages.
constexpr int kStockInfoPageKind = 116;

// The ids the issue of the ways in gives an entry (window, command and where).
struct RequiredEntry {
    UINT id;
    const char* feature;
};
constexpr RequiredEntry kRequiredEntries[] = {
    {30018, "板块分析"}, {28694, "发表地雷"}, {30268, "套利分析"}, {30281, "未来预测"}, {30019, "联动分析"},
    {30270, "港股期权"}, {28792, "HA股价差比较"}, {27189, "系统选股"}, {27190, "系统股票池"},
    {30284, "江恩正方"}, {30285, "江恩六角"}, {30311, "画线列表"}, {30307, "半圆弧"}, {28500, "交易系统"},
    {28408, "大单"}, {30021, "添加账户"}, {ID_APP_ABOUT_COMMAND, "关于..."}, {30250, "导出到..."},
    {30076, "指标选股"}, {30077, "智能选股"}, {ID_ADD_TO_ALARM, "加入预警..."}, {ID_MESSAGE_CENTRE, "消息中心"},
    {ID_STOCK_REPORTS, "研究报告"}, {ID_INFO_WINDOW, "信息窗口"}, {30100, "常用板块"},
    // items that did nothing and menus filled at run time
    {30109, "两股对比"}, {27331, "综合排名"}, {29036, "常用指标"}, {29443, "均线组合"}, {29325, "页面定制"},
    {29367, "窗口列表"}, {30257, "沪深排名"}, {30258, "沪深综合排名"}, {30259, "港股综合排名"},
    {26263, "板块分类"}, {40013, "右侧面板 买卖盘"}, {40019, "右侧面板 静态数据"}, {40028, "右侧面板 多空统计表"},
    {40031, "右侧面板 买卖盘"}, {40033, "右侧面板 大单"}, {30198, "中文经纪名"}, {30199, "English Broker Name"},
    {30200, "经纪代码"}, {28696, "网上F10"},
    // the communication library's windows
    {30143, "通信状态"}, {ID_SERVER_TEST, "优选服务器"}, {ID_DATA_INTERFACE, "数据处理中心"},
};

// What is not offered on purpose, each with its reason: routed commands by
// their row's first id ("command N"), formula-library windows by their
// request kind ("kind 0xN").
const std::map<std::string, std::string> kAllowList = {
    {"kind 0xC00", "the library's own linkage window: no command names it, and 联动分析 (30019) opens the program's"},
    {"kind 0xA00", "the combined selection's ranking mode: no command of the program asks for it"},
    {"command 28497", "the forum page's view CViewNewSplit is not specified; 帮助→论坛 opens the forum"},
    {"command 28503", "Orvix: 资讯 offers it only with kxwin.dll beside the program, which this platform lacks"},
    {"command 26227", "the frame does nothing with it"},
    {"command 30105", "the same interval dialog as 区间分析报表 (30128)"},
    {"command 30202", "the status window opens it"},
    {"command 30078", "the combined selection window of 选股系统 once more; no text names it"},
    {"command 30090", "the indicator picker of 选择指标 (30072) owned by the frame; no menu names it"},
    {"command 30108", "财务指标切换 sits in the finance chart page's menu (26034)"},
    {"command 27220", "the ranking tables send it to their frame from their own menus"},
    {"command 26565", "no menu lists these block.def commands: the add-to-block sub-menus list from 26258"},
    {"command 28790", "no menu or button names it; 期货分类 lists the same sub-markets"},
    {"command 28858", "no menu lists these ids; the indicator buttons (28775-28777) apply the same formulas by name"},
    {"command 28953", "STockMenu.ini's own entries; the default installation has none"},
    {"command 29004", "the frame sends it itself after the login: the message centre's start"},
    {"command 29005", "the programs of [system] the main-menu page offers"},
    {"command 29090", "the colour-template menu (29088) is the main window's, which it does not fill"},
    {"command 29100", "the font-template menu (29089) is the main window's, which it does not fill"},
    {"command 29112", "the trading programs the main window lists in its tools menu, which it does not fill"},
    {"command 29459", "no menu or button names the page menus 110 and 111"},
    {"command 29462", "no menu or button names the period menu"},
    {"command 29389", "the star-field chart's own context menu (26039) lists them; the census opens no star-field chart"},
    {"command 29442", "the star-field chart's own context menu (26039) offers 参数设置...; the census opens no star-field chart"},
};

std::string Hex(int32_t value)
{
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex << value;
    return text.str();
}


// A window the formula library opens for a request: its name, and the
// request types that name it (type & mask == value).
struct LibraryWindow {
    std::string name;
    int32_t mask;
    int32_t value;
};

// The windows of the library's feature table, with the request types its
// request dispatch gives them. The add-to-alarm dialog has no row there: the
// dispatch names it for the whole 0x1000 family.
std::vector<LibraryWindow> FeatureTableWindows()
{
    const std::string table = kxtest::ReadSourceFile("formix/library/FeatureDialogTable.cpp");
    const std::string dispatch = kxtest::ReadSourceFile("formix/manager/OpenRequests.cpp");
    static const std::regex row("\\{\\s*(-?(?:0x)?[0-9A-Fa-f]+)\\s*,\\s*(0x[0-9A-Fa-f]+)\\s*,\\s*FeatureDialog::(\\w+)\\s*\\}");
    std::map<std::string, std::pair<int32_t, int32_t>> types;
    for (std::sregex_iterator it(dispatch.begin(), dispatch.end(), row), end; it != end; ++it)
        types.emplace((*it)[3], std::pair{int32_t(std::stol((*it)[1], nullptr, 0)), int32_t(std::stol((*it)[2], nullptr, 0))});
    types.emplace("AddToAlarm", std::pair{0xF000, 0x1000});
    static const std::regex listed("\\{FeatureDialog::(\\w+),");
    std::vector<LibraryWindow> windows;
    for (std::sregex_iterator it(table.begin(), table.end(), listed), end; it != end; ++it) {
        const std::string name = (*it)[1];
        const auto type = types.find(name);
        EXPECT_NE(type, types.end()) << name << ": the library's request dispatch names no request type for it";
        if (type != types.end())
            windows.push_back({name, type->second.first, type->second.second});
    }
    EXPECT_FALSE(windows.empty()) << "the feature table was not read";
    return windows;
}

// A routed command as the census checks it: the row and where it is routed.
struct Routed {
    RoutedCommand row;
    std::string where;
};

std::vector<Routed> RoutedCommands()
{
    std::vector<Routed> routed;
    const auto single = [&](UINT id, const char* feature, const char* where) {
        routed.push_back({RoutedCommand{id, id, feature}, where});
    };
    for (UINT id : DialogCommandIds())
        single(id, "a dialog of the main switch", "DialogCommandIds");
    for (const auto& [id, dialog] : CurrentMainCommandSeams().dialogs)
        single(id, "a dialog the start-up wires", "MainCommandSeams::dialogs");
    for (const FormixCommand& command : FormixCommands())
        single(command.id, command.feature, "the formula library's rows");
    const std::pair<std::span<const RoutedCommand>, const char*> handlers[] = {
        {PageTypeCommandRows(), "OnPageTypeCommand"},
        {InfoPageCommandRows(), "RunInfoPageCommand"},
        {InfoPopupCommandRows(), "OnInfoPopupCommand"},
        {AnalysisCommandRows(), "OnAnalysisCommand"},
    };
    for (const auto& [rows, where] : handlers)
        for (const RoutedCommand& row : rows)
            routed.push_back({row, where});
    return routed;
}

class Offered {
public:
    void Add(UINT id, const std::string& where) { m_where.emplace(id, where); }
    void Add(const std::vector<UINT>& ids, const std::string& where)
    {
        for (UINT id : ids)
            Add(id, where);
    }
    bool Has(UINT id) const { return m_where.count(id) != 0; }
    bool HasAnyOf(const RoutedCommand& row) const
    {
        const auto first = m_where.lower_bound(row.first);
        return (first != m_where.end() && first->first <= row.last) || (row.listedBy && Has(row.listedBy));
    }
    size_t Count() const { return m_where.size(); }

private:
    std::map<UINT, std::string> m_where;
};

constexpr int32_t kMinuteChartPageKind = 96;

CMainFrame* Main() { return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); }

// Every menu of the menu bar, each opened by a click with its pop-ups opened.
void ReadMenuBar(Offered& offered, const std::string& page)
{
    CMenu* bar = Main()->GetMenu();
    ASSERT_NE(bar, nullptr);
    for (UINT pos = 0; pos < bar->GetMenuItemCount(); ++pos) {
        std::string title;
        bar->GetMenuString(pos, title, MF_BYPOSITION);
        auto ids = std::make_shared<std::vector<UINT>>();
        const bool opened = kxframetest::OpenMenuBarItem(*Main(), title, [ids](QMenu* menu) {
            *ids = kxframetest::CommandsOfOpenMenu(menu);
            kxframetest::CloseOpenMenus();
        });
        EXPECT_TRUE(opened) << "the menu bar's " << title << " did not open";
        offered.Add(*ids, "the menu bar on " + page);
    }
}

// The commands of a menu as it holds them, before any fill: where the
// placeholders the fills replace sit.
void ReadHeldMenu(CMenu& menu, Offered& held)
{
    for (UINT pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        if (CMenu* popup = menu.GetSubMenu(int(pos)))
            ReadHeldMenu(*popup, held);
        else if (const UINT id = menu.GetMenuItemID(int(pos)); id != 0 && id != UINT(-1))
            held.Add(id, "the menu bar as it holds its items");
    }
}

// The context menu a right click at the point shows, with its pop-ups opened.
std::vector<UINT> ContextMenuAt(CWnd& window, CPoint point)
{
    return kxframetest::CommandsOfMenuOpenedBy([&] { kxtest::Click(window.m_hWnd, point, MK_RBUTTON); });
}

// A chart follows a right press in a loop of its own until the button is
// released (a drag selects a range): the release waits in the queue, as the
// user's would, and a press that does not move shows the chart's menu.
std::vector<UINT> ChartMenuAt(CWnd& chart, CPoint point)
{
    chart.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    return ContextMenuAt(chart, point);
}

// The minute chart of the first Hong Kong security on the technical page.
CViewCutPage* OpenHongKongMinuteChart()
{
    StockCode code{};
    {
        auto lock = LockStockTables();
        for (uint16_t type : {0x2100, 0x2200})
            if (MarketRecord* market = GetMarketInfo(type); market && code == StockCode{})
                for (const auto& stock : market->stocks)
                    if (stock && code == StockCode{})
                        code = stock->code;
    }
    return code == StockCode{} ? nullptr : kxshelltest::OpenChartPage(kMinuteChartPageKind, code);
}

CPoint CentreOf(CWnd& window)
{
    CRect client;
    window.GetClientRect(&client);
    return client.CenterPoint();
}

void ReadToolBarsAndKeys(Offered& offered)
{
    for (auto kind : {CMainFrame::ToolBarKind::Main, CMainFrame::ToolBarKind::Left, CMainFrame::ToolBarKind::Draw}) {
        CToolBar& bar = Main()->ToolBar(kind);
        EXPECT_TRUE(bar.GetSafeHwnd()) << "a tool bar was not made";
        for (int i = 0; i < bar.GetCount(); ++i)
            if (const UINT id = bar.GetItemID(i); id && id != ID_SEPARATOR)
                offered.Add(id, "a tool bar");
    }
    for (const ACCEL& key : MainAccelerators())
        offered.Add(key.cmd, "an accelerator");
    for (int number = 1; number <= 9999; ++number) {
        QuickPageItem item;
        if (GetQuickPageItem(&item, number))
            if (const UINT command = QuickNumberCommand(std::to_string(number)))
                offered.Add(command, "the quick number " + std::to_string(number));
    }
}

// The visible windows under the window with that control id, depth first.
void FindChildren(CWnd& parent, int id, std::vector<CWnd*>& out)
{
    for (CWnd* child = parent.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (child->GetDlgCtrlID() == id && child->IsWindowVisible())
            out.push_back(child);
        FindChildren(*child, id, out);
    }
}

// The tab strips' buttons that drop menus: the tab list and the page menu.
void ReadTabStripMenus(Offered& offered, CWnd& frame)
{
    std::vector<CWnd*> buttons;
    for (int id : {int(kTabMenuButtonId), int(kTabPageButtonId)})
        FindChildren(frame, id, buttons);
    for (CWnd* button : buttons)
        offered.Add(kxframetest::CommandsOfMenuOpenedBy([&] { kxtest::Click(button->m_hWnd, CentreOf(*button)); }),
                    "a tab strip's menu");
}

// The command tabs of the strips under the window (a security page's
// 分时走势, 技术分析, 个股资料, 网上F10...).
void ReadTabStripCommands(Offered& offered, CWnd& window, const std::string& where)
{
    constexpr int32_t kCommandTab = -2;
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (auto* strip = dynamic_cast<CQuorCoolTab*>(child); strip && strip->IsWindowVisible())
            for (int i = 0; i < strip->GetItemCount(); ++i)
                if (const CoolTabItem* item = strip->GetItem(i); item && item->Kind == kCommandTab)
                    offered.Add(UINT(reinterpret_cast<intptr_t>(item->Data)), where);
        ReadTabStripCommands(offered, *child, where);
    }
}

TEST(ReachabilityCensus, EveryRoutedCommandHasAWayIn)
{
    kxshelltest::MarketProgram program;
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    Offered offered;

    auto* start = dynamic_cast<CViewCutPage*>(program.StartPage()->GetCurrentCutPage());
    ASSERT_NE(start, nullptr);
    Offered held;
    ReadHeldMenu(*Main()->GetMenu(), held);
    ReadMenuBar(offered, "the start page");
    offered.Add(ContextMenuAt(*start, CentreOf(*start)), "the start page's context menu");
    ReadTabStripMenus(offered, *program.StartPage());
    ReadToolBarsAndKeys(offered);

    CViewCutPage* chart = kxshelltest::OpenChartPage(105, "600000");
    ASSERT_NE(chart, nullptr);
    KxPumpMessagesFor(1000);
    ReadMenuBar(offered, "a K-line page");
    offered.Add(ChartMenuAt(*chart, CentreOf(*chart)), "the K-line page's context menu");

    // A site that configures the online stock information, whose tab the page then offers.
    const std::string infoTree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString("网上个股资料-1", "公司概况", "http://127.0.0.1/f10/;url", infoTree.c_str());
    CViewCutPage* stockPage = kxshelltest::OpenChartPage(kStockInfoPageKind, "600000");
    ASSERT_NE(stockPage, nullptr);
    KxPumpMessagesFor(500);
    ReadTabStripCommands(offered, *stockPage->GetParentFrame(), "a security page's tab strip");
    WritePrivateProfileString("网上个股资料-1", nullptr, nullptr, infoTree.c_str());

    CViewCutPage* hongKong = OpenHongKongMinuteChart();
    ASSERT_NE(hongKong, nullptr) << "the market has no Hong Kong security";
    KxPumpMessagesFor(500);
    offered.Add(ChartMenuAt(*hongKong, CentreOf(*hongKong)), "a Hong Kong minute chart's context menu");
    if (CKxChildFrame* frame = ActiveKxFrame(nullptr))
        if (CWnd* panel = frame->GetRightPanelView())
            offered.Add(ContextMenuAt(*panel, CentreOf(*panel)), "the right panel's context menu");
    ASSERT_GT(offered.Count(), 200u) << "the menus were not read";

    for (const RequiredEntry& entry : kRequiredEntries) {
        if (!offered.Has(entry.id) && !held.Has(entry.id))
            ADD_FAILURE() << entry.id << " (" << entry.feature << ") has no way in";
    }

    std::set<std::string> allowedUsed;
    for (const Routed& routed : RoutedCommands()) {
        const RoutedCommand& row = routed.row;
        const std::string key = "command " + std::to_string(row.first);
        if (row.listedBy)
            EXPECT_TRUE(offered.Has(row.listedBy) || held.Has(row.listedBy))
                << "the placeholder " << row.listedBy << " of " << row.feature << " sits in no menu";
        if (offered.HasAnyOf(row) || held.Has(row.listedBy)) {
            EXPECT_FALSE(kAllowList.count(key)) << key << " (" << row.feature << ") is offered now: take it off the allow-list";
            continue;
        }
        if (kAllowList.count(key)) {
            allowedUsed.insert(key);
            continue;
        }
        ADD_FAILURE() << row.first << (row.last != row.first ? "-" + std::to_string(row.last) : std::string()) << " ("
                      << row.feature << ", " << routed.where << ") has no way in";
    }

    const std::span<const FormixCommand> senders = FormixCommands();
    for (const LibraryWindow& window : FeatureTableWindows()) {
        const std::string key = "kind " + Hex(window.value);
        const bool sent = std::any_of(senders.begin(), senders.end(), [&](const FormixCommand& command) {
            return (command.kind & window.mask) == window.value && offered.Has(command.id);
        });
        if (sent)
            EXPECT_FALSE(kAllowList.count(key)) << key << " (" << window.name << ") is sent now: take it off the allow-list";
        else if (kAllowList.count(key))
            allowedUsed.insert(key);
        else
            ADD_FAILURE() << "the library's " << window.name << " (" << key << ") has no offered command that asks for it";
    }
    for (const auto& [key, reason] : kAllowList)
        EXPECT_TRUE(allowedUsed.count(key)) << key << " is on the allow-list but the census does not name it";
}

}  // namespace
