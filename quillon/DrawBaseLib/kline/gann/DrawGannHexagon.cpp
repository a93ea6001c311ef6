#include "DrawGannHexagon.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PainterTools.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gannhex {

constexpr int kContextMenu = 26090;
constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr int kSpokes = 12;
constexpr int kNameTextItem = 6;
constexpr int kRiseItem = 9;
constexpr int kFallItem = 10;
constexpr COLORREF kCrossColour = RGB(30, 116, 162);
constexpr COLORREF kDateLineColour = RGB(255, 255, 0);
constexpr COLORREF kHighlightColour = RGB(255, 0, 0);

COLORREF ItemColour(int id)
{
    const ColorItem* item = GetPublicData()->ColorMember(id);
    return item ? item->GetColor() : RGB(255, 255, 255);
}

POINT PointAt(POINT origin, double degrees, double length)
{
    const double radians = degrees * kRadiansPerDegree;
    return POINT{origin.x + int(std::cos(radians) * length), origin.y - int(std::sin(radians) * length)};
}

// The start of a box of the size placed beside a point, away from the
// centre: before it, centred on it or after it.
int BoxStart(int point, int centre, int size)
{
    if (point < centre)
        return point - size;
    return point == centre ? point - size / 2 : point;
}

void FrameRect(CDC* dc, const RECT& rect, COLORREF colour)
{
    kxpaint::ScopedNewPen pen(dc, PS_SOLID, 1, colour);
    const POINT corners[] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                             {rect.left, rect.bottom}, {rect.left, rect.top}};
    dc->Polyline(corners, int(std::size(corners)));
}

}  // namespace gannhex

void GannDateFold(int dateAngle, int& f, int& fPrime)
{
    f = dateAngle % 60;
    if (f < 0)
        fPrime = std::abs(f + 30);
    else if (f == 0)
        fPrime = 0;
    else if (f <= 30)
        fPrime = 30 - f;
    else
        fPrime = f - 30;
}

void GannHexSide::SetCellCount(int count)
{
    if (int(cells.size()) == count)
        return;
    cells.assign(size_t(std::max(count, 0)), GannHexCell{});
}

void GannHexSide::Set(POINT from, POINT to, int highlight, int first, int count)
{
    if (count != -1)
        SetCellCount(count);
    start = from;
    end = to;
    if (first == -1)
        return;
    for (size_t j = 0; j < cells.size(); ++j) {
        GannHexCell& cell = cells[j];
        cell.number = first + int(j);
        cell.flags = cell.number == highlight ? (cell.flags | kHexHighlighted) : (cell.flags & ~kHexHighlighted);
    }
}

void GannHexSide::Draw(CDC* dc, const RECT& clip, CDrawGannHexagon& hexagon)
{
    const POINT pan = hexagon.GetPan();
    const int count = int(cells.size());
    if (count > 0) {
        const float stepX = float(end.x - start.x) / float(count);
        const float stepY = float(end.y - start.y) / float(count);
        for (int j = 1; j <= count; ++j) {
            const POINT point{int(float(j) * stepX + float(start.x) + float(pan.x)),
                              int(float(j) * stepY + float(start.y) + float(pan.y))};
            cells[size_t(j - 1)].Draw(dc, clip, point, hexagon);
        }
    }
    dc->MoveTo(end.x + pan.x, end.y + pan.y);
    dc->LineTo(start.x + pan.x, start.y + pan.y);
}

int GannHexSide::ToggleMarkAt(POINT point)
{
    for (GannHexCell& cell : cells) {
        if (!CRect(cell.rect).PtInRect(point))
            continue;
        const int mark = cell.flags & kHexMarkMask;
        const int next = mark == kHexMarkOne ? kHexMarkTwo : mark == kHexMarkTwo ? 0 : kHexMarkOne;
        cell.flags = (cell.flags & ~kHexMarkMask) | next;
        return 1;
    }
    return 0;
}

void GannHexCell::Draw(CDC* dc, const RECT& clip, POINT point, const CDrawGannHexagon& hexagon)
{
    if (!CRect(clip).PtInRect(point) || number > kGannLastHexNumber)
        return;
    const std::string text = kx::Format("%d", number);
    const CSize size = dc->GetTextExtent(text);
    const POINT anchor = hexagon.GetAnchor();
    CRect box;
    box.left = gannhex::BoxStart(point.x, anchor.x, size.cx);
    box.top = gannhex::BoxStart(point.y, anchor.y, size.cy);
    box.right = box.left + size.cx;
    box.bottom = box.top + size.cy;
    const COLORREF old = dc->SetTextColor((flags & kHexHighlighted) ? gannhex::kHighlightColour : hexagon.TextColour());
    dc->DrawText(text, &box, DT_SINGLELINE | DT_BOTTOM);
    dc->SetTextColor(old);
    box.InflateRect(1, 1);
    rect = box;
    const int mark = flags & kHexMarkMask;
    if (mark == kHexMarkOne || mark == kHexMarkTwo)
        gannhex::FrameRect(dc, rect, gannhex::ItemColour(mark == kHexMarkOne ? gannhex::kRiseItem : gannhex::kFallItem));
}

CDrawGannHexagon::CDrawGannHexagon(const RECT& rect) : CDrawGannBase(rect)
{
    SetFixedId(kGannHexagonId, kDragBoth);
    SetName("[江恩六角]");
}

CDrawGannHexagon::~CDrawGannHexagon() = default;

int CDrawGannHexagon::GetContextMenuId(int, int, LPARAM)
{
    return gannhex::kContextMenu;
}

int CDrawGannHexagon::GetTipText(std::string&, int, int)
{
    return 0;
}

POINT CDrawGannHexagon::GetAnchor() const
{
    return POINT{m_centre.x + m_pan.x, m_centre.y + m_pan.y};
}

std::string CDrawGannHexagon::GetTitle() const
{
    const std::string format = kx::Format("江恩六角  起始时间:%%d   起始价格:%%.%df   变换系数:%%.3f", int(m_decimals));
    return kx::Format(format.c_str(), m_startDate, double(m_startPrice), double(m_step));
}

void CDrawGannHexagon::BuildRing(GannHexRing& ring, int first, POINT centre, double radius, int perSide, int highlight)
{
    std::array<POINT, kGannHexSides> vertices;
    for (int k = 0; k < kGannHexSides; ++k)
        vertices[size_t(k)] = gannhex::PointAt(centre, k * 60.0, radius);
    for (int k = 0; k < kGannHexSides; ++k)
        ring[size_t(k)].Set(vertices[size_t(k)], vertices[size_t((k + 1) % kGannHexSides)], highlight,
                            first + k * perSide, perSide);
}

int CDrawGannHexagon::Layout()
{
    if (CDrawGannBase::Layout())
        return 1;
    const int highlight = int(std::trunc(m_startPrice * m_step + 0.5));
    MakeCellFont(m_zoom * 0.1 <= 1.0);
    const CRect grid = GetGridRect();
    if (grid.IsRectEmpty())
        return 0;
    m_centre = POINT{grid.left + grid.Width() / 2, grid.top + grid.Height() / 2};
    m_radius = std::min(grid.Width(), grid.Height()) / 2;
    const double unit = m_radius * 0.0625;
    for (int i = 0; i < kGannRings; ++i)
        BuildRing(m_rings[size_t(i)], 1 + 3 * i * (i + 1), m_centre, (i + 1) * unit, i + 1, highlight);
    m_dateAngle = m_startDate == -1 ? 0 : ((m_startDate % 10000) / 100) * 30 + m_startDate % 100 - 111;
    return 1;
}

CDrawGannHexagon::DateLengths CDrawGannHexagon::GetDateLengths() const
{
    int f = 0;
    int fPrime = 0;
    GannDateFold(m_dateAngle, f, fPrime);
    const double reach = m_radius * std::cos(30 * gannhex::kRadiansPerDegree);
    return DateLengths{int(reach / std::cos((30 - fPrime) * gannhex::kRadiansPerDegree)),
                       int(reach / std::cos(fPrime * gannhex::kRadiansPerDegree)), std::abs(f)};
}

void CDrawGannHexagon::DrawSpokes(CDC* dc)
{
    using namespace gannhex;
    const POINT origin{m_centre.x + m_pan.x, m_centre.y + m_pan.y};
    const COLORREF oldColour = dc->SetTextColor(ItemColour(kNameTextItem));
    const int shortLength = int(m_radius * std::cos(30 * kRadiansPerDegree));
    for (int i = 0; i < kSpokes; ++i) {
        const POINT end = PointAt(origin, i * 30.0, i % 2 == 0 ? m_radius : shortLength);
        dc->MoveTo(origin.x, origin.y);
        dc->LineTo(end.x, end.y);
        const int month = (i + 3) % 12;
        const std::string label = kx::Format("21/%d", month == 0 ? 12 : month);
        const CSize size = dc->GetTextExtent(label);
        CRect box;
        box.left = BoxStart(end.x, origin.x, size.cx);
        box.top = BoxStart(end.y, origin.y, size.cy);
        box.right = box.left + size.cx;
        box.bottom = box.top + size.cy;
        dc->DrawText(label, &box, DT_SINGLELINE | DT_BOTTOM);
    }
    // The cross: the date's direction and its right angles; the lengths
    // swap where the date angle lies in the middle of a 60-degree sector.
    const DateLengths lengths = GetDateLengths();
    const bool middle = lengths.g >= 15 && lengths.g <= 45;
    {
        kxpaint::ScopedNewPen pen(dc, PS_SOLID, 2, kCrossColour);
        for (int q = 0; q < 4; ++q) {
            const int length = (q % 2 == 0) == middle ? lengths.b : lengths.a;
            const POINT end = PointAt(origin, q * 90.0 + m_dateAngle, length);
            dc->MoveTo(origin.x, origin.y);
            dc->LineTo(end.x, end.y);
        }
    }
    {
        kxpaint::ScopedNewPen pen(dc, PS_SOLID, 2, kDateLineColour);
        for (int o = 1; o <= 2; ++o) {
            const int t = o * 120 + m_dateAngle;
            const int within = t % 60;
            const POINT end = PointAt(origin, t, within < 15 || within > 45 ? lengths.a : lengths.b);
            dc->MoveTo(origin.x, origin.y);
            dc->LineTo(end.x, end.y);
        }
    }
    dc->SetTextColor(oldColour);
}

void CDrawGannHexagon::DrawRing(GannHexRing& ring, CDC* dc, const RECT& clip)
{
    for (GannHexSide& side : ring)
        side.Draw(dc, clip, *this);
}

void CDrawGannHexagon::Draw(CChartDC* dc, const RECT* clip)
{
    if (!dc)
        return;
    CDrawGannBase::Draw(dc, clip);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CPen pen(PS_SOLID, 1, m_borderColour);
    kxpaint::ScopedPen selectedPen(dc, &pen);
    kxpaint::ScopedFont font(dc, GetCellFont());
    FillBackground(dc);
    DrawSpokes(dc);
    const RECT& area = clip ? *clip : static_cast<const RECT&>(m_rect);
    for (GannHexRing& ring : m_rings)
        DrawRing(ring, dc, area);
    DrawTitleBand(dc);
    dc->SetBkMode(oldMode);
}

int CDrawGannHexagon::ClickAt(int, int x, int y)
{
    for (GannHexRing& ring : m_rings)
        for (GannHexSide& side : ring)
            if (side.ToggleMarkAt(POINT{x, y})) {
                RedrawSelf();
                return 1;
            }
    return 0;
}

BOOL CDrawGannHexagon::EditProperties()
{
    if (!m_pView)
        return 0;
    GannHexagonParams params{m_startPrice, m_step, m_startDate};
    if (!m_pView->EditObjectParams(kGannHexagonParamsKind, &params))
        return 0;
    const bool changed = float(params.startPrice) != m_startPrice || float(params.step) != m_step ||
                         params.startDate != m_startDate;
    m_startPrice = float(params.startPrice);
    m_step = float(params.step);
    m_startDate = params.startDate;
    if (!changed)
        return 0;
    m_layoutValid = 0;
    RedrawSelf();
    return 1;
}
