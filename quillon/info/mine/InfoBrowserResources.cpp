/*
 * Describes the dialogs, texts, pictures and tool bar of the information browser and its download
 * windows in code and registers them with the platform as one table. The table is built on first
 * use and lives until the process ends, because registration passes its address. Pictures are
 * stored as drawing functions, whose cell order has to agree with the image numbers and the button
 * order used elsewhere. Registration has to come before a window or text is looked up by its
 * number. The remaining functions read tool tips, switch tool buttons and supply two registered
 * window messages.
 */
#include "InfoBrowserResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Resources.h>
#include <kxplat/ToolBar.h>
#include <kxplat/Window.h>

namespace inforesources {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kLabel = kChild | SS_LEFT;
constexpr DWORD kList = kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr UINT kStatic = 0xFFFF;
// Each picture is first filled with this colour, and Picture declares it transparent, so a shape
// drawn in it would vanish.
constexpr COLORREF kImageMask = RGB(0, 128, 128);
constexpr int kCell = 16;

// The list takes the top third at full width and the title follows directly below, 60 units short
// of the right edge. With a height of 390 the list is 130 high and the title starts at 130.
KxDialogResource BrowserTemplate(UINT id, DWORD style, short cx, short cy)
{
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = "资讯浏览";
    dialog.style = style;
    dialog.fontFace = "宋体";
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.items = {
        {"SysListView32", IDC_INFO_MINE_LIST, "", 0, 0, cx, short(cy / 3), kList, 0},
        {"Static", IDC_INFO_MINE_TITLE, "标题", 0, short(cy / 3), short(cx - 60), 12, kLabel | SS_CENTERIMAGE, 0},
    };
    return dialog;
}

// One layout serves both windows. Controls meant for attachments are still created for the column
// window, but without WS_VISIBLE, so their ids exist there too.
KxDialogResource DownloadTemplate(UINT id, const char* caption, short cy, bool attachment)
{
    const DWORD shownForAttachment = attachment ? kChild : WS_CHILD;
    KxDialogResource dialog;
    dialog.id = id;
    dialog.caption = caption;
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    dialog.fontFace = "MS Shell Dlg";
    dialog.pointSize = 8;
    dialog.cx = attachment ? 285 : 284;
    dialog.cy = cy;
    // The lower controls are placed relative to this value. The button row starts at 104 or 70 and
    // ends at 120 or 86, which leaves 27 units below it in both windows.
    const short progressTop = attachment ? 80 : 46;
    dialog.items = {
        {"Static", IDC_DOWNLOAD_ICON, "", 10, 12, 20, 20, shownForAttachment | SS_ICON, 0},
        {"Static", IDC_DOWNLOAD_NAME_CAPTION, attachment ? "文件名称" : "名称", 38, 10, 40, 10, kLabel, 0},
        {"Static", IDC_DOWNLOAD_NAME, "", 80, 8, 196, 14, kLabel | SS_CENTERIMAGE, 0},
        {"Static", kStatic, "检测结果", 38, 32, 40, 10, shownForAttachment | SS_LEFT, 0},
        {"Static", IDC_DOWNLOAD_CHECK, "", 80, 30, 196, 26, shownForAttachment | SS_LEFT, 0},
        {"Static", kStatic, "下载进度", 38, short(progressTop + 2), 40, 10, kLabel, 0},
        {"msctls_progress32", IDC_DOWNLOAD_PROGRESS, "", 80, progressTop, 196, 14, kChild | WS_BORDER, 0},
        {"Button", IDC_DOWNLOAD_AUTO_OPEN, "自动打开文件", 10, short(progressTop + 26), 80, 12,
         shownForAttachment | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
        {"Button", IDC_DOWNLOAD_OPEN, attachment ? "打开" : "取消", 110, short(progressTop + 24), 50, 16,
         attachment ? kButton : DWORD(WS_CHILD) | DWORD(BS_PUSHBUTTON), 0},
        {"Button", IDOK, "下载", 168, short(progressTop + 24), 50, 16, kButton, 0},
        {"Button", IDCANCEL, "退出", 226, short(progressTop + 24), 50, 16, kButton, 0},
    };
    return dialog;
}

// x is the left edge of a cell; the tick stays in the cell's lower right part, from x + 8 to x +
// 15. The old pen is selected again before the local one is destroyed, as GDI requires.
void DrawTick(CDC& dc, int x)
{
    CPen pen(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x + 8, 10);
    dc.LineTo(x + 11, 14);
    dc.LineTo(x + 15, 7);
    dc.SelectObject(old);
}

// Eight 16 x 16 images: "$", "新", blank and "读", each also with a red tick.
void DrawRowImages(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kImageMask);
    CFont font;
    font.CreatePointFont(90, "宋体", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const char* const marks[4] = {"$", "新", "", "读"};
    const COLORREF colours[4] = {RGB(0, 96, 0), RGB(220, 0, 0), RGB(0, 0, 0), RGB(0, 0, 160)};
    // Half the image number picks the mark and an odd number adds the tick. Image 5 gives mark 2,
    // the blank one, with a tick, in the cell starting at 80.
    for (int image = 0; image < 8; ++image) {
        const int x = image * kCell;
        CRect cell(x, 0, x + kCell, height);
        dc.SetTextColor(colours[image / 2]);
        dc.DrawText(marks[image / 2], &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (image % 2 == 1)
            DrawTick(dc, x);
    }
    dc.SelectObject(oldFont);
}

// Add, save, open in the browser, clear and find.
void DrawToolPictures(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kImageMask);
    CPen pen(PS_SOLID, 1, RGB(40, 40, 40));
    CPen* old = dc.SelectObject(&pen);
    CBrush star(RGB(240, 190, 0));
    // The brush kept here is the one the device context came with. Later selections are not saved,
    // so a single restore at the end releases all the local brushes.
    CBrush* oldBrush = dc.SelectObject(&star);
    // The corners are listed by skipping a neighbour each time, so the outline crosses itself and
    // forms a star instead of a pentagon.
    const POINT starPoints[5] = {{8, 1}, {13, 14}, {1, 6}, {15, 6}, {3, 14}};
    dc.Polygon(starPoints, 5);
    CBrush disk(RGB(70, 110, 200));
    dc.SelectObject(&disk);
    dc.Rectangle(18, 2, 30, 14);
    dc.FillSolidRect(21, 3, 6, 4, RGB(255, 255, 255));
    CBrush page(RGB(255, 255, 255));
    dc.SelectObject(&page);
    dc.Ellipse(34, 2, 46, 14);
    dc.MoveTo(34, 8);
    dc.LineTo(46, 8);
    // The five drawings keep to cells 16 wide, in the order of the tool bar's commands; this one
    // belongs to the fourth cell, 48 to 63.
    dc.Rectangle(51, 4, 61, 15);
    dc.MoveTo(49, 4);
    dc.LineTo(63, 4);
    dc.MoveTo(54, 2);
    dc.LineTo(58, 2);
    dc.Ellipse(65, 2, 74, 11);
    dc.MoveTo(73, 10);
    dc.LineTo(78, 15);
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}

// A sheet of paper with a folded corner: the downloaded file.
void DrawFileIcon(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kImageMask);
    CPen pen(PS_SOLID, 1, RGB(90, 90, 90));
    CPen* old = dc.SelectObject(&pen);
    CBrush paper(RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&paper);
    const POINT sheet[5] = {{6, 2}, {20, 2}, {26, 8}, {26, 30}, {6, 30}};
    dc.Polygon(sheet, 5);
    dc.MoveTo(20, 2);
    dc.LineTo(20, 8);
    dc.LineTo(26, 8);
    // Draws four text lines, at 13, 17, 21 and 25.
    for (int y = 13; y <= 25; y += 4) {
        dc.MoveTo(10, y);
        dc.LineTo(23, y);
    }
    dc.SelectObject(oldBrush);
    dc.SelectObject(old);
}

// The height is that of one row of cells, and the width covers all cells of the strip. A picture
// of another height has to be changed afterwards, as the file icon is.
KxPictureResource Picture(UINT id, void (*draw)(CDC&, int, int), int width)
{
    KxPictureResource picture;
    picture.id = id;
    picture.draw = draw;
    picture.width = width;
    picture.height = kCell;
    picture.transparent = kImageMask;
    return picture;
}

const KxResourceTable& Table()
{
    static const KxResourceTable table = [] {
        KxResourceTable resources;
        resources.module = "Quillon";
        resources.dialogs = {
            BrowserTemplate(10034, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 536, 390),
            BrowserTemplate(30872, WS_CHILD, 536, 394),
            BrowserTemplate(10270, WS_CHILD, 328, 181),
            DownloadTemplate(IDD_DOWNLOAD_ATTACHMENT, "文件下载", 147, true),
            DownloadTemplate(IDD_DOWNLOAD_COLUMN, "下载...", 113, false),
        };
        // Each text has two parts divided by a line break; ToolCommandTip returns the first.
        resources.strings = {
            {ID_INFO_ADD_FAVORITES, "加入收藏夹\n加入收藏夹"},
            {ID_INFO_SAVE_AS, "另存为\n另存为"},
            {ID_INFO_OPEN_IN_BROWSER, "用浏览器打开\n用浏览器打开"},
            {ID_INFO_CLEAR_DATA, "清空数据\n清空数据"},
            {ID_INFO_FIND, "查找\n查找"},
        };
        resources.bitmaps = {Picture(IDB_INFO_MINE_IMAGES, DrawRowImages, 8 * kCell),
                             Picture(IDR_INFO_MINE_TOOLBAR, DrawToolPictures, 5 * kCell)};
        KxPictureResource fileIcon = Picture(IDI_DOWNLOAD_FILE, DrawFileIcon, 32);
        fileIcon.height = 32;
        resources.icons = {fileIcon};
        // The position of a command here selects its cell in DrawToolPictures, so both must be
        // reordered together.
        resources.toolBars = {{IDR_INFO_MINE_TOOLBAR, kCell, kCell,
                               {ID_INFO_ADD_FAVORITES, ID_INFO_SAVE_AS, ID_INFO_OPEN_IN_BROWSER, ID_INFO_CLEAR_DATA,
                                ID_INFO_FIND}}};
        return resources;
    }();
    return table;
}

}  // namespace inforesources

// The static's initialiser runs once, so repeated calls do not register the table again.
void RegisterInfoBrowserResources()
{
    static const bool registered = [] {
        KxRegisterResources(&inforesources::Table());
        return true;
    }();
    (void)registered;
}

std::string ToolCommandTip(UINT command)
{
    std::string text;
    KxLoadString(command, text);
    // Without a line break find returns npos and the whole text is returned.
    return text.substr(0, text.find('\n'));
}

void EnableToolCommand(CToolBar& bar, UINT command, bool enable)
{
    // A bar without a window and a command not on the bar both give -1, and the call then does
    // nothing.
    const int index = bar.GetSafeHwnd() ? bar.CommandToIndex(command) : -1;
    if (index < 0)
        return;
    const UINT style = bar.GetButtonStyle(index);
    // Just the disabled bit changes, so the button's other style bits survive.
    bar.SetButtonStyle(index, enable ? style & ~TBBS_DISABLED : style | TBBS_DISABLED);
}

// A command that is not on the bar counts as disabled.
bool IsToolCommandEnabled(const CToolBar& bar, UINT command)
{
    const int index = bar.CommandToIndex(command);
    return index >= 0 && !(bar.GetButtonStyle(index) & TBBS_DISABLED);
}

// Returns a reference because MFC's message map entry for registered messages takes the address of
// a variable. Windows gives the same number for the same text, so sender and receiver must use
// identical strings.
const UINT& InfoClickUrlMessage()
{
    static const UINT message = RegisterWindowMessage("HTML_MSG_CLICKURL");
    return message;
}

const UINT& DownloadFileMessage()
{
    static const UINT message = RegisterWindowMessage("Inter_MSG_DownloadFile");
    return message;
}
