/*
 * Paints the lines of a reorderable list and passes mouse actions to the owning dialog according
 * to the mode. Each line's item data has to point at a ReorderLineRecord that stays alive while
 * the line is shown, since painting reads the label through it. The dragging itself is left to
 * CDragListBox.
 */
#include "DragReorderListBox.h"

#include "DrawHelpers.h"
#include "PublicData.h"
#include "kxplat/Dc.h"
#include "kxplat/ImageList.h"
#include "kxplat/WindowDc.h"

namespace dragreorder {

constexpr int kIndicatorImage = 12;
constexpr int kImageIndent = 18;
constexpr int kTextGap = 2;
// A COLORREF is laid out as 0x00BBGGRR, so this is red 0, green 0x7D, blue 0xFA.
constexpr COLORREF kSelectionFrame = 0xFA7D00;
constexpr COLORREF kWhite = 0xFFFFFF;

void FrameLine(CDC& dc, const RECT& rect, COLORREF color)
{
    CBrush brush(color);
    dc.FrameRect(&rect, &brush);
}

}  // namespace dragreorder

// A cross-cast: the parent window's class must also derive from DragReorderOwner. Otherwise the
// result is null, which callers have to check.
DragReorderOwner* CDragReorderListBox::Owner() const { return dynamic_cast<DragReorderOwner*>(GetParent()); }

void CDragReorderListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    CClientDC dc(this);
    // A fresh device context does not carry the list's font, so measuring without this would give
    // the height of another one.
    CFont* old = dc.SelectObject(GetFont());
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    lpMeasureItemStruct->itemHeight = UINT(metrics.tmHeight + metrics.tmExternalLeading);
}

void CDragReorderListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace dragreorder;
    const auto* record = reinterpret_cast<const ReorderLineRecord*>(lpDrawItemStruct->itemData);
    // Item -1 is sent for an empty list, which has no record to draw.
    if (int(lpDrawItemStruct->itemID) == -1 || !record)
        return;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect line = lpDrawItemStruct->rcItem;
    int indent = 0;
    if (m_nMode == kIndicators) {
        CImageList* images = GetPublicData()->m_pImageList.get();
        if (images)
            DrawImageWithFocus(images, &dc, kIndicatorImage, line.left, line.top, ILD_NORMAL, line);
        // Applied even without an image list, so labels keep the same left edge, 18 + 2 = 20
        // pixels in.
        indent = kImageIndent;
    }
    CFont* oldFont = dc.SelectObject(GetFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    CRect text(line.left + indent + kTextGap, line.top, line.right, line.bottom);
    dc.DrawText(record->strLabel, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);

    const UINT action = lpDrawItemStruct->itemAction;
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    // Selection is shown only by a frame, drawn last so that the text and image do not cover it.
    // Deselecting paints the same frame white to erase it.
    if (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT)))
        FrameLine(dc, line, kSelectionFrame);
    else if (!selected && (action & ODA_SELECT))
        FrameLine(dc, line, kWhite);
}

void CDragReorderListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Runs before the base class handles the click, while GetCurSel still names the line being
    // left. With no selection GetCurSel is -1, so the owner is called then too.
    if (m_nMode == kColumnFormat) {
        BOOL outside = FALSE;
        const int line = int(ItemFromPoint(point, outside));
        if (!outside && line != GetCurSel())
            if (DragReorderOwner* owner = Owner())
                owner->StoreLineSettings(this);
    }
    CDragListBox::OnLButtonDown(nFlags, point);
}

void CDragReorderListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CDragListBox::OnLButtonDblClk(nFlags, point);
    DragReorderOwner* owner = Owner();
    if (!owner)
        return;
    // The text passed is empty, so the owner has to find the line through the list pointer. The
    // owner's call comes last, and the list does nothing more with its lines afterwards.
    if (m_nMode == kMoveLines)
        owner->MoveLine(this, std::string());
    else if (m_nMode == kIndicators)
        owner->OnLineDoubleClick(this, std::string());
}
