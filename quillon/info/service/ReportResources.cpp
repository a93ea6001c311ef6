#include "ReportResources.h"

#include <kxplat/Button.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace reportresources {

constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD kHidden = WS_CHILD;

KxDialogResource StockYjbg()
{
    KxDialogResource dialog;
    dialog.id = IDD_STOCK_YJBG;
    dialog.caption = "个股研究报告";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = 186;
    dialog.cy = 44;
    dialog.items = {
        {"Button", IDOK, "开始", 130, 14, 50, 14, kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDC_YJBG_QUERY, "查询", 130, 28, 50, 14, kHidden | BS_PUSHBUTTON, 0},
        {"SysListView32", IDC_YJBG_STOCKS, "", 4, 4, 20, 10, kHidden | LVS_REPORT, 0},
        {"Static", IDC_YJBG_KEY_HINT, "可直接从键盘输入股票增加代码", 4, 30, 110, 8, kHidden | SS_LEFT, 0},
        {"Static", IDC_YJBG_DELETE_HINT, "双击删除股票", 4, 38, 110, 8, kHidden | SS_LEFT, 0},
        {"Static", IDC_YJBG_STATUS, "", 6, 17, 120, 10, kVisible | SS_LEFT, 0},
    };
    return dialog;
}

KxDialogResource AutoInfoPrompt()
{
    KxDialogResource dialog;
    dialog.id = IDD_AUTO_INFO_PROMPT;
    dialog.caption = "信息速递";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.pointSize = 9;
    dialog.cx = 160;
    dialog.cy = 48;
    dialog.items = {
        {"Static", IDC_PROMPT_TEXT, "", 8, 12, 144, 24, kVisible | SS_LEFT | SS_NOTIFY, 0},
    };
    return dialog;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {StockYjbg(), AutoInfoPrompt()};
        return resources;
    }();
    return table;
}

}  // namespace reportresources

void RegisterReportResources()
{
    static const bool registered = [] {
        KxRegisterResources(&reportresources::Table());
        return true;
    }();
    (void)registered;
}
