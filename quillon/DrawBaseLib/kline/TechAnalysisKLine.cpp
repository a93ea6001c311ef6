/*
 * Creates technical-analysis objects by name and implements the two kinds that need no formula:
 * the price chart and MIKE. The price chart takes its range and extremes straight from the day
 * records and leaves drawing and bar hit tests to the pane. MIKE calculates integer lines into the
 * native storage of its base class. CreateByName chooses between a price chart and a plain formula
 * object.
 */
#include "TechAnalysisKLine.h"

#include "DrawTechKLine.h"
#include "MainChartTypes.h"

#include <DayRecord.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CTechAnalysisKLine, CTechAnalysisObj)
IMPLEMENT_DYNCREATE(CTechAnalysisMIKE, CTechAnalysisObj)

std::unique_ptr<CTechAnalysisObj> CTechAnalysisObj::CreateByName(const char* name, int strict)
{
    // A nonzero code means a main-chart name. Any other name gives an unbound formula object, or
    // null when strict is set.
    if (const int32_t code = FindMainChartCode(name)) {
        auto chart = std::make_unique<CTechAnalysisKLine>();
        chart->SetChartType(code);
        return chart;
    }
    if (name && strict)
        return nullptr;
    return std::make_unique<CTechAnalysisObj>();
}

// ---- Main-chart types ----

CTechAnalysisKLine::CTechAnalysisKLine()
{
    m_axisDivisions = 3;
    m_title.text1 = "KLINE";
}

int CTechAnalysisKLine::IsChartType(int32_t code) const
{
    return MatchesChartType(m_style.chartType, code) ? 1 : 0;
}

void CTechAnalysisKLine::CalcValueRange(CDrawTechKLine* pane, int begin, int end, int reset)
{
    if (GetDataCount() == 0) {
        ResetRange();
        return;
    }
    const DayRecord* records = pane ? pane->GetRecords() : nullptr;
    // An invalid range or missing records leave the old range untouched.
    if (begin < 0 || begin >= end || end > GetDataCount() || !records)
        return;
    if (reset)
        ResetRange();
    int32_t high = records[begin].high;
    int32_t low = records[begin].low;
    for (int i = begin; i < end; ++i) {
        high = std::max(high, records[i].high);
        low = std::min(low, records[i].low);
    }
    double highValue = high;
    double lowValue = low;
    // Widens the raw high and low by the style's margin ratio, so the bars needn't touch the
    // plot's edges.
    AddPriceMargin(lowValue, highValue, m_style.marginRatio, kInvalidValue, -2147483648.0);
    SetRange(lowValue, highValue);
    // Mode 2 looks for the extremes in the range just given; the other modes use the visible
    // window, cut at the data count. The pane can't be null here, because the records came from
    // it.
    if (reset == 2)
        CalcExtremes(records, begin, end);
    else
        CalcExtremes(records, pane->GetFirstVisible(),
                     std::min(GetDataCount(), pane->GetFirstVisible() + pane->GetVisibleCount()));
}

void CTechAnalysisKLine::DrawLines(CChartDC* dc, CDrawTechKLine* pane, int begin, int count)
{
    if (pane && begin >= 0 && count > 0 && begin + count <= GetDataCount())
        pane->DrawCandles(dc, begin, count, 0);
}

int CTechAnalysisKLine::HitTestLine(CDrawTechKLine* pane, POINT point, int begin, int count, uint32_t flags,
                                    FormulaLine** hitLine)
{
    if (!pane || begin < 0 || count <= 0 || begin + count > GetDataCount())
        return -1;
    const int bar = pane->HitTestCandles(point.x, point.y, begin, flags, 0);
    return bar != -1 ? bar : CTechAnalysisObj::HitTestLine(pane, point, begin, count, flags, hitLine);
}

void CTechAnalysisKLine::CalcExtremes(const DayRecord* records, int begin, int end)
{
    if (GetDataCount() == 0) {
        m_highPoint = KLinePoint{};
        m_lowPoint = KLinePoint{};
        return;
    }
    if (!records || begin < 0 || begin >= end || end > GetDataCount())
        return;
    // The strict comparisons below keep the earliest bar on ties: highs of 10, 12 and 12 from bar
    // 0 mark bar 1. A bad range returns above and keeps the old points, while an empty series sets
    // both indexes to -1.
    m_highPoint = {begin, static_cast<double>(records[begin].high)};
    m_lowPoint = {begin, static_cast<double>(records[begin].low)};
    for (int i = begin; i < end; ++i) {
        if (records[i].high > m_highPoint.value)
            m_highPoint = {i, static_cast<double>(records[i].high)};
        if (records[i].low < m_lowPoint.value)
            m_lowPoint = {i, static_cast<double>(records[i].low)};
    }
}

// ---- MIKE ----

CTechAnalysisMIKE::CTechAnalysisMIKE() : CTechAnalysisObj(kMikeLineCount, {kMikeDefaultWindow})
{
    m_axisDivisions = 5;
    m_title.text1 = "MIKE";
    m_nativeName = "MIKE";
}

void CTechAnalysisMIKE::Calculate(const TechCalcRequest& request)
{
    // A window below 1 has no bars to work on, so the lines keep their previous values. The
    // constructor supplies one parameter, which front() relies on.
    if (std::any_of(Params().begin(), Params().end(), [](int32_t param) { return param < 1; }))
        return;
    CalculateMikeLines(request.records, request.begin, request.end, Params().front(), NativeLines());
}
