// The frame's menu bar: the top-level items drawn in a row; a click opens the
// item's pop-up below it (or sends a command item's command to the frame).
#include "MenuBar.h"

#include "MenuModel.h"
#include "kxplat/SystemMetrics.h"

namespace kx {
namespace {
constexpr int kItemPadding = 7;  // on each side of an item's text
}

void MenuBarWnd::SetMenu(HMENU menu)
{
    menu_ = menu;
    open_ = -1;
    Invalidate();
}

int MenuBarWnd::Height() const { return GetSystemMetrics(SM_CYMENU) + 2; }

std::vector<CRect> MenuBarWnd::ItemRects()
{
    std::vector<CRect> rects;
    const auto model = menu::Find(menu_);
    if (!model)
        return rects;
    CClientDC dc(this);
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    int x = 0;
    for (const menu::Item& item : model->items) {
        const int width = dc.GetTextExtent(menu::PlainText(item.text)).cx + 2 * kItemPadding;
        rects.emplace_back(x, 0, x + width, Height());
        x += width;
    }
    dc.SelectObject(oldFont);
    return rects;
}

void MenuBarWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_MENU));
    const auto model = menu::Find(menu_);
    if (!model)
        return;
    const std::vector<CRect> rects = ItemRects();
    CGdiObject* oldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < rects.size(); ++i) {
        const menu::Item& item = model->items[i];
        CRect r = rects[i];
        const bool open = int(i) == open_;
        if (open)
            dc.FillSolidRect(&r, GetSysColor(COLOR_HIGHLIGHT));
        dc.SetTextColor(GetSysColor(item.IsGrayed() ? COLOR_GRAYTEXT : open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        dc.DrawText(menu::PlainText(item.text), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    dc.SelectObject(oldFont);
}

void MenuBarWnd::OnLButtonDown(UINT, CPoint point)
{
    const std::vector<CRect> rects = ItemRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].PtInRect(point))
            Open(static_cast<int>(i));
}

void MenuBarWnd::Open(int index)
{
    const auto model = menu::Find(menu_);
    if (!model || size_t(index) >= model->items.size())
        return;
    const menu::Item item = model->items[size_t(index)];
    if (item.IsGrayed())
        return;
    frame_.SendMessage(WM_INITMENU, menu_.id);
    if (!item.IsPopup()) {
        char text[256] = {};
        ::GetMenuString(menu_, item.id, text, sizeof(text), MF_BYCOMMAND);
        KxDeliverPickedCommand(frame_.m_hWnd, item.id, text);
        return;
    }
    CPoint below(ItemRects()[size_t(index)].left, Height());
    ClientToScreen(&below);
    open_ = index;
    RedrawWindow();
    const HWND self = m_hWnd;
    menu::TrackPopup(item.subMenu, TPM_LEFTALIGN | TPM_TOPALIGN, below.x, below.y, frame_.m_hWnd, index);
    if (IsWindow(self)) {
        open_ = -1;
        Invalidate();
    }
}

}  // namespace kx
