/*
 * Lays out the information search dialog as data: a period, title keywords or an author, each
 * chosen by a radio button, above a status line. RegisterSearchResources passes the registry a
 * table that Table builds once from InfoSearch, and it has to run before a dialog is created from
 * IDD_INFO_SEARCH.
 */
#include "SearchResources.h"

#include <kxplat/Button.h>
#include <kxplat/ComboBox.h>
#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace searchresources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kRadio = kChild | WS_TABSTOP | BS_AUTORADIOBUTTON;
// Without WS_VISIBLE, unlike kRadio; the keyword box adds it, the author box doesn't.
constexpr DWORD kCombo = WS_CHILD | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT;

KxDialogResource InfoSearch()
{
    KxDialogResource dialog;
    dialog.id = IDD_INFO_SEARCH;
    dialog.caption = "资讯检索";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = 300;
    dialog.cy = 118;
    // The author's radio button, box and hint all start hidden, so showing that row means showing
    // all three. SS_NOPREFIX makes the status line draw an ampersand as it is instead of
    // underlining the next letter.
    dialog.items = {
        {"Button", IDC_SEARCH_BY_DATE, "按时间检索：", 8, 10, 64, 10, kRadio, 0},
        {"SysDateTimePick32", IDC_SEARCH_FIRST_DAY, "", 74, 8, 102, 13, kChild | WS_TABSTOP, 0},
        {"Static", 0xFFFF, "到", 180, 10, 10, 8, kChild | SS_LEFT, 0},
        {"SysDateTimePick32", IDC_SEARCH_LAST_DAY, "", 192, 8, 102, 13, kChild | WS_TABSTOP, 0},
        {"Button", IDC_SEARCH_BY_KEYWORD, "按标题关键字：", 8, 30, 64, 10, kRadio, 0},
        {"ComboBox", IDC_SEARCH_KEYWORDS, "", 74, 28, 220, 80, kCombo | WS_VISIBLE, 0},
        {"Static", 0xFFFF, "多个关键字之间用\"+\"连接", 74, 44, 220, 8, kChild | SS_LEFT, 0},
        {"Button", IDC_SEARCH_BY_AUTHOR, "按发表人：", 8, 58, 64, 10, WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON, 0},
        {"ComboBox", IDC_SEARCH_AUTHORS, "", 74, 56, 100, 80, kCombo, 0},
        {"Static", 0xFFFF, "(仅对券商发表的资讯有效)", 176, 58, 70, 8, WS_CHILD | SS_LEFT, 0},
        {"Static", IDC_SEARCH_STATUS, "", 8, 80, 286, 10, kChild | SS_LEFT | SS_NOPREFIX, 0},
        {"Button", IDOK, "开始检索", 180, 98, 54, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 240, 98, 54, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return dialog;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {InfoSearch()};
        return resources;
    }();
    return table;
}

}  // namespace searchresources

void RegisterSearchResources()
{
    // The static's initializer runs once, so repeated calls register the table a single time.
    static const bool registered = [] {
        KxRegisterResources(&searchresources::Table());
        return true;
    }();
    (void)registered;
}
