// The mouse on a K-line page: the title close buttons, the one-indicator
// view of a double click, the cursors, the information-mine tip and the
// cross cursor following the pointer.
#include "CutTechAnalysis.h"
#include "KLinePageMenus.h"

#include <FigurePainter.h>
#include <HoverTip.h>
#include <PublicData.h>
#include <KxView.h>

#include <kxplat/Input.h>
#include <kxplat/Resources.h>

#include <cstdlib>

namespace klinemouse {

// A release strictly inside this span right of the recorded x hits the
// title's close button.
constexpr int kCloseButtonFrom = 20;
constexpr int kCloseButtonTo = 45;
// The right end of the time axis keeps the ordinary cursor.
constexpr int kZoomCursorMargin = 100;
constexpr uint32_t kMainObjectSelecting = 0x8000;
constexpr uint32_t kMainObjectCursorOnLast = 0x10000;

bool Contains(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

RECT TimeAxisStrip(const CDrawTechKLine& figure)
{
    RECT strip = figure.Rect();
    const CFigurePainter* painter = figure.GetPainter();
    strip.top = strip.bottom - (painter ? painter->m_margins[3] : 0) + 1;
    return strip;
}

// The title line of a figure; before its first painting the painter has no
// title margin yet and the line takes the close button's height.
RECT TitleLine(const CDrawTechKLine& figure)
{
    constexpr int kButtonLineHeight = 17;
    const RECT line = figure.GetPainter()->GetTitleRect();
    if (line.bottom - line.top >= kButtonLineHeight)
        return line;
    const CRect& rect = figure.Rect();
    return RECT{rect.left, rect.top, rect.right, rect.top + kButtonLineHeight};
}

bool MainObjectHas(CKxView* view, uint32_t flag)
{
    CKxBase* main = view ? view->GetMainObject() : nullptr;
    return main && main->TestFlags(flag);
}

}  // namespace klinemouse

CDrawTechKLine* CCutTechAnalysis::FigureOnTitle(int x, int y) const
{
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (figure->TestFlags(kFlagHidden) || !figure->GetPainter())
            continue;
        if (klinemouse::Contains(klinemouse::TitleLine(*figure), x, y))
            return figure;
    }
    return nullptr;
}

BOOL CCutTechAnalysis::OnLButtonUp(UINT, int x, int y, LPARAM)
{
    using namespace klinemouse;
    CDrawTechKLine* figure = FigureOnTitle(x, y);
    if (!figure)
        return FALSE;
    const int buttonX = CFigurePainter::LastCloseButton().x;
    const bool onCloseButton = x > buttonX + kCloseButtonFrom && x < buttonX + kCloseButtonTo;
    CDrawTechKLine* current = m_activeFigure ? m_activeFigure : figure;
    // The main K-line pane is never closed from its title.
    if (onCloseButton && !IsMainFigure(current))
        DeletePane(current->GetId(), 0);
    return TRUE;
}

int CCutTechAnalysis::OnLButtonDblClk(UINT flags, int x, int y, LPARAM extra)
{
    for (CKxBase* child : m_dataChildren)
        if (!child->TestFlags(kFlagHidden) && klinemouse::Contains(child->Rect(), x, y) &&
            child->OnLButtonDblClk(flags, x, y, extra))
            return 1;
    if (!m_activeFigure || !m_activeFigure->GetIndicator() || m_activeFigure->GetIndicator()->IsMainChart())
        return 0;
    PaneDescriptions layout;
    if (!m_rememberedIndicators.empty()) {
        for (const std::string& name : m_rememberedIndicators)
            layout.push_back(PaneDescription{name, {}});
        m_rememberedIndicators.clear();
    } else {
        for (size_t i = 1; i < m_paneGroups.size(); ++i)
            for (int32_t id : m_paneGroups[i]->Members())
                if (const CDrawTechKLine* member = FindFigure(id); member && member->GetIndicator())
                    m_rememberedIndicators.push_back(member->GetIndicator()->GetName());
        layout.push_back(PaneDescription{m_activeFigure->GetIndicator()->GetName(), {}});
    }
    m_activeFigure = nullptr;
    SetIndicatorLayout(1, &layout);
    return 1;
}

BOOL CCutTechAnalysis::OnSetCursor(UINT flags, int x, int y)
{
    using namespace klinemouse;
    if (CCutBase::OnSetCursor(flags, x, y))
        return TRUE;
    if (MainObjectHas(m_pView, kMainObjectSelecting) || !m_axisFigure)
        return FALSE;
    RECT strip = TimeAxisStrip(*m_axisFigure);
    strip.right -= kZoomCursorMargin;
    if (!Contains(strip, x, y))
        return FALSE;
    SetCursor(KxLoadCursorResource(kCursorKLineZoom));
    return TRUE;
}

HCURSOR CCutTechAnalysis::GetHandleCursor(int handle)
{
    if (handle < 0)
        return m_activeFigure ? m_activeFigure->GetHandleCursor(handle) : HCURSOR{};
    return KxLoadCursorResource(kCursorKLineHandle);
}

int CCutTechAnalysis::OnMouseHover(UINT, int, int, CKxView* view, LPARAM)
{
    if (m_tipRecord.title.empty())
        m_tipRecord.title = "盘后信息地雷";
    CKxView* target = view ? view : m_pView;
    if (target)
        target->ExecuteCommand(kViewCommandShowTip, this, &m_tipRecord);
    return 1;
}

void CCutTechAnalysis::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if (m_activeFigure && handle < 0) {
        m_activeFigure->MoveHandleTo(handle, x, y, view);
        return;
    }
    CDrawTechKLine* figure = m_activeFigure ? m_activeFigure : m_mainFigure;
    const int index = figure ? figure->HitTest(x, y, view, FALSE, 0) : 0;
    if (index <= 0 || !CrossCursorOn())
        return;
    if (index == m_cursorIndex + 1 && klinemouse::MainObjectHas(view, klinemouse::kMainObjectCursorOnLast))
        return;
    DrawCrossCursor(index - 1, y, view);
}

int CCutTechAnalysis::GetPointInfo(int x, int y, void* out)
{
    if (!out || x < 0 || y < 0 || !m_mainStock || !m_mainFigure)
        return 0;
    const int index = m_mainFigure->PointToIndex(x, y, false);
    if (index < 0 || index >= m_mainStock->count)
        return 0;
    auto* info = static_cast<PointInfo*>(out);
    info->bar = m_mainStock->records[index];
    info->stock = m_stock ? m_stock->code : StockCode{};
    info->value = std::atof(m_tipRecord.valueTip.c_str());
    info->period = m_period;
    return 1;
}

int CCutTechAnalysis::OnMouseMove(UINT, int x, int y, LPARAM)
{
    m_lastPoint = POINT{x, y};
    InvalidateCloseButtons();
    PlaceTimeTip(x);
    // Over the current pane's title strip the value tip stays as it is.
    const RECT titleStrip = m_activeFigure && m_activeFigure->GetPainter()
                                ? m_activeFigure->GetPainter()->GetAxisStripRect(m_activeFigure->Rect(), kPainterTopStrip)
                                : RECT(m_rect);
    if (!PtInRect(&titleStrip, POINT{x, y}))
        PlaceValueTip(y);
    if (!CrossCursorOn() && m_crossY >= 0) {
        m_crossY = -1;
        RedrawCut(m_pView);
    }
    CDrawTechKLine* figure = FigureOnTitle(x, y);
    if (!figure)
        return 0;
    const int buttonX = CFigurePainter::LastCloseButton().x;
    const IKLineIndicator* indicator = figure->GetIndicator();
    if (indicator && !indicator->IsMainChart() && (x < buttonX - 1 || x > buttonX + klinemouse::kCloseButtonTo)) {
        m_tipRecord.address = indicator->GetDescription();
        m_tipRecord.title = indicator->GetName() + " 智能提示";
    }
    return 1;
}

// The close buttons of the title lines show whether the mouse is over them.
void CCutTechAnalysis::InvalidateCloseButtons()
{
    constexpr int kButtonLeft = 5;
    constexpr int kButtonRight = 43;
    constexpr int kButtonHeight = 17;
    const CloseButtonPosition& button = CFigurePainter::LastCloseButton();
    InvalidateRect(RECT{button.x - kButtonLeft, 0, button.x + kButtonRight, button.y + kButtonHeight});
}

// The date text under the bar on the time axis, kept inside the last pane.
void CCutTechAnalysis::PlaceTimeTip(int x)
{
    if (!m_axisFigure)
        return;
    const bool bothTexts = !m_tipRecord.dateTip.empty() && !m_tipRecord.valueTip.empty();
    ShowTimeTip(bothTexts ? m_tipRecord.dateTip : std::string(), *m_axisFigure, x);
}

// The value at the cursor's row in the value-axis column of the last pane.
void CCutTechAnalysis::PlaceValueTip(int y)
{
    if (!m_valueTip || !m_axisFigure || !m_axisFigure->GetPainter())
        return;
    ShowValueTip(m_tipRecord.valueTip, *m_axisFigure, y);
    if (!m_tipRecord.valueTip.empty() && y >= 0)
        UpdateCursorDetail(m_pView, nullptr);
}

// Without a cursor bar the axis tips have nothing to tell: their pixels go,
// and their texts with them so that no later chart shows this bar's values.
void CCutTechAnalysis::HideAxisTips()
{
    m_tipRecord.dateTip.clear();
    m_tipRecord.valueTip.clear();
    HideAxisTipObjects();
}
