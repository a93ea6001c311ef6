/*
 * Describes the main window's menus, keyboard shortcuts and tool bars as data and draws the tool
 * bar pictures. Command ids tie the parts together: a menu row, a button and a shortcut with the
 * same id raise the same command, so an id changed in one table has to change in the others. Small
 * builder functions return nested KxMenuItem trees, which MainMenuBar puts in order. The button
 * lists also decide the strips' width and drawing order, and the frame numbers its button images
 * by the same rule, so a list must be edited with its strip in mind.
 */
#include "MainMenus.h"

#include "ShellIds.h"

#include <TabRight.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/MdiFrame.h>

#include <utility>

namespace {

KxMenuItem Item(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }
// Separators and pop-ups carry id 0, since neither raises a command.
KxMenuItem Separator() { return KxMenuItem{0, "", MF_SEPARATOR, {}}; }
KxMenuItem Popup(const char* text, std::vector<KxMenuItem> items) { return KxMenuItem{0, text, MF_POPUP, std::move(items)}; }
// A sub-menu the frame fills when it opens, from the placeholder's id on.
KxMenuItem FilledPopup(const char* text, UINT placeholder, const char* placeholderText = "无")
{
    // The pop-up itself has id 0, so the placeholder is the one entry here with an id to recognise
    // the sub-menu by.
    return Popup(text, {Item(placeholder, placeholderText)});
}

KxMenuItem SystemMenu()
{
    // The text after a tab is only a label. The key works through its row in MainAccelerators, as
    // with Ctrl+F4 and 40507, so the two have to be changed together.
    return Popup("系统(&S)", {Item(ID_CONNECT_SERVER, "连接主站(&C)..."), Item(ID_DISCONNECT_SERVER, "断开连接"),
                              Item(ID_LOGIN_SHEET, "登录设置(&L)..."), Item(30232, "通讯设置..."),
                              Item(30143, "通信状态"), Item(ID_SERVER_TEST, "优选服务器..."),
                              Item(ID_DATA_INTERFACE, "数据处理中心"),
                              Item(30267, "修改密码..."), Separator(),
                              Item(30235, "数据下载"), Item(30236, "数据维护"), Item(30104, "重新初始化数据(&R)"),
                              Separator(),
                              Item(40502, "新建(&N)"), Item(40506, "打开/删除(&O)..."), Item(40504, "保存(&S)"),
                              Item(40505, "另存为(&A)..."), Item(40507, "关闭当前页面\tCtrl+F4"),
                              FilledPopup("页面定制", 29325), Separator(),
                              Item(ID_FILE_PRINT_PAGE, "打印(&P)..."), Item(ID_FILE_PRINT_PREVIEW_PAGE, "打印预览(&V)"),
                              Item(30250, "导出到..."),
                              Separator(), Item(ID_APP_EXIT_COMMAND, "退出(&X)")});
}

KxMenuItem FunctionMenu()
{
    // Several of these ids also have a button: 30097 to 30099 on the left bar, 30072, 30074 and
    // 30216 on the main one.
    return Popup("功能(&F)",
                 {Item(30097, "自选股"), Item(30098, "分类股"), Item(30099, "板块股"), Separator(),
                  Item(30088, "选择股票...\tCtrl+S"), Item(30089, "叠加股票"), Item(30208, "加入到板块...\tCtrl+Z"),
                  Item(30233, "设置自选股"), Item(30100, "常用板块"), Item(30249, "批量加入板块..."),
                  Item(30255, "所属板块\tCtrl+R"),
                  Item(30020, "板块组合计算(&U)"), Separator(),
                  Item(30216, "公式管理\tCtrl+F"), Item(30096, "公式查找(&F)..."), Item(30072, "选择指标...\tCtrl+I"),
                  Item(30110, "交易系统指示"), Item(30111, "五彩K线指示"), Item(30084, "系统指示..."),
                  Item(30074, "选股系统\tCtrl+F7"), Item(27189, "系统选股"), Item(27190, "系统股票池"),
                  Item(30075, "定制选股"), Item(30076, "指标选股"), Item(30077, "智能选股"), Item(30083, "交易系统优选"),
                  Item(30086, "系统测试平台"), Separator(),
                  Item(30079, "预警系统"), Item(30022, "预警开关"), Item(30023, "预警设置"),
                  Item(ID_ADD_TO_ALARM, "加入预警..."), Item(30024, "预警列表")});
}

// The panel kinds no tab lists; the page enables those of its security's market.
KxMenuItem RightPanelMenu()
{
    // The panel kind itself serves as the command id, so a kind added to UntabbedPanelKinds gets
    // its row without a change here.
    std::vector<KxMenuItem> items;
    for (const UntabbedPanelKind& panel : UntabbedPanelKinds())
        items.push_back(Item(UINT(panel.kind), CTabRight::GetPanelCaption(panel.kind, FALSE).c_str()));
    return Popup("右侧面板", std::move(items));
}

KxMenuItem QuoteMenu()
{
    // The sub-menus made by FilledPopup hold a single placeholder row at this point; the ones for
    // 30257 and 29443 style rows differ only in the text they are given.
    return Popup("报价(&Q)",
                 {Item(28768, "沪深报价"), Item(28769, "港股报价"), Item(28770, "期货报价"), Item(28771, "外盘报价"),
                  Item(28772, "外汇报价"), Item(28753, "内盘报价"), Item(28754, "大宗报价"), Separator(),
                  FilledPopup("沪深分类", 28763), FilledPopup("港股分类", 28764), FilledPopup("港股指数", 40822),
                  FilledPopup("期货分类", 28765),
                  FilledPopup("外盘分类", 28766), FilledPopup("外汇分类", 28767), FilledPopup("内盘分类", 28758),
                  FilledPopup("大宗分类", 28760), Separator(),
                  Item(26233, "买卖盘明细\tCtrl+P"), Item(28408, "大单..."), Item(27332, "大字报价\tCtrl+F6"),
                  Item(30016, "类型切换"),
                  Separator(),
                  Item(30066, "多股票组合\tCtrl+M"), Item(30067, "多周期组合"), Item(30109, "两股对比"),
                  Item(30019, "联动分析"), Item(30201, "港股经纪追踪"), Item(30270, "港股期权"),
                  Item(28792, "HA股价差比较"), Separator(),
                  Item(27331, "综合排名"), FilledPopup("沪深排名", 30257, "沪深排名项"),
                  FilledPopup("沪深综合排名", 30258), FilledPopup("港股综合排名", 30259),
                  FilledPopup("板块分类", 26263), RightPanelMenu()});
}

KxMenuItem IndexChartMenu()
{
    static const char* const names[] = {
        "上证１８０指数", "上证走势",     "上证领先指标", "上证Ａ股走势", "上证Ｂ股走势", "上证ＡＤＬ指标", "上证多空指标",
        "上证买卖力道",   "上证分类指数走势", "深证综指走势", "深证成指走势", "深证领先指标", "深证Ａ股走势", "深证Ｂ股走势",
        "深证ＡＤＬ指标", "深证多空指标", "深证买卖力道", "深证分类指数走势", "上证深证走势",
    };
    std::vector<KxMenuItem> items;
    // Ids follow the position in the list: the 19 names take 28465 to 28483, and "深证综指走势", the
    // tenth, gets 28474. A name put in the middle would shift the command of each one after it.
    UINT id = 28465;
    for (const char* name : names)
        items.push_back(Item(id++, name));
    return Popup("大盘分析", std::move(items));
}

KxMenuItem PeriodMenu()
{
    static const char* const names[] = {"1分钟", "5分钟", "15分钟", "30分钟", "60分钟",
                                        "日线",  "周线",  "月线",   "多日线", "180分钟线"};
    std::vector<KxMenuItem> items;
    // Counted up in the same way, 30054 to 30063. The main tool bar names some of these ids
    // outright: "日线" is sixth here, 30054 + 5 = 30059, and its button uses 30059, so the order
    // must not change.
    UINT id = 30054;
    for (const char* name : names)
        items.push_back(Item(id++, name));
    return Popup("分析周期", std::move(items));
}

KxMenuItem MultiDayMenu()
{
    // The single day has an id outside the run that the loop counts through, so it is added by
    // hand.
    std::vector<KxMenuItem> items{Item(30068, "当日分时\tAlt+1")};
    // Two to ten days take 30147 to 30155: five days give 30147 + 3 = 30150 with Alt+5. Ten days
    // wrap to Alt+0 through days % 10. MainAccelerators repeats this arithmetic for the keys.
    for (int days = 2; days <= 10; ++days) {
        const std::string text = "最近" + std::to_string(days) + "日\tAlt+" + std::to_string(days % 10);
        items.push_back(Item(30147 + UINT(days - 2), text.c_str()));
    }
    return Popup("多日分时", std::move(items));
}

KxMenuItem AnalysisMenu()
{
    // The ids are written out because they do not follow the order of the rows: 30138 stands
    // before 30137 in the adjustment sub-menu, and the interval reports go from 30126 to 30128.
    return Popup("分析(&A)",
                 {Item(30222, "技术分析"), Item(30223, "分时图"), Item(30101, "分时走势图"), Item(30102, "买卖力道"),
                  Item(30103, "量比指标"), PeriodMenu(), MultiDayMenu(),
                  Popup("复权", {Item(30135, "前复权\tF11"), Item(30136, "后复权"), Item(30138, "不复权"),
                                 Item(30137, "高级复权")}),
                  IndexChartMenu(), Separator(),
                  FilledPopup("常用指标", 29036, "设置常用指标..."), FilledPopup("均线组合", 29443, "MA"),
                  Popup("特色指标", {Item(29463, "红绿灯"), Item(29464, "红白圈"), Item(29465, "Ravelle通道"),
                                     Item(29466, "薛斯通道"), Item(29467, "Ravelle彩虹")}),
                  Separator(),
                  Item(30080, "指标排列报表"), Item(30106, "热门板块分析"), Item(30018, "板块分析"),
                  Item(30107, "强弱分析报表"),
                  Popup("区间分析", {Item(30123, "区间分析-涨跌幅度"), Item(30124, "区间分析-换手率排名"),
                                     Item(30125, "区间分析-量比幅度"), Item(30126, "区间分析-震荡幅度"),
                                     Item(30128, "区间分析报表")}),
                  Item(30275, "区间统计"), Separator(),
                  Item(30280, "历史重演"), Item(30268, "套利分析"), Item(30281, "未来预测"),
                  Item(30260, "历史同步回忆..."), Item(30234, "星空图"),
                  Item(30284, "江恩正方"), Item(30285, "江恩六角"),
                  Item(30248, "TICK分笔图"), Item(30191, "平移画面"), Item(30011, "十字光标"),
                  Item(30091, "10%分时图坐标")});
}

KxMenuItem InformationMenu()
{
    return Popup("资讯(&I)",
                 {Item(30224, "个股资料"), Item(30014, "个股备忘录(&M)"), Item(30229, "财务/除权数据(&F)"), Separator(),
                  Item(28490, "浏览器"), Item(28508, "资讯树"), Item(28509, "资讯检索(&F)..."),
                  Item(28510, "资讯收藏夹(&S)..."), Item(28694, "发表地雷"), Item(30277, "预约功能申请"),
                  Item(28512, "实时解盘(&R)"),
                  Item(ID_STOCK_REPORTS, "研究报告"), Item(ID_INFO_WINDOW, "信息窗口"),
                  Item(ID_MESSAGE_CENTRE, "消息中心"), Item(28503, "Orvix"), Separator(),
                  Item(30244, "连接到资讯..."), Item(30021, "添加账户"), Item(30245, "断开资讯连接"),
                  Item(28502, "更换当前资讯商(&M)"), Separator(), FilledPopup("外部超连接", 28574),
                  FilledPopup("外部委托", 28580)});
}

KxMenuItem ToolMenu()
{
    // 30007 and 30206 are also reached by keys, Ctrl+X and Alt+Enter, through MainAccelerators.
    return Popup("工具(&T)",
                 {Item(30025, "股市计算器"), Item(30028, "期货计算器(&C)..."), Item(30269, "浮动盈亏计算器(&U)..."),
                  Item(27191, "截图(&E)..."), Separator(),
                  Item(30210, "系统设置"), Item(30203, "字体设置..."), Item(30093, "定义指标图..."),
                  Item(29111, "外部程序设置(&E)..."), FilledPopup("界面风格", 40612),
                  Item(28773, "字体缩小"), Item(28774, "字体放大"), Item(30273, "恢复默认配色"), Separator(),
                  Popup("工具条", {Item(30006, "主工具条(&T)"), Item(30035, "左侧工具条"), Item(30007, "画线工具条\tCtrl+X"),
                                   Item(30009, "状态条(&S)"), Item(30008, "跑马灯(&D)"), Item(30012, "页面管理条"),
                                   Item(30094, "收藏栏"), Item(30184, "隐藏/显示右边信息栏"),
                                   Item(28500, "交易系统")}),
                  Item(30206, "全屏显示\tAlt+Enter")});
}

KxMenuItem HelpMenu()
{
    // 30338 to 30340 fall in the range of web commands that NewUrlKeyOfCommand covers, and 30231
    // is the one that sets the update check's run counter.
    return Popup("帮助(&H)", {Item(30338, "帮助"), Item(30659, "网上帮助"), Item(30660, "论坛"),
                              Item(30339, "联系我们"), Item(30340, "官方网站"), Separator(),
                              Item(30230, "每日提示(&T)..."), Item(30231, "自动升级(&U)"),
                              Item(29003, "发送反馈意见(&S)..."), Item(28857, "免责声明"), Separator(),
                              Item(ID_APP_ABOUT_COMMAND, "关于...")});
}

KxMenuItem WindowMenu()
{
    // The last row is a placeholder for the page list. CMainFrame sets m_bListChildWindows to
    // FALSE, so the MDI frame adds no list of its own.
    return Popup("窗口(&W)", {Item(ID_WINDOW_CASCADE, "层叠(&C)"), Item(ID_WINDOW_TILE_HORZ, "水平平铺(&H)"),
                              Item(ID_WINDOW_TILE_VERT, "垂直平铺(&V)"), Separator(),
                              Item(30227, "上一页面"), Item(30219, "返回\tEsc"), Separator(), Item(29367, "无")});
}

// ---------------------------------------------------------------- tool bars

const std::vector<ToolButtonDef> kMainButtons{
    {30214, "连接"},      {30215, "断开"},     {},
    {28768, "沪深"},      {28769, "港股"},     {28770, "期货"},     {28772, "外汇"},     {},
    {30222, "技术分析"},  {30223, "分时"},     {30224, "资料"},     {30219, "返回"},     {},
    {30059, "日线"},      {30060, "周线"},     {30061, "月线"},     {30055, "5分钟"},    {},
    {30185, "放大"},      {30186, "缩小"},     {30189, "前屏"},     {30190, "后屏"},     {},
    {28775, "趋势"}, {28776, "摆动"}, {28777, "量仓"}, {30072, "指标"}, {30074, "选股"},
    {30216, "公式"},
};
// An empty entry is a separator. The seven buttons here take cells 0 to 6 of their strip, and
// "多股", right after the separator, has cell 3.
const std::vector<ToolButtonDef> kLeftButtons{
    {30097, "自选股"}, {30098, "分类股"}, {30099, "板块股"}, {},
    {30066, "多股"},   {30109, "对比"},   {30080, "报表"},   {30201, "经纪"},
};
// Without separators, position and cell agree: 20 buttons, 20 cells.
const std::vector<ToolButtonDef> kDrawButtons{
    {30292, "阻速线"},   {30293, "上下甘线"}, {30294, "线段"},     {30295, "直线"},     {30296, "平行线"},
    {30297, "黄金分割线"}, {30298, "波段线"}, {30299, "百分比线"}, {30300, "线性回归"}, {30301, "线性回归带"},
    {30302, "回归通道"}, {30303, "周期线"},   {30304, "费波拉契线"}, {30305, "矩形"},   {30306, "圆弧"},
    {30307, "半圆弧"},   {30308, "文本"},     {30309, "向上箭头"}, {30310, "向下箭头"}, {30311, "画线列表"},
};

// Indexed by the MainToolBar value, so the order must be that of the enum: main, left, drawing.
constexpr UINT kStripIds[] = {IDB_MAIN_TOOLBAR, IDB_LEFT_TOOLBAR, IDB_DRAW_TOOLBAR};
// Width of one picture in pixels; it sets both the strip's width and each tile's left edge.
constexpr int kCell = 16;

// Where no picture is given: a rounded tile of its own hue with the label's
// first character.
template <MainToolBar Bar>
void DrawStrip(CDC& dc, int width, int height)
{
    // The colours repeat after six tiles, so cell 6 has the colour of cell 0 again.
    static const COLORREF hues[] = {RGB(40, 110, 200), RGB(200, 70, 50), RGB(40, 150, 90), RGB(170, 110, 20),
                                    RGB(120, 70, 170), RGB(20, 140, 150)};
    dc.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    CFont font;
    // TextOut reads the label's bytes by the selected font's character set, so the set given here
    // has to suit the two-byte characters of the labels.
    font.CreateFont(-12, 0, 0, 0, 700, 0, 0, 0, 134, 0, 0, 0, 0, "宋体");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    int cell = 0;
    for (const ToolButtonDef& button : ToolBarButtons(Bar)) {
        // A separator has no picture. Skipping it without raising cell keeps the numbering equal
        // to the one FillToolBar gives the buttons.
        if (!button.command)
            continue;
        CBrush brush(hues[cell % std::size(hues)]);
        CBrush* oldBrush = dc.SelectObject(&brush);
        const int left = cell * kCell;
        // The tile ends one pixel short of its cell, which leaves a gap to the next: cell 2 starts
        // at 32 and its right edge is given as 47.
        dc.RoundRect(left, 0, left + kCell - 1, height - 1, 4, 4);
        // The brush is destroyed at the end of this pass and must not be selected in the device
        // context by then; the font is put back after the loop for the same reason.
        dc.SelectObject(oldBrush);
        const std::string text = button.text;
        // A first byte of 0x81 or more is taken as the start of a two-byte character, and cutting
        // it in half would draw rubbish. The cast matters because a signed char would make such
        // bytes negative. "5分钟" on the main bar starts with a plain digit, so one byte is drawn, 5
        // pixels in instead of 2 to centre the narrower sign; as cell 13 it lands at 13 * 16 + 5 =
        // 213.
        const size_t glyph = !text.empty() && static_cast<unsigned char>(text[0]) >= 0x81 ? 2 : 1;
        dc.TextOut(left + (glyph == 2 ? 2 : 5), 1, text.substr(0, glyph));
        ++cell;
    }
    dc.SelectObject(oldFont);
}

int PictureCount(MainToolBar bar)
{
    // Counts the entries DrawStrip draws, leaving separators out, so the strip is exactly as wide
    // as its tiles need.
    int count = 0;
    for (const ToolButtonDef& button : ToolBarButtons(bar))
        count += button.command ? 1 : 0;
    return count;
}

template <MainToolBar Bar>
KxPictureResource StripOf()
{
    KxPictureResource strip;
    strip.id = ToolBarStripId(Bar);
    // The drawing function receives only a device context and a size. The bar is therefore a
    // template argument, and each bar gets a function of its own that knows its button list.
    strip.draw = &DrawStrip<Bar>;
    // 24 pictures make the main strip 384 pixels wide, 7 the left one 112, and 20 the drawing one
    // 320.
    strip.width = PictureCount(Bar) * kCell;
    strip.height = 15;
    return strip;
}

}  // namespace

std::vector<KxMenuItem> MainMenuBar()
{
    // The order here is the order on the menu bar. Each call builds the whole tree anew, so the
    // right panel captions are the ones valid at that moment.
    return {SystemMenu(), FunctionMenu(), QuoteMenu(), AnalysisMenu(), InformationMenu(), ToolMenu(), HelpMenu(),
            WindowMenu()};
}

std::vector<ACCEL> MainAccelerators()
{
    // With FVIRTKEY the key field is a virtual key code, so letters must be capitals: 'S' is the S
    // key, while 's' has the code of F4. The modifiers have to match exactly, which is why
    // Ctrl+Shift+Alt+5 and Alt+5 can both stand in the table. Being constant, the value can be
    // combined inside the braces without a narrowing error.
    const BYTE key = FVIRTKEY;
    std::vector<ACCEL> table{
        {key | FCONTROL, 'S', 30088},  {key | FCONTROL, 'Z', 30208},      {key | FCONTROL, 'R', 30255},
        {key | FCONTROL, 'F', 30216},  {key | FCONTROL, 'I', 30072},      {key | FCONTROL, VK_F7, 30074},
        {key | FCONTROL, 'M', 30066},  {key | FCONTROL, 'X', 30007},      {key | FCONTROL, 'P', 26233},
        {key | FCONTROL, VK_F6, 27332}, {key | FCONTROL, VK_F5, 30858},   {key | FCONTROL, VK_F4, 40507},
        {key, VK_F11, 30135},          {key | FALT, VK_F10, 30139},       {key | FALT, VK_RETURN, 30206},
        {key | FSHIFT, VK_RETURN, 30197},
        {key | FCONTROL | FSHIFT | FALT, '5', 30143}, {key | FCONTROL | FSHIFT | FALT, '6', 30144},
        {key | FCONTROL | FSHIFT | FALT, 'H', 30140}, {key | FALT, '1', 30068},
    };
    // The keys of MultiDayMenu by the same formula: Alt+2 gives 30147 and Alt+0, for ten days,
    // 30155. Alt+1 is in the table above because 30068 lies outside this run.
    for (WORD days = 2; days <= 10; ++days)
        table.push_back({BYTE(key | FALT), WORD('0' + days % 10), WORD(30147 + days - 2)});
    return table;
}

// The lists are filled during static initialisation, so a static object of another source file
// cannot count on them in its constructor. The reference stays valid for the rest of the program.
const std::vector<ToolButtonDef>& ToolBarButtons(MainToolBar bar)
{
    switch (bar) {
    case MainToolBar::Left: return kLeftButtons;
    case MainToolBar::Draw: return kDrawButtons;
    // Any value but Left and Draw gets the main bar's list.
    default: return kMainButtons;
    }
}

UINT ToolBarStripId(MainToolBar bar) { return kStripIds[static_cast<size_t>(bar)]; }

std::vector<KxPictureResource> ToolBarStrips()
{
    // Each bar has to be named because it is a template argument. A new bar needs an entry here as
    // well as a button list, a case in ToolBarButtons and a strip id.
    return {StripOf<MainToolBar::Main>(), StripOf<MainToolBar::Left>(), StripOf<MainToolBar::Draw>()};
}
