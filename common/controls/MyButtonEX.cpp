/*
 * Paints a button in one of three looks: pressed, hovered or plain. The mouse handlers only keep
 * the hover flag and ask for a repaint; DrawItem picks the look. DrawItem also sets m_bPressed
 * from the item state, and while that is set the mouse handlers leave the hover state alone.
 */
#include "MyButtonEX.h"

#include "kxplat/Dc.h"
#include "kxplat/Input.h"
#include "kxplat/Picture.h"
#include "kxplat/Text.h"

IMPLEMENT_DYNCREATE(CMyButtonEX, CButton)

namespace mybuttonex {

constexpr COLORREF kHoverFace = 0x303030;
constexpr COLORREF kHoverText = 0xDFDFDF;
constexpr COLORREF kPlainText = 0xB5B5B5;
constexpr COLORREF kPressedFrame = 0x0D0D0D;
constexpr COLORREF kPressedText = 0x0868FC;
constexpr int kPlainBands = 15, kPlainGrey = 63;
constexpr int kPressedBands = 8, kPressedGrey = 37;
constexpr int kCaptionTop = 20;
constexpr int kCaptionLength = 260;

void Frame(CDC& dc, const CRect& rect, COLORREF color)
{
    CBrush brush(color);
    dc.FrameRect(&rect, &brush);
}

}  // namespace mybuttonex

void CMyButtonEX::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // With this style the system asks for the painting by draw-item messages instead of drawing
    // the button itself.
    ModifyStyle(0, BS_OWNERDRAW);
}

void CMyButtonEX::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_bPressed)
        return;
    // A leave request serves once, so OnMouseLeave clears the flag and the next move asks again.
    // If the request fails, the flag stays false and the next move retries.
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track{};
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        m_bTrackingLeave = TrackMouseEvent(&track) != FALSE;
        m_bHover = true;
        Invalidate();
    }
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point)) {
        // The capture keeps moves coming after the pointer has left the button, so that the other
        // branch sees the outside point and lets go.
        SetCapture();
        ::SetCursor(KxLoadStandardCursor(IDC_HAND));
        Invalidate();
    } else {
        ::ReleaseCapture();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CMyButtonEX::OnMouseLeave()
{
    // Cleared even while pressed, because the request is used up either way.
    m_bTrackingLeave = false;
    if (m_bPressed)
        return;
    m_bHover = false;
    Invalidate();
}

void CMyButtonEX::DrawBands(CDC& dc, const CRect& rect, int bands, int firstGrey) const
{
    // Rounded up so that no strip stays bare: at 100 px, 15 bands of 7 px cover 105, while 6 px
    // would leave 10 uncovered.
    const int width = (rect.Width() + bands - 1) / bands;
    for (int i = 0; i < bands; ++i) {
        // The factor puts the same value in all three channels. The bands darken to the right: the
        // plain look runs from 63 down to 49.
        const COLORREF grey = COLORREF(firstGrey - i) * 0x010101;
        dc.FillSolidRect(rect.left + i * width, rect.top, width, rect.Height(), grey);
    }
}

// Each character of the caption under the one before, one "效" high apart.
void CMyButtonEX::DrawCaption(CDC& dc, COLORREF color)
{
    std::string caption;
    GetWindowText(caption);
    caption = kx::Truncate(caption, mybuttonex::kCaptionLength);
    const int step = dc.GetTextExtent("效").cy;
    const COLORREF oldText = dc.SetTextColor(color);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    int y = mybuttonex::kCaptionTop;
    for (size_t i = 0; i < caption.size(); y += step) {
        // A character may take several bytes; stepping by its length keeps it whole.
        const size_t length = kx::CharLength(caption, i);
        dc.TextOut(0, y, caption.c_str() + i, int(length));
        i += length;
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}

void CMyButtonEX::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    using namespace mybuttonex;
    CDC& dc = *CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect rect = lpDrawItemStruct->rcItem;
    const UINT action = lpDrawItemStruct->itemAction;
    const bool selected = lpDrawItemStruct->itemState & ODS_SELECTED;
    // A press, or its release, shows the pressed look (and holds the mouse state).
    const bool pressedLook = (selected && (action & (ODA_DRAWENTIRE | ODA_SELECT))) || (!selected && (action & ODA_SELECT));
    // An action for the focus alone changes nothing on screen.
    if (!pressedLook && !(action & ODA_DRAWENTIRE))
        return;
    CFont* oldFont = dc.SelectObject(GetFont());
    if (pressedLook) {
        // On release this turns false although the pressed colours are drawn once more; the next
        // whole repaint shows the hovered or plain look.
        m_bPressed = selected;
        DrawBands(dc, rect, kPressedBands, kPressedGrey);
        Frame(dc, rect, kPressedFrame);
        DrawCaption(dc, kPressedText);
    } else if (m_bHover) {
        dc.FillSolidRect(&rect, kHoverFace);
        Frame(dc, rect, kHoverFace);
        DrawCaption(dc, kHoverText);
    } else {
        DrawBands(dc, rect, kPlainBands, kPlainGrey);
        Frame(dc, rect, m_crFrame);
        DrawCaption(dc, kPlainText);
    }
    dc.SelectObject(oldFont);
}
