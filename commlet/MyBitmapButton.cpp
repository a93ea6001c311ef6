#include "MyBitmapButton.h"

#include <SkinBitmap.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/Input.h>
#include <kxplat/Picture.h>

namespace commlet {

IMPLEMENT_DYNAMIC(CMyBitmapButton, CButton)

BEGIN_MESSAGE_MAP(CMyBitmapButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BOOL DrawBitmapAtPoint(CBitmap& bitmap, CDC& dc, int x, int y)
{
    BITMAP info{};
    if (!bitmap.GetSafeHandle() || !bitmap.GetObject(sizeof info, &info))
        return FALSE;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return FALSE;
    CBitmap* old = memory.SelectObject(&bitmap);
    dc.BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
    return TRUE;
}

void CMyBitmapButton::LoadImages(const std::string& path)
{
    m_hoverImage.DeleteObject();
    m_normalImage.DeleteObject();
    LoadBitmapFile(&m_hoverImage, path, nullptr);
    LoadBitmapFile(&m_normalImage, path + ".bmp", nullptr);
}

void CMyBitmapButton::PreSubclassWindow() { ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW); }

void CMyBitmapButton::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_hovering) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        TrackMouseEvent(&track);
        m_hovering = true;
        Invalidate();
    }
    SetCursor(KxLoadStandardCursor(IDC_HAND));
    CRect client;
    GetClientRect(&client);
    // The capture keeps the leave of a fast pointer from going unnoticed.
    if (client.PtInRect(point)) {
        if (::GetCapture() != m_hWnd)
            ::SetCapture(m_hWnd);
        Invalidate();
    } else if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    CButton::OnMouseMove(flags, point);
}

void CMyBitmapButton::OnMouseLeave()
{
    m_hovering = false;
    Invalidate();
}

// The command goes out on the press: the login window moves itself on any
// press that reaches it, so a release would come too late.
void CMyBitmapButton::OnLButtonDown(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, WPARAM(GetDlgCtrlID()), LPARAM(m_hWnd.id));
}

void CMyBitmapButton::OnLButtonUp(UINT, CPoint) {}

void CMyBitmapButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (item->itemState & (ODS_SELECTED | ODS_DISABLED))
        return;
    CDC* dc = CDC::FromHandle(item->hDC);
    if (!DrawBitmapAtPoint(m_hovering ? m_hoverImage : m_normalImage, *dc, 0, 0))
        DrawPlainFace(*dc, item->rcItem);
}

// A skin without this button's picture still shows what the button does.
void CMyBitmapButton::DrawPlainFace(CDC& dc, const CRect& rect)
{
    dc.FillSolidRect(&rect, m_hovering ? RGB(250, 170, 40) : RGB(70, 110, 170));
    std::string text;
    GetWindowText(text);
    CRect textRect = rect;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace commlet
