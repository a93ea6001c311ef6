/*
 * Describes four dialogs, a drawn picture and a menu in code and hands them to kxplat as a single
 * resource table. Each template function returns a freshly filled KxDialogResource; PanelTable
 * gathers them into one static table, and RegisterPanelResources passes on its address at the
 * first call. That call has to come before a window asks for one of these resources by id.
 */
#include "PanelResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace {

constexpr DWORD kPanelChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
// ES_AUTOHSCROLL lets the text scroll sideways; without it typing would stop at the right edge of
// boxes only 34 wide.
constexpr DWORD kPanelEdit = kPanelChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kPanelPush = kPanelChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = kPanelChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kListView = kPanelChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr DWORD kDateRightAligned = 0x20;  // the picker's drop-down right-aligned

KxDialogResource DateTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_HIS_BUYSELL_DATE;
    dialog.caption = "选择日期";
    dialog.style = kModalStyle;
    dialog.fontFace = "宋体";
    dialog.cx = 133;
    dialog.cy = 53;
    // The picker ends at 7 + 119 = 126, which leaves the same margin of 7 on the right of the 133
    // wide dialog; a new cx needs new widths here too.
    dialog.items = {
        {"SysDateTimePick32", IDC_HIS_BUYSELL_PICKER, "", 7, 8, 119, 15, kPanelChild | WS_TABSTOP | kDateRightAligned, 0},
        {"Button", IDOK, "确定", 8, 32, 50, 14, kDefault, 0},
        {"Button", IDCANCEL, "取消", 74, 32, 50, 14, kPanelPush, 0},
    };
    return dialog;
}

KxDialogResource MassDataTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_MASS_DATA;
    dialog.caption = "大单";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 300;
    dialog.cy = 230;
    // Several items share 0xFFFF, so none of them can be found by id; one that code must reach
    // needs an id of its own. Nothing is placed above y 178, and IDC_MASS_GRID is no item of this
    // template.
    dialog.items = {
        {"Button", 0xFFFF, "大单级别(单位:百手):", 7, 178, 286, 28, kPanelChild | BS_GROUPBOX, 0},
        {"Static", 0xFFFF, "大于等于", 14, 191, 36, 10, kPanelChild | SS_LEFT, 0},
        {"Edit", IDC_MASS_BEGIN, "", 52, 189, 34, 13, kPanelEdit | ES_NUMBER, 0},
        {"Static", 0xFFFF, "(百手)且小于", 90, 191, 52, 10, kPanelChild | SS_LEFT, 0},
        {"Edit", IDC_MASS_END, "", 144, 189, 34, 13, kPanelEdit | ES_NUMBER, 0},
        {"Static", 0xFFFF, "(百手)的所有大单", 182, 191, 72, 10, kPanelChild | SS_LEFT, 0},
        {"Button", IDC_MASS_APPLY, "应用(&A)", 182, 210, 50, 14, kPanelPush, 0},
        {"Button", IDOK, "关闭", 243, 210, 50, 14, kPanelPush, 0},
    };
    return dialog;
}

KxDialogResource MassSettingTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_MASS_SETTING;
    dialog.caption = "大单级别设置";
    dialog.style = kModalStyle;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = 250;
    dialog.cy = 70;
    // The edits reuse the ids of MassDataTemplate, which works because ids are looked up within
    // one dialog. The labels word a half-open range: 5 and 10 mean from 5 up to, but not
    // including, 10.
    dialog.items = {
        {"Button", 0xFFFF, "大单级别(单位:百手)", 7, 7, 236, 32, kPanelChild | BS_GROUPBOX, 0},
        {"Static", 0xFFFF, "大于等于", 14, 21, 34, 10, kPanelChild | SS_LEFT, 0},
        {"Edit", IDC_MASS_BEGIN, "", 50, 19, 34, 13, kPanelEdit | ES_NUMBER, 0},
        {"Static", 0xFFFF, "百手且小于", 88, 21, 44, 10, kPanelChild | SS_LEFT, 0},
        {"Edit", IDC_MASS_END, "", 134, 19, 34, 13, kPanelEdit | ES_NUMBER, 0},
        {"Static", 0xFFFF, "百手的所有大单", 172, 21, 64, 10, kPanelChild | SS_LEFT, 0},
        {"Button", IDOK, "确定", 136, 48, 50, 14, kDefault, 0},
        {"Button", IDCANCEL, "取消", 193, 48, 50, 14, kPanelPush, 0},
    };
    return dialog;
}

KxDialogResource BrokerListTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_BROKER_LIST;
    dialog.caption = "经纪信息";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 420;
    dialog.cy = 230;
    // IDC_BROKER_ENTER lacks WS_VISIBLE, so it stays hidden, yet as the default button it receives
    // the Enter key typed in the seat box. Of the two queue captions only the sell one has its own
    // id, so only that one can be moved or renamed by id.
    dialog.items = {
        {"Static", 0xFFFF, "经纪代码:", 7, 7, 50, 10, kPanelChild | SS_LEFT, 0},
        {"Edit", IDC_BROKER_SEAT, "", 7, 19, 60, 13, kPanelEdit, 0},
        {"Static", 0xFFFF, "经纪商名:", 80, 7, 50, 10, kPanelChild | SS_LEFT, 0},
        {"Static", IDC_BROKER_NAME, "", 80, 19, 160, 10, kPanelChild | SS_LEFT, 0},
        {"Static", IDC_BROKER_OTHER_NAME, "", 245, 19, 168, 10, kPanelChild | SS_LEFT, 0},
        {"ListBox", IDC_BROKER_SEATS, "", 7, 52, 60, 168, kPanelChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 0},
        {"Static", 0xFFFF, "买入队列", 80, 40, 60, 10, kPanelChild | SS_LEFT, 0},
        {"SysListView32", IDC_BROKER_BUY_LIST, "", 80, 52, 160, 168, kListView, 0},
        {"Static", IDC_BROKER_SELL_LABEL, "卖出队列", 250, 40, 60, 10, kPanelChild | SS_LEFT, 0},
        {"SysListView32", IDC_BROKER_SELL_LIST, "", 250, 52, 160, 168, kListView, 0},
        {"Button", IDC_BROKER_ENTER, "Button1", 0, 0, 10, 10, WS_CHILD | BS_DEFPUSHBUTTON, 0},
    };
    return dialog;
}

// A small settings button: a framed square with three bars.
void DrawSettingPicture(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    // Must follow the fill, which would cover it. Light upper and dark lower edges make the square
    // look raised.
    dc.Draw3dRect(0, 0, width, height, RGB(255, 255, 255), RGB(64, 64, 64));
    // At 16 by 16 the bars start at y 4, 7 and 10, each 2 high and 16 - 8 = 8 wide, with one grey
    // row between. The rows don't follow the height.
    for (int i = 0; i < 3; ++i)
        dc.FillSolidRect(4, 4 + i * 3, width - 8, 2, RGB(0, 0, 128));
}

KxMenuResource MassMenu()
{
    KxMenuResource menu;
    menu.id = IDR_MASS_MENU;
    KxMenuItem popup;
    popup.flags = MF_POPUP;
    // The ids are not consecutive, so a command can't be worked out from an item's position.
    popup.items = {{40001, "明细"},     {40002, "分价图"},   {40003, "走势图"},    {40004, "大盘指数"},
                   {40034, "相关数值"}, {40030, "财务数据"}, {40032, "除权/配股"}, {40008, "成本分布"}};
    menu.items = {popup};
    return menu;
}

const KxResourceTable& PanelTable()
{
    // Static because its address goes to KxRegisterResources: a local table would leave that
    // pointer dangling.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {DateTemplate(), MassDataTemplate(), MassSettingTemplate(), BrokerListTemplate()};
        KxPictureResource picture;
        picture.id = IDB_MASS_SETTING;
        picture.draw = &DrawSettingPicture;
        picture.width = 16;
        picture.height = 16;
        t.bitmaps = {picture};
        t.menus = {MassMenu()};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterPanelResources()
{
    // The static's initialiser runs once, so later calls register nothing. The comma drops the
    // call's result and yields true.
    static const bool registered = (KxRegisterResources(&PanelTable()), true);
    (void)registered;
}
