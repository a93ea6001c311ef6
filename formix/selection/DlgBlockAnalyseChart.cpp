/*
 * Draws a modeless window that compares how one computed column spreads over a block's members and
 * over the whole group. The constructor copies names, codes and values, finds the value range,
 * divides it into 100 buckets and counts both sets; painting then works from that copy.
 * OnInitDialog turns the size of the drawing area into pixels per percent, which the paint helpers
 * share for grid, lines and markers. A double-click on a member offers its stock to the host and
 * moves the selected bucket, which repaints the markers.
 */
#include "DlgBlockAnalyseChart.h"

#include "AlarmBlockResources.h"

#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <SharedObjects.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Text.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cmath>

namespace block_chart {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// The frame inside the drawing area.
constexpr int kLeft = 35, kTop = 20, kRight = 5, kBottom = 20;

// Adds about a tenth of headroom so the longest line stops short of the frame: 25 gives 2 + 25 + 1
// = 28. Empty histograms give 1, so the scale is never zero.
int ScaledMaximum(const std::array<int, BlockChartData::kBuckets>& counts)
{
    const int m = *std::max_element(counts.begin(), counts.end());
    return m / 10 + m + 1;
}

}  // namespace block_chart

BlockChartData::BlockChartData(const BlockAnalyseGroup& group, const StockKeyIndex& index, size_t block,
                               size_t valueIndex)
{
    // A position with no result row, or with a row too short for this column, gets hasValue false
    // and 0.0.
    const auto valueAt = [&](size_t position, Stock& stock) {
        const std::vector<double>* results = position < group.results.size() ? &group.results[position] : nullptr;
        stock.hasValue = results && valueIndex < results->size();
        stock.value = stock.hasValue ? (*results)[valueIndex] : 0.0;
    };
    // A null entry still adds a blank stock: positions found through the index are used as
    // subscripts into this vector, so it must stay parallel to group.stocks.
    for (size_t i = 0; i < group.stocks.size(); ++i) {
        Stock stock;
        if (const StockCodeInfo* info = group.stocks[i]) {
            stock.name = info->GetName();
            stock.code = info->code;
        }
        valueAt(i, stock);
        // Only real values move the range. If there are none, minimum stays above maximum and the
        // width in BucketOf is negative.
        if (stock.hasValue) {
            minimum = std::min(minimum, stock.value);
            maximum = std::max(maximum, stock.value);
        }
        stocks.push_back(std::move(stock));
    }
    // Widen the top so the largest value falls inside the last bucket.
    maximum += std::fabs(maximum) * 0.01;
    for (const Stock& stock : stocks)
        if (const int bucket = stock.hasValue ? BucketOf(stock.value) : -1; bucket >= 0)
            ++allCounts[size_t(bucket)];
    if (block < group.blocks.size())
        for (const StockCodeInfo* member : group.blocks[block].stocks) {
            // Null members and members the index does not know are left out, so the list can be
            // shorter than the block.
            const int32_t position = member ? FindStockPosition(index, *member) : -1;
            if (position < 0 || size_t(position) >= stocks.size())
                continue;
            const Stock& stock = stocks[size_t(position)];
            entries.push_back(kx::Format("%s (%.3f)", stock.name.c_str(), stock.value));
            if (const int bucket = BucketOf(stock.value); bucket >= 0)
                ++blockCounts[size_t(bucket)];
        }
    blockMaximum = block_chart::ScaledMaximum(blockCounts);
    allMaximum = block_chart::ScaledMaximum(allCounts);
}

// A bucket is one percent of the widened range and includes its lower edge. Values from 0 to 100
// widen to 101, so the width is 1.01: 50 lies at 49.5 and goes to bucket 49, 100 lies at 99.01 and
// goes to bucket 99.
int BlockChartData::BucketOf(double value) const
{
    const double width = (maximum - minimum) * 0.01;
    if (width <= 0)
        return value == minimum ? 0 : -1;  // all values alike: one bucket
    const double bucket = std::floor((value - minimum) / width);
    return bucket >= 0 && bucket < kBuckets ? int(bucket) : -1;
}

// The sign does not matter. 12345 becomes 1234.5, 123.45 and 12.345, so the result is 3.
int ChartDigitCount(double x)
{
    int count = 0;
    while (std::fabs(std::trunc(x)) >= 100) {
        x *= 0.1;
        ++count;
    }
    return count;
}

// The first row whose limit exceeds the divisor supplies the unit: 10 gives "X10", 1000 gives
// "X1千" and 100000 gives "X10万".
std::string ChartUnitLabel(int64_t divisor)
{
    static const struct {
        int64_t below;
        int64_t unit;
        const char* suffix;
    } units[] = {
        {100, 1, ""}, {1000, 100, "百"}, {10000, 1000, "千"}, {1000000, 10000, "万"}, {100000000, 1000000, "百万"},
    };
    for (const auto& unit : units)
        if (divisor < unit.below)
            return kx::Format("X%lld%s", static_cast<long long>(divisor / unit.unit), unit.suffix);
    return kx::Format("X%lld亿", static_cast<long long>(divisor / 100000000));
}

// k counts quarters of the maximum. Only the middle label can need a decimal: 11 gives "5.5",
// while 20 gives "10.0", which is cut to "10". Zeros are stripped before the point, so the zero of
// 10 itself survives.
std::string ChartCountLabel(int maximum, int k)
{
    if (k != 2)
        return kx::Format("%.0f", maximum * k * 0.25);
    std::string text = kx::Format("%.1f", maximum * 0.5);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

BEGIN_MESSAGE_MAP(CDlgBlockAnalyseChart, CQuorBaseDialog)
    ON_WM_PAINT()
    ON_CONTROL(LBN_DBLCLK, CDlgBlockAnalyseChart::kMembers, &CDlgBlockAnalyseChart::OnMembersDoubleClick)
END_MESSAGE_MAP()

CDlgBlockAnalyseChart::CDlgBlockAnalyseChart(CWnd* parent, const BlockAnalyseGroup& group, const StockKeyIndex& index,
                                             size_t block, int column)
    : CQuorBaseDialog(IDD, parent),
      m_blockName(block < group.blocks.size() ? group.blocks[block].name : std::string()),
      m_data(group, index, block, size_t(std::max(column - 2, 0)))
{
    // Block name and data are set in the initialiser list because Create leads to OnInitDialog,
    // which reads both. Name and count take columns 0 and 1, so column 2 reads value index 0.
    RegisterAlarmBlockResources();
    Create(IDD, parent);
}

BOOL CDlgBlockAnalyseChart::OnInitDialog()
{
    CQuorBaseDialog::OnInitDialog();
    SetWindowText(m_blockName.c_str());
    GetDlgItem(kArea)->GetWindowRect(&m_area);
    ScreenToClient(&m_area);
    // One bucket is m_yUnit pixels high; the 40 is the top and bottom margin together. An area 340
    // pixels high gives 3 pixels per bucket.
    m_yUnit = (m_area.Height() - 40) * 0.01;
    m_xUnit = (m_area.Width() - 35) * 0.01;
    m_members.SubclassDlgItem(kMembers, this);
    for (const std::string& entry : m_data.entries)
        m_members.AddString(entry.c_str());
    return TRUE;
}

// The window must be allocated with new, and nothing may touch a member after the delete.
void CDlgBlockAnalyseChart::PostNcDestroy()
{
    CQuorBaseDialog::PostNcDestroy();
    delete this;
}

void CDlgBlockAnalyseChart::OnMembersDoubleClick() { LocateEntry(m_members.GetCurSel()); }

// The list box row is used directly as an index into entries, so the list must keep insertion
// order. No selection arrives as -1 and is ignored.
void CDlgBlockAnalyseChart::LocateEntry(int entry)
{
    if (entry < 0 || size_t(entry) >= m_data.entries.size())
        return;
    std::string name = m_data.entries[size_t(entry)];
    // Cuts at the last " (" so that a name containing one itself stays whole. Of several stocks
    // with the same name, the first is taken.
    name = name.substr(0, name.rfind(" ("));
    name.erase(0, name.find_first_not_of(' '));
    const auto found = std::find_if(m_data.stocks.begin(), m_data.stocks.end(),
                                    [&](const BlockChartData::Stock& stock) { return stock.name == name; });
    if (found == m_data.stocks.end())
        return;
    // The record is a local, so the receiver may use the pointer only during the call. A stock
    // without a value is still offered, but the marker stays where it was.
    DragDataRecord record;
    record.stock = found->code;
    SendCompileDragData(g_msgCompileDragData, reinterpret_cast<LPARAM>(&record));
    if (!found->hasValue)
        return;
    if (const int bucket = m_data.BucketOf(found->value); bucket >= 0) {
        m_selectedBucket = bucket;
        InvalidateRect(&m_area, FALSE);
    }
}

void CDlgBlockAnalyseChart::OnPaint()
{
    CPaintDC dc(this);
    // The dialog colour is sampled once, for the label background. GetPixel returns CLR_INVALID
    // for a clipped point, and then the next paint samples again.
    if (m_background == CLR_INVALID)
        m_background = dc.GetPixel(1, 1);
    const CRect frame(m_area.left + block_chart::kLeft, m_area.top + block_chart::kTop,
                      m_area.right - block_chart::kRight, m_area.bottom - block_chart::kBottom);
    dc.FillSolidRect(&frame, block_chart::kWhite);
    dc.DrawFocusRect(&frame);
    PaintGrid(dc, frame);
    PaintLabels(dc, frame);
    // The wide green lines go first so the thin red ones stay visible on top. Each histogram has
    // its own scale, so lengths compare shapes and not counts.
    PaintHistogram(dc, frame, m_data.allCounts, m_data.allMaximum, block_chart::kGreen, 2);
    PaintHistogram(dc, frame, m_data.blockCounts, m_data.blockMaximum, block_chart::kRed, 1);
    PaintMarkers(dc, frame);
}

void CDlgBlockAnalyseChart::PaintGrid(CDC& dc, const CRect& frame) const
{
    CPen dotted(PS_DOT, 1, block_chart::kBlack);
    CPen* old = dc.SelectObject(&dotted);
    const int e = int(m_xUnit * 25);
    for (int k = 1; k <= 3; ++k) {
        dc.MoveTo(frame.left + k * e, frame.bottom);
        dc.LineTo(frame.left + k * e, frame.top);
    }
    const int o = int(m_yUnit * 10);
    for (int k = 1; k <= 9; ++k) {
        dc.MoveTo(frame.left, frame.top + k * o);
        dc.LineTo(frame.right, frame.top + k * o);
    }
    // A pen must be deselected before it is destroyed, hence the restore at the end.
    dc.SelectObject(old);
}

void CDlgBlockAnalyseChart::PaintLabels(CDC& dc, const CRect& frame) const
{
    dc.SetBkColor(m_background);
    const int e = int(m_xUnit * 25);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    for (int k : {0, 2, 4}) {
        dc.SetTextColor(block_chart::kRed);
        dc.TextOut(frame.left + k * e, frame.top - 20, ChartCountLabel(m_data.blockMaximum, k));
        dc.SetTextColor(block_chart::kGreen);
        dc.TextOut(frame.left + k * e, frame.bottom + 2, ChartCountLabel(m_data.allMaximum, k));
    }
    // The bound that needs more scaling decides for both: 1234 and -5 give two digits, so the top
    // label reads 12.3 and the unit reads "X1百".
    const int digits = std::max(ChartDigitCount(m_data.maximum), ChartDigitCount(m_data.minimum));
    const double divisor = std::pow(10.0, digits);
    const int o = int(m_yUnit * 10);
    dc.SetTextColor(block_chart::kBlack);
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    for (int k = 0; k <= 10; ++k) {
        const double value = (m_data.minimum + k * (m_data.maximum - m_data.minimum) * 0.1) / divisor;
        dc.TextOut(frame.left - 2, frame.bottom - k * o, kx::Format("%.1f", value));
    }
    dc.TextOut(frame.left - 2, m_area.bottom, ChartUnitLabel(int64_t(divisor)));
}

void CDlgBlockAnalyseChart::PaintHistogram(CDC& dc, const CRect& frame,
                                           const std::array<int, BlockChartData::kBuckets>& counts, int maximum,
                                           COLORREF colour, int width) const
{
    CPen pen(PS_SOLID, width, colour);
    CPen* old = dc.SelectObject(&pen);
    // Pixels per stock. With m_xUnit 3 and maximum 28 this is about 10.7, so a count of 25 draws
    // 267 pixels.
    const double step = maximum > 0 ? m_xUnit * 100 / maximum : 0;
    for (int k = 0; k < BlockChartData::kBuckets; ++k) {
        if (counts[size_t(k)] == 0)
            continue;
        const int y = frame.bottom - int(k * m_yUnit);
        dc.MoveTo(frame.left, y);
        dc.LineTo(frame.left + int(counts[size_t(k)] * step), y);
    }
    dc.SelectObject(old);
}

// The right strip marks the selected bucket's height, the top strip its block count and the bottom
// strip its group count. Refilling each strip in red erases the previous mark. The bucket starts
// at 0 and changes only to a result BucketOf accepted, so it fits both arrays.
void CDlgBlockAnalyseChart::PaintMarkers(CDC& dc, const CRect& frame) const
{
    const size_t bucket = size_t(m_selectedBucket);
    const int markY = m_area.bottom - (int(m_selectedBucket * m_yUnit) + 20);
    dc.FillSolidRect(frame.right, m_area.top + 18, 5, frame.bottom - (m_area.top + 18), block_chart::kRed);
    dc.FillSolidRect(frame.right, markY - 4, 5, 4, block_chart::kWhite);

    const auto markX = [&](int count, int maximum) {
        return m_area.left + 35 + (maximum > 0 ? int(count * m_xUnit * 100 / maximum) : 0);
    };
    dc.FillSolidRect(frame.left, m_area.top + 15, frame.Width(), 5, block_chart::kRed);
    dc.FillSolidRect(markX(m_data.blockCounts[bucket], m_data.blockMaximum), m_area.top + 15, 4, 5, block_chart::kWhite);
    dc.FillSolidRect(frame.left, m_area.bottom - 20, frame.Width(), 5, block_chart::kRed);
    dc.FillSolidRect(markX(m_data.allCounts[bucket], m_data.allMaximum), m_area.bottom - 20, 4, 5, block_chart::kWhite);
}
