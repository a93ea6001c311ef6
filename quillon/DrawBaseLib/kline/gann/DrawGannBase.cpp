#include "DrawGannBase.h"

#include <ChartDC.h>
#include <DateTools.h>
#include <KxView.h>
#include <PainterTools.h>
#include <PublicData.h>
#include <RunLog.h>

#include <kxplat/Dc.h>

#include <algorithm>

namespace gannbase {

constexpr int kTitleBandHeight = 20;
constexpr int kTitleFont = 2013;  // "图元顶部标题"
constexpr int kCellFont = 2010;   // "横向坐标"
constexpr int kTextItem = 5;
constexpr int kBackgroundItem = 4;
constexpr int kBorderItem = 18;
constexpr int kSmallFontHeight = 12;
constexpr int kSmallFontWidth = 4;

COLORREF ItemColour(int id)
{
    const ColorItem* item = GetPublicData()->ColorMember(id);
    return item ? item->GetColor() : RGB(0, 0, 0);
}

CFont* SettingsFont(int id)
{
    const FontItem* item = GetPublicData()->FontMember(id);
    return item ? item->m_font.get() : nullptr;
}

}  // namespace gannbase

CFont* GannCellSettingsFont()
{
    return gannbase::SettingsFont(gannbase::kCellFont);
}

void LogGannError(const char* source, int line, const char* description)
{
    ReportError("DrawBaseLib", source, line, description);
}

CDrawGannBase::CDrawGannBase() : CDrawGannBase(RECT{}) {}

CDrawGannBase::CDrawGannBase(const RECT& rect)
    : CKxDrawObj(rect), m_startDate(GetTodayDate()), m_textColour(gannbase::ItemColour(gannbase::kTextItem)),
      m_backColour(gannbase::ItemColour(gannbase::kBackgroundItem)),
      m_borderColour(gannbase::ItemColour(gannbase::kBorderItem))
{
    SetFrameRect(rect);
}

CDrawGannBase::~CDrawGannBase() = default;

void CDrawGannBase::SetFrameRect(const RECT& rect)
{
    // Cells are placed in the body: another body needs another layout.
    if (CRect(rect) != m_rect)
        m_layoutValid = 0;
    m_rect = rect;
    m_titleBand = CRect(rect.left, rect.top, rect.right, rect.top + gannbase::kTitleBandHeight);
    m_body = CRect(rect.left, rect.top + gannbase::kTitleBandHeight, rect.right, rect.bottom);
}

void CDrawGannBase::Draw(CChartDC*, const RECT* clip)
{
    if (clip)
        SetFrameRect(*clip);
    Layout();
}

int CDrawGannBase::Layout()
{
    if (m_layoutValid || m_body.IsRectEmpty())
        return 1;
    m_layoutValid = 1;
    return 0;
}

CRect CDrawGannBase::GetGridRect() const
{
    const double scale = m_zoom * 0.1;
    return CRect(m_body.left, m_body.top, m_body.left + int(scale * m_body.Width()),
                 m_body.top + int(scale * m_body.Height()));
}

void CDrawGannBase::RedrawSelf()
{
    if (m_pView)
        m_pView->RedrawObject(this);
}

void CDrawGannBase::Pan(POINT offset, bool resetPan, bool resetZoom)
{
    if (resetPan) {
        m_pan = POINT{0, 0};
    } else {
        m_pan.x += offset.x;
        m_pan.y += offset.y;
    }
    if (resetZoom && m_zoom != kGannDefaultZoom) {
        m_zoom = kGannDefaultZoom;
        m_layoutValid = 0;
        Layout();
    }
    RedrawSelf();
}

void CDrawGannBase::Zoom(bool in)
{
    m_zoom = std::clamp(m_zoom + (in ? 1 : -1), kGannMinZoom, kGannMaxZoom);
    m_layoutValid = 0;
    Layout();
    RedrawSelf();
}

void CDrawGannBase::FillBackground(CDC* dc) const
{
    dc->FillSolidRect(&m_rect, m_backColour);
}

void CDrawGannBase::MakeCellFont(bool small)
{
    LOGFONT logFont{};
    if (CFont* font = GannCellSettingsFont())
        font->GetLogFont(&logFont);
    if (small) {
        logFont.lfHeight = gannbase::kSmallFontHeight;
        logFont.lfWidth = gannbase::kSmallFontWidth;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = ANSI_CHARSET;
    }
    auto made = std::make_unique<CFont>();
    made->CreateFontIndirect(&logFont);
    m_font = std::move(made);
}

void CDrawGannBase::DrawTitleBand(CDC* dc)
{
    kxpaint::ScopedFont font(dc, gannbase::SettingsFont(gannbase::kTitleFont));
    dc->FillSolidRect(&m_titleBand, m_backColour);
    const ColorItem* background = GetPublicData()->ColorMember(gannbase::kBackgroundItem);
    const COLORREF oldColour = dc->SetTextColor(background ? background->GetInverseColor() : RGB(255, 255, 255));
    CRect text = m_titleBand;
    text.OffsetRect(1, 0);
    dc->DrawText(GetTitle(), &text, DT_SINGLELINE | DT_VCENTER);
    {
        kxpaint::ScopedNewPen pen(dc, PS_DOT, 1, gannbase::ItemColour(gannbase::kBorderItem));
        dc->MoveTo(m_titleBand.left + 1, m_titleBand.bottom - 1);
        dc->LineTo(m_titleBand.right, m_titleBand.bottom - 1);
    }
    dc->SetTextColor(oldColour);
}

BOOL CDrawGannBase::OnLButtonDown(UINT, int x, int y, LPARAM)
{
    if (!m_body.PtInRect(CPoint(x, y)) && !m_pView)
        return 0;
    m_lastPoint = POINT{x, y};
    m_dragging = 1;
    return 1;
}

int CDrawGannBase::OnMouseMove(UINT, int x, int y, LPARAM)
{
    if (!m_dragging)
        return 1;
    if (!m_pView || !m_pView->GetWnd())
        return 0;
    m_pan.x += x - m_lastPoint.x;
    m_pan.y += y - m_lastPoint.y;
    RedrawSelf();
    m_lastPoint = POINT{x, y};
    return 1;
}

BOOL CDrawGannBase::OnLButtonUp(UINT, int, int, LPARAM)
{
    m_dragging = 0;
    return 1;
}

int CDrawGannBase::OnLButtonDblClk(UINT, int x, int y, LPARAM)
{
    if (m_titleBand.PtInRect(CPoint(x, y)))
        EditProperties();
    else
        ClickAt(1, x, y);
    return 0;
}

int CDrawGannBase::GetTipText(std::string& text, int, int)
{
    text = "江恩分析公具";
    return 1;
}

int CDrawGannBase::ClickAt(int, int, int)
{
    return 0;
}

std::string CDrawGannBase::GetTitle() const
{
    return "江恩分析工具";
}
