#include "DialogResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;

KxDialogResource PublicInputTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_PUBLIC_INPUT;
    dialog.caption = "输入";
    dialog.style = kModalStyle;
    dialog.fontFace = "宋体";
    dialog.cx = 201;
    dialog.cy = 58;
    dialog.items = {
        {"Static", IDC_PUBLIC_INPUT_PROMPT, "请输入", 7, 7, 187, 10, kChild | SS_LEFT, 0},
        {"Edit", IDC_PUBLIC_INPUT_EDIT, "", 7, 19, 187, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", IDOK, "确定", 88, 38, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 144, 38, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource InputNameTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_INPUT_NAME;
    dialog.caption = "请输入";
    dialog.style = kModalStyle;
    dialog.fontFace = "宋体";
    dialog.cx = 186;
    dialog.cy = 46;
    dialog.items = {
        {"Static", 0xFFFF, "名称", 7, 9, 24, 10, kChild | SS_LEFT, 0},
        {"Edit", IDC_INPUT_NAME_EDIT, "", 33, 7, 146, 13, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", IDOK, "确定", 73, 26, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 129, 26, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

KxDialogResource WaitProgressTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_WAIT_PROGRESS;
    dialog.caption = "请等待...";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE;
    dialog.fontFace = "宋体";
    dialog.cx = 221;
    dialog.cy = 137;
    dialog.items = {
        {"Button", IDCANCEL, "停止(&S)", 174, 30, 42, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Static", IDC_WAIT_STATUS, "", 8, 5, 208, 18, kChild | SS_LEFT, 0},
        {"msctls_progress32", IDC_WAIT_PROGRESS, "", 7, 30, 162, 14, kChild | WS_BORDER, 0},
        {"Button", IDC_WAIT_DETAILS_BUTTON, "详细信息(&M)", 7, 50, 51, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Edit", IDC_WAIT_DETAILS, "", 7, 72, 207, 55,
         kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 0},
    };
    return dialog;
}

KxDialogResource ChangePasswordTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_CHANGE_PASSWORD;
    dialog.caption = "修改密码";
    dialog.style = kModalStyle;
    dialog.fontFace = "宋体";
    dialog.cx = 218;
    dialog.cy = 115;
    const DWORD edit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    dialog.items = {
        {"Static", 0xFFFF, "用户名称(&U)：", 12, 12, 66, 10, kChild | SS_RIGHT, 0},
        {"Edit", IDC_PASSWORD_USER, "", 82, 10, 120, 13, edit, 0},
        {"Static", 0xFFFF, "旧密码(&O)：", 12, 31, 66, 10, kChild | SS_RIGHT, 0},
        {"Edit", IDC_PASSWORD_OLD, "", 82, 29, 120, 13, edit | ES_PASSWORD, 0},
        {"Static", 0xFFFF, "新密码(&N)：", 12, 50, 66, 10, kChild | SS_RIGHT, 0},
        {"Edit", IDC_PASSWORD_NEW, "", 82, 48, 120, 13, edit | ES_PASSWORD, 0},
        {"Static", 0xFFFF, "确认新密码(&C)：", 12, 69, 66, 10, kChild | SS_RIGHT, 0},
        {"Edit", IDC_PASSWORD_CONFIRM, "", 82, 67, 120, 13, edit | ES_PASSWORD, 0},
        {"Button", IDOK, "确定", 96, 92, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 152, 92, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

const KxResourceTable& DialogTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {PublicInputTemplate(), InputNameTemplate(), WaitProgressTemplate(), ChangePasswordTemplate()};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterDialogResources()
{
    static const bool registered = (KxRegisterResources(&DialogTable()), true);
    (void)registered;
}
