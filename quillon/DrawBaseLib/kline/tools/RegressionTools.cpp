/*
 * Fits a least-squares line to the closes between a tool's two points and keeps the result as
 * value lines. Dragging runs MoveHandleTo, which stores the moved rectangle and then calls the
 * virtual Recalculate. The plain line takes the fit as it is, while the band adds two parallels at
 * the largest high and low deviations. Drawing and handles read the stored lines through
 * GetSegment without refitting, so the band and channel follow new points only after Recalculate.
 */
#include "RegressionTools.h"

#include <ToolRecordIo.h>

#include <DrawTechKLine.h>
#include <KxView.h>
#include <OverlayStock.h>

#include <DayRecord.h>

namespace kxregression {

// The day records of the figure, when it is a K-line pane with an
// indicator object and records.
bool FigureRecords(CKxMinuteFigure* figure, const DayRecord*& records, int& count)
{
    // The cast yields null for a null figure as well as for another kind of pane. On this exit the
    // out parameters keep the caller's values.
    auto* kline = dynamic_cast<CDrawTechKLine*>(figure);
    if (!kline || !kline->GetTechObject() || !kline->GetDataList())
        return false;
    records = kline->GetDataList()->records.get();
    count = kline->GetDataList()->count;
    return records && count > 0;
}

}  // namespace kxregression

CDrawRegressionLine::CDrawRegressionLine(const RECT& rect, CKxMinuteFigure* owner, const char* key)
    : CDrawTrendLine(rect, owner, key)
{
    m_line = ValueLine{m_x1, m_y1, m_x2, m_y2};
}

void CDrawRegressionLine::Serialize(CArchive& ar)
{
    CDrawLineTool::Serialize(ar);
    // The raw bytes of ValueLine go into the record, so changing its fields or their order changes
    // the stored format.
    ExchangeToolBytes(ar, &m_line, sizeof m_line);
}

void CDrawRegressionLine::CopyToolState(const CDrawLineTool& source)
{
    CDrawTrendLine::CopyToolState(source);
    // A source of another kind leaves the present line as it is.
    if (const auto* regression = dynamic_cast<const CDrawRegressionLine*>(&source))
        m_line = regression->m_line;
}

int CDrawRegressionLine::MoveTo(const RECT* rect, CKxView* view)
{
    if (!rect || !view || EqualRect(rect, &m_rect))
        return 0;
    view->RedrawObject(nullptr);
    StoreRect(*rect, false);
    view->RedrawObject(nullptr);
    return 1;
}

POINT* CDrawRegressionLine::GetHandle(POINT* out, int handle)
{
    // The band answers index 0 with an empty segment; its middle line is index 1. With no segment
    // to show, the handles fall back to the rectangle's corners.
    const CScreenSegment segment = GetSegment(IsPlainLine() ? 0 : 1);
    if (handle == 1)
        *out = segment.IsEmpty() ? POINT{m_rect.left, m_rect.top} : segment.End1();
    else if (handle == 2)
        *out = segment.IsEmpty() ? POINT{m_rect.right, m_rect.bottom} : segment.End2();
    else
        *out = POINT{};
    return out;
}

void CDrawRegressionLine::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    RECT rect;
    if (!MovedTwoPointRect(handle, x, y, rect))
        return;
    // Named with its class, this call skips any override of MoveTo, whereas Recalculate below is
    // dispatched to the band.
    CDrawRegressionLine::MoveTo(&rect, view);
    Recalculate();
    // After a failed fit this makes the plain line join its raw points; after a good one it stores
    // the same values again.
    if (IsPlainLine())
        m_line = ValueLine{m_x1, m_y1, m_x2, m_y2};
}

CScreenSegment CDrawRegressionLine::LineSegment(const ValueLine& line, uint32_t flags)
{
    return GetScreenSegment(line.x1, line.y1, line.x2, line.y2, flags);
}

CScreenSegment CDrawRegressionLine::GetSegment(int)
{
    return LineSegment(m_line, 0);
}

void CDrawRegressionLine::DrawShape(CDC* dc)
{
    const CScreenSegment segment = GetSegment(0);
    if (segment.IsEmpty())
        return;
    dc->MoveTo(segment.End1());
    dc->LineTo(segment.End2());
}

bool CDrawRegressionLine::FitCloses(Fit& fit)
{
    const DayRecord* records = nullptr;
    int count = 0;
    if (!kxregression::FigureRecords(m_pOwnerFigure, records, count))
        return false;
    const int first = std::max(int(m_x1), 0);
    const int last = int(m_x2);
    // A fit needs two bars, so a reversed or single-bar span collapses to the first point's x.
    if (last < 0 || first >= last) {
        m_x2 = m_x1;
        return false;
    }
    // Bars past the records add nothing to the sums but still count in n.
    const int bars = last - first + 1;
    // Bars are numbered from 0 at the first one, which makes a the value there. Closes 10, 12, 14
    // give sx 3, sy 36, sxy 40, sxx 5, hence d 6, b 2 and a 10.
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 0; i < bars && first + i < count; ++i) {
        const double close = records[first + i].close;
        sx += i;
        sy += close;
        sxy += i * close;
        sxx += double(i) * i;
    }
    const double d = bars * sxx - sx * sx;
    // Zero when fewer than two spanned bars have a record; the points stay unchanged then.
    if (d == 0)
        return false;
    fit.b = (bars * sxy - sx * sy) / d;
    fit.a = sy / bars - fit.b * sx / bars;
    fit.first = first;
    fit.bars = bars;
    return true;
}

void CDrawRegressionLine::Recalculate()
{
    Fit fit;
    if (!FitCloses(fit))
        return;
    // The line ends at the fitted value of the last spanned bar.
    m_y1 = fit.a;
    m_y2 = fit.a + fit.b * (fit.bars - 1);
    m_line = ValueLine{m_x1, m_y1, m_x2, m_y2};
}

// ---------------------------------------------------------------- band and channel

CDrawRegressionBand::CDrawRegressionBand(const RECT& rect, CKxMinuteFigure* owner, const char* key)
    : CDrawRegressionLine(rect, owner, "HGLine")
{
    // The base constructor has loaded the "HGLine" defaults, so the band's own are read after
    // them.
    m_key = key;
    LoadDefaults(key);
}

void CDrawRegressionBand::Serialize(CArchive& ar)
{
    CDrawRegressionLine::Serialize(ar);
    ExchangeToolBytes(ar, &m_up, sizeof m_up);
    ExchangeToolBytes(ar, &m_down, sizeof m_down);
    ExchangeToolBytes(ar, &m_upper, sizeof m_upper);
    ExchangeToolBytes(ar, &m_lower, sizeof m_lower);
}

void CDrawRegressionBand::CopyToolState(const CDrawLineTool& source)
{
    CDrawRegressionLine::CopyToolState(source);
    if (const auto* band = dynamic_cast<const CDrawRegressionBand*>(&source)) {
        m_up = band->m_up;
        m_down = band->m_down;
        m_upper = band->m_upper;
        m_lower = band->m_lower;
    }
}

CScreenSegment CDrawRegressionBand::GetSegment(int index)
{
    switch (index) {
    case 1: return LineSegment(m_line, 0);
    case 2: return LineSegment(m_upper, 0);
    case 3: return LineSegment(m_lower, 0);
    default: return {};
    }
}

void CDrawRegressionBand::DrawShape(CDC* dc)
{
    for (int index = 1; index <= 3; ++index) {
        const CScreenSegment segment = GetSegment(index);
        if (segment.IsEmpty())
            return;
        dc->MoveTo(segment.End1());
        dc->LineTo(segment.End2());
    }
}

void CDrawRegressionBand::Recalculate()
{
    Fit fit;
    if (!FitCloses(fit))
        return;
    const double y2 = fit.a + fit.b * (fit.bars - 1);
    const DayRecord* records = nullptr;
    int count = 0;
    kxregression::FigureRecords(m_pOwnerFigure, records, count);
    // Starting from 0 keeps both deviations from going negative, so neither outer line crosses the
    // middle one.
    m_up = 0;
    m_down = 0;
    for (int i = 0; i < fit.bars && fit.first + i < count; ++i) {
        const double fitted = fit.a + fit.b * i;
        m_up = std::max(m_up, records[fit.first + i].high - fitted);
        m_down = std::max(m_down, fitted - records[fit.first + i].low);
    }
    m_line = ValueLine{m_x1, fit.a, m_x2, y2};
    // With a fit from 10 to 14 and a largest high deviation of 3, the upper line runs from 13 to
    // 17.
    m_upper = ValueLine{m_x1, fit.a + m_up, m_x2, y2 + m_up};
    m_lower = ValueLine{m_x1, fit.a - m_down, m_x2, y2 - m_down};
    // The tool's own points span the band, so its extent covers it.
    m_y1 = fit.a + m_up;
    m_y2 = y2 - m_down;
}

CDrawRegressionChannel::CDrawRegressionChannel(const RECT& rect, CKxMinuteFigure* owner)
    : CDrawRegressionBand(rect, owner, "HGDLine")
{
    m_key = "HGChannel";
    // The flag is set before the channel's defaults load, so they are applied last.
    AddFlags(kToolOpenEnd);
    LoadDefaults(m_key);
}

CScreenSegment CDrawRegressionChannel::GetSegment(int index)
{
    // The outer lines take the tool's flags and can run on; the middle line is built with none and
    // ends at its points.
    if (index == 2)
        return LineSegment(m_upper, m_flags);
    if (index == 3)
        return LineSegment(m_lower, m_flags);
    return CDrawRegressionBand::GetSegment(index);
}
