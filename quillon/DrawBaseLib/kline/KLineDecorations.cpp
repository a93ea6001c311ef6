// What the K-line page shows beside its panes: the context menu it asks for
// and the date texts of its tips.
#include "CutTechAnalysis.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <ValueText.h>

#include <DateTools.h>

#include <cstdio>
#include <ctime>

namespace klinedecor {

constexpr int kMenuSimple = 26034;
constexpr int kMenuPeriods = 26033;
constexpr int kMenuFamily = 24400;
constexpr int kMenuLinkedFamily = 24410;
constexpr int kMenuLinked = 31900;
constexpr uint32_t kViewLinkedFamily = 0x1000000;

bool InTimeAxisStrip(CDrawTechKLine* figure, int x, int y)
{
    const CRect& rect = figure->Rect();
    const CFigurePainter* painter = figure->GetPainter();
    const int axisHeight = painter ? painter->m_margins[3] : 0;
    return x >= rect.left && x < rect.right && y >= rect.bottom - axisHeight + 1 && y <= rect.bottom;
}

}  // namespace klinedecor

int CCutTechAnalysis::GetContextMenuId(int x, int y, LPARAM)
{
    using namespace klinedecor;
    if (m_simpleMode == 1)
        return kMenuSimple;
    if (m_axisFigure && InTimeAxisStrip(m_axisFigure, x, y))
        return kMenuPeriods;
    if (!FigureAtPoint(x, y) || !m_pView || !m_pView->IsLinked())
        return kMenuFamily;
    return m_pView->TestViewFlags(kViewLinkedFamily) ? kMenuLinkedFamily : kMenuLinked;
}

std::string CCutTechAnalysis::FormatTipDate(const std::string& text) const
{
    if (text.empty())
        return {};
    const auto n = uint32_t(std::strtoul(text.c_str(), nullptr, 10));
    char out[64];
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
