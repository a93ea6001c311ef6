// The mouse side of a K-line pane: double clicks on the bar marks, clicks on
// the value axis and the title line, the formula links and the pane's
// context menus. The press handlers answer with the code the cut acts on
// (14 redraw the page, 2 open the menu, 0 redraw the pane); the cut's second
// offer of a press hands its code (1, 17 or 18) in the flags.
#include "DrawTechKLine.h"

#include "BarMarks.h"
#include "CutTechAnalysis.h"
#include "KLineCut.h"
#include "OverlayStock.h"
#include "PaneMenus.h"

#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <MarketRecords.h>
#include <PublicData.h>

#include <kxplat/Input.h>
#include <kxplat/Menu.h>
#include <kxplat/Picture.h>
#include <kxplat/ShellOpen.h>

namespace kxpanemouse {

constexpr UINT kCommandExRightsDetail = 30229;
constexpr UINT kCommandMemo = 30014;
constexpr uint32_t kOptionAxisOnRight = 0x100000;
constexpr uint32_t kOptionAxisMark = 0x80000;
constexpr uint32_t kPainterNormalCoordinates = 0x2000000;
constexpr uint32_t kPainterHighlighted = 0x100000;
constexpr uint32_t kFigureOverlayFlag = 0x40000;
constexpr uint32_t kAllLinesIndicator = 0x10000000;
constexpr uint32_t kMainObjectRangeRunning = 0x8000;
constexpr uint32_t kIndicatorCommandsKind = 0x1FFFFFFF;
constexpr uint16_t kForexClass = 0x8000;
constexpr int kRefusingPageKind = 3;
constexpr uint8_t kCodeAxisOrValues = 14;
constexpr uint8_t kCodeDragScroll = 7;
constexpr uint8_t kCodeOpenMenu = 2;
constexpr uint8_t kCodeNone = 0;
constexpr uint8_t kCodeSelect = 1;
constexpr uint8_t kCodeTitleMarker = 15;
constexpr uint8_t kCodeTitleButton = 19;
constexpr uint8_t kCodeTimeAxisDrag = 17;
constexpr uint8_t kCodeTimeAxisRightDrag = 18;
// A press the pane took: the cut redraws the pane and offers it no further.
constexpr uint8_t kCodeTaken = 1;
constexpr uint8_t kCodeMarkDirty = 16;
constexpr uint32_t kOptionSelectLines = 0x1000;
constexpr int kTitleButtonClose = 64;
constexpr int kTitleButtonNone = 512;
constexpr UINT kCommandTitleButton = 28741;
constexpr WPARAM kZoomRangeKey = 1025;

// The right and bottom edges are outside, so two adjoining rectangles never both claim a point,
// and an empty rectangle holds none.
bool InRect(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The radio mark of the value-axis menu for the painter's axis.
UINT AxisTypeItem(const CFigurePainter& painter)
{
    struct AxisItem {
        int type;
        UINT item;
    };
    static constexpr AxisItem kItems[] = {{8, kCommandEqualPartAxis},
                                          {7, kCommandGoldenAxis},
                                          {5, kCommandLogAxis},
                                          {4, kCommandEqualRatioAxis}};
    // The first scale mode that the painter confirms wins; the normal or percent answer below is
    // reached when none of the four is set.
    for (const AxisItem& entry : kItems)
        if (painter.IsScaleMode(entry.type))
            return entry.item;
    return (painter.m_dwStyle & kPainterNormalCoordinates) ? kCommandNormalAxis : kCommandPercentAxis;
}

}  // namespace kxpanemouse

int CDrawTechKLine::OnLButtonDblClk(UINT, int x, int y, LPARAM)
{
    using namespace kxpanemouse;
    const POINT point{x, y};
    if (m_pIndicator && m_pIndicator->IsMainChart()) {
        const IKLineCut* cut = GetCut();
        // With data and a cut the bar under the cursor is meant; otherwise the index is worked out
        // from the point, less one.
        const int index = m_pDataList && cut ? cut->GetCursorIndex() : PointToIndex(x, y, false) - 1;
        // A result of -1 means that no mark took the click, and the title areas and the drag below
        // still get their turn.
        if (HasMarkedRecords(index))
            if (const int handled = MarkDoubleClick(index, point); handled >= 0)
                return handled;
    }
    uint8_t code = kCodeNone;
    const int title = HandleTitleClick(1, x, y, &code);
    // A title button may have closed this pane: nothing of it is touched again.
    if (title == 1 && code == kCodeTitleButton)
        return 1;
    if (title == 2)
        return 0;
    if (title == 1 && m_pIndicator)
        return 1;
    if (m_pView && m_pView->TestMainObjectFlags(kMainObjectRangeRunning)) {
        code = kCodeDragScroll;
        // Start and current point are the same here, as a double click has not moved yet.
        return OnDragScroll(point, point, &code) ? 1 : 0;
    }
    return 0;
}

// 1 when a mark under the point acted, -1 when the point is on no mark.
int CDrawTechKLine::MarkDoubleClick(int index, POINT point)
{
    using namespace kxpanemouse;
    const std::optional<MarkStrip> strip = MarkStripAt(index, point);
    if (!strip)
        return -1;
    const DayRecord* days = m_pDataList->records.get();
    if (*strip == MarkStrip::Bottom) {
        // The bar found may differ from the one clicked, so the note and its test use found, not
        // index.
        const int32_t found = FindMarkedBar(index, kMarkExRights);
        if (found < 0 || !BarNoteValue(days[found], MarkHolders(), kNoteExRights))
            return -1;
        if (m_pView)
            m_pView->ExecuteCommand(kCommandExRightsDetail, this, nullptr);
        return 1;
    }
    if (*strip == MarkStrip::Memo) {
        // A memo has to be on this very bar; unlike the bottom strip, no other bar is searched.
        if (!(days[index].flags & kMarkMemo))
            return -1;
        if (CMainDataManager* frame = GetMainDataManager(m_pView))
            frame->RunPageCommand(kCommandMemo, 0);
        return 1;
    }
    const IKLineCut* cut = GetCut();
    const InfoDateGroup* group = InformationAt(index, nullptr);
    if (!group || !cut)
        return -1;
    // The browser is opened on the first record of the date's group.
    OpenInfoMineBrowser(InfoMineOpen{"infopath.ini", "%s盘后资讯路径", cut->GetStock(), cut->GetInfoIndex(),
                                     &group->records.front()});
    return 1;
}

// Tries the areas in a fixed order: axis strip, highlight marker, value text, title buttons. The
// first hit takes the press and returns 1, with the reason in code; 0 leaves the press to the
// caller. OnRButtonUp passes button 0, which skips the axis strip, so releasing the right button
// there does not open the axis menu a second time.
int CDrawTechKLine::HandleTitleClick(int button, int x, int y, uint8_t* code)
{
    using namespace kxpanemouse;
    if (!m_pView || !m_pPainter)
        return 0;
    const POINT point{x, y};
    // The strip is tested on the side where the options put the axis.
    const uint32_t side = (DisplayOptions() & kOptionAxisOnRight) ? kPainterRightStrip : kPainterLeftStrip;
    if ((button == 1 || button == 2) && InRect(m_pPainter->GetAxisStripRect(Rect(), side), point))
        return OnValueAxisClick(button, point, code) ? 1 : 0;
    if (InRect(m_pPainter->GetHighlightRect(), point)) {
        if (code)
            *code = kCodeTitleMarker;
        return TrackPaneMenu(m_pIndicator && m_pIndicator->IsMainChart() ? kMenuMainChart : kMenuIndicator, point, 0);
    }
    if (InRect(GetValueTextRect(), point)) {
        if (code)
            *code = kCodeAxisOrValues;
        const RECT rect = Rect();
        // The highlight gets the figure's whole rectangle, though the click had to fall on the
        // value text.
        m_pPainter->SetHighlight(rect.left, rect.top, rect.right, rect.bottom, this, 0);
        return 1;
    }
    return m_pIndicator ? OnTitleButton(point, code) : 0;
}

// The title strip's button under the point: close takes the pane off the
// page, the others are the view's to carry out.
int CDrawTechKLine::OnTitleButton(POINT point, uint8_t* code)
{
    using namespace kxpanemouse;
    // The same button set is drawn by DrawCursorValues, so what is hit here matches what is
    // painted there.
    int pressed = m_pPainter->HitTestStripButton(point.x, point.y, kPaneTitleButtons);
    if (pressed < 0)
        return 0;
    // Kept so that a press on kTitleButtonNone can hand the caller's code back unchanged, while
    // still counting as handled.
    const uint8_t old = code ? *code : kCodeNone;
    // Set before the button acts, because closing may destroy this pane. After DeletePane no
    // member is read, and the callers decide from their own local code.
    if (code)
        *code = kCodeTitleButton;
    if (pressed == kTitleButtonClose) {
        if (IKLineCut* cut = GetCut())
            cut->DeletePane(GetId(), 0);
    } else if (pressed == kTitleButtonNone) {
        if (code)
            *code = old;
    } else {
        m_pView->ExecuteCommand(kCommandTitleButton, this, &pressed);
    }
    return 1;
}

// Answers true on every path: a press on the axis strip belongs to it even when no menu opens, so
// it never falls through to the title or the bars.
bool CDrawTechKLine::OnValueAxisClick(int button, POINT point, uint8_t* code)
{
    using namespace kxpanemouse;
    if (code)
        *code = kCodeAxisOrValues;
    if (m_pView->GetPageKind(m_pView->GetPageItem()) == kRefusingPageKind || IsSimpleMode())
        return true;
    const IKLineCut* cut = GetCut();
    UINT menuId = 0;
    // The period box answers either button; the rest of the strip opens a menu for the right
    // button alone.
    if (cut && InRect(cut->GetPeriodBoxRect(), point)) {
        menuId = kMenuPeriods;
    } else if (button == 2) {
        menuId = kMenuValueAxis;
    }
    if (menuId == 0)
        return true;
    RegisterKLinePaneMenus();
    CMenu menu;
    // The submenu belongs to menu, which therefore has to live until the tracking below is over.
    CMenu* items = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
    if (!items)
        return true;
    const StockCodeInfo* stock = cut ? cut->GetStock() : nullptr;
    // The inverse rate and the forex period make sense for the forex class alone, so both items go
    // for other markets and when no stock is known.
    if (!stock || !IsMarketClass(stock->code.marketType, kForexClass)) {
        items->RemoveMenu(kCommandInverseRate, MF_BYCOMMAND);
        items->RemoveMenu(kCommandForexPeriod, MF_BYCOMMAND);
    }
    if (menuId == kMenuValueAxis) {
        const uint32_t options = DisplayOptions();
        items->CheckMenuItem(AxisTypeItem(*m_pPainter), MF_BYCOMMAND | MF_CHECKED);
        if (options & kOptionAxisMark)
            items->CheckMenuItem(kCommandAxisOption, MF_BYCOMMAND | MF_CHECKED);
        const UINT side = (options & kOptionAxisOnRight) ? kCommandAxisRight : kCommandAxisLeft;
        // A radio mark clears the other items of its range, which works because the left and right
        // ids are neighbours, 28737 and 28738.
        items->CheckMenuRadioItem(kCommandAxisLeft, kCommandAxisRight, side, MF_BYCOMMAND);
        if (m_kind & kPaneFlipped)
            items->CheckMenuItem(kCommandFlipAxis, MF_BYCOMMAND | MF_CHECKED);
        if (cut && cut->ShowsInverseRates())
            items->CheckMenuItem(kCommandInverseRate, MF_BYCOMMAND | MF_CHECKED);
    }
    m_pView->TrackPreparedMenu(items, point.x, point.y);
    return true;
}

// Handles a press in this order: an armed link, the title areas, a hit on an indicator line, then
// the drag of the bars. The result is the code the cut acts on, so a title hit returns its code
// and not 1.
BOOL CDrawTechKLine::OnLButtonDown(UINT flags, int x, int y, LPARAM)
{
    using namespace kxpanemouse;
    if (m_nLinkState == 1 && !m_strLinkTarget.empty()) {
        // The layer opens addresses and documents only, never a program.
        ShellExecute(m_pView ? m_pView->GetSafeHwnd() : HWND{}, "open", m_strLinkTarget.c_str(), nullptr, nullptr,
                     SW_SHOWNORMAL);
        // Leaving state 1 keeps the next press from opening the same link again; this press still
        // goes on to the title test.
        m_nLinkState = -1;
    }
    uint8_t code = kCodeNone;
    const int title = HandleTitleClick(1, x, y, &code);
    if (title == 1)
        return code;
    if (title == 2 || !m_pIndicator || !m_pView)
        return kCodeNone;
    // The cut's second offer of a press hands its code in the flags.
    const uint8_t offered = uint8_t(flags);
    // Two presses move the bars: one handed over from the time axis with 17, and a second offer
    // with 1 while the range flag of the main object is set. The others may select a line.
    const bool dragsTheBars = offered == kCodeTimeAxisDrag ||
                              (offered == kCodeSelect && m_pView->TestMainObjectFlags(kMainObjectRangeRunning));
    // A hit selects the line; the pane is redrawn with it.
    if (!dragsTheBars && SelectsIndicatorLine(POINT{x, y}))
        return kCodeNone;
    if (!dragsTheBars)
        return kCodeNone;
    TrackRecord track;
    track.mode = 1;
    track.start = POINT{x, y};
    // The record points at a local variable, so the tracking has to finish before this method
    // returns.
    track.kind = &offered;
    return TrackSelection(track);
}

// Works only with the option on and on a page that is not linked; both button handlers use it.
bool CDrawTechKLine::SelectsIndicatorLine(POINT point)
{
    using namespace kxpanemouse;
    if (!m_pIndicator || !m_pView || !(DisplayOptions() & kOptionSelectLines) || m_pView->IsLinked())
        return false;
    const int first = m_nFirstVisible;
    // Limits the test to bars that have records: with 100 bars on screen, first 200 and 250
    // records, count is 50. A first beyond the data gives a negative count, and nothing is hit.
    const int count = m_pDataList ? std::min(m_nBarCount, m_pDataList->count - first) : 0;
    return count > 0 && m_pIndicator->HitTestOutputLine(this, point, first, count, 0);
}

int CDrawTechKLine::OnRButtonDown(UINT flags, int x, int y, CKxView*, LPARAM)
{
    using namespace kxpanemouse;
    uint8_t code = kCodeNone;
    const int title = HandleTitleClick(2, x, y, &code);
    if (title == 1)
        return code;
    if (title == 2 || !m_pView)
        return kCodeNone;
    // A drawn line under the button is selected; its release shows the line's menu.
    if (SelectToolAt(x, y, m_pView))
        return kCodeTaken;
    const uint8_t offered = uint8_t(flags);
    // On a first offer the pane takes the press only if it selects an indicator line; otherwise 0
    // lets the cut carry on and offer it again.
    if (offered != kCodeSelect && offered != kCodeTimeAxisRightDrag)
        return SelectsIndicatorLine(POINT{x, y}) ? kCodeTaken : kCodeNone;
    // The cut's second offer: a drag selects bars (their menu opens on the
    // way), a plain press on the pane opens the pane's menu. On the time
    // axis too the drag chooses bars rather than moving them.
    TrackRecord track;
    track.mode = 2;
    track.start = POINT{x, y};
    // The tracking tells a drag from a plain press. A drag returns 16; a plain press returns 2 to
    // open the menu, or 0 when it came from the time axis.
    if (TrackSelection(track))
        return kCodeMarkDirty;
    return offered == kCodeSelect ? kCodeOpenMenu : kCodeNone;
}

int CDrawTechKLine::OnRButtonUp(UINT kind, int x, int y, CKxView* view, LPARAM)
{
    using namespace kxpanemouse;
    if (!view)
        return 0;
    const POINT point{x, y};
    // The button may be released far from where it was pressed, so a release outside the pane is
    // ignored.
    if (!Rect().PtInRect(point))
        return 0;
    uint8_t code = kCodeNone;
    const int title = HandleTitleClick(0, x, y, &code);
    // A title button may have removed the pane, so this return must come before the flags and the
    // indicator are read.
    if (title == 1 && code == kCodeTitleButton)
        return 1;
    if (title == 2)
        return 0;
    const bool overlay = TestFlags(kFigureOverlayFlag) != 0;
    const bool mainChart = m_pIndicator && m_pIndicator->IsMainChart();
    if (title == 1) {
        UINT menuId = 0;
        if (IsSimpleMode() && m_pIndicator) {
            if (mainChart)
                return 1;
            if (m_pIndicator->GetTechFlags() & kAllLinesIndicator)
                menuId = kMenuIndicator;
        } else {
            menuId = overlay ? kMenuOverlay : mainChart ? kMenuMainChart : kMenuIndicator;
        }
        // ExecuteCommand is given a pointer to the position, so it gets a copy and not the
        // constant point.
        POINT at = point;
        return view->ExecuteCommand(menuId, this, &at) ? 1 : 0;
    }
    if (CDrawLineTool* tool = GetSelectedTool()) {
        // Repainted first so that the tool shows its present state behind the menu, whose default
        // item is the properties.
        RedrawTool(tool, view);
        return TrackPaneMenu(kMenuDrawingTool, point, kCommandToolProperties);
    }
    // The order decides: a finished bar selection comes before the kind of figure, and an overlay
    // before the main chart.
    const UINT menuId = kind == kRangeMenuRelease ? kMenuRangeSelection
                        : overlay                   ? kMenuOverlay
                        : mainChart                 ? kMenuMainChart
                                                    : kMenuIndicator;
    return TrackPaneMenu(menuId, point, 0);
}

// Returns 1 even if the menu cannot be loaded or there is no view, so a caller treats the click as
// used up either way.
int CDrawTechKLine::TrackPaneMenu(UINT menuId, POINT point, UINT defaultItem)
{
    RegisterKLinePaneMenus();
    CMenu menu;
    CMenu* items = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
    if (!items || !m_pView)
        return 1;
    if (defaultItem)
        items->SetDefaultItem(defaultItem);
    // The indicator's kind doubles as a command id: kind 28726 marks the third chart type. A kind
    // outside 28724 to 28728 leaves the group unmarked.
    if (menuId == kMenuMainChart || menuId == kMenuOverlay)
        if (const int type = m_pIndicator ? m_pIndicator->GetKind() : 0;
            type >= int(kCommandCandles) && type <= int(kCommandCompressed))
            items->CheckMenuRadioItem(kCommandCandles, kCommandCompressed, UINT(type), MF_BYCOMMAND);
    m_pView->TrackPreparedMenu(items, point.x, point.y);
    return 1;
}

int CDrawTechKLine::OnCommand(UINT id, LPARAM value)
{
    using namespace kxpanemouse;
    if (id == kCommandZoomRange) {
        // The selection travels as a pointer in a key message whose key, 1025, lies above the
        // virtual-key codes. SendMessage waits for the handler, so the pointer stays valid while
        // it is used.
        if (CWnd* window = m_pView ? m_pView->GetWnd() : nullptr)
            window->SendMessage(WM_KEYDOWN, kZoomRangeKey, reinterpret_cast<LPARAM>(&m_selection));
        return 1;
    }
    if (!m_pIndicator)
        return 0;
    if (id == kCommandCopyRange)
        return m_pIndicator->CopyRange(this);
    const bool highlighted = m_pPainter && (m_pPainter->m_dwStyle & kPainterHighlighted);
    // The indicator runs a command when its pane is highlighted or its kind exceeds the limit. The
    // unsigned cast puts negative kinds above it too: -1 becomes 0xFFFFFFFF.
    if (highlighted || uint32_t(m_pIndicator->GetKind()) > kIndicatorCommandsKind)
        return m_pIndicator->RunCommand(this, int(id), int(value));
    return 0;
}

int CDrawTechKLine::OnMouseMove(UINT, int x, int y, LPARAM)
{
    if (m_nLinkState == 1)
        ::SetCursor(KxLoadStandardCursor(IDC_HAND));
    const POINT point{x, y};
    // A result of 1 tells the caller that the pointer is over the values or the title.
    return kxpanemouse::InRect(GetValueTextRect(), point) || kxpanemouse::InRect(GetTitleRect(), point) ? 1 : 0;
}

RECT CDrawTechKLine::GetTitleRect() const
{
    RECT rect = GetValueTextRect();
    // Takes back the offset that GetValueTextRect added: with a start of 120 and an offset of 16
    // the values begin at 136 and the title at 120. The right edge then widens to the end of the
    // strip.
    rect.left -= m_nTitleOffset;
    if (m_pPainter)
        rect.right = m_pPainter->GetTitleRect().right;
    return rect;
}
