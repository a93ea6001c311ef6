// Menu commands of the K-line page and what is dropped on it: formulas from
// the formula manager, layouts and stocks.
#include "CutTechAnalysis.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>

#include <Expression.h>

#include <kxplat/Input.h>

#include <algorithm>
#include <string>

namespace klinecmd {

enum Command : UINT {
    kRangeStatistics = 28716,
    kDeletePane = 28722,
    kDataEdit = 28729,
    kInverseRate = 28734,
    kCursorLeft = 28742,
    kCursorRight = 28743,
    kBarsNormal = 28748,
    kBarsMerged = 28749,
    kDeleteIndications = 28750,
    kToggleIndicators = 28751,
    kCommonIndicatorSetup = 29036,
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
constexpr ChartTypeCommand kChartTypes[] = {
    {28724, "KLINE"}, {28725, "CLOSE"}, {28726, "BAR"}, {28727, "TWR"}, {28728, "CNDEQV"}, {28731, "XO"},
};

constexpr int kIndicationKinds = CExpression::kSystem | CExpression::kKColor;
constexpr int kSignalKinds = CExpression::kExplorer | CExpression::kSystem | CExpression::kKColor;
// A technical formula flagged so is drawn over the main chart.
constexpr uint32_t kFormulaOnMainChart = 0x8;
constexpr int kCodeLayout = 4096;
constexpr int kCodeScroll = -1;
constexpr int kCodeIntoFirstIndicator = 4100;
constexpr int kCodeReplaceB = 4099;
constexpr int kDisplayOffline = 1;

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
    const std::string name = formula.GetName();
    return name.substr(0, name.find(' '));
}

}  // namespace klinecmd

int CCutTechAnalysis::OnCommand(UINT id, LPARAM value)
{
    using namespace klinecmd;
    if (const char* type = ChartTypeOf(id)) {
        SetMainChartType(type);
        return 1;
    }
    switch (id) {
    case kRangeStatistics:
        if (m_pView)
            m_pView->ExecuteCommand(kRangeStatistics, this, nullptr);
        return 1;
    case kDeletePane:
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
    case kCommonIndicatorSetup:
    case kAverageGroupA:
    case kAverageGroupB:
        return 0;
    case kZoomIn:
    case kZoomOut:
        OnKeyInput(id == kZoomIn ? VK_UP : VK_DOWN, 0, 0);
        return 1;
    default:
        break;
    }
    return OfferCommandToFigures(id, value);
}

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
    if (m_dataEditWindow && IsWindow(m_dataEditWindow)) {
        SetFocus(m_dataEditWindow);
        return 1;
    }
    DataEditRequest request{this, {}};
    if (m_pView)
        m_pView->ExecuteCommand(klinecmd::kDataEdit, this, &request);
    if (request.window)
        m_dataEditWindow = request.window;
    return 1;
}

void CCutTechAnalysis::MoveCursorsByQuarter(bool right)
{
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
    std::vector<int32_t> doomed;
    for (CKxBase* child : m_dataChildren) {
        const IKLineIndicator* indicator = static_cast<CDrawTechKLine*>(child)->GetIndicator();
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
    const bool shown = HasIndicatorOfKind(CExpression::kTech, kPaneIdMain, true) != 0;
    for (int32_t id : main->Members()) {
        CDrawTechKLine* figure = FindFigure(id);
        const IKLineIndicator* indicator = figure ? figure->GetIndicator() : nullptr;
        if (indicator && !indicator->IsMainChart() && (indicator->GetKind() & CExpression::kTech))
            figure->SetState(shown ? 0 : 1, m_pView);
    }
}

// ---------------------------------------------------------------- drops
int CCutTechAnalysis::OnDragData(int code, void* data)
{
    using namespace klinecmd;
    if (!data)
        return 0;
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
    const bool carriesWindow = drop.kind == 4 || drop.kind == 11 || drop.kind == 12 || drop.kind == 13;
    if (carriesWindow && (!m_pView || drop.window != m_pView->GetSafeHwnd()))
        return 0;
    if (drop.kind == 13) {
        const int32_t target = m_mainFigure ? m_mainFigure->GetId() : 0;
        AddOverlay(static_cast<const StockCodeInfo*>(drop.object), target, "KLINE", 0);
        return 0;
    }
    if (drop.kind == 14)
        DropFormula(code, *static_cast<CExpression*>(drop.object));
    return 0;
}

void CCutTechAnalysis::DropFormula(int code, CExpression& formula)
{
    using namespace klinecmd;
    const int kind = formula.GetKind();
    const bool onMainChart = kind == CExpression::kTech && (formula.GetFlags() & kFormulaOnMainChart);
    CDrawTechKLine* target = nullptr;
    int dropKind = 14;
    if ((kind & kSignalKinds) || onMainChart) {
        target = m_mainFigure;
        CObjectGroup* main = m_mainFigure ? FindGroupOf(m_mainFigure) : nullptr;
        if (main && main->Members().size() > 1) {
            for (int32_t id : main->Members()) {
                CDrawTechKLine* member = FindFigure(id);
                const IKLineIndicator* shown = member ? member->GetIndicator() : nullptr;
                if (!shown || member == m_mainFigure)
                    continue;
                const bool same = onMainChart ? shown->UsesFormula(&formula) : shown->GetKind() == kind;
                if (!same)
                    continue;
                // Dropping what the pane already shows takes it away.
                if (shown->UsesFormula(&formula)) {
                    if (m_displayMode != kDisplayOffline)
                        DeletePane(id, 0);
                    return;
                }
                target = member;
                dropKind = (code == kCodeReplaceB || code == kCodeIntoFirstIndicator) ? 11 : 12;
                break;
            }
        }
    } else if (code == kCodeIntoFirstIndicator) {
        target = FirstIndicatorFigure();
    } else if (!m_paneGroups.empty() && !m_paneGroups.back()->Members().empty()) {
        target = FindFigure(m_paneGroups.back()->Members().front());
    }
    if (!target || (GetKeyState(VK_CONTROL) & 0x8000)) {
        AddFormulaPane(formula);
        return;
    }
    if (dropKind == 14 && target != m_mainFigure)
        dropKind = code == kCodeIntoFirstIndicator ? 11 : 12;
    if (dropKind == 12 && target != m_mainFigure) {
        SetFigureIndicator(CreateKLineIndicator(FormulaName(formula).c_str(), &formula), m_pView, target);
        return;
    }
    CDrawTechKLine* made = AddFormulaPane(formula);
    if (made)
        MovePane(made->GetId(), target->GetId(), false);
}

CDrawTechKLine* CCutTechAnalysis::AddFormulaPane(CExpression& formula)
{
    const std::string name = klinecmd::FormulaName(formula);
    CDrawTechKLine* figure = CreateOverlayFigure(name.c_str(), m_mainStock, 0, true, true, true, &formula);
    if (!figure)
        return nullptr;
    LoadMainRecords(figure);
    RECT rect = m_rect;
    Layout(&rect, m_pView, 0);
    if (m_mainFigure)
        figure->ScrollTo(m_pView, m_mainFigure->GetFirstVisible());
    RedrawCut(m_pView);
    return figure;
}
