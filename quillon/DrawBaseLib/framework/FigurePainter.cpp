#include "FigurePainter.h"

#include "KxMinuteFigure.h"
#include "ObjectGroup.h"
#include "PixelMath.h"

#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kxpainter {

constexpr double kInvalidMarker = 2147483647.0;
constexpr double kMissingMarker = -2147483648.0;

// Left, top, right and bottom strips before any measuring.
constexpr AxisMetrics kInitialMetrics[4] = {{66, 45, 70}, {20, 20, 30}, {50, 35, 60}, {23, 20, 30}};
constexpr uint32_t kStripBits[4] = {kPainterLeftStrip, kPainterTopStrip, kPainterRightStrip, kPainterBottomStrip};

// Colour items of the seven slots.
enum SlotColour : int {
    kBackColour = 47, kVertGridColour = 20, kHorzGridColour = 19, kFrameColour = 21, kTickColour = 22,
    kScaleTextColour = 24, kTitleColour = 46,
};

// How far a point may lie from a segment and still be on it.
constexpr int kNearEnd = 2;
constexpr double kNearSegment = 8.0;

double Log(int mode, double value)
{
    return mode == kScaleLog10 ? std::log10(value) : std::log(value);
}

}  // namespace kxpainter

ColorItem* GetChartColorItem(int id)
{
    return GetPublicData()->ColorMember(id);
}

CFigurePainter::CFigurePainter(CKxMinuteFigure* owner)
{
    ResetDefaults();
    m_pOwner = owner;
}

CFigurePainter::~CFigurePainter() = default;

LOGFONT& CFigurePainter::SharedLogFont()
{
    static LOGFONT font = [] {
        LOGFONT initial{};
        initial.lfWeight = FW_NORMAL;
        initial.lfCharSet = DEFAULT_CHARSET;
        kx::CopyTruncated(initial.lfFaceName, sizeof(initial.lfFaceName), "宋体");
        return initial;
    }();
    return font;
}

void CFigurePainter::ResetDefaults()
{
    using namespace kxpainter;
    m_dwStyle = kPainterDefaultStyle;
    m_nHitKind = -1;
    m_bPrinting = 0;
    m_nPrintScale = 8;
    m_dMin = m_dMax = 0;
    m_dValueUnit = 1.0;
    m_dBaseValue = 0;
    m_nLabelDivisor = 1;
    m_nLabelFormat = 0;
    m_nLabelOption = 0;
    m_dXMin = m_dXMax = 0;
    m_dXUnit = 1.0;
    m_dXBase = 0;
    m_nXDivisor = 1;
    m_nXFormat = 0;
    m_nXOption = 0;
    const auto slot = [](int id) { return std::make_unique<ColorItem*>(GetChartColorItem(id)); };
    m_ppBackColor = slot(kBackColour);
    m_ppVertGridColor = slot(kVertGridColour);
    m_ppHorzGridColor = slot(kHorzGridColour);
    m_ppFrameColor = slot(kFrameColour);
    m_ppTickColor = slot(kTickColour);
    m_ppScaleTextColor = slot(kScaleTextColour);
    m_ppTitleColor = slot(kTitleColour);
    m_dLeftFrac = m_dTopFrac = 0;
    m_dRightFrac = m_dBottomFrac = 1.0;
    m_nScaleMode = 0;
    std::copy(std::begin(kInitialMetrics), std::end(kInitialMetrics), m_axisMetrics);
    SetMarginsFromFlags(m_axisMetrics[0].size, m_axisMetrics[1].size, m_axisMetrics[2].size, m_axisMetrics[3].size);
    m_plot = PlotArea{};
    m_rcBounds = m_rcOuter = m_rcFigure = m_rcHighlight = RECT{};
    m_ptResult = POINT{};
    m_byGapLeft = m_byGapTop = m_byGapRight = 3;
    m_byGapBottom = 4;
    m_nXMajorStep = m_nYMajorStep = 5;
    m_nTextAlignX = m_nTextAlignY = 0;
    m_bHideRightScale = 0;
    m_strCurrentLink.clear();
    SharedLogFont();
}

void CFigurePainter::AttachContext(std::vector<CKxBase*>* figures, std::vector<CObjectGroup*>* groups)
{
    m_pContext = figures;
    m_pGroups = groups;
}

void CFigurePainter::SetFractions(double left, double top, double right, double bottom)
{
    m_dLeftFrac = left;
    m_dTopFrac = top;
    m_dRightFrac = right;
    m_dBottomFrac = bottom;
}

void CFigurePainter::SetOuterRect(int left, int top, int right, int bottom)
{
    const double w = right - left;
    const double h = bottom - top;
    m_rcOuter.left = kxpixel::Truncate(left + w * m_dLeftFrac, left, right);
    m_rcOuter.top = kxpixel::Truncate(top + h * m_dTopFrac, top, bottom);
    m_rcOuter.right = kxpixel::Truncate(right - w * (1 - m_dRightFrac), left, right);
    m_rcOuter.bottom = kxpixel::Truncate(bottom - (1 - m_dBottomFrac) * h, top, bottom);
}

void CFigurePainter::SetBounds(const RECT& rect)
{
    m_rcFigure = rect;
    SetOuterRect(rect.left, rect.top, rect.right, rect.bottom);
    m_plot.left = m_rcOuter.left + m_margins[0];
    m_plot.top = m_rcOuter.top + m_margins[1];
    m_plot.right = m_rcOuter.right - m_margins[2];
    m_plot.bottom = m_rcOuter.bottom - m_margins[3];
    m_plot.width = m_plot.right - m_plot.left;
    m_plot.height = m_plot.bottom - m_plot.top;
    m_rcBounds = GetPlotRect();
    m_dXScale = m_plot.width == 0 ? 0 : (m_dXEnd - m_dXOrigin) / m_plot.width;
    m_dYScale = m_plot.height == 0 ? 0 : (m_dYEnd - m_dYOrigin) / m_plot.height;
    m_nMinSide = std::min(m_plot.height, m_plot.width);
    m_rcHighlight.top = m_rcOuter.top + 1;
    m_rcHighlight.bottom = m_rcOuter.top + m_axisMetrics[1].size - 1;
}

void CFigurePainter::SetMarginsFromFlags(int left, int top, int right, int bottom)
{
    const int sizes[4] = {left, top, right, bottom};
    for (int side = 0; side < 4; ++side)
        m_margins[side] = (m_dwStyle & kxpainter::kStripBits[side]) ? sizes[side] : 0;
}

AxisMetrics* CFigurePainter::GetAxisMetrics(int side)
{
    return side >= 0 && side < 4 ? &m_axisMetrics[side] : nullptr;
}

RECT CFigurePainter::GetPlotRect() const
{
    return RECT{m_plot.left, m_plot.top, m_plot.right, m_plot.bottom};
}

RECT CFigurePainter::GetTitleRect() const
{
    return RECT{m_plot.left + 1, m_rcOuter.top + 1, m_plot.left + m_plot.width + 1, m_rcOuter.top + m_margins[1] - 1};
}

RECT CFigurePainter::GetTitleTailRect() const
{
    const int left = m_plot.right - 60;
    return RECT{left, m_rcOuter.top + 1, left + m_plot.width, m_rcOuter.top + m_margins[1] - 1};
}

RECT CFigurePainter::GetAxisStripRect(const RECT& region, uint32_t flags) const
{
    RECT strip = region;
    if (flags & kPainterLeftStrip)
        strip.right = m_plot.left;
    else if (flags & kPainterTopStrip)
        strip.bottom = m_plot.top;
    else if (flags & kPainterRightStrip)
        strip.left = m_plot.right;
    else if (flags & kPainterBottomStrip)
        strip.top = m_plot.bottom;
    else
        strip = RECT{};
    return strip;
}

void CFigurePainter::SetValueRange(double min, double max, double unit, double base, int32_t divisor, int32_t format,
                                   int32_t option)
{
    m_dMin = min;
    m_dMax = max;
    if (unit != -1.0)
        m_dValueUnit = unit;
    if (base != -1.0 && base != kxpainter::kInvalidMarker)
        m_dBaseValue = base;
    if (divisor != -1)
        m_nLabelDivisor = divisor;
    if (format != -1)
        m_nLabelFormat = format;
    if (option != -1)
        m_nLabelOption = option;
}

int32_t CFigurePainter::SetValueRange2(double xMin, double xMax, double unit, double base, int32_t divisor,
                                       int32_t format, int32_t option)
{
    const auto keep = [](double& field, double value) {
        if (value != -1.0)
            field = value;
    };
    const auto keepInt = [](int32_t& field, int32_t value) {
        if (value != -1)
            field = value;
    };
    keep(m_dXMin, xMin);
    keep(m_dXMax, xMax);
    keep(m_dXUnit, unit);
    keep(m_dXBase, base);
    keepInt(m_nXDivisor, divisor);
    keepInt(m_nXFormat, format);
    keepInt(m_nXOption, option);
    return m_nXOption;
}

void CFigurePainter::SetXUnit(int n)
{
    m_plot.xMajor = n;
    m_plot.xMinor = n * m_nXMajorStep;
}

int CFigurePainter::SetYUnit(int n)
{
    m_plot.yMajor = n;
    m_plot.yMinor = n * m_nYMajorStep;
    return n;
}

void CFigurePainter::SetTextAlign(int x, int y)
{
    m_nTextAlignX = x;
    m_nTextAlignY = y;
}

void CFigurePainter::DrawScales()
{
    if (m_dwStyle & kPainterTimeScale) {
        SetTextAlign(kAlignCentre, kAlignTop);
        DrawTimeScale();
    }
    if (m_dwStyle & kPainterLeftScale) {
        SetTextAlign(kAlignRight, kAlignMiddle);
        if (m_dwStyle & kPainterTrend)
            DrawPriceScale();
        else
            DrawLeftScale();
    }
}

int32_t CFigurePainter::ValueToOffset(double value) const
{
    const int32_t h = m_plot.height;
    double offset = 0;
    if (m_nScaleMode == kScaleLog10 || m_nScaleMode == kScaleLn) {
        const double logValue = kxpainter::Log(m_nScaleMode, value);
        if (m_dMax != m_dMin)
            offset = (logValue - kxpainter::Log(m_nScaleMode, m_dMin)) * h /
                     (kxpainter::Log(m_nScaleMode, m_dMax) - kxpainter::Log(m_nScaleMode, m_dMin));
        else if (m_dMin == kxpainter::kInvalidMarker)
            offset = logValue * h + 0.5;
        else
            offset = (logValue - kxpainter::Log(m_nScaleMode, m_dMin)) * h + 0.5;
    } else if (m_dMax != m_dMin) {
        offset = (value - m_dMin) * h / (m_dMax - m_dMin);
    } else if (m_dMin == kxpainter::kInvalidMarker) {
        offset = value * h + 0.5;
    } else {
        offset = (value - m_dMin) * h + 0.5;
    }
    return kxpixel::Truncate(offset, 0, h);
}

POINT CFigurePainter::XYToPoint(double x, double y)
{
    POINT point{0, 0};
    if (m_dXScale != 0)
        point.x = kxpixel::Truncate((x - m_dXOrigin) / m_dXScale, 0, m_plot.width) + m_plot.left;
    if (m_dYScale != 0)
        point.y = kxpixel::Truncate(m_plot.bottom - (y - m_dYOrigin) / m_dYScale, m_plot.top, m_plot.bottom);
    if (point.y <= m_plot.top)
        point.y = m_plot.top + 1;
    else if (point.y >= m_plot.bottom)
        point.y = m_plot.bottom - 1;
    m_ptResult = point;
    return point;
}

void CFigurePainter::AddScaleValue(double value, bool clear)
{
    if (clear) {
        std::vector<double>().swap(m_scaleValues);
        return;
    }
    m_scaleValues.push_back(value);
}

bool CFigurePainter::IsValidIntValue(const int32_t* value)
{
    return *value != INT32_MAX && *value != INT32_MIN;
}

bool CFigurePainter::IsValidFloatValue(const float* value)
{
    // As floats the markers round to the nearest float of each.
    return *value != float(INT32_MAX) && *value != float(INT32_MIN);
}

bool CFigurePainter::IsValidDoubleValue(const double* value)
{
    return *value != kxpainter::kInvalidMarker && *value != kxpainter::kMissingMarker;
}

bool CFigurePainter::AllValuesValid(std::initializer_list<const int32_t*> values)
{
    return std::all_of(values.begin(), values.end(), [](const int32_t* value) { return IsValidIntValue(value); });
}

bool CFigurePainter::AllDoublesValid(std::initializer_list<const double*> values)
{
    return std::all_of(values.begin(), values.end(), [](const double* value) { return IsValidDoubleValue(value); });
}

double CFigurePainter::IntPower(float base, int32_t exponent)
{
    double result = 1.0;
    double square = base;
    for (uint64_t n = std::llabs(int64_t(exponent)); n != 0; n >>= 1) {
        if (n & 1)
            result *= square;
        square *= square;
    }
    return exponent < 0 ? 1.0 / result : result;
}

ValuePoint CFigurePainter::GetExtremePoint(int which) const
{
    CTechObjectLink* tech = m_pOwner ? m_pOwner->GetTechObject() : nullptr;
    return tech ? tech->GetExtremePoint(which) : ValuePoint{};
}

bool CFigurePainter::IsOwnerBarRising(int index) const
{
    return m_pOwner && m_pOwner->IsBarRising(index);
}

ColorItem CFigurePainter::GetVertGridColor() const { return **m_ppVertGridColor; }
ColorItem CFigurePainter::GetFrameColor() const { return **m_ppFrameColor; }
ColorItem CFigurePainter::GetTickColor() const { return **m_ppTickColor; }
ColorItem CFigurePainter::GetScaleTextColor() const { return **m_ppScaleTextColor; }

bool CFigurePainter::IsNearEnd(POINT a, POINT b, POINT p)
{
    const auto near = [](POINT end, POINT point) {
        return std::abs(point.x - end.x) < kxpainter::kNearEnd && std::abs(point.y - end.y) < kxpainter::kNearEnd;
    };
    return near(a, p) || near(b, p);
}

bool CFigurePainter::IsNearSegment(POINT a, POINT b, POINT p)
{
    if (IsNearEnd(a, b, p))
        return true;
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x))
        return false;
    if (a.x == b.x)
        return std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    const double yOnSegment = a.y + double(b.y - a.y) * (p.x - a.x) / (b.x - a.x);
    return std::fabs(p.y - yOnSegment) < kxpainter::kNearSegment;
}

bool CFigurePainter::IsCurrentFigureGrouped() const
{
    return m_pGroups && !m_pGroups->empty() && m_pGroups->front() && m_pOwner &&
           m_pGroups->front()->Contains(m_pOwner->GetId());
}

bool CFigurePainter::KeepsFixedBarCount() const
{
    return m_pOwner && m_pOwner->KeepsBarCount();
}
