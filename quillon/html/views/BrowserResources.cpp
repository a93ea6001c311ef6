/*
 * Describes the browser views' dialogs and the tab page menu in code and registers them as
 * resources of the module "Quillon". Each template function returns one filled resource by value,
 * MakeBrowserResources gathers them into a table, and BrowserResourceTable keeps that table for
 * the life of the program. RegisterBrowserResources hands it to the resource layer once, which has
 * to happen before a window is created from one of these ids.
 */
#include "BrowserResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Resources.h>

#include "HtmlAddressBar.h"

namespace {

constexpr DWORD kBrowserChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kBrowserPushButton = kBrowserChild | WS_TABSTOP | BS_PUSHBUTTON;

// 0xFFFF is the usual id of static controls that are never looked up, so several labels can share
// it. The height is fixed at 8 units, enough for one line of text.
KxDialogItem BrowserLabel(const char* text, short x, short y, short cx)
{
    return KxDialogItem{"Static", UINT(0xFFFF), text, x, y, cx, 8, kBrowserChild, 0};
}

// The height is fixed at 14 units. The address bar's button is 13 high and is therefore written
// out in full.
KxDialogItem BrowserButton(UINT id, const char* text, short x, short y, short cx)
{
    return KxDialogItem{"Button", id, text, x, y, cx, 14, kBrowserPushButton, 0};
}

// A WS_CHILD template without caption or frame, since the bar lives inside another window.
KxDialogResource AddressBarTemplate()
{
    KxDialogResource bar;
    bar.id = CHtmlAddressBar::IDD;
    bar.style = WS_CHILD;
    bar.fontFace = "宋体";
    bar.cx = 330;
    bar.cy = 17;
    bar.items = {BrowserLabel("地址：", 4, 5, 30),
                 KxDialogItem{"Button", CHtmlAddressBar::kGoButtonId, "转到", 37, 3, 33, 13, kBrowserPushButton, 0}};
    return bar;
}

// The tree starts at 18, below the buttons that end at 2 + 14 = 16, and reaches 18 + 245 = 263,
// the full height of the dialog. Change dialog.cy and the tree's height together. The thick frame
// lets the user resize the window.
KxDialogResource FavoritesTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_FAVORITES_HISTORY;
    dialog.caption = "收藏夹";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    dialog.fontFace = "宋体";
    dialog.cx = 166;
    dialog.cy = 263;
    dialog.items = {BrowserButton(IDC_FAVHIS_FAVORITES, "收藏", 2, 2, 28),
                    BrowserButton(IDC_FAVHIS_HISTORY, "历史", 32, 2, 28),
                    BrowserButton(IDC_FAVHIS_ORGANIZE, "整理收藏", 62, 2, 44),
                    BrowserButton(IDC_FAVHIS_OPTIONS, "IE设置", 108, 2, 38),
                    KxDialogItem{"SysTreeView32", IDC_FAVHIS_TREE, "", 0, 18, 166, 245,
                                 kBrowserChild | WS_BORDER | WS_TABSTOP | TVS_SHOWSELALWAYS, 0}};
    return dialog;
}

// The list holds single-selection entries in sorted order, and the box below offers a fixed choice
// without typing. The box's height of 80 counts its drop-down list, so 140 + 80 = 220 may exceed
// the dialog's 190.
KxDialogResource VendorTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_INFO_VENDORS;
    dialog.caption = "资讯配置";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.cx = 200;
    dialog.cy = 190;
    dialog.items = {BrowserLabel("选择要阅读哪些公司的资讯信息", 8, 8, 184),
                    KxDialogItem{"SysListView32", IDC_VENDOR_LIST, "", 8, 20, 184, 100,
                                 kBrowserChild | WS_BORDER | WS_TABSTOP | LVS_LIST | LVS_SORTASCENDING | LVS_SINGLESEL, 0},
                    BrowserLabel("要阅读哪家公司的资讯信息", 8, 128, 184),
                    KxDialogItem{"ComboBox", IDC_VENDOR_DEFAULT, "", 8, 140, 184, 80,
                                 kBrowserChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_SORT, 0},
                    BrowserButton(IDOK, "确定", 86, 168, 50), BrowserButton(IDCANCEL, "取消", 142, 168, 50)};
    return dialog;
}

// The name box uses CBS_DROPDOWN, so a new name can be typed as well as picked. The delete button,
// the text field and the cancel button all end at 232, which leaves a margin of 8. The %s in the
// note is shown to the user as it stands and is not a format of this code.
KxDialogResource AssociationTemplate()
{
    KxDialogResource dialog;
    dialog.id = IDD_ASSOCIATION;
    dialog.caption = "设置";
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    dialog.fontFace = "宋体";
    dialog.cx = 240;
    dialog.cy = 110;
    dialog.items = {BrowserLabel("关联名称:", 8, 10, 40),
                    KxDialogItem{"ComboBox", IDC_ASSOC_NAME, "", 52, 8, 130, 80,
                                 kBrowserChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL | CBS_SORT, 0},
                    BrowserButton(IDC_ASSOC_ADD, "加", 188, 7, 20),
                    BrowserButton(IDC_ASSOC_DELETE, "删", 212, 7, 20),
                    BrowserLabel("关联字串:", 8, 32, 40),
                    KxDialogItem{"Edit", IDC_ASSOC_TEXT, "", 52, 30, 180, 13,
                                 kBrowserChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
                    BrowserLabel("注：关联字串可用%s代替当前的代码。", 8, 54, 224),
                    BrowserButton(IDOK, "确定", 126, 88, 50), BrowserButton(IDCANCEL, "取消", 182, 88, 50)};
    return dialog;
}

// The commands sit one level down, inside a single popup item, because a context menu is shown
// from a submenu and not from a menu bar. Code that shows it has to take submenu 0.
KxMenuResource TabPageMenu()
{
    return KxMenuResource{IDR_TAB_PAGE_MENU,
                          {KxMenuItem{0, "__tabpage__", MF_POPUP,
                                      {KxMenuItem{kTabPageBackCommand, "返回\tEsc", MF_STRING, {}},
                                       KxMenuItem{0, "", MF_SEPARATOR, {}},
                                       KxMenuItem{kTabTopCommand, "标签顶部显示", MF_STRING, {}},
                                       KxMenuItem{kTabCloseCommand, "关闭当前页面", MF_STRING, {}}}}}};
}

KxResourceTable MakeBrowserResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.dialogs = {AddressBarTemplate(), FavoritesTemplate(), VendorTemplate(), AssociationTemplate()};
    table.menus = {TabPageMenu()};
    return table;
}

}  // namespace

// The table is built on the first call, and later calls return the same pointer, which stays valid
// until the program ends.
const KxResourceTable* BrowserResourceTable()
{
    static const KxResourceTable table = MakeBrowserResources();
    return &table;
}

void RegisterBrowserResources()
{
    // Static initialisation runs once, so repeated calls do not register the table again. The
    // comma expression makes the value true whatever the registration returns.
    static const bool registered = (KxRegisterResources(BrowserResourceTable()), true);
    (void)registered;
}
