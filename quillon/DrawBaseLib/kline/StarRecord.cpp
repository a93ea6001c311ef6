/*
 * Works out each star's values and converts between report values and pixels. ComputeStar fills
 * the records, SortStarsByX orders them, and CalcRanges then finds the value ranges that the
 * conversions and searches read. The sort has to come before CalcRanges, whose X extremes keep
 * array indexes, and before the searches, which stop at the first star too far right. Pointer
 * positions are turned into values and compared there, not in pixels. The pointer conversions use
 * the plot shrunk by kInset, while icons are placed over the full plot less one icon size.
 */
#include "StarRecord.h"

#include "FormulaTypes.h"
#include "RecordSort.h"

#include <MarketRecords.h>
#include <QuoteFieldValues.h>
#include <TradingSessions.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace starfield {

constexpr double kChangePercentCap = 11.1;
constexpr int32_t kIconSize = 16;

// Icons 91-93 plain, 94-96 selected, by colour class.
constexpr int32_t kIconPlain = 91;
constexpr int32_t kIconSelected = 94;

// The second number is the lowest int32 as a double.
bool IsDrawableValue(double v)
{
    return v != kInvalidValue && v != -2147483648.0;
}

// A span this close to zero would divide by nothing: it counts as 1.
double DrawSpan(double span)
{
    return (span > -0.000005 && span < 0.00005) ? 1.0 : span;
}

} // namespace starfield

int32_t StarRecord::GetIconIndex() const
{
    // A class out of range falls back to icon 91, even for a selected star.
    if (colourClass > 2)
        return starfield::kIconPlain;
    // A plain star of class 1 gets 92, a selected one of class 2 gets 96.
    return (IsSelected() ? starfield::kIconSelected : starfield::kIconPlain) + colourClass;
}

// Only the class, the values and the stock pointer are written, so a selected star stays selected
// when a new quote is applied. The stock is kept by pointer and must outlive the star.
void ComputeStar(StarRecord* star, const RealTimeQuote* quote, const QuoteExtra* extra, StockCodeInfo* stock,
                 uint16_t xField, uint16_t yField)
{
    if (!star || !stock)
        return;
    star->colourClass = 0;
    // A last price below the previous close gives 1, an equal one 2 and a higher one 0, which is
    // also the class without a quote.
    if (quote)
        star->colourClass = quote->last < stock->prevClose ? 1 : (quote->last == stock->prevClose ? 2 : 0);
    const int priceUnit = GetStockPriceUnit(&stock->code);
    const int decimals = GetCodeDecimals(&stock->code);
    star->xValue = GetQuoteFieldValue(quote, extra, stock, priceUnit, decimals, xField);
    star->yValue = GetQuoteFieldValue(quote, extra, stock, priceUnit, decimals, yField);
    star->stock = stock;
}

// The result points into the array, so after a new sort it may stand for another star.
StarRecord* FindStarByCode(StarRecord* stars, int32_t count, const StockCode& code)
{
    for (int32_t i = 0; stars && i < count; ++i)
        if (stars[i].stock && stars[i].stock->code == code)
            return &stars[i];
    return nullptr;
}

void MarkSelectedStar(StarRecord* stars, int32_t count, const StarRecord* selected)
{
    for (int32_t i = 0; stars && i < count; ++i) {
        stars[i].flags &= static_cast<uint8_t>(~StarRecord::kSelected);
        // The test compares addresses, not codes: selected must point into this same array. Null
        // just clears the mark everywhere. The other flag bits are kept.
        if (&stars[i] == selected)
            stars[i].flags |= StarRecord::kSelected;
    }
}

void SortStarsByX(StarRecord* stars, int32_t count)
{
    if (!stars || count < 2)
        return;
    // The sort knows the records only by size, key offset and key type, so these must follow any
    // change of StarRecord. Its last index is inclusive, unlike the one CalcRanges takes.
    RecordSortDesc desc;
    desc.base = stars;
    desc.recordSize = static_cast<int16_t>(sizeof(StarRecord));
    desc.keyOffset = static_cast<int16_t>(offsetof(StarRecord, xValue));
    desc.keyType = SortKeyDouble;
    desc.first = 0;
    desc.last = count - 1;
    SortRecordsAscending(&desc);
}

// With an inset of 8, a plot 416 pixels wide leaves 400 for the value range.
CRect StarFieldScale::GetInsetPlot() const
{
    CRect inset = m_plot;
    inset.DeflateRect(kInset, kInset);
    return inset;
}

void StarFieldScale::CalcRanges(const StarRecord* stars, int32_t count, int32_t first, int32_t last)
{
    m_xMax = m_xMin = Extreme{};
    m_yMin = m_yMax = 0;
    if (!stars || count <= 0)
        return;
    // The window runs from first up to but not including last. An invalid one means the whole
    // array: first 5 and last 3 of 10 stars become 0 and 10.
    if (first < 0 || last < 0 || last < first) {
        first = 0;
        last = count;
    }
    last = std::min(last, count);
    if (first >= last)
        return;

    // Both ends start from the first star and not from 0, so a range of high values is not
    // stretched down to zero.
    m_xMax = m_xMin = Extreme{first, stars[first].xValue};
    m_yMin = m_yMax = stars[first].yValue;
    // Y compares at the figure's decimals, so noise below them moves no end.
    const double scale = std::pow(10.0, m_decimals);
    for (int32_t i = first + 1; i < last; ++i) {
        const StarRecord& star = stars[i];
        if (star.xValue > m_xMax.value)
            m_xMax = Extreme{i, star.xValue};
        if (star.xValue < m_xMin.value)
            m_xMin = Extreme{i, star.xValue};
        // At two decimals and a maximum of 10.25, a star at 10.259 truncates to 1025 and changes
        // nothing, while 10.27 becomes the new maximum.
        const double scaledY = std::trunc(star.yValue * scale);
        if (scaledY > m_yMax * scale)
            m_yMax = star.yValue;
        if (scaledY < m_yMin * scale)
            m_yMin = star.yValue;
    }
    CapChangePercent();
    // Equal ends would leave no span to divide by: if all stars are at 5, the range becomes 5 to
    // 6.
    if (m_yMax == m_yMin)
        m_yMax = m_yMin + 1;
    if (m_xMax.value == m_xMin.value)
        m_xMax.value = m_xMin.value + 1;
}

void StarFieldScale::CapChangePercent()
{
    if (m_xField == kChangePercentField) {
        m_xMax.value = std::min(m_xMax.value, starfield::kChangePercentCap);
        m_xMin.value = std::max(m_xMin.value, -starfield::kChangePercentCap);
    }
    if (m_yField == kChangePercentField) {
        m_yMax = std::min(m_yMax, starfield::kChangePercentCap);
        m_yMin = std::max(m_yMin, -starfield::kChangePercentCap);
    }
}

void StarFieldScale::PointToValues(int32_t x, int32_t y, double* xValue, double* yValue) const
{
    const CRect plot = GetInsetPlot();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires, when the plot is smaller than its insets. Y is measured up from the bottom: with a
    // range of 0 to 100 over 400 pixels, a point 100 pixels above the bottom gives 25.
    const int32_t clampedY = std::clamp<int32_t>(y, plot.top, std::max(plot.top, plot.bottom));
    const int32_t clampedX = std::clamp<int32_t>(x, plot.left, std::max(plot.left, plot.right));
    *yValue = plot.Height() < 1 ? 0
                                : m_yMin + (m_yMax - m_yMin) * (plot.bottom - clampedY) / plot.Height();
    *xValue = plot.Width() < 1 ? 0
                               : m_xMin.value + (m_xMax.value - m_xMin.value) * (clampedX - plot.left) / plot.Width();
}

// Reverses PointToValues, cut to whole pixels. An empty X range or an X below it gives (0, 0), and
// a Y below its range gives y = 0. Values above the maximum are not clamped and land beyond the
// inset plot.
CPoint StarFieldScale::ValuesToPoint(double xValue, double yValue) const
{
    const CRect plot = GetInsetPlot();
    if (!(m_xMax.value > m_xMin.value && xValue >= m_xMin.value))
        return CPoint(0, 0);
    double y = 0;
    if (m_yMax > m_yMin && yValue >= m_yMin)
        y = plot.bottom - (yValue - m_yMin) / (m_yMax - m_yMin) * plot.Height();
    const double x = plot.left + (xValue - m_xMin.value) / (m_xMax.value - m_xMin.value) * plot.Width();
    return CPoint(static_cast<int>(x), static_cast<int>(y));
}

int32_t StarFieldScale::FindStarsNear(const StarRecord* stars, int32_t count, double xValue, double yValue,
                                      std::vector<const StarRecord*>* found) const
{
    found->clear();
    if (!stars || count <= 0)
        return 0;
    const CRect plot = GetInsetPlot();
    const double xMax = m_xMax.value;
    const double xMin = m_xMin.value;
    // The value span of 8 pixels on each axis.
    const double dx = plot.Width() > 0 ? (xMax - xMin) * kInset / plot.Width() : 0;
    // With a range of 0 to 100 over 400 pixels, 8 pixels are worth 2.
    const double dy = plot.Height() > 0 ? (m_yMax - m_yMin) * kInset / plot.Height() : 0;
    const auto within = [](double v, double low, double high) { return v >= low && v <= high; };

    for (int32_t i = 0; i < count; ++i) {
        const StarRecord& star = stars[i];
        // Stars beyond a capped 涨幅% end are drawn on that edge: find them there.
        bool onEdge = false;
        // X takes precedence: if both axes show this field, only the left and right edges are
        // tested.
        if (m_xField == kChangePercentField) {
            onEdge = within(star.yValue, yValue - 2 * dy, yValue + 2 * dy)
                     && ((within(xValue, xMax - dx, xMax + dx) && star.xValue >= xMax)
                         || (within(xValue, xMin - dx, xMin + dx) && star.xValue <= xMin));
        } else if (m_yField == kChangePercentField) {
            // With Y capped at 11.1, a star at 20.0 is drawn at the top. A pointer there reads
            // 11.1, so the plain distance test would miss the star, but this one accepts it if its
            // X is within 2 * dx.
            onEdge = within(star.xValue, xValue - 2 * dx, xValue + 2 * dx)
                     && ((within(yValue, m_yMax - 2 * dy, m_yMax + 2 * dy) && star.yValue >= m_yMax)
                         || (within(yValue, m_yMin - dy, m_yMin + dy) && star.yValue <= m_yMin));
        }
        if (onEdge)
            found->push_back(&star);
        if (star.xValue < xValue - 2 * dx)
            continue;
        // The stars ascend by X, so no later one can pass the plain test below.
        if (star.xValue > xValue + 2 * dx)
            break;
        // A star right on the edge is near by both rules: it is listed once.
        if (!onEdge && star.xValue > xValue - dx && star.xValue < xValue + dx && star.yValue > yValue - dy
            && star.yValue < yValue + dy)
            found->push_back(&star);
    }
    return static_cast<int32_t>(found->size());
}

int32_t StarFieldScale::FindStarsAt(const StarRecord* stars, int32_t count, int32_t x, int32_t y,
                                    std::vector<const StarRecord*>* found) const
{
    found->clear();
    // The test uses the full plot, so a point in the inset margin is accepted and reads as the
    // range's end value.
    if (!m_plot.PtInRect(CPoint(x, y)))
        return 0;
    double xValue = 0;
    double yValue = 0;
    PointToValues(x, y, &xValue, &yValue);
    return FindStarsNear(stars, count, xValue, yValue, found);
}

const StarRecord* StarFieldScale::FindNearestStarAt(const StarRecord* stars, int32_t count, int32_t x,
                                                    int32_t y) const
{
    std::vector<const StarRecord*> found;
    if (FindStarsAt(stars, count, x, y, &found) == 0)
        return nullptr;
    double xValue = 0;
    double yValue = 0;
    PointToValues(x, y, &xValue, &yValue);
    // Distance is measured in report values, not in pixels.
    const auto distance = [&](const StarRecord* star) {
        return std::hypot(star->yValue - yValue, star->xValue - xValue);
    };
    // min_element keeps the first of equal distances.
    return *std::min_element(found.begin(), found.end(),
                             [&](const StarRecord* a, const StarRecord* b) { return distance(a) < distance(b); });
}

CPoint StarFieldScale::StepCursor(CPoint cursor, uint32_t key, bool shift) const
{
    // These are the Windows virtual key codes from VK_END to VK_DOWN.
    enum : uint32_t { kEnd = 35, kHome = 36, kLeft = 37, kUp = 38, kRight = 39, kDown = 40 };
    const CRect plot = GetInsetPlot();
    const int32_t step = shift ? 80 : 1;
    switch (key) {
    case kEnd: cursor.x = plot.right; break;
    case kHome: cursor.x = plot.left; break;
    case kLeft: cursor.x -= step; break;
    case kRight: cursor.x += step; break;
    case kUp: cursor.y -= step; break;
    case kDown: cursor.y += step; break;
    // Other keys return the cursor as it came, without clamping.
    default: return cursor;
    }
    // With the left edge at 8, a shifted left step from 50 gives -30 and ends at 8.
    cursor.x = std::clamp<int32_t>(cursor.x, plot.left, std::max(plot.left, plot.right));
    cursor.y = std::clamp<int32_t>(cursor.y, plot.top, std::max(plot.top, plot.bottom));
    return cursor;
}

bool StarFieldScale::StarIconOrigin(const StarRecord& star, CPoint* origin) const
{
    // The :: is needed because the member of the same name hides the free function. The full plot
    // is passed, not the inset one.
    return ::StarIconOrigin(star, m_plot, m_xMin.value, m_xMax.value, m_yMin, m_yMax, origin);
}

bool StarIconOrigin(const StarRecord& star, const CRect& plot, double xMin, double xMax, double yMin, double yMax,
                    CPoint* origin)
{
    // A star lacking a value on either axis has no place; origin is then left untouched.
    if (!starfield::IsDrawableValue(star.xValue) || !starfield::IsDrawableValue(star.yValue))
        return false;
    const double xSpan = starfield::DrawSpan(xMax - xMin);
    const double ySpan = starfield::DrawSpan(yMax - yMin);
    const int32_t half = starfield::kIconSize / 2;
    // x and y are the icon's centre until the end. In a plot 216 high from 0, with a range of 0 to
    // 10, the value 5 gives 216 - 100 - 8 = 108 and an origin of 100. The minimum and maximum give
    // origins 200 and 0, so the icon stays wholly inside.
    int32_t y = plot.bottom - static_cast<int32_t>((star.yValue - yMin) / ySpan * (plot.Height() - starfield::kIconSize))
                - half;
    y = std::max<int32_t>(y, plot.top);
    int32_t x = static_cast<int32_t>((star.xValue - xMin) / xSpan * (plot.Width() - starfield::kIconSize)) + plot.left
                + half;
    // The centre is what gets clamped, so a star beyond the range lies half outside: in a plot 416
    // wide from 0, a value far above the maximum gets centre 416 and origin 408.
    x = std::max<int32_t>(x, plot.left);
    *origin = CPoint(std::min<int32_t>(x, plot.right) - half, std::min<int32_t>(y, plot.bottom) - half);
    return true;
}
