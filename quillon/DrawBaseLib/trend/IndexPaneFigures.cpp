/*
 * Keeps one line of per-minute integers for a pane and draws it on the value range held by the
 * base indicator. TakeData stores a pointer to the update's array, ScanRange widens the range from
 * it, and DrawData and TitleSegments read it later, so the array must stay valid until the next
 * update or ClearData. The two concrete panes differ only in the style constant they pass.
 */
#include "IndexPaneFigures.h"

#include <CurvePainter.h>

#include <algorithm>

namespace indexpane {

constexpr int32_t kPaneNoValue = 0x7FFFFFFF;
constexpr int kPaneScaleWidening = 15;

constexpr IndexPaneStyle kLongShortStyle{"[大盘-多空指标]", 0x6000, 29, 37, " 多空：", "多空指标   "};
constexpr IndexPaneStyle kAdlStyle{"[大盘-ADL指标]", 0x4000, 28, 36, " ＡＤＬ：", "ＡＤＬ指标   "};

TitleSegment PaneSegment(const char* label, double value, int colourItem)
{
    TitleSegment segment;
    segment.label = label;
    segment.value = value;
    const ColorItem* item = GetChartColorItem(colourItem);
    segment.colour = item ? item->GetColor() : 0xFFFFFF;
    return segment;
}

}  // namespace indexpane

using namespace indexpane;

// The style is kept by reference and must outlive the figure; both derived classes pass namespace
// constants, which last as long as the program.
CDrawTMajorIndexLine::CDrawTMajorIndexLine(const RECT& rect, const IndexPaneStyle& style)
    : CDrawTMinuteIndicator(rect, nullptr, kPaneScaleWidening, style.axisTextItem), m_style(style)
{
    GetPainter()->m_dwStyle |= style.painterFlags;
    SetName(style.objectName);
}

bool CDrawTMajorIndexLine::TakeData(const FigureUpdate& update)
{
    m_pValues = update.Array<int32_t>(0);
    return m_pValues != nullptr;
}

void CDrawTMajorIndexLine::ScanRange(const FigureUpdate& update)
{
    double high = m_valueMax.value;
    double low = m_valueMin.value;
    // A slot with the no-value mark would lift the maximum to 2147483647 and flatten the line, so
    // it is passed over. Starting from 0 to 0, the values 120, mark, 80 give a range of 0 to 120.
    for (int32_t slot = std::max(0, update.firstChanged); slot < m_nCount; ++slot) {
        if (m_pValues[slot] == kPaneNoValue)
            continue;
        high = std::max(high, double(m_pValues[slot]));
        low = std::min(low, double(m_pValues[slot]));
    }
    m_valueMax.value = high;
    m_valueMin.value = low;
}

void CDrawTMajorIndexLine::RecalAxisScalePos()
{
    const int32_t cursor = m_nCursorIndex;
    CDrawTMinuteIndicator::RecalAxisScalePos();
    m_nCursorIndex = cursor;
}

void CDrawTMajorIndexLine::DrawData(CChartDC*, const std::vector<BarPosition>& positions, int count)
{
    // A range without height gives the line nothing to be scaled against, so nothing is drawn.
    if (!m_pValues || m_valueMax.value == m_valueMin.value)
        return;
    static_cast<CCurvePainter*>(GetPainter())
        ->DrawCurve(CurveArgs{0, positions.data(), m_pValues + GetFirstVisible(),
                              std::min<int>(count, int(positions.size())), int32_t(m_valueMax.value),
                              int32_t(m_valueMin.value), GetChartColorItem(m_style.lineItem)});
}

std::vector<TitleSegment> CDrawTMajorIndexLine::TitleSegments() const
{
    if (!m_pValues || m_nCursorIndex < 0 || m_nCursorIndex >= m_nCount)
        return {};
    // A unit of zero or less is replaced by 1, which keeps the division below defined.
    const int32_t unit = std::max(m_nVolumeUnit, 1);
    return {PaneSegment(m_style.valueLabel, m_pValues[m_nCursorIndex] / unit, m_style.lineItem),
            PaneSegment(m_style.titleLabel, 0, m_style.axisTextItem)};
}

CDrawTMajorIndexLongShort::CDrawTMajorIndexLongShort(const RECT& rect) : CDrawTMajorIndexLine(rect, kLongShortStyle) {}

CDrawTMajorIndexADL::CDrawTMajorIndexADL(const RECT& rect) : CDrawTMajorIndexLine(rect, kAdlStyle) {}
