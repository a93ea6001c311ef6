#include "ShellResources.h"

#include "MainMenus.h"
#include "ShellIds.h"
#include "SharedWindows.h"
#include "DlgNewPage.h"
#include "HistoryWindow.h"
#include "DailyTip.h"
#include "../session/ClosePromptDlg.h"
#include "../session/DataDownload.h"
#include "../session/DownloadData.h"
#include "../session/SessionDialogs.h"
#include "UpdateThread.h"

#include <kxplat/MdiFrame.h>
#include <kxplat/Resources.h>

#include <utility>

namespace {

KxMenuItem MenuItem(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }

// Every frame shows the same menu bar: the page frame decides by its current
// page what each item does and whether it is enabled.
KxMenuResource FrameMenu(UINT id) { return KxMenuResource{id, MainMenuBar()}; }

// A tray icon: a round lamp of the state's colour.
template <COLORREF Colour>
void DrawTrayLamp(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(255, 0, 255));
    CBrush brush(Colour);
    CBrush* old = dc.SelectObject(&brush);
    dc.Ellipse(1, 1, width - 1, height - 1);
    dc.SelectObject(old);
}

KxPictureResource TrayIcon(UINT id, void (*draw)(CDC&, int, int))
{
    KxPictureResource icon;
    icon.id = id;
    icon.draw = draw;
    icon.width = 16;
    icon.height = 16;
    icon.transparent = RGB(255, 0, 255);
    return icon;
}

KxDialogResource EmptyBarTemplate(UINT id, short height)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.style = WS_CHILD;
    dialog.fontFace = "宋体";
    dialog.cx = 400;
    dialog.cy = height;
    return dialog;
}

// The navigation bar's face; its outlook folders are made by its owner.
KxDialogResource NavigationBarTemplate()
{
    KxDialogResource dialog;
    dialog.id = kNavigationBarTemplate;
    dialog.style = WS_CHILD;
    dialog.fontFace = "宋体";
    dialog.cx = 110;
    dialog.cy = 300;
    return dialog;
}

KxResourceTable MakeShellResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    table.strings = {{IDR_MAINFRAME, "Quillon"}, {30868, "-公式未定义"}};
    table.menus = {FrameMenu(IDR_MAINFRAME),
                   KxMenuResource{IDR_HISTORY_WINDOW,
                                  {MenuItem(ID_HISTORY_PREVIOUS_DAY, "前一日"), MenuItem(ID_HISTORY_NEXT_DAY, "后一日"),
                                   MenuItem(ID_HISTORY_PICK_DATE, "自定义")}}};
    for (UINT id : {IDR_MENU_SPLIT, IDR_MENU_REPORT, IDR_MENU_MULTI, IDR_MENU_MENUPAGE, IDR_MENU_INFO, IDR_MENU_DETAIL,
                    IDR_MENU_ANALYSIS, IDR_MENU_DEFAULT_PAGE, IDR_MENU_SPLIT_PAGE})
        table.menus.push_back(FrameMenu(id));
    table.accelerators = {KxAcceleratorResource{IDR_MAINFRAME, MainAccelerators()}};
    table.bitmaps = ToolBarStrips();
    table.dialogs = {EmptyBarTemplate(IDD_PAGE_TITLE_BAR, 12), EmptyBarTemplate(IDD_EMPTY_BAR, 14),
                     ClosePromptTemplate(), NavigationBarTemplate(), NewPageTemplate(),
                     UpdateOfferTemplate(), AdvanceTemplate(), MianfenTemplate(), ChangeIconTemplate(),
                     DailyTipTemplate(), DataDownloadTemplate(), DataSetupPageTemplate(), DataBuildPageTemplate()};
    table.icons = {
        TrayIcon(IDI_TRAY_CONNECTED, &DrawTrayLamp<RGB(0, 176, 80)>),
        TrayIcon(IDI_TRAY_BLINK2, &DrawTrayLamp<RGB(120, 220, 120)>),
        TrayIcon(IDI_TRAY_BLINK3, &DrawTrayLamp<RGB(220, 255, 220)>),
        TrayIcon(IDI_TRAY_DISCONNECTED, &DrawTrayLamp<RGB(200, 0, 0)>),
        TrayIcon(IDI_TRAY_PENDING, &DrawTrayLamp<RGB(240, 180, 0)>),
        TrayIcon(IDI_TRAY_IDLE, &DrawTrayLamp<RGB(128, 128, 128)>),
        TrayIcon(IDI_HISTORY_WINDOW, &DrawTrayLamp<RGB(70, 130, 200)>),
    };
    return table;
}

}  // namespace

const KxResourceTable& ShellResources()
{
    static const KxResourceTable table = MakeShellResources();
    return table;
}

void RegisterShellResources()
{
    static const bool registered = (KxRegisterResources(&ShellResources()), true);
    (void)registered;
}
