/*
 * Implements three small dialog controls whose colours are kept in the objects. The edit and the
 * static answer the reflected WM_CTLCOLOR message with brushes they own, so a new background
 * colour swaps the brush first and then has the control ask for it again. The progress bar does
 * its own painting and text handling: position and text are stored, a repaint is caused when the
 * picture changes, and OnPaint draws the face through an off-screen bitmap. The fonts and brushes
 * of the edit and the static are made in their constructors, before a window is attached.
 */
#include "InfoControls.h"

#include <utility>

#include "kxplat/Dc.h"
#include "kxplat/MessageBox.h"
#include "kxplat/Picture.h"
#include "kxplat/ShellOpen.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/Text.h"
#include "kxplat/WidgetWindow.h"
#include "kxplat/WindowDc.h"

namespace infocontrols {

constexpr UINT kRedrawNow = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

// Builds a separate font from the stock font's LOGFONT, so the control's CFont owns a handle that
// it may delete.
void CopyGuiFont(CFont& font)
{
    LOGFONT log{};
    CFont::FromHandle(HFONT(::GetStockObject(DEFAULT_GUI_FONT)))->GetLogFont(&log);
    font.CreateFontIndirect(&log);
}

void RemakeBrush(CBrush& brush, COLORREF color)
{
    // The wrapper holds one handle at a time, so the old brush has to go before a new one is
    // created in the same object.
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

}  // namespace infocontrols

// ---------------------------------------------------------------- CText

IMPLEMENT_DYNCREATE(CText, CQuorEdit)

BEGIN_MESSAGE_MAP(CText, CQuorEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CText::CText() : m_crBack(::GetSysColor(COLOR_WINDOW)), m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_brush.CreateSolidBrush(m_crBack);
    infocontrols::CopyGuiFont(m_font);
}

CText::~CText() = default;

void CText::PreSubclassWindow()
{
    CQuorEdit::PreSubclassWindow();
    SetFont(&m_font);
}

void CText::ShowColors()
{
    // Before the window exists the colours are just stored; CtlColor hands them out at the first
    // paint.
    if (!m_hWnd)
        return;
    KxRefreshControlColors(m_hWnd);
    RedrawWindow(nullptr, nullptr, infocontrols::kRedrawNow);
}

COLORREF CText::SetBkColor(COLORREF crBack)
{
    const COLORREF old = std::exchange(m_crBack, crBack);
    // The brush must be replaced before ShowColors, because the immediate repaint fetches it
    // through CtlColor.
    infocontrols::RemakeBrush(m_brush, crBack);
    ShowColors();
    return old;
}

COLORREF CText::SetTextColor(COLORREF crText)
{
    const COLORREF old = std::exchange(m_crText, crText);
    ShowColors();
    return old;
}

HBRUSH CText::CtlColor(CDC* pDC, UINT)
{
    // The background colour fills the cells behind the letters and the brush fills the rest of the
    // edit. Both follow m_crBack, so the text shows no boxes of another colour.
    pDC->SetTextColor(m_crText);
    pDC->SetBkColor(m_crBack);
    return HBRUSH(m_brush);
}

void CText::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // WM_CHAR also brings control characters such as Backspace (8), so a filter has to accept
    // those that should keep working. A refused character beeps and does not reach the edit.
    if (m_pFilter && !m_pFilter->Accept(nChar)) {
        MessageBeep(MB_OK);
        return;
    }
    CQuorEdit::OnChar(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------- CLinkStatic

BEGIN_MESSAGE_MAP(CLinkStatic, CQuorStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CLinkStatic::CLinkStatic() : m_crText(::GetSysColor(COLOR_WINDOWTEXT))
{
    m_backBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    m_blinkBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    infocontrols::CopyGuiFont(m_font);
}

CLinkStatic::~CLinkStatic() = default;

void CLinkStatic::SetBkColor(COLORREF crBack)
{
    infocontrols::RemakeBrush(m_backBrush, crBack);
    if (m_hWnd)
        KxRefreshControlColors(m_hWnd);
}

void CLinkStatic::SetTextColor(COLORREF crText)
{
    m_crText = crText;
    if (!m_hWnd)
        return;
    KxRefreshControlColors(m_hWnd);
    RedrawWindow(nullptr, nullptr, infocontrols::kRedrawNow);
}

// Without SS_NOTIFY a static lets mouse clicks through to its parent, so this style is what makes
// OnLButtonDown run.
void CLinkStatic::SetLink(BOOL bLink)
{
    m_bLink = bLink;
    if (m_hWnd)
        ModifyStyle(bLink ? 0 : SS_NOTIFY, bLink ? SS_NOTIFY : 0);
}

void CLinkStatic::SetBlink(int nMode, const std::string& strBlinkText)
{
    m_nBlinkMode = nMode;
    m_strBlinkText = strBlinkText;
}

HBRUSH CLinkStatic::CtlColor(CDC* pDC, UINT)
{
    pDC->SelectObject(&m_font);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    // The second brush is used in the off phase of a background blink; the other modes stay on
    // m_backBrush.
    const bool blinkOff = m_nBlinkMode == kBlinkBackground && !m_bBlinkOn;
    return HBRUSH(blinkOff ? m_blinkBrush : m_backBrush);
}

BOOL CLinkStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_hCursor)
        return CQuorStatic::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CLinkStatic::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The window text is read into a local copy, so m_strTarget stays empty and a later click uses
    // the text shown at that time.
    std::string target = m_strTarget;
    if (target.empty())
        GetWindowText(target);
    ShellExecute(m_hWnd, "open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    CQuorStatic::OnLButtonDown(nFlags, point);
}

void CLinkStatic::OnTimer(UINT_PTR nIDEvent)
{
    // The flag starts FALSE, so in text mode the first tick blanks the window, the second shows
    // the blink text, and so on. In background mode the flag must be flipped before the repaint,
    // since CtlColor picks the brush from it.
    const BOOL wasOn = std::exchange(m_bBlinkOn, !m_bBlinkOn);
    if (m_nBlinkMode == kBlinkText)
        SetWindowText(wasOn ? m_strBlinkText.c_str() : "");
    else if (m_nBlinkMode == kBlinkBackground) {
        KxRefreshControlColors(m_hWnd);
        RedrawWindow(nullptr, nullptr, infocontrols::kRedrawNow);
    }
    CQuorStatic::OnTimer(nIDEvent);
}

// ---------------------------------------------------------------- CTextProgressCtrl

BEGIN_MESSAGE_MAP(CTextProgressCtrl, CProgressCtrl)
    ON_MESSAGE(WM_SETTEXT, &CTextProgressCtrl::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CTextProgressCtrl::OnGetText)
END_MESSAGE_MAP()

CTextProgressCtrl::CTextProgressCtrl()
    : m_crBar(::GetSysColor(COLOR_HIGHLIGHT)), m_crRemaining(::GetSysColor(COLOR_WINDOW)),
      m_crTextOverRemaining(::GetSysColor(COLOR_HIGHLIGHT)), m_crTextOverBar(::GetSysColor(COLOR_WINDOW))
{
}

CTextProgressCtrl::~CTextProgressCtrl() = default;

BOOL CTextProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CProgressCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ShowOwnFace();
    return TRUE;
}

// Covers a control attached to an existing window, such as one from a dialog template, which does
// not go through Create.
void CTextProgressCtrl::PreSubclassWindow() { ShowOwnFace(); }

void CTextProgressCtrl::SetRange(int nLower, int nUpper)
{
    m_nLower = nLower;
    m_nUpper = nUpper;
}

int CTextProgressCtrl::BarWidth(int clientWidth) const
{
    // An empty or reversed range gives no bar and avoids dividing by zero. Otherwise range 0 to
    // 200, position 50 and a client 300 wide give a fraction of 0.25 and a bar of 75 pixels.
    if (m_nLower >= m_nUpper)
        return 0;
    const double fraction = double(m_nPos - m_nLower) / double(m_nUpper - m_nLower);
    return int(clientWidth * fraction);
}

int CTextProgressCtrl::SetPos(int nPos)
{
    if (!m_hWnd)
        return -1;
    const int old = std::exchange(m_nPos, nPos);
    CRect client;
    GetClientRect(&client);
    const int width = BarWidth(client.Width());
    // Repaints when the bar changes by at least a pixel, which spares a long run of small steps
    // from flooding the control with paints.
    if (width != m_nBarWidth) {
        m_nBarWidth = width;
        RedrawWindow(nullptr, nullptr, infocontrols::kRedrawNow);
    }
    return old;
}

void CTextProgressCtrl::SetShowText(BOOL bShow)
{
    if (bShow == m_bShowText)
        return;
    m_bShowText = bShow;
    if (m_hWnd)
        Invalidate();
}

void CTextProgressCtrl::OnSize(UINT nType, int cx, int cy)
{
    CProgressCtrl::OnSize(nType, cx, cy);
    // No real bar in a valid range has this width, so the next SetPos after a resize repaints.
    m_nBarWidth = -1;
}

LRESULT CTextProgressCtrl::OnSetText(WPARAM, LPARAM lParam)
{
    // A null pointer counts as empty text, and empty text makes DrawFace write the percentage
    // again.
    const std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
    if (text != m_strText) {
        m_strText = text;
        Invalidate();
    }
    return TRUE;
}

LRESULT CTextProgressCtrl::OnGetText(WPARAM wParam, LPARAM lParam)
{
    // The size in wParam includes the terminating zero, so zero leaves no room even for that.
    if (!lParam || wParam == 0)
        return 0;
    return LRESULT(kx::CopyTruncated(reinterpret_cast<char*>(lParam), size_t(wParam), m_strText));
}

// Reports the background as erased, since OnPaint covers the whole client area; erasing first
// would flicker.
BOOL CTextProgressCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CTextProgressCtrl::OnPaint()
{
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CDC dc;
    dc.CreateCompatibleDC(&paint);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
    CBitmap* old = dc.SelectObject(&buffer);
    // This colour stays visible when the range is empty, because DrawFace then draws nothing.
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    DrawFace(&dc, client);
    paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
    // The bitmap has to leave the DC before it is destroyed; GDI does not delete a selected
    // bitmap.
    dc.SelectObject(old);
}

void CTextProgressCtrl::DrawFace(CDC* pDC, const CRect& client) const
{
    if (m_nLower >= m_nUpper)
        return;
    const double fraction = double(m_nPos - m_nLower) / double(m_nUpper - m_nLower);
    const CRect bar(client.left, client.top, client.left + int(client.Width() * fraction), client.bottom);
    const CRect rest(bar.right, client.top, client.right, client.bottom);
    pDC->FillSolidRect(&bar, m_crBar);
    pDC->FillSolidRect(&rest, m_crRemaining);
    if (!m_bShowText)
        return;
    // The percentage is cut, not rounded: one third shows as 33%.
    const std::string text = m_strText.empty() ? kx::Format("%d%%", int(fraction * 100)) : m_strText;
    CFont* oldFont = pDC->SelectObject(CFont::FromHandle(HFONT(::GetStockObject(DEFAULT_GUI_FONT))));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    // Draws the same centred text twice, clipped to the bar and then to the rest, so a letter on
    // the border changes colour in the middle. The clip must be removed after each pass, or the
    // second would intersect the first and show nothing. This also drops a clip region the caller
    // had selected.
    for (const auto& [part, color] : {std::pair{bar, m_crTextOverBar}, std::pair{rest, m_crTextOverRemaining}}) {
        pDC->IntersectClipRect(&part);
        pDC->SetTextColor(color);
        CRect area = client;
        pDC->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectClipRgn(nullptr);
    }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}
