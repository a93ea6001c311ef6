/*
 * Builds the grid's resource table, which holds field-name strings, two menus and two bitmaps, and
 * hands it to the toolkit. The bitmaps are not stored images: each entry carries a draw function
 * and a size, and the picture comes from plain GDI calls. RegisterGridResources asks
 * GetGridResources for the table, which is built on first use, so callers need no separate set-up
 * step. Registration has to come before a bitmap is loaded by its id.
 */
#include "GridResources.h"

#include "ReportFieldTables.h"

#include <kxplat/Resources.h>

namespace {

// The technical-analysis icon (a candle chart) and the trend icon (a line)
// side by side.
void DrawChartLinkIcons(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    CPen red(PS_SOLID, 1, RGB(255, 60, 60));
    CPen cyan(PS_SOLID, 1, RGB(0, 230, 230));
    CPen* old = dc.SelectObject(&red);
    dc.Rectangle(2, 4, 6, 11);
    dc.MoveTo(4, 1);
    dc.LineTo(4, 14);
    dc.SelectObject(&cyan);
    dc.Rectangle(9, 6, 13, 12);
    dc.MoveTo(11, 3);
    dc.LineTo(11, 15);
    const POINT trend[] = {{17, 12}, {20, 8}, {23, 10}, {26, 4}, {30, 6}};
    dc.SelectObject(&red);
    dc.Polyline(trend, int(std::size(trend)));
    // The old pen goes back before red and cyan are destroyed at the end of the scope, because a
    // GDI object must not be deleted while it is selected.
    dc.SelectObject(old);
}

void DrawSortArrows(CDC& dc, int width, int height)
{
    dc.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
    CBrush white(RGB(255, 255, 255));
    CBrush* oldBrush = dc.SelectObject(&white);
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* oldPen = dc.SelectObject(&pen);
    // Each arrow stays inside its own 8-pixel half, x from 1 to 7 and from 9 to 15, so either half
    // can be copied out alone.
    const POINT up[] = {{4, 1}, {7, 6}, {1, 6}};
    const POINT down[] = {{9, 1}, {15, 1}, {12, 6}};
    dc.Polygon(up, 3);
    dc.Polygon(down, 3);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

KxPictureResource MakeGridPicture(UINT id, void (*draw)(CDC&, int, int), int width, int height)
{
    KxPictureResource picture;
    picture.id = id;
    picture.draw = draw;
    picture.width = width;
    picture.height = height;
    return picture;
}

KxResourceTable MakeGridResources()
{
    KxResourceTable table;
    table.module = "Quillon";
    for (const ReportFieldRow& row : ReportFieldStringRows())
        table.strings.push_back({row.id, row.text});
    // The heading menu (its column sets are appended) and the detail tables' menu.
    const auto item = [](UINT id, const char* text) { return KxMenuItem{id, text, MF_STRING, {}}; };
    table.menus = {
        KxMenuResource{26016, {KxMenuItem{0, "字段分组选择", MF_POPUP, {item(27442, "设置显示字段")}}}},
        KxMenuResource{26017,
                       {KxMenuItem{0, "_POPUP_", MF_POPUP,
                                   {item(27442, "设置显示字段"), item(27443, "设置列格式"), item(27470, "打印")}}}},
    };
    table.bitmaps = {
        MakeGridPicture(kIdbGridChartLinks, DrawChartLinkIcons, kGridChartLinkStripSize, kGridChartLinkStripSize),
        MakeGridPicture(kIdbGridSortArrows, DrawSortArrows, 2 * kGridSortArrowWidth, kGridSortArrowWidth),
    };
    return table;
}

}  // namespace

const KxResourceTable& GetGridResources()
{
    static const KxResourceTable table = MakeGridResources();
    return table;
}

void RegisterGridResources()
{
    static const bool registered = [] {
        // The registry is given a pointer, which stays valid after this call because the table is
        // a function-local static.
        KxRegisterResources(&GetGridResources());
        return true;
    }();
    (void)registered;
}
