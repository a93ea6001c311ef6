/*
 * Builds the four alarm dialog templates and the strip of list pictures in code, and registers
 * them with the platform as one resource table. The condition page is laid out from
 * kAlarmConditionRows, so a change to that array moves its controls. RegisterAlarmResources
 * triggers the build on its first call, and later calls do nothing.
 */
#include "AlarmResources.h"

#include "QuoteAlarmManager.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

// The array order is the layout order: eight rows with an edit are stacked first, then three
// switches share one line. A row without a unit needs an empty string rather than null, because
// ConditionsTemplate dereferences the pointer. The extern declaration in the header is what gives
// this const array external linkage.
const AlarmConditionRow kAlarmConditionRows[11] = {
    {10134, "涨幅比率:", kAlarmRise, 10171, "%"},
    {10135, "跌幅比率:", kAlarmFall, 10172, "%"},
    {10136, "量比比率:", kAlarmVolumeRatio, 10173, "%"},
    {10140, "委比比率:", kAlarmOrderRatio, 10174, "%"},
    {10141, "委差限值:", kAlarmOrderDifference, 10175, ""},
    {10138, "异常大笔限值:", kAlarmBigTradeAmount, 10043, "万元"},
    {10137, "异常大笔升跌比率:", kAlarmBigTradeMove, 10176, "%"},
    {10139, "异常大笔份额比率:", kAlarmBigTradeShare, 10044, "%"},
    {10131, "创新高", kAlarmNewHigh, 0, ""},
    {10132, "创新低", kAlarmNewLow, 0, ""},
    {10133, "停板预警", kAlarmHalt, 0, ""},
};

namespace {

constexpr DWORD kAlarmChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kAlarmButton = kAlarmChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kAlarmEdit = kAlarmChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// LVS_SHOWSELALWAYS keeps the selected row marked while the focus is on one of the dialog's
// buttons.
constexpr DWORD kAlarmListStyle = kAlarmChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL;

KxDialogResource AlarmListTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_ALARM_LIST;
    dialog.caption = "预警列表";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 288;
    dialog.cy = 144;
    dialog.items = {
        {"SysListView32", IDC_ALARM_LIST, "", 0, 0, 288, 120, kAlarmListStyle, 0},
        {"Static", IDC_ALARM_NOTE, "注意:双击股票看走势或K线!", 5, 128, 120, 9, kAlarmChild | SS_LEFT, 0},
        {"Button", IDC_ALARM_CLEAR, "清空", 150, 125, 40, 14, kAlarmButton, 0},
        {"Button", IDC_ALARM_SETTINGS, "设置", 195, 125, 40, 14, kAlarmButton, 0},
        {"Button", IDCANCEL, "关闭", 240, 125, 40, 14, kAlarmButton | BS_DEFPUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource ConditionsTemplate()
{
    KxDialogResource page;
    page.id = IDD_ALARM_CONDITIONS;
    page.caption = "预警条件";
    page.style = WS_CHILD | WS_CAPTION;
    page.fontFace = "宋体";
    page.cx = 250;
    page.cy = 160;
    const DWORD check = kAlarmChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    short y = 8;
    // Rows with a threshold are 15 units apart, at y = 8, 23, 38 and so on to 113. That leaves y
    // at 128 for the switches.
    for (const AlarmConditionRow& row : kAlarmConditionRows) {
        if (!row.edit)
            continue;
        page.items.push_back({"Button", row.check, row.label, 10, y, 92, 10, check, 0});
        // The edit is 12 high and the checkbox 10, so starting one unit higher centres them on the
        // same line.
        page.items.push_back({"Edit", row.edit, "", 106, short(y - 1), 60, 12, kAlarmEdit, 0});
        if (*row.unit)
            page.items.push_back({"Static", 0xFFFF, row.unit, 170, y, 24, 9, kAlarmChild | SS_LEFT, 0});
        y = short(y + 15);
    }
    // Switches stand side by side at x = 10, 66 and 122. A fourth would start at 178 and run into
    // the defaults button at 180.
    short x = 10;
    for (const AlarmConditionRow& row : kAlarmConditionRows) {
        if (row.edit)
            continue;
        page.items.push_back({"Button", row.check, row.label, x, y, 50, 10, check, 0});
        x = short(x + 56);
    }
    // Placed relative to the switch line, so it moves down when a threshold row is added: y is 125
    // with eight such rows.
    page.items.push_back({"Button", IDC_ALARM_DEFAULTS, "系统默认设置", 180, short(y - 3), 62, 14, kAlarmButton, 0});
    return page;
}

KxDialogResource StocksTemplate()
{
    KxDialogResource page;
    page.id = IDD_ALARM_STOCKS;
    page.caption = "指定品种";
    page.style = WS_CHILD | WS_CAPTION;
    page.fontFace = "宋体";
    page.cx = 250;
    page.cy = 160;
    // Control ids need to be unique only within one dialog: IDC_ALARM_LIST also names the list of
    // the alarm window, and IDC_ALARM_CLEAR_STOCKS has the same value as IDC_ALARM_CLEAR there.
    page.items = {
        {"SysListView32", IDC_ALARM_LIST, "", 7, 7, 236, 110, kAlarmListStyle, 0},
        {"Button", IDC_ALARM_POPUP, "触发时弹出预警对话框", 7, 122, 120, 10, kAlarmChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_ALARM_ADD, "增加", 7, 138, 40, 14, kAlarmButton, 0},
        {"Button", IDC_ALARM_DELETE, "删除", 52, 138, 40, 14, kAlarmButton, 0},
        {"Button", IDC_ALARM_EDIT, "修改", 97, 138, 40, 14, kAlarmButton, 0},
        {"Button", IDC_ALARM_CLEAR_STOCKS, "清空", 142, 138, 40, 14, kAlarmButton, 0},
    };
    return page;
}

KxDialogResource ParamTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_ALARM_PARAM;
    dialog.caption = "修改绝对预警条件";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    dialog.fontFace = "宋体";
    dialog.cx = 160;
    dialog.cy = 84;
    dialog.items = {
        {"Static", IDC_ALARM_PARAM_STOCK, "", 10, 8, 140, 9, kAlarmChild | SS_LEFT, 0},
        {"Static", 0xFFFF, "上破价:", 10, 26, 34, 9, kAlarmChild | SS_LEFT, 0},
        {"Edit", IDC_ALARM_PARAM_UPPER, "", 46, 24, 80, 12, kAlarmEdit, 0},
        {"Static", 0xFFFF, "元", 130, 26, 12, 9, kAlarmChild | SS_LEFT, 0},
        {"Static", 0xFFFF, "下破价:", 10, 44, 34, 9, kAlarmChild | SS_LEFT, 0},
        {"Edit", IDC_ALARM_PARAM_LOWER, "", 46, 42, 80, 12, kAlarmEdit, 0},
        {"Static", 0xFFFF, "元", 130, 44, 12, 9, kAlarmChild | SS_LEFT, 0},
        {"Button", IDOK, "确定", 46, 64, 48, 14, kAlarmButton | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 102, 64, 48, 14, kAlarmButton, 0},
    };
    return dialog;
}

// A row mark: grey dot; a stock: a candle; a seen alarm: an amber bell; a
// new alarm: a red bell.
void DrawAlarmBell(CDC& dc, int x, COLORREF colour)
{
    dc.FillSolidRect(x + 7, 2, 2, 2, colour);
    // The body widens downwards: half runs 2, 2, 3, 3, 4, 4, 5, so the rows at y = 4 to 10 grow
    // from 4 to 10 pixels wide around x + 8.
    for (int row = 0; row < 7; ++row) {
        const int half = 2 + row / 2;
        dc.FillSolidRect(x + 8 - half, 4 + row, 2 * half, 1, colour);
    }
    dc.FillSolidRect(x + 2, 11, 12, 2, colour);
    dc.FillSolidRect(x + 7, 13, 2, 2, RGB(90, 60, 10));
}

void DrawAlarmImages(CDC& dc, int width, int height)
{
    // White is the mask colour, so whatever is not painted over turns transparent. This fill has
    // to come first, as it covers the whole strip.
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.FillSolidRect(kAlarmImageRow * kAlarmImageSize + 5, 5, 6, 6, RGB(150, 150, 150));
    // Each picture starts at its index times 16, here 16, and the offsets below have to stay under
    // 16 to keep out of the next picture.
    const int stock = kAlarmImageStock * kAlarmImageSize;
    dc.FillSolidRect(stock + 4, 2, 1, 12, RGB(160, 0, 0));
    dc.FillSolidRect(stock + 3, 4, 3, 7, RGB(220, 0, 0));
    dc.FillSolidRect(stock + 11, 3, 1, 11, RGB(0, 120, 0));
    dc.FillSolidRect(stock + 10, 6, 3, 6, RGB(0, 160, 0));
    DrawAlarmBell(dc, kAlarmImageSeen * kAlarmImageSize, RGB(220, 170, 30));
    DrawAlarmBell(dc, kAlarmImageNew * kAlarmImageSize, RGB(230, 30, 30));
}

const KxResourceTable& AlarmTable()
{
    // The static keeps the table alive for the rest of the program, which matters because
    // registration receives its address.
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {AlarmListTemplate(), ConditionsTemplate(), StocksTemplate(), ParamTemplate()};
        KxPictureResource images;
        images.id = IDB_ALARM_IMAGES;
        images.draw = &DrawAlarmImages;
        images.width = kAlarmImageCount * kAlarmImageSize;
        images.height = kAlarmImageSize;
        t.bitmaps = {images};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterAlarmResources()
{
    // The comma expression makes the call and then yields true, so the static's one-time
    // initialisation also limits registration to one call.
    static const bool registered = (KxRegisterResources(&AlarmTable()), true);
    (void)registered;
}
