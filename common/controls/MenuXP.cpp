#include "MenuXP.h"

#include <algorithm>
#include <unordered_map>

#include "ColorHLS.h"
#include "DrawingAids.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/ToolBar.h"
#include "kxplat/WinApp.h"
#include "kxplat/Window.h"
#include "kxplat/WindowDc.h"

namespace menuxp {

struct ImageEntry {
    HIMAGELIST list;
    int index = -1;
};

struct HandleHash {
    template <class Handle>
    size_t operator()(Handle handle) const { return handle.id; }
};

// Texts and pictures kept between openings: once owner-drawn, an item's
// text is no longer read back from the menu.
struct ItemMaps {
    static constexpr size_t kBuckets = 17;
    std::unordered_map<UINT, std::string> commandTexts{kBuckets};
    std::unordered_map<HMENU, std::string, HandleHash> submenuTexts{kBuckets};
    std::unordered_map<UINT, ImageEntry> commandImages{kBuckets};
    std::unordered_map<HMENU, ImageEntry, HandleHash> submenuImages{kBuckets};
    const CToolBar* commandBar = nullptr;
    int hookUseCount = 0;
};

ItemMaps& Maps()
{
    static ItemMaps maps;
    return maps;
}

template <class Map>
void DropDeadMenus(Map& map)
{
    std::erase_if(map, [](const auto& entry) { return !::IsMenu(entry.first); });
}

COLORREF Sys(int index) { return ::GetSysColor(index); }

constexpr int kImageColumn = 22;
constexpr int kTextLeft = 30;
constexpr int kShortcutRight = 12;
constexpr int kCheckBoxRight = 20;
constexpr int kBarShadow = 4;

std::string WithoutFirstMnemonic(std::string text)
{
    if (auto amp = text.find('&'); amp != std::string::npos)
        text.erase(amp, 1);
    return text;
}

int TextWidth(CDC& dc, const std::string& text, bool bold)
{
    CScopedBoldFont font(&dc, bold);
    return dc.GetTextExtent(WithoutFirstMnemonic(text)).cx;
}

// The picture of the main menu bar's button for the command, if any.
ImageEntry BarImage(UINT command)
{
    const CToolBar* bar = Maps().commandBar;
    if (!bar)
        return {};
    for (int i = 0; i < bar->GetCount(); ++i) {
        UINT id = 0, style = 0;
        int image = -1;
        bar->GetButtonInfo(i, id, style, image);
        if (id == command && image != -1)
            return {bar->GetImageList(), image};
    }
    return {};
}

struct ItemRead {
    MENUITEMINFO info;
    char text[256] = {};
};

void ReadByPosition(HMENU menu, int pos, ItemRead& read)
{
    read.info.fMask = MIIM_TYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_DATA;
    read.info.dwTypeData = read.text;
    read.info.cch = sizeof(read.text);
    ::GetMenuItemInfo(menu, UINT(pos), TRUE, &read.info);
}

// Converts an item to owner-drawn, remembering its text and picture.
void ConvertItem(CDC& dc, HMENU menu, int pos, const ItemRead& read, bool menuBar)
{
    MENUITEMINFO change;
    change.fMask = MIIM_TYPE | (menuBar ? MIIM_DATA : 0);
    change.fType = read.info.fType | MFT_OWNERDRAW;
    change.dwTypeData = const_cast<char*>(read.text);
    if (menuBar) {
        CRect calc(0, 0, 1000, 0);
        dc.DrawText(read.text, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
        change.dwItemData = DWORD_PTR(calc.Width()) << 16;
    }
    ::SetMenuItemInfo(menu, UINT(pos), TRUE, &change);
    if (read.info.fType & MFT_SEPARATOR)
        return;
    auto& maps = Maps();
    const ImageEntry image = BarImage(read.info.wID);
    if (read.info.hSubMenu) {
        maps.submenuTexts[read.info.hSubMenu] = read.text;
        if (image.index != -1)
            maps.submenuImages[read.info.hSubMenu] = image;
    } else {
        maps.commandTexts[read.info.wID] = read.text;
        if (image.index != -1)
            maps.commandImages[read.info.wID] = image;
    }
}

struct MenuBrushes {
    COLORREF box;  // the check box, and the radio dot's highlight pixel
};

void FillBarStrip(CDC& dc, const CRect& rect)
{
    const CRect strip(rect.right - kBarShadow, rect.top, rect.right, rect.bottom);
    dc.FillSolidRect(&strip, Sys(COLOR_BTNFACE));
}

// The soft shadow right of a pressed menu-bar item.
void ShadeBarStrip(CDC& dc, const CRect& rect)
{
    const int height = rect.Height();
    for (int k = 0; k < kBarShadow; ++k) {
        const int x = rect.right - 1 - k;
        const int end = height - (k == 0 ? 2 : 1) - k;
        for (int j = std::max(2 - k, 0); j < end; ++j) {
            int w = k;
            if (j == 0)
                w = 0;
            else if (j == 1)
                w = k >= 2 ? 1 : 0;
            else if (j == 2 && k >= 2)
                w = 2;
            const int y = rect.top + 4 + j;
            const COLORREF c = dc.GetPixel(x, y);
            const int factor = 93 - 5 * w;
            dc.SetPixel(x, y, RGB(BYTE(GetRValue(c) * factor / 100), BYTE(GetGValue(c) * factor / 100),
                                  BYTE(GetBValue(c) * factor / 100)));
        }
    }
}

struct DrawState {
    bool selected, menuBar, hot, inactive, noAccel, disabled;
};

void DrawBackground(CDC& dc, const CRect& rect, const DrawState& s)
{
    if (s.menuBar && s.selected) {
        CScopedPen pen(&dc, Sys(COLOR_3DDKSHADOW));
        CScopedBrush brush(&dc, AdjustHLS(Sys(COLOR_BTNFACE), 20, 0));
        dc.Rectangle(rect.left, rect.top, rect.right - kBarShadow, rect.bottom);
        FillBarStrip(dc, rect);
        ShadeBarStrip(dc, rect);
    } else if (s.selected || (s.hot && !s.inactive)) {
        CScopedPen pen(&dc, Sys(COLOR_HIGHLIGHT));
        CScopedBrush brush(&dc, s.disabled ? AdjustHLS(Sys(COLOR_BTNFACE), 73, 0)
                                           : AdjustHLS(Sys(COLOR_HIGHLIGHT), 70, -57));
        if (s.menuBar) {
            dc.Rectangle(rect.left, rect.top, rect.right - kBarShadow, rect.bottom);
            FillBarStrip(dc, rect);
        } else {
            dc.Rectangle(&rect);
        }
    } else if (s.menuBar) {
        dc.FillSolidRect(&rect, Sys(COLOR_BTNFACE));
    } else {
        const CRect column(rect.left, rect.top, rect.left + kImageColumn, rect.bottom);
        const CRect rest(column.right, rect.top, rect.right, rect.bottom);
        dc.FillSolidRect(&column, AdjustHLS(Sys(COLOR_BTNFACE), 20, 0));
        dc.FillSolidRect(&rest, AdjustHLS(Sys(COLOR_BTNFACE), 75, 0));
    }
}

void DrawSeparator(CDC& dc, const CRect& rect)
{
    CScopedPen pen(&dc, AdjustHLS(Sys(COLOR_BTNFACE), -18, 0));
    const int middle = (rect.top + rect.bottom) / 2;
    dc.MoveTo(rect.left + kTextLeft, middle);
    dc.LineTo(rect.right - 1, middle);
}

COLORREF CheckBoxColor(const DrawState& s)
{
    if (s.disabled)
        return AdjustHLS(Sys(COLOR_BTNFACE), 73, 0);
    return s.selected ? AdjustHLS(Sys(COLOR_HIGHLIGHT), 50, -50) : AdjustHLS(Sys(COLOR_HIGHLIGHT), 70, -57);
}

void DrawPicture(CDC& dc, const CRect& rect, const CMenuXPItem& item, const DrawState& s)
{
    const bool checked = item.IsChecked();
    const bool lifted = s.selected && !s.disabled;
    FlatPictureLook look;
    look.silhouette = s.disabled || (s.selected && !checked);
    look.silhouetteOffset = lifted ? 4 : 3;
    look.silhouetteColor = lifted ? AdjustHLS(Sys(COLOR_HIGHLIGHT), 50, -66) : AdjustHLS(Sys(COLOR_BTNFACE), -27, 0);
    look.picture = !s.disabled;
    look.pictureOffset = s.selected && !checked ? 2 : 3;
    DrawFlatPicture(dc, item.m_imageList, item.m_imageIndex, rect.TopLeft(), CSize(16, 16), look);
}

// The radio dot or the check mark in the picture column.
void DrawCheckMark(CDC& dc, const CRect& rect, const CMenuXPItem& item, const DrawState& s)
{
    const CRect column(rect.left + 5, rect.top, rect.left + kCheckBoxRight, rect.bottom);
    const COLORREF mark = s.disabled ? AdjustHLS(Sys(COLOR_BTNFACE), -27, 0) : Sys(COLOR_MENUTEXT);
    if (item.IsRadio()) {
        const CPoint c = column.CenterPoint();
        CScopedPen pen(&dc, mark);
        CScopedBrush brush(&dc, mark);
        dc.Ellipse(c.x - 4, c.y - 3, c.x + 3, c.y + 4);
        dc.SetPixel(c.x + 1, c.y + 2, CheckBoxColor(s));
        return;
    }
    // The system's check-mark picture is a 7 x 7 tick from (left + 5, top + 3)
    // inside a 13 x 13 cell; drawn here as its three-pixel-thick stroke.
    const int x = rect.left + 5 + 3, y = rect.top + 3 + 5;
    CScopedPen pen(&dc, mark);
    for (int t = 0; t < 3; ++t) {
        dc.MoveTo(x, y + t);
        dc.LineTo(x + 2, y + 2 + t);
        dc.LineTo(x + 7, y - 3 + t);
    }
}

void DrawTexts(CDC& dc, CRect rect, const CMenuXPItem& item, const DrawState& s)
{
    COLORREF color = Sys(COLOR_MENUTEXT);
    if (s.inactive)
        color = Sys(COLOR_BTNSHADOW);
    else if (s.disabled)
        color = AdjustHLS(Sys(COLOR_BTNFACE), -18, 0);
    dc.SetTextColor(color);
    dc.SetBkMode(TRANSPARENT);
    // The platform has no keyboard-cue setting: cues count as off.
    const UINT prefix = s.noAccel ? DT_HIDEPREFIX : 0u;
    if (s.menuBar) {
        rect.right -= kBarShadow;
        dc.DrawText(item.MainText(), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | prefix);
        return;
    }
    CScopedBoldFont font(&dc, item.IsDefault());
    CRect text(rect.left + kTextLeft, rect.top, rect.right, rect.bottom);
    dc.DrawText(item.MainText(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | prefix);
    CRect shortcut(rect.left, rect.top, rect.right - kShortcutRight, rect.bottom);
    dc.DrawText(item.Shortcut(), &shortcut, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | prefix);
}

void DrawItem(CDC& dc, const CRect& rect, const CMenuXPItem& item, const DrawState& s)
{
    DrawBackground(dc, rect, s);
    if (item.IsSeparator()) {
        DrawSeparator(dc, rect);
        return;
    }
    if (item.MainText().empty())
        return;
    DrawTexts(dc, rect, item, s);
    if (s.menuBar)
        return;
    if (item.IsChecked()) {
        CScopedPen pen(&dc, Sys(COLOR_HIGHLIGHT));
        CScopedBrush brush(&dc, CheckBoxColor(s));
        dc.Rectangle(rect.left + 1, rect.top + 1, rect.left + kCheckBoxRight, rect.bottom - 1);
    }
    if (item.HasImage())
        DrawPicture(dc, rect, item, s);
    else if (item.IsChecked())
        DrawCheckMark(dc, rect, item, s);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// Scanned from the end: an "&" followed by the key and not preceded by
// another "&" ("&&" shows a literal ampersand).
bool HasMnemonic(const std::string& text, char key)
{
    for (size_t i = text.size(); i-- > 1;) {
        if (text[i] != key || text[i - 1] != '&')
            continue;
        if (i < 2 || text[i - 2] != '&')
            return true;
    }
    return false;
}

}  // namespace menuxp

CMenuXPItem::CMenuXPItem(HMENU menu, UINT item, BOOL byPosition)
{
    m_info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_TYPE | MIIM_DATA;
    ::GetMenuItemInfo(menu, item, byPosition, &m_info);
    m_info.dwTypeData = nullptr;
    m_info.cch = 0;
    if (IsSeparator())
        return;
    auto& maps = menuxp::Maps();
    const auto take = [this](const auto& texts, const auto& images, auto key) {
        if (auto it = texts.find(key); it != texts.end())
            m_text = it->second;
        if (auto it = images.find(key); it != images.end()) {
            m_imageList = it->second.list;
            m_imageIndex = it->second.index;
        }
    };
    if (m_info.hSubMenu)
        take(maps.submenuTexts, maps.submenuImages, m_info.hSubMenu);
    else
        take(maps.commandTexts, maps.commandImages, m_info.wID);
}

std::string CMenuXPItem::MainText() const { return m_text.substr(0, m_text.find('\t')); }

std::string CMenuXPItem::Shortcut() const
{
    const size_t tab = m_text.find('\t');
    return tab == std::string::npos ? std::string() : m_text.substr(tab + 1);
}

void CMenuXP::EnableXPLook(CWnd* wnd, BOOL enable)
{
    if (enable)
        ::SetProp(wnd->m_hWnd, kPropertyName, reinterpret_cast<void*>(1));
    else
        ::RemoveProp(wnd->m_hWnd, kPropertyName);
}

BOOL CMenuXP::IsXPLookEnabled(CWnd* wnd)
{
    return wnd && ::GetProp(wnd->m_hWnd, kPropertyName) ? TRUE : FALSE;
}

void CMenuXP::SetCommandBar(const CToolBar* bar) { menuxp::Maps().commandBar = bar; }

void CMenuXP::OnInitMenuPopup(CWnd*, HMENU menu, BOOL enable, BOOL menuBar)
{
    if (!enable)
        return;
    auto& maps = menuxp::Maps();
    menuxp::DropDeadMenus(maps.submenuTexts);
    menuxp::DropDeadMenus(maps.submenuImages);

    CClientDC dc(AfxGetMainWnd());
    CScopedStockFont font(&dc, DEFAULT_GUI_FONT);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    const int itemHeight = std::max(int(metrics.tmHeight) + 2, 16) + 4;
    const int separatorHeight = int(metrics.tmHeight) / 2 + 2;

    const int count = ::GetMenuItemCount(menu);
    int widestText = 0, widestShortcut = 0;
    for (int pos = 0; pos < count; ++pos) {
        menuxp::ItemRead read;
        menuxp::ReadByPosition(menu, pos, read);
        const bool convert = !(read.info.fType & MFT_OWNERDRAW) && !(menuBar && (read.info.fType & MFT_BITMAP));
        if (convert)
            menuxp::ConvertItem(dc, menu, pos, read, menuBar);
        if (menuBar)
            continue;
        const CMenuXPItem item(menu, UINT(pos), TRUE);
        if (item.IsSeparator())
            continue;
        widestText = std::max(widestText, menuxp::TextWidth(dc, item.MainText(), item.IsDefault()));
        widestShortcut = std::max(widestShortcut, menuxp::TextWidth(dc, item.Shortcut(), item.IsDefault()));
    }
    if (menuBar)
        return;
    // The shortcut width keeps only its low 8 bits: wider ones do not fit.
    const DWORD_PTR packed =
        (DWORD_PTR(widestText) << 16) | (DWORD_PTR(widestShortcut & 0xFF) << 8) | DWORD_PTR(itemHeight & 0xFF);
    for (int pos = 0; pos < count; ++pos) {
        MENUITEMINFO info;
        info.fMask = MIIM_TYPE;
        ::GetMenuItemInfo(menu, UINT(pos), TRUE, &info);
        MENUITEMINFO data;
        data.fMask = MIIM_DATA;
        data.dwItemData = (info.fType & MFT_SEPARATOR) ? DWORD_PTR(separatorHeight) : packed;
        ::SetMenuItemInfo(menu, UINT(pos), TRUE, &data);
    }
}

void CMenuXP::OnMeasureItem(MEASUREITEMSTRUCT* measure)
{
    if (measure->CtlType != ODT_MENU)
        return;
    const ULONG_PTR data = measure->itemData;
    measure->itemHeight = UINT(data & 0xFF);
    const UINT text = UINT((data >> 16) & 0xFFFF);
    measure->itemWidth = measure->itemHeight == 0 ? text + 4 : text + UINT((data >> 8) & 0xFF) + 42;
}

BOOL CMenuXP::OnDrawItem(DRAWITEMSTRUCT* draw, HWND)
{
    const HMENU menu(draw->hwndItem.id);
    if (draw->CtlType != ODT_MENU || !::IsMenu(menu))
        return FALSE;
    CBufferDC dc(CDC::FromHandle(draw->hDC), draw->rcItem);
    const CMenuXPItem item(menu, draw->itemID, FALSE);
    CScopedStockFont font(&dc, DEFAULT_GUI_FONT);
    const UINT state = draw->itemState;
    const menuxp::DrawState s{(state & ODS_SELECTED) != 0, (draw->itemData & 0xFF) == 0, (state & ODS_HOTLIGHT) != 0,
                              (state & ODS_INACTIVE) != 0, (state & ODS_NOACCEL) != 0, item.IsDisabled()};
    menuxp::DrawItem(dc, CRect(draw->rcItem), item, s);
    return TRUE;
}

LRESULT CMenuXP::OnMenuChar(HMENU menu, UINT character, UINT flags)
{
    const bool popup = (flags & MF_POPUP) && !(flags & MF_SYSMENU);
    if (flags != 0 && !popup)
        return 0;
    const char key = menuxp::Upper(std::string(1, char(character)))[0];
    const int count = ::GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        const CMenuXPItem item(menu, UINT(pos), TRUE);
        if (menuxp::HasMnemonic(menuxp::Upper(item.MainText()), key))
            return LRESULT(MAKELONG(WORD(pos), WORD(MNC_EXECUTE)));
    }
    return 0;
}

BOOL CMenuXP::IsOwnerDrawnMenu(HMENU menu)
{
    MENUITEMINFO info;
    info.fMask = MIIM_TYPE;
    return ::GetMenuItemInfo(menu, 0, TRUE, &info) && (info.fType & MFT_OWNERDRAW) ? TRUE : FALSE;
}

// Nothing ever raises the use count (no window is subclassed), so this only
// balances a count that stays at 0.
void CMenuXP::UninitializeHook()
{
    auto& maps = menuxp::Maps();
    if (maps.hookUseCount == 0 || --maps.hookUseCount > 0)
        return;
    maps.commandTexts.clear();
    maps.submenuTexts.clear();
    maps.commandImages.clear();
    maps.submenuImages.clear();
}
