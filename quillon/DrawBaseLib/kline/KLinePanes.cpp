// Panes of the K-line region: layout top to bottom, moving a figure into
// another pane or a new one, deleting a figure with its pane, and lookups.
#include "CutTechAnalysis.h"

#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Picture.h>

#include <algorithm>

namespace kxkpanes {
// Thickness of a splitter bar, which lies over the top of the pane below it and takes no height
// from the layout.
constexpr int kSplitterHeight = 5;
// Depth of the strip at a pane's edge where a drop means a new place instead of a merge.
constexpr int kDropStrip = 20;

// Cursors of a pane drag: move (own pane), merge, insert, refused.
HCURSOR DropCursor(int32_t target, int32_t source, bool insert, bool inside)
{
    // The order of the tests matters: no target or a point outside wins over everything, and the
    // figure's own pane wins over an insertion.
    UINT shape = IDC_HAND;
    if (target == -1 || !inside)
        shape = IDC_NO;
    else if (target == source)
        shape = IDC_SIZEALL;
    else if (insert || target == kDropNewTopPane || target == kDropNewBottomPane)
        shape = IDC_UPARROW;
    return KxLoadStandardCursor(shape);
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}
}  // namespace kxkpanes

// ---------------------------------------------------------------- lookups
CObjectGroup* CCutTechAnalysis::GroupHolding(int32_t id) const
{
    for (CObjectGroup* group : m_paneGroups)
        if (group->Contains(id))
            return group;
    return nullptr;
}

// Null stands for the main figure; the result is null if there is none or no pane holds it.
CObjectGroup* CCutTechAnalysis::FindGroupOf(const CKxBase* figure) const
{
    if (!figure)
        figure = m_mainFigure;
    return figure ? GroupHolding(figure->GetId()) : nullptr;
}

// An id of -1 does not mean "none" here but the first figure whose indicator is shown. MovePane
// and DeletePane therefore turn -1 away before they come here.
CDrawTechKLine* CCutTechAnalysis::FindFigure(int32_t id) const
{
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (id == -1 ? figure->IsIndicatorShown() : figure->GetId() == id)
            return figure;
    }
    return nullptr;
}

// Figures sharing a pane overlap, and the earliest in m_dataChildren wins. Figures in state 0 are
// ignored.
CDrawTechKLine* CCutTechAnalysis::FigureAtPoint(int x, int y) const
{
    for (CKxBase* child : m_dataChildren)
        if (child->GetState() != 0 && child->Rect().PtInRect(POINT{x, y}))
            return static_cast<CDrawTechKLine*>(child);
    return nullptr;
}

// Prefers a figure whose indicator is shown; failing that, the first one not in state 0; null if
// neither exists. Main figures never count.
CDrawTechKLine* CCutTechAnalysis::FirstIndicatorFigure() const
{
    CDrawTechKLine* visible = nullptr;
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        if (IsMainFigure(figure))
            continue;
        if (figure->IsIndicatorShown())
            return figure;
        if (!visible && figure->GetState() != 0)
            visible = figure;
    }
    return visible;
}

// Tells whether an indicator has at least one of the mask's bits. The two new-pane targets narrow
// the search to the first or last pane; other targets search all panes.
int CCutTechAnalysis::HasIndicatorOfKind(int kindMask, int32_t target, bool visibleOnly) const
{
    std::vector<const CObjectGroup*> places;
    if (target == kDropNewTopPane && !m_paneGroups.empty())
        places.push_back(m_paneGroups.front());
    else if (target == kDropNewBottomPane && !m_paneGroups.empty())
        places.push_back(m_paneGroups.back());
    else
        places.assign(m_paneGroups.begin(), m_paneGroups.end());
    for (const CObjectGroup* group : places)
        for (int32_t id : group->Members()) {
            const CDrawTechKLine* figure = FindFigure(id);
            // A main chart's kind is its chart command, not formula kind bits.
            if (!figure || !figure->GetIndicator() || figure->GetIndicator()->IsMainChart() ||
                (visibleOnly && figure->GetState() == 0))
                continue;
            if (figure->GetIndicator()->GetKind() & kindMask)
                return 1;
        }
    return 0;
}

// ---------------------------------------------------------------- groups and bars
CObjectGroup* CCutTechAnalysis::NewPaneGroup(const RECT& rect)
{
    // The page owns the record and the group only points to it. Each record has its own
    // allocation, so that pointer survives growth of the list. The caller still has to put the
    // group into m_paneGroups and m_children.
    m_groupRecords.push_back(std::make_unique<ObjectGroupRecord>());
    ObjectGroupRecord* record = m_groupRecords.back().get();
    record->region = this;
    record->rect = rect;
    return new CObjectGroup(rect, m_pView, record);
}

// Takes an emptied pane out of the page and frees it with its record. Its figures are not touched,
// and the pointer is dead afterwards, so callers must not use it again.
void CCutTechAnalysis::RemoveGroup(CObjectGroup* group)
{
    std::erase(m_children, group);
    std::erase(m_paneGroups, group);
    // Read while the group still exists, as it is the only key to the record.
    auto* record = static_cast<ObjectGroupRecord*>(group->GetData());
    std::erase_if(m_groupRecords, [record](const auto& held) { return held.get() == record; });
    delete group;
}

// Drops one bar, the first. Which one goes does not matter, since Layout hands positions and
// neighbours to the remaining bars anew.
void CCutTechAnalysis::RemoveSplitter()
{
    if (m_layoutChildren.empty())
        return;
    CKxBase* bar = m_layoutChildren.front();
    std::erase(m_children, bar);
    m_layoutChildren.erase(m_layoutChildren.begin());
    // The view has to let go of the bar before it is freed.
    if (m_pView)
        m_pView->UnregisterObject(bar);
    bar->DeleteContents();
    delete bar;
}

// Figures after the first of a pane draw inside the first one's axes;
// panes of several figures register them again.
void CCutTechAnalysis::RefreshGroupMembers()
{
    for (CObjectGroup* group : m_paneGroups) {
        const auto& members = group->Members();
        for (size_t i = 0; i < members.size(); ++i)
            if (CDrawTechKLine* figure = FindFigure(members[i]); figure && i > 0)
                figure->SetFreeScale(true);
        if (members.size() >= 2 && m_pView)
            for (int32_t id : members)
                if (CDrawTechKLine* figure = FindFigure(id))
                    m_pView->RegisterObject(figure);
    }
}

// ---------------------------------------------------------------- layout
void CCutTechAnalysis::RecordSplitter(size_t index, const RECT& barRect)
{
    // Bar i lies between panes i and i + 1. Merging panes in MovePane removes no bar, so there can
    // be more bars than gaps; those left over are simply not reached here.
    if (index >= m_layoutChildren.size() || index + 1 >= m_paneGroups.size())
        return;
    CKxBase* bar = m_layoutChildren[index];
    bar->SetRect(barRect);
    // The bar gets the figures and the pane on either side. These calls only add, which is why
    // Layout empties every bar first.
    for (size_t side = 0; side < 2; ++side) {
        CObjectGroup* group = m_paneGroups[index + side];
        for (int32_t id : group->Members())
            if (CKxBase* member = FindFigure(id))
                side == 0 ? bar->AddTopObject(member) : bar->AddBottomObject(member);
        side == 0 ? bar->AddTopObject(group) : bar->AddBottomObject(group);
    }
}

// The upper pane gets five eighths: a height of 800 puts the border at 500. When proportions are
// kept, the old share counts: 300 of 600 becomes 400 of 800.
void CCutTechAnalysis::LayoutTwoPanes(const RECT& rect, bool keep)
{
    const int height = kxkpanes::Height(rect);
    int bottom = rect.top + height / 8 * 5;
    if (keep) {
        // Both old rectangles must be read before the SetRect calls below overwrite them.
        const RECT oldMain = m_paneGroups[0]->Rect();
        const RECT oldSecond = m_paneGroups[1]->Rect();
        const int oldTotal = oldSecond.bottom - oldMain.top;
        if (oldTotal > 0)
            bottom = rect.top + int(double(kxkpanes::Height(oldMain)) / oldTotal * height);
    }
    // Only the lowest pane draws the time axis, so the flag moves whenever the order of panes
    // changes.
    m_paneGroups[0]->ClearFigureFlags(kPaneDrawsTimeAxis);
    m_paneGroups[0]->SetRect(RECT{rect.left, rect.top, rect.right, bottom});
    RecordSplitter(0, RECT{rect.left, bottom, rect.right, bottom + kxkpanes::kSplitterHeight});
    m_paneGroups[1]->SetRect(RECT{rect.left, bottom, rect.right, rect.bottom});
    m_paneGroups[1]->SetFigureFlags(kPaneDrawsTimeAxis);
}

// Expects at least three panes. Three panes at height 900 have a unit of 100: the first gets 600,
// the second 125 and the last what remains. Four panes at height 800 also have a unit of 100, with
// 500 for the first and 100 for each middle one.
void CCutTechAnalysis::LayoutManyPanes(const RECT& rect, bool keep)
{
    const int n = int(m_paneGroups.size());
    const int height = kxkpanes::Height(rect);
    const int unit = n == 3 ? height / 9 : height / (n + 4);
    std::vector<int> heights(size_t(n), n == 3 ? unit + unit / 4 : unit);
    heights[0] = unit * (n == 3 ? 6 : 5);
    if (keep) {
        // All kept heights are worked out before the loop below changes any rectangle. The last
        // pane is left out because it is always stretched to the bottom.
        const int oldTotal = m_paneGroups.back()->Rect().bottom - m_paneGroups.front()->Rect().top;
        if (oldTotal > 0)
            for (int i = 0; i + 1 < n; ++i)
                heights[size_t(i)] =
                    int(double(kxkpanes::Height(m_paneGroups[size_t(i)]->Rect())) / oldTotal * height);
    }
    int top = rect.top;
    for (int i = 0; i < n; ++i) {
        CObjectGroup* group = m_paneGroups[size_t(i)];
        const bool last = i + 1 == n;
        // Ending the last pane at the region's bottom absorbs the rounding and the one-pixel steps
        // between panes.
        const int bottom = last ? rect.bottom : top + heights[size_t(i)];
        group->SetRect(RECT{rect.left, top, rect.right, bottom});
        if (last)
            group->SetFigureFlags(kPaneDrawsTimeAxis);
        else {
            group->ClearFigureFlags(kPaneDrawsTimeAxis);
            RecordSplitter(size_t(i), RECT{rect.left, bottom, rect.right, bottom + kxkpanes::kSplitterHeight});
        }
        top = bottom + 1;
    }
}

// The magnifier hides where it stands; the cursor table hides below the
// first pane's top margin, at the side the region's placement picks, so the
// cursor shows it beside the panes as they now are.
void CCutTechAnalysis::ParkCursorPanels(const RECT& rect)
{
    if (m_magnifier)
        m_magnifier->SetState(0, nullptr);
    // Needs at least one pane; Layout calls this only then.
    const CDrawTechKLine* first = FindFigure(m_paneGroups.front()->GetFirstMember());
    const int top = rect.top + (first && first->GetPainter() ? first->GetPainter()->m_margins[1] : 0);
    CCutBase::ShowHoverTip(0, RECT{rect.left, top, rect.right, rect.bottom});
}

// Places every pane in the rectangle and fixes which figure carries the time axis. Pane changes
// end with a call to it. While a figure is maximized the panes keep their rectangles and the base
// class does the placing.
BOOL CCutTechAnalysis::Layout(RECT* rect, CKxView* view, int keepProportions)
{
    if (!rect)
        return FALSE;
    if (m_maximized) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(m_maximized)) {
            m_axisFigure = figure;
            if (figure->GetPainter())
                figure->GetPainter()->m_dwStyle |= kPaneDrawsTimeAxis;
        }
        return CCutBase::Layout(rect, view, keepProportions);
    }
    // The bars still name the neighbours of the last layout, among them figures that may have
    // moved since.
    for (CKxBase* bar : m_layoutChildren)
        bar->ClearSplitObjects();
    // Proportions can be kept only if an earlier layout left some; the first one uses the default
    // shares.
    const bool keep = keepProportions && !m_previousRect.IsRectEmpty();
    // Group rectangles remember the previous layout for the proportions.
    for (CObjectGroup* group : m_paneGroups) {
        auto* record = static_cast<ObjectGroupRecord*>(group->GetData());
        // Calls the base version on purpose, to restore the group's own rectangle without going
        // through CObjectGroup's SetRect.
        group->CKxBase::SetRect(record->rect);
    }
    const size_t n = m_paneGroups.size();
    if (n == 1) {
        m_paneGroups[0]->SetRect(*rect);
        m_paneGroups[0]->SetFigureFlags(kPaneDrawsTimeAxis);
    } else if (n == 2) {
        LayoutTwoPanes(*rect, keep);
    } else if (n >= 3) {
        LayoutManyPanes(*rect, keep);
    }
    if (n > 0) {
        // The last figure of the lowest pane carries the axis, on which the time and value tips
        // are placed.
        m_axisFigure = FindFigure(m_paneGroups.back()->GetLastMember());
        ParkCursorPanels(*rect);
    }
    m_previousRect = *rect;
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

// ---------------------------------------------------------------- moving
int32_t CCutTechAnalysis::ResolveSplitterTarget(CKxBase* bar, int32_t source) const
{
    // A drop on a bar means its upper neighbour, or the lower one if the upper is missing or is
    // the dragged figure. With neither, the bar's own id comes back, which no pane holds, so
    // nothing moves. The object must be a splitter.
    auto* splitter = static_cast<CDrawSplitter*>(bar);
    const int32_t upper = splitter->GetFirstNeighbour(true);
    if (upper != -1 && upper != source)
        return upper;
    const int32_t lower = splitter->GetFirstNeighbour(false);
    return lower != -1 ? lower : bar->GetId();
}

// Merges the source into the target's pane, or with insert gives it a place of its own there.
// Returns 0 if the ids or the figure rule out a move, otherwise 1, even when the panes stay as
// they were.
int CCutTechAnalysis::MovePane(int32_t source, int32_t target, bool insert)
{
    if (source == target || source == -1 || target == -1 || m_paneGroups.empty())
        return 0;
    CDrawTechKLine* moved = FindFigure(source);
    if (!moved)
        return 0;
    if (target == kDropNewTopPane || target == kDropNewBottomPane) {
        CObjectGroup* edge = target == kDropNewTopPane ? m_paneGroups.front() : m_paneGroups.back();
        if (!edge->Members().empty()) {
            // Dropping at an edge becomes an insertion at that edge's pane, so the code below
            // handles only figure ids.
            target = edge->GetFirstMember();
            insert = true;
        }
    } else {
        const auto bar = std::find_if(m_layoutChildren.begin(), m_layoutChildren.end(),
                                      [target](const CKxBase* each) { return each->GetId() == target; });
        if (bar != m_layoutChildren.end()) {
            target = ResolveSplitterTarget(*bar, source);
            insert = true;
        }
    }
    CObjectGroup* from = GroupHolding(source);
    CObjectGroup* to = GroupHolding(target);
    if (!from)
        return 1;
    if (insert) {
        // A figure that shares its pane can leave it for a new one. The main figure, main-chart
        // figures and a figure alone in its pane move with the whole pane.
        const bool ownPane = from->Members().size() > 1 && source != kPaneIdMain &&
                             !(moved->GetIndicator() && moved->GetIndicator()->IsMainChart());
        if (to && ownPane) {
            from->RemoveMember(source, false);
            // Copied, since the target's rectangle is changed below. A target from 100 to 300 is
            // split at 200, with the new pane above.
            const RECT targetRect = static_cast<ObjectGroupRecord*>(to->GetData())->rect;
            CObjectGroup* group = NewPaneGroup(moved->Rect());
            group->AddMember(source, false);
            m_paneGroups.insert(std::find(m_paneGroups.begin(), m_paneGroups.end(), to), group);
            m_children.push_back(group);
            const int half = targetRect.top + kxkpanes::Height(targetRect) / 2;
            group->SetRect(RECT{targetRect.left, targetRect.top, targetRect.right, half});
            to->SetRect(RECT{targetRect.left, half, targetRect.right, targetRect.bottom});
        } else if (to) {
            auto fromAt = std::find(m_paneGroups.begin(), m_paneGroups.end(), from);
            auto toAt = std::find(m_paneGroups.begin(), m_paneGroups.end(), to);
            // The two panes trade places and those between stay: moving A onto C turns A, B, C, D
            // into C, B, A, D.
            std::iter_swap(fromAt, toAt);
        }
    } else {
        if (!to || from == to)
            return 1;
        from->RemoveMember(source, false);
        // Noted before RemoveGroup frees the pane, because AddMember needs the answer afterwards.
        // The target pane is a different one here and stays valid.
        const bool emptied = from->Members().empty();
        if (emptied)
            RemoveGroup(from);
        to->AddMember(source, emptied);
    }
    RefreshGroupMembers();
    RECT own = m_rect;
    Layout(&own, m_pView, 0);
    return 1;
}

// ---------------------------------------------------------------- deleting
int CCutTechAnalysis::DeletePane(int32_t id, int flags)
{
    // Returns 2 after a deletion and 0 if nothing was deleted. Bit 1 of the flags asks the user
    // first; bit 2 allows a main figure to go, which is refused otherwise. The figure leaves every
    // list and pointer before it is freed.
    m_hotFigure = nullptr;
    if (id == -1)
        return 0;
    CDrawTechKLine* figure = nullptr;
    // Stands for the figure that has a selected tool, instead of a figure's id.
    if (id == -2) {
        for (CKxBase* child : m_dataChildren)
            if (static_cast<CDrawTechKLine*>(child)->GetSelectedTool()) {
                figure = static_cast<CDrawTechKLine*>(child);
                break;
            }
    } else {
        figure = FindFigure(id);
    }
    if (!figure || (IsMainFigure(figure) && !(flags & 2)))
        return 0;
    if (m_mainStock && m_mainStock->figure == figure) {
        CDrawTechKLine* mainKLine = FindFigure(kPaneIdMain);
        // The main stock falls back to the main pane's figure, or to none if that is the one
        // going.
        m_mainStock->figure = mainKLine != figure ? mainKLine : nullptr;
    }
    if (flags & 1) {
        const HWND owner = m_pView ? m_pView->GetSafeHwnd() : nullptr;
        if (MessageBox(owner, "您真的确定删除？", "提示：", MB_ICONQUESTION | MB_YESNO) != IDYES)
            return 0;
    }
    if (m_pView)
        m_pView->UnregisterObject(figure);
    if (CObjectGroup* group = GroupHolding(figure->GetId())) {
        group->RemoveMember(figure->GetId(), false);
        if (group->Members().empty())
            RemoveGroup(group);
    }
    std::erase(m_children, figure);
    // Starts after the main stock, which outlives its figure. An overlay's stock goes with its
    // figure, freeing its number and its place under the limit.
    for (size_t i = 1; i < m_stocks.size(); ++i)
        if (m_stocks[i]->figure == figure) {
            m_stocks.erase(m_stocks.begin() + std::ptrdiff_t(i));
            break;
        }
    std::erase(m_dataChildren, figure);
    // Members that may still name the figure are cleared before the delete below; a pointer left
    // out here would dangle.
    for (CDrawTechKLine** pointer : {&m_mainFigure, &m_axisFigure, &m_activeFigure, &m_indicatorTarget})
        if (*pointer == figure)
            *pointer = nullptr;
    figure->DeleteContents();
    delete figure;
    RemoveSplitter();
    m_activeFigure = nullptr;
    RefreshGroupMembers();
    // With only the main stock left there is nothing to compare in percent, so the first pane
    // returns to normal coordinates, unless a linked stock is about to be added again.
    if (m_stocks.size() <= 1 && !m_pendingLinked && !m_paneGroups.empty())
        m_paneGroups.front()->SetFigureFlags(kPaneNormalCoordinates);
    RECT own = m_rect;
    Layout(&own, m_pView, 0);
    return 2;
}

// ---------------------------------------------------------------- drop targets
int CCutTechAnalysis::PaneDropTarget(int x, int y, int32_t source, bool* insert)
{
    // Finds the pane under the point and says what a drop there means; -1 is no pane. The top 20
    // pixels of the first pane and the bottom 20 of the last mean a new pane at that edge, the top
    // strip of other panes an insertion, and the rest a merge.
    const POINT point{x, y};
    for (size_t i = 0; i < m_paneGroups.size(); ++i) {
        CObjectGroup* group = m_paneGroups[i];
        const CDrawTechKLine* first = FindFigure(group->GetFirstMember());
        if (!first || !first->Rect().PtInRect(point))
            continue;
        const RECT rect = first->Rect();
        const bool inTopStrip = y < rect.top + kxkpanes::kDropStrip;
        if (i == 0)
            return inTopStrip ? kDropNewTopPane : first->GetId();
        if (first->GetId() == source)
            return source;
        if (i + 1 == m_paneGroups.size() && !inTopStrip)
            return y >= rect.bottom - kxkpanes::kDropStrip ? kDropNewBottomPane : first->GetId();
        if (!inTopStrip)
            return first->GetId();
        if (insert)
            *insert = true;
        const CObjectGroup* holder = GroupHolding(source);
        const auto sourceAt = std::find(m_paneGroups.begin(), m_paneGroups.end(), holder);
        // MovePane swaps whole panes, so a pane coming from above must aim at the one before the
        // drop. With A, B, C and A dropped on the top strip of C, the target is B and the order
        // becomes B, A, C.
        const bool sourceAbove = holder && size_t(sourceAt - m_paneGroups.begin()) < i;
        return sourceAbove ? m_paneGroups[i - 1]->GetFirstMember() : first->GetId();
    }
    return -1;
}

// ---------------------------------------------------------------- dragging
int CCutTechAnalysis::DragPane(int32_t source, int x, int y)
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    if (!window || GetState() == 0)
        return 0;
    RECT area{};
    m_pView->GetClientArea(&area);
    // The mouse points are turned into logical coordinates, so the area they are tested against
    // must be as well.
    m_pView->DPtoLPRect(&area);
    ::SetCursor(KxLoadStandardCursor(IDC_SIZEALL));
    window->SetCapture();

    int32_t target = -1;
    bool insert = false;
    bool moved = false;
    bool ended = false;
    POINT point{x, y};
    const auto follow = [&](LPARAM lParam) {
        point = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_pView->DPtoLP(&point);
        // Once set it stays set: a drag that returns to its start still counts as moved, while a
        // plain click ends without any change.
        moved = moved || point.x != x || point.y != y;
        // PaneDropTarget only ever sets this to true, so the value of the previous move must be
        // cleared first.
        insert = false;
        target = PaneDropTarget(point.x, point.y, source, &insert);
        ::SetCursor(kxkpanes::DropCursor(target, source, insert, PtInRect(&area, point) != 0));
    };
    MSG msg{};
    // The drag runs its own message loop inside this call and also ends when another window takes
    // the capture.
    while (!ended && ::GetCapture() == window->m_hWnd) {
        if (!GetMessage(&msg, HWND(), 0, 0)) {
            // The quit message was taken from the queue here and has to be posted again, or the
            // program's main loop would never see it.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE: follow(msg.lParam); break;
        // The release point is evaluated once more, so the drop goes where the button came up and
        // not where the last move was seen.
        case WM_LBUTTONUP: follow(msg.lParam); ended = true; break;
        case WM_RBUTTONDOWN: ended = true; break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_ESCAPE)
                ended = true;
            else
                DispatchMessage(&msg);
            break;
        default: DispatchMessage(&msg); break;
        }
    }
    // The capture is released only if it is still this window's, so that another window's is not
    // taken away.
    if (::GetCapture() == window->m_hWnd)
        ReleaseCapture();
    if (!moved)
        return 0;
    if (PtInRect(&area, point)) {
        if (target == -1 || target == source)
            return 0;
        MovePane(source, target, insert);
    } else {
        // Dropping a pane outside the view's client area deletes it without asking; DeletePane
        // itself refuses the main figure.
        DeletePane(source, 0);
    }
    m_pView->RedrawObject(this);
    return 1;
}

int CCutTechAnalysis::TrackDropPane(int x, int y)
{
    int32_t found = -1;
    const CDrawTechKLine* exact = nullptr;
    // The strips at the top and bottom win over any figure. With the region's bottom at 500, y
    // from 476 on means a new bottom pane and y up to 19 a new top one.
    if (y <= 19)
        found = kDropNewTopPane;
    else if (y >= m_rect.bottom - 24)
        found = kDropNewBottomPane;
    for (CKxBase* child : m_dataChildren) {
        if (found != -1)
            break;
        // A figure counts only with style 1 set and style 4 clear; the first such figure under the
        // point is taken.
        if (child->TestStyle(4) || !child->TestStyle(1) || !child->Rect().PtInRect(POINT{x, y}))
            continue;
        exact = static_cast<CDrawTechKLine*>(child);
        found = child->GetId();
    }
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    const CDrawTechKLine* framed = found >= 0 ? FindFigure(found) : nullptr;
    if (framed && window) {
        CRect frame = framed->Rect();
        frame.left += 70;
        frame.right -= 2;
        if (!exact)
            frame.bottom -= 20;
        CClientDC dc(window);
        m_pView->OnPrepareDC(&dc);
        DrawDragFrame(&dc, frame);
    } else if (m_pView) {
        m_pView->RedrawObject(this);
    }
    if (found != m_trackedPane && m_pView)
        m_pView->RedrawObject(this);
    // Kept so that the next call can tell whether the target has changed.
    m_trackedPane = found;
    return found;
}
