// Menu commands of the K-line page and what is dropped on it: formulas from
// the formula manager, layouts and stocks.
#include "CutTechAnalysis.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>

#include <BottomIndicators.h>
#include <Expression.h>
#include <FormulaLookups.h>
#include <PublicData.h>

#include <kxplat/CmdUI.h>
#include <kxplat/Input.h>

#include <algorithm>
#include <string>

namespace klinecmd {

// OnCommand tests the ids from kCommonIndicatorSetup to kCommonIndicatorLast as one range before
// its switch, so a new command numbered within 29036 to 29066 would never reach its own case.
// kBarsNormal and kBarsMerged are also the values kept in m_mainStyle.
enum Command : UINT {
    kRangeStatistics = 28716,
    kDeletePane = 28722,
    kDataEdit = 28729,
    kHideMainChart = 28730,
    kChartTypeXO = 28731,
    kNormalCoordinates = 28732,
    kPercentCoordinates = 28733,
    kInverseRate = 28734,
    kQuickFormula = 28735,
    kFlipValueAxis = 28736,
    kValueAxisLeft = 28737,
    kValueAxisRight = 28738,
    kCursorLeft = 28742,
    kCursorRight = 28743,
    kBarsNormal = 28748,
    kBarsMerged = 28749,
    kDeleteIndications = 28750,
    kToggleIndicators = 28751,
    kCommonIndicatorSetup = 29036,
    kCommonIndicatorFirst = 29037,
    kCommonIndicatorLast = 29066,
    kAverageGroupA = 29459,
    kAverageGroupB = 29460,
    kZoomIn = 30252,
    kZoomOut = 30253,
};

// The main chart types of the chart-type commands.
struct ChartTypeCommand {
    UINT command;
    const char* name;
};
// OnCommand searches this table before its switch, so 28731 is carried out from here; its enum
// name kChartTypeXO serves the menu state in OnUpdateCommand.
constexpr ChartTypeCommand kChartTypes[] = {
    {28724, "KLINE"}, {28725, "CLOSE"}, {28726, "BAR"}, {28727, "TWR"}, {28728, "CNDEQV"}, {28731, "XO"},
};

// These are bit masks tested with & against an indicator's kind. The delete command and its menu
// state share kIndicationKinds, so both look for the same kinds.
constexpr int kIndicationKinds = CExpression::kSystem | CExpression::kKColor;
constexpr int kSignalKinds = CExpression::kExplorer | CExpression::kSystem | CExpression::kKColor;
// A technical formula flagged so is drawn over the main chart.
constexpr uint32_t kFormulaOnMainChart = 0x8;
// The code tells OnDragData what its data pointer refers to: kCodeLayout brings PaneDescriptions,
// kCodeScroll two POINTs, and the other codes a DropRecord. For formulas the code also steers the
// choice of pane.
constexpr int kCodeLayout = 4096;
constexpr int kCodeScroll = -1;
constexpr int kCodeIntoFirstIndicator = 4100;
constexpr int kCodeReplaceB = 4099;
constexpr int kCodeUnderCursor = 1;
// A technical formula flagged so never replaces the only pane's indicator.
constexpr uint32_t kFormulaNoPaneTarget = 0x10;
// While m_displayMode has this value, dropping a formula already shown does not delete its pane,
// and a merge ends by loading the formula dates.
constexpr int kDisplayOffline = 1;

// The scale of the main pane's value axis.
struct ScaleCommand {
    UINT command;
    int32_t scale;
};
constexpr ScaleCommand kScales[] = {
    {28744, kScaleLog10}, {28745, kScaleQuarters}, {28746, kScaleLn}, {28747, kScaleGolden},
};

// The result -1 means the command is no scale command. OnCommand accepts anything from 0 up, so a
// scale listed in kScales must not be negative.
int ScaleOf(UINT command)
{
    for (const ScaleCommand& scale : kScales)
        if (scale.command == command)
            return scale.scale;
    return -1;
}

const char* ChartTypeOf(UINT command)
{
    for (const ChartTypeCommand& type : kChartTypes)
        if (type.command == command)
            return type.name;
    return nullptr;
}

// A formula name ends at its first blank.
std::string FormulaName(const CExpression& formula)
{
    // Without a blank, find returns npos and substr keeps the whole name; "ABC 12" becomes "ABC",
    // and a leading blank gives an empty name.
    const std::string name = formula.GetName();
    return name.substr(0, name.find(' '));
}

}  // namespace klinecmd

// Tables and the id range come first, then the switch, and what is left is offered to the figures.
// A result of 0 does not mean that nothing happened: the scale commands, for one, do their work
// and still return 0.
int CCutTechAnalysis::OnCommand(UINT id, LPARAM value)
{
    using namespace klinecmd;
    if (const char* type = ChartTypeOf(id)) {
        SetMainChartType(type);
        return 1;
    }
    if (const int scale = ScaleOf(id); scale >= 0) {
        SetMainPaneScale(scale);
        return 0;
    }
    if (id >= kCommonIndicatorSetup && id <= kCommonIndicatorLast) {
        // The index counts from kCommonIndicatorFirst: 29037 gives 0, 29066 gives 29, and the
        // setup command 29036 gives -1.
        ApplyCommonIndicator(int(id) - kCommonIndicatorFirst);
        return 0;
    }
    switch (id) {
    case kRangeStatistics:
        if (m_pView)
            m_pView->ExecuteCommand(kRangeStatistics, this, nullptr);
        return 1;
    case kDeletePane:
        // Without a hot figure the id -2 is passed in place of a figure id, the same value
        // DeleteFiguresOfKinds uses for its closing call.
        DeletePane(m_hotFigure ? m_hotFigure->GetId() : -2, 0);
        return 1;
    case kDataEdit:
        return OpenDataEditWindow();
    case kInverseRate:
        m_inverseRate = m_inverseRate ? 0 : 1;
        InvertEveryStock(m_pView);
        RedrawCut(m_pView);
        return 0;
    case kCursorLeft:
    case kCursorRight:
        MoveCursorsByQuarter(id == kCursorRight);
        return 1;
    case kBarsNormal:
    case kBarsMerged:
        // The command id itself is stored as the style, which OnUpdateCommand compares for the
        // radio mark and for enabling the XO chart. The data of each stock is then applied again
        // under the new style.
        m_mainStyle = int32_t(id);
        for (const auto& stock : m_stocks)
            ApplyStockData(stock.get(), m_pView, true, nullptr);
        return 0;
    case kDeleteIndications:
        DeleteFiguresOfKinds(kIndicationKinds);
        return 1;
    case kToggleIndicators:
        ToggleMainPaneIndicators();
        return 0;
    case kHideMainChart:
        if (IKLineIndicator* chart = m_mainFigure ? m_mainFigure->GetIndicator() : nullptr) {
            chart->SetChartHidden(!chart->IsChartHidden());
            if (m_pView)
                m_pView->RedrawObject(m_mainFigure);
        }
        return 1;
    case kNormalCoordinates:
    case kPercentCoordinates:
        SetPaneCoordinates(id == kNormalCoordinates);
        return 0;
    case kQuickFormula:
        // A hot figure with a non-zero state may take the command first; the page lays itself out
        // again if there is none or it returns 0.
        if (m_hotFigure && m_hotFigure->GetState() != 0 && m_hotFigure->OnCommand(id, value))
            return 1;
        LayOutAgain();
        return 0;
    case kFlipValueAxis:
        FlipPaneUnderPoint();
        return 1;
    case kValueAxisLeft:
    case kValueAxisRight:
        SetValueAxisSide(id == kValueAxisRight);
        return 0;
    case kAverageGroupA:
    case kAverageGroupB:
        return 0;
    case kZoomIn:
    case kZoomOut:
        // Zooming goes through the key handler, so the menu and the up and down keys share one
        // path.
        OnKeyInput(id == kZoomIn ? VK_UP : VK_DOWN, 0, 0);
        return 1;
    default:
        break;
    }
    return OfferCommandToFigures(id, value);
}

// A hot figure is the sole candidate when there is one, and the other children are not asked even
// if it declines. Otherwise the children are tried in order until one returns non-zero. Hidden
// figures are skipped in both cases.
int CCutTechAnalysis::OfferCommandToFigures(UINT id, LPARAM value)
{
    if (!m_hotFigure)
        for (CKxBase* child : m_dataChildren)
            if (!child->TestFlags(kFlagHidden) && child->OnCommand(id, value))
                return 1;
    if (m_hotFigure && !m_hotFigure->TestFlags(kFlagHidden) && m_hotFigure->OnCommand(id, value))
        return 1;
    return 0;
}

int CCutTechAnalysis::OpenDataEditWindow()
{
    // The stored handle is not cleared here when the window closes, so IsWindow must confirm it
    // before the focus is set; a dead handle leads on to a new request.
    if (m_dataEditWindow && IsWindow(m_dataEditWindow)) {
        SetFocus(m_dataEditWindow);
        return 1;
    }
    // The request goes to the view by address and its window member is read back after the call.
    // If that is still null, m_dataEditWindow keeps its former value.
    DataEditRequest request{this, {}};
    if (m_pView)
        m_pView->ExecuteCommand(klinecmd::kDataEdit, this, &request);
    if (request.window)
        m_dataEditWindow = request.window;
    return 1;
}

void CCutTechAnalysis::MoveCursorsByQuarter(bool right)
{
    // The step is a quarter of the main figure's visible bars and is used for all figures, each
    // from its own first bar. With 80 bars visible from bar 100 the step is 20: right gives index
    // 200, left gives 80. Below four visible bars the step is 0.
    const int quarter = m_mainFigure ? m_mainFigure->GetVisibleCount() / 4 : 0;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        const int index = right ? figure->GetFirstVisible() + figure->GetVisibleCount() + quarter
                                : figure->GetFirstVisible() - quarter;
        figure->SetCursorIndex(index, m_pView, nullptr);
    }
}

void CCutTechAnalysis::DeleteFiguresOfKinds(int kinds)
{
    // The ids are collected first so that DeletePane does not run while m_dataChildren is being
    // walked.
    std::vector<int32_t> doomed;
    for (CKxBase* child : m_dataChildren) {
        const IKLineIndicator* indicator = static_cast<CDrawTechKLine*>(child)->GetIndicator();
        // A main chart is spared even when its kind matches; for the others one common bit with
        // kinds is enough.
        if (indicator && !indicator->IsMainChart() && (indicator->GetKind() & kinds))
            doomed.push_back(child->GetId());
    }
    for (int32_t id : doomed)
        DeletePane(id, 0);
    DeletePane(-2, 0);
}

void CCutTechAnalysis::ToggleMainPaneIndicators()
{
    CObjectGroup* main = m_mainFigure ? FindGroupOf(m_mainFigure) : nullptr;
    if (!main)
        return;
    // The direction is settled once, before a state changes, so the technical indicators of the
    // pane all end in the same state even if they were mixed.
    const bool shown = HasIndicatorOfKind(CExpression::kTech, kDropNewTopPane, true) != 0;
    for (int32_t id : main->Members()) {
        CDrawTechKLine* figure = FindFigure(id);
        const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
        if (indicator && !indicator->IsMainChart() && (indicator->GetKind() & CExpression::kTech))
            figure->SetState(shown ? 0 : 1, m_pView);
    }
}

void CCutTechAnalysis::LayOutAgain()
{
    // Layout receives a pointer to a copy, so it cannot write to m_rect through that pointer.
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
}

CObjectGroup* CCutTechAnalysis::PaneUnderLastPoint() const
{
    // The pane is found from the last stored mouse position, not from the hot figure; a point over
    // no figure gives null and the callers then leave the panes' flags alone.
    const CDrawTechKLine* figure = FigureAtPoint(m_lastPoint.x, m_lastPoint.y);
    return figure ? FindGroupOf(figure) : nullptr;
}

void CCutTechAnalysis::SetGroupScale(CObjectGroup& group, int32_t scale)
{
    for (int32_t id : group.Members())
        if (CDrawTechKLine* figure = FindFigure(id); figure && figure->GetPainter())
            figure->GetPainter()->SetScaleMode(scale);
}

// 28732 and 28733: the main pane back to a plain scale, the pane under the
// mouse in prices or in percentages.
void CCutTechAnalysis::SetPaneCoordinates(bool normal)
{
    // Two panes may be touched here: the main one loses its special scale, while the one under the
    // mouse changes its coordinates. With 1 the flag is set, with -1 it is cleared, and a cleared
    // flag means percentages.
    if (CObjectGroup* main = FindGroupOf(m_mainFigure))
        SetGroupScale(*main, 0);
    if (CObjectGroup* pane = PaneUnderLastPoint())
        pane->ChangePainterFlags(normal ? 1 : -1, kPaneNormalCoordinates);
    LayOutAgain();
}

void CCutTechAnalysis::SetMainPaneScale(int32_t scale)
{
    if (CObjectGroup* main = FindGroupOf(m_mainFigure)) {
        // The main pane leaves percentages before it takes the new scale, wherever the mouse is.
        main->ChangePainterFlags(1, kPaneNormalCoordinates);
        SetGroupScale(*main, scale);
    }
    LayOutAgain();
}

void CCutTechAnalysis::FlipPaneUnderPoint()
{
    CObjectGroup* pane = PaneUnderLastPoint();
    if (!pane)
        return;
    // Each member toggles its own kPaneFlipped bit, so a second flip restores it. OnUpdateCommand
    // reads the same bit for the check mark.
    for (int32_t id : pane->Members())
        if (CDrawTechKLine* figure = FindFigure(id))
            figure->SetKind(uint16_t(figure->GetKind() ^ kPaneFlipped));
    RedrawCut(m_pView);
}

void CCutTechAnalysis::SetValueAxisSide(bool right)
{
    CPublicData* settings = GetPublicData();
    // The side is a bit in the shared settings. If it already matches, nothing is written and no
    // new layout is made.
    if (((settings->m_dwOptions & kOptionValueAxisRight) != 0) == right)
        return;
    if (right)
        settings->SetOptionBits(kOptionValueAxisRight, 0);
    else
        settings->ClearOptionBits(kOptionValueAxisRight, 0);
    if (CDrawTechKLine* first = FirstIndicatorFigure(); first && first->GetPainter())
        first->GetPainter()->SetHighlight(0, 0, 0, 0, nullptr, 0);
    LayOutAgain();
}

// Entry n of the common indicators goes the way a formula dropped from the
// formula manager goes; outside the list there is nothing to apply.
void CCutTechAnalysis::ApplyCommonIndicator(int index)
{
    const std::string name = GetBottomIndicatorName(index);
    CExpression* formula = name.empty() ? nullptr : FindExpression(name, CExpression::kTech);
    if (!formula)
        return;
    // Code 4098 matches none of the special drop codes, so the mouse position plays no part and
    // DropFormula picks the pane by its general rules.
    DropRecord record = MakeFormulaDrop(formula);
    OnDragData(4098, &record);
}

BOOL CCutTechAnalysis::OnUpdateCommand(CCmdUI* ui)
{
    using namespace klinecmd;
    if (!ui)
        return FALSE;
    switch (ui->m_nID) {
    case kDeleteIndications:
        ui->Enable(HasIndicatorOfKind(kIndicationKinds, kDropNewTopPane, false));
        return TRUE;
    case kToggleIndicators: {
        const bool any = HasIndicatorOfKind(CExpression::kTech, kDropNewTopPane, false) != 0;
        ui->Enable(any);
        // The text names what a click will do: it offers to hide while indicators are shown, in
        // line with ToggleMainPaneIndicators. With no indicator the item is disabled and its text
        // stays as it was.
        if (any)
            ui->SetText(HasIndicatorOfKind(CExpression::kTech, kDropNewTopPane, true) ? "隐藏指标" : "显示指标");
        return TRUE;
    }
    case kChartTypeXO:
        ui->Enable(m_mainStyle == kBarsMerged);
        return TRUE;
    case kBarsNormal:
    case kBarsMerged:
        ui->SetRadio(m_mainStyle == int32_t(ui->m_nID));
        return TRUE;
    case kFlipValueAxis: {
        const CDrawTechKLine* figure = FigureAtPoint(m_lastPoint.x, m_lastPoint.y);
        ui->SetCheck(figure && (figure->GetKind() & kPaneFlipped) ? 1 : 0);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---------------------------------------------------------------- drops
int CCutTechAnalysis::OnDragData(int code, void* data)
{
    using namespace klinecmd;
    if (!data)
        return 0;
    // The layout and scroll codes must be handled before the cast below, because their data is not
    // a DropRecord.
    if (code == kCodeLayout) {
        SetIndicatorLayout(1, static_cast<PaneDescriptions*>(data));
        return 0;
    }
    if (code == kCodeScroll) {
        if (m_mainFigure) {
            const auto* points = static_cast<const POINT*>(data);
            m_mainFigure->OnDragScroll(points[0], points[1], nullptr);
        }
        return 0;
    }
    const auto& drop = *static_cast<const DropRecord*>(data);
    if (!drop.object)
        return 0;
    // Drops of these kinds must name this page's own view as their window; other kinds, such as 14
    // from the formula manager, pass without that test.
    const bool carriesWindow = drop.kind == 4 || drop.kind == 11 || drop.kind == 12 || drop.kind == 13;
    if (carriesWindow && (!m_pView || drop.window != m_pView->GetSafeHwnd()))
        return 0;
    if (drop.kind == 13) {
        // For kind 13 the object is a StockCodeInfo, so it has to be dealt with before DropFormula
        // takes the object for a CExpression.
        const int32_t target = m_mainFigure ? m_mainFigure->GetId() : 0;
        AddOverlay(static_cast<const StockCodeInfo*>(drop.object), target, "KLINE", 0);
        return 0;
    }
    DropFormula(code, drop.kind, *static_cast<CExpression*>(drop.object));
    return 0;
}

// The pane a formula dropped from outside goes to; null makes a new pane.
// dropKind: 14 from the formula manager, which may turn it into 11 or 12.
CDrawTechKLine* CCutTechAnalysis::FormulaDropTarget(int code, CExpression& formula, int& dropKind, bool& toggledOff)
{
    using namespace klinecmd;
    const int kind = formula.GetKind();
    const bool onMainChart = kind == CExpression::kTech && (formula.GetFlags() & kFormulaOnMainChart);
    if ((kind & kSignalKinds) || onMainChart) {
        CObjectGroup* main = m_mainFigure ? FindGroupOf(m_mainFigure) : nullptr;
        if (!main || main->Members().size() < 2)
            return m_mainFigure;
        for (int32_t id : main->Members()) {
            CDrawTechKLine* member = FindFigure(id);
            const IKLineIndicator* shown = member ? member->GetIndicator() : nullptr;
            if (!shown || member == m_mainFigure || shown->IsMainChart())
                continue;
            // A formula over the main chart matches just itself, while a signal matches another of
            // equal kind. A matching main-chart formula is therefore toggled off below, and
            // signals alone go on to replace or join a member.
            const bool same = onMainChart ? shown->UsesFormula(&formula) : shown->GetKind() == kind;
            if (!same)
                continue;
            // Dropping what the pane already shows takes it away.
            if (shown->UsesFormula(&formula)) {
                if (m_displayMode != kDisplayOffline)
                    DeletePane(id, 0);
                toggledOff = true;
                return nullptr;
            }
            // Kind 11 later merges the formula into the member's pane, and 12 replaces the
            // member's indicator.
            if (dropKind == 14)
                dropKind = (code == kCodeReplaceB || code == kCodeIntoFirstIndicator) ? 11 : 12;
            return member;
        }
        return m_mainFigure;
    }
    if (code == kCodeUnderCursor) {
        const int pane = TrackDropPane(m_lastPoint.x, m_lastPoint.y);
        return pane >= 0 ? FindFigure(pane) : nullptr;
    }
    if (m_paneGroups.size() <= 1 && (formula.GetFlags() & kFormulaNoPaneTarget))
        return nullptr;
    CDrawTechKLine* first = FirstIndicatorFigure();
    if (!first || code == kCodeIntoFirstIndicator)
        return first;
    // When the first indicator shares the main pane, the drop goes to the first figure of the last
    // pane instead, so that the main pane is left alone; if that last pane is empty, the first
    // indicator is kept.
    const bool inMainPane = first == m_mainFigure || FindGroupOf(first) == FindGroupOf(m_mainFigure);
    if (!inMainPane || m_paneGroups.back()->Members().empty())
        return first;
    return FindFigure(m_paneGroups.back()->Members().front());
}

void CCutTechAnalysis::DropFormula(int code, int dropKind, CExpression& formula)
{
    using namespace klinecmd;
    bool toggledOff = false;
    CDrawTechKLine* target = FormulaDropTarget(code, formula, dropKind, toggledOff);
    // A null target has two meanings, and this flag separates "taken away" from "make a new pane".
    // It is tested before the Ctrl key, so a repeated drop removes the formula even with Ctrl
    // held.
    if (toggledOff)
        return;
    if (!target || (GetKeyState(VK_CONTROL) & 0x8000)) {
        AddFormulaPane(formula);
        return;
    }
    // A main figure as target keeps kind 14, which leads to a merge and never to a replacement of
    // the main chart.
    if (dropKind == 14 && target != m_mainFigure)
        dropKind = code == kCodeIntoFirstIndicator ? 11 : 12;
    if (dropKind == 12 && target != m_mainFigure) {
        SetFigureIndicator(target->MakePaneIndicator(FormulaName(formula).c_str(), &formula), m_pView, target);
        return;
    }
    MergeFormulaInto(*target, dropKind, formula);
}

// A new figure of the formula drawn over the target's pane, in its scale and
// coordinates.
void CCutTechAnalysis::MergeFormulaInto(CDrawTechKLine& target, int dropKind, CExpression& formula)
{
    using namespace klinecmd;
    const IKLineIndicator* shown = target.GetIndicator();
    const bool klineTarget = shown && shown->IsMainChart();
    // This test comes before AddFormulaPane so that a refused drop leaves no new pane behind.
    if (klineTarget && target.TitleContains("MIKE"))
        return;
    CDrawTechKLine* made = AddFormulaPane(formula);
    if (!made)
        return;
    CFigurePainter* painter = made->GetPainter();
    const CFigurePainter* targetPainter = target.GetPainter();
    if (klineTarget && (dropKind == 14 || dropKind == 11) && painter && targetPainter)
        for (const int32_t scale : {kScaleLog10, kScaleLn, kScaleGolden, kScaleQuarters})
            if (targetPainter->IsScaleMode(scale))
                painter->SetScaleMode(scale);
    // The new figure joins the target's pane only at MovePane below, so its painter is switched to
    // percentages separately from the main group.
    if (MainPaneInPercent()) {
        if (CObjectGroup* main = FindGroupOf(m_mainFigure))
            main->ChangePainterFlags(-1, kPaneNormalCoordinates);
        if (painter)
            painter->m_dwStyle &= ~kPaneNormalCoordinates;
    }
    // AddFormulaPane lined the figure up with the main figure; a K-line target may start at
    // another bar, so the figure is scrolled again to match it.
    if (klineTarget)
        made->ScrollTo(m_pView, target.GetFirstVisible());
    MovePane(made->GetId(), target.GetId(), false);
    if (m_displayMode == kDisplayOffline)
        LoadFormulaDates();
}

// Whether the first K-line figure of the main pane after the main one shows
// percentages.
bool CCutTechAnalysis::MainPaneInPercent() const
{
    const CObjectGroup* main = m_mainFigure ? FindGroupOf(m_mainFigure) : nullptr;
    if (!main)
        return false;
    for (int32_t id : main->Members()) {
        const CDrawTechKLine* member = FindFigure(id);
        if (!member || member == m_mainFigure || !member->GetIndicator() || !member->GetIndicator()->IsMainChart())
            continue;
        // The first figure that qualifies decides for the whole pane; one without a painter counts
        // as not in percentages.
        return member->GetPainter() && !(member->GetPainter()->m_dwStyle & kPaneNormalCoordinates);
    }
    return false;
}

CDrawTechKLine* CCutTechAnalysis::AddFormulaPane(CExpression& formula)
{
    const std::string name = klinecmd::FormulaName(formula);
    CDrawTechKLine* figure = CreateOverlayFigure(name.c_str(), m_mainStock, 0, true, true, true, &formula);
    if (!figure)
        return nullptr;
    // The records are loaded and the page laid out before the figure is scrolled to the main
    // figure's first visible bar, and the redraw comes last to show the result.
    LoadMainRecords(figure);
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
    if (m_mainFigure)
        figure->ScrollTo(m_pView, m_mainFigure->GetFirstVisible());
    RedrawCut(m_pView);
    return figure;
}
