#include "DrawingAids.h"

#include "kxplat/Input.h"
#include "kxplat/WidgetWindow.h"

void DrawFlatPicture(CDC& dc, HIMAGELIST images, int image, CPoint origin, CSize size, const FlatPictureLook& look)
{
    if (look.silhouette) {
        CBrush brush(look.silhouetteColor);
        const HICON icon = ::ImageList_GetIcon(images, image, ILD_NORMAL);
        dc.DrawState(CPoint(origin.x + look.silhouetteOffset, origin.y + look.silhouetteOffset), size, icon,
                     DST_ICON | DSS_MONO, &brush);
        ::DestroyIcon(icon);
    }
    if (look.picture)
        ::ImageList_Draw(images, image, dc, origin.x + look.pictureOffset, origin.y + look.pictureOffset, ILD_TRANSPARENT);
}

CBufferDC::CBufferDC(CDC* target, const RECT& rect) : m_target(target), m_rect(rect)
{
    if (m_rect.IsRectEmpty())
        target->GetClipBox(&m_rect);
    CreateCompatibleDC(target);
    // The bitmap reaches the rectangle's far corner so that drawing keeps the
    // target's coordinates; what lies above and left of it is never shown.
    m_bitmap.CreateCompatibleBitmap(target, m_rect.right, m_rect.bottom);
    m_oldBitmap = SelectObject(&m_bitmap);
    ExcludeClipRect(0, 0, m_rect.right, m_rect.top);
    ExcludeClipRect(0, 0, m_rect.left, m_rect.bottom);
}

CBufferDC::~CBufferDC()
{
    m_target->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                     SRCCOPY);
    SelectObject(m_oldBitmap);
}

CScopedPen::CScopedPen(CDC* dc, COLORREF color, int width) : m_dc(dc), m_width(width)
{
    m_pen.CreatePen(PS_SOLID, width, color);
    m_old = dc->SelectObject(&m_pen);
}

CScopedPen::~CScopedPen() { m_dc->SelectObject(m_old); }

void CScopedPen::Color(COLORREF color)
{
    m_dc->SelectObject(m_old);
    m_pen.DeleteObject();
    m_pen.CreatePen(PS_SOLID, m_width, color);
    m_dc->SelectObject(&m_pen);
}

CScopedBrush::CScopedBrush(CDC* dc, COLORREF color) : m_dc(dc)
{
    m_old = ::GetCurrentObject(*dc, OBJ_BRUSH);
    Create(color);
}

CScopedBrush::~CScopedBrush() { m_dc->SelectObject(m_old); }

void CScopedBrush::Create(COLORREF color)
{
    if (color == CLR_INVALID) {
        m_dc->SelectObject(::GetStockObject(NULL_BRUSH));
        return;
    }
    m_brush.CreateSolidBrush(color);
    m_dc->SelectObject(&m_brush);
}

void CScopedBrush::Color(COLORREF color)
{
    m_dc->SelectObject(m_old);
    m_brush.DeleteObject();
    Create(color);
}

CScopedBoldFont::CScopedBoldFont(CDC* dc, bool bold) : m_dc(dc)
{
    LOGFONT logFont{};
    CFont* current = dc->GetCurrentFont();
    if (!current || !current->GetLogFont(&logFont))
        return;
    const LONG wanted = bold ? FW_BOLD : FW_NORMAL;
    if (logFont.lfWeight == wanted)
        return;
    logFont.lfWeight = wanted;
    m_font.CreateFontIndirect(&logFont);
    m_old = dc->SelectObject(&m_font);
}

CScopedBoldFont::~CScopedBoldFont()
{
    if (m_old)
        m_dc->SelectObject(m_old);
}

CScopedStockFont::CScopedStockFont(CDC* dc, int stockFont, COLORREF textColor)
    : m_dc(dc), m_oldFont(dc->SelectObject(::GetStockObject(stockFont))), m_oldColor(dc->GetTextColor())
{
    if (textColor != CLR_INVALID)
        dc->SetTextColor(textColor);
}

CScopedStockFont::~CScopedStockFont()
{
    m_dc->SetTextColor(m_oldColor);
    m_dc->SelectObject(m_oldFont);
}

void CMouseHoverTracker::Refresh(HWND hwnd) const
{
    if (m_options & InvalidateOnChange)
        ::InvalidateRect(hwnd, nullptr, TRUE);
    if (m_options & FrameChangedOnChange)
        ::SetWindowPos(hwnd, HWND(), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CMouseHoverTracker::OnMouseMove(HWND hwnd)
{
    if (!hwnd)
        hwnd = m_hwnd;
    if (m_hovering && hwnd == m_tracked)
        return;
    TRACKMOUSEEVENT track;
    if (m_hovering) {
        track.dwFlags = TME_LEAVE | TME_CANCEL;
        track.hwndTrack = m_tracked;
        ::TrackMouseEvent(&track);
    }
    m_hovering = 1;
    m_tracked = hwnd;
    Refresh(hwnd);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = hwnd;
    ::TrackMouseEvent(&track);
}

void CMouseHoverTracker::OnMouseLeave(HWND hwnd)
{
    if (!hwnd)
        hwnd = m_hwnd;
    if (!m_hovering || hwnd != m_tracked)
        return;
    m_hovering = 0;
    m_tracked = HWND();
    Refresh(hwnd);
}
