#include "TabListResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace {

constexpr int kTabImageSize = 16;
constexpr COLORREF kTabImageMask = RGB(255, 0, 255);
constexpr DWORD kTabChild = WS_CHILD | WS_VISIBLE;

// A folder and a page, each in a 16-pixel cell.
void DrawTabSourceImages(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kTabImageMask);
    const COLORREF folder = RGB(224, 176, 48);
    dc.FillSolidRect(1, 3, 6, 2, folder);
    dc.FillSolidRect(1, 5, 14, 9, folder);
    dc.FillSolidRect(2, 6, 12, 1, RGB(250, 220, 120));
    const int x = kTabImageSize;
    dc.FillSolidRect(x + 3, 1, 10, 14, RGB(90, 110, 150));
    dc.FillSolidRect(x + 4, 2, 8, 12, RGB(255, 255, 255));
    for (int row = 4; row <= 11; row += 3)
        dc.FillSolidRect(x + 5, row, 6, 1, RGB(60, 120, 200));
}

KxDialogResource ManageTemplate()
{
    KxDialogResource d;
    d.id = IDD_TAB_MANAGE;
    d.caption = "定义常用TAB页";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 330;
    d.cy = 222;
    const DWORD button = kTabChild | WS_TABSTOP | BS_PUSHBUTTON;
    d.items = {
        {"Static", IDC_TAB_CLASS_LABEL, "分类：", 7, 9, 26, 10, kTabChild | SS_LEFT, 0},
        {"ComboBox", IDC_TAB_MARKET_COMBO, "", 35, 7, 100, 120, kTabChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0},
        {"SysTreeView32", IDC_TAB_SOURCE_TREE, "", 7, 24, 128, 170,
         kTabChild | WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, 0},
        {"Button", IDC_TAB_ADD, "添加(&A) ->", 141, 36, 54, 14, button, 0},
        {"Button", IDC_TAB_ADD_ALL, "全部添加(&B)->", 141, 54, 54, 14, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0},
        {"Button", IDC_TAB_REMOVE, "<- 删除(&R)", 141, 72, 54, 14, button, 0},
        {"Button", IDC_TAB_REMOVE_ALL, "<- 全部删除(&S)", 141, 90, 54, 14, button, 0},
        {"Button", IDC_TAB_UP, "上移(&U)", 141, 118, 54, 14, button, 0},
        {"Button", IDC_TAB_DOWN, "下移(&D)", 141, 136, 54, 14, button, 0},
        {"Button", IDC_TAB_PROPERTY, "TAB属性", 141, 164, 54, 14, button, 0},
        {"Static", 0xFFFF, "已选择的TAB页：", 201, 9, 80, 10, kTabChild | SS_LEFT, 0},
        {"ListBox", IDC_TAB_CHOSEN_LIST, "", 201, 24, 122, 170,
         kTabChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, 0},
        {"Button", IDC_TAB_RESTORE, "还原", 7, 201, 50, 14, button, 0},
        {"Button", IDC_TAB_NEW_SECTION, "新建", 61, 201, 50, 14, button, 0},
        {"Button", IDOK, "确认", 217, 201, 50, 14, kTabChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 273, 201, 50, 14, button, 0},
    };
    return d;
}

KxDialogResource NewTabTemplate()
{
    KxDialogResource d;
    d.id = IDD_NEW_TAB;
    d.caption = "输入";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 186;
    d.cy = 48;
    d.items = {
        {"Edit", IDC_NEW_TAB_NAME, "", 7, 7, 172, 13, kTabChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
        {"Button", IDOK, "确定", 73, 27, 50, 14, kTabChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 129, 27, 50, 14, kTabChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return d;
}

KxDialogResource PropertyTemplate()
{
    KxDialogResource d;
    d.id = IDD_TAB_PROPERTY;
    d.caption = "设置Tab属性";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    d.fontFace = "宋体";
    d.cx = 180;
    d.cy = 92;
    const DWORD combo = kTabChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    d.items = {
        {"Static", 0xFFFF, "页面标志:", 7, 9, 42, 10, kTabChild | SS_LEFT, 0},
        {"ComboBox", IDC_TAB_PAGE_TAG, "", 52, 7, 121, 100, combo, 0},
        {"Static", 0xFFFF, "市场类别:", 7, 28, 42, 10, kTabChild | SS_LEFT, 0},
        {"ComboBox", IDC_TAB_MARKET_CLASS, "", 52, 26, 121, 140, combo, 0},
        {"Static", 0xFFFF, "弹出菜单:", 7, 47, 42, 10, kTabChild | SS_LEFT, 0},
        {"ComboBox", IDC_TAB_POPUP_MENU, "", 52, 45, 121, 120, combo, 0},
        {"Button", IDOK, "确认", 67, 71, 50, 14, kTabChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
        {"Button", IDCANCEL, "取消", 123, 71, 50, 14, kTabChild | WS_TABSTOP | BS_PUSHBUTTON, 0},
    };
    return d;
}

const KxResourceTable& TabListTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        t.dialogs = {ManageTemplate(), NewTabTemplate(), PropertyTemplate()};
        KxPictureResource images;
        images.id = IDB_TAB_SOURCE_TREE;
        images.draw = &DrawTabSourceImages;
        images.width = 2 * kTabImageSize;
        images.height = kTabImageSize;
        t.bitmaps = {images};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterTabListResources()
{
    static const bool registered = (KxRegisterResources(&TabListTable()), true);
    (void)registered;
}
