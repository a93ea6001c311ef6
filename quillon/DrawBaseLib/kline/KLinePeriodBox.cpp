// The period box in the corner of the K-line page's last pane, where a
// click opens the period menu.
#include "CutTechAnalysis.h"

#include <FigurePainter.h>

namespace klineperiodbox {

constexpr int kRaise = 2;  // clear of the pane's bottom frame
constexpr int kBoxHeight = 20;
constexpr int kBoxWidth = 100;

}  // namespace klineperiodbox

RECT CCutTechAnalysis::GetPeriodBoxRect() const
{
    using namespace klineperiodbox;
    if (!m_axisFigure)
        return RECT{};
    RECT box = m_axisFigure->Rect();
    box.bottom -= kRaise;
    box.top = box.bottom - kBoxHeight;
    if (m_axisFigure->GetPainter()->m_dwStyle & kPainterLeftScale) {
        box.right = kBoxWidth;
    } else {
        box.right -= 1;
        box.left = box.right - kBoxWidth;
    }
    return box;
}
