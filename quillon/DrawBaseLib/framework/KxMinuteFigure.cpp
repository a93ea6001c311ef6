// The figure's layout, its transforms between index, value and point, its
// title and the statistics its subclasses scale with.
#include "KxMinuteFigure.h"

#include "ChartDC.h"
#include "CurvePainter.h"
#include "KxView.h"
#include "PixelMath.h"

#include <DayRecord.h>
#include <PublicData.h>
#include <TextTools.h>

#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kxfigure {

// The double twin of kInvalidValue; a double holds this integer exactly, so comparing with == is
// reliable.
constexpr double kInvalidMarker = 2147483647.0;
constexpr int32_t kInvalidValue = INT32_MAX;
constexpr int32_t kMissingValue = INT32_MIN;
constexpr int kBackgroundColour = 4;
// Byte offsets of the fields of day-record kinds 1-6.
constexpr int kDayFieldOffsets[] = {4, 8, 12, 16, 24, 20};

RECT ClampedChart(const RECT& rect)
{
    RECT chart = rect;
    // An area lying wholly left of zero collapses to zero width at 0, and one wholly above zero to
    // zero height. A negative left with a positive right is kept.
    if (chart.right < 0)
        chart.left = chart.right = 0;
    if (chart.bottom < 0)
        chart.top = chart.bottom = 0;
    return chart;
}

int64_t Distance(int32_t value, int32_t base)
{
    // Widened to 64 bits because the difference of two int32 values can exceed the int32 range.
    const int64_t d = int64_t(value) - base;
    return d < 0 ? -d : d;
}

// The field of a day-record kind, or null for a kind outside 1-6.
const int32_t* DayField(const DayRecord& day, int kind, int32_t& out)
{
    if (kind < 1 || kind > 6)
        return nullptr;
    // Kinds 5 and 6 are not in byte order: 5 reads byte 24 and 6 reads byte 20. Copying the bytes
    // avoids reading the record through a pointer of another type.
    std::memcpy(&out, reinterpret_cast<const uint8_t*>(&day) + kDayFieldOffsets[kind - 1], sizeof(out));
    return &out;
}

}  // namespace kxfigure

IMPLEMENT_SERIAL(CKxMinuteFigure, CKxDrawObj, 0)

CKxMinuteFigure::CKxMinuteFigure(const RECT& rect, const RECT& inset) : CKxDrawObj(rect)
{
    const ColorItem* background = GetChartColorItem(kxfigure::kBackgroundColour);
    m_titleSet.colour = background->GetInverseColor();
    // The inset's right and bottom are distances from those edges: a rectangle 0, 0, 200, 100 with
    // inset 10, 20, 10, 5 gives the chart 10, 20, 190, 95.
    m_rcChart = kxfigure::ClampedChart(
        RECT{rect.left + inset.left, rect.top + inset.top, rect.right - inset.right, rect.bottom - inset.bottom});
    m_pPainter = std::make_unique<CCurvePainter>(this);
    AddFlags(kFigureFlag);
}

CKxMinuteFigure::CKxMinuteFigure()
{
    // Equal markers at both ends make ValueToPoint answer (-1, -1) until a real range is set.
    m_valueMax.value = kxfigure::kInvalidMarker;
    m_valueMin.value = kxfigure::kInvalidMarker;
}

CKxMinuteFigure::~CKxMinuteFigure()
{
    // The list owns its tools through raw pointers, so a tool taken out of it must be deleted by
    // whoever removes it.
    for (CDrawLineTool* tool : m_toolList)
        delete tool;
}

BOOL CKxMinuteFigure::IsKindOfOwnClass() const
{
    return IsKindOf(RUNTIME_CLASS(CKxMinuteFigure));
}

void CKxMinuteFigure::SetPainter(std::unique_ptr<CFigurePainter> painter)
{
    m_pPainter = std::move(painter);
}

void CKxMinuteFigure::SetChartRect(const RECT& rect)
{
    m_rcChart = kxfigure::ClampedChart(rect);
}

int CKxMinuteFigure::Layout(const RECT& rect, CKxView* view, int mode)
{
    // An empty rectangle asks for the positions to be recomputed in the present place; mode 2 also
    // redraws. It still reports 1.
    if (IsRectEmpty(&rect)) {
        RecalAxisScalePos();
        if (mode == 2 && m_pView)
            m_pView->RedrawObject(this);
        return 1;
    }
    // The base version is called directly, so the override below and its RecalAxisScalePos call do
    // not run on this path. The chart then takes the full rectangle, without an inset.
    const int moved = CKxDrawObj::MoveTo(&rect, view);
    if (moved)
        SetChartRect(rect);
    return moved;
}

int CKxMinuteFigure::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    // The base returns 0 for a null rectangle, which makes the dereference valid. The chart area
    // is set first so that a RecalAxisScalePos override sees the new one.
    if (moved) {
        SetChartRect(*rect);
        RecalAxisScalePos();
    }
    return moved;
}

void CKxMinuteFigure::SetDataCount(int n)
{
    m_nSlotCount = n;
    RecalAxisScalePos();
}

void CKxMinuteFigure::SetCellSize(int n)
{
    m_nCellSize = n;
    RecalAxisScalePos();
}

void CKxMinuteFigure::SetGrid(int rows, int value)
{
    m_nGridValue = value;
    m_nRowCount = rows;
    // Zero rows keep the previous cell size and avoid dividing by zero. The division is whole: a
    // height of 100 in 3 rows gives 33.
    if (rows != 0)
        m_nCellSize = (m_rcChart.bottom - m_rcChart.top) / rows;
    RecalAxisScalePos();
}

float CKxMinuteFigure::IndexToX(int index)
{
    // The slot count starts at 241 while the position list is empty, so both bounds are checked;
    // -1 means no position.
    if (index < 0 || index >= m_nSlotCount || size_t(index) >= m_pBarPos.size())
        return -1.0f;
    return m_pBarPos[size_t(index)].x;
}

int32_t CKxMinuteFigure::GetTickX(int index)
{
    // An index equal to the bar count is accepted, so there can be one tick more than there are
    // bars.
    if (index < 0 || index > m_nBarCount || size_t(index) >= m_pTickX.size())
        return -1;
    return kxpixel::TruncateOr(m_pTickX[size_t(index)], -1);
}

void CKxMinuteFigure::DrawTools(CChartDC* dc, const RECT* clip)
{
    for (CDrawLineTool* tool : m_toolList)
        tool->Draw(dc, clip);
}

double CKxMinuteFigure::SlotStep() const
{
    if (m_pBarPos.empty() || m_nSlotCount <= 1)
        return 0;
    // The slots span the width less 2, with one gap fewer than slots: a width of 242 with 241
    // slots gives a step of 1.
    return double(float(m_rcChart.right - m_rcChart.left - 2) / float(m_nSlotCount - 1));
}

POINT CKxMinuteFigure::ValueToPoint(double index, double value)
{
    const double max = m_valueMax.value;
    const double min = m_valueMin.value;
    // Without a range there is no scale, and the division below would be by zero.
    if (max == min)
        return POINT{-1, -1};
    const int32_t height = m_rcChart.bottom - m_rcChart.top;
    const double range = max - min;
    // A range below one unit puts every value on the chart bottom.
    int32_t offset = 0;
    // The offset grows upwards from the bottom: in a range of 10 to 20 on a height of 100, the
    // value 15 lies 50 above it.
    if (kxpixel::TruncateOr(range, 1) != 0)
        offset = kxpixel::Truncate((value - min) * height / range, 0, height);
    POINT point{-1, m_rcChart.bottom - offset};
    const double step = SlotStep();
    if (step != 0) {
        // The half step lets PointToIndex truncate back to the same index: with step 4 and the
        // first slot at 11, index 2 gives 10 + 11 = 21, and 21 gives 10 / 4 = 2.5, so 2. Without
        // positions x stays -1.
        const int32_t slotX = kxpixel::TruncateOr(step * (index + 0.5), -1);
        point.x = slotX == -1 ? -1 : kxpixel::TruncateOr(slotX + double(m_pBarPos[0].x), -1);
    }
    return point;
}

int32_t CKxMinuteFigure::PointToIndex(int x, int y, bool exact)
{
    // In exact mode a slot owns the pixels after the previous slot's x up to and including its
    // own: with slots at 10 and 14, x 10 belongs to index 0 and 11 to 14 belong to index 1. The
    // point must also lie inside the chart vertically, which the other mode does not check.
    if (exact) {
        int left = m_rcChart.left;
        for (int i = 0; i < m_nSlotCount && size_t(i) < m_pBarPos.size(); ++i) {
            const float slotX = m_pBarPos[size_t(i)].x;
            const int right = kxpixel::TruncateOr(slotX + 1, left);
            if (x >= left && x < right && y >= m_rcChart.top && y < m_rcChart.bottom)
                return i;
            left = kxpixel::TruncateOr(slotX, left);
        }
        return -1;
    }
    const double step = SlotStep();
    if (step <= 0)
        return -1;
    const double d = x - double(m_pBarPos[0].x);
    // Truncation goes towards zero, so points left of the first slot need the extra -1: d = -2
    // with step 4 gives -1.5 and so -1, not 0. Nothing limits the result at the upper end, so
    // callers can get an index past the last slot.
    return kxpixel::TruncateOr(d >= 0 ? d / step : d / step - 1, -1);
}

FigureValuePoint CKxMinuteFigure::PointToValue(int x, int y)
{
    const RECT plot = GetChartRect();
    const int32_t h = plot.bottom - plot.top;
    FigureValuePoint point;
    point.index = PointToIndex(x, y, false);
    // Linear from the bottom edge: with values 10 to 20 on a height of 100, a point 25 above the
    // bottom reads 12.5. A plot without height reads 0.
    point.value = h <= 0 ? 0.0
                         : m_valueMin.value + (m_valueMax.value - m_valueMin.value) * (plot.bottom - y) / h;
    return point;
}

RECT CKxMinuteFigure::GetIndexRangeRect(int from, int to)
{
    // The end is exclusive, so 3 to 6 covers slots 3, 4 and 5. An end of 0 stays 0, and the two
    // may come in either order.
    if (to > 0)
        --to;
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    RECT rect = m_rcChart;
    const float loX = IndexToX(lo);
    const float hiX = IndexToX(hi);
    // Each side gets one unit of margin but stays within the chart; a side whose index has no
    // position keeps the chart's edge.
    if (loX != -1.0f)
        rect.left = std::max(kxpixel::TruncateOr(loX - 1.0, rect.left), LONG(m_rcChart.left));
    if (hiX != -1.0f)
        rect.right = std::min(kxpixel::TruncateOr(hiX + 1.0, rect.right), LONG(m_rcChart.right));
    return rect;
}

int32_t CKxMinuteFigure::XToIndex(const BarPosition* positions, double spacing, int x)
{
    if (!positions || spacing == 0.0 || m_nBarCount <= 0)
        return -1;
    // The search starts a little before the estimated slot so that rounding cannot skip the match:
    // with spacing 4, the first slot at 10 and x at 30, it starts at 19 / 4 - 1, so 3, and finds
    // the slot at 30 as number 5.
    const int start = std::max(kxpixel::TruncateOr((x - positions[0].x - 1) / spacing - 1, 0), 0);
    if (start >= m_nBarCount)
        return -1;
    for (int i = start; i < m_nBarCount; ++i)
        if (std::fabs(double(positions[i].x) - x) <= spacing / 2)
            return positions[i].value;
    return -1;
}

void CKxMinuteFigure::SetTitle(const char* prefix)
{
    // The pane number is appended to the prefix, so "VOL" in pane 2 becomes "VOL2"; null leaves
    // the number alone.
    m_strTitle = kx::Format("%s%i", prefix ? prefix : "", int(m_pane));
}

bool CKxMinuteFigure::TitleContains(const char* text) const
{
    return text && FindText(m_strTitle, text) != std::string::npos;
}

void CKxMinuteFigure::SetIndicatorName(const char* name)
{
    // An empty name also makes CanDrawTools answer 0, which stops Draw.
    m_titleSet.text1 = name ? name : "";
}

int CKxMinuteFigure::CanDrawTools()
{
    if (!m_pView || m_pView->TestMainObjectFlags(kStateHideTools) || m_titleSet.text1.empty())
        return 0;
    return 1;
}

RECT CKxMinuteFigure::GetChartRect()
{
    // The painter's plot area takes precedence over the stored chart area, so the two can differ
    // once a painter is set.
    return m_pPainter ? m_pPainter->GetPlotRect() : m_rcChart;
}

int CKxMinuteFigure::OnTrackRect(int, int, int, int, int) { return 0; }
int CKxMinuteFigure::SetBarWidthMode(int, int) { return 0; }
int CKxMinuteFigure::FitValueRange(const SeriesValue&, const SeriesValue&) { return 0; }
int CKxMinuteFigure::OnTrackStep(int, POINT, POINT, int) { return 0; }
int32_t CKxMinuteFigure::CountIndexesBetween(int, int) { return 0; }

BOOL CKxMinuteFigure::OnLButtonDown(UINT, int, int, LPARAM)
{
    return 0;
}

BOOL CKxMinuteFigure::GetDragClipRect(RECT* out, int, int)
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!out || !window)
        return FALSE;
    *out = GetChartRect();
    // The order matters: ClientToScreen expects client pixels, so the logical rectangle is
    // converted to device units first. On FALSE the output is left untouched.
    m_pView->LPtoDPRect(out);
    window->ClientToScreen(out);
    return TRUE;
}

int CKxMinuteFigure::GetTipText(std::string& text, int, int)
{
    text.clear();
    return 0;
}

void CKxMinuteFigure::Draw(CChartDC* dc, const RECT*)
{
    if (!CanDrawTools() || !m_pPainter || !dc)
        return;
    // The checks come before BeginDraw, so each one is matched by EndDraw. The title bar's return
    // value is kept in m_nTitleEndX.
    m_pPainter->BeginDraw(dc);
    TitleBarArgs title;
    title.figure = this;
    title.title = &m_titleSet;
    m_nTitleEndX = m_pPainter->DrawTitleBar(title);
    m_pPainter->EndDraw();
}

FigureValueRect CKxMinuteFigure::RectToValues(const RECT& rect, int32_t* rangeMax, int32_t* rangeMin)
{
    FigureValueRect values{PointToValue(rect.left, rect.top), PointToValue(rect.right, rect.bottom)};
    // Either output may be null. A limit that does not fit an int32 is reported as INT32_MAX.
    if (rangeMax)
        *rangeMax = kxpixel::TruncateOr(m_valueMax.value, kxfigure::kInvalidValue);
    if (rangeMin)
        *rangeMin = kxpixel::TruncateOr(m_valueMin.value, kxfigure::kInvalidValue);
    return values;
}

RECT CKxMinuteFigure::ValuesToRect(const FigureValueRect& values)
{
    // Corners are converted separately and not reordered, and each coordinate can be -1 where
    // ValueToPoint has no answer.
    const POINT topLeft = ValueToPoint(values.topLeft.index, values.topLeft.value);
    const POINT bottomRight = ValueToPoint(values.bottomRight.index, values.bottomRight.value);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// ---------------------------------------------------------------- statistics

void CKxMinuteFigure::FindHighLow(int kind, const DayRecord* days, int from, int to, int& highIndex, int& lowIndex,
                                  int32_t& high, int32_t& low) const
{
    // Only kind 2 resets the high and only kind 3 the low. For other kinds the caller must seed
    // both, which also lets a search continue over several ranges.
    if (kind == 2)
        high = kxfigure::kMissingValue;
    if (kind == 3)
        low = kxfigure::kInvalidValue;
    if (!days)
        return;
    for (int i = from; i < to; ++i) {
        const int32_t date = days[i].date;
        // Records without a usable date are skipped, whatever their fields hold.
        if (date == kxfigure::kInvalidValue || date == kxfigure::kMissingValue || date == 0)
            continue;
        int32_t field = 0;
        if (!kxfigure::DayField(days[i], kind, field) || field == kxfigure::kInvalidValue)
            continue;
        // Two separate tests, because the first accepted value can be both the high and the low.
        // Strict comparison keeps the earliest of equal values, and an index is left unchanged if
        // nothing beats its seed.
        if (field > high) {
            high = field;
            highIndex = i;
        }
        if (field < low) {
            low = field;
            lowIndex = i;
        }
    }
}

void CKxMinuteFigure::SumDayField(int kind, const DayRecord* days, int from, int to, double& sum) const
{
    // This value means that no field was summed, which tells an empty range from a true total of
    // 0.
    sum = -2147483648.0;
    if (!days || to < from)
        return;
    // The end is inclusive here, unlike in FindHighLow, so equal bounds sum one record.
    for (int i = from; i <= to; ++i) {
        int32_t field = 0;
        if (!kxfigure::DayField(days[i], kind, field) || field == kxfigure::kInvalidValue)
            continue;
        if (sum == -2147483648.0)
            sum = 0;
        sum += field;
    }
}

int32_t CKxMinuteFigure::MaxOfRange(const int32_t* values, int from, int to, int32_t startMax, int32_t& min) const
{
    int32_t max = startMax;
    if (!values)
        return max;
    for (int i = from; i < to; ++i) {
        if (values[i] == kxfigure::kInvalidValue)
            continue;
        max = std::max(max, values[i]);
        // The minimum only ever goes down from what the caller passed in, so it must be seeded.
        // Null values leave it alone and return startMax.
        min = std::min(min, values[i]);
    }
    return max;
}

int32_t CKxMinuteFigure::MaxDeviation(const int32_t* values, int from, int to, int32_t base, int32_t start) const
{
    if (!values)
        return 0;
    // A non-zero start is the least deviation returned and counts both directions; zero takes the
    // largest value less the base. With base 100 and values 90 and 105, a start of 1 gives 10 and
    // a start of 0 gives 5.
    if (start != 0) {
        int64_t deviation = start;
        for (int i = from; i < to; ++i)
            deviation = std::max(deviation, kxfigure::Distance(values[i], base));
        return int32_t(std::min<int64_t>(deviation, INT32_MAX));
    }
    int32_t largest = 0;
    for (int i = from; i < to; ++i)
        largest = std::max(largest, values[i]);
    return int32_t(std::clamp<int64_t>(int64_t(largest) - base, INT32_MIN, INT32_MAX));
}

int32_t CKxMinuteFigure::MaxAbove(const void* records, int from, int to, int32_t base, int32_t start) const
{
    if (!records)
        return 0;
    constexpr size_t kRecordSize = 10;
    const auto field = [records](int i) {
        int32_t value = 0;
        // With a stride of 10 bytes the int32 is not aligned in every record, so it is copied out
        // rather than read in place.
        std::memcpy(&value, static_cast<const uint8_t*>(records) + size_t(i) * kRecordSize, sizeof(value));
        return value;
    };
    // The modes are the reverse of MaxDeviation: a non-zero start gives the largest field less the
    // base, while zero gives the greatest distance either way and ignores fields that are not
    // positive.
    if (start != 0) {
        int32_t largest = start;
        for (int i = from; i < to; ++i)
            largest = std::max(largest, field(i));
        return int32_t(std::clamp<int64_t>(int64_t(largest) - base, INT32_MIN, INT32_MAX));
    }
    int64_t deviation = 0;
    for (int i = from; i < to; ++i)
        if (field(i) > 0)
            deviation = std::max(deviation, kxfigure::Distance(field(i), base));
    return int32_t(std::min<int64_t>(deviation, INT32_MAX));
}

SeriesValue CKxMinuteFigure::MaxOfSeries(const SeriesValue* values, int from, int to, const SeriesValue& startMax,
                                         double& min) const
{
    double max = startMax.value;
    if (values)
        for (int i = from; i < to; ++i) {
            // Marked slots are skipped; otherwise the marker would win as the maximum.
            if (values[i].value == kxfigure::kInvalidMarker)
                continue;
            max = std::max(max, values[i].value);
            min = std::min(min, values[i].value);
        }
    return SeriesValue(max);
}

int32_t CKxMinuteFigure::CalcRowStep(int32_t range, double& step) const
{
    if (m_nRowCount > 0)
        step = double(range) / m_nRowCount;
    return range;
}

void CKxMinuteFigure::SetDisplayParams(int volumeUnit, int decimals, int limit)
{
    m_nVolumeUnit = volumeUnit;
    m_nDecimals = decimals;
    const int maximum = int8_t(GetPublicData()->m_nKLineParamLimit);
    // The cap applies only when limit is non-zero: with a maximum of 3, 5 decimals become 3, while
    // a limit of 0 keeps 5.
    if (limit != 0 && m_nDecimals > maximum)
        m_nDecimals = maximum;
}
