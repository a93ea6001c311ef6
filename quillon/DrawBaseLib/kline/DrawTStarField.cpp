#include "DrawTStarField.h"

#include "CutStarField.h"
#include "StarFieldTexts.h"
#include "StarIcons.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <PainterTools.h>

#include <kxplat/Dc.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace starfigure {

constexpr int kXDivisions = 4;
constexpr int kYDivisions = 10;
constexpr int kLabelDecimals = 2;
constexpr uint32_t kStyleCleared = 0x40040;  // no right strip, no right scale
constexpr uint32_t kStyleSet = 0xB0190;      // left, top and bottom strips; left and X scales
constexpr int kVertGridItem = 88;            // 日线图，网格竖线
constexpr int kHorzGridItem = 87;            // 日线图，网格横线
constexpr int kTitleItem = 8;                // 图元内顶部标题文本
constexpr int kNameItem = 6;                 // 名称文本
constexpr int kFixedTextItem = 5;            // 固定文本

// Stars on one X count once: the pane's data count is the number of columns.
int32_t DistinctXCount(const StarRecord* stars, int32_t count)
{
    int32_t distinct = 0;
    for (int32_t i = 0; stars && i < count; ++i)
        if (i == 0 || stars[i].xValue != stars[i - 1].xValue)
            ++distinct;
    return distinct;
}

// Positions from first to last in equal steps, truncated to pixels.
std::vector<float> EvenPositions(int first, int last, int steps)
{
    std::vector<float> positions;
    for (int i = 0; i <= steps; ++i)
        positions.push_back(float(first + (last - first) * i / steps));
    return positions;
}

std::string TrimmedRight(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace starfigure

IMPLEMENT_DYNCREATE(CDrawTStarField, CDrawTechKLine)

CDrawTStarField::CDrawTStarField(const RECT& rect, int zoomLevel) : CDrawTechKLine(rect, nullptr, -1, zoomLevel)
{
    InitLayout();
}

CDrawTStarField::CDrawTStarField() = default;

void CDrawTStarField::InitLayout()
{
    m_nTickCount = starfigure::kXDivisions;
    m_nDecimals = starfigure::kLabelDecimals;
    m_nSlotCount = 0;
    // The visible count serves as the number of Y divisions.
    m_nBarCount = starfigure::kYDivisions;
    m_scale = StarFieldScale{};
}

CCutStarField* CDrawTStarField::Cut() const
{
    return static_cast<CCutStarField*>(m_pData);
}

const StarRecord* CDrawTStarField::Stars(int32_t* count) const
{
    *count = 0;
    return Cut() ? Cut()->GetStars(count) : nullptr;
}

void CDrawTStarField::CalcRanges(int first, int last)
{
    CCutStarField* cut = Cut();
    if (!cut)
        return;
    uint16_t xField = 0;
    uint16_t yField = 0;
    cut->GetAxisFields(&xField, &yField);
    m_scale.SetFields(xField, yField);
    m_scale.SetDecimals(m_nDecimals);
    int32_t count = 0;
    const StarRecord* stars = Stars(&count);
    m_scale.CalcRanges(stars, count, first, last);
}

void CDrawTStarField::PointToValues(int x, int y, double* xValue, double* yValue) const
{
    m_scale.PointToValues(x, y, xValue, yValue);
}

CPoint CDrawTStarField::ValuesToPoint(double xValue, double yValue) const
{
    return m_scale.ValuesToPoint(xValue, yValue);
}

int CDrawTStarField::FindStarsNear(std::vector<const StarRecord*>* found, double xValue, double yValue) const
{
    int32_t count = 0;
    const StarRecord* stars = Stars(&count);
    return m_scale.FindStarsNear(stars, count, xValue, yValue, found);
}

int CDrawTStarField::FindStarsAt(std::vector<const StarRecord*>* found, int x, int y) const
{
    int32_t count = 0;
    const StarRecord* stars = Stars(&count);
    return m_scale.FindStarsAt(stars, count, x, y, found);
}

CRect CDrawTStarField::GetPlotRect() const
{
    return m_pPainter ? CRect(m_pPainter->GetPlotRect()) : CRect();
}

int CDrawTStarField::GetTipText(OpenPageRequest* tip, POINT point) const
{
    if (!tip)
        return 0;
    int32_t count = 0;
    const StarRecord* stars = Stars(&count);
    const StarTip texts = MakeStarTip(m_scale, stars, count, point, m_nDecimals);
    tip->title.clear();
    tip->address = texts.text;
    tip->dateTip = texts.xText;
    tip->valueTip = texts.yText;
    return 1;
}

int CDrawTStarField::MoveTo(const RECT* rect, CKxView* view)
{
    return CKxMinuteFigure::MoveTo(rect, view);
}

int CDrawTStarField::OnLButtonDblClk(UINT, int x, int y, LPARAM)
{
    int32_t count = 0;
    const StarRecord* stars = Stars(&count);
    const StarRecord* nearest = m_scale.FindNearestStarAt(stars, count, x, y);
    if (!nearest)
        return 0;
    // The stars belong to the cut, which selects among them.
    StarRecord* star = const_cast<StarRecord*>(nearest);
    Cut()->SelectStar(star->stock, star);
    return 1;
}

void CDrawTStarField::SetTitle(const char* text)
{
    m_strTitle = text ? text : "";
}

void CDrawTStarField::MeasureMargins()
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    CClientDC dc(window);  // the screen's when the view has no window
    if (m_pView)
        m_pView->OnPrepareDC(&dc);
    m_pPainter->CalcMargins(nullptr, 0, &dc);
    // A top strip keeps the margin it was given: the title line is one
    // measured strip high.
    AxisMetrics* title = m_pPainter->GetAxisMetrics(1);
    title->second = title->third = title->size;
    m_pPainter->m_margins[1] = title->size;
}

void CDrawTStarField::RecalAxisScalePos()
{
    using namespace starfigure;
    if (!Cut() || !m_pPainter)
        return;
    CalcRanges(-1, -1);
    // The X caption takes the right end of the bottom strip: no last X label under it.
    m_pPainter->m_dwStyle = (m_pPainter->m_dwStyle & ~kStyleCleared) | kStyleSet | kPainterSkipLastTime;
    MeasureMargins();
    m_pPainter->SetBounds(m_rcChart);
    const CRect plot = GetPlotRect();
    m_scale.SetPlotRect(plot);

    int32_t count = 0;
    m_nSlotCount = DistinctXCount(Stars(&count), count);
    m_pTickX = EvenPositions(plot.left + StarFieldScale::kInset, plot.right - StarFieldScale::kInset, kXDivisions);
    m_pRowY = EvenPositions(plot.bottom - StarFieldScale::kInset, plot.top + StarFieldScale::kInset, kYDivisions);

    m_pPainter->SetXYRange(0, 0, plot.Width(), plot.Height());
    m_pPainter->SetBounds(m_rcChart);
    m_pPainter->SetXUnit(kXDivisions);
    m_pPainter->SetYUnit(kYDivisions);
    *m_pPainter->m_ppVertGridColor = GetChartColorItem(kVertGridItem);
    *m_pPainter->m_ppHorzGridColor = GetChartColorItem(kHorzGridItem);
    m_pPainter->m_bKeepDC = 0;
}

void CDrawTStarField::Draw(CChartDC* dc, const RECT* clip)
{
    CCutStarField* cut = Cut();
    if (!m_pPainter || !dc || !cut)
        return;
    m_pPainter->BeginDraw(dc);
    uint16_t xField = 0;
    uint16_t yField = 0;
    cut->GetAxisFields(&xField, &yField);
    m_pPainter->SetValueRange2(m_scale.XMin(), m_scale.XMax(), -1.0, -1.0, 1, StarAxisDecimals(xField, m_nDecimals),
                               -1);
    m_pPainter->SetValueRange(m_scale.YMin(), m_scale.YMax(), -1.0, -1.0, 1, StarAxisDecimals(yField, m_nDecimals),
                              -1);
    m_pPainter->DrawGrid();
    m_pPainter->DrawAxes();
    int32_t count = 0;
    const StarRecord* stars = cut->GetStars(&count);
    DrawStars(*m_pPainter, stars, count);
    DrawCaptions(StarXCaption(xField, GetStarFieldName(xField)), GetStarFieldName(yField));
    DrawTitleLine(count);
    m_pPainter->EndDraw();
    if (CanDrawTools())
        DrawTools(dc, clip);
}

void CDrawTStarField::DrawCaptions(const std::string& xCaption, const std::string& yCaption)
{
    CDC* dc = m_pPainter->m_pDC;
    dc->SetTextColor(m_pPainter->GetScaleTextColor().m_color);
    m_pPainter->DrawPlotCaption(xCaption, kAlignRight);
    // The Y caption heads the left axis strip, beside the title line.
    kxpaint::ScopedFont font(dc, m_pPainter->GetFont(kFontValueAxis));
    m_pPainter->SetTextAlign(kAlignLeft, kAlignMiddle);
    const int y = (m_pPainter->m_rcOuter.top + m_pPainter->m_plot.top) / 2 + 1;
    m_pPainter->DrawTextAt(m_pPainter->m_rcOuter.left + 2, y, 0, yCaption, 0, 0, 0);
}

void CDrawTStarField::DrawTitleLine(int32_t starCount)
{
    using namespace starfigure;
    const std::string title = TrimmedRight(m_strTitle);
    const std::string stars = StarCountText(starCount);
    TitleSegment name;
    name.label = "星空图";
    name.colour = GetChartColorItem(kTitleItem)->m_color;
    TitleSegment category;
    category.label = title.c_str();
    category.colour = GetChartColorItem(kNameItem)->m_color;
    TitleSegment count;
    count.label = stars.c_str();
    count.colour = GetChartColorItem(kFixedTextItem)->m_color;
    m_pPainter->DrawFigureTitleText({&name, &category, &count});
}
