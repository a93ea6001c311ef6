/*
 * Draws a push button in layers and tracks the mouse to choose its look. The mouse handlers keep
 * two flags, hover and pressed, and repaint at once; DrawItem turns these flags and the owner-draw
 * state into one or two DrawFace passes. DrawFace sets the hot, framed and down flags that
 * DrawGradient and DrawFrame read, so those two depend on being called after it.
 */
#include "QuorShadeButton.h"

#include <algorithm>
#include <array>

#include "KxDataTip.h"
#include "kxplat/SystemMetrics.h"

IMPLEMENT_DYNAMIC(CQuorShadeButton, CButton)

BEGIN_MESSAGE_MAP(CQuorShadeButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace shadebutton {

// Indexes the pen tables below and the pen arrays of the button, so all of them must keep this
// order.
enum Edge { kLeft, kRight, kTop, kBottom };

struct PenSpec {
    int width;
    COLORREF colour;
};

constexpr std::array<PenSpec, 4> kHoverPens{{{3, RGB(250, 196, 88)}, {3, RGB(251, 202, 106)},
                                             {2, RGB(252, 210, 121)}, {2, RGB(229, 151, 0)}}};
constexpr std::array<PenSpec, 4> kFocusPens{{{3, RGB(153, 198, 252)}, {3, RGB(162, 189, 252)},
                                             {2, RGB(162, 201, 255)}, {2, RGB(162, 201, 255)}}};
constexpr int kGradientSteps = 64;

// The colour of gradient step i for the face's flags.
COLORREF GradientColour(int i, bool hot, bool down)
{
    // The last step, i = 63, gives (234, 234, 243) at rest, (240, 240, 243) when hot and (234,
    // 234, 240) when down. Step 0 is white in each case.
    const int grey = 255 - (hot ? i / 4 : i / 3);
    const int blue = down ? 255 - (hot ? i / 3 : i / 4) : 255 - i / 5;
    return RGB(grey, grey, blue);
}

}  // namespace shadebutton

CQuorShadeButton::CQuorShadeButton()
    : m_brushHot(RGB(223, 222, 236)), m_brushNormal(RGB(222, 223, 236)), m_crText(::GetSysColor(COLOR_BTNTEXT))
{
    m_penOutline.CreatePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    for (size_t i = 0; i < 4; ++i) {
        m_penHover[i].CreatePen(PS_SOLID, shadebutton::kHoverPens[i].width, shadebutton::kHoverPens[i].colour);
        m_penFocus[i].CreatePen(PS_SOLID, shadebutton::kFocusPens[i].width, shadebutton::kFocusPens[i].colour);
    }
}

CQuorShadeButton::~CQuorShadeButton() = default;

BOOL CQuorShadeButton::SubclassButton(HWND hWnd)
{
    if (!SubclassWindow(hWnd))
        return FALSE;
    // The button type is one value and not a set of flags, so the old type is cleared before
    // BS_OWNERDRAW goes in. This has to follow the subclassing, which supplies the window handle.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    return TRUE;
}

// Only detaches the object; the window keeps the BS_OWNERDRAW style.
HWND CQuorShadeButton::UnsubclassButton() { return UnsubclassWindow(); }

void CQuorShadeButton::Repaint()
{
    // No erase is asked for, since the face covers the old picture; UpdateWindow then paints now
    // instead of when the queue is idle.
    Invalidate(FALSE);
    UpdateWindow();
}

bool CQuorShadeButton::FollowPushedState()
{
    // Without the capture the press is not this button's any more, and the pushed state is left
    // alone.
    if (!m_bPressed || ::GetCapture() != m_hWnd)
        return false;
    POINT cursor;
    ::GetCursorPos(&cursor);
    const bool over = ::WindowFromPoint(cursor) == m_hWnd;
    const bool pushed = (GetState() & BST_PUSHED) != 0;
    // Dragging off a pushed button gives over = false and pushed = true, so BM_SETSTATE FALSE is
    // sent; dragging back on sends TRUE. When both agree nothing is sent, which also ends the
    // recursion when a repaint calls this again.
    if (over == pushed)
        return false;
    SendMessage(BM_SETSTATE, over ? TRUE : FALSE);
    return true;
}

// Claims the erase as done, so the background does not flash between two faces.
BOOL CQuorShadeButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CQuorShadeButton::OnMouseMove(UINT nFlags, CPoint point)
{
    ShowDataTip(point.x, point.y, "", m_strTipText, kTipForControl, this, FALSE);
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        if (FollowPushedState())
            Repaint();
    } else if (!m_bHover) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        ::TrackMouseEvent(&track);
        // Keeps later moves from asking for the leave message and repainting again; OnMouseLeave
        // clears it.
        m_bHover = true;
        Repaint();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CQuorShadeButton::OnMouseLeave()
{
    m_bHover = false;
    Repaint();
}

void CQuorShadeButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE | TME_CANCEL;
    track.hwndTrack = m_hWnd;
    // With the leave request cancelled no WM_MOUSELEAVE will come to clear the hover flag, so it
    // is cleared here.
    if (::TrackMouseEvent(&track))
        m_bHover = false;
    // Set before the base handler, because the button redraws itself during that call and DrawFace
    // needs the flag for the pushed look.
    m_bPressed = true;
    CButton::OnLButtonDown(nFlags, point);
    // A click made by sending the message alone still reaches the owner.
    if (nFlags == 0 && point.x == 0 && point.y == 0)
        GetParent()->SendMessage(WM_COMMAND, WPARAM(GetDlgCtrlID()), 0);
}

void CQuorShadeButton::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click is a second click.
    SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CQuorShadeButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Cleared before the repaint so that the face is drawn released. The base handler comes last:
    // the click it reports can run the owner's code, and no member is touched after it.
    m_bPressed = false;
    Repaint();
    CButton::OnLButtonUp(nFlags, point);
}

void CQuorShadeButton::OnKillFocus(CWnd* pNewWnd)
{
    // Losing the focus in the middle of a press ends the press; otherwise m_bPressed would stay
    // set with no button-up to clear it.
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        m_bPressed = false;
    }
    CButton::OnKillFocus(pNewWnd);
}

void CQuorShadeButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (FollowPushedState())
        return;  // the state change repaints
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const UINT state = lpDrawItemStruct->itemState;
    const CRect& r = lpDrawItemStruct->rcItem;
    dc->SetBkMode(TRANSPARENT);
    CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
    // A disabled or pushed button starts from the resting face even under the mouse. The focus
    // pass then goes on top, and a disabled button gets none.
    const bool disabled = (state & ODS_DISABLED) != 0;
    if (disabled || (state & ODS_SELECTED))
        DrawFace(*dc, r.left, r.top, r.right, r.bottom, 0);
    else
        DrawFace(*dc, r.left, r.top, r.right, r.bottom, m_bHover ? 1 : 0);
    if ((state & ODS_FOCUS) && !disabled)
        DrawFace(*dc, r.left, r.top, r.right, r.bottom, 2);
    dc->SetTextColor(disabled ? ::GetSysColor(COLOR_GRAYTEXT) : m_crText);
    std::string text;
    GetWindowText(text);
    CRect textRect = r;
    dc->DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SelectObject(oldFont);
}

void CQuorShadeButton::DrawFace(HDC hDC, int left, int top, int right, int bottom, int state)
{
    CDC* dc = CDC::FromHandle(hDC);
    CPen* oldPen = dc->SelectObject(&m_penOutline);
    dc->RoundRect(left, top, right, bottom, 5, 5);
    dc->SelectObject(oldPen);
    CRect r(left, top, right, bottom);
    r.DeflateRect(::GetSystemMetrics(SM_CXEDGE), ::GetSystemMetrics(SM_CYEDGE));
    if (state == 1) {
        m_bHot = TRUE, m_bFramed = TRUE, m_bDown = FALSE;
    } else if (state == 2) {
        // Focus without a press leaves the flags of the pass before, so the second pass simply
        // repeats the resting or hot face.
        if (m_bPressed)
            m_bDown = TRUE, m_bFramed = TRUE, m_bHot = FALSE;
    } else {
        m_bHot = m_bFramed = m_bDown = FALSE;
    }
    CBrush* oldBrush = dc->SelectObject(m_bHot ? &m_brushHot : &m_brushNormal);
    DrawGradient(dc, &r);
    if (m_bHot || m_bFramed)
        DrawFrame(dc, &r);
    dc->SelectObject(oldBrush);
}

void CQuorShadeButton::DrawGradient(CDC* pDC, RECT* pRect)
{
    const int h = pRect->bottom - pRect->top;
    const int w = pRect->right - pRect->left;
    // An empty face has nothing to fill, and h is the divisor below.
    if (h <= 0 || w <= 0)
        return;
    std::array<CBrush, shadebutton::kGradientSteps> brushes;
    for (int i = 0; i < shadebutton::kGradientSteps; ++i)
        brushes[size_t(i)].CreateSolidBrush(shadebutton::GradientColour(i, m_bHot, m_bDown));
    // The rows run two past the face; they keep the last colour.
    for (int y = pRect->top; y <= h + 2; ++y) {
        // For a button 24 high with edges of 2, the face has top 2 and h 20: row 2 takes step 126
        // / 20 = 6, row 20 takes 63, and rows 21 and 22 are held at 63.
        const int step = std::min(y * (shadebutton::kGradientSteps - 1) / h, shadebutton::kGradientSteps - 1);
        const CRect row(pRect->left, y, w + 2, y + 1);
        pDC->FillRect(&row, &brushes[size_t(std::max(0, step))]);
    }
}

void CQuorShadeButton::DrawFrame(CDC* pDC, RECT* pRect)
{
    // Hot wins over framed, since state 1 sets both flags; the blue pens are left for the pushed
    // look.
    CPen* pens = (!m_bFramed || m_bHot) ? m_penHover : m_penFocus;
    const RECT& r = *pRect;
    struct Line {
        int edge;
        POINT from, to;
    };
    const Line lines[] = {
        {shadebutton::kLeft, {r.left, r.bottom - 1}, {r.left, r.top + 1}},
        {shadebutton::kRight, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top}},
        {shadebutton::kTop, {r.left - 1, r.top}, {r.right - 1, r.top}},
        {shadebutton::kBottom, {r.left, r.bottom}, {r.right - 1, r.bottom}},
    };
    // Remembered because the loop selects a member pen for each edge, and the DC must not leave
    // here holding one of them.
    CPen* oldPen = pDC->GetCurrentPen();
    for (const Line& line : lines) {
        pDC->SelectObject(&pens[line.edge]);
        pDC->MoveTo(line.from);
        pDC->LineTo(line.to);
    }
    pDC->SelectObject(oldPen);
    if (m_bFramed && !m_bHot)
        pDC->DrawFocusRect(pRect);
}
