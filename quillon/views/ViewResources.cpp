/*
 * Builds the views' menus in code and registers them as one resource table under the module name
 * "Quillon". Small helpers make items, separators and popups; larger ones assemble whole menus
 * that differ by a few flags, and MakeViewResources collects them. RegisterViewResources is the
 * only way in: it builds the table at its first call and keeps it for the life of the program. The
 * command ids tie the menus to their handlers, so an id must change on both sides at once.
 */
#include "ViewResources.h"

#include <KLinePageMenus.h>

#include <kxplat/Resources.h>

#include <iterator>
#include <vector>

namespace {

// Text after a tab character is shown as the shortcut at the right edge of the item; it is a label
// and does not make the key work.
KxMenuItem ViewMenuItem(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }

KxMenuItem Separator() { return KxMenuItem{0, "", MF_SEPARATOR, {}}; }
KxMenuItem Popup(const char* text, std::vector<KxMenuItem> items) { return KxMenuItem{0, text, MF_POPUP, std::move(items)}; }
// Wraps the items in one popup, so the menu to pop up is the first submenu and not the resource
// itself. kMenuTrendIndicators and kMenuStockTabs are built without this wrapper, with their items
// at the top level.
KxMenuResource Menu(UINT id, std::vector<KxMenuItem> items) { return KxMenuResource{id, {Popup("_POPUP_", std::move(items))}}; }

// The add-to-block submenu; the page appends the blocks when it shows it.
KxMenuItem AddToBlockPopup() { return Popup("加入到板块", {ViewMenuItem(30208, "加入到板块...\tCtrl+Z")}); }

// An item's id comes from its position: the first is 28465 and the nineteenth 28483. A name
// inserted in the middle would shift the id of each one after it, so a new name belongs at the
// end.
std::vector<KxMenuItem> IndexChartItems()
{
    static const char* const names[] = {
        "上证１８０指数", "上证走势", "上证领先指标", "上证Ａ股走势", "上证Ｂ股走势", "上证ＡＤＬ指标", "上证多空指标",
        "上证买卖力道", "上证分类指数走势", "深证综指走势", "深证成指走势", "深证领先指标", "深证Ａ股走势",
        "深证Ｂ股走势", "深证ＡＤＬ指标", "深证多空指标", "深证买卖力道", "深证分类指数走势", "上证深证走势"};
    std::vector<KxMenuItem> items;
    for (UINT i = 0; i < std::size(names); ++i)
        items.push_back(ViewMenuItem(kMenuFirstIndexChart + i, names[i]));
    return items;
}

// Shared by the linked minute-chart menus and the minute kind menu, so a figure added here appears
// in both; kMenuTrendIndicators has its own list with the first three.
std::vector<KxMenuItem> MinuteFigureItems()
{
    return {ViewMenuItem(28403, "分时走势"), ViewMenuItem(28404, "量比指标"), ViewMenuItem(28405, "买卖力道"),
            ViewMenuItem(28406, "总持指标")};
}

// An item that carries a command text or only a level header.
KxMenuItem TextItem(const char* text) { return ViewMenuItem(65535, text); }

// The main-menu page's tree: each level starts with its header item.
KxMenuResource MainMenu()
{
    // This level is put together by hand because its entries carry command ids of their own, while
    // the level helper below gives its entries the shared text id.
    std::vector<KxMenuItem> index = {TextItem("2;10;curcenvcecolrhf;大盘分析")};
    for (const KxMenuItem& item : IndexChartItems())
        index.push_back(item);
    // Makes one submenu with the header as its first item, ahead of the entries. They all carry id
    // 65535, so the text is the only thing that tells a chosen entry from its neighbours.
    const auto level = [](const char* caption, const char* header, std::vector<const char*> entries) {
        std::vector<KxMenuItem> items = {TextItem(header)};
        for (const char* entry : entries)
            items.push_back(TextItem(entry));
        return Popup(caption, std::move(items));
    };
    return KxMenuResource{
        kMainMenuResource,
        {TextItem("1;-1;curcenvcerhf;Pellavo行情分析系统"), Popup("１．大盘分析", std::move(index)),
         level("２．报价分析", "1;-1;curcenvcerhf;报价分析", {"自选股?114;768", "分类股?114;256", "板块股?114;512"}),
         level("３．即时分析", "1;-1;curcenvcerhf;即时分析", {"分时走势图?96;48", "买卖力道?96;49", "量比指标?96;50"}),
         level("４．技术分析", "1;-1;curcenvcerhf;技术分析",
               {"５分钟?36;1", "１５分钟?36;2", "３０分钟?36;3", "６０分钟?36;4", "日线?36;5", "周线?36;6", "月线?36;7"}),
         level("５．多股同列", "1;-1;curcenvcerhf;多股同列", {"自选股?256;768", "分类股?256;256", "板块股?256;512"}),
         level("６．特别报道", "1;-1;curcenvcerhf;特别报道",
               {"涨跌幅排名?272;64", "成交价震幅排名?272;65", "成交量排名?272;66", "量比排名?272;67",
                "资金流向排名?272;72", "委比排名?272;73", "综合指标排名?272;74"}),
         level("７．公告信息", "1;-1;curcenvcerhf;公告信息",
               {"１．上海证交所信息?80;97", "２．深圳证交所信息?80;98", "３．券商信息?80;99", "４．财经新闻?80;100",
                "５．紧急通知?80;101", "６．其他公告?80;102"}),
         ViewMenuItem(57665, "８．退出系统")}};
}

// The page menu of a security page; infoText names 30224 for the market.
KxMenuResource SecurityPageMenu(UINT id, const char* infoText, bool finance)
{
    // The caption of 30224 varies with the market but its id does not, so one handler serves all
    // variants.
    std::vector<KxMenuItem> items = {ViewMenuItem(30219, "返回\tEsc"), Separator(),
                                     ViewMenuItem(30223, "分时走势\tF5"), ViewMenuItem(30222, "技术分析\tF5"),
                                     Separator(), ViewMenuItem(30224, infoText)};
    // The finance page drops two items, the memo here and the batch add to blocks below; the rest
    // of the menu is the same.
    if (!finance)
        items.push_back(ViewMenuItem(30014, "备忘录..."));
    items.insert(items.end(), {Separator(), ViewMenuItem(30255, "所属板块...\tCtrl+R"), Separator(),
                               ViewMenuItem(30207, "加入到自选板块\tIns"), AddToBlockPopup()});
    if (!finance)
        items.push_back(ViewMenuItem(30249, "批量加入板块..."));
    items.insert(items.end(), {Separator(), ViewMenuItem(30243, "设置显示字段..."), Separator(),
                               ViewMenuItem(30206, "全屏显示\tALT+ENTER")});
    return Menu(id, std::move(items));
}

// 中文经纪名, English Broker Name and 经纪代码: the broker pages of a Hong
// Kong security's right panel.
std::vector<KxMenuItem> BrokerNameItems()
{
    // Starts with a separator because the list is appended directly after the last item of a
    // minute-chart menu.
    return {Separator(), ViewMenuItem(30198, "中文经纪名"), ViewMenuItem(30199, "English Broker Name"),
            ViewMenuItem(30200, "经纪代码")};
}

// The flag withView adds the figure submenu and full screen, which the linked charts get; brokers
// adds the broker names at the very end.
KxMenuResource MinuteChartMenu(UINT id, bool withView, bool brokers)
{
    std::vector<KxMenuItem> items = {
        ViewMenuItem(30219, "返回"), ViewMenuItem(30222, "技术分析"), ViewMenuItem(30091, "10%分时图坐标"),
        ViewMenuItem(30224, "个股资料"), ViewMenuItem(30014, "备忘录..."), ViewMenuItem(30066, "多股票组合"),
        ViewMenuItem(30067, "多周期组合")};
    std::vector<KxMenuItem> days = {ViewMenuItem(30068, "当日分时")};
    static const char* const dayTexts[] = {"最近2日", "最近3日", "最近4日", "最近5日", "最近6日",
                                           "最近7日", "最近8日", "最近9日", "最近10日"};
    // The ids run on from 30147 in step with the texts, so id minus 30145 is the number of days:
    // 30147 is two days and 30155 ten. The single day stands apart with 30068.
    for (UINT i = 0; i < std::size(dayTexts); ++i)
        days.push_back(ViewMenuItem(30147 + i, dayTexts[i]));
    items.push_back(Popup("多日分时组合", std::move(days)));
    items.insert(items.end(), {ViewMenuItem(30275, "区间统计"), ViewMenuItem(30255, "所属板块..."), AddToBlockPopup(),
                               ViewMenuItem(30089, "叠加股票"), ViewMenuItem(30092, "删除叠加")});
    if (withView)
        items.insert(items.end(), {Popup("查看", MinuteFigureItems()), ViewMenuItem(30206, "全屏显示")});
    if (brokers)
        for (const KxMenuItem& item : BrokerNameItems())
            items.push_back(item);
    return Menu(id, std::move(items));
}

KxResourceTable MakeViewResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.menus = {KxMenuResource{
        kMenuPageContextMenu,
        {KxMenuItem{0, "_POPUP_", MF_POPUP,
                    {ViewMenuItem(30219, "返回\tEsc"), ViewMenuItem(30214, "连接到行情..."),
                     ViewMenuItem(30215, "断开连接"), ViewMenuItem(30244, "连接到资讯..."),
                     ViewMenuItem(30245, "断开资讯连接"), ViewMenuItem(30216, "公式管理\tCtrl+F"),
                     ViewMenuItem(57665, "退出")}}}},
                   KxMenuResource{kMenuTrendIndicators,
                                  {ViewMenuItem(28403, "分时走势"), ViewMenuItem(28404, "量比指标"),
                                   ViewMenuItem(28405, "买卖力道")}},
                   KxMenuResource{kMenuStockTabs,
                                  {ViewMenuItem(30223, "分时走势"), ViewMenuItem(30222, "技术分析"),
                                   ViewMenuItem(30224, "个股资料"), ViewMenuItem(28696, "网上F10"),
                                   ViewMenuItem(30255, "所属板块..."), ViewMenuItem(30014, "备忘录..."),
                                   ViewMenuItem(30208, "到板块...")}}};
    // Each variant is added to three base ids: variant 2 gives 24602, 24302 and 24312. The
    // minute-chart and linked families lie ten apart, so a variant of 10 or more would run into
    // the next family. Offset 4 gets no menu here.
    for (UINT variant : {1u, 2u, 3u, 5u}) {
        // Only the caption depends on this: contract data for variant 3, foreign exchange for 5,
        // and security data for the others.
        const char* info = variant == 3 ? "合约资料\tF10" : variant == 5 ? "外汇资料\tF10" : "个股资料\tF10";
        table.menus.push_back(SecurityPageMenu(kMenuSecurityPage + variant, info, false));
        // Variant 2 alone gets the broker name items, in both its plain and its linked minute
        // menu.
        const bool hongKong = variant == 2;
        table.menus.push_back(MinuteChartMenu(kMenuMinuteChart + variant, false, hongKong));
        table.menus.push_back(MinuteChartMenu(kMenuLinkedMinuteChart + variant, true, hongKong));
    }
    table.menus.push_back(SecurityPageMenu(kMenuFinancePage, "个股资料\tF10", true));
    table.menus.push_back(Menu(kMenuGeneralPage, {ViewMenuItem(30219, "返回（&B）")}));
    // These ids lie within 40000 to 40040, the range CViewRight maps to OnPanelCommand; an item
    // added outside that range would not reach that handler.
    table.menus.push_back(Menu(kMenuRightPanelTables,
                               {ViewMenuItem(40001, "明细"), ViewMenuItem(40002, "分价图"), ViewMenuItem(40003, "走势图"),
                                ViewMenuItem(40004, "大盘指数"), ViewMenuItem(40034, "相关数值"),
                                ViewMenuItem(40030, "财务数据"), ViewMenuItem(40032, "除权/配股"),
                                ViewMenuItem(40008, "成本分布")}));
    table.menus.push_back(Menu(kMenuIndexChartPage, {ViewMenuItem(30219, "返回"), ViewMenuItem(30222, "技术分析"),
                                                     Popup("大盘分析", IndexChartItems()),
                                                     ViewMenuItem(30255, "所属板块..."), AddToBlockPopup()}));
    table.menus.push_back(Menu(kMenuMinuteKind,
                               {ViewMenuItem(30091, "10%分时图坐标"), ViewMenuItem(30014, "备忘录..."),
                                ViewMenuItem(30255, "所属板块..."), AddToBlockPopup(), ViewMenuItem(30089, "叠加股票"),
                                ViewMenuItem(30092, "删除叠加"), Popup("查看", MinuteFigureItems())}));
    // The line style ids do not follow the display order (28724, 28726, 28725, 28727), so they
    // can't be derived from the position. The period ids do: 30054 to 30062, from one minute to
    // several days.
    table.menus.push_back(Menu(
        kMenuKLineKind,
        {Popup("常用指标", {ViewMenuItem(29036, "设置常用指标")}),
         Popup("主图线型", {ViewMenuItem(28724, "Ｋ线图"), ViewMenuItem(28726, "柱状线"), ViewMenuItem(28725, "折线图"),
                            ViewMenuItem(28727, "宝塔线")}),
         Popup("分析周期", {ViewMenuItem(30054, "1分钟图"), ViewMenuItem(30055, "5分钟图"), ViewMenuItem(30056, "15分钟图"),
                            ViewMenuItem(30057, "30分钟图"), ViewMenuItem(30058, "60分钟图"), ViewMenuItem(30059, "日线图"),
                            ViewMenuItem(30060, "周线图"), ViewMenuItem(30061, "月线图"), ViewMenuItem(30062, "多日线图")}),
         Popup("均线组切换", {ViewMenuItem(29443, "MA")}), Popup("指标图选择", {ViewMenuItem(30093, "定义指标图...")}),
         AddToBlockPopup(), ViewMenuItem(30252, "放大"), ViewMenuItem(30253, "缩小"), ViewMenuItem(28742, "左移"),
         ViewMenuItem(28743, "右移"), ViewMenuItem(30250, "导出图表"), ViewMenuItem(57607, "打印"),
         ViewMenuItem(57609, "打印预览"), ViewMenuItem(28722, "删除指标")}));
    // Holds the index chart submenu and the block items of kMenuIndexChartPage, without its back
    // and technical-analysis entries.
    table.menus.push_back(Menu(kMenuIndexKind, {Popup("大盘分析", IndexChartItems()), ViewMenuItem(30255, "所属板块..."),
                                                AddToBlockPopup()}));
    table.menus.push_back(Menu(kMenuTableKind, {ViewMenuItem(30014, "备忘录..."), ViewMenuItem(30255, "所属板块..."),
                                                AddToBlockPopup()}));
    table.menus.push_back(Menu(kMenuEmbeddedTab, {ViewMenuItem(30219, "返回\tEsc")}));
    table.menus.push_back(MainMenu());
    return table;
}

}  // namespace

// The K-line page's registration is called on every pass; the statics below guard only this table.
void RegisterViewResources()
{
    // The chart menus the views load include the K-line page's families.
    RegisterKLinePageResources();
    // Registration receives the address of the table, so the table is static and outlives the
    // call; a local one would be gone on return.
    static const KxResourceTable table = MakeViewResources();
    // The comma expression makes the registration part of a static's initialization, so it runs at
    // the first call and is skipped afterwards, whatever the function returns.
    static const bool registered = (KxRegisterResources(&table), true);
    (void)registered;
}
