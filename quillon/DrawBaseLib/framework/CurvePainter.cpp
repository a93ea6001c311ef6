#include "CurvePainter.h"

#include "PainterTools.h"
#include "PixelMath.h"

#include <DayRecord.h>

#include <kxplat/Dc.h>

#include <algorithm>

namespace kxcurve {

constexpr int16_t kCandleHit = 241;
constexpr uint32_t kKeepHitKind = 0x4000;
constexpr uint32_t kAreaShape = 0x200;
constexpr int kTopMarkKind = kMarkInfoIcon;
constexpr int kTopMarkSize = 10;
constexpr int kSelectionMarkKind = kMarkInvertedSquare;
constexpr int kSelectionMarkSize = 6;

bool IsPlaced(const BarPosition& position)
{
    return CFigurePainter::IsValidFloatValue(&position.x);
}

bool IsDrawn(int32_t value)
{
    return CFigurePainter::IsValidIntValue(&value);
}

bool PriceFalls(const UpDownStickArgs& args, int i)
{
    return args.minutes && args.minutes[i].price < args.minutes[i - 1].price;
}

bool ValueFalls(const UpDownStickArgs& args, int i)
{
    return args.compare && args.compare[i] < args.compare[i - 1];
}

}  // namespace kxcurve

CCurvePainter::CCurvePainter(CKxMinuteFigure* owner) : CFigurePainter(owner) {}

bool CCurvePainter::SetXYRange(double xOrigin, double yOrigin, double xEnd, double yEnd)
{
    m_dXOrigin = xOrigin;
    m_dYOrigin = yOrigin;
    m_dXEnd = xEnd;
    m_dYEnd = yEnd;
    return true;
}

POINT CCurvePainter::FloatToPoint(float x, float y)
{
    return XYToPoint(x, y);
}

void CCurvePainter::PointToXY(POINT point, float& x, float& y) const
{
    x = float((point.x - m_plot.left) * m_dXScale + m_dXOrigin);
    y = float((m_plot.bottom - point.y) * m_dYScale + m_dYOrigin);
}

int32_t CCurvePainter::SeriesHeight(double value, double min, double max) const
{
    return kxpixel::Truncate((value - min) * m_plot.height / (max - min), 0, m_plot.height);
}

void CCurvePainter::DrawUpDown(const UpDownStickArgs& args, bool (*falls)(const UpDownStickArgs&, int))
{
    if (!m_pDC || args.min >= args.max || args.count <= 0 || !args.positions || !args.values || !args.rise ||
        !args.fall)
        return;
    CPen risePen(kxpaint::ItemPenStyle(*args.rise), args.rise->m_value2, args.rise->m_color);
    CPen fallPen(kxpaint::ItemPenStyle(*args.fall), args.fall->m_value2, args.fall->m_color);
    kxpaint::ScopedPen restore(m_pDC, &risePen);
    bool falling = false;
    for (int i = 0; i < args.count; ++i) {
        if (!kxcurve::IsPlaced(args.positions[i]))
            continue;
        if (i > 0 && falls(args, i) != falling) {
            falling = !falling;
            m_pDC->SelectObject(falling ? &fallPen : &risePen);
        }
        const int32_t value = args.values[i];
        if (!kxcurve::IsDrawn(value) || value == args.min)
            continue;
        const float x = args.positions[i].x - float(m_plot.left);
        const double height = (double(value) - args.min) * m_plot.height / (double(args.max) - args.min) + 0.5;
        m_pDC->MoveTo(FloatToPoint(x, 1.0f));
        m_pDC->LineTo(FloatToPoint(x, float(kxpixel::Truncate(height, 0, m_plot.height) - 1)));
    }
}

void CCurvePainter::DrawUpDownSticks(const UpDownStickArgs& args)
{
    DrawUpDown(args, kxcurve::PriceFalls);
}

void CCurvePainter::DrawUpDownSticksByArray(const UpDownStickArgs& args)
{
    DrawUpDown(args, kxcurve::ValueFalls);
}

void CCurvePainter::DrawCentredSticks(const CentredStickArgs& args)
{
    if (!m_pDC || args.count < 0 || !args.positions || !args.values || !args.up || !args.down)
        return;
    CPen upPen(kxpaint::ItemPenStyle(*args.up), args.up->m_value2, args.up->m_color);
    CPen downPen(kxpaint::ItemPenStyle(*args.down), args.down->m_value2, args.down->m_color);
    kxpaint::ScopedPen restore(m_pDC, &upPen);
    const int middle = m_plot.top + (m_plot.yMajor != 0 ? m_plot.height / 2 : 0);
    for (int i = 0; i < args.count; ++i) {
        const int32_t value = args.values[i];
        if (value == INT32_MAX)
            continue;
        if (args.max == 0)
            return;
        if (!kxcurve::IsPlaced(args.positions[i]) || value == 0)
            continue;
        const int x = kxpixel::TruncateOr(args.positions[i].x, -1);
        const int length = kxpixel::Truncate(double(m_plot.height) * value / args.max + 0.5, INT32_MIN / 2,
                                             INT32_MAX / 2);
        m_pDC->MoveTo(x, middle);
        m_pDC->SelectObject(value > 0 ? &upPen : &downPen);
        m_pDC->LineTo(x, value > 0 ? middle - length - 1 : middle - length + 1);
    }
}

void CCurvePainter::DrawCurve(const CurveArgs& args)
{
    if (!m_pDC || args.count <= 0 || !args.positions || !args.values || !args.line)
        return;
    kxpaint::ScopedNewPen pen(m_pDC, *args.line);
    const auto point = [&](int i, int height) {
        return FloatToPoint(args.positions[i].x - float(m_plot.left), float(height));
    };
    int previous = -1;
    int last = -1;
    for (int i = 0; i < args.count; ++i) {
        const int32_t value = args.values[i];
        if (value == INT32_MAX) {
            previous = -1;
            continue;
        }
        if (args.max == args.min)
            break;
        if (!kxcurve::IsDrawn(value))
            continue;
        const int height = SeriesHeight(value, args.min, args.max);
        if (i > 0 && args.values[i - 1] != INT32_MAX && kxcurve::IsDrawn(args.values[i - 1]) &&
            kxcurve::IsPlaced(args.positions[i - 1]) && kxcurve::IsPlaced(args.positions[i])) {
            if (previous < 0)
                previous = SeriesHeight(args.values[i - 1], args.min, args.max);
            // Every run starts at its own first point: a gap stays a gap.
            m_pDC->MoveTo(point(i - 1, previous));
            m_pDC->LineTo(point(i, height));
            last = height;
        }
        previous = height;
    }
    if ((args.style & kLineToRightEdge) && last >= 0)
        m_pDC->LineTo(FloatToPoint(float(m_plot.width), float(last)));
}

void CCurvePainter::DrawMarkAt(int x, int height, int kind, int size)
{
    const POINT point = FloatToPoint(float(x), float(height));
    DrawPointMark(point.x, point.y, kind, size, std::string());
}

int CCurvePainter::DrawMarkIfApart(int x, int height, int& lastMarkX, int gap)
{
    if (x - lastMarkX <= gap)
        return 0;
    DrawMarkAt(x, height, kxcurve::kSelectionMarkKind, kxcurve::kSelectionMarkSize);
    lastMarkX = x;
    return 1;
}

void CCurvePainter::DrawTrendLine(const TrendLineArgs& args)
{
    if (!m_pDC || args.count < 1 || !args.positions || !args.values || !args.colour)
        return;
    kxpaint::ScopedNewPen pen(m_pDC, *args.colour);
    const auto height = [&](int32_t value) {
        return kxpixel::Truncate(double(value - int64_t(args.bottom)) * m_plot.height /
                                     double(int64_t(args.top) - args.bottom),
                                 0, m_plot.height);
    };
    int lastMarkX = 0;
    bool inRun = false;
    POINT last{};
    int lastHeight = 0;
    bool any = false;
    for (int i = 0; i < args.count; ++i) {
        const int32_t value = args.values[i].price;
        if (value == INT32_MAX) {
            inRun = false;
            continue;
        }
        if (args.top == args.bottom)
            break;
        if (!kxcurve::IsPlaced(args.positions[i]))
            continue;
        const int x = kxpixel::TruncateOr(args.positions[i].x, -1);
        const int h = height(value);
        const POINT here = FloatToPoint(args.positions[i].x, float(h));
        if (inRun) {
            m_pDC->MoveTo(last);
            m_pDC->LineTo(here);
            if (args.values[i - 1].flags & kMinuteHasInfo)
                DrawMarkAt(x, m_plot.height, kxcurve::kTopMarkKind, kxcurve::kTopMarkSize);
            if (args.selected)
                DrawMarkIfApart(x, h, lastMarkX, m_plot.width / 10);
            m_pDC->MoveTo(here);
        }
        inRun = true;
        last = here;
        lastHeight = h;
        any = true;
    }
    if ((args.flags & kLineToRightEdge) && any) {
        m_pDC->MoveTo(last);
        m_pDC->LineTo(FloatToPoint(float(m_plot.width), float(lastHeight)));
    }
}

int CCurvePainter::HitTestValueShape(uint32_t flags, POINT point, const ValueRect& rect, int index)
{
    const POINT from = FloatToPoint(rect.left, rect.top);
    const POINT to = FloatToPoint(rect.right, rect.bottom);
    const RECT mapped{rect.left == -1 ? -1 : from.x, rect.top == -1 ? -1 : from.y, rect.right == -1 ? -1 : to.x,
                      rect.bottom == -1 ? -1 : to.y};
    return HitTestShape(flags, point, mapped, index);
}

int32_t CCurvePainter::HitTestCandles(const CandleHitArgs& args)
{
    if (args.count <= 0 || args.barWidth <= 0 || args.first < 0 || args.first >= args.count || !args.days ||
        !args.positions)
        return -1;
    float lastLeft = -1;
    for (int i = args.first; i < args.count; ++i) {
        const DayRecord& day = args.days[i];
        if (!IsValidIntValue(&day.date) || !kxcurve::IsPlaced(args.positions[i - args.first]))
            continue;
        const float left = args.positions[i - args.first].x - float(m_plot.left) - float(args.barWidth) / 2;
        if (left == lastLeft)
            continue;
        lastLeft = left;
        const ValueRect body{left, float(ValueToOffset(day.open)), left + float(args.barWidth),
                             float(ValueToOffset(day.close))};
        const int answer = HitTestValueShape(kxcurve::kAreaShape, args.point, body, i);
        if (answer == 2)
            return -1;
        if (answer == 1) {
            if (!(args.style & kxcurve::kKeepHitKind))
                m_nHitKind = kxcurve::kCandleHit;
            return i;
        }
    }
    return -1;
}

int32_t CCurvePainter::HitTestCurve(const CurveHitArgs& args)
{
    if ((args.style & kLineNotDrawn) || args.count <= 0 || args.barWidth <= 0 || args.first < 0 ||
        args.first >= args.count || !args.values || !args.positions)
        return -1;
    const uint32_t keep = args.style & kxcurve::kKeepHitKind;
    const float halfWidth = float(args.barWidth) / 2;
    const float zero = float(ValueToOffset(0));
    bool havePrevious = false;
    float previousX = 0;
    float previousY = 0;
    float lastLeft = -1;
    for (int i = args.first; i < args.count; ++i) {
        const SeriesValue& value = args.values[i];
        if (!value.IsValid()) {
            havePrevious = false;
            continue;
        }
        const BarPosition& position = args.positions[i - args.first];
        if (!kxcurve::IsPlaced(position))
            continue;
        const float x = position.x - float(m_plot.left);
        const float left = x - halfWidth;
        if (left == lastLeft)
            continue;
        lastLeft = left;
        const float y = float(ValueToOffset(value.value));
        // Each shape is an area (tested by containment) or a segment.
        std::vector<std::pair<ValueRect, uint32_t>> shapes;
        const auto area = [&](ValueRect rect) { shapes.push_back({rect, kxcurve::kAreaShape | keep}); };
        const auto segment = [&](ValueRect rect) { shapes.push_back({rect, keep}); };
        if (args.style & kLineHighLow) {
            if (args.days && value.value != 0)
                area({left, float(ValueToOffset(args.days[i].high)), left + float(args.barWidth),
                      float(ValueToOffset(args.days[i].low))});
        } else if (args.style & (kLineVolStick | kLine3D)) {
            const float shift = (args.style & kLine3D) && args.splitStickWidth ? float(args.lineIndex) *
                                                                                     float(args.splitStickWidth)
                                                                               : 0;
            area({left + shift, y, left + float(args.barWidth) + shift, std::max(zero, 0.0f)});
        } else if (args.style & (kLineColorStick | kLineStick)) {
            segment({x, y, x, zero});
        } else if (args.style & kLineLineStick) {
            segment({x, y, x, zero});
            if (havePrevious)
                segment({previousX, previousY, x, y});
        } else if (havePrevious) {
            if (args.style & kLineDotStyles)
                segment({previousX, previousY, -1, -1});
            else
                segment({previousX, previousY, x, y});
        }
        for (const auto& [rect, flags] : shapes) {
            const int answer = HitTestValueShape(flags, args.point, rect, args.lineIndex);
            if (answer == 2)
                return -1;
            if (answer == 1) {
                if (!keep)
                    m_nHitKind = int16_t(args.lineIndex);
                return i;
            }
        }
        havePrevious = true;
        previousX = x;
        previousY = y;
    }
    return -1;
}
