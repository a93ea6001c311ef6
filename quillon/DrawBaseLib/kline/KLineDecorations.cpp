// What the K-line page shows beside its panes: the context menu it asks for
// and the date texts of its tips.
#include "CutTechAnalysis.h"

#include "BarTime.h"
#include "KLinePageMenus.h"

#include <ChartDC.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <PainterTools.h>
#include <ValueText.h>

#include <DateTools.h>
#include <SysPath.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Profile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace klinedecor {

constexpr uint32_t kViewLinkedFamily = 0x1000000;
constexpr uint32_t kMainObjectCursorOnLast = 0x10000;
constexpr int kLabelGap = 4;
constexpr int kTickLength = 5;
constexpr COLORREF kPeriodBoxFill = RGB(255, 255, 0);
constexpr COLORREF kPeriodBoxText = RGB(30, 30, 30);
constexpr const char* kWatermarkFile = "AdvanceFile.cfg";
constexpr DWORD kProfileBuffer = 260;

// The strip is the painter's bottom margin: with a bottom of 400 and m_margins[3] of 20 it starts
// at row 381. The figure must have a painter, which InTimeAxisStrip and DrawDateAxis check before
// they call.
RECT TimeAxisStripOf(const CDrawTechKLine& figure)
{
    RECT strip = figure.Rect();
    strip.top = strip.bottom - figure.GetPainter()->m_margins[3] + 1;
    return strip;
}

bool InTimeAxisStrip(CDrawTechKLine* figure, int x, int y)
{
    if (!figure->GetPainter())
        return false;
    const RECT strip = TimeAxisStripOf(*figure);
    // The right edge is outside but the bottom row is inside, which pairs with the +1 in the
    // strip's top: rows 381 to 400 make up the 20 rows of the margin.
    return x >= strip.left && x < strip.right && y >= strip.top && y <= strip.bottom;
}

}  // namespace klinedecor

// The order of the tests decides: simple mode wins wherever the point is, then the time axis, and
// the figure under the point matters only in a linked view. A null m_pView counts as not linked.
int CCutTechAnalysis::GetContextMenuId(int x, int y, LPARAM)
{
    using namespace klinedecor;
    if (m_simpleMode == 1)
        return kMenuKLineSimple;
    if (m_axisFigure && InTimeAxisStrip(m_axisFigure, x, y))
        return kMenuKLinePeriods;
    if (!FigureAtPoint(x, y) || !m_pView || !m_pView->IsLinked())
        return kMenuKLineFamily;
    return m_pView->TestViewFlags(kViewLinkedFamily) ? kMenuKLineLinkedFamily : kMenuKLineLinked;
}

// Empty text stays empty, and a period outside 1 to 10 gives the text back unchanged.
std::string CCutTechAnalysis::FormatTipDate(const std::string& text) const
{
    if (text.empty())
        return {};
    const auto n = uint32_t(std::strtoul(text.c_str(), nullptr, 10));
    char out[64];
    // Here the number holds month, day, hour, minute and second but no year, so it is split by
    // digits and must not reach NumberToTime: 1231093015 becomes 12/31-09:30:15.
    if (m_period == 9 && m_multiPeriodKind == 2) {
        std::snprintf(out, sizeof out, "%02u/%02u-%02u:%02u:%02u", n / 100000000, n / 1000000 % 100,
                      n % 1000000 / 10000, n % 1000000 / 100 % 100, n % 100);
        return out;
    }
    const time_t when = NumberToTime(n);
    std::tm local{};
    localtime_r(&when, &local);
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    const std::string weekday = GetWeekdayName(local.tm_wday + 1);
    // This case must stand before the range 6 to 9, which also holds period 9 and would drop the
    // hour and minute.
    if (m_period == 9 && m_multiPeriodKind == 1)
        std::snprintf(out, sizeof out, "%04d/%02d/%02d-%02d:%02d", year, month, local.tm_mday, local.tm_hour,
                      local.tm_min);
    else if (m_period >= 6 && m_period <= 9)
        std::snprintf(out, sizeof out, "%04d/%02d/%02d,%s", year, month, local.tm_mday, weekday.c_str());
    else if ((m_period >= 1 && m_period <= 5) || m_period == 10)
        std::snprintf(out, sizeof out, "%04d/%02d/%02d/%02d:%02d,%s", year, month, local.tm_mday, local.tm_hour,
                      local.tm_min, weekday.c_str());
    else
        return text;
    return out;
}

COLORREF ParseWatermarkColour(const std::string& text)
{
    if (text.empty())
        return RGB(255, 255, 255);
    int parts[3] = {};
    const char* at = text.c_str();
    // A component without text stays 0 and the mask keeps the low byte, so "255,128" gives
    // RGB(255, 128, 0) and a 300 counts as 44.
    for (int& part : parts) {
        part = int(std::strtol(at, nullptr, 10)) & 0xFF;
        at = std::strchr(at, ',');
        if (!at)
            break;
        ++at;
    }
    return RGB(parts[0], parts[1], parts[2]);
}

void CCutTechAnalysis::Draw(CChartDC* dc, const RECT* clip)
{
    (void)clip;
    if (dc)
        DrawDecorations(*dc);
}

void CCutTechAnalysis::DrawDecorations(CChartDC& dc)
{
    CKxBase* mainObject = m_pView ? m_pView->GetMainObject() : nullptr;
    // The lines are XORed, so painting them here leaves the state that DrawCrossCursor later
    // erases by drawing the same lines again.
    if (!mainObject || !mainObject->TestFlags(klinedecor::kMainObjectCursorOnLast))
        DrawCrossCursorLines(dc);
    DrawDateAxis(dc);
    DrawWatermark(dc);
}

int CCutTechAnalysis::DateLabelStep(CDC& dc) const
{
    const float width = m_mainFigure->GetBarWidth();
    // The width comes from the font selected in dc, so DrawDateAxis selects the axis font before
    // it asks. Text 30 pixels wide over bars of 4 gives a step of 7; the floor of 1 keeps the
    // label loop moving when bars are wider than the text.
    const int text = dc.GetTextExtent("12345").cx;
    return width > 0 ? std::max(1, int(float(text) / width)) : 1;
}

void CCutTechAnalysis::DrawDateAxis(CChartDC& dc)
{
    using namespace klinedecor;
    CDrawTechKLine* main = FindFigure(kPaneIdMain);
    if (!m_axisFigure || !main || !m_axisFigure->GetPainter() || !m_mainStock)
        return;
    CFigurePainter& painter = *m_axisFigure->GetPainter();
    const RECT strip = TimeAxisStripOf(*m_axisFigure);
    m_tipBoxes = RECT{};
    m_dateLabels.clear();
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    kxpaint::ScopedFont font(&dc, painter.GetFont(kFontTimeAxis));
    const ColorItem tick = painter.GetTickColor();
    kxpaint::ScopedNewPen pen(&dc, tick);
    dc.SetTextColor(painter.GetScaleTextColor().m_color);
    const int step = DateLabelStep(dc);
    const int end = std::min(main->GetTotalCount(), main->GetFirstVisible() + main->GetVisibleCount());
    const int limit = strip.right - painter.m_margins[2];
    int lastTextX = -1;
    for (int t = main->GetFirstVisible(); t < end;) {
        std::string label;
        const int i = NextTimeLabel(m_mainStock->records.get(), m_mainStock->count, t, m_period, label);
        if (i < 0)
            break;
        const int x = main->GetIndexX(i);
        if (x < 0)
            break;
        const int w = dc.GetTextExtent(label).cx;
        // The first label passes untested. A later one must stand its own width plus the gap from
        // the start of the last text: after text at 102, a label 40 wide needs an x of at least
        // 146.
        if (lastTextX < 0 || x - lastTextX >= w + kLabelGap) {
            if (x + w >= limit)
                break;
            dc.MoveTo(x, strip.top);
            dc.LineTo(x, strip.top + kTickLength);
            dc.TextOut(x + 2, strip.top, label);
            lastTextX = x + 2;
            m_dateLabels.push_back(DateLabel{x + 2, w});
        }
        // The search goes on past this bar whether or not its label was drawn, so a crowded label
        // is skipped rather than moved.
        t = i + step;
    }
    if (m_simpleMode != 1)
        DrawPeriodBox(dc, strip);
    dc.SetBkMode(oldMode);
}

void CCutTechAnalysis::DrawPeriodBox(CChartDC& dc, const RECT& strip)
{
    using namespace klinedecor;
    const CFigurePainter& painter = *m_axisFigure->GetPainter();
    RECT box = strip;
    // The box takes the strip's corner on the side of the scale. On the right, a strip.right of
    // 800 and an m_margins[2] of 50 give a box from 749 to 799.
    if (painter.m_dwStyle & kPainterLeftScale) {
        box.right = box.left + painter.m_margins[0];
    } else {
        box.right = strip.right - 1;
        box.left = box.right - painter.m_margins[2];
    }
    dc.FillSolidRect(&box, kPeriodBoxFill);
    dc.SetTextColor(kPeriodBoxText);
    dc.DrawText(m_periodTitle, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The top moves up after the title is drawn, so the frame gains a row above the strip while
    // the text stays centred in the strip itself.
    box.top -= 1;
    dc.Draw3dRect(&box, painter.GetFrameColor().m_color, painter.GetTickColor().m_color);
}

void CCutTechAnalysis::DrawWatermark(CChartDC& dc)
{
    using namespace klinedecor;
    CDrawTechKLine* main = FindFigure(kPaneIdMain);
    if (!main || m_simpleMode == 1 || !main->GetPainter())
        return;
    const std::string path = GetSysPath(4) + kWatermarkFile;
    char text[kProfileBuffer] = {};
    char colour[kProfileBuffer] = {};
    GetPrivateProfileString("标志信息", "URL", "", text, kProfileBuffer, path.c_str());
    // A missing colour entry reads as "0", which ParseWatermarkColour turns into black.
    GetPrivateProfileString("文本颜色", "Color", "0", colour, kProfileBuffer, path.c_str());
    if (!text[0])
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    kxpaint::ScopedFont font(&dc, main->GetPainter()->GetFont(kFontTimeAxis));
    dc.SetTextColor(ParseWatermarkColour(colour));
    RECT place = main->Rect();
    place.right -= 1;
    place.bottom -= 2;
    dc.DrawText(text, &place, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
}
