#include "NavigationResources.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Menu.h>
#include <kxplat/Resources.h>
#include <kxplat/Window.h>

namespace {

KxMenuItem NavigationCommand(UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; }
KxMenuItem NavigationPopup(const char* text, std::vector<KxMenuItem> items)
{
    return KxMenuItem{0, text, MF_POPUP, std::move(items)};
}

// The program's functions by area; the commands are those of the page
// frame's menus.
KxMenuResource FunctionMenu()
{
    return KxMenuResource{
        IDR_NAVIGATION_FUNCTIONS,
        {NavigationPopup("大盘分析", {NavigationCommand(28466, "上证走势"), NavigationCommand(28475, "深证成指走势"),
                                      NavigationCommand(28483, "上证深证走势")}),
         NavigationPopup("报价分析", {NavigationCommand(26201, "行情报价")}),
         NavigationPopup("报表分析", {NavigationCommand(26233, "明细报表")}),
         NavigationPopup("即时分析", {NavigationCommand(30223, "分时走势"), NavigationCommand(30222, "技术分析")}),
         NavigationPopup("专家分析", {NavigationCommand(30255, "所属板块...")}),
         NavigationPopup("预警系统", {})}};
}

// A dark cross on the key colour.
void DrawCloseGlyph(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, kNavigationGlyphKey);
    const COLORREF ink = RGB(60, 60, 60);
    for (int i = 3; i < width - 3; ++i) {
        dc.FillSolidRect(i, i, 2, 2, ink);
        dc.FillSolidRect(width - 2 - i, i, 2, 2, ink);
    }
}

const KxResourceTable& NavigationTable()
{
    static const KxResourceTable table = [] {
        KxResourceTable t;
        t.module = "Quillon";
        KxDialogResource bar;
        bar.id = IDD_NAVIGATION_BAR;
        bar.style = WS_CHILD;
        bar.exStyle = WS_EX_TOOLWINDOW;
        bar.fontFace = "System";
        bar.cx = 76;
        bar.cy = 171;
        t.dialogs = {bar};
        t.menus = {FunctionMenu()};
        KxPictureResource glyph;
        glyph.id = IDB_NAVIGATION_CLOSE;
        glyph.draw = &DrawCloseGlyph;
        glyph.width = kNavigationGlyphSize;
        glyph.height = kNavigationGlyphSize;
        t.bitmaps = {glyph};
        return t;
    }();
    return table;
}

}  // namespace

void RegisterNavigationResources()
{
    static const bool registered = (KxRegisterResources(&NavigationTable()), true);
    (void)registered;
}
