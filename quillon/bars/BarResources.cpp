#include "BarResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace {

const KxResourceTable& BarTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        KxDialogResource empty;
        empty.id = IDD_EMPTY_DIALOG_BAR;
        empty.style = WS_CHILD;
        empty.fontFace = "宋体";
        empty.cx = 19;
        empty.cy = 91;
        KxDialogResource left;
        left.id = IDD_LEFT_TOOLBAR;
        left.style = WS_CHILD;
        left.fontFace = "宋体";
        left.cx = 40;
        left.cy = 120;
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        left.items = {
            {"Button", IDC_LEFT_TREND, "分时图", 0, 0, 36, 16, button, 0},
            {"Button", IDC_LEFT_KLINE, "Ｋ线图", 0, 20, 36, 16, button, 0},
        };
        t.dialogs = {empty, left};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterBarResources()
{
    static const bool registered = (KxRegisterResources(&BarTable()), true);
    (void)registered;
}
