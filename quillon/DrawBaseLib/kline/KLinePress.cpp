// Button presses on a K-line page: which pane takes them, pane drags, the
// current pane, the right-button context of a pane, and what a point of the
// page means (its pane, its bar and the texts of the axis tips).
#include "CutTechAnalysis.h"

#include "RangeStatistics.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <PublicData.h>

#include <kxplat/Messages.h>
#include <kxplat/Window.h>

#include <cstdio>

namespace klinepress {

// What a pane's button handlers answer.
enum PaneAnswer : int {
    kAnswerRedrawFigure = 0,
    kAnswerOpenMenu = 2,
    kAnswerRedrawCutA = 14,
    kAnswerRedrawCutB = 15,
    kAnswerMarkDirty = 16,
    kAnswerTimeAxisLeft = 17,
    kAnswerTimeAxisRight = 18,
    kAnswerConsumed = 19,
};
// Indicator kinds whose panes are not dragged by a press: selection,
// trading-system and colour K-line indications.
constexpr int kUndraggedKinds = 0x2 | 0x4 | 0x8;
// Indicator flags that give the pane's own context menu on a right release.
constexpr uint32_t kOwnMenuFlags = 0x20000000 | 0xC0000000;
constexpr uint32_t kMainObjectSelecting = 0x8000;
constexpr uint32_t kMainObjectCursorOnLast = 0x10000;

bool RedrawsCut(int answer)
{
    return answer == kAnswerRedrawCutA || answer == kAnswerRedrawCutB;
}

bool IsVisible(const CKxBase* figure)
{
    return figure && figure->GetState() != 0;
}

bool Holds(const CKxBase& figure, int x, int y)
{
    return figure.Rect().PtInRect(POINT{x, y}) != 0;
}

bool InTimeAxisStrip(const CDrawTechKLine* figure, int x, int y)
{
    if (!figure || !figure->GetPainter())
        return false;
    RECT strip = figure->Rect();
    strip.top = strip.bottom - figure->GetPainter()->m_margins[3];
    return PtInRect(&strip, POINT{x, y}) != 0;
}

uint32_t ValueAxisStripFlag()
{
    return (GetPublicData()->m_dwOptions & kOptionValueAxisRight) ? kPainterRightStrip : kPainterLeftStrip;
}

}  // namespace klinepress

// ---------------------------------------------------------------- left press
BOOL CCutTechAnalysis::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    using namespace klinepress;
    m_lastPoint = POINT{x, y};
    if (CCutBase::OnLButtonDown(flags, x, y, extra))
        return TRUE;
    RefreshDirty();
    CDrawTechKLine* taken = nullptr;
    CDrawTechKLine* hit = nullptr;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (!IsVisible(figure))
            continue;
        if (figure->IsOnSelectedTool(x, y)) {
            taken = figure;
            break;
        }
        if (!Holds(*figure, x, y))
            continue;
        // The first pane holding the point answers; the members drawn over it
        // share its rectangle and never see the press.
        hit = figure;
        // The first offer carries no code: the pane's title and lines answer.
        const int answer = figure->OnLButtonDown(0, x, y, extra);
        if (answer == kAnswerConsumed)
            return TRUE;
        RedrawCut(m_pView);
        if (RedrawsCut(answer)) {
            taken = figure;
        } else {
            // A main chart's kind is its chart command, not formula kind bits.
            const IKLineIndicator* indicator = figure->GetIndicator();
            const bool dragged = !indicator || indicator->IsMainChart() || !(indicator->GetKind() & kUndraggedKinds);
            if (dragged && DragPane(figure->GetId(), x, y))
                return TRUE;
        }
        break;
    }
    const int code = InTimeAxisStrip(m_axisFigure, x, y) ? kAnswerTimeAxisLeft : 1;
    if (!taken && hit)
        hit->OnLButtonDown(UINT(code), x, y, extra);
    // A pane hit but not taken still becomes the current pane: the keys and
    // the double click act on the pane last pressed.
    CDrawTechKLine* current = taken ? taken : hit;
    if (!current)
        return FALSE;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (figure == current)
            continue;
        figure->SetIndicatorShowMode(0);
        figure->DeselectIfOutside(x, y);
    }
    m_activeFigure = current;
    current->SetIndicatorShowMode(1);
    const RECT strip = current->GetPainter()
                           ? current->GetPainter()->GetAxisStripRect(current->Rect(), ValueAxisStripFlag())
                           : RECT{};
    if (PtInRect(&strip, POINT{x, y})) {
        const bool inMainPane = FindGroupOf(current) == FindGroupOf(m_mainFigure);
        SetCurrentFigure(inMainPane && m_axisFigure ? m_axisFigure : current);
    } else {
        RedrawCut(m_pView);
    }
    return TRUE;
}

void CCutTechAnalysis::SetCurrentFigure(CDrawTechKLine* figure)
{
    for (CKxBase* child : m_dataChildren) {
        auto* member = static_cast<CDrawTechKLine*>(child);
        member->SetIndicatorShowMode(member == figure ? 1 : 0);
    }
    RedrawCut(m_pView);
}

// ---------------------------------------------------------------- right button
int CCutTechAnalysis::OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra)
{
    using namespace klinepress;
    m_lastPoint = POINT{x, y};
    RefreshDirty();
    m_hotFigure = nullptr;
    m_rightPressConsumed = false;
    bool taken = false;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (!IsVisible(figure))
            continue;
        if (figure->IsOnSelectedTool(x, y)) {
            taken = true;
            break;
        }
        if (!Holds(*figure, x, y))
            continue;
        m_hotFigure = figure;
        const int answer = figure->OnRButtonDown(flags, x, y, view, extra);
        if (answer == kAnswerConsumed) {
            // A title button acted, and may have closed the pane.
            m_hotFigure = nullptr;
            m_rightPressConsumed = true;
            RedrawCut(view);
            return 1;
        }
        if (RedrawsCut(answer))
            RedrawCut(view);
        else if (view)
            view->RedrawObject(figure);
        taken = answer != 0;
        break;
    }
    const int code = InTimeAxisStrip(m_axisFigure, x, y) ? kAnswerTimeAxisRight : 1;
    const bool selecting = view && view->TestMainObjectFlags(kMainObjectSelecting);
    if (m_hotFigure && (!taken || selecting)) {
        switch (m_hotFigure->OnRButtonDown(UINT(code), x, y, view, extra)) {
        case kAnswerOpenMenu:
            if (CWnd* window = view ? view->GetWnd() : nullptr)
                ::SendMessage(window->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(x, y));
            break;
        case kAnswerRedrawFigure:
            if (view)
                view->RedrawObject(m_hotFigure);
            break;
        case kAnswerMarkDirty:
            m_hotFigure->AddFlags(kFlagWaitsRedraw);
            break;
        default:
            break;
        }
    }
    RedrawCut(view);
    return taken ? 1 : 0;
}

int CCutTechAnalysis::OnRButtonUp(UINT flags, int x, int y, CKxView* view, LPARAM extra)
{
    using namespace klinepress;
    if (m_rightPressConsumed) {
        m_rightPressConsumed = false;
        return 1;
    }
    if (!m_hotFigure) {
        for (CKxBase* child : m_dataChildren) {
            auto* figure = static_cast<CDrawTechKLine*>(child);
            if (!IsVisible(figure))
                continue;
            const UINT first = figure->GetSelectedTool() ? 1 : flags;
            const int answer = figure->OnRButtonUp(first, x, y, view, extra);
            if (answer != 0)
                return 1;
        }
        return 0;
    }
    if (!IsVisible(m_hotFigure))
        return 0;
    const IKLineIndicator* indicator = m_hotFigure->GetIndicator();
    const bool ownMenu = m_hotFigure->GetSelectedTool() || (indicator && (indicator->GetTechFlags() & kOwnMenuFlags));
    return m_hotFigure->OnRButtonUp(ownMenu ? 1 : flags, x, y, view, extra);
}

int CCutTechAnalysis::GetRangeStatistics(RangeStatistics* record)
{
    if (!record || !klinepress::IsVisible(m_hotFigure))
        return 0;
    return m_hotFigure->GetRangeStatistics(record) ? 1 : 0;
}

// ---------------------------------------------------------------- a point of the page
CDrawTechKLine* CCutTechAnalysis::PaneUnderPoint(int x, int y)
{
    using namespace klinepress;
    // Panes whose value window moves freely lie over others and never answer.
    const auto answers = [&](const CDrawTechKLine* figure) {
        return IsVisible(figure) && Holds(*figure, x, y) && !figure->IsFreeScale();
    };
    if (m_activeFigure && answers(m_activeFigure))
        return m_activeFigure;
    for (CKxBase* child : m_dataChildren)
        if (auto* figure = static_cast<CDrawTechKLine*>(child); answers(figure)) {
            m_activeFigure = figure;
            return figure;
        }
    return nullptr;
}

int CCutTechAnalysis::TrackPoint(int x, int y, CKxView* view, BOOL selected, LPARAM value)
{
    using namespace klinepress;
    CDrawTechKLine* figure = PaneUnderPoint(x, y);
    if (!figure)
        return 0;
    const bool tipMode = !selected && view && !view->IsInputLocked();
    int answer = 0;
    int bar = 0;
    if (tipMode) {
        answer = figure->HitTest(x, y, view, FALSE, value);
        bar = figure->PointToIndex(x, y, false);
    } else {
        answer = figure->HitTest(x, y, view, selected, value);
        bar = answer - 1;
    }
    const bool cursorOnLast = view && view->TestMainObjectFlags(kMainObjectCursorOnLast);
    if (!tipMode && answer >= 1) {
        if (CrossCursorOn())
            DrawCrossCursor(bar, y, view);
    } else if (CrossCursorOn() && !cursorOnLast && m_cursorMode != 0) {
        DrawCrossCursor(bar, y, view);
    }
    if (!tipMode) {
        m_tipRecord.address.clear();
        m_tipRecord.title.clear();
        return answer;
    }
    if (!m_pView)
        return answer;
    if (!FillPaneTip(*figure, answer < 0 ? answer : bar, POINT{x, y})) {
        m_tipRecord.dateTip.clear();
        m_tipRecord.valueTip.clear();
    }
    m_tipRecord.dateTip = FormatTipDate(m_tipRecord.dateTip);
    AddPaneTipTexts(*figure, answer < 0 ? answer : bar, POINT{x, y});
    return answer;
}

// The date of the bar and the value at the point's row; the pane's own tip
// texts and its mark tips are added by the pane.
bool CCutTechAnalysis::FillPaneTip(CDrawTechKLine& figure, int bar, POINT point)
{
    const DayRecord* records = figure.GetRecords();
    const OverlayStock* stock = figure.GetDataList();
    if (!records || !stock || bar < 0 || bar >= stock->count)
        return false;
    m_tipRecord.dateTip = std::to_string(records[bar].date);
    const double at = figure.PointToValue(point.x, point.y).value;
    const bool pricePane = FindGroupOf(&figure) == FindGroupOf(m_mainFigure);
    if (pricePane) {
        m_tipRecord.valueTip = FormatPrice(int32_t(at));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", at);
        m_tipRecord.valueTip = text;
    }
    return true;
}
