#include "QuorButton.h"

#include <algorithm>

#include "CheckImageList.h"
#include "SkinScheme.h"
#include "kxplat/Resources.h"
#include "kxplat/WindowDc.h"

IMPLEMENT_DYNAMIC(CQuorButton, CButton)

BEGIN_MESSAGE_MAP(CQuorButton, CButton)
    ON_WM_ERASEBKGND()
    ON_WM_CANCELMODE()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

namespace quorbutton {

constexpr int kImageGap = 5;
constexpr int kContentMargin = 10;

}  // namespace quorbutton

CQuorButton::CQuorButton()
    : m_pFont(&GetSkinScheme().m_fontNormal), m_pBkColor(&GetSkinScheme().m_clrBtnFace),
      m_pTextColor(&GetSkinScheme().m_clrBtnText)
{
}

CQuorButton::~CQuorButton() { FreeImages(); }

BOOL CQuorButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CButton::Create(lpszCaption, (dwStyle & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CQuorButton::PreSubclassWindow() { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }

void CQuorButton::FreeImages()
{
    if (m_bOwnImages) {
        ::DeleteObject(HGDIOBJ(m_hBitmapIn.id));
        ::DeleteObject(HGDIOBJ(m_hBitmapOut.id));
        ::DestroyIcon(m_hIconIn);
        ::DestroyIcon(m_hIconOut);
    }
    m_hBitmapIn = m_hBitmapOut = HBITMAP();
    m_hIconIn = m_hIconOut = HICON();
    m_bOwnImages = FALSE;
    m_nImageIndex = -1;
    m_cxImage = m_cyImage = 0;
}

void CQuorButton::SetBitmaps(HBITMAP hIn, BOOL bOwn, HBITMAP hOut)
{
    FreeImages();
    if (!hIn)
        return;
    m_hBitmapIn = hIn;
    m_hBitmapOut = hOut;
    m_bOwnImages = bOwn;
    BITMAP info{};
    if (CBitmap* bitmap = CBitmap::FromHandle(hIn); bitmap && bitmap->GetBitmap(&info)) {
        m_cxImage = info.bmWidth;
        m_cyImage = info.bmHeight;
    }
}

void CQuorButton::SetBitmapIDs(UINT nIDIn, UINT nIDOut)
{
    FreeImages();
    if (!nIDIn)
        return;
    const HBITMAP in = KxLoadBitmapResource(nIDIn);
    if (!in) {
        ShowWindow(SW_HIDE);
        return;
    }
    SetBitmaps(in, TRUE, nIDOut ? KxLoadBitmapResource(nIDOut) : HBITMAP());
}

void CQuorButton::SetTooltipText(LPCSTR lpszText)
{
    if (!lpszText) {
        if (m_toolTip.m_hWnd)
            m_toolTip.Activate(FALSE);
        return;
    }
    if (!m_toolTip.m_hWnd) {
        m_toolTip.Create(this, TTS_ALWAYSTIP);
        m_toolTip.AddTool(this, lpszText);
    } else {
        m_toolTip.UpdateTipText(lpszText, this);
    }
    m_toolTip.Activate(TRUE);
}

BOOL CQuorButton::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.m_hWnd
        && (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP))
        m_toolTip.RelayEvent(pMsg);
    return CButton::PreTranslateMessage(pMsg);
}

// ------------------------------------------------------------------ painting

void CQuorButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    const UINT state = lpDrawItemStruct->itemState;
    CRect r = lpDrawItemStruct->rcItem;
    dc->FillSolidRect(&r, *m_pBkColor);
    if (state & ODS_FOCUS)
        DrawFocus(dc, &r);
    const CSkinScheme& skin = GetSkinScheme();
    if (m_nBorderStyle != kButtonNoFrame) {
        const bool pushed = (m_bPressed && m_bHover) || (state & ODS_SELECTED);
        if (pushed) {
            dc->Draw3dRect(&r, skin.m_clr3DDkShadow, skin.m_clrBtnHilite);
            r.DeflateRect(1, 1);
            if (m_nBorderStyle != kButtonFlat) {
                dc->Draw3dRect(&r, skin.m_clrBtnShadow, skin.m_clr3DLight);
                r.DeflateRect(1, 1);
            }
            r.OffsetRect(m_nPushOffsetX, m_nPushOffsetY);
        } else if (m_nBorderStyle == kButtonFlat && !m_bHover) {
            r.DeflateRect(2, 2);
        } else {
            dc->Draw3dRect(&r, skin.m_clrBtnHilite, skin.m_clr3DDkShadow);
            r.DeflateRect(1, 1);
            if (m_nBorderStyle == kButtonRaised || (m_nBorderStyle == kButtonHoverInner && m_bHover)) {
                dc->Draw3dRect(&r, skin.m_clr3DLight, skin.m_clrBtnShadow);
                r.DeflateRect(1, 1);
            }
        }
    }
    DrawContent(dc, &r, state);
}

void CQuorButton::DrawFocus(CDC* pDC, RECT* pRect)
{
    CRect focus = *pRect;
    const int inset = m_nBorderStyle == kButtonFlat ? 2 : 3;
    focus.DeflateRect(inset, inset);
    pDC->DrawFocusRect(&focus);
}

void CQuorButton::DrawContent(CDC* pDC, RECT* pRect, UINT nItemState)
{
    std::string caption;
    GetWindowText(caption);
    CRect text = *pRect;
    CRect picture;
    if (m_cxImage) {
        picture = *pRect;
        if (!caption.empty()) {
            if (m_bImageRight) {
                text.right = pRect->right - m_cxImage - quorbutton::kImageGap;
                picture.SetRect(text.right, pRect->top, pRect->right - quorbutton::kImageGap, pRect->bottom);
            } else {
                text.left = pRect->left + m_cxImage + quorbutton::kImageGap;
                picture.SetRect(pRect->left + quorbutton::kImageGap, pRect->top, text.left, pRect->bottom);
            }
        }
        const int dx = (picture.Width() - m_cxImage) / 2;
        const int dy = std::max(0, (picture.Height() - m_cyImage) / 2);
        picture.SetRect(picture.left + dx, picture.top + dy, picture.left + dx + m_cxImage,
                        picture.top + dy + m_cyImage);
    }
    CFont* oldFont = pDC->SelectObject(m_pFont);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(*m_pTextColor);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (nItemState & ODS_DISABLED) {
        CRect shadow = text;
        shadow.OffsetRect(1, 1);
        pDC->SetTextColor(GetSkinScheme().m_clrBtnHilite);
        pDC->DrawText(caption, &shadow, kFormat);
        pDC->SetTextColor(*m_pTextColor);
    }
    pDC->DrawText(caption, &text, kFormat);
    pDC->SelectObject(oldFont);

    if (picture.IsRectEmpty())
        return;
    const UINT look = (nItemState & ODS_DISABLED) ? DSS_DISABLED : DSS_NORMAL;
    const CSize size(m_cxImage, m_cyImage);
    if (m_nImageIndex != -1) {
        POINT at{picture.left, picture.top};
        DrawCheckImage(pDC, m_nImageIndex, &at);
    } else if (m_hIconIn) {
        const HICON icon = (m_hIconOut && m_bHover) ? m_hIconOut : m_hIconIn;
        pDC->DrawState(picture.TopLeft(), size, icon, DST_ICON | look);
    } else {
        const HBITMAP bitmap = (m_hBitmapOut && m_bHover) ? m_hBitmapOut : m_hBitmapIn;
        pDC->DrawState(CPoint(picture.left, 0), size, bitmap, DST_BITMAP | look);
    }
}

SIZE CQuorButton::SizeToContent(SIZE* pSize, BOOL bNoResize)
{
    std::string caption;
    GetWindowText(caption);
    CClientDC dc(this);
    CFont* oldFont = dc.SelectObject(m_pFont);
    const CSize text = dc.GetTextExtent(caption);
    dc.SelectObject(oldFont);
    CSize size(m_cxImage + text.cx + quorbutton::kContentMargin + (caption.empty() ? 0 : quorbutton::kContentMargin),
               std::max<int>(m_cyImage, text.cy) + quorbutton::kContentMargin);
    if (!bNoResize)
        SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pSize)
        *pSize = size;
    return size;
}

// ------------------------------------------------------------------ mouse

void CQuorButton::Repaint()
{
    Invalidate(TRUE);
    UpdateWindow();
}

bool CQuorButton::CursorInClient() const
{
    POINT cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    return client.PtInRect(cursor);
}

BOOL CQuorButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CQuorButton::OnMouseMove(UINT nFlags, CPoint point)
{
    m_bInside = FALSE;
    const bool leftDown = (nFlags & MK_LBUTTON) != 0;
    if (leftDown || m_nBorderStyle != kButtonRaised) {
        CRect client;
        GetClientRect(&client);
        const BOOL hover = m_bHover, pressed = m_bPressed;
        if (client.PtInRect(point)) {
            m_bInside = m_bHover = TRUE;
            if (leftDown)
                m_bPressed = TRUE;
            if (::GetCapture() != m_hWnd) {
                SetCapture();
                m_bCaptured = TRUE;
                Repaint();
                CButton::OnMouseMove(nFlags, point);
                return;
            }
        } else {
            if (leftDown)
                m_bPressed = FALSE;
            else
                m_bHover = FALSE;
            if (::GetCapture() == m_hWnd && !(nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL))) {
                ::ReleaseCapture();
                m_bCaptured = FALSE;
            }
        }
        if (hover != m_bHover || pressed != m_bPressed)
            Repaint();
    }
    CButton::OnMouseMove(nFlags, point);
}

void CQuorButton::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bPressed = m_bHover = TRUE;
    SetCapture();
    m_bCaptured = TRUE;
    Repaint();
    CButton::OnLButtonDown(nFlags, point);
}

void CQuorButton::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bPressed = m_bHover = FALSE;
    m_bCaptured = FALSE;
    Repaint();
    const HWND self = m_hWnd;
    // The click may close the dialog and this button with it: touch no member after it.
    CButton::OnLButtonUp(nFlags, point);
    if (::GetCapture() == self)
        ::ReleaseCapture();
}

void CQuorButton::OnCancelMode()
{
    CButton::OnCancelMode();
    if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
        m_bCaptured = FALSE;
        Repaint();
    }
}

BOOL CQuorButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (m_hCursor && CursorInClient()) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}
