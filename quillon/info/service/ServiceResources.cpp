/*
 * Builds the dialog templates and the image strip of the information dialogs in code and registers
 * them with the platform library. Each dialog function fills one KxDialogResource, whose items
 * give window class, control id, text, left, top, width, height and style in that order. Table
 * assembles them once, on first use. RegisterInfoServiceResources passes on its address, so it has
 * to run before a dialog or the bitmap is looked up by id.
 */
#include "ServiceResources.h"

#include <kxplat/Button.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Edit.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace serviceresources {

// Controls built on this are visible from the start. One that begins hidden uses bare WS_CHILD, as
// the import and export buttons of InfoSend do.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT;
// CBS_DROPDOWNLIST permits a choice from the list but no typed text.
constexpr DWORD kCombo = kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// LVS_SHOWSELALWAYS keeps the one selected row marked while another control has the focus.
constexpr DWORD kList = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
// ES_WANTRETURN makes Enter start a new line instead of pressing the default button. WS_TABSTOP is
// left out, so an editable text that Tab should reach adds it, as ColumnForms does.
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
    // On Windows the class RichEdit20A is registered by Riched20.dll, which has to be loaded
    // before this dialog is created.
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
    // Sizes are in dialog units, which follow the font, so another face or point size scales the
    // whole layout. The widest items end at 10 + 355 = 365, which leaves a margin of 10.
    dialog.cx = 375;
    dialog.cy = 319;
    // The three list views share one rectangle, and IDOK lies exactly on IDC_GRADE_UPDATE_INFO at
    // 96, 290. All of them start visible, so the dialog has to hide those not in use. A combo's
    // height includes its opened list: 80 reaches from 54 to 134, over the list views, but only
    // while dropped down.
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
    // The tree ends at 7 + 170 = 177, level with the group box at 110 + 67. The edits in the box
    // stand 18 units apart, at 122, 140 and 158, so a fourth row would need a taller box and the
    // help text and buttons moved down.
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

KxDialogResource InfoSend()
{
    KxDialogResource dialog;
    dialog.id = IDD_INFO_SEND;
    dialog.caption = "资讯录入";
    // Has a minimize box and no DS_MODALFRAME, unlike the other dialogs here.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    dialog.fontFace = "宋体";
    dialog.cx = 520;
    dialog.cy = 384;
    const DWORD check = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
    // Three labels share the id 0xFFFF and cannot be looked up one by one, so a label whose text
    // is to change needs its own id. SS_NOTIFY lets the returned-items label report clicks to the
    // dialog. The title combo is CBS_DROPDOWN, so a title can be typed as well as picked.
    dialog.items = {
        {"SysListView32", IDC_SEND_ITEMS, "", 7, 7, 506, 118, kList | LVS_NOCOLUMNHEADER, 0},
        {"Button", IDC_SEND_REFRESH, "刷新", 7, 130, 44, 14, kButton, 0},
        {"Button", IDC_SEND_ALL_COLUMNS, "全部栏目", 60, 132, 52, 10, check, 0},
        {"Button", IDC_SEND_AUTO_REFRESH, "自动刷新", 118, 132, 52, 10, check, 0},
        {"Button", IDC_SEND_UNAUDITED, "显示未审核", 176, 132, 60, 10, check, 0},
        {"Button", IDC_SEND_AUTO_LOAD, "自动加载资讯", 242, 132, 66, 10, check, 0},
        {"Button", IDC_SEND_VOID, "作废资讯", 460, 130, 53, 14, kButton, 0},
        {"Static", IDC_SEND_RETURNED, "显示退回资讯", 7, 150, 300, 10, kLabel | SS_NOTIFY, 0},
        {"Static", 0xFFFF, "标题", 7, 166, 20, 10, kLabel, 0},
        {"ComboBox", IDC_SEND_TITLE, "", 30, 164, 206, 100, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN, 0},
        {"Static", 0xFFFF, "栏目", 244, 166, 20, 10, kLabel, 0},
        {"ComboBox", IDC_SEND_COLUMN, "", 266, 164, 96, 100, kCombo, 0},
        {"Static", IDC_SEND_STAR_CAPTION, "星级：", 370, 166, 26, 10, kLabel, 0},
        {"ComboBox", IDC_SEND_STAR, "", 398, 164, 70, 100, kCombo, 0},
        {"ComboBox", IDC_SEND_AUTHOR_ROLE, "", 7, 182, 44, 60, kCombo, 0},
        {"Edit", IDC_SEND_AUTHOR_NAME, "", 54, 182, 80, 12, kEdit, 0},
        {"Static", 0xFFFF, "营业部", 142, 184, 26, 10, kLabel, 0},
        {"ComboBox", IDC_SEND_DEPARTMENT, "", 170, 182, 100, 80, kCombo, 0},
        {"Static", IDC_SEND_SIZES, "内容:1024.000K    附件:1024.000K    剩余:1024.000K", 280, 184, 233, 10, kLabel, 0},
        {"Static", IDC_SEND_EDITOR, "1", 7, 216, 370, 138, kLabel | SS_SUNKEN, 0},
        {"SysListView32", IDC_SEND_ATTACHMENTS, "", 384, 216, 129, 118, kList | LVS_NOCOLUMNHEADER, 0},
        {"Button", IDC_SEND_ADD_ATTACHMENT, "添加附件", 384, 338, 42, 14, kButton, 0},
        {"Button", IDC_SEND_DELETE_ATTACHMENT, "删除", 429, 338, 40, 14, kButton, 0},
        {"Button", IDC_SEND_DELETE_ALL, "批量删除", 472, 338, 41, 14, kButton, 0},
        {"Button", IDC_SEND_CLEAR, "清空内容", 7, 363, 50, 14, kButton, 0},
        {"Button", IDC_SEND_IMPORT, "导入文件", 62, 363, 50, 14, WS_CHILD | BS_PUSHBUTTON, 0},
        {"Button", IDC_SEND_EXPORT, "导出文件", 117, 363, 50, 14, WS_CHILD | BS_PUSHBUTTON, 0},
        {"Button", IDOK, "递交审核", 343, 363, 54, 14, kButton, 0},
        {"Button", IDC_SEND_AUDIT, "审核界面", 401, 363, 54, 14, kButton, 0},
        {"Button", IDCANCEL, "退出", 459, 363, 54, 14, kButton, 0},
    };
    return dialog;
}

// Two 16 x 16 row images: a page, and a page with a paper clip.
void DrawSendImages(CDC& dc, int width, int height)
{
    // The background must equal the transparent colour named in Table, or it would show around the
    // pages.
    dc.FillSolidRect(0, 0, width, height, RGB(0, 128, 128));
    // Each image is 16 wide, so the second page starts at x 16. Inside the grey 10 x 14 sheet lies
    // a white one of 8 x 12, with text lines at y 5, 8 and 11.
    for (int image = 0; image < 2; ++image) {
        const int x = image * 16;
        dc.FillSolidRect(x + 3, 1, 10, 14, RGB(90, 90, 90));
        dc.FillSolidRect(x + 4, 2, 8, 12, RGB(255, 255, 255));
        for (int y = 5; y <= 11; y += 3)
            dc.FillSolidRect(x + 5, y, 6, 1, RGB(150, 150, 150));
    }
    // Only the second image gets the clip, hence the 16 added to each x below.
    CPen clip(PS_SOLID, 2, RGB(200, 120, 0));
    CPen* old = dc.SelectObject(&clip);
    dc.MoveTo(16 + 11, 0);
    dc.LineTo(16 + 11, 9);
    dc.LineTo(16 + 8, 9);
    dc.LineTo(16 + 8, 3);
    // The pen has to leave the device context before clip is destroyed at the end of the function.
    dc.SelectObject(old);
}

const KxResourceTable& Table()
{
    // Static storage keeps the table at one address for as long as the program runs, which matters
    // because registration passes a pointer to it.
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {Agreement(), UserGrade(), ColumnForms(), InfoSend()};
        KxPictureResource images;
        images.id = IDB_INFO_SEND_IMAGES;
        images.draw = DrawSendImages;
        // Two images side by side make 2 x 16 = 32; a third needs 48 here and another pass of the
        // loop in DrawSendImages.
        images.width = 32;
        images.height = 16;
        images.transparent = RGB(0, 128, 128);
        resources.bitmaps = {images};
        return resources;
    }();
    return table;
}

}  // namespace serviceresources

void RegisterInfoServiceResources()
{
    // Initializing the static runs the registration on the first call only, so the function may be
    // called repeatedly.
    static const bool registered = [] {
        KxRegisterResources(&serviceresources::Table());
        return true;
    }();
    (void)registered;
}
