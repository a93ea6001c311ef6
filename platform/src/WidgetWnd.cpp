// The window functions of WidgetWindow.h and the CWnd members over them.
#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "GdiTable.h"
#include "WidgetBackend.h"
#include "kxplat/Dialog.h"
#include "kxplat/Picture.h"
#include "kxplat/ScrollBar.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"

using kx::gui::WidgetBackend;

namespace {

// A RECT ends one past its last pixel and a QRect built from two points ends on it. {0, 0, 10, 5}
// becomes the points (0, 0) to (9, 4), which is again 10 by 5.
QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
// Adds the width to the left instead of using right(), which would come out one short.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The child windows of a window in Z order, the top one first.
std::vector<WidgetBackend*> ChildrenOf(const WidgetBackend* parent)
{
    // Qt keeps owned top-level windows and helper objects among the children as well. The cast and
    // the isChild() test leave only true child windows, so callers can use each entry without
    // checking it.
    std::vector<WidgetBackend*> out;
    if (!parent || !parent->widget())
        return out;
    const QObjectList& children = parent->widget()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)  // Qt paints the last one on top
        if (auto* w = dynamic_cast<kx::gui::Widget*>(*it); w && w->backend() && w->backend()->isChild())
            out.push_back(w->backend());
    return out;
}

// The siblings of a child window in Z order (empty for a top-level window).
std::vector<WidgetBackend*> SiblingsOf(const WidgetBackend* b) { return b->isChild() ? ChildrenOf(b->parent()) : std::vector<WidgetBackend*>{}; }

HWND HwndOf(const WidgetBackend* b) { return b ? b->hwnd : HWND(); }

// A window region in window coordinates (the same as the widget's).
QRegion RegionOf(HRGN region)
{
    // A handle that names no region object gives an empty region, not an error; invalidating with
    // it marks nothing.
    const auto object = kxdraw::FindAs<kxdraw::RegionObject>(region);
    return object ? object->region : QRegion();
}

int Complexity(const QRegion& region)
{
    // The empty case comes first, because its rectangle count of 0 would otherwise fall through to
    // COMPLEXREGION.
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The registered window classes. One map finds the generated name for a style and its handles, the
// other finds the class by name; both are guarded by the one mutex. The transparent comparison
// lets a string_view be looked up without building a string.
struct ClassTable {
    std::mutex mutex;
    std::map<std::tuple<UINT, uint32_t, uint32_t, uint32_t>, std::string> names;
    std::map<std::string, kx::gui::WindowClass, std::less<>> classes;
};

ClassTable& Classes()
{
    // Created on first use and not destroyed, so the table can still be used while static objects
    // are torn down at exit, and the names handed out by AfxRegisterWndClass() stay valid.
    static auto* table = new ClassTable;
    return *table;
}

} // namespace

// ------------------------------------------------------------------ classes

LPCSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon)
{
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    const auto key = std::make_tuple(classStyle, cursor.id, background.id, icon.id);
    // The same four values give the same entry, and so the same name pointer, on every call. Only
    // a new entry, which starts as an empty string, gets its name and class filled in.
    auto [it, added] = table.names.try_emplace(key);
    if (added) {
        char name[64];
        // Style 8 with cursor 1, background 2 and no icon gives "Afx:8:1:2:0". Four values of up
        // to eight hex digits with the prefix and colons take at most 39 characters, so the buffer
        // is large enough.
        std::snprintf(name, sizeof name, "Afx:%x:%x:%x:%x", classStyle, cursor.id, background.id, icon.id);
        it->second = name;
        // The icon is part of the key and of the name but is not kept in the class.
        table.classes[it->second] = kx::gui::WindowClass{classStyle, cursor, background};
    }
    // Points into the string inside the map. Map nodes do not move when others are added, so the
    // pointer stays good after the lock is released.
    return it->second.c_str();
}

BOOL KxRegisterNamedWndClass(LPCSTR name, UINT classStyle, HCURSOR cursor, HBRUSH background)
{
    if (!name || !*name)
        return FALSE;
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    // The first registration of a name wins. A second one leaves the class as it is and returns
    // FALSE, even if its values are the same.
    return table.classes.try_emplace(name, kx::gui::WindowClass{classStyle, cursor, background}).second ? TRUE : FALSE;
}

BOOL KxIsWndClassRegistered(LPCSTR name)
{
    if (!name)
        return FALSE;
    ClassTable& table = Classes();
    std::lock_guard lock(table.mutex);
    return table.classes.count(std::string_view(name)) ? TRUE : FALSE;
}

kx::gui::WindowClass kx::gui::FindWindowClass(LPCSTR name)
{
    // Returned by value, so the caller needs no lock afterwards.
    if (name) {
        ClassTable& table = Classes();
        std::lock_guard lock(table.mutex);
        if (const auto it = table.classes.find(std::string_view(name)); it != table.classes.end())
            return it->second;
    }
    // A null or unregistered name is not an error here: the window gets double clicks, the arrow
    // cursor and the standard window background.
    return WindowClass{CS_DBLCLKS, KxLoadStandardCursor(IDC_ARROW), GetSysColorBrush(COLOR_WINDOW)};
}

// ------------------------------------------------------------------ flat functions

BOOL ShowWindow(HWND hwnd, int cmdShow)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    return b && b->show(cmdShow) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    return b && b->isVisibleTree() ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    return b && (b->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    return b && (b->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    // No repaint turns into SWP_NOREDRAW. Z order and activation are left alone, so the empty
    // insert-after handle has no effect.
    return SetWindowPos(hwnd, HWND(), x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : UINT(SWP_NOREDRAW)));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    b->setPos(insertAfter, QRect(x, y, cx, cy), flags);
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // Grows a client rectangle to the window rectangle around it, using the same FrameOf() margins
    // for the given styles. The menu argument is ignored. With margins of 3 at the sides and
    // bottom and 22 at the top, {0, 0, 100, 50} becomes {-3, -22, 103, 53}.
    const QMargins m = kx::gui::FrameOf(style, exStyle);
    *rect = RECT{rect->left - m.left(), rect->top - m.top(), rect->right + m.right(), rect->bottom + m.bottom()};
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !rect)
        return FALSE;
    *rect = ToRect(QRect(b->windowOnScreen(), b->windowRect().size()));
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !rect)
        return FALSE;
    // A client rectangle starts at (0, 0), so right and bottom are also its width and height.
    const QSize size = b->clientInWindow().size();
    *rect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !point)
        return FALSE;
    const QPoint origin = b->clientOnScreen();
    point->x += origin.x();
    point->y += origin.y();
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !point)
        return FALSE;
    const QPoint origin = b->clientOnScreen();
    point->x -= origin.x();
    point->y -= origin.y();
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count)
{
    // A null or unknown window counts as the screen, with its origin at (0, 0). That is how the
    // CRect versions of CWnd::ClientToScreen() and ScreenToClient() use this function.
    auto originOf = [](HWND hwnd) {
        const WidgetBackend* b = WidgetBackend::Of(hwnd);
        return b ? b->clientOnScreen() : QPoint();
    };
    // Client origins at (100, 50) and (30, 20) give an offset of (70, 30), which is added to each
    // point.
    const QPoint offset = originOf(from) - originOf(to);
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += offset.x();
        points[i].y += offset.y();
    }
    // The offset is also returned packed, x in the low word and y in the high one. Each is cut to
    // 16 bits, so -1 shows up as 0xFFFF and has to be read as a signed word.
    return static_cast<int>(MAKELONG(static_cast<WORD>(offset.x()), static_cast<WORD>(offset.y())));
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // The return value is the earlier state, TRUE if the window was disabled, and not a sign of
    // success.
    const bool wasDisabled = b->style & WS_DISABLED;
    // Nothing changes when the window is already in the wanted state, and no WM_ENABLE is sent.
    if (wasDisabled == !enable)
        return wasDisabled;
    // This bit is what IsWindowEnabled() reads and what the loop below checks for owned windows,
    // so it has to be kept in step with the state of the Qt widget.
    b->style = enable ? (b->style & ~WS_DISABLED) : (b->style | WS_DISABLED);
    if (QWidget* w = b->widget()) {
        w->setEnabled(enable);
        // Qt disables the windows a widget owns with it; the original platform
        // leaves them as they were, so the tool windows a modal dialog uses
        // (the keyboard wizard) take input while the dialog's owner does not.
        if (!enable)
            for (QWidget* child : w->findChildren<QWidget*>()) {
                auto* owned = dynamic_cast<kx::gui::Widget*>(child);
                // Child controls are skipped, because they should stay disabled with their window.
                // An owned window that was disabled in its own right has the style bit and stays
                // disabled too.
                if (owned && owned->isWindow() && owned->backend() && !(owned->backend()->style & WS_DISABLED))
                    owned->setEnabled(true);
            }
    }
    // A disabled window must not go on receiving keys, so the focus is dropped if it is on the
    // window or anywhere inside it.
    if (!enable && (GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
        SetFocus(HWND());
    ::SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    return b && !(b->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL SetWindowText(HWND hwnd, LPCSTR text)
{
    // Null is sent as an empty string, so a handler of WM_SETTEXT need not expect a null pointer
    // from here.
    return ::SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Terminated before the message goes out, so the caller has a valid empty string even if
    // nothing answers it.
    buffer[0] = '\0';
    return static_cast<int>(::SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(::SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

int GetClassName(HWND hwnd, LPSTR buffer, int size)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b || !buffer || size <= 0)
        return 0;
    // Dialogs report the standard Windows dialog class name, whatever class name the backend
    // holds. The text is cut to the size of the buffer.
    const bool dialog = dynamic_cast<const CDialog*>(CWnd::FromHandle(hwnd)) != nullptr;
    return int(kx::CopyTruncated(buffer, size_t(size), dialog ? std::string("#32770") : b->className));
}

LONG_PTR GetWindowLong(HWND hwnd, int index)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    switch (index) {
    // Passed through a signed 32-bit value as on Windows: a style with the top bit set, such as
    // WS_POPUP, comes back negative. Casting to DWORD, as CWnd::GetStyle() does, restores the
    // bits.
    case GWL_STYLE: return b ? LONG_PTR(int32_t(b->style)) : 0;
    case GWL_EXSTYLE: return b ? LONG_PTR(int32_t(b->exStyle)) : 0;
    case GWL_ID: return GetDlgCtrlID(hwnd);
    case GWLP_USERDATA: return b ? b->userData : 0;
    default: return 0;
    }
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return 0;
    // Must be read before the switch overwrites the value.
    const LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: b->style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: b->exStyle = static_cast<DWORD>(value); break;
    // User data leaves here, since it is no style and must not send WM_STYLECHANGED.
    case GWLP_USERDATA: b->userData = value; return old;
    default: return 0;
    }
    // Only the stored bits have changed so far. The message lets the window react, and setting the
    // same value again sends nothing.
    if (old != value) {
        // Controls that look by their style follow it (a button made owner-drawn).
        STYLESTRUCT change{static_cast<DWORD>(old), static_cast<DWORD>(value)};
        ::SendMessage(hwnd, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    }
    return old;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return GetWindowLong(hwnd, index); }
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) { return SetWindowLong(hwnd, index, value); }

HWND GetWindow(HWND hwnd, UINT relation)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return HWND();
    if (relation == GW_CHILD) {
        const auto children = ChildrenOf(b);
        return children.empty() ? HWND() : children.front()->hwnd;
    }
    // The owner is answered before the sibling search, which finds nothing for a top-level window.
    if (relation == GW_OWNER)
        return b->owner;
    // Top-level windows have no sibling list here, so the four relations below give a null handle
    // for them.
    const auto siblings = SiblingsOf(b);
    const auto self = std::find(siblings.begin(), siblings.end(), b);
    if (self == siblings.end())
        return HWND();
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->hwnd;
    case GW_HWNDLAST: return siblings.back()->hwnd;
    // The list runs from the top down, so the next window is the one below and the previous one is
    // above. Both ends give a null handle instead of wrapping round.
    case GW_HWNDNEXT: return self + 1 == siblings.end() ? HWND() : HwndOf(*(self + 1));
    case GW_HWNDPREV: return self == siblings.begin() ? HWND() : HwndOf(*(self - 1));
    default: return HWND();
    }
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd, GW_CHILD); }

HWND GetDlgItem(HWND parent, int id)
{
    // Looks at direct children only. If several share an id, the topmost is returned, so the
    // result can change with the Z order.
    for (const WidgetBackend* child : ChildrenOf(WidgetBackend::Of(parent)))
        if (GetDlgCtrlID(child->hwnd) == id)
            return child->hwnd;
    return HWND();
}

// The desktop is the null handle, which MapWindowPoints() takes as the screen.
HWND GetDesktopWindow() { return HWND(); }

BOOL IsChild(HWND parent, HWND hwnd)
{
    if (!parent)
        return FALSE;
    // Climbs from the window towards its top-level window and stops there, so an owned window is
    // not a child of its owner. The comparison is with the parent at each step, so a window is not
    // its own child.
    for (const WidgetBackend* b = WidgetBackend::Of(hwnd); b && b->isChild(); b = b->parent())
        if (::GetParent(b->hwnd) == parent)
            return TRUE;
    return FALSE;
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    const WidgetBackend* b = WidgetBackend::Of(parent);
    // The point is in the parent's client coordinates, the same ones windowRect() uses for a
    // child. Outside the client area the answer is a null handle; inside it but over no visible
    // child, it is the parent itself.
    if (!b || !QRect(QPoint(0, 0), b->clientInWindow().size()).contains(point.x, point.y))
        return HWND();
    for (const WidgetBackend* child : ChildrenOf(b)) {
        const QRect r = child->windowRect();
        if ((child->style & WS_VISIBLE) && r.contains(point.x, point.y))
            return child->hwnd;
    }
    return parent;
}

HWND WindowFromPoint(POINT screenPoint)
{
    QWidget* hit = QApplication::widgetAt(screenPoint.x, screenPoint.y);
    // The widget under the point may be a plain Qt one inside a window of ours, so the search goes
    // up to the nearest widget that has a backend.
    for (; hit; hit = hit->parentWidget())
        if (auto* w = dynamic_cast<kx::gui::Widget*>(hit); w && w->backend())
            return w->backend()->hwnd;
    return HWND();
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // Coordinates are relative to the client area. A null rectangle means all of it.
    b->invalidate(rect ? QRegion(ToQRect(*rect)) : QRegion(QRect(QPoint(0, 0), b->clientInWindow().size())), erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // A null handle means the whole client area, while a handle that names no region marks
    // nothing, as RegionOf() then returns an empty one.
    if (!region)
        return InvalidateRect(hwnd, nullptr, erase);
    b->invalidate(RegionOf(region), erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // A null rectangle settles everything that is waiting to be painted.
    b->validate(rect ? QRegion(ToQRect(*rect)) : b->updateRegion());
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // Paints at once, but only if something is pending and the window can be seen. For a hidden
    // window the region is left pending and the call still returns TRUE.
    if (b->isVisibleTree() && !b->updateRegion().isEmpty())
        b->paintPending();
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // The region takes precedence over the rectangle, and with neither the whole client area is
    // meant.
    const QRegion area = region ? RegionOf(region)
                         : rect ? QRegion(ToQRect(*rect))
                                : QRegion(QRect(QPoint(0, 0), b->clientInWindow().size()));
    if (flags & RDW_INVALIDATE)
        b->invalidate(area, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        b->validate(area);
    if (flags & RDW_FRAME)
        b->invalidateFrame();
    if (flags & RDW_ALLCHILDREN)
        for (const WidgetBackend* child : ChildrenOf(b))
            RedrawWindow(child->hwnd, nullptr, nullptr, flags);
    // Comes last, so that it paints what the steps above have marked. RDW_ERASENOW leads to a full
    // paint too, not only to erasing.
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(hwnd);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return FALSE;
    // Taken before the update below, because painting uses up the region it is computed from.
    const QRect bounds = b->updateRegion().boundingRect();
    if (rect)
        *rect = bounds.isEmpty() ? RECT{0, 0, 0, 0} : ToRect(bounds);
    if (erase && !bounds.isEmpty())
        UpdateWindow(hwnd);
    return bounds.isEmpty() ? FALSE : TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    if (!b)
        return 0;
    std::optional<QRegion> shape;
    if (region) {
        // The shape is copied out before the object is deleted. The caller must not use or delete
        // the handle after this call.
        shape = RegionOf(region);
        DeleteObject(region);  // the window owns it now
    }
    // Without a region the optional is empty, which takes the shape away and gives the window its
    // full rectangle back.
    b->setShape(std::move(shape));
    if (redraw) {
        b->invalidateFrame();
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 1;
}

namespace {

SCROLLINFO* StandardBar(HWND hwnd, int bar)
{
    WidgetBackend* b = WidgetBackend::Of(hwnd);
    // The bar number is used as an index, so it is checked against the two valid values first;
    // SB_CTL, for one, gives null. The pointer is into the backend and must not be kept beyond the
    // window's life.
    return b && (bar == SB_HORZ || bar == SB_VERT) ? &b->standardBars[bar] : nullptr;
}

}  // namespace

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL)
{
    SCROLLINFO* kept = StandardBar(hwnd, bar);
    if (!kept || !info)
        return -1;
    // The range is stored first, since the page is limited by it, and the position by both. Fields
    // not named in the mask keep their earlier values. A maximum below the minimum is raised to
    // it.
    if (info->fMask & SIF_RANGE) {
        kept->nMin = info->nMin;
        kept->nMax = std::max(info->nMin, info->nMax);
    }
    // The full range 0 ... 0x7FFFFFFF is a span past what an int holds.
    const int64_t span = int64_t{kept->nMax} - kept->nMin + 1;
    if (info->fMask & SIF_PAGE)
        kept->nPage = UINT(std::min<int64_t>(info->nPage, span));
    if (info->fMask & SIF_POS)
        kept->nPos = info->nPos;
    // The last position is where the final page begins: a range of 0 to 99 with a page of 10 ends
    // at 99 - 9 = 90, so a request for 95 gives 90. A page of 0 counts like a page of 1 and allows
    // 99.
    const int64_t last = int64_t{kept->nMax} - std::max<int64_t>(int64_t{kept->nPage} - 1, 0);
    // Done on every call, so shrinking the range or enlarging the page also pulls in a position
    // that no longer fits. The inner maximum keeps the upper limit from falling below the lower
    // one, which std::clamp requires.
    kept->nPos = int(std::clamp<int64_t>(kept->nPos, kept->nMin, std::max<int64_t>(kept->nMin, last)));
    return kept->nPos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    const SCROLLINFO* kept = StandardBar(hwnd, bar);
    if (!kept || !info)
        return FALSE;
    // Fills only the fields the caller asked for and leaves the others untouched, so fMask must be
    // set before the call.
    const UINT mask = info->fMask;
    if (mask & SIF_RANGE) {
        info->nMin = kept->nMin;
        info->nMax = kept->nMax;
    }
    if (mask & SIF_PAGE)
        info->nPage = kept->nPage;
    if (mask & SIF_POS)
        info->nPos = kept->nPos;
    // There is no separate position for a drag in progress: this is the stored position again.
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = kept->nPos;
    return TRUE;
}

int GetWindowRgn(HWND hwnd, HRGN region)
{
    const WidgetBackend* b = WidgetBackend::Of(hwnd);
    const auto object = kxdraw::FindAs<kxdraw::RegionObject>(region);
    // RGN_ERROR also stands for a window without a shape, not just for a bad handle.
    if (!b || !b->shape() || !object)
        return RGN_ERROR;
    // Copies into the caller's existing region object and replaces its content; the caller goes on
    // owning the handle.
    object->region = *b->shape();
    return Complexity(object->region);
}

// ------------------------------------------------------------------ CWnd

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void* pContext)
{
    // WS_CHILD is added here, so a top-level window has to be made with CreateEx().
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, KxSafeHwnd(pParentWnd), nID, lpParam);
}

DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_STYLE)); }
DWORD CWnd::GetExStyle() const { return static_cast<DWORD>(GetWindowLong(m_hWnd, GWL_EXSTYLE)); }

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD old = GetStyle();
    // Bits are removed first and added second, so a bit named in both ends up set: 5 with 1
    // removed and 3 added is 7.
    const DWORD next = (old & ~dwRemove) | dwAdd;
    if (old == next)
        return FALSE;
    // The signed cast matches the form GetWindowLong() returns, so the comparison in
    // SetWindowLong() is between like values.
    SetWindowLong(m_hWnd, GWL_STYLE, LONG_PTR(int32_t(next)));
    // The flags are extra SetWindowPos() flags, such as SWP_FRAMECHANGED. With 0 the style is
    // changed and the window is told, but no position call follows.
    if (nFlags)
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD old = GetExStyle();
    const DWORD next = (old & ~dwRemove) | dwAdd;
    if (old == next)
        return FALSE;
    // Goes through the signed cast for the same reason as in ModifyStyle().
    SetWindowLong(m_hWnd, GWL_EXSTYLE, LONG_PTR(int32_t(next)));
    if (nFlags)
        ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, KxSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT is laid out as two points, left and top, then right and bottom, so it can be mapped as an
// array of two.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, HWND(), reinterpret_cast<POINT*>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(HWND(), m_hWnd, reinterpret_cast<POINT*>(lpRect), 2); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const { ::MapWindowPoints(m_hWnd, KxSafeHwnd(pwndTo), lpPoint, nCount); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, KxSafeHwnd(pwndTo), reinterpret_cast<POINT*>(lpRect), 2);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    // Over the owner (or the parent's client area), else the work area; a
    // top-level window stays on the work area.
    const WidgetBackend* b = WidgetBackend::Of(this);
    if (!b)
        return;
    CRect over;
    // The window to centre over: the one passed in, else the parent of a child window, else the
    // owner of a top-level one, which may be null.
    const HWND around = pAlternateOwner ? pAlternateOwner->m_hWnd : b->isChild() ? ::GetParent(m_hWnd) : b->owner;
    // A child is placed in client coordinates, so it is centred in a client rectangle; a top-level
    // window needs screen coordinates. An owner that is hidden is passed over in favour of the
    // work area.
    if (b->isChild()) {
        ::GetClientRect(around, &over);
    } else if (around && ::IsWindowVisible(around)) {
        ::GetWindowRect(around, &over);
    } else {
        SystemParametersInfo(SPI_GETWORKAREA, 0, &over, 0);
    }
    CRect self;
    GetWindowRect(&self);
    // Half of the space left over goes on each side: 300 wide over 800 starts at 250. A window
    // larger than the area gets a negative offset.
    QPoint at(over.left + (over.Width() - self.Width()) / 2, over.top + (over.Height() - self.Height()) / 2);
    // Corrects a top-level window whose owner is near the edge of the screen or smaller than it. A
    // child keeps the computed place.
    if (!b->isChild())
        at = kx::gui::KeptOnWorkArea(at, QSize(self.Width(), self.Height()));
    ::SetWindowPos(m_hWnd, HWND(), at.x(), at.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
void CWnd::GetWindowText(std::string& rString) const
{
    // One more than the length, for the terminator that WM_GETTEXT writes. The lower bound guards
    // against a negative length from a handler.
    std::string text(size_t(std::max(0, GetWindowTextLength())) + 1, '\0');
    // Cut to the number of characters copied, which drops the terminator and any room not used.
    text.resize(size_t(::GetWindowText(m_hWnd, text.data(), int(text.size()))));
    rString = std::move(text);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // The font travels as its numeric handle id, with 0 for none; GetFont() turns the id back into
    // a handle.
    SendMessage(WM_SETFONT, pFont ? HFONT(*pFont).id : 0, MAKELPARAM(bRedraw, 0));
}
CFont* CWnd::GetFont() const
{
    const HFONT font(static_cast<uint32_t>(SendMessage(WM_GETFONT)));
    // Null means that the window reported no font of its own, so callers have to check.
    return font ? CFont::FromHandle(font) : nullptr;
}

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
// A null region becomes a null handle, and so means the whole client area.
void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, pRgn ? HRGN(*pRgn) : HRGN(), bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate ? HRGN(*prgnUpdate) : HRGN(), flags);
}
BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) { return ::GetUpdateRect(m_hWnd, lpRect, bErase); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0; }
CDC* CWnd::BeginPaint(LPPAINTSTRUCT lpPaint) { return CDC::FromHandle(::BeginPaint(m_hWnd, lpPaint)); }
void CWnd::EndPaint(LPPAINTSTRUCT lpPaint) { ::EndPaint(m_hWnd, lpPaint); }
int CWnd::SetWindowRgn(HRGN hRgn, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, hRgn, bRedraw); }
int CWnd::GetWindowRgn(HRGN hRgn) const { return ::GetWindowRgn(m_hWnd, hRgn); }

CWnd* CWnd::GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return FromHandle(::GetNextWindow(m_hWnd, nFlag)); }
CWnd* CWnd::GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
CWnd* CWnd::GetOwner() const
{
    const WidgetBackend* b = WidgetBackend::Of(this);
    // A window without an owner answers with its parent.
    return b && b->owner ? FromHandle(b->owner) : GetParent();
}
void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    // Null clears the owner. The handle stored here is also what GetWindow() returns for GW_OWNER
    // and what CenterWindow() falls back to.
    if (WidgetBackend* b = WidgetBackend::Of(this))
        b->owner = KxSafeHwnd(pOwnerWnd);
}
CWnd* CWnd::GetTopLevelParent() const
{
    const HWND top = kx::gui::TopLevelOf(m_hWnd);
    // A window that is itself top-level gets null and not itself, so the result has to be checked
    // before use.
    return top == m_hWnd ? nullptr : FromHandle(top);
}
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, KxSafeHwnd(pWnd)); }
void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

// FALSE means the message was not used up here and goes on to normal dispatch; an override returns
// TRUE to stop it.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Handlers of the messages above: each default is the default processing.
void CWnd::OnPaint() { Default(); }
// Default() takes no arguments: it carries on with the message being handled. An override that
// passes changed values to its base handler therefore does not change what the default processing
// sees.
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnNcPaint() { Default(); }
// The result has to be passed back, as it is the hit code that decides which mouse messages
// follow.
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
// The result tells whether the cursor has been dealt with, so it is handed on like that of
// OnEraseBkgnd().
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
