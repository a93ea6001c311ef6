/*
 * Paints a tab strip in memory and copies it to the window in one go. OnPaint reads all tabs
 * first, then hands them to DrawTab, which asks the virtual getters for colours and images; a
 * getter that returns null selects a system colour or leaves the DC's setting. The owner-draw
 * style decides who paints: without it, OnPaint leaves the work to the control itself. OnSize also
 * moves the scroll arrows once there are tabs.
 */
#include "QuorTabCtrl.h"

#include <cstring>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/ImageList.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNCREATE(CQuorTabCtrl, CTabCtrl)
IMPLEMENT_DYNCREATE(CQuorDrawTabCtrl, CQuorTabCtrl)

BEGIN_MESSAGE_MAP(CQuorTabCtrl, CTabCtrl)
    ON_WM_HSCROLL()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

BOOL CQuorTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

HBRUSH CQuorTabCtrl::OnCtlColor(CDC*, CWnd*, UINT) { return HBRUSH(Default()); }

void CQuorTabCtrl::GetScrollerOffset(POINT* pOffset) { *pOffset = POINT{0, 0}; }

// Forwards to the control, but as a virtual: the painter takes each tab's place from here, so an
// override moves what is drawn.
BOOL CQuorTabCtrl::GetItemRect(int nItem, RECT* pRect) { return CTabCtrl::GetItemRect(nItem, pRect); }

int CQuorTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) { return CTabCtrl::HitTest(pHitTestInfo); }

BOOL CQuorTabCtrl::HighlightItem(int nItem, BOOL bHighlight)
{
    // The layer's tabs have no highlight state of their own: a tab that exists answers TRUE.
    (void)bHighlight;
    return nItem >= 0 && nItem < GetItemCount();
}

void CQuorTabCtrl::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // The control scrolls first, so the repaint sees the new tab positions.
    Default();
    if (pScrollBar)
        Invalidate();  // the strip scrolled
}

BEGIN_MESSAGE_MAP(CQuorDrawTabCtrl, CQuorTabCtrl)
    ON_NOTIFY_REFLECT(TCN_SELCHANGE, &CQuorDrawTabCtrl::OnSelChangeReflect)
END_MESSAGE_MAP()

namespace quortab {

constexpr int kTextBufferSize = 128;
constexpr int kImageWidth = 16;

// The text of a tab, its image and whether it is the selected one.
struct TabRead {
    // TCITEM::pszText points into this buffer, so a TabRead must stay where it is once its item
    // has been set up.
    char text[kTextBufferSize] = {};
    TCITEM item;
};

}  // namespace quortab

BOOL CQuorDrawTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CQuorTabCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The control's own face shows only once it exists, after WM_CREATE.
    if (GetStyle() & TCS_OWNERDRAWFIXED)
        ShowOwnFace();
    return TRUE;
}

int CQuorDrawTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CQuorTabCtrl::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Runs during WM_CREATE, so Create finds the style set afterwards. A strip attached to an
    // existing control gets no WM_CREATE and keeps its own style.
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
    return 0;
}

void CQuorDrawTabCtrl::OnSelChange(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CQuorDrawTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    CQuorTabCtrl::OnSize(nType, cx, cy);
    if (GetItemCount() > 0)
        RepositionScroller();
}

void CQuorDrawTabCtrl::RepositionScroller()
{
    // The arrows are an up-down control that the tab control makes as its own child, so they are
    // found by class name.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {};
        ::GetClassName(child, className, sizeof(className));
        if (std::string_view(className) != "msctls_updown32")
            continue;
        CRect rect;
        ::GetWindowRect(child, &rect);
        // GetWindowRect answers in screen coordinates, while MoveWindow wants the parent's client
        // coordinates for a child.
        ScreenToClient(&rect);
        rect.DeflateRect(8, 2);
        POINT offset{};
        GetScrollerOffset(&offset);
        // The shift by 8 makes up for the deflation on the right. Arrows from 100 to 140 become
        // 108 to 132, then 116 to 140: narrower, with the same right edge when the offset is 0.
        rect.OffsetRect(offset.x + 8, 0);
        ::MoveWindow(child, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
        return;
    }
}

void CQuorDrawTabCtrl::DrawLeftEdge(CDC& dc, const CRect& client, const CRect& tab) const
{
    dc.MoveTo(client.left, client.top);
    // LineTo leaves out its end point: for a tab 24 high, 24 * 7 / 12 - 1 = 13, so rows 0 to 12
    // below the top are drawn.
    dc.LineTo(client.left, client.top + tab.Height() * 7 / 12 - 1);
}

void CQuorDrawTabCtrl::OnPaint()
{
    using namespace quortab;
    // Has to come before CPaintDC, whose BeginPaint validates the window and would leave the
    // control nothing to paint.
    if (!(GetStyle() & TCS_OWNERDRAWFIXED)) {
        Default();
        return;
    }
    CPaintDC paintDc(this);
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&paintDc);
    CBitmap buffer;
    // Made from the paint DC, because a fresh memory DC holds a monochrome bitmap and would give a
    // buffer without colours.
    buffer.CreateCompatibleBitmap(&paintDc, client.Width(), client.Height());
    CBitmap* oldBitmap = dc.SelectObject(&buffer);
    dc.SetBkMode(TRANSPARENT);

    CBrush back;
    const COLORREF* backColor = GetBackColor();
    back.CreateSolidBrush(backColor ? *backColor : GetSysColor(COLOR_BTNFACE));
    CBrush* oldBrush = dc.SelectObject(&back);
    dc.Rectangle(&client);
    dc.SelectObject(oldBrush);
    CPen border;
    CreateBorderPen(&border);
    // The base CreateBorderPen makes no pen; the DC then keeps its default one, and the null
    // oldPen says there is nothing to put back.
    CPen* oldPen = border.GetSafeHandle() ? dc.SelectObject(&border) : nullptr;
    dc.MoveTo(client.left, client.top);
    dc.LineTo(client.right, client.top);
    CFont* font = GetTabFont();
    CFont* oldFont = dc.SelectObject(font ? font : GetFont());

    const int count = GetItemCount();
    const int selected = GetCurSel();
    // Sized once, before the loop stores pointers into the elements; growing it later would leave
    // pszText dangling.
    std::vector<TabRead> tabs(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        TCITEM& item = tabs[size_t(i)].item;
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        item.pszText = tabs[size_t(i)].text;
        item.cchTextMax = kTextBufferSize;
        CTabCtrl::GetItem(i, &item);
        // The state is not asked for in the mask; the field is used to carry the selection to the
        // passes below and to DrawTab.
        item.dwState = (i == selected) ? kSelectedState : 0;
    }
    for (int pass = 0; pass < 2; ++pass) {
        // Unselected tabs first, then the selected one on top of them.
        for (int i = 0; i < count; ++i) {
            TCITEM& item = tabs[size_t(i)].item;
            // With tab 1 of three selected, pass 0 draws tabs 0 and 2 and pass 1 draws tab 1. The
            // order matters because each shape reaches 7 pixels past its rectangle on both sides
            // and overlaps its neighbours.
            if (bool(item.dwState & kSelectedState) != (pass == 1))
                continue;
            CRect rect;
            GetItemRect(i, &rect);
            DrawTab(&dc, &item, &rect);
            if (i == 0 && pass == 0)
                DrawLeftEdge(dc, client, rect);
        }
    }
    paintDc.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    // Font, pen and bitmap leave the DC before their objects are destroyed at the end of the
    // function.
    dc.SelectObject(oldFont);
    if (oldPen)
        dc.SelectObject(oldPen);
    dc.SelectObject(oldBitmap);
}

void CQuorDrawTabCtrl::DrawTab(CDC* pDC, TCITEM* pItem, RECT* pRect)
{
    using namespace quortab;
    const CRect r(*pRect);
    const bool selected = pItem->dwState & kSelectedState;
    const COLORREF* fill = selected ? GetSelTabColor() : GetTabColor();
    const COLORREF* text = selected ? GetSelTextColor() : GetTextColor();
    // A trapezoid with its wide side up: a tab from (50, 0) to (110, 20) gives (43, 1), (55, 19),
    // (105, 19) and (117, 1).
    const POINT shape[4] = {{r.left - 7, r.top + 1}, {r.left + 5, r.bottom - 1}, {r.right - 5, r.bottom - 1}, {r.right + 7, r.top + 1}};
    CBrush brush;
    brush.CreateSolidBrush(fill ? *fill : GetSysColor(COLOR_BTNFACE));
    CBrush* oldBrush = pDC->SelectObject(&brush);
    CPen none;
    // The null pen keeps Polygon from outlining the closed shape. Polyline then draws the sides
    // and the bottom with the border pen and leaves the top open.
    none.CreatePen(PS_NULL, 0, RGB(0, 0, 0));
    CPen* current = pDC->SelectObject(&none);
    pDC->Polygon(shape, 4);
    pDC->SelectObject(current);
    pDC->SelectObject(oldBrush);
    pDC->Polyline(shape, 4);
    if (selected) {
        // The selected tab merges with the strip: its top line takes the tab's colour.
        LOGPEN look{};
        // Copies style and width from the border pen, so the line drawn with the tab's colour
        // covers the border line under it.
        if (current)
            current->GetLogPen(&look);
        CPen merge;
        merge.CreatePen(int(look.lopnStyle), std::max<int>(look.lopnWidth.x, 1), fill ? *fill : GetSysColor(COLOR_BTNFACE));
        CPen* before = pDC->SelectObject(&merge);
        pDC->MoveTo(r.left - 7, r.top);
        pDC->LineTo(r.right + 7, r.top);
        pDC->SelectObject(before);
    } else {
        pDC->MoveTo(r.left - 7, r.top);
        pDC->LineTo(r.right + 7, r.top);
    }

    if (text)
        pDC->SetTextColor(*text);
    // The height of one letter stands for the text line; it only places the image.
    const CSize letter = pDC->GetTextExtent("A", 1);
    const int textTop = r.top + (r.bottom - letter.cy - r.top) / 2;
    int left = r.left;
    CImageList* images = GetTabImageList();
    if (images && pItem->iImage >= 0 && pItem->iImage < images->GetImageCount()) {
        images->Draw(pDC, pItem->iImage, POINT{r.left + 6, textTop}, ILD_TRANSPARENT);
        left += kImageWidth;
    }
    const int width = pDC->GetTextExtent(pItem->pszText, int(strlen(pItem->pszText))).cx;
    // Centres the text in what the image leaves free, 2 pixels further right. From 50 to 110 with
    // an image, left is 66, and a text 20 wide starts at 66 + 24 / 2 + 2 = 80.
    CRect textRect(left + (r.right - left - width) / 2 + 2, r.top, r.right, r.bottom);
    pDC->DrawText(pItem->pszText, -1, &textRect, DT_VCENTER | DT_SINGLELINE);
}
