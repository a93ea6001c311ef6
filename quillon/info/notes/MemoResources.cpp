/*
 * Describes the memo browser's window as data and puts it in the resource registry under
 * IDD_MEMO_BROWSER. RegisterMemoResources takes a process-long table from Table, which MemoBrowser
 * fills on the first request. Registration has to come before a dialog is created from that id;
 * repeating it changes nothing.
 */
#include "MemoResources.h"

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Edit.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace memoresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT;

KxDialogResource MemoBrowser()
{
    KxDialogResource dialog;
    dialog.id = IDD_MEMO_BROWSER;
    dialog.caption = "备忘录浏览器";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    dialog.fontFace = "宋体";
    dialog.pointSize = 9;
    dialog.cx = 262;
    dialog.cy = 272;
    // The previous and next buttons leave out WS_VISIBLE, so they start hidden. The finder's
    // height of 100 includes its dropped list. The memo list ends at 186 + 80 = 266, 6 short of
    // the dialog's 272, so a taller list needs a larger cy.
    dialog.items = {
        {"Static", 0xFFFF, "主题:", 6, 8, 24, 8, kLabel, 0},
        {"Edit", IDC_MEMO_SUBJECT_PLACE, "", 32, 6, 224, 12, kChild | WS_BORDER | ES_AUTOHSCROLL, 0},
        {"Static", 0xFFFF, "时间:", 6, 24, 24, 8, kLabel, 0},
        {"SysDateTimePick32", IDC_MEMO_DATE, "", 32, 22, 110, 12, kChild | WS_TABSTOP, 0},
        {"Static", IDC_MEMO_CONTENT_PLACE, "", 6, 38, 250, 110, kLabel, 0},
        {"Button", IDC_MEMO_MORE, "更多记录(&H)", 6, 152, 56, 14, kButton, 0},
        {"Button", IDC_MEMO_NEW, "新建(&N)", 84, 152, 40, 14, kButton, 0},
        {"Button", IDC_MEMO_SAVE, "保存(&S)", 128, 152, 40, 14, kButton, 0},
        {"Button", IDC_MEMO_DELETE, "删除(&D)", 172, 152, 40, 14, kButton, 0},
        {"Button", IDCANCEL, "关闭(&C)", 216, 152, 40, 14, kButton, 0},
        {"Static", 0xFFFF, "查找代码(&F):", 6, 172, 52, 8, kLabel, 0},
        {"ComboBox", IDC_MEMO_FINDER, "", 60, 170, 100, 100,
         kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT, 0},
        {"SysListView32", IDC_MEMO_LIST, "", 6, 186, 250, 80,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0},
        {"Button", IDC_MEMO_PREVIOUS, "前", 200, 170, 20, 12, WS_CHILD | BS_PUSHBUTTON, 0},
        {"Button", IDC_MEMO_NEXT, "后", 224, 170, 20, 12, WS_CHILD | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

const KxResourceTable& Table()
{
    // The registry is given this table's address, so it is static and stays put until the process
    // exits.
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {MemoBrowser()};
        return resources;
    }();
    return table;
}

}  // namespace memoresources

void RegisterMemoResources()
{
    static const bool registered = [] {
        KxRegisterResources(&memoresources::Table());
        return true;
    }();
    (void)registered;
}
