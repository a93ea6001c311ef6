/*
 * Draws the panes of the minute chart: the price pane with its average and overlay curves, the
 * volume pane, and three lower indicators on a common base. Data enters through Update, which
 * takes arrays and a slot count from a FigureUpdate, works out the value range and asks the view
 * for a redraw; Draw then turns that state into painter calls. Apart from open interest, which is
 * copied, the panes keep pointers into the caller's arrays, so these must stay in place until the
 * next Update. The visible window and a running replay limit what is drawn, and two values are
 * shared across charts: the largest volume maximum and the selected overlay line.
 */
#include "MinuteFigures.h"

#include "TrendLineMap.h"

#include <ChartDC.h>
#include <CurvePainter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MarketRecords.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

// Colour items of the minute panes.
enum MinuteColourItem : int {
    kMinuteBackground = 4,
    kMinuteRise = 9,
    kMinuteFall = 10,
    kMinuteDifference = 16,
    kMinuteVolumeAxisText = 25,
    kMinuteRatioAxisText = 26,
    kMinuteForceAxisText = 27,
    kMinutePriceLine = 30,
    kMinuteAverageLine = 32,
    kMinuteVolumeFall = 33,
    kMinuteVolumeRise = 34,
    kMinuteRatioLine = 35,
    kMinuteBuyLine = 38,
    kMinuteSellLine = 39,
};

constexpr uint32_t kPriceFigureStyle = 0x4700;
constexpr uint32_t kVolumeFigureStyle = 0x24000;
// This bit is already part of kVolumeFigureStyle (0x24000 is 0x20000 plus 0x4000), so a volume
// pane draws its title text unless the bit is later cleared from its painter's style.
constexpr uint32_t kVolumeTitleStyle = 0x20000;
constexpr uint32_t kIndicatorFigureStyle = 0x4000;
constexpr int kFigureZoomLevel = 2;
// The grid row height the price pane aims at.
constexpr int32_t kPriceRowPixels = 50;

// Largest axis maximum that a volume pane has reached in this process. CDrawTVolume::Update raises
// it and nothing lowers it, so it outlives the pane that set it.
std::atomic<int32_t> g_largestMinuteVolume{0};

// The visible minutes' positions, in device units.
std::vector<BarPosition> MinuteDevicePositions(const CKxMinuteFigure& figure, int first, int count)
{
    // With 241 positions, first 200 and count 100, the result holds 41 entries; a first past the
    // end gives an empty vector. The result can therefore be shorter than count, which is why
    // callers pass its size on to the painter. Neither first nor count may be negative.
    const int available = std::max(0, int(figure.m_pBarPos.size()) - first);
    const auto begin = figure.m_pBarPos.begin() + std::min<ptrdiff_t>(first, ptrdiff_t(figure.m_pBarPos.size()));
    return std::vector<BarPosition>(begin, begin + std::min(count, available));
}

// The cast is unchecked and holds only for figures whose painter is a CCurvePainter. A null
// painter stays null, which the Draw methods of the price, overlay and volume panes test for.
CCurvePainter* CurveOf(const CKxMinuteFigure& figure)
{
    return static_cast<CCurvePainter*>(figure.GetPainter());
}

void SetAxisTextColour(CFigurePainter& painter, int item)
{
    *painter.m_ppScaleTextColor = GetChartColorItem(item);
}

void RedrawFigure(CKxView* view, CKxBase* figure)
{
    if (view)
        view->RedrawObject(figure);
}

}  // namespace

int32_t ReplayShownCount(const CDrawTechKLine& figure, int32_t count)
{
    // A replay starts at the first minute: its steps are the minutes revealed.
    if (!figure.IsReplayActive())
        return count;
    // Steps count from the first minute of the day, while count starts at the first visible one.
    // With 30 steps and first visible slot 10, 20 minutes show; with 5 steps none do, since the
    // difference is held at 0.
    return std::min(count, std::max(figure.GetReplaySteps() - figure.GetFirstVisible(), 0));
}

// ---------------------------------------------------------------- price pane

IMPLEMENT_DYNCREATE(CDrawTStockTrend, CDrawTechKLine)

CDrawTStockTrend::CDrawTStockTrend() : CDrawTStockTrend(RECT{}, nullptr, 0) {}

CDrawTStockTrend::CDrawTStockTrend(const RECT& rect, OverlayStock* stock, uint32_t painterStyle)
    : CDrawTechKLine(rect, stock, -1, kFigureZoomLevel)
{
    GetPainter()->m_dwStyle |= kPriceFigureStyle | painterStyle;
    // The base version is named explicitly, so this class's own override, which fixes the grid
    // rows and rescales, does not run during construction.
    CDrawTechKLine::RecalAxisScalePos();
    SetTitle("[分时走势]");
}

CDrawTStockTrend::~CDrawTStockTrend() = default;

// Sets the highlight only while the view is both active and inside a splitter, and clears it
// otherwise, so it has to be called again when either state changes. The right edge is
// m_nTitleEndX, which the price pane's Draw stores after drawing the title; the highlight thus
// follows the title as last drawn.
void HighlightWhileActiveSplitPane(CKxMinuteFigure* priceFigure, CKxView* view)
{
    CFigurePainter* painter = priceFigure ? priceFigure->GetPainter() : nullptr;
    if (!painter || !view)
        return;
    if (!view->IsActiveView() || !view->IsInSplitter()) {
        painter->ClearHighlight();
        return;
    }
    const RECT inner = priceFigure->m_rcChart;
    painter->SetHighlight(inner.left - 1, inner.top, priceFigure->m_nTitleEndX, inner.bottom, priceFigure, 0);
}

void CDrawTStockTrend::SetPriceFormat(float priceUnit, int32_t decimals)
{
    // A unit of zero or less becomes 1, so TrendHalfRange gets a positive unit.
    m_fPriceUnit = priceUnit > 0 ? priceUnit : 1.0f;
    m_nDecimals = decimals;
}

int32_t CDrawTStockTrend::HalfHeight() const
{
    // Integer division drops the odd pixel: a plot 301 high gives 150. An empty plot gives 0,
    // which RecalcScale has to allow for.
    const RECT plot = GetPainter()->GetPlotRect();
    return (plot.bottom - plot.top) / 2;
}

// Derives the half range from the data, then the value of one pixel, and last the axis ends. In
// data mode a half range of 300 over 150 pixels gives a step of 2.0; in the other modes the step
// comes from the scale's ratio. Without a scale object the data mode applies, so the ratio is read
// only when m_pScale exists.
void CDrawTStockTrend::RecalcScale()
{
    const TrendPriceData data{m_pPrices, m_pAverages, m_nMinuteCount, m_nBasePrice, m_nHigh, m_nLow};
    const int32_t halfHeight = HalfHeight();
    m_nHalfRange = TrendHalfRange(data, halfHeight, m_fPriceUnit, m_nDecimals);
    const uint8_t mode = m_pScale ? m_pScale->mode : uint8_t(kTrendScaleFromData);
    if (mode == kTrendScaleHeldRatio)
        m_nHalfRange = ApplyHeldRatio(m_nHalfRange, m_nBasePrice, m_pScale->ratio);
    if (mode == kTrendScaleFromData)
        m_dPixelStep = halfHeight > 0 ? double(m_nHalfRange) / halfHeight : 0;
    else
        m_dPixelStep = TrendRatioStep(m_nBasePrice, m_pScale->ratio, halfHeight);
    // GetValueRange reads m_dPixelStep, so the axis ends can be taken only after the step is set.
    const TrendValueRange range = GetValueRange();
    m_valueMax.value = range.top;
    m_valueMin.value = range.bottom;
}

TrendValueRange CDrawTStockTrend::GetValueRange() const
{
    return SymmetricTrendRange(m_nBasePrice, HalfHeight(), m_dPixelStep);
}

void CDrawTStockTrend::Update(const FigureUpdate& update, CKxView* view)
{
    m_nMinuteCount = update.count;
    // The order of the arrays is fixed: prices, averages, then the map of overlay lines. The
    // averages and the lines may be null, in which case Draw leaves them out.
    m_pPrices = update.Array<MinuteRecord>(0);
    m_pAverages = update.Array<int32_t>(1);
    m_pOverlayLines = update.Array<TrendLineMap>(2);
    m_nBasePrice = update.base;
    // A high or low that is not positive counts as missing and the base price stands in for it, so
    // a zero does not enter the range as if it were a price.
    m_nHigh = update.high > 0 ? update.high : update.base;
    m_nLow = update.low > 0 ? update.low : update.base;
    RecalcScale();
    RedrawFigure(view, this);
}

void CDrawTStockTrend::RecalAxisScalePos()
{
    CDrawTechKLine::RecalAxisScalePos();
    // An even row count puts the previous close, the middle of the
    // symmetric axis, on a grid line; laying out again settles at once.
    const RECT plot = GetPainter()->GetPlotRect();
    // A plot 420 high gives 420 / 100 = 4, so 8 rows; one 90 high gives 0, raised to 1, so 2 rows.
    // Doubling after the division is what keeps the count even.
    const int32_t rows = 2 * std::max(1, int32_t(plot.bottom - plot.top) / (2 * kPriceRowPixels));
    if (plot.bottom > plot.top && rows != m_nRowCount) {
        // The scale is left to the pass in which the row count already matches. Without that
        // comparison every layout would fix the rows again.
        SetFixedRows(rows);
        return;
    }
    // With neither minutes nor a base price there is nothing to centre the axis on, and the old
    // range stays.
    if (m_nMinuteCount > 0 || m_nBasePrice > 0)
        RecalcScale();
}

namespace {

// Copies a value unless it is the record's marker for "not set". The marker is converted to the
// field's own type first, so one constant serves both the double step and the integer fields, and
// a caller can change some fields and leave the rest.
template <typename T>
void TakeValid(T& field, T value)
{
    if (value != T(MinuteScaleRecord::kInvalid))
        field = value;
}

}  // namespace

// With store at 0 the figure fills the record, otherwise it takes the record's valid fields; the
// result is 0 only for a null record. The field countOrMaximum holds the minute count here but the
// axis maximum in CDrawTVolume::ExchangeScale, so a record filled by one kind of pane does not fit
// the other.
int CDrawTStockTrend::ExchangeScale(void* scale, int store)
{
    auto* record = static_cast<MinuteScaleRecord*>(scale);
    if (!record)
        return 0;
    if (!store) {
        *record = MinuteScaleRecord{m_dPixelStep, m_nHalfRange, m_nMinuteCount};
        return 1;
    }
    TakeValid(m_dPixelStep, record->step);
    TakeValid(m_nHalfRange, record->halfRange);
    TakeValid(m_nMinuteCount, record->countOrMaximum);
    // The axis ends follow from the step just taken. Calling RecalcScale instead would derive the
    // step again and discard the stored one. For the same reason the stored step lasts only until
    // the next Update or layout that rescales.
    const TrendValueRange range = GetValueRange();
    m_valueMax.value = range.top;
    m_valueMin.value = range.bottom;
    RedrawFigure(m_pView, this);
    return 1;
}

std::vector<BarPosition> CDrawTStockTrend::DevicePositions(int count) const
{
    return MinuteDevicePositions(*this, GetFirstVisible(), count);
}

void CDrawTStockTrend::Draw(CChartDC* dc, const RECT* clip)
{
    CCurvePainter* painter = CurveOf(*this);
    const RECT plot = painter ? painter->GetPlotRect() : RECT{};
    if (!dc || !painter || m_nMode == 0 || plot.right <= plot.left || plot.bottom <= plot.top || m_pBarPos.empty())
        return;
    const int count = ReplayShownCount(*this, std::min(m_nMinuteCount, GetVisibleCount()));
    const TrendValueRange range = GetValueRange();
    painter->SetValueRange(range.bottom, range.top, -1.0, m_nBasePrice, int32_t(m_fPriceUnit), m_nDecimals, -1);
    painter->BeginDraw(dc);
    painter->DrawGrid();
    painter->DrawAxes();
    // The positions start at the first visible slot, so each value array below is moved on by
    // GetFirstVisible() to keep value and position paired.
    const std::vector<BarPosition> device = DevicePositions(count);
    if (m_pOverlayLines) {
        for (const auto& [key, line] : *m_pOverlayLines) {
            const int lineCount = std::min<int>(line->Count(), int(device.size()));
            if (line->Values() && lineCount > 0)
                painter->DrawCurve(CurveArgs{0, device.data(), line->Values() + GetFirstVisible(), lineCount,
                                             range.top, range.bottom, const_cast<ColorItem*>(line->Colour())});
        }
    }
    if (m_pAverages && count > 0)
        painter->DrawCurve(CurveArgs{0, device.data(), m_pAverages + GetFirstVisible(), int(device.size()), range.top,
                                     range.bottom, GetChartColorItem(kMinuteAverageLine)});
    if (m_pPrices && count > 0) {
        // The trend line takes positions from the plot's left.
        std::vector<BarPosition> relative = device;
        // DrawCurve takes device positions, so the shift is made on a copy: with the plot's left
        // at 60, an x of 75 becomes 15.
        for (BarPosition& position : relative)
            position.x -= float(plot.left);
        TrendLineArgs line{0, relative.data(), m_pPrices + GetFirstVisible(), int(relative.size()), range.top,
                           range.bottom, GetChartColorItem(kMinutePriceLine), false};
        painter->DrawTrendLine(line);
    }
    // The title's end bounds the pane's highlight.
    if (m_pTitleOwner)
        m_nTitleEndX = m_pTitleOwner->DrawFigureTitle(painter, nullptr);
    painter->EndDraw();
    DrawTools(dc, clip);
}

// ---------------------------------------------------------------- overlay

CDrawTOverlay::CDrawTOverlay(const RECT& rect, OverlayStock* stock, int32_t lineId, const std::string& name)
    : CDrawTStockTrend(rect, stock, 0), m_nLineId(lineId), m_strName(name)
{
    SetTitle((GetPainter()->m_dwStyle & 0x400000) ? "[TICK图]" : "[分时走势]");
}

const ColorItem* CDrawTOverlay::GetLineColour() const
{
    return GetTrendLineColour(m_nLineId + 7);
}

// One selection for all overlays in the process: lines with the same id in different charts are
// marked together. The start value -1 marks none, as long as line ids are not negative.
int32_t CDrawTOverlay::s_selectedLine = -1;

// Packs a label's horizontal extent into one number, left in the low half and width in the high
// half: left 120 and width 60 give 0x003C0078. Negative values become 0, and a width of 0 means no
// label, which LabelHolds rejects. Values above 65535 lose their upper bits.
uint32_t CDrawTOverlay::PackLabel(int left, int width)
{
    return uint32_t(uint16_t(std::max(left, 0))) | uint32_t(uint16_t(std::max(width, 0))) << 16;
}

// For a label at left 120 with width 60, x from 120 to 179 hits. The right edge is excluded, so
// labels that touch do not both claim a point; the lower edge of the strip is included.
bool CDrawTOverlay::LabelHolds(int x, int y, uint32_t label) const
{
    constexpr int kLabelStripHeight = 20;
    const int left = int(label & 0xFFFF);
    const int width = int(label >> 16);
    const RECT plot = GetPainter()->GetPlotRect();
    return width > 0 && x >= left && x < left + width && y >= plot.top && y <= plot.top + kLabelStripHeight;
}

// Returns true when the point hit this overlay's label and the line was selected, so a caller
// trying several overlays can stop at the first true.
bool CDrawTOverlay::SelectByLabel(int x, int y, uint32_t label, CKxView* view)
{
    if (!LabelHolds(x, y, label))
        return false;
    SelectLine(m_nLineId);
    RedrawFigure(view, this);
    return true;
}

void CDrawTOverlay::Draw(CChartDC* dc, const RECT*)
{
    // Only the curve, in the price pane's frame: the pane draws the grid,
    // the axes and the title line with the overlays' names.
    CCurvePainter* painter = CurveOf(*this);
    const RECT plot = painter ? painter->GetPlotRect() : RECT{};
    const int count = ReplayShownCount(*this, std::min(m_nMinuteCount, GetVisibleCount()));
    if (!dc || !painter || !m_pPrices || count <= 0 || plot.right <= plot.left || m_pBarPos.empty())
        return;
    // The range is built from the overlay's own base price and step, which puts its base in the
    // middle of the plot. Securities at quite different price levels can therefore share one
    // frame.
    const TrendValueRange range = GetValueRange();
    painter->SetValueRange(range.bottom, range.top, -1.0, m_nBasePrice, int32_t(m_fPriceUnit), m_nDecimals, -1);
    painter->BeginDraw(dc);
    std::vector<BarPosition> relative = DevicePositions(count);
    for (BarPosition& position : relative)
        position.x -= float(plot.left);
    TrendLineArgs line{0, relative.data(), m_pPrices + GetFirstVisible(), int(relative.size()), range.top,
                       range.bottom, const_cast<ColorItem*>(GetLineColour()), m_nLineId == s_selectedLine};
    painter->DrawTrendLine(line);
    painter->EndDraw();
}

// ---------------------------------------------------------------- volume pane

IMPLEMENT_DYNCREATE(CDrawTVolume, CDrawTechKLine)

CDrawTVolume::CDrawTVolume() : CDrawTVolume(RECT{}, nullptr, 0) {}

CDrawTVolume::CDrawTVolume(const RECT& rect, OverlayStock* stock, uint32_t painterStyle)
    : CDrawTechKLine(rect, stock, -1, kFigureZoomLevel)
{
    GetPainter()->m_dwStyle |= kVolumeFigureStyle | painterStyle;
    SetAxisTextColour(*GetPainter(), kMinuteVolumeAxisText);
    m_nVolumeUnit = 1;
    m_nDecimals = 0;
    SetTitle("[分时成交量]");
}

int32_t CDrawTVolume::LargestMaximum()
{
    return g_largestMinuteVolume.load();
}

const char* CDrawTVolume::GetVolumeTitle() const
{
    return MarketType::ClassOf(m_marketType) == MarketType::Forex ? "跳动量   " : "成交量   ";
}

void CDrawTVolume::Update(const FigureUpdate& update, CKxView* view)
{
    m_nCount = update.count;
    m_pVolumes = update.Array<int32_t>(0);
    // The direction array is optional: an update with a single array leaves it null, and the
    // sticks are then drawn without it.
    m_pDirections = update.arrayCount >= 2 ? update.Array<MinuteRecord>(1) : nullptr;
    int32_t ignoredMin = 0;
    // When firstChanged is not 0, only the slots from there on are scanned and the present axis
    // maximum is the starting value. The maximum passed on to CalcRowStep can then grow but not
    // shrink, even if a tall slot became smaller; an update with firstChanged 0 starts from 0 and
    // can bring the axis down.
    const int32_t start = update.firstChanged != 0 ? int32_t(m_valueMax.value) : 0;
    const int32_t from = update.firstChanged != 0 ? update.firstChanged : 0;
    m_valueMax.value = m_nCount > 0 ? MaxOfRange(m_pVolumes, from, m_nCount, start, ignoredMin) : 0;
    m_valueMin.value = 0;
    double step = 0;
    // CalcRowStep returns the axis maximum to use and gives the row step through its second
    // argument, so the stored maximum may differ from the largest volume.
    m_valueMax.value = CalcRowStep(int32_t(m_valueMax.value), step);
    m_dRowStep = step;
    int32_t largest = g_largestMinuteVolume.load();
    // A failed exchange reloads largest, so the test is made again with the current value. If this
    // pane has 1000 and another thread raises 800 to 1200 in between, the loop ends without
    // lowering it. The weak form may also fail for no reason, which the loop absorbs.
    while (int32_t(m_valueMax.value) > largest && !g_largestMinuteVolume.compare_exchange_weak(largest, int32_t(m_valueMax.value)))
        ;
    RedrawFigure(view, this);
}

int CDrawTVolume::ExchangeScale(void* scale, int store)
{
    auto* record = static_cast<MinuteScaleRecord*>(scale);
    if (!record)
        return 0;
    if (!store) {
        // Only this field is written; the step and half range in the record keep what the caller
        // put there.
        record->countOrMaximum = int32_t(m_valueMax.value);
        return 1;
    }
    if (record->countOrMaximum != MinuteScaleRecord::kInvalid)
        m_valueMax.value = record->countOrMaximum;
    RedrawFigure(m_pView, this);
    return 1;
}

void CDrawTVolume::Draw(CChartDC* dc, const RECT* clip)
{
    CCurvePainter* painter = CurveOf(*this);
    if (!dc || !painter || m_nMode == 0)
        return;
    painter->SetValueRange(m_valueMin.value, m_valueMax.value, m_dRowStep, 0, m_nVolumeUnit, m_nDecimals, -1);
    painter->BeginDraw(dc);
    painter->DrawGrid();
    painter->DrawAxes();
    const int count = ReplayShownCount(*this, std::min(m_nCount, GetVisibleCount()));
    if (m_pVolumes && count > 0) {
        const std::vector<BarPosition> device = MinuteDevicePositions(*this, GetFirstVisible(), count);
        // The directions use the same offset as the volumes, so each stick gets the record of its
        // own minute. The null test comes first because an offset must not be added to a null
        // pointer.
        UpDownStickArgs sticks{device.data(), m_pDirections ? m_pDirections + GetFirstVisible() : nullptr, nullptr,
                               m_pVolumes + GetFirstVisible(), int(device.size()), int32_t(m_valueMax.value), 0,
                               GetChartColorItem(kMinuteVolumeRise), GetChartColorItem(kMinuteVolumeFall)};
        painter->DrawUpDownSticks(sticks);
    }
    if (painter->m_dwStyle & kVolumeTitleStyle) {
        TitleSegment title;
        title.label = GetVolumeTitle();
        title.colour = GetChartColorItem(kMinuteVolumeAxisText)->m_color;
        painter->DrawFigureTitleText({&title});
    }
    painter->EndDraw();
    DrawTools(dc, clip);
}

// ---------------------------------------------------------------- lower indicators

CDrawTMinuteIndicator::CDrawTMinuteIndicator(const RECT& rect, OverlayStock* stock, int scaleWidening,
                                             int axisTextItem)
    : CDrawTechKLine(rect, stock, -1, kFigureZoomLevel), m_nAxisTextItem(axisTextItem)
{
    GetPainter()->m_axisMetrics[0].size += scaleWidening;
    GetPainter()->m_dwStyle |= kIndicatorFigureStyle;
    SetAxisTextColour(*GetPainter(), axisTextItem);
}

int CDrawTMinuteIndicator::VisibleCount() const
{
    return std::max(0, ReplayShownCount(*this, std::min(m_nCount, GetVisibleCount())));
}

std::vector<BarPosition> CDrawTMinuteIndicator::DevicePositions(int count) const
{
    return MinuteDevicePositions(*this, GetFirstVisible(), count);
}

// Runs the steps that the derived indicators fill in: TakeData accepts the arrays, ScanRange sets
// the raw limits, and ClearData drops the data when there is none. The count is set before
// TakeData because that step may lower it, as CDrawTOpenInterest does. After a reset Draw still
// paints the grid and axes, but no curve and no title.
void CDrawTMinuteIndicator::Update(const FigureUpdate& update, CKxView* view)
{
    m_nCount = update.count;
    if (m_nCount <= 0 || !TakeData(update)) {
        m_nCount = 0;
        m_valueMax.value = 0;
        m_valueMin.value = 0;
        m_dRowStep = 0;
        m_nCursorIndex = -1;
        ClearData();
        return;
    }
    const double oldMax = m_valueMax.value;
    const double oldMin = m_valueMin.value;
    ScanRange(update);
    if (m_valueMax.value != oldMax || m_valueMin.value != oldMin) {
        double step = 0;
        // The row step is worked out on the span above the minimum, which is then added back. With
        // limits 1000 and 1450 the span is 450; if CalcRowStep answers 500, the axis ends at 1500.
        // Unchanged limits keep the step they already have.
        m_valueMax.value = CalcRowStep(int32_t(m_valueMax.value - m_valueMin.value), step) + m_valueMin.value;
        m_dRowStep = step;
    }
    if (CursorFollowsUpdate())
        m_nCursorIndex = m_nCount - 1;
    RedrawFigure(view, this);
}

void CDrawTMinuteIndicator::RecalAxisScalePos()
{
    CDrawTechKLine::RecalAxisScalePos();
    const RECT plot = GetPainter()->GetPlotRect();
    if (plot.bottom > plot.top && m_nCount > 0) {
        double step = 0;
        // The returned maximum is dropped: a new layout renews the row step but leaves the value
        // range as the last Update set it.
        CalcRowStep(int32_t(m_valueMax.value - m_valueMin.value), step);
        m_dRowStep = step;
    }
}

void CDrawTMinuteIndicator::MoveCursor(int index, CChartDC* dc)
{
    // A negative index stands for the latest minute. With no data this gives -1, for which the
    // indicators return no title segments, so DrawTitle does nothing.
    m_nCursorIndex = index < 0 ? m_nCount - 1 : index;
    const RECT plot = GetPainter()->GetPlotRect();
    if (dc && plot.bottom - plot.top >= MinimumCursorHeight())
        DrawTitle(dc);
}

void CDrawTMinuteIndicator::DrawTitle(CChartDC* dc)
{
    const std::vector<TitleSegment> segments = TitleSegments();
    CFigurePainter* painter = GetPainter();
    if (segments.empty() || !dc || !painter)
        return;
    painter->BeginDraw(dc);
    // The old text has to be erased only when the cursor moved since the title was last drawn. The
    // strip is narrowed by one pixel on the left and right, so those columns are not painted over.
    if (m_nCursorIndex != m_nDrawnCursorIndex) {
        RECT strip = painter->GetTitleRect();
        InflateRect(&strip, -1, 0);
        dc->FillSolidRect(&strip, GetChartColorItem(kMinuteBackground)->m_color);
    }
    // The painter gets pointers into segments, so that vector must stay alive and unchanged until
    // DrawCutTitleText returns.
    std::vector<const TitleSegment*> pointers;
    for (const TitleSegment& segment : segments)
        pointers.push_back(&segment);
    painter->DrawCutTitleText(pointers);
    painter->EndDraw();
    m_nDrawnCursorIndex = m_nCursorIndex;
}

void CDrawTMinuteIndicator::Draw(CChartDC* dc, const RECT* clip)
{
    CFigurePainter* painter = GetPainter();
    const RECT plot = painter ? painter->GetPlotRect() : RECT{};
    if (!dc || !painter || plot.right <= plot.left || plot.bottom <= plot.top)
        return;
    painter->SetValueRange(m_valueMin.value, m_valueMax.value, m_dRowStep, 0, LabelDivisor(), LabelDecimals(), -1);
    painter->BeginDraw(dc);
    painter->DrawGrid();
    painter->DrawAxes();
    const int count = VisibleCount();
    if (count > 0)
        DrawData(dc, DevicePositions(count), count);
    painter->EndDraw();
    // DrawTitle opens and closes a drawing pass of its own, so it comes after EndDraw and not
    // inside the pass above.
    DrawTitle(dc);
    DrawTools(dc, clip);
}

namespace {

TitleSegment MinuteTitleSegment(const char* label, double value, int colourItem, int decimals)
{
    TitleSegment segment;
    segment.label = label;
    segment.value = value;
    segment.colour = GetChartColorItem(colourItem)->m_color;
    segment.decimals = int16_t(decimals);
    return segment;
}

// Sizes an owned per-minute buffer to the figure's capacity, zeroed.
void SizeMinuteBuffer(GlobalBlock& buffer, int32_t& capacity, int n)
{
    // At an unchanged size the buffer is kept with its contents, so asking for the same count
    // again costs nothing.
    if (n == capacity && buffer.Data())
        return;
    capacity = std::max(n, 0);
    // After a failed allocation the capacity is 0, and the loops and copies bounded by it do
    // nothing.
    if (!buffer.Alloc(size_t(capacity) * sizeof(int32_t)))
        capacity = 0;
}

}  // namespace

// ---------------------------------------------------------------- buy/sell force

CDrawTBuySellForce::CDrawTBuySellForce(const RECT& rect, OverlayStock* stock)
    : CDrawTMinuteIndicator(rect, stock, 15, kMinuteForceAxisText)
{
    SetDataCount(241);
    SetTitle("[买卖力道]");
}

void CDrawTBuySellForce::SetDataCount(int n)
{
    SizeMinuteBuffer(m_difference, m_nCapacity, n);
    CDrawTechKLine::SetDataCount(n);
}

bool CDrawTBuySellForce::TakeData(const FigureUpdate& update)
{
    m_pBuy = update.Array<int32_t>(0);
    m_pSell = update.Array<int32_t>(1);
    // The pane needs both arrays; if one is missing, the base's Update resets it as if there were
    // no data.
    return m_pBuy && m_pSell;
}

void CDrawTBuySellForce::ScanRange(const FigureUpdate& update)
{
    (void)update;
    int32_t min = 0;
    int32_t max = MaxOfRange(m_pBuy, 0, m_nCount, 0, min);
    // The second scan starts from the first one's result, so both curves share one axis: maxima of
    // 300 and 450 give 450. The whole day is scanned on each update, which lets the axis come down
    // again.
    max = MaxOfRange(m_pSell, 0, m_nCount, max, min);
    m_valueMax.value = max;
    m_valueMin.value = 0;
}

void CDrawTBuySellForce::ClearData()
{
    m_pBuy = nullptr;
    m_pSell = nullptr;
}

void CDrawTBuySellForce::DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count)
{
    (void)dc;
    // Cleared first and set again only at the very end, so an early return leaves it false.
    m_bDrewSticks = false;
    auto* difference = static_cast<int32_t*>(m_difference.Data());
    const int first = GetFirstVisible();
    const int n = std::min<int>({count, m_nCapacity, int(positions.size())});
    if (!difference || !m_pBuy || !m_pSell || n <= 0)
        return;
    int32_t largest = 0;
    int32_t smallest = 0;
    for (int i = 0; i < n; ++i) {
        // The difference buffer starts at the first visible minute, while the buy and sell arrays
        // start at the day's first slot; hence the offset on one side only.
        difference[i] = m_pBuy[first + i] - m_pSell[first + i];
        largest = std::max(largest, difference[i]);
        smallest = std::min(smallest, difference[i]);
    }
    // Both limits start at 0, so they are equal only if each visible difference is 0. Returning
    // here keeps a range of 0 away from the stick drawing.
    if (largest == smallest)
        return;
    CCurvePainter* painter = CurveOf(*this);
    // Differences from -100 to 300 give a range of 800, twice their spread. The sticks thus have a
    // scale of their own, apart from the axis range used by the two curves.
    painter->DrawCentredSticks(CentredStickArgs{positions.data(), difference, n, 2 * (largest - smallest),
                                                GetChartColorItem(kMinuteRise), GetChartColorItem(kMinuteFall)});
    const auto top = int32_t(m_valueMax.value);
    const auto bottom = int32_t(m_valueMin.value);
    painter->DrawCurve(CurveArgs{0, positions.data(), m_pBuy + first, n, top, bottom, GetChartColorItem(kMinuteBuyLine)});
    painter->DrawCurve(
        CurveArgs{0, positions.data(), m_pSell + first, n, top, bottom, GetChartColorItem(kMinuteSellLine)});
    m_bDrewSticks = true;
}

std::vector<TitleSegment> CDrawTBuySellForce::TitleSegments() const
{
    if (m_nCursorIndex < 0 || m_nCursorIndex >= m_nCount || !m_pBuy || !m_pSell)
        return {};
    // A unit below 1 is raised to 1 to avoid dividing by zero. Both sides are divided before
    // subtracting, so the difference matches the figures shown: 1250 and 1190 with unit 100 show
    // 12, 11 and 1, where dividing 60 by 100 would show 0.
    const int32_t unit = std::max(m_nVolumeUnit, 1);
    const int32_t buy = m_pBuy[m_nCursorIndex] / unit;
    const int32_t sell = m_pSell[m_nCursorIndex] / unit;
    return {MinuteTitleSegment("买卖力道   ", 0, kMinuteForceAxisText, 0),
            MinuteTitleSegment(" Buy：", buy, kMinuteBuyLine, 0),
            MinuteTitleSegment(" Sell：", sell, kMinuteSellLine, 0),
            MinuteTitleSegment(" Diff：", buy - sell, kMinuteDifference, 0)};
}

// ---------------------------------------------------------------- volume ratio

CDrawTVolumeRatio::CDrawTVolumeRatio(const RECT& rect, OverlayStock* stock)
    : CDrawTMinuteIndicator(rect, stock, 17, kMinuteRatioAxisText)
{
    SetTitle("[量比指标]");
}

bool CDrawTVolumeRatio::TakeData(const FigureUpdate& update)
{
    m_pRatios = update.Array<int32_t>(0);
    return m_pRatios != nullptr;
}

void CDrawTVolumeRatio::ScanRange(const FigureUpdate& update)
{
    (void)update;
    int32_t min = 0;
    m_valueMax.value = MaxOfRange(m_pRatios, 0, m_nCount, 0, min);
    m_valueMin.value = 0;
}

void CDrawTVolumeRatio::DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count)
{
    (void)dc;
    CurveOf(*this)->DrawCurve(CurveArgs{0, positions.data(), m_pRatios + GetFirstVisible(),
                                        std::min<int>(count, int(positions.size())), int32_t(m_valueMax.value),
                                        int32_t(m_valueMin.value), GetChartColorItem(kMinuteRatioLine)});
}

std::vector<TitleSegment> CDrawTVolumeRatio::TitleSegments() const
{
    if (m_nCursorIndex < 0 || m_nCursorIndex >= m_nCount || !m_pRatios)
        return {};
    // Ratios are held as integers times 100, so a stored 135 is shown as 1.35.
    return {MinuteTitleSegment("量比指标   ", 0, kMinuteForceAxisText, 0),
            MinuteTitleSegment(" 量比：", m_pRatios[m_nCursorIndex] * 0.01, kMinuteRatioLine, 2)};
}

// ---------------------------------------------------------------- open interest

CDrawTOpenInterest::CDrawTOpenInterest(const RECT& rect, OverlayStock* stock)
    : CDrawTMinuteIndicator(rect, stock, 20, kMinuteVolumeAxisText)
{
    SetDataCount(241);
    SetTitle("[总持指标]");
}

void CDrawTOpenInterest::SetDataCount(int n)
{
    SizeMinuteBuffer(m_values, m_nCapacity, n);
    CDrawTechKLine::SetDataCount(n);
}

bool CDrawTOpenInterest::TakeData(const FigureUpdate& update)
{
    const auto* source = update.Array<int32_t>(0);
    auto* values = static_cast<int32_t*>(m_values.Data());
    if (!source || !values)
        return false;
    // The count is cut to the buffer's capacity before copying. The base class goes on with the
    // lowered count, which keeps the later scan, title and drawing inside the buffer.
    m_nCount = std::min(m_nCount, m_nCapacity);
    std::memcpy(values, source, size_t(m_nCount) * sizeof(int32_t));
    return m_nCount > 0;
}

void CDrawTOpenInterest::ScanRange(const FigureUpdate& update)
{
    const auto* values = static_cast<const int32_t*>(m_values.Data());
    // Starting from the first value instead of 0 lets the axis sit close to the data: 52000, 52300
    // and 51900 give limits of 51900 and 52300. When firstChanged is not 0 the present limits are
    // the start, so the range can only widen. Reading values[0] relies on TakeData having refused
    // an empty count.
    int32_t min = update.firstChanged != 0 ? int32_t(m_valueMin.value) : values[0];
    const int32_t start = update.firstChanged != 0 ? int32_t(m_valueMax.value) : values[0];
    m_valueMax.value = MaxOfRange(values, 0, m_nCount, start, min);
    m_valueMin.value = min;
}

void CDrawTOpenInterest::ClearData()
{
    // The buffer is zeroed rather than released, so its capacity still holds for the next Update.
    if (m_values.Data())
        std::memset(m_values.Data(), 0, size_t(m_nCapacity) * sizeof(int32_t));
}

void CDrawTOpenInterest::DrawData(CChartDC* dc, const std::vector<BarPosition>& positions, int count)
{
    (void)dc;
    CurveOf(*this)->DrawCurve(CurveArgs{0, positions.data(), Values() + GetFirstVisible(),
                                        std::min<int>(count, int(positions.size())), int32_t(m_valueMax.value),
                                        int32_t(m_valueMin.value), GetChartColorItem(kMinuteRatioLine)});
}

std::vector<TitleSegment> CDrawTOpenInterest::TitleSegments() const
{
    if (m_nCursorIndex < 0 || m_nCursorIndex >= m_nCount || !Values())
        return {};
    return {MinuteTitleSegment("总持指标", 0, kMinuteForceAxisText, 0),
            MinuteTitleSegment("总持:", Values()[m_nCursorIndex], kMinuteRatioLine, 0)};
}
