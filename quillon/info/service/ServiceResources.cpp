#include "ServiceResources.h"

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Edit.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace serviceresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kCombo = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
constexpr DWORD kList = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
constexpr DWORD kMultiLine = kChild | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

KxDialogResource Agreement()
{
    KxDialogResource dialog;
    dialog.id = IDD_AGREEMENT;
    dialog.caption = "协议";
    dialog.style = kDialog;
    dialog.fontFace = "宋体";
    dialog.cx = 320;
    dialog.cy = 240;
    dialog.items = {
        {"RichEdit20A", IDC_AGREEMENT_TEXT, "", 8, 8, 304, 200, kMultiLine | ES_READONLY, 0},
        {"Button", IDOK, "同意", 190, 216, 56, 16, kButton | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "不同意", 254, 216, 58, 16, kButton, 0},
    };
    return dialog;
}

KxDialogResource UserGrade()
{
    KxDialogResource dialog;
    dialog.id = IDD_USER_GRADE;
    dialog.caption = "用户等级申请向导";
    dialog.style = kDialog;
    dialog.fontFace = "宋体";
    dialog.pointSize = 10;
    dialog.cx = 375;
    dialog.cy = 319;
    dialog.items = {
        {"Static", IDC_GRADE_STEP_TITLE, "", 10, 8, 355, 12, kLabel, 0},
        {"Static", IDC_GRADE_USER, "用户：", 10, 24, 170, 10, kLabel, 0},
        {"Static", IDC_GRADE_NAME, "名称：", 190, 24, 175, 10, kLabel, 0},
        {"Static", IDC_GRADE_CURRENT, "您目前等级：", 10, 38, 170, 10, kLabel, 0},
        {"Static", IDC_GRADE_HIGHEST, "您可申请最高等级：", 190, 38, 175, 10, kLabel, 0},
        {"Static", IDC_GRADE_MODE_LABEL, "申请方式", 10, 56, 36, 10, kLabel, 0},
        {"ComboBox", IDC_GRADE_MODE_COMBO, "", 48, 54, 110, 80, kCombo, 0},
        {"Static", IDC_GRADE_GRADE_LABEL, "申请等级", 168, 56, 36, 10, kLabel, 0},
        {"ComboBox", IDC_GRADE_COMBO, "", 206, 54, 90, 80, kCombo, 0},
        {"ComboBox", IDC_GRADE_PERIOD_COMBO, "", 302, 54, 63, 60, kCombo, 0},
        {"SysListView32", IDC_GRADE_SERVICE_LIST, "", 10, 72, 355, 130, kList, 0},
        {"SysListView32", IDC_GRADE_FEE_LIST, "", 10, 72, 355, 130, kList, 0},
        {"SysListView32", IDC_GRADE_COMMISSION_LIST, "", 10, 72, 355, 130, kList, 0},
        {"Edit", IDC_GRADE_EXPLAIN, "", 10, 206, 355, 76, kMultiLine | ES_READONLY, 0},
        {"Button", IDC_GRADE_AUTO_PROMPT, "自动升级提示", 10, 292, 80, 12, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_GRADE_UPDATE_INFO, "更新信息", 96, 290, 44, 16, kButton, 0},
        {"Button", IDC_GRADE_RELOGIN, "重新登陆", 144, 290, 44, 16, kButton, 0},
        {"Button", IDOK, "申请", 96, 290, 44, 16, kButton, 0},
        {"Button", IDC_GRADE_BACK, "上一步", 196, 290, 52, 16, kButton, 0},
        {"Button", IDC_GRADE_NEXT, "下一步", 254, 290, 52, 16, kButton | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "退出", 312, 290, 53, 16, kButton, 0},
    };
    return dialog;
}

KxDialogResource ColumnForms()
{
    KxDialogResource dialog;
    dialog.id = IDD_COLUMN_FORMS;
    dialog.caption = "资讯信息";
    dialog.style = kDialog;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = 338;
    dialog.cy = 239;
    dialog.items = {
        {"SysTreeView32", IDC_FORM_TREE, "", 7, 7, 110, 170,
         kChild | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 0},
        {"Static", IDC_FORM_TITLE, "静态", 124, 7, 207, 10, kLabel, 0},
        {"Edit", IDC_FORM_TEXT, "", 124, 19, 207, 86, kMultiLine | WS_TABSTOP, 0},
        {"Button", IDC_FORM_GROUP, "", 124, 110, 207, 67, kChild | BS_GROUPBOX, 0},
        {"Static", IDC_FORM_PHONE_LABEL, "电话号码", 132, 124, 58, 10, kLabel, 0},
        {"Edit", IDC_FORM_PHONE, "", 192, 122, 132, 13, kEdit, 0},
        {"Static", IDC_FORM_NAME_LABEL, "姓名", 132, 142, 58, 10, kLabel, 0},
        {"Edit", IDC_FORM_NAME, "", 192, 140, 132, 13, kEdit, 0},
        {"Static", IDC_FORM_EMAIL_LABEL, "邮箱地址(EMail)", 132, 160, 58, 10, kLabel, 0},
        {"Edit", IDC_FORM_EMAIL, "", 192, 158, 132, 13, kEdit, 0},
        {"Edit", IDC_FORM_HELP, "", 7, 182, 324, 30, kMultiLine | ES_READONLY, 0},
        {"Button", IDOK, "确定", 163, 218, 52, 14, kButton | BS_DEFPUSHBUTTON, 0},
        {"Button", IDC_FORM_REFRESH, "刷新", 221, 218, 52, 14, kButton, 0},
        {"Button", IDCANCEL, "关闭", 279, 218, 52, 14, kButton, 0},
    };
    return dialog;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {Agreement(), UserGrade(), ColumnForms()};
        return resources;
    }();
    return table;
}

}  // namespace serviceresources

void RegisterInfoServiceResources()
{
    static const bool registered = [] {
        KxRegisterResources(&serviceresources::Table());
        return true;
    }();
    (void)registered;
}
