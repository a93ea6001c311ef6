/*
 * Builds the dialog templates, the menu and the state pictures of the alarm and block-analysis
 * windows in code, where a resource script would otherwise hold them. Each template function
 * returns a filled description, and AlarmBlockResourceTable gathers them once into a table that
 * lives as long as the process. RegisterAlarmBlockResources hands that table to the platform layer
 * and has to run before a dialog is created from one of these ids. Controls that start hidden or
 * disabled are left for the dialog code to switch on.
 */
#include "AlarmBlockResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/WidgetWindow.h>

namespace alarm_block_resources {

// Includes WS_VISIBLE, so controls that must start hidden spell out WS_CHILD and their other
// styles instead of using this or kPush.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// LVS_SHOWSELALWAYS keeps the chosen row marked after the focus moves to a button, and
// LVS_SINGLESEL limits the choice to one row.
constexpr DWORD kReport = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;

KxDialogResource ManagerTemplate()
{
    KxDialogResource d;
    d.id = 289;
    d.caption = "预警";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 250;
    // Two stacked lists share the left side, each with its own buttons beside it: the condition
    // buttons start at 7 like the upper list, the alarm buttons at 102 like the lower one. Within
    // a group the buttons step by 18. The right edge is 356 + 57 = 413, which leaves the same
    // margin of 7 as on the left.
    d.items = {
        {"SysListView32", 1349, "", 7, 7, 340, 90, kReport},
        {"SysListView32", 1219, "", 7, 102, 340, 141, kReport},
        {"Button", 1014, "新增条件", 356, 7, 57, 14, kPush},
        {"Button", 1073, "修改条件", 356, 25, 57, 14, kPush},
        {"Button", 1016, "删除条件", 356, 43, 57, 14, kPush},
        {"Button", 1819, "隐藏条件", 356, 61, 57, 14, kPush},
        {"Button", 1529, "启动预警", 356, 102, 57, 14, kPush},
        {"Button", 1747, "预警分析", 356, 120, 57, 14, kPush},
        {"Button", 1017, "删除预警", 356, 138, 57, 14, kPush},
        {"Button", 1748, "设置...", 356, 156, 57, 14, kPush},
        {"Button", IDCANCEL, "关闭窗口", 356, 229, 57, 14, kPush},
    };
    return d;
}

KxDialogResource ChartTemplate()
{
    KxDialogResource d;
    d.id = 7009;
    d.caption = "...分析";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 260;
    // LBS_NOTIFY is needed for the list to report double-clicks, which the note below it tells the
    // user to make. Static 7054 starts hidden and covers the area to the right of the list, from
    // 125 to 413. The id 0xFFFF marks controls that are not looked up by id.
    d.items = {
        {"ListBox", 7040, "", 7, 7, 110, 200, kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY},
        {"Static", 7054, "", 125, 7, 288, 238, WS_CHILD},
        {"Button", 0xFFFF, "注", 7, 210, 110, 43, kChild | BS_GROUPBOX},
        {"Static", 0xFFFF, "双击列表框某项可查看对应项在图中位置！", 12, 221, 100, 28, kChild},
    };
    return d;
}

KxDialogResource BlockAnalyseTemplate()
{
    KxDialogResource d;
    d.id = 7008;
    d.caption = "板块分析 ";
    // The thick frame makes this dialog resizable, so the positions below are only the starting
    // layout.
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 420;
    d.cy = 250;
    // The tab and the three action buttons start disabled and stay so until code enables them;
    // only the close button works at once. It has its own id 7057 instead of IDCANCEL, so its
    // click needs a handler of its own.
    d.items = {
        {"SysTabControl32", 1080, "", 7, 7, 406, 14, kChild | WS_TABSTOP | WS_DISABLED},
        {"SysListView32", 1104, "", 7, 25, 406, 200, kReport},
        {"Static", 7056, "双击表或右键单击表头！", 7, 233, 120, 10, WS_CHILD},
        {"Button", 7036, "开始分析", 200, 229, 50, 14, kPush | WS_DISABLED},
        {"Button", 7037, "增加项目", 255, 229, 50, 14, kPush | WS_DISABLED},
        {"Button", 7055, "保存结果", 310, 229, 50, 14, kPush | WS_DISABLED},
        {"Button", 7057, "关闭", 366, 229, 47, 14, kPush},
    };
    return d;
}

KxDialogResource AnalyseItemTemplate()
{
    KxDialogResource d;
    d.id = 7011;
    d.caption = "增加项目";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 220;
    d.cy = 110;
    // Rows are 20 apart, with each label 2 lower than its field to line up the text. A combo box's
    // height of 80 includes the opened list, so it may overlap the rows below. Ids need to be
    // unique only within one dialog: 7054 is a button here and a static in the chart dialog.
    d.items = {
        {"Static", 0xFFFF, "项目名称:", 7, 9, 40, 10, kChild},
        {"Edit", 1089, "", 50, 7, 100, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Static", 0xFFFF, "显示格式:", 7, 29, 40, 10, kChild},
        {"ComboBox", 7042, "", 50, 27, 100, 80, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"Static", 0xFFFF, "统计方法:", 7, 49, 40, 10, kChild},
        {"ComboBox", 7043, "", 50, 47, 100, 80, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"Static", 0xFFFF, "公式名称:", 7, 69, 40, 10, kChild},
        {"Static", 7051, "", 50, 69, 100, 10, kChild},
        {"Button", 7054, "新建指标", 160, 7, 53, 14, kPush},
        {"Button", 7053, "选择指标", 160, 27, 53, 14, kPush},
        {"Button", IDOK, "确定", 105, 89, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", 7047, "取消", 163, 89, 50, 14, kPush},
    };
    return d;
}

KxDialogResource AnalysisTemplate()
{
    KxDialogResource d;
    d.id = 374;
    d.caption = "预警分析";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 440;
    d.cy = 260;
    // Buttons 1748 and 10081 occupy the same rectangle and both start hidden, so the code that
    // opens the dialog must show the one it wants and never both. The ids 1349 and 1335 are combo
    // boxes here but list views in other templates, so code for one dialog cannot be reused by id
    // alone.
    d.items = {
        {"Button", 0xFFFF, "条件过滤", 7, 5, 426, 48, kChild | BS_GROUPBOX},
        {"Static", 0xFFFF, "预警条件", 14, 19, 36, 10, kChild},
        {"ComboBox", 1349, "", 52, 17, 100, 120, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"Static", 0xFFFF, "预警股票", 14, 36, 36, 10, kChild},
        {"ComboBox", 1335, "", 52, 34, 100, 120, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL},
        {"Static", 0xFFFF, "开始时间", 165, 19, 36, 10, kChild},
        {"SysDateTimePick32", 1019, "", 203, 17, 130, 13, kChild | WS_TABSTOP},
        {"Static", 0xFFFF, "结束时间", 165, 36, 36, 10, kChild},
        {"SysDateTimePick32", 1020, "", 203, 34, 130, 13, kChild | WS_TABSTOP},
        {"SysListView32", 1104, "", 7, 58, 426, 176, kReport},
        {"Button", 1748, "拷贝", 260, 240, 50, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", 10081, "分析", 260, 240, 50, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", 3, "输出", 327, 240, 50, 14, kPush},
        {"Button", IDCANCEL, "关闭", 383, 240, 50, 14, kPush},
    };
    return d;
}

KxDialogResource ParamSetTemplate()
{
    KxDialogResource d;
    d.id = 7092;
    d.caption = "预警设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 230;
    d.cy = 110;
    // The up-down control starts at 64 + 50 = 114, right against the edit field. Its style has
    // neither UDS_AUTOBUDDY nor UDS_SETBUDDYINT, so it does not pick the field or write numbers
    // into it by itself. ES_NUMBER restricts typing to digits but sets no range.
    d.items = {
        {"Static", 0xFFFF, "预警声音文件:", 7, 9, 55, 10, kChild},
        {"Edit", 7076, "", 64, 7, 130, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Button", 7055, "...", 198, 7, 25, 13, kPush},
        {"Static", 0xFFFF, "预警计算周期:", 7, 29, 55, 10, kChild},
        {"Edit", 7077, "", 64, 27, 50, 13, kChild | WS_BORDER | WS_TABSTOP | ES_NUMBER},
        {"msctls_updown32", 7081, "", 114, 27, 10, 13, kChild | UDS_ARROWKEYS},
        {"Static", 0xFFFF, "(秒)", 128, 29, 20, 10, kChild},
        {"Button", 7082, "声音文件共享", 7, 49, 90, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Button", 7083, "保存预警结果数据", 7, 63, 90, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Button", IDOK, "确定", 118, 89, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 173, 89, 50, 14, kPush},
    };
    return d;
}

KxDialogResource AddStockTemplate()
{
    KxDialogResource d;
    d.id = 7110;
    d.caption = "将股票...加入现有或新建的预警中";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 260;
    d.cy = 170;
    // Buttons 5 and 4 share one rectangle; 5 starts visible and 4 hidden. Whoever shows 4 has to
    // hide 5, or the two will be drawn over each other.
    d.items = {
        {"Static", 0xFFFF, "可加入预警条件列表(板块预警除外):", 7, 7, 180, 10, kChild},
        {"SysListView32", 7040, "", 7, 19, 246, 110, kReport},
        {"Button", 7085, "加入同时并启动", 7, 135, 90, 10, kChild | WS_TABSTOP | BS_AUTOCHECKBOX},
        {"Button", IDOK, "加入", 7, 150, 45, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", 3, "新建", 57, 150, 45, 14, kPush},
        {"Button", 5, "查看", 107, 150, 45, 14, kPush},
        {"Button", 4, "加入并启动", 107, 150, 45, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON},
        {"Button", IDCANCEL, "取消", 208, 150, 45, 14, kPush},
    };
    return d;
}

KxDialogResource ConditionEditorTemplate()
{
    constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    KxDialogResource d;
    d.id = 290;
    d.caption = "预警条件设定";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 380;
    d.cy = 250;
    // The left group box holds the condition, with a tab control whose area runs from 12 to 172;
    // the right side holds the name, the watched stocks and the alert options. Static 1093, the
    // period label and combo box, and the two radio buttons start hidden. Combo box 1405 starts
    // disabled next to its unticked check box 1521, so code that loads a saved condition has to
    // set both.
    d.items = {
        {"Button", 0xFFFF, "预警条件", 7, 5, 170, 238, kChild | BS_GROUPBOX},
        {"SysTabControl32", 1080, "", 12, 16, 160, 150, kChild | WS_TABSTOP},
        {"Static", 1093, "", 12, 170, 160, 52, WS_CHILD},
        {"Button", 7051, "查看注释", 12, 225, 50, 14, kPush},
        {"Static", 1590, "分析周期", 70, 228, 35, 10, WS_CHILD},
        {"ComboBox", 1341, "", 108, 225, 64, 120, WS_CHILD | CBS_DROPDOWNLIST},
        {"Static", 0xFFFF, "预警名称", 185, 9, 35, 10, kChild},
        {"Edit", 1089, "", 222, 7, 150, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {"Button", 0xFFFF, "监控股票", 185, 25, 188, 140, kChild | BS_GROUPBOX},
        {"Button", 1014, "加入", 318, 37, 50, 14, kPush},
        {"Button", 1016, "删除", 318, 55, 50, 14, kPush},
        {"SysListView32", 1335, "", 190, 37, 122, 105, kReport},
        {"Button", 1521, "监控板块", 190, 148, 50, 10, kCheck},
        {"ComboBox", 1405, "", 242, 146, 126, 120, kChild | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL | WS_DISABLED},
        {"Button", 1496, "发出声音", 185, 172, 60, 10, kCheck},
        {"Button", 1498, "弹出预警框", 250, 172, 60, 10, kCheck},
        {"Button", 1427, "预警后保持监控", 185, 186, 80, 10, kCheck},
        {"Button", 1591, "卖出预警T+0", 270, 186, 70, 10, kCheck | WS_DISABLED},
        {"Button", 1822, "荐股型预警", 185, 200, 60, 10, WS_CHILD | BS_AUTORADIOBUTTON},
        {"Button", 1823, "提示型预警", 250, 200, 60, 10, WS_CHILD | BS_AUTORADIOBUTTON},
        {"Button", IDOK, "确定", 215, 229, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"Button", IDCANCEL, "取消", 269, 229, 50, 14, kPush},
        {"Button", 3, "高级", 323, 229, 50, 14, kPush},
    };
    return d;
}

KxDialogResource UniteAnalysisTemplate()
{
    KxDialogResource d;
    d.id = 7010;
    d.caption = "联动分析";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    d.fontFace = "宋体";
    d.cx = 400;
    d.cy = 220;
    // The list fills the whole client area. The dialog can be resized, so the list has to be moved
    // along with it by code.
    d.items = {{"SysListView32", 1104, "", 0, 0, 400, 220, kReport}};
    return d;
}

KxMenuResource ManagerMenu()
{
    KxMenuResource m;
    m.id = 7093;
    // An id of 0 with MF_SEPARATOR draws a line; the one item is copied wherever a line is needed.
    const KxMenuItem separator{0, "", MF_SEPARATOR, {}};
    // The top level only holds the popups. Alarm3 has no entries but keeps its place: without it
    // Alarm4 would move from index 3 to index 2. Alarm4 in turn holds a single submenu that starts
    // greyed, so its four commands cannot be reached until it is enabled.
    m.items = {
        {0, "Alarm1", MF_POPUP,
         {{7105, "启动预警"}, {7104, "关闭预警"}, separator, {7099, "修改预警条件"}, {7100, "增加预警条件"},
          {7101, "删除预警条件"}, separator, {7098, "关闭窗口"}}},
        {0, "Alarm2", MF_POPUP, {{7111, "删除"}, {7112, "删除全部"}, separator, {7113, "关闭窗口"}}},
        {0, "Alarm3", MF_POPUP, {}},
        {0, "Alarm4", MF_POPUP,
         {{0, "高级控制", MF_POPUP | MF_GRAYED,
           {{7094, "激活所有预警"}, {7095, "屏闭所有预警"}, {7096, "激活当前预警"}, {7097, "屏闭当前预警"}}}}},
    };
    return m;
}

// Draws a circle 10 pixels across in a 16-pixel cell, 3 pixels in from the left and top. For the
// second cell, left = 16 gives an ellipse from 19 to 29.
void Dot(CDC& dc, int left, COLORREF fill, COLORREF edge)
{
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, edge);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    dc.Ellipse(left + 3, 3, left + 13, 13);
    // The old objects go back before brush and pen are destroyed at the end of the function; GDI
    // cannot delete an object that is still selected.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void Envelope(CDC& dc, int left, COLORREF fill, COLORREF edge)
{
    CBrush brush(fill);
    CPen pen(PS_SOLID, 1, edge);
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen* oldPen = dc.SelectObject(&pen);
    // The body is 12 wide and 9 high. The two lines drawn next form the flap, meeting in the
    // middle at left + 8.
    dc.Rectangle(left + 2, 4, left + 14, 13);
    dc.MoveTo(left + 2, 4);
    dc.LineTo(left + 8, 9);
    dc.LineTo(left + 14, 4);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

// Bitmap 7107 on white (the mask): activated, screened off, read hit, new hit.
void DrawAlarmImages(CDC& dc, int width, int height)
{
    // White becomes the transparent colour, so no picture may use pure white as its fill; the read
    // envelope below is therefore a light grey of 235.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    // Each picture owns one 16-pixel cell, so its index is left / 16: 0 and 1 are the dots, 2 and
    // 3 the envelopes. Changing the order changes what every stored index shows.
    Dot(dc, 0, RGB(0, 180, 0), RGB(0, 100, 0));
    Dot(dc, 16, RGB(170, 170, 170), RGB(100, 100, 100));
    Envelope(dc, 32, RGB(235, 235, 235), RGB(110, 110, 110));
    Envelope(dc, 48, RGB(255, 220, 90), RGB(200, 0, 0));
}

}  // namespace alarm_block_resources

const KxResourceTable& AlarmBlockResourceTable()
{
    // Built on the first call and kept for the rest of the process. The registration passes on its
    // address, so the table must not be a temporary.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Formix";
        // A new template takes effect only when it is added to this list.
        t.dialogs = {alarm_block_resources::ManagerTemplate(), alarm_block_resources::ChartTemplate(),
                     alarm_block_resources::BlockAnalyseTemplate(), alarm_block_resources::AnalyseItemTemplate(),
                     alarm_block_resources::AnalysisTemplate(), alarm_block_resources::ParamSetTemplate(),
                     alarm_block_resources::AddStockTemplate(), alarm_block_resources::ConditionEditorTemplate(),
                     alarm_block_resources::UniteAnalysisTemplate()};
        t.menus = {alarm_block_resources::ManagerMenu()};
        KxPictureResource images{7107};
        // The width is four cells of 16 and has to grow with any picture added to DrawAlarmImages.
        images.draw = alarm_block_resources::DrawAlarmImages, images.width = 64, images.height = 16;
        t.bitmaps = {images};
        return t;
    }();
    return table;
}

void RegisterAlarmBlockResources()
{
    // The initialiser of a static local runs once, so this function can be called before every
    // dialog without registering the table twice.
    static const bool registered = [] {
        KxRegisterResources(&AlarmBlockResourceTable());
        return true;
    }();
    (void)registered;
}
