/*
 * Draws an index's minute prices, average line and lead sticks on an axis centred on the previous
 * close. OnUpdate turns the largest distance from the close into a half range, RecalAxisScalePos
 * picks an even number of rows, and UpdateRowStep joins the two whenever either changes. Draw then
 * uses the row step for the axis and the lines alike. The data arrays are kept as pointers, so
 * they must stay valid until the next update replaces them. The serial for information requests is
 * independent of the figure and shared by the whole module.
 */
#include "MajorIndexTrend.h"

#include <ChartDC.h>
#include <CurvePainter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <SettingsLogs.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

enum IndexTrendColourItem : int {
    kIndexRise = 9,
    kIndexFall = 10,
    kIndexPriceLine = 30,
    kIndexAverageLine = 32,
};

constexpr uint32_t kIndexFigureStyle = 0x4700;
constexpr int kIndexFigureKind = 2;
constexpr int kIndexZoomLevel = 2;
constexpr int kIndexAxisSide = 1;
constexpr int32_t kIndexAxisTextWidth = 20;
// The tallest lead stick fills half the plot.
constexpr int32_t kLeadStickMaximum = 200;
// The grid row height the value axis aims at.
constexpr int32_t kIndexRowPixels = 50;
// A minute without a value; it must not stretch the scale.
constexpr int32_t kNoMinuteValue = 0x7FFFFFFF;

uint8_t g_informationSerial = 0;

void LogIndexTrendFailure(const char* where)
{
    WriteErrorLog(where, int(std::strlen(where)));
}

}  // namespace

// A close of 3000000 and a distance of 45000 give 150 hundredths of a percent, which is no whole
// percent, so the range becomes 2 percent, or 60000. A distance of 60000 gives 200 and is returned
// as it is. The products are formed in 64 bits, since a distance times 10000 soon exceeds 32.
double IndexHalfRange(int32_t prevClose, int32_t maxDeviation)
{
    const int64_t distance = maxDeviation;
    if (prevClose == 0 || distance * 10000 / prevClose % 100 == 0)
        return double(maxDeviation);
    const int64_t percents = 1 - distance * -100 / prevClose;
    return double(prevClose) * double(percents) * 0.01;
}

int AdvanceInformationSerial(int step)
{
    // The cast back to 8 bits does the wrapping: 255 plus 1 gives 0.
    g_informationSerial = uint8_t(g_informationSerial + step);
    return g_informationSerial;
}

int GetInformationSerial()
{
    return g_informationSerial;
}

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend(const RECT& rect, const RECT& inset, uint32_t painterFlags)
    : CDrawTechKLine(rect, nullptr, -1, kIndexZoomLevel)
{
    (void)inset;  // the painter lays out its plot inside the figure itself
    m_nFigureKind = kIndexFigureKind;
    CFigurePainter* painter = GetPainter();
    if (AxisMetrics* metrics = painter->GetAxisMetrics(kIndexAxisSide)) {
        metrics->second = kIndexAxisTextWidth;
        metrics->third = kIndexAxisTextWidth;
    }
    painter->m_dwStyle |= painterFlags | kIndexFigureStyle;
    // A virtual call made by the base constructor cannot reach this class's override, so the
    // layout is run from here, after the axis metrics and the style have been set.
    RecalAxisScalePos();
    SetTitle("[大盘-分时走势]");
}

CDrawTMajorIndexTrend::~CDrawTMajorIndexTrend() = default;

void CDrawTMajorIndexTrend::Serialize(CArchive& ar)
{
    (void)ar;  // rebuilt by its region, never stored
}

void CDrawTMajorIndexTrend::SetIndicatorName(const char* name)
{
    (void)name;
}

void CDrawTMajorIndexTrend::OnUpdate(const FigureUpdate& update, CKxView* view)
{
    try {
        ApplyUpdate(update, view);
    } catch (const std::exception&) {
        LogIndexTrendFailure("void CDrawTMajorIndexTrend::OnUpdate(void* pNewData, CKxView* pView)");
    }
}

// Starts from the distance already in force, so the scale can widen but not shrink between resets,
// and reads only the slots from firstChanged on. Differences are taken in 64 bits because two
// 32-bit values can lie further apart than 32 bits can hold; the result is capped to fit again.
int32_t CDrawTMajorIndexTrend::LargestDeviation(const FigureUpdate& update, int32_t atLeast) const
{
    int64_t largest = atLeast;
    for (int32_t i = std::max(0, update.firstChanged); i < m_nCount; ++i) {
        if (m_pRecords && m_pRecords[i].price > 0 && m_pRecords[i].price != kNoMinuteValue)
            largest = std::max<int64_t>(largest, std::llabs(int64_t(m_pRecords[i].price) - m_nPrevClose));
        if (m_pAverageLine)
            largest = std::max<int64_t>(largest, std::llabs(int64_t(m_pAverageLine[i]) - m_nPrevClose));
    }
    return int32_t(std::min<int64_t>(largest, INT32_MAX));
}

void CDrawTMajorIndexTrend::ApplyUpdate(const FigureUpdate& update, CKxView* view)
{
    m_nCount = update.count;
    // An empty update is what resets the scale: the deviation returns to 0 and the array pointers
    // are dropped, while the previous close is kept.
    if (m_nCount == 0) {
        m_nMaxDeviation = 0;
        m_dHalfRange = 0.0;
        m_pRecords = nullptr;
        m_pAverageLine = nullptr;
        m_pLeadSticks = nullptr;
        return;
    }
    m_pRecords = update.Array<MinuteRecord>(0);
    m_pAverageLine = update.Array<int32_t>(1);
    m_pLeadSticks = update.Array<int32_t>(2);
    // Both old values are needed, as a new previous close moves the axis even when the deviation
    // stays the same.
    const int32_t oldDeviation = m_nMaxDeviation;
    const int32_t oldPrevClose = m_nPrevClose;
    m_nPrevClose = update.base;
    m_nMaxDeviation = LargestDeviation(update, oldDeviation);
    if (m_nMaxDeviation == oldDeviation && m_nPrevClose == oldPrevClose) {
        // The scale holds: only the lines change.
        InvalidateRect(GetPainter()->GetPlotRect());
        if (view)
            view->RedrawObject(this);
        return;
    }
    m_dHalfRange = IndexHalfRange(m_nPrevClose, m_nMaxDeviation);
    // The widened range is stored back as the deviation. Once 45000 has become 60000, a later
    // distance of 50000 changes nothing, and the update takes the short path above.
    if (m_nPrevClose != 0)
        m_nMaxDeviation = int32_t(m_dHalfRange);
    UpdateRowStep();
    RECT whole = m_rect;
    whole.top = 0;
    InvalidateRect(whole);
    if (view)
        view->RedrawObject(this);
}

void CDrawTMajorIndexTrend::UpdateRowStep()
{
    // Until a layout has set the rows there is nothing to divide by. A half range of 60000 over 6
    // rows gives a step of 20000.
    if (m_nRowCount > 0)
        m_dRowStep = m_dHalfRange * 2 / m_nRowCount;
}

void CDrawTMajorIndexTrend::RecalAxisScalePos()
{
    try {
        CDrawTechKLine::RecalAxisScalePos();
        // An even row count puts the previous close, the middle of the
        // axis, on a grid line; laying out again settles at once.
        const RECT plot = GetPainter()->GetPlotRect();
        // Counting pairs of rows and doubling them keeps the number even and at least 2: a plot of
        // 330 pixels holds 3 pairs, so 6 rows.
        const int32_t rows = 2 * std::max(1, int32_t(plot.bottom - plot.top) / (2 * kIndexRowPixels));
        if (plot.bottom > plot.top && rows != m_nRowCount) {
            SetFixedRows(rows);
            return;
        }
        if (m_nSlotCount != 0)
            UpdateRowStep();
    } catch (const std::exception&) {
        LogIndexTrendFailure("void CDrawTMajorIndexTrend::RecalAxisScalePos()");
    }
}

void CDrawTMajorIndexTrend::Draw(CChartDC* dc, const RECT* clip)
{
    if (m_nRowCount < 1 || m_nSlotCount < 1 || !dc)
        return;
    auto* painter = static_cast<CCurvePainter*>(GetPainter());
    const int32_t first = GetFirstVisible();
    // The count has to fit the bars, the slots, the data and the positions, the last three counted
    // from the first visible slot. It turns negative when that slot lies beyond the data, hence
    // the clamp to 0 below.
    const int32_t available =
        std::min({m_nBarCount, m_nSlotCount - first, m_nCount - first, int32_t(m_pBarPos.size()) - first});
    const int32_t shown = std::max(0, ReplayShownCount(*this, available));
    // Six rows of 20000 reach 60000 to either side of the previous close. The same top and bottom
    // go to the axis and to the lines, which keeps the two in agreement.
    const double halfAxis = (m_nRowCount / 2) * m_dRowStep;
    const int32_t top = int32_t(m_nPrevClose + halfAxis + 0.5);
    const int32_t bottom = int32_t(m_nPrevClose - halfAxis + 0.5);

    painter->BeginDraw(dc);
    painter->SetValueRange(bottom, top, m_dRowStep, m_nPrevClose, m_nVolumeUnit, m_nDecimals, 0);
    painter->DrawGrid();
    painter->DrawAxes();
    if (shown > 0) {
        const RECT plot = painter->GetPlotRect();
        // This copy stays in device coordinates for the sticks and the average line; the price
        // line shifts a second copy.
        const std::vector<BarPosition> device(m_pBarPos.begin() + first, m_pBarPos.begin() + first + shown);
        if (m_pRecords) {
            // The trend line takes positions from the plot's left.
            std::vector<BarPosition> relative = device;
            for (BarPosition& position : relative)
                position.x -= float(plot.left);
            painter->DrawTrendLine(TrendLineArgs{0, relative.data(), m_pRecords + first, shown, top, bottom,
                                                 GetChartColorItem(kIndexPriceLine), false});
        }
        if (m_pLeadSticks)
            painter->DrawCentredSticks(CentredStickArgs{device.data(), m_pLeadSticks + first, shown,
                                                        kLeadStickMaximum, GetChartColorItem(kIndexRise),
                                                        GetChartColorItem(kIndexFall)});
        if (m_pAverageLine)
            painter->DrawCurve(CurveArgs{0, device.data(), m_pAverageLine + first, shown, top, bottom,
                                         GetChartColorItem(kIndexAverageLine)});
    }
    if (auto* region = static_cast<CKxBase*>(GetData()))
        region->DrawFigureTitle(painter, nullptr);
    painter->EndDraw();
    DrawTools(dc, clip);
}
