// Construction, indicator, zoom levels, the layout pass and the record
// queries of a K-line pane.
#include "DrawTechKLine.h"

#include "KLineCut.h"
#include "OverlayStock.h"

#include <CurvePainter.h>
#include <PixelMath.h>
#include <KxView.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cmath>

namespace kxklinepane {

constexpr float kFitAllWidth = 0.01f;
constexpr int kMaxZoomLevel = 16;
constexpr int kTitleLineHeight = 14;
constexpr int kDefaultRowHeight = 36;
constexpr int kIndicatorRowHeight = 54;
constexpr int32_t kRequiredHistoryCap = 500;
constexpr uint32_t kAxisFlagsCleared = 0x50050;
constexpr uint32_t kAxisFlagsRightSide = 0x40040;
constexpr uint32_t kAxisFlagsLeftSide = 0x10010;
constexpr uint32_t kOptionRightAxis = 0x100000;
constexpr double kRangeHighStart = -2147483648.0;
constexpr double kRangeLowStart = 2147483647.0;
constexpr int32_t kInvalidPrice = 2147483647;

// An overlay's bar on a date it did not trade carries the invalid date and
// zero prices: it has no prices to range over or to measure from.
bool HasPrices(const DayRecord& r)
{
    return CFigurePainter::AllValuesValid({&r.date, &r.open, &r.high, &r.low, &r.close});
}

KLineIndicatorFactory& Factory()
{
    static KLineIndicatorFactory factory = nullptr;
    return factory;
}

}  // namespace kxklinepane

void SetKLineIndicatorFactory(KLineIndicatorFactory factory) { kxklinepane::Factory() = factory; }

KLineIndicatorFactory GetKLineIndicatorFactory() { return kxklinepane::Factory(); }

std::unique_ptr<IKLineIndicator> CreateKLineIndicator(const char* name, const void* formula)
{
    KLineIndicatorFactory factory = kxklinepane::Factory();
    return factory ? factory(name, formula) : nullptr;
}

IMPLEMENT_DYNCREATE(CDrawTechKLine, CKxMinuteFigure)

const float CDrawTechKLine::kNormalWidths[17] = {0.01f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 40, 50, 60, 70, 80};
const float CDrawTechKLine::kSimpleWidths[17] = {20,  30,  40,  50,  60,  70,  80,  90, 100,
                                                 110, 120, 123, 140, 150, 160, 170, 180};

CDrawTechKLine::CDrawTechKLine(const RECT& rect, OverlayStock* stock, int axisKind, int zoomLevel)
    : CKxMinuteFigure(rect, RECT{})
{
    m_kind = axisKind == -1 ? kPaneMinuteAxis : kPaneBarAxis;
    InitPane("", zoomLevel, nullptr, nullptr);
    m_pDataList = stock;
}

CDrawTechKLine::CDrawTechKLine(const RECT& rect, OverlayStock* stock, const char* indicatorName, int zoomLevel,
                               const CDrawTechKLine* copyFrom, const void* formula)
    : CKxMinuteFigure(rect, RECT{})
{
    m_kind = kPaneBarAxis;
    InitPane(indicatorName, zoomLevel, copyFrom, formula);
    m_pDataList = stock;
}

CDrawTechKLine::CDrawTechKLine()
{
    SetPainter(std::make_unique<CCurvePainter>(this));
    m_kind = kPaneCost;
    ResetRange();
    m_rcChart.top += kxklinepane::kTitleLineHeight;
    m_nCellSize = kxklinepane::kDefaultRowHeight;
    RecalAxisScalePos();
}

CDrawTechKLine::~CDrawTechKLine() = default;

void CDrawTechKLine::ResetRange()
{
    m_pRecords = nullptr;
    m_nSlotCount = 0;
    m_valueMax.value = kxklinepane::kRangeHighStart;
    m_valueMin.value = kxklinepane::kRangeLowStart;
    m_dRowStep = 0;
    m_bFixedRows = false;
    m_nRowCount = 0;
}

void CDrawTechKLine::InitPane(const char* name, int zoomLevel, const CDrawTechKLine* copyFrom, const void* formula)
{
    ResetRange();
    if (IsMinuteAxis()) {
        m_pIndicator.reset();
        m_nZoomLevel = 0;
    } else {
        m_nCellSize = kxklinepane::kIndicatorRowHeight;
        m_pIndicator = MakePaneIndicator(name, formula);
        if (m_pIndicator) {
            ReadIndicatorRange();
            m_nRowCount = m_pIndicator->GetRowCount();
        }
        m_rcChart.top += kxklinepane::kTitleLineHeight;
    }
    if (copyFrom) {
        m_nCursorIndex = copyFrom->m_nCursorIndex;
        m_nDrawnCursorIndex = copyFrom->m_nDrawnCursorIndex;
        m_nPendingFirst = copyFrom->m_nFirstVisible;
    } else {
        m_nFirstVisible = 0;
        m_nPendingFirst = -1;
    }
    m_pDataList = nullptr;
    m_bPictureMode = 0;
    m_nTitleOffset = 0;
    SetZoomLevel(zoomLevel, nullptr, copyFrom, -1);
}

void CDrawTechKLine::ReadIndicatorRange()
{
    if (!m_pIndicator)
        return;
    m_valueMin = m_pIndicator->GetLow();
    m_valueMax = m_pIndicator->GetHigh();
}

void CDrawTechKLine::NormaliseRange()
{
    if (m_nRowCount <= 0)
        return;
    const double whole = std::trunc(m_valueMax.value - m_valueMin.value);
    m_dRowStep = std::trunc(whole / m_nRowCount);
    m_valueMax.value = m_valueMin.value + whole;
}

int CDrawTechKLine::SetIndicator(std::unique_ptr<IKLineIndicator> indicator, CKxView* view)
{
    if (!indicator)
        return 0;
    m_pIndicator = std::move(indicator);
    SetTitle(m_pIndicator->GetName().c_str());
    m_nRowCount = m_pIndicator->GetRowCount();
    m_pIndicator->SetFigure(this);
    CKxMinuteFigure::SetDataCount(m_nSlotCount);
    m_pIndicator->SetDataCount(m_nSlotCount);
    m_pIndicator->Calculate(0, m_nSlotCount, nullptr);
    m_pIndicator->CalcValueRange(PageInPanMode() ? 0 : m_nFirstVisible, m_nSlotCount, 0);
    ReadIndicatorRange();
    NormaliseRange();
    if (view)
        view->RedrawObject(this);
    return 1;
}

void CDrawTechKLine::ChangeIndicator(const char* name, const void* formula)
{
    if (m_pIndicator && formula && m_pIndicator->UsesFormula(formula)) {
        m_pIndicator.reset();
        RedrawSelf(m_pView);
        return;
    }
    SetIndicator(MakePaneIndicator(name, formula), m_pView);
}

std::unique_ptr<IKLineIndicator> CDrawTechKLine::MakePaneIndicator(const char* name, const void* formula)
{
    std::unique_ptr<IKLineIndicator> indicator = CreateKLineIndicator(formula ? nullptr : name, formula);
    if (!indicator)
        return nullptr;
    indicator->SetFigure(this);
    // The factory makes the object; the formula, or the one named, is its own.
    if (formula)
        indicator->CopyFrom(formula);
    else
        indicator->SetFormulaName(name);
    return indicator;
}

void CDrawTechKLine::SetIndicatorPeriod(const std::string& text)
{
    if (m_pIndicator)
        m_pIndicator->SetPeriodText(text);
}

void CDrawTechKLine::SetIndicatorShowMode(int mode)
{
    if (!m_pIndicator)
        return;
    const int oldFlag = m_pIndicator->GetShowMode() ? 2048 : 0;
    m_pIndicator->SetShowMode(mode);
    if (mode != oldFlag)
        RedrawSelf(m_pView);
}

bool CDrawTechKLine::IsIndicatorShown() const
{
    return m_pIndicator && m_pIndicator->GetShowMode() != 0 && GetState() != 0;
}

void CDrawTechKLine::SetDataCount(int n)
{
    CKxMinuteFigure::SetDataCount(n);
    if (n == 0)
        m_nCursorIndex = -1;
    if (m_pIndicator) {
        m_pIndicator->SetDataCount(n);
        if (n == 0)
            m_pIndicator->CalcValueRange(0, 0, 0);
    }
}

void CDrawTechKLine::SetDataList(OverlayStock* stock)
{
    m_pDataList = stock;
    m_pRecords = stock ? stock->records.get() : nullptr;
}

IKLineCut* CDrawTechKLine::GetCut() const
{
    if (m_pCut)
        return m_pCut;
    return m_pDataList ? m_pDataList->cut : nullptr;
}

bool CDrawTechKLine::IsSimpleMode() const
{
    const IKLineCut* cut = GetCut();
    return cut && cut->IsSimpleMode();
}

void CDrawTechKLine::SetFixedRows(int rows)
{
    m_bFixedRows = rows > 0;
    m_nRowCount = rows;
    RecalAxisScalePos();
}

bool CDrawTechKLine::PageInPanMode() const
{
    return m_pView && m_pView->TestMainObjectFlags(kStatePanMode);
}

uint32_t CDrawTechKLine::DisplayOptions() const
{
    const CPublicData* data = GetPublicData();
    return data ? data->m_dwOptions : 0;
}

void CDrawTechKLine::RedrawSelf(CKxView* view)
{
    if (!view)
        return;
    m_invalidRect = m_rect;
    view->RedrawObject(this);
}

int CDrawTechKLine::MoveTo(const RECT* rect, CKxView* view)
{
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (moved) {
        // Panes with a title line keep the plot below it.
        RECT chart = *rect;
        if (!IsMinuteAxis())
            chart.top += kxklinepane::kTitleLineHeight;
        SetChartRect(chart);
        RecalAxisScalePos();
    }
    OnBoundsChanged(m_rect);
    return moved;
}

// ---------------------------------------------------------------- zoom

float CDrawTechKLine::WidthOfLevel(int level) const
{
    level = std::clamp(level, 0, kxklinepane::kMaxZoomLevel);
    return IsSimpleMode() ? kSimpleWidths[level] : kNormalWidths[level];
}

// Zoom levels: bodies three quarters of the bar, thin bars leave a one-pixel gap.
void CDrawTechKLine::ApplyZoomWidth(float width)
{
    m_fBarWidth = width;
    if (IsSimpleMode())
        m_fBodyWidth = std::max(0.75f * width, 1.0f);
    else if (width > 3)
        m_fBodyWidth = std::max(0.75f * width, 1.0f);
    else if (width == kxklinepane::kFitAllWidth)
        m_fBodyWidth = width;
    else
        m_fBodyWidth = width - 1;
}

// Widths set by a count or a drag: whole-pixel bodies, never as wide as the bar.
void CDrawTechKLine::ApplyWidthMode(float width)
{
    m_fBarWidth = width;
    float body = width - 1;
    if (body > 3)
        body = std::trunc(0.75f * (width - 1));
    if (body >= width)
        body = width - 1;
    m_fBodyWidth = body;
}

int32_t CDrawTechKLine::SetZoomLevel(int level, CKxView* view, const CDrawTechKLine* copyFrom, int visibleCount)
{
    if (level < 0 && !copyFrom)
        return 0;
    if (IsMinuteAxis()) {
        m_fBarWidth = m_fBodyWidth = 0;
        m_nZoomLevel = level;
        m_nBarCount = visibleCount;
    } else if (copyFrom) {
        m_fBarWidth = copyFrom->m_fBarWidth;
        m_fBodyWidth = copyFrom->m_fBodyWidth;
    } else {
        ApplyZoomWidth(WidthOfLevel(level));
    }
    RecalAxisScalePos();
    if (view)
        view->RedrawObject(this);
    const int parameter = m_pIndicator ? m_pIndicator->GetLargestParameter() : 0;
    return m_nBarCount + parameter - m_nSlotCount;
}

bool CDrawTechKLine::CheckFitAllLevel(int level)
{
    const float width = WidthOfLevel(level);
    if (width != WidthOfLevel(0))
        return true;
    MarginsForLayout();
    return m_nSlotCount >= m_nBarCount;
}

int CDrawTechKLine::SetBarWidthMode(const BarWidthRecord& record)
{
    if (record.value == 0)
        return 0;
    switch (record.type) {
    case 1:
    case 2: {
        const float width =
            record.type == 1 ? float(m_rcChart.right - m_rcChart.left - 2) / record.value : record.value;
        ApplyWidthMode(width);
        m_nCursorIndex = int32_t(record.cursor);
        break;
    }
    case 3:
    case 4:
        return DragZoom(&record);
    default:
        break;
    }
    RecalAxisScalePos();
    RedrawSelf(m_pView);
    return 1;
}

int32_t CDrawTechKLine::GetRequiredHistory()
{
    int largest = 0;
    const std::vector<CKxBase*>* figures = m_pPainter ? m_pPainter->m_pContext : nullptr;
    if (figures) {
        for (CKxBase* figure : *figures) {
            auto* pane = dynamic_cast<CDrawTechKLine*>(figure);
            if (pane && pane->m_pIndicator)
                largest = std::max(largest, pane->m_pIndicator->GetLargestParameter());
        }
    } else if (m_pIndicator) {
        largest = m_pIndicator->GetLargestParameter();
    }
    const int32_t needed = largest + m_nBarCount - m_nSlotCount;
    return needed < 0 || needed > kxklinepane::kRequiredHistoryCap ? kxklinepane::kRequiredHistoryCap : needed;
}

// ---------------------------------------------------------------- layout

RECT CDrawTechKLine::MarginsForLayout()
{
    if (!m_pPainter)
        return RECT{};
    if (m_bPictureMode)
        return RECT{m_pPainter->m_margins[0], m_pPainter->m_margins[1], m_pPainter->m_margins[2],
                    m_pPainter->m_margins[3]};
    SIZE text{};
    RECT insets{};
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (window) {
        CClientDC dc(window);
        m_pView->OnPrepareDC(&dc);
        insets = m_pPainter->CalcMargins(&text, m_kind, &dc);
    } else {
        insets = m_pPainter->CalcMargins(&text, m_kind, nullptr);
    }
    if (!m_pIndicator || !m_pIndicator->IsMainChart())
        m_nCellSize = text.cy;
    return insets;
}

void CDrawTechKLine::RecalAxisScalePos()
{
    m_pTickX.clear();
    m_pBarPos.clear();
    if (m_pPainter && !IsMinuteAxis()) {
        m_pPainter->m_dwStyle &= ~kxklinepane::kAxisFlagsCleared;
        if ((m_kind & kPaneBarAxis) && !(m_kind & kPaneNoAxisFlags))
            m_pPainter->m_dwStyle |= (DisplayOptions() & kxklinepane::kOptionRightAxis)
                                         ? kxklinepane::kAxisFlagsRightSide
                                         : kxklinepane::kAxisFlagsLeftSide;
    }
    const RECT insets = MarginsForLayout();
    const RECT plot{m_rcChart.left + insets.left, m_rcChart.top + insets.top, m_rcChart.right - insets.right,
                    m_rcChart.bottom - insets.bottom};
    m_rcPlot = plot;
    if (!(IsMinuteAxis() ? LayoutMinuteAxis(plot) : LayoutBarAxis(plot))) {
        // The cost pane has no bars of its own, yet draws its chips on the plot.
        if (m_kind & kPaneCost)
            HandPainterLayout(plot);
        return;
    }
    LayoutRows(plot.bottom - plot.top, plot.bottom, plot.top);
    if (!m_bPictureMode)
        KeepCursorVisible();
    HandPainterLayout(plot);
}

bool CDrawTechKLine::LayoutMinuteAxis(const RECT& plot)
{
    const int n = m_nSlotCount;
    if (n < 1) {
        m_nBarCount = 0;
        m_fBarWidth = 0;
        return false;
    }
    const float width = float(plot.right - plot.left);
    m_nBarCount = n;
    const float step = (width - 2) / float(n > 1 ? n - 1 : 1);
    m_fBarWidth = step;
    m_pBarPos.resize(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        m_pBarPos[size_t(i)] = BarPosition{float(plot.left) + 1 + float(i) * step + 0.5f, i};
    m_pBarPos[size_t(n)] = BarPosition{m_pBarPos[size_t(n - 1)].x + step, plot.right};
    const int grid = m_nTickCount > 0 ? m_nTickCount : 4;
    int columns = n / grid;
    if (n % grid > 1)
        ++columns;
    columns = std::max(columns, 1);
    m_pTickX.assign(size_t(columns) + 1, 0);
    m_pTickX[0] = float(plot.left);
    for (int i = 1; i < columns; ++i)
        m_pTickX[size_t(i)] = m_pBarPos[size_t(std::min(i * (n / columns), n - 1))].x;
    m_pTickX[size_t(columns)] = float(plot.right);
    m_nCursorIndex = 0;
    return true;
}

bool CDrawTechKLine::LayoutBarAxis(const RECT& plot)
{
    const float width = float(plot.right - plot.left);
    if (m_fBodyWidth == kxklinepane::kFitAllWidth && m_pDataList) {
        m_fBarWidth = m_pDataList->count > 0 ? (width - 2) / float(m_pDataList->count) : 2;
        m_fBodyWidth = m_fBarWidth - 1;
    }
    m_nBarCount = m_fBarWidth == 0 ? 0 : int32_t((width - 2) / m_fBarWidth);
    if (m_nBarCount < 1)
        return false;
    if (m_fBodyWidth > 1 && int(m_fBodyWidth) % 2 == 0)
        m_fBodyWidth -= 1;  // odd bodies keep the wick in the middle
    m_pBarPos.resize(size_t(m_nBarCount) + 1);
    float x = float(int(m_fBodyWidth / 2) + plot.left + 2);
    for (int i = 0; i <= m_nBarCount; ++i, x += m_fBarWidth)
        m_pBarPos[size_t(i)] = BarPosition{x, i};
    m_pBarPos.back().value = plot.right;
    return true;
}

void CDrawTechKLine::LayoutRows(int height, int bottom, int top)
{
    if (m_bFixedRows && m_nRowCount > 0)
        m_nCellSize = height / m_nRowCount;
    else
        m_nRowCount = m_nCellSize == 0 ? 1 : height / m_nCellSize;
    if (IsMinuteAxis() && m_nCentreLineMode == 2 && m_nRowCount % 2 == 1) {
        --m_nRowCount;
        if (m_bFixedRows && m_nRowCount > 0)
            m_nCellSize = height / m_nRowCount;
    }
    m_pRowY.clear();
    if (m_nRowCount <= 0)
        return;
    m_pRowY.resize(size_t(m_nRowCount) + 1);
    m_pRowY[0] = float(bottom);
    for (int i = 1; i < m_nRowCount; ++i)
        m_pRowY[size_t(i)] = float(int(bottom - double(i) * height / m_nRowCount + 0.5));
    m_pRowY[size_t(m_nRowCount)] = float(top);
}

void CDrawTechKLine::KeepCursorVisible()
{
    int first = m_nFirstVisible;
    const int visible = m_nBarCount;
    if (m_nCursorIndex >= first + visible)
        first = m_nCursorIndex - visible + 1;
    else if (m_nSlotCount - first < visible)
        first = m_nSlotCount - visible;
    ScrollTo(m_pView, first);
}

void CDrawTechKLine::HandPainterLayout(const RECT& plot)
{
    if (!m_pPainter)
        return;
    const int width = plot.right - plot.left;
    const int height = plot.bottom - plot.top;
    m_pPainter->SetXYRange(0, 0, width, height);
    m_pPainter->SetBounds(m_rcChart);
    m_pPainter->SetXUnit(std::max<int>(m_nTickCount, 1));
    m_pPainter->SetYUnit(m_nRowCount);
    if (IsMinuteAxis() && m_pDataList && m_pTickX.size() > 1) {
        SetPainterXOrigin();
        const int columns = int(m_pTickX.size()) - 1;
        m_pPainter->SetValueRange2(-1, -1, -1, -1, m_nBarCount / columns, -1, -1);
    }
}

void CDrawTechKLine::SetPainterXOrigin()
{
    if (m_pPainter)
        m_pPainter->SetValueRange2(-1, -1, -1, m_nFirstVisible, -1, -1, -1);
}

// ---------------------------------------------------------------- record queries

float CDrawTechKLine::IndexToX(int index)
{
    if (!IsMinuteAxis())
        return CKxMinuteFigure::IndexToX(index);
    const int slot = index - m_nFirstVisible;
    if (index < 0 || index >= m_nSlotCount || slot < 0 || slot >= m_nBarCount || size_t(slot) >= m_pBarPos.size())
        return -1;
    return m_pBarPos[size_t(slot)].x;
}

RECT CDrawTechKLine::GetIndexRangeRect(int from, int to)
{
    if (!IsMinuteAxis())
        return CKxMinuteFigure::GetIndexRangeRect(from, to);
    if (to > 0)
        --to;
    // Positions hold one entry past the last record, so the total is a valid end.
    const auto xOf = [this](int index, LONG fallback) {
        const int slot = std::min(index, m_nSlotCount) - m_nFirstVisible;
        return slot >= 0 && size_t(slot) < m_pBarPos.size() ? double(m_pBarPos[size_t(slot)].x) : double(fallback);
    };
    RECT rect = m_rcPlot;
    rect.left = std::max(kxpixel::TruncateOr(xOf(std::min(from, to), m_rcPlot.left) - 1.0, m_rcPlot.left),
                         LONG(m_rcPlot.left));
    rect.right = std::min(kxpixel::TruncateOr(xOf(std::max(from, to), m_rcPlot.right) + 1.0, m_rcPlot.right),
                          LONG(m_rcPlot.right));
    return rect;
}

int32_t CDrawTechKLine::GetIndexX(int index) const
{
    const int slot = index - m_nFirstVisible;
    if (slot < 0 || slot >= m_nBarCount || size_t(slot) >= m_pBarPos.size())
        return -1;
    return int32_t(m_pBarPos[size_t(slot)].x);
}

int32_t CDrawTechKLine::FindMaxHighMinLow(int from, int to, int32_t* low) const
{
    ValuePoint lowest;
    const int32_t high = GetRangeExtremes(from, to, &lowest, nullptr, nullptr);
    if (low)
        *low = int32_t(lowest.value.value);
    return high;
}

int32_t CDrawTechKLine::GetRangeExtremes(int from, int to, ValuePoint* low, ValuePoint* high,
                                         double* volumeSum) const
{
    ValuePoint lowest{-1, 0.0};
    ValuePoint highest{-1, 0.0};
    double volumes = 0;
    for (int i = std::max(from, 0); m_pRecords && i < std::min(to, m_nSlotCount); ++i) {
        const DayRecord& r = m_pRecords[i];
        if (!kxklinepane::HasPrices(r))
            continue;
        if (highest.index < 0 || r.high > highest.value.value)
            highest = ValuePoint{i, double(r.high)};
        if (lowest.index < 0 || r.low < lowest.value.value)
            lowest = ValuePoint{i, double(r.low)};
        volumes += double(r.volume);
    }
    if (low)
        *low = lowest;
    if (high)
        *high = highest;
    if (volumeSum)
        *volumeSum = volumes;
    return int32_t(highest.value.value);
}

double CDrawTechKLine::GetFirstVisibleOpen() const
{
    if (!m_pRecords || m_nFirstVisible >= m_nSlotCount)
        return kxklinepane::kInvalidPrice;
    const int end = std::min(m_nSlotCount, m_nFirstVisible + m_nBarCount);
    for (int i = m_nFirstVisible; i < end; ++i) {
        const DayRecord& r = m_pRecords[i];
        if (kxklinepane::HasPrices(r))
            return r.open;
    }
    return kxklinepane::kInvalidPrice;
}

int32_t CDrawTechKLine::FindRecordByDate(int32_t date, int32_t* nearest) const
{
    if (!m_pDataList || m_pDataList->count <= 0)
        return -2;
    const DayRecord* records = m_pDataList->records.get();
    const DayRecord* end = records + m_pDataList->count;
    const DayRecord* at =
        std::lower_bound(records, end, date, [](const DayRecord& r, int32_t d) { return r.date < d; });
    if (at != end && at->date == date)
        return int32_t(at - records);
    if (nearest)
        *nearest = int32_t(at - records) - 1;
    return -1;
}

int32_t CDrawTechKLine::CountRecordsBetween(int32_t from, int32_t to) const
{
    if (!m_pDataList || m_pDataList->count <= 0)
        return 0;
    const auto indexOf = [this](int32_t date) {
        int32_t nearest = -1;
        const int32_t found = FindRecordByDate(date, &nearest);
        return found >= 0 ? found : nearest;
    };
    const int32_t a = indexOf(from);
    const int32_t b = indexOf(to);
    if (a < 0 && b < 0)
        return 0;
    return std::abs(b - a) + 1;
}

bool CDrawTechKLine::IsBarRising(int index)
{
    return m_pDataList && m_pDataList->IsUpBar(index);
}

int32_t CDrawTechKLine::EncodeBarTime(const SYSTEMTIME& time) const
{
    const IKLineCut* cut = GetCut();
    const int code = cut ? cut->GetPeriod().code : kPeriodDay;
    if (code >= kPeriod1Min && code <= kPeriod60Min)
        return int32_t(uint32_t(time.wYear - 2010) * 100000000u + time.wMonth * 1000000u + time.wDay * 10000u +
                       time.wHour * 100u + time.wMinute);
    if (code >= kPeriodDay && code <= kPeriodMultiDay)
        return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
    return code;
}

void CDrawTechKLine::DecodeBarTime(int32_t barTime, SYSTEMTIME& time) const
{
    time = SYSTEMTIME{};
    const IKLineCut* cut = GetCut();
    const int code = cut ? cut->GetPeriod().code : kPeriodDay;
    if (code >= kPeriod1Min && code <= kPeriod60Min) {
        time.wYear = WORD(barTime / 100000000 + 2010);
        time.wMonth = WORD(barTime / 1000000 % 100);
        time.wDay = WORD(barTime / 10000 % 100);
        time.wHour = WORD(barTime / 100 % 100);
        time.wMinute = WORD(barTime % 100);
    } else if (code >= kPeriodDay && code <= kPeriodMultiDay) {
        time.wYear = WORD(barTime / 10000);
        time.wMonth = WORD(barTime / 100 % 100);
        time.wDay = WORD(barTime % 100);
    }
}
