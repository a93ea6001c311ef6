/*
 * Paints a tab row according to a draw mode. Mode 0 leaves it to the base control, mode 1 sets the
 * owner-draw style, and in mode 2 OnPaint draws everything through the virtual hooks: the frame
 * line, the unselected tabs, then the selected one. CSkinTabCtrl fills in those hooks, while
 * OnEraseBkgnd colours the space around the tabs in every mode.
 */
#include "OwnerDrawTabCtrl.h"

#include <algorithm>
#include <vector>

#include "SkinBitmap.h"
#include "kxplat/Dc.h"
#include "kxplat/ImageList.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WindowDc.h"

namespace ownerdrawtab {

constexpr UINT kTabControlType = 101;  // ODT_TAB
constexpr int kSkinFace = 3;
constexpr COLORREF kFrameLine = 0xA0A19F;
constexpr COLORREF kSelectedTab = 0xF1EFE7;
constexpr COLORREF kOtherTab = 0xF8F7F3;
constexpr COLORREF kUnselectedFace = 0xCDCECC;
constexpr int kImageWidth = 19;
constexpr int kTextLength = 99;

bool ValidMode(int mode) { return mode >= 0 && mode <= 2; }

}  // namespace ownerdrawtab

// No window exists yet, so the mode is only stored and PreSubclassWindow applies it later. A mode
// outside the range leaves the initial 0.
COwnerDrawTabCtrl::COwnerDrawTabCtrl(int nDrawMode) { SetDrawMode(nDrawMode); }

int COwnerDrawTabCtrl::SetDrawMode(int nDrawMode)
{
    if (!ownerdrawtab::ValidMode(nDrawMode))
        return 0;
    m_nDrawMode = nDrawMode;
    if (m_hWnd) {
        ApplyDrawMode();
        Invalidate();
    }
    return 1;
}

void COwnerDrawTabCtrl::ApplyDrawMode()
{
    // The first argument lists the styles to remove, the second those to add.
    if (m_nDrawMode == 0)
        ModifyStyle(TCS_OWNERDRAWFIXED, 0);
    else
        ModifyStyle(0, TCS_OWNERDRAWFIXED);
    // The whole row is this control's own painting.
    if (m_nDrawMode == 2)
        ShowOwnFace();
}

void COwnerDrawTabCtrl::SetBackColor(COLORREF crBack)
{
    m_crBack = crBack;
    if (m_hWnd)
        Invalidate();
}

COLORREF COwnerDrawTabCtrl::GetTabBkColor(BOOL) { return GetSysColor(COLOR_BTNFACE); }
COLORREF COwnerDrawTabCtrl::GetTabTextColor(BOOL) { return GetSysColor(COLOR_WINDOWTEXT); }

void COwnerDrawTabCtrl::PreSubclassWindow()
{
    CQuorTabCtrl::PreSubclassWindow();
    // Mode 0 is skipped, so the styles the window was created with stay as they are.
    if (m_nDrawMode != 0)
        ApplyDrawMode();
}

BOOL COwnerDrawTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    CQuorTabCtrl::OnEraseBkgnd(pDC);
    CRect tabs;
    for (int i = 0; i < GetItemCount(); ++i) {
        CRect tab;
        CTabCtrl::GetItemRect(i, &tab);
        // UnionRect ignores an empty rectangle, so the empty start value does not pull the result
        // towards the origin.
        tabs.UnionRect(&tabs, &tab);
    }
    CRect client;
    GetClientRect(&client);
    // The system colour is fetched on each erase, so a changed colour scheme is picked up without
    // another call.
    const COLORREF back = m_crBack == CLR_INVALID ? GetSysColor(COLOR_BTNFACE) : m_crBack;
    // The parts lie above, left of and right of the tabs. With tabs covering (2,2) to (202,22) in
    // a client area 300 wide, they are (0,0)-(300,2), (0,0)-(2,22) and (202,0)-(300,22).
    const CRect row[] = {
        CRect(client.left, client.top, client.right, tabs.top),
        CRect(client.left, client.top, 2, client.top + tabs.Height() + 2),
        CRect(client.left + tabs.Width() + 2, client.top, client.right, client.top + tabs.Height() + 2),
    };
    for (const CRect& part : row)
        if (!part.IsRectEmpty())
            pDC->FillSolidRect(&part, back);
    return TRUE;
}

void COwnerDrawTabCtrl::OnPaint()
{
    if (m_nDrawMode != 2) {
        CQuorTabCtrl::OnPaint();
        return;
    }
    // Mode 2 does not reach the base painting, so this DC has to validate the update region;
    // otherwise paint messages would keep coming.
    CPaintDC dc(this);
    CFont* oldFont = dc.SelectObject(GetFont());
    // The hooks are called directly, so the structure a draw-item message would bring is filled by
    // hand and reused for each tab.
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ownerdrawtab::kTabControlType;
    draw.CtlID = UINT(GetDlgCtrlID());
    draw.hwndItem = m_hWnd;
    draw.hDC = dc.GetSafeHdc();
    draw.itemAction = ODA_DRAWENTIRE;

    CRect display;
    GetClientRect(&display);
    AdjustRect(FALSE, &display);
    // AdjustRect has turned the client area into the page area below the tabs; the line takes the
    // two rows just above it.
    display.top -= 2;
    draw.rcItem = display;
    DrawFrameLine(&draw);

    const int selected = GetCurSel();
    // Backwards, so that where a tab, widened 2 px to the left, overlaps its left neighbour, the
    // neighbour is painted later and stays on top.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        if (i == selected)
            continue;
        CRect tab;
        CTabCtrl::GetItemRect(i, &tab);
        tab.left -= 2;
        tab.bottom -= 2;
        draw.itemID = UINT(i);
        draw.itemState = 0;
        draw.rcItem = tab;
        DrawItem(&draw);
        DrawSelectedFrame(&draw);
    }
    // Painted last to lie over its neighbours and the frame line. The selection is -1 when there
    // is none.
    if (selected >= 0) {
        CRect tab;
        CTabCtrl::GetItemRect(selected, &tab);
        tab.bottom += 3;
        tab.left -= 2;
        tab.top -= 1;
        draw.itemID = UINT(selected);
        draw.itemState = ODS_SELECTED;
        draw.rcItem = tab;
        // The reverse order of the other tabs: here the face goes over the frame.
        DrawSelectedFrame(&draw);
        DrawItem(&draw);
    }
    dc.SelectObject(oldFont);
}

void CSkinTabCtrl::PreSubclassWindow()
{
    COwnerDrawTabCtrl::PreSubclassWindow();
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

void CSkinTabCtrl::DrawFrameLine(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const CRect& r = lpDrawItemStruct->rcItem;
    CDC::FromHandle(lpDrawItemStruct->hDC)->FillSolidRect(r.left, r.top, r.right - r.left, 2, ownerdrawtab::kFrameLine);
}

COLORREF CSkinTabCtrl::GetTabBkColor(BOOL bSelected) { return bSelected ? ownerdrawtab::kSelectedTab : ownerdrawtab::kOtherTab; }
COLORREF CSkinTabCtrl::GetTabTextColor(BOOL) { return GetSysColor(COLOR_WINDOWTEXT); }

void CSkinTabCtrl::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace ownerdrawtab;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    const int index = int(lpDrawItemStruct->itemID);
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    CRect r = lpDrawItemStruct->rcItem;
    // Works together with the offsets in OnPaint. For an item bottom of 22, an unselected tab
    // arrives as 20 and ends at 22, while the selected one arrives as 25 and ends at 24, reaching
    // over the frame line.
    r.bottom += selected ? 2 - 3 : 2;
    // The first tab has a picture of its own; the others share one.
    if (selected)
        DrawFaceBitmap(&dc, r.left, r.top, r.Width(), r.Height(), index == 0 ? "tab_test2.bmp" : "tab_test.bmp", kSkinFace);
    else
        dc.FillSolidRect(&r, kUnselectedFace);

    CRect text(r.left + 3, r.top + 3 + (selected ? 1 : 0), r.right, r.bottom);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // One byte longer than the length passed on and zero-filled, so the text is terminated even
    // when it is cut.
    char buffer[kTextLength + 1] = {};
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = buffer;
    item.cchTextMax = kTextLength;
    GetItem(index, &item);
    if (const HIMAGELIST images = GetImageList()) {
        ::ImageList_Draw(images, item.iImage, dc, text.left, text.top, ILD_TRANSPARENT);
        // The text moves over whenever the control has an image list, whatever image the item
        // names.
        text.left += kImageWidth;
    }
    text.right -= 3;
    std::string label = buffer;
    // Has to follow the image offset and the right margin, since it fits the label to the width
    // that is left.
    FitTextWithEllipsis(label, &dc, text.Width());
    const COLORREF oldText = dc.SetTextColor(GetTabTextColor(selected));
    text.top += 5;
    // DT_NOPREFIX shows an ampersand in a label as it stands.
    dc.DrawText(label, &text, DT_CENTER | DT_NOPREFIX);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
}

// A text that fits is left alone. With characters 8 px wide and a width of 48, "ABCDEFGH" (64 px)
// becomes "ABC...", since "ABCD..." would need 56. If not even one character fits beside it, the
// ellipsis remains alone, even when it is wider than the width.
CSize FitTextWithEllipsis(std::string& strText, CDC* pDC, int nWidth)
{
    if (pDC->GetTextExtent(strText).cx > nWidth) {
        // The longest whole-character start that fits with the ellipsis.
        size_t keep = 0;
        for (size_t i = 0; i < strText.size();) {
            const size_t next = i + kx::CharLength(strText, i);
            if (pDC->GetTextExtent(strText.substr(0, next) + "...").cx > nWidth)
                break;
            keep = i = next;
        }
        strText = strText.substr(0, keep) + "...";
    }
    return pDC->GetTextExtent(strText);
}
