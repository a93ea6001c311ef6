/*
 * Runs a bar of folder headers of which one folder is open, showing either a child window or its
 * own scrolling icon items. The layout functions compute rectangles afresh from the client area,
 * the open folder, the first visible item and the maximised state; painting and HitTest share
 * them, so what is drawn and what is clicked agree. A mouse press is kept in m_press with the
 * mouse captured, and takes effect on release. Folder changes go through SetSelFolder, and notices
 * reach the owner or parent as WM_OUTBAR_NOTIFY. Timers serve the hover marks, the held scroll
 * arrow and the wiggling icon.
 */
#include "CoolOutBarCtrl.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "ControlResources.h"
#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/Picture.h"
#include "kxplat/Resources.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNCREATE(CDmtCoolOutBarCtrl, CWnd)

namespace coolbar {

// Must equal the background that DrawOutBarButton in ControlResources.cpp fills, or the button
// shows a box of that colour on the header.
constexpr COLORREF kButtonTransparent = RGB(214, 211, 206);
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverPeriod = 100;
constexpr UINT_PTR kArrowTimer = 2;
constexpr UINT kArrowPeriod = 300;
constexpr int kArrowInset = 5;
// The wiggle of the selected item: timer 3 belongs to the bar's user.
constexpr UINT_PTR kWiggleTimer = 3;
constexpr int kWiggleLastStep = 10;
struct WiggleShift {
    int step, dx, dy;
};
constexpr WiggleShift kWiggleShifts[] = {{0, -1, 1}, {1, 0, 0}, {2, 1, 1}, {3, 0, 0}};
constexpr int kButtonSize = 21;

// The header's maximise button: where it reacts within the header.
CRect ButtonHotArea(const CRect& header)
{
    // 14 x 14 pixels, less than the button picture: for a header with right = 200 and top = 43 it
    // spans x 179 to 192 and y 48 to 61. A click on the rest of the picture counts as a header
    // click.
    return CRect(header.right - kButtonSize, header.top + 5, header.right - 7, header.top + 19);
}

}  // namespace coolbar

CDmtCoolOutBarCtrl::CDmtCoolOutBarCtrl()
    : m_clrWindow(::GetSysColor(COLOR_WINDOW)), m_clrFace(::GetSysColor(COLOR_BTNFACE)),
      m_clrLight(::GetSysColor(COLOR_3DLIGHT)), m_clrHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_clrShadow(::GetSysColor(COLOR_BTNSHADOW)), m_clrDarkShadow(::GetSysColor(COLOR_3DDKSHADOW))
{
    // DrawFolder loads its button pictures by id, so the table has to be registered before the
    // first paint.
    RegisterControlResources();
}

CDmtCoolOutBarCtrl::~CDmtCoolOutBarCtrl() = default;

BOOL CDmtCoolOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags)
{
    m_dwFlags = dwFlags;
    return CreateEx(WS_EX_STATICEDGE, nullptr, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

CImageList* CDmtCoolOutBarCtrl::SetImageList(CImageList* pImageList, int nKind)
{
    // Kind 1 is the small list and 2 the large one; another kind changes nothing and returns null.
    // The previous list goes back to the caller, and nothing is deleted here.
    CImageList** slot = nKind == 1 ? &m_pSmallImageList : nKind == 2 ? &m_pLargeImageList : nullptr;
    return slot ? std::exchange(*slot, pImageList) : nullptr;
}

void CDmtCoolOutBarCtrl::SetSmallIconView(BOOL bSmall)
{
    const DWORD flags = bSmall ? (m_dwFlags | kSmallIcons) : (m_dwFlags & ~kSmallIcons);
    if (flags == m_dwFlags)
        return;
    m_dwFlags = flags;
    m_nFirstItem = 0;
    if (m_hWnd) {
        CRect inside;
        GetInsideRect(&inside);
        InvalidateRect(&inside, FALSE);
    }
}

int CDmtCoolOutBarCtrl::AddFolder(LPCSTR lpszName, DWORD dwData) { return AddFolderBar(lpszName, nullptr, dwData, nullptr); }

int CDmtCoolOutBarCtrl::AddFolderBar(LPCSTR lpszName, CWnd* pChild, DWORD dwData, CWnd* pNewParent)
{
    auto folder = std::make_unique<OutBarFolder>();
    folder->strName = lpszName ? lpszName : "";
    folder->dwData = dwData;
    folder->pChild = pChild;
    if (pChild && pNewParent)
        pChild->SetParent(pNewParent);
    m_arFolders.push_back(std::move(folder));
    return GetFolderCount() - 1;
}

int CDmtCoolOutBarCtrl::AddItem(int nFolder, LPCSTR lpszLabel, int nImage)
{
    if (nFolder < 0 || nFolder >= GetFolderCount())
        return -1;
    auto& items = m_arFolders[size_t(nFolder)]->items;
    items.push_back(std::make_unique<OutBarItem>(OutBarItem{nImage, lpszLabel ? lpszLabel : ""}));
    return int(items.size()) - 1;
}

CWnd* CDmtCoolOutBarCtrl::GetFolderChild(int nIndex) const
{
    // -1 stands for the open folder. A null result for the open folder makes the bar draw and
    // hit-test its own items; an index out of range gives null too.
    const int index = nIndex == -1 ? m_nSelFolder : nIndex;
    return index >= 0 && index < GetFolderCount() ? m_arFolders[size_t(index)]->pChild : nullptr;
}

DWORD CDmtCoolOutBarCtrl::GetFolderData(int nIndex) const
{
    const int index = nIndex == -1 ? m_nSelFolder : nIndex;
    return index >= 0 && index < GetFolderCount() ? m_arFolders[size_t(index)]->dwData : 0;
}

CImageList* CDmtCoolOutBarCtrl::GetFolderImageList(int nIndex, BOOL bSmall) const
{
    CImageList* own = nullptr;
    if (nIndex >= 0 && nIndex < GetFolderCount())
        own = bSmall ? m_arFolders[size_t(nIndex)]->pSmallImageList : m_arFolders[size_t(nIndex)]->pLargeImageList;
    return own ? own : bSmall ? m_pSmallImageList : m_pLargeImageList;
}

// ---------------------------------------------------------------- layout

BOOL CDmtCoolOutBarCtrl::GetFolderRect(int nIndex, RECT* pRect) const
{
    const int count = GetFolderCount();
    if (nIndex < 0 || nIndex >= count || !pRect)
        return FALSE;
    CRect client;
    GetClientRect(&client);
    const int h = kFolderHeight;
    // Headers up to the open one stack from the top, shifted up by a pixel; the later ones stack
    // from the bottom. With four folders, folder 1 open and a header height of h, the tops are -1,
    // h - 1, bottom - 2h and bottom - h. While maximised any valid index gets the top slot, so
    // callers have to skip the folders that are not open.
    if (!m_bShowAllFolders || nIndex <= m_nSelFolder) {
        const int slot = m_bShowAllFolders ? nIndex : 0;
        *pRect = CRect(client.left, client.top + slot * h - 1, client.right, client.top + (slot + 1) * h - 1);
    } else {
        *pRect = CRect(client.left, client.bottom - (count - nIndex) * h, client.right, client.bottom - (count - nIndex - 1) * h);
    }
    return TRUE;
}

// The space between the two stacks of GetFolderRect: with four folders, folder 1 open and a header
// height of h, from 2h - 1 to bottom - 2h.
void CDmtCoolOutBarCtrl::GetInsideRect(RECT* pRect) const
{
    CRect client;
    GetClientRect(&client);
    const int h = kFolderHeight;
    if (!m_bShowAllFolders)
        *pRect = CRect(client.left, client.top + h, client.right, client.bottom);
    else
        *pRect = CRect(client.left, client.top + (m_nSelFolder + 1) * h - 1, client.right,
                       client.bottom - (GetFolderCount() - m_nSelFolder - 1) * h);
}

int CDmtCoolOutBarCtrl::RowHeight() const
{
    return (m_dwFlags & kSmallIcons) ? 16 + m_nSmallSpacing : 32 + m_nLargeSpacing + 16;
}

CRect CDmtCoolOutBarCtrl::ItemRect(int nItem) const
{
    CRect inside;
    GetInsideRect(&inside);
    const bool small = m_dwFlags & kSmallIcons;
    const int iconSize = small ? 16 : 32;
    // Counted from the first visible item, so with m_nFirstItem = 2 item 5 lies three rows down
    // and item 1 one row above the margin.
    const int top = inside.top + m_nTopMargin + (nItem - m_nFirstItem) * RowHeight();
    if (small)
        return CRect(inside.left + m_nLeftMargin, top, inside.right - m_nLeftMargin, top + iconSize);
    const int left = inside.left + (inside.Width() - iconSize) / 2;
    return CRect(left, top, left + iconSize, top + iconSize);
}

int CDmtCoolOutBarCtrl::HitTest(CPoint point, int* pIndex) const
{
    // pIndex receives a folder index for kHitFolder and kHitMaximize but an item index for
    // kHitItem, so it means nothing without the returned code.
    if (pIndex)
        *pIndex = -1;
    for (int i = 0; i < GetFolderCount(); ++i) {
        // While maximised the other folders' rectangles coincide with the open one's.
        if (!m_bShowAllFolders && i != m_nSelFolder)
            continue;
        CRect header;
        GetFolderRect(i, &header);
        if (!header.PtInRect(point))
            continue;
        if (pIndex)
            *pIndex = i;
        return coolbar::ButtonHotArea(header).PtInRect(point) ? kHitMaximize : kHitFolder;
    }
    CRect inside;
    GetInsideRect(&inside);
    if (GetFolderChild() || !inside.PtInRect(point) || m_nSelFolder >= GetFolderCount())
        return kHitNothing;
    // Arrows lie over the items and therefore win; pIndex stays -1 for them.
    for (int arrow : {kHitUpArrow, kHitDownArrow})
        if (ArrowShown(arrow) && ArrowRect(arrow).PtInRect(point))
            return arrow;
    const auto& items = m_arFolders[size_t(m_nSelFolder)]->items;
    for (int i = m_nFirstItem; i < int(items.size()); ++i)
        if (ItemRect(i).PtInRect(point)) {
            if (pIndex)
                *pIndex = i;
            return kHitItem;
        }
    return kHitNothing;
}

CRect CDmtCoolOutBarCtrl::ArrowRect(int code) const
{
    CRect inside;
    GetInsideRect(&inside);
    const int size = ::GetSystemMetrics(SM_CXVSCROLL);
    const int right = inside.right - coolbar::kArrowInset;
    const int top = code == kHitUpArrow ? inside.top + coolbar::kArrowInset : inside.bottom - coolbar::kArrowInset - size;
    return CRect(right - size, top, right, top + size);
}

bool CDmtCoolOutBarCtrl::ArrowShown(int code) const
{
    if (GetFolderChild() || m_nSelFolder >= GetFolderCount())
        return false;
    if (code == kHitUpArrow)
        return m_nFirstItem >= 1;
    // Down while the last item is not wholly inside.
    const int count = int(m_arFolders[size_t(m_nSelFolder)]->items.size());
    if (count == 0)
        return false;
    CRect inside;
    GetInsideRect(&inside);
    const int spacing = (m_dwFlags & kSmallIcons) ? m_nSmallSpacing : m_nLargeSpacing;
    // The spacing after the last row does not count: a large item needs 48 pixels below its top, a
    // small one 16. ItemRect moves up as m_nFirstItem grows, so the arrow goes away once the last
    // item fits.
    return ItemRect(count - 1).top + RowHeight() - spacing > inside.bottom;
}

bool CDmtCoolOutBarCtrl::ScrollItems(int code)
{
    // This test is also the range check of m_nFirstItem: it keeps the index from falling below 0
    // and from rising once the last item shows.
    if (!ArrowShown(code))
        return false;
    m_nFirstItem += code == kHitUpArrow ? -1 : 1;
    Invalidate(FALSE);
    return true;
}

void CDmtCoolOutBarCtrl::DrawArrow(CDC& dc, int code, bool pressed) const
{
    CRect arrow = ArrowRect(code);
    dc.DrawFrameControl(&arrow, DFC_SCROLL,
                        (code == kHitUpArrow ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | (pressed ? DFCS_PUSHED : 0));
}

// ---------------------------------------------------------------- painting

void CDmtCoolOutBarCtrl::DrawFolder(CDC* pDC, int nIndex, RECT rect, BOOL bPressed)
{
    CRect r = rect;
    pDC->FillSolidRect(&r, ::GetSysColor(COLOR_SCROLLBAR));
    CPen line(PS_SOLID, 1, m_clrLine);
    CPen* oldPen = pDC->SelectObject(&line);
    pDC->MoveTo(r.left + (bPressed ? 1 : 0), r.top);
    pDC->LineTo(r.right, r.top);
    pDC->SelectObject(oldPen);
    r.OffsetRect(0, 1);
    if (!bPressed) {
        pDC->Draw3dRect(&r, m_clrHighlight, m_clrLight);
        r.DeflateRect(1, 1);
    } else {
        pDC->Draw3dRect(&r, m_clrDarkShadow, m_clrLight);
        r.DeflateRect(1, 1);
        pDC->Draw3dRect(&r, m_clrHighlight, m_clrFace);
        r.DeflateRect(1, 1);
    }
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(HFONT(::GetStockObject(DEFAULT_GUI_FONT))));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldText = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    if (nIndex >= 0 && nIndex < GetFolderCount())
        pDC->DrawText(m_arFolders[size_t(nIndex)]->strName, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
    // Attach makes button the owner of the handle, which is deleted at the end of this function.
    // Without a picture the header is drawn bare, yet ButtonHotArea still reacts.
    CBitmap button;
    button.Attach(KxLoadBitmapResource(m_bShowAllFolders ? kRestoreBitmapId : kMaximizeBitmapId));
    if (button.GetSafeHandle()) {
        CDC memory;
        memory.CreateCompatibleDC(pDC);
        CBitmap* old = memory.SelectObject(&button);
        const CRect header = rect;
        pDC->TransparentBlt(header.right - coolbar::kButtonSize, header.top + 1, coolbar::kButtonSize, kFolderHeight,
                            &memory, 0, 0, coolbar::kButtonSize, kFolderHeight, coolbar::kButtonTransparent);
        memory.SelectObject(old);
    }
}

CImageList* CDmtCoolOutBarCtrl::ItemImages(int nFolder) const
{
    return GetFolderImageList(nFolder, (m_dwFlags & kSmallIcons) != 0);
}

void CDmtCoolOutBarCtrl::DrawItems(CDC& dc, const CRect& inside) const
{
    if (m_nSelFolder >= GetFolderCount())
        return;
    const auto& items = m_arFolders[size_t(m_nSelFolder)]->items;
    CImageList* images = ItemImages(m_nSelFolder);
    const bool small = m_dwFlags & kSmallIcons;
    CFont* oldFont = dc.SelectObject(CFont::FromHandle(HFONT(::GetStockObject(DEFAULT_GUI_FONT))));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(m_clrWindow);
    // The arrows are drawn first and cut out of the clip region, so items painted afterwards do
    // not cover them. SaveDC keeps the uncut region for RestoreDC.
    const int saved = dc.SaveDC();
    for (int arrow : {kHitUpArrow, kHitDownArrow}) {
        if (!ArrowShown(arrow))
            continue;
        DrawArrow(dc, arrow, m_press.code == arrow && m_bPressedInside);
        const CRect drawn = ArrowRect(arrow);
        dc.ExcludeClipRect(&drawn);
    }
    for (int i = m_nFirstItem; i < int(items.size()); ++i) {
        const CRect icon = ItemRect(i);
        if (icon.top >= inside.bottom)
            break;
        if (images)
            images->Draw(&dc, items[size_t(i)]->nImage, icon.TopLeft(), ILD_TRANSPARENT);
        CRect label = small ? CRect(icon.left + 16 + m_nSmallLabelOffset, icon.top, inside.right, icon.bottom)
                            : CRect(inside.left, icon.bottom + m_nLargeLabelOffset, inside.right, icon.bottom + 32);
        dc.DrawText(items[size_t(i)]->strLabel, &label, small ? DT_LEFT | DT_VCENTER | DT_SINGLELINE : DT_CENTER | DT_WORDBREAK);
        if ((m_dwFlags & kFrameSelected) && i == m_nSelItem) {
            CRect frame = icon;
            frame.InflateRect(1, 1);
            dc.Draw3dRect(&frame, m_clrDarkShadow, m_clrFace);
        }
    }
    // Has to precede the three calls below: the saved state holds the GUI font, transparent mode
    // and label colour, and would bring them back if restored last.
    dc.RestoreDC(saved);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

void CDmtCoolOutBarCtrl::PaintAll(CDC& dc, int nSkipFolder) const
{
    auto* self = const_cast<CDmtCoolOutBarCtrl*>(this);
    CRect inside;
    GetInsideRect(&inside);
    if (!GetFolderChild())
        dc.FillSolidRect(&inside, m_clrBack);
    for (int i = 0; i < GetFolderCount(); ++i) {
        // Animate passes the opening folder as nSkipFolder and draws its header itself at the
        // moving place.
        if ((!m_bShowAllFolders && i != m_nSelFolder) || i == nSkipFolder)
            continue;
        CRect header;
        GetFolderRect(i, &header);
        self->DrawFolder(&dc, i, header, FALSE);
    }
    if (!GetFolderChild())
        DrawItems(dc, inside);
}

// Claims the erase is done: OnPaint covers the whole client area from a buffer, and a separate
// erase would flicker.
BOOL CDmtCoolOutBarCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CDmtCoolOutBarCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&paint);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&buffer);
    dc.FillSolidRect(&client, m_clrBack);
    PaintAll(dc);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    dc.SelectObject(old);
    // Drawn on the window after the copy, which would otherwise overwrite the frame.
    if (m_nHotFolder >= 0)
        MarkHotFolder(m_nHotFolder);
}

// Paints straight to the window, outside OnPaint: WiggleSelectedItem passes the shifts, and
// OnLButtonUp passes 0, 0 to put an icon back at rest.
void CDmtCoolOutBarCtrl::DrawItemIcon(int dx, int dy, int nItem)
{
    CImageList* images = ItemImages(m_nSelFolder);
    if (!images || m_nSelFolder >= GetFolderCount() || nItem < 0
        || nItem >= int(m_arFolders[size_t(m_nSelFolder)]->items.size()))
        return;
    CClientDC dc(this);
    CRect icon = ItemRect(nItem);
    dc.FillSolidRect(&icon, m_clrBack);
    icon.OffsetRect(dx, dy);
    images->Draw(&dc, m_arFolders[size_t(m_nSelFolder)]->items[size_t(nItem)]->nImage, icon.TopLeft(), ILD_TRANSPARENT);
}

void CDmtCoolOutBarCtrl::MarkHotFolder(int nIndex)
{
    CRect header;
    if (!GetFolderRect(nIndex, &header))
        return;
    CClientDC dc(this);
    dc.Draw3dRect(&header, m_clrHighlight, m_clrShadow);
}

// ---------------------------------------------------------------- folders

void CDmtCoolOutBarCtrl::PlaceOpenChild()
{
    // Runs after a change of the inside area, from SetSelFolder, ToggleMaximize and OnSize, or the
    // child would keep its old place.
    CWnd* child = GetFolderChild();
    if (!child)
        return;
    CRect inside;
    GetInsideRect(&inside);
    child->MoveWindow(&inside, TRUE);
    child->ShowWindow(SW_SHOW);
}

void CDmtCoolOutBarCtrl::SetSelFolder(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetFolderCount())
        return;
    // The old child goes first, as a visible child window would lie over the animation frames.
    if (CWnd* child = GetFolderChild())
        child->ShowWindow(SW_HIDE);
    // Must run while m_nSelFolder still names the old folder, because Animate paints the old state
    // from it.
    if (nIndex != m_nSelFolder && (m_dwFlags & kAnimate) && m_nAnimationDelay >= 0 && m_hWnd)
        Animate(m_nSelFolder, nIndex);
    m_nSelFolder = nIndex;
    // Both numbers index the old folder's items and mean nothing in the new one. Choosing the open
    // folder again resets them too.
    m_nFirstItem = 0;
    m_nSelItem = -1;
    PlaceOpenChild();
    Notify(kFolderOpened, nIndex);
    if (m_hWnd)
        Invalidate(FALSE);
}

// The header of the new folder slides over the old one's content, one header
// height a frame.
void CDmtCoolOutBarCtrl::Animate(int nFrom, int nTo)
{
    CRect client;
    GetClientRect(&client);
    CRect fromHeader, toHeader;
    GetFolderRect(nTo, &fromHeader);  // where the new header starts
    // GetFolderRect depends on the open folder, so the new one is put in for a moment to learn the
    // end place. With four folders, folder 1 open and a header height of h, the header of folder 3
    // goes from bottom - h to 3h - 1. A header above the open one, or the single header while
    // maximised, has the same place before and after, and the loop draws no frame.
    const int savedSel = std::exchange(m_nSelFolder, nTo);
    GetFolderRect(nTo, &toHeader);    // where it ends
    m_nSelFolder = savedSel;
    (void)nFrom;
    const int step = fromHeader.top > toHeader.top ? -kFolderHeight : kFolderHeight;
    CClientDC screen(this);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&buffer);
    // Stops short of the end place, which the repaint in SetSelFolder shows. A distance of five
    // header heights takes five frames, and the sleep blocks this thread for m_nAnimationDelay in
    // each.
    for (int top = fromHeader.top; step < 0 ? top > toHeader.top : top < toHeader.top; top += step) {
        dc.FillSolidRect(&client, m_clrBack);
        PaintAll(dc, nTo);
        const CRect moving(client.left, top, client.right, top + kFolderHeight);
        // The new folder's header with its content below it.
        dc.FillSolidRect(client.left, moving.bottom, client.Width(), std::max(0, int(client.bottom - moving.bottom)), m_clrBack);
        DrawFolder(&dc, nTo, moving, FALSE);
        screen.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
        std::this_thread::sleep_for(std::chrono::milliseconds(m_nAnimationDelay));
    }
    dc.SelectObject(old);
}

void CDmtCoolOutBarCtrl::ToggleMaximize(int nIndex)
{
    // Opened first, while all headers still show, so that the animation can run; an index of -1 is
    // refused there and the open folder gets maximised. While the bar is maximised nIndex is not
    // used.
    if (m_bShowAllFolders && nIndex != m_nSelFolder)
        SetSelFolder(nIndex);
    m_bShowAllFolders = !m_bShowAllFolders;
    PlaceOpenChild();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CDmtCoolOutBarCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    PlaceOpenChild();
}

// ---------------------------------------------------------------- mouse and commands

CWnd* CDmtCoolOutBarCtrl::NoticeTarget() const
{
    CWnd* owner = GetOwner();
    return owner ? owner : GetParent();
}

void CDmtCoolOutBarCtrl::Notify(WPARAM code, LPARAM value) const
{
    // SendMessage returns after the target has handled the notice, so members it may ask about
    // have to be set before this call.
    if (CWnd* target = m_hWnd ? NoticeTarget() : nullptr)
        target->SendMessage(WM_OUTBAR_NOTIFY, code, value);
}

void CDmtCoolOutBarCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    int index = -1;
    const int code = HitTest(point, &index);
    // The button acts on the press itself, without capture or m_press.
    if (code == kHitMaximize) {
        ToggleMaximize(index);
        return;
    }
    if (code == kHitNothing)
        return CWnd::OnLButtonDown(nFlags, point);
    m_press = {code, index};
    m_bPressedInside = true;
    // Brings the button-up here even when the cursor has left the window.
    SetCapture();
    if (code == kHitUpArrow || code == kHitDownArrow) {
        CClientDC dc(this);
        DrawArrow(dc, code, true);
        m_bTracking = true;
        // The timer repeats the scroll while the arrow is held; the first step comes after 300 ms
        // or on release.
        SetTimer(coolbar::kArrowTimer, coolbar::kArrowPeriod, nullptr);
    } else if (code == kHitFolder) {
        CRect header;
        GetFolderRect(index, &header);
        CClientDC dc(this);
        DrawFolder(&dc, index, header, TRUE);
    } else {
        ::SetCursor(KxLoadStandardCursor(IDC_HAND));
    }
}

void CDmtCoolOutBarCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    int index = -1;
    const int code = HitTest(point, &index);
    if (m_press.code == kHitFolder) {
        const bool inside = code == kHitFolder && index == m_press.index;
        if (inside != m_bPressedInside) {
            m_bPressedInside = inside;
            CRect header;
            GetFolderRect(m_press.index, &header);
            CClientDC dc(this);
            DrawFolder(&dc, m_press.index, header, inside);
        }
    } else if (m_bTracking) {
        const bool inside = code == m_press.code;
        if (inside != m_bPressedInside && ArrowShown(m_press.code)) {
            m_bPressedInside = inside;
            CClientDC dc(this);
            DrawArrow(dc, m_press.code, inside);
        }
    } else if (m_press.code == kHitNothing) {
        const int hot = code == kHitFolder ? index : -1;
        if (hot != m_nHotFolder) {
            m_nHotFolder = hot;
            Invalidate(FALSE);
            // No mouse move arrives once the cursor is outside the window, so a timer has to look
            // for that.
            if (hot >= 0)
                SetTimer(coolbar::kHoverTimer, coolbar::kHoverPeriod, nullptr);
        }
        m_nHotItem = code == kHitItem ? index : -1;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CDmtCoolOutBarCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Taken and cleared before the calls below send messages, so a handler they reach finds the
    // press already reset.
    const Press press = std::exchange(m_press, Press{});
    if (press.code == kHitNothing)
        return CWnd::OnLButtonUp(nFlags, point);
    ::ReleaseCapture();
    int index = -1;
    const int code = HitTest(point, &index);
    // A quick click gets its one step here; after a long hold this adds a step to those of the
    // timer.
    if (std::exchange(m_bTracking, false)) {
        KillTimer(coolbar::kArrowTimer);
        if (code == press.code)
            ScrollItems(code);
    } else if (press.code == kHitFolder) {
        // The header under the cursor opens, whichever was pressed.
        if (code == kHitFolder && index != m_nSelFolder && m_bShowAllFolders)
            SetSelFolder(index);
    } else if (code == kHitItem && index == press.index) {
        // The item that wiggled stands still again.
        if (m_nFlashEnabled > 0 && m_nSelItem >= 0 && m_nSelItem != index)
            DrawItemIcon(0, 0, m_nSelItem);
        m_nSelItem = index;
        Notify(kItemClicked, index);
    }
    Invalidate(FALSE);
}

void CDmtCoolOutBarCtrl::WiggleSelectedItem()
{
    if (m_nSelItem < 0 || GetFolderChild())
        return;
    // The step runs from -1 to 10, a cycle of 12 ticks. Steps 0 to 3 draw the icon at (-1,1), at
    // rest, at (1,1) and at rest; the other eight leave it still.
    m_nFlashStep = m_nFlashStep >= coolbar::kWiggleLastStep ? -1 : m_nFlashStep + 1;
    for (const coolbar::WiggleShift& shift : coolbar::kWiggleShifts)
        if (shift.step == m_nFlashStep)
            DrawItemIcon(shift.dx, shift.dy, m_nSelItem);
}

void CDmtCoolOutBarCtrl::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == coolbar::kWiggleTimer)
        return WiggleSelectedItem();
    if (nIDEvent == coolbar::kArrowTimer) {
        CPoint cursor;
        ::GetCursorPos(&cursor);
        ScreenToClient(&cursor);
        // Tests the real cursor as well as the flag, which follows mouse moves. ScrollItems
        // refuses once the arrow is gone, so a long hold ends at the first or last item.
        if (m_bTracking && m_bPressedInside && ArrowRect(m_press.code).PtInRect(cursor))
            ScrollItems(m_press.code);
        return;
    }
    if (nIDEvent != coolbar::kHoverTimer)
        return CWnd::OnTimer(nIDEvent);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    // Still over the bar: the timer goes on until the cursor is found outside, then the hover
    // marks are cleared and it ends.
    if (client.PtInRect(cursor))
        return;
    m_nHotFolder = m_nHotItem = -1;
    KillTimer(coolbar::kHoverTimer);
    Invalidate(FALSE);
}

void CDmtCoolOutBarCtrl::PrepareContextMenu(CPoint point, CMenu& menu)
{
    // Kept in members because the command arrives later through OnCommand, without the click
    // position.
    m_nHitCode = HitTest(point, &m_nHitIndex);
    const bool greyOpen = m_nHitIndex == m_nSelFolder || !m_bShowAllFolders;
    menu.AppendMenu(MF_STRING | (greyOpen ? MF_GRAYED : 0), kOpenCommand, "打开");
    menu.AppendMenu(MF_STRING, kToggleCommand, m_bShowAllFolders ? "最大化" : "还原");
}

void CDmtCoolOutBarCtrl::OnRButtonDown(UINT, CPoint point)
{
    CMenu menu;
    menu.CreatePopupMenu();
    PrepareContextMenu(point, menu);
    CPoint screen = point;
    ClientToScreen(&screen);
    ::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
}

BOOL CDmtCoolOutBarCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id == kOpenCommand) {
        // Greyed: on the open folder, or while maximised.
        if (m_bShowAllFolders && m_nHitIndex != m_nSelFolder)
            SetSelFolder(m_nHitIndex);
        return TRUE;
    }
    if (id == kToggleCommand) {
        ToggleMaximize(m_nHitIndex);
        return TRUE;
    }
    // Commands in this range belong to the owner and are passed on by id alone, with the
    // notification code and lParam dropped.
    if (id >= kFirstOwnerCommand && id <= kLastOwnerCommand) {
        if (CWnd* target = NoticeTarget())
            target->SendMessage(WM_COMMAND, id, 0);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

LRESULT CDmtCoolOutBarCtrl::RenameRequest(WPARAM code, LPARAM editor)
{
    const auto* request = reinterpret_cast<const OutBarRename*>(editor);
    CWnd* target = NoticeTarget();
    // The owner decides: a zero answer leaves the text as it was. It gets the same structure, so
    // text it changes there is what the lines below take over.
    if (!request || !target || !target->SendMessage(WM_OUTBAR_NOTIFY, code, editor))
        return 0;
    // A folder name goes by folder index, an item label by its index in the open folder. An index
    // out of range renames nothing, yet the result is still 1.
    if (code == kFolderName && request->nIndex >= 0 && request->nIndex < GetFolderCount()) {
        m_arFolders[size_t(request->nIndex)]->strName = request->strText;
    } else if (code == kItemLabel && m_nSelFolder < GetFolderCount()) {
        auto& items = m_arFolders[size_t(m_nSelFolder)]->items;
        if (request->nIndex >= 0 && request->nIndex < int(items.size()))
            items[size_t(request->nIndex)]->strLabel = request->strText;
    }
    Invalidate(FALSE);
    return 1;
}

LRESULT CDmtCoolOutBarCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // These two codes come to the bar itself and pass through RenameRequest to the owner; other
    // codes go to the base class.
    if (message == WM_OUTBAR_NOTIFY && (wParam == kItemLabel || wParam == kFolderName))
        return RenameRequest(wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}
