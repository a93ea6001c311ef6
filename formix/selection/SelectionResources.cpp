#include "SelectionResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/WidgetWindow.h>

namespace selection_resources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;

KxDialogResource SettingTemplate()
{
    KxDialogResource d;
    d.id = 7007;
    d.caption = "设置";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    d.fontFace = "宋体";
    d.cx = 250;
    d.cy = 170;
    d.items = {
        {"Button", 0xFFFF, "时间范围：", 7, 5, 236, 62, kChild | BS_GROUPBOX},
        {"Button", 7048, "使用历史时段选股。", 15, 17, 150, 10, kCheck},
        {"SysDateTimePick32", 1019, "", 15, 31, 105, 13, kChild | WS_TABSTOP},
        {"Static", 0xFFFF, "至", 124, 33, 10, 10, kChild},
        {"SysDateTimePick32", 1020, "", 135, 31, 105, 13, kChild | WS_TABSTOP},
        {"Button", 7106, "精确除权", 15, 50, 80, 10, kCheck},
        {"Button", 0xFFFF, "股票范围：", 7, 70, 236, 50, kChild | BS_GROUPBOX},
        {"Static", 1364, "", 15, 82, 160, 32, kChild},
        {"Button", 1654, "改变范围&G", 183, 82, 54, 14, kPush},
        {"Button", 7049, "选股结果在K线上标记。", 15, 128, 150, 10, kCheck},
        {"Button", IDCANCEL, "确认&Q", 190, 148, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
    };
    return d;
}

}  // namespace selection_resources

const KxResourceTable& SelectionResourceTable()
{
    static const KxResourceTable table{"Formix", {selection_resources::SettingTemplate()}, {}, {}, {}, {}, {}, {}, {}};
    return table;
}

void RegisterSelectionResources()
{
    static const bool registered = [] {
        KxRegisterResources(&SelectionResourceTable());
        return true;
    }();
    (void)registered;
}
