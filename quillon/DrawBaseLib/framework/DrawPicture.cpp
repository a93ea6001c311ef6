#include "DrawPicture.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PainterTools.h>

#include <kxplat/WidgetWindow.h>
#include <kxplat/Window.h>
#include <kxplat/WindowDc.h>

namespace drawpicture {
constexpr uint32_t kInitialFlags = kPictureFrameAll | 0x0040 | 0x0002;
constexpr int kStretch = 4;
constexpr COLORREF kFrameColour = RGB(255, 255, 255);
}  // namespace drawpicture

CDrawPicture::CDrawPicture(const RECT& rect) : CKxDrawObj(rect)
{
    AddFlags(drawpicture::kInitialFlags);
    m_state = 0;
}

CDrawPicture::~CDrawPicture() = default;

int CDrawPicture::CreateBitmap(CKxView*, uint32_t style)
{
    m_pictureStyle |= style;
    // The desktop window's DC stands for the screen.
    CWindowDC screen(CWnd::FromHandle(GetDesktopWindow()));
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->CreateCompatibleBitmap(&screen, m_rect.Width(), m_rect.Height()))
        return 0;
    m_bitmap = std::move(bitmap);
    return 1;
}

void CDrawPicture::Refresh(CKxView* view, CChartDC* dc)
{
    if (!view)
        return;
    if (dc)
        Draw(dc, &m_invalidRect);
    else
        view->RedrawObject(nullptr);
}

void CDrawPicture::SetState(int8_t state, CKxView* view)
{
    CKxDrawObj::SetState(state, view);
}

void CDrawPicture::Draw(CChartDC* dc, const RECT*)
{
    if (m_state == 0 || !m_bitmap)
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(m_bitmap.get());
    BITMAP info{};
    m_bitmap->GetBitmap(&info);
    dc->StretchBlt(m_rect.left, m_rect.top, m_rect.Width() + drawpicture::kStretch,
                   m_rect.Height() + drawpicture::kStretch, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    memory.SelectObject(old);
    DrawFrame(dc);
    dc->SetBkMode(oldMode);
}

void CDrawPicture::DrawFrame(CChartDC* dc) const
{
    if (!TestFlags(kPictureFrameAll))
        return;
    CPen pen(PS_SOLID, 1, drawpicture::kFrameColour);
    kxpaint::ScopedPen select(dc, &pen);
    int left = m_rect.left, right = m_rect.right;
    const int top = m_rect.top, bottom = m_rect.bottom;
    if (TestFlags(kPictureFrameLeft)) {
        dc->MoveTo(left, top);
        dc->LineTo(left, bottom + 2);
        ++left;
    }
    if (TestFlags(kPictureFrameRight)) {
        dc->MoveTo(right + 1, top);
        dc->LineTo(right + 1, bottom + 2);
        --right;
    }
    if (TestFlags(kPictureFrameTop)) {
        dc->MoveTo(left, top);
        dc->LineTo(right + 2, top);
    }
    if (TestFlags(kPictureFrameBottom)) {
        dc->MoveTo(left - 1, bottom + 2);
        dc->LineTo(right + 3, bottom + 2);
    }
}
