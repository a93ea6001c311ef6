/*
 * Builds the ticker's dialog, menu and picture resources in code and registers them as one table.
 * RegisterTickerResources calls Table, which gathers the templates from the builder functions on
 * first use and keeps them for the rest of the run, so the address it hands over stays valid.
 * Later calls do nothing.
 */
#include "TickerResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Menu.h>
#include <kxplat/Static.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace tickerresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kSwatch = kChild | SS_LEFT | WS_BORDER;
// The 16-bit form of IDC_STATIC. Labels and group frames share it, so it cannot single one out; a
// control that has to be looked up needs its own number.
constexpr UINT kStatic = 0xFFFF;

KxDialogResource AppearancePage()
{
    KxDialogResource dialog;
    dialog.id = 133;
    dialog.caption = "外观设置";
    dialog.style = WS_CHILD | WS_CAPTION | DS_CONTROL;
    dialog.fontFace = "宋体";
    dialog.cx = 214;
    dialog.cy = 166;
    // Order matters for the two radio buttons at the end: WS_GROUP on 1011 opens a group and 1012
    // stays in it, which is what makes them exclude each other. A control with WS_GROUP put
    // between them would split the pair.
    dialog.items = {
        {"Button", kStatic, "配色放案", 7, 4, 200, 62, kChild | BS_GROUPBOX, 0},
        {"Static", kStatic, "滚动字体颜色", 16, 18, 56, 10, kChild | SS_LEFT, 0},
        {"Static", 1010, "文字", 76, 16, 40, 12, kSwatch, 0},
        {"Static", kStatic, "滚动背景颜色", 16, 34, 56, 10, kChild | SS_LEFT, 0},
        {"Static", 1004, "背景", 76, 32, 40, 12, kSwatch, 0},
        {"Static", kStatic, "窗口背景颜色", 16, 50, 56, 10, kChild | SS_LEFT, 0},
        {"Static", 1014, "窗口", 76, 48, 40, 12, kSwatch, 0},
        {"Button", 1008, "字体", 124, 16, 76, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Static", kStatic, "文字滚动速度", 16, 76, 56, 10, kChild | SS_LEFT, 0},
        {"Static", kStatic, "慢", 76, 76, 10, 10, kChild | SS_LEFT, 0},
        {"msctls_trackbar32", 1009, "", 88, 72, 100, 16, kChild | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, 0},
        {"Static", kStatic, "快", 192, 76, 10, 10, kChild | SS_LEFT, 0},
        {"Button", kStatic, "查看详细内容方式", 7, 96, 200, 48, kChild | BS_GROUPBOX, 0},
        {"Button", 1011, "单击查看详细内容。", 16, 110, 150, 12, kChild | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0},
        {"Button", 1012, "双击查看详细内容。", 16, 126, 150, 12, kChild | WS_TABSTOP | BS_AUTORADIOBUTTON, 0},
    };
    return dialog;
}

KxDialogResource CommentaryTemplate()
{
    KxDialogResource dialog;
    dialog.id = 465;
    // No controls are listed; the template gives only a resizable captioned frame and its starting
    // size.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 96;
    dialog.cy = 128;
    return dialog;
}

KxMenuResource TickerMenu()
{
    KxMenuResource menu;
    menu.id = 115;
    // Popup entries have id 0 because choosing one opens its submenu; only the leaves carry
    // command numbers.
    menu.items = {{0, "ticker", MF_POPUP,
                   {
                       {0, "数据追踪", MF_POPUP, {{1, "滚动新闻"}, {2, "板块/自选股"}, {30, "当前实时公告"}}},
                       {0, "主窗口", MF_POPUP, {{6, "激活主窗口"}, {7, "隐藏主窗口"}, {8, "退出主程序"}}},
                       {4, "多行模式"},
                       {5, "浮动显示"},
                       {20, "高级设置"},
                   }}};
    return menu;
}

// The operation button's picture: three light bars, a menu at a glance.
void DrawOperationPicture(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    // The bars start at rows 4, 7 and 10 and are 2 high, leaving one dark row between them; at
    // width 16 each is 10 wide.
    for (int bar = 0; bar < 3; ++bar)
        dc.FillSolidRect(3, 4 + 3 * bar, width - 6, 2, RGB(200, 200, 200));
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {AppearancePage(), CommentaryTemplate()};
        resources.menus = {TickerMenu()};
        KxPictureResource operation;
        operation.id = 10105;
        operation.draw = DrawOperationPicture;
        operation.width = 16;
        operation.height = 16;
        resources.bitmaps = {operation};
        return resources;
    }();
    return table;
}

}  // namespace tickerresources

void RegisterTickerResources()
{
    static const bool registered = [] {
        KxRegisterResources(&tickerresources::Table());
        return true;
    }();
    (void)registered;
}
