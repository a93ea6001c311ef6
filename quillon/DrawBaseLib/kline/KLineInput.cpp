// Keys of the K-line page, its zoom steps and zoom states, the cursor mode
// and the cross cursor.
#include "CutTechAnalysis.h"

#include <ChartServices.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RegisteredMessages.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <BottomIndicators.h>
#include <Expression.h>
#include <FormulaLookups.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace klineinput {

constexpr UINT kKeyF8 = 119;
constexpr UINT kKeyMultiply = 106;
constexpr UINT kKeyDivide = 111;
constexpr UINT kKeyPeriod = 190;
constexpr UINT kKeySlash = 191;
constexpr UINT kPaneCountMessage = 1026;
constexpr UINT kCommandShiftEnter = 30085;
constexpr int kCursorLineItem = 55;
constexpr int kZoomLevelUnset = -1;
constexpr int kZoomLevelDefault = 9;
// Flags of the view's main object: a range selection runs; the cursor
// already stands on the last bar.
constexpr uint32_t kMainObjectSelecting = 0x8000;
constexpr uint32_t kMainObjectSelectionShown = 0x20000;
constexpr uint32_t kMainObjectCursorOnLast = 0x10000;
// Pane kinds Delete removes: selection, trading-system and colour K-line.
constexpr int kRemovableKinds = 0x2 | 0x4 | 0x8;
constexpr int32_t kSpecialPaneId = -2;

bool KeyDown(int key)
{
    // The high bit tells whether the key is down; the low bit of GetKeyState is the toggle state
    // and must not count.
    return (GetKeyState(key) & 0x8000) != 0;
}

// F8: 1 to 5 step up to the day, 6 to 9 cycle back to the minute, 180 minutes
// returns to the day.
int NextPeriodOfF8(int period)
{
    if (period >= 1 && period <= 8)
        return period + 1;
    if (period == 9)
        return 1;
    if (period == 10)
        return 6;
    // A period outside 1 to 10 stays as it is. Inside, 5 goes to 6, 9 to 1 and 10 to 6.
    return period;
}

// The keyboard entry of the page, at most 255 characters.
std::string KeyboardEntryText()
{
    const DragDataRecord& entry = GetChosenObject();
    // The length is bounded by the array, so an entry that fills it without a closing zero is not
    // read past its end.
    return std::string(entry.text, strnlen(entry.text, sizeof entry.text));
}

InfoMineOpener& InfoBrowser()
{
    // The opener is built at the first call, so SetInfoMineBrowser can store one whatever the
    // order in which static objects are set up.
    static InfoMineOpener browser;
    return browser;
}

uint32_t& GlobalOptions()
{
    return GetPublicData()->m_dwOptions;
}

}  // namespace klineinput

// ---------------------------------------------------------------- OnKeyInput
int CCutTechAnalysis::OnKeyInput(UINT code, UINT low, UINT high)
{
    using namespace klineinput;
    // Enter on the typed entry "08" acts as F8. The entry is cleared first, so the next Enter does
    // not find it again.
    if (code == VK_RETURN && KeyboardEntryText() == "08") {
        SetChosenObject(nullptr);
        code = kKeyF8;
    }
    // The cases below call m_stocks.front(), which needs at least one stock.
    if (m_stocks.empty())
        return 0;
    switch (code) {
    case VK_PRIOR:
    case VK_NEXT:
        return StepStock(code == VK_NEXT);
    case VK_LEFT:
        RequestMoreHistory(FirstRequestExtraCount());
        return 0;
    case VK_UP:
    case VK_DOWN: {
        // Only Down (zooming out) asks for older bars: Up would spend the
        // one extra request that the first zoom-out needs.
        const int extra = code == VK_DOWN ? FirstRequestExtraCount() : 0;
        // From the unset level -1, ZoomStep would jump to the default level, and from -2 a step up
        // would give -1 and land on the same marker again. Starting at 0 makes Up go to level 1.
        if (code == VK_UP && m_zoomLevel < 0)
            m_zoomLevel = 0;
        const int zoomed = ZoomStep(code == VK_UP ? 1 : -1, m_pView, 0);
        if (m_cursorIndex > 0 && m_simpleMode != 1 && m_simpleMode != 2)
            ShowHoverTip(1, CRect());
        // The bars moved under the cursor: its lines and tips go back onto its
        // bar, measured on the value range the panes now share.
        if (m_cursorMode != 0 && m_cursorIndex >= 0 && m_mainStock && m_cursorIndex < m_mainStock->count) {
            ScrollPanesTo(m_pView, FirstVisibleBar());
            PlaceCursorAfterKey(m_cursorIndex, m_pView);
        }
        if (code == VK_DOWN && zoomed >= 0)
            RequestMoreHistory(extra);
        return 0;
    }
    case VK_F1:
    case VK_F2:
        return OpenDetailReport();
    case kKeyF8: {
        m_keepOverlays = 1;
        m_mainStock = m_stocks.front().get();
        // A caller can name the period by passing it in both key values; unequal or zero values
        // mean a plain F8, which steps to the next period.
        const int period = (high != 0 && high == low) ? int(high) : NextPeriodOfF8(m_period);
        m_request.barCount = uint16_t(SetPeriod(period, nullptr, m_pView, 0));
        // SetPeriod has given the bar count for the request, but a linked view gets no request
        // from here.
        if (!m_pView || !m_pView->IsLinked())
            RequestData();
        return 1;
    }
    case kPaneCountMessage:
        // The count is taken when both key values agree and are not 0; otherwise the message still
        // counts as handled.
        if (high != 0 && high == low)
            SetPaneCount(int(high));
        return 1;
    default:
        return 0;
    }
}

// The view picks the neighbour of the current stock. Without a view or a neighbour nothing
// changes, yet the key is reported as handled. m_stocks must not be empty, which OnKeyInput
// checks.
int CCutTechAnalysis::StepStock(bool forward)
{
    StockCodeInfo* next = m_pView ? m_pView->StepCode(m_stock.get(), forward) : nullptr;
    if (next) {
        m_mainStock = m_stocks.front().get();
        m_request.barCount = uint16_t(ChangeStock(next));
        if (m_simpleMode == 1)
            LoadFormulaDates();
        if (!m_pView->IsLinked())
            RequestData();
    }
    return 1;
}

void CCutTechAnalysis::RequestMoreHistory(int extra)
{
    if (extra <= 0 || !m_stock)
        return;
    // The request holds the count in 16 bits, so extra must not exceed 65535. The count and the
    // cleared m_requestSent must be in place before BuildAndSendRequests runs.
    m_request.barCount = uint16_t(extra);
    m_requestSent = 0;
    BuildAndSendRequests(1, -1);
}

int CCutTechAnalysis::OpenDetailReport()
{
    // The request lives on the stack for the length of the call and points at the chart's own
    // records and count, both null when there is no main stock.
    DetailReportRequest request;
    request.records = m_mainStock ? m_mainStock->records.get() : nullptr;
    request.count = m_mainStock ? &m_mainStock->count : nullptr;
    request.stock = m_stock.get();
    if (m_pView)
        m_pView->ExecuteCommand(g_msgOpenDetailReport, this, &request);
    return 1;
}

// The record of messages 1024 and 1025: a width record of the panes, with the
// state to go back to.
int CCutTechAnalysis::OnPaneWidthMessage(UINT message, const RangeSelection& record)
{
    const BarWidthRecord width{record.code, record.first, record.second, 0};
    // Step messages take codes 3 and 4, range messages 1 and 2; any other code returns 0 with the
    // panes untouched. Code 5 forgets the saved zoom states without changing a width.
    if (message == kViewStepMessage) {
        if (record.code == 5) {
            m_zoomStack.clear();
            return 1;
        }
        if (record.code != 3 && record.code != 4)
            return 0;
    } else if (message == kViewRangeMessage) {
        if (record.code != 1 && record.code != 2)
            return 0;
    } else {
        return 0;
    }
    for (CKxBase* child : m_dataChildren)
        static_cast<CDrawTechKLine*>(child)->SetBarWidthMode(width);
    // The state to go back to is saved for a range zoom alone. PopZoomState later hands it to the
    // same SetBarWidthMode, so nested zooms undo in reverse order.
    if (message == kViewRangeMessage && record.width)
        m_zoomStack.push_back(*record.width);
    RedrawCut(m_pView);
    return 1;
}

void CCutTechAnalysis::RedrawCut(CKxView* view)
{
    // The previous rectangle is updated even without a view, when nothing is redrawn.
    m_previousRect = m_rect;
    if (view)
        view->RedrawObject(this);
}

// ---------------------------------------------------------------- zoom
int CCutTechAnalysis::PopZoomState()
{
    // The stack must not be empty, which ZoomStep and ExitCursorMode check. The state is copied
    // out because pop_back destroys the element.
    const BarWidthRecord state = m_zoomStack.back();
    m_zoomStack.pop_back();
    int largest = 0;
    for (CKxBase* child : m_dataChildren)
        largest = std::max(largest, static_cast<CDrawTechKLine*>(child)->SetBarWidthMode(state));
    return largest;
}

// Returns the largest change among the panes as a positive number, or 0 when the step is refused
// or a saved zoom state was restored. Zooming out first undoes saved range zooms, one for each
// call, and touches the level only when none is left.
int CCutTechAnalysis::ZoomStep(int delta, CKxView* view, int force)
{
    using namespace klineinput;
    if (delta < 0 && !m_zoomStack.empty()) {
        PopZoomState();
        RedrawCut(view);
        return 0;
    }
    // From the unset level the first step lands on the default 9 in either direction; delta counts
    // from the second step on.
    int level = m_zoomLevel == kZoomLevelUnset ? kZoomLevelDefault : m_zoomLevel + delta;
    if (level >= GetZoomLevelCount(m_simpleMode != 0))
        return 0;
    if (level < 0) {
        // One step below level 0 exists outside simple mode: m_zoomLevel becomes the marker -2
        // while the panes are set to level 2. A further step out gives -3 and is refused here.
        if (level != -1 || m_simpleMode != 0)
            return 0;
        m_zoomLevel = -2;
        level = 2;
    }
    if (!force && level == m_zoomLevel)
        return 0;
    if (m_mainFigure && !m_mainFigure->CheckFitAllLevel(level))
        return 0;
    // The marker -2 is kept instead of the 2 that the panes get, so the next step still knows that
    // it starts below level 0.
    if (m_zoomLevel != -2)
        m_zoomLevel = level;
    int largest = 0;
    for (CKxBase* child : m_dataChildren)
        largest = std::max(largest,
                           std::abs(int(static_cast<CDrawTechKLine*>(child)->SetZoomLevel(level, view, nullptr, 0))));
    return largest;
}

int CCutTechAnalysis::ExitCursorMode()
{
    // A saved zoom is undone before the cursor mode ends, so with two saved zooms the third call
    // is the one that leaves the mode. GetBackMenuText makes the same test and must stay in step
    // with it.
    if (!m_zoomStack.empty()) {
        PopZoomState();
        RedrawCut(m_pView);
        return 1;
    }
    const int result = CCutBase::ExitCursorMode();
    m_cursorMode = kCursorModeNone;
    ShowHoverTip(0, CRect());
    if (GetState() != 0)
        OnViewMessage(m_pView, 0, 0);
    return result;
}

int CCutTechAnalysis::GetBackMenuText(std::string& text)
{
    text = m_zoomStack.empty() ? "返回(&B)" : "取消放大(&B)";
    return 1;
}

// ---------------------------------------------------------------- cursor mode
void CCutTechAnalysis::SetCursorMode(int mode)
{
    if (mode != 0) {
        // A mode other than 0 is stored one higher, so SetCursorMode(1) leaves m_cursorMode at 2.
        m_cursorMode = mode + 1;
        if (m_cursorIndex < 0 && m_pView)
            m_pView->ShowHoverTip(0);
        return;
    }
    m_cursorMode = kCursorModeNone;
    m_cursorIndex = -1;
    ShowHoverTip(0, CRect());
}

bool CCutTechAnalysis::CrossCursorOn()
{
    // The switch is a bit of the public data's options, not a member of the chart, so the cursor
    // mode has to be kept in step with it by hand.
    return (klineinput::GlobalOptions() & kOptionCrossCursor) != 0;
}

void CCutTechAnalysis::OnOpen(BOOL open, CKxView* view)
{
    // The cases exclude each other in this order: the active figure takes the call, a visible data
    // edit window gets a message about the cursor's bar, and otherwise the cross cursor is
    // switched off or on.
    if (open < 1 && m_activeFigure) {
        m_activeFigure->OnOpen(open, view);
        return;
    }
    if (m_cursorIndex >= 0 && m_dataEditWindow && IsWindowVisible(m_dataEditWindow)) {
        SendMessage(m_dataEditWindow, g_msgCompileData, 0, reinterpret_cast<LPARAM>(this));
        return;
    }
    if (CrossCursorOn()) {
        DrawCrossCursor(-1, -1, view);
        m_cursorMode = -1;
        ShowHoverTip(0, CRect());
        GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
        RedrawCut(view);
        return;
    }
    m_cursorMode = 1;
    // With no bar chosen yet DrawCrossCursorLines draws nothing, so no lines appear until the
    // mouse move supplies an index.
    m_cursorIndex = -1;
    if (GetDisplayMode() != 1 && GetDisplayMode() != 2)
        ShowHoverTip(1, CRect());
    GetPublicData()->SetOptionBits(kOptionCrossCursor, 0);
    // A mouse move follows at once and places the cross cursor.
    POINT point{};
    if (GetCursorPos(&point))
        SetCursorPos(point.x, point.y + 1);
}

// ---------------------------------------------------------------- cross cursor
void CCutTechAnalysis::DrawCrossCursorLines(CDC& dc) const
{
    // Drawing is done in XOR mode, so a second call with the same m_cursorIndex, m_crossY and
    // layout erases the first. Code that changes one of these must erase before the change and
    // draw after it.
    if (m_cursorMode == 0 || m_cursorIndex < 0 || !m_mainFigure || !m_mainFigure->GetPainter())
        return;
    // The vertical line runs from the main pane's plot down to the plot of the axis figure, across
    // the panes between them.
    const CDrawTechKLine* bottom = m_axisFigure ? m_axisFigure : m_mainFigure;
    const RECT top = m_mainFigure->GetPainter()->GetPlotRect();
    const RECT low = bottom->GetPainter() ? bottom->GetPainter()->GetPlotRect() : top;
    const ColorItem* item = GetChartColorItem(klineinput::kCursorLineItem);
    CPen pen(item ? int(item->m_value1) : int(PS_SOLID), item ? std::max(1, int(item->m_value2)) : 1,
             item ? item->GetColor() : RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_XORPEN);
    const int x = m_mainFigure->GetIndexX(m_cursorIndex);
    dc.MoveTo(x, top.top + 1);
    dc.LineTo(x, low.bottom);
    if (m_crossY >= 0 && m_displayMode != 1 && m_displayMode != 2) {
        dc.MoveTo(top.left + 1, m_crossY);
        dc.LineTo(top.right, m_crossY);
    }
    // The old pen goes back before the local pen is destroyed, so the device context never holds a
    // dead object.
    dc.SetROP2(oldMode);
    dc.SelectObject(oldPen);
}

void CCutTechAnalysis::DrawCrossCursor(int index, int y, CKxView* view)
{
    using namespace klineinput;
    if (CrossCursorOn() && m_mainFigure && m_mainFigure->GetPainter()) {
        const CDrawTechKLine* bottom = m_axisFigure ? m_axisFigure : m_mainFigure;
        const RECT top = m_mainFigure->GetPainter()->GetPlotRect();
        const RECT low = bottom->GetPainter() ? bottom->GetPainter()->GetPlotRect() : top;
        // The upper limit is raised to the lower one when the plot has no height, since std::clamp
        // needs its bounds in order. With a top of 20 and a bottom of 400, a y of -1 becomes 21.
        y = std::clamp(y, int(top.top + 1), int(std::max(top.top + 1, low.bottom)));
    }
    CWnd* window = view ? view->GetWnd() : nullptr;
    std::unique_ptr<CClientDC> dc = window ? std::make_unique<CClientDC>(window) : nullptr;
    // The view sets up this context so that the lines fall where painting put them, which erasing
    // by XOR depends on.
    if (dc)
        view->OnPrepareDC(dc.get());
    CKxBase* mainObject = view ? view->GetMainObject() : nullptr;
    const bool cursorOnLast = mainObject && mainObject->TestFlags(kMainObjectCursorOnLast);
    // On the same bar just the height can change: the lines are erased at the old m_crossY and
    // drawn at the new one, and an unchanged height ends the call before anything flickers.
    if (index == m_cursorIndex) {
        if (cursorOnLast || !CrossCursorOn() || y == m_crossY)
            return;
        if (dc)
            DrawCrossCursorLines(*dc);
        m_crossY = y;
        if (dc)
            DrawCrossCursorLines(*dc);
        UpdateCursorDetail(view, dc.get());
        return;
    }
    // The old lines are erased while m_cursorIndex and m_crossY still describe them.
    if (m_cursorIndex >= 0 && dc)
        DrawCrossCursorLines(*dc);
    if (cursorOnLast) {
        mainObject->RemoveFlags(kMainObjectCursorOnLast);
        return;
    }
    if (index >= 0 && m_cursorMode == 0)
        m_cursorMode = 1;
    m_cursorIndex = index;
    if (CrossCursorOn())
        m_crossY = y;
    // A negative index removes the cursor: the lines are gone by now, and the height and the axis
    // tips follow.
    if (index < 0) {
        m_crossY = -1;
        HideAxisTips();
        return;
    }
    // The panes take the new index before the lines are drawn, so GetIndexX answers for the state
    // they end up in.
    for (CKxBase* child : m_dataChildren)
        static_cast<CDrawTechKLine*>(child)->SetCursorIndex(index, view, nullptr);
    if (dc)
        DrawCrossCursorLines(*dc);
    UpdateCursorDetail(view, dc.get());
}

// ---------------------------------------------------------------- OnKeyDown
int CCutTechAnalysis::OnKeyDown(UINT key, UINT low, UINT high, CKxView* view)
{
    using namespace klineinput;
    // The active figure sees the key first, and a result other than 0 keeps it from the page.
    if (m_activeFigure)
        if (const int taken = m_activeFigure->OnKeyDown(key, low, high, view))
            return taken;
    const int32_t firstBefore = m_mainFigure ? m_mainFigure->GetFirstVisible() : 0;
    int32_t target = -1;
    int result = 0;
    switch (key) {
    case VK_RETURN:
        return OnEnterKey(low, high, view);
    case VK_ESCAPE:
        return OnEscapeKey(view);
    case VK_END:
    case VK_HOME:
        // Without a cursor End and Home change the indicator. With one they go to the last or
        // first visible bar, and with Ctrl to the last or first record.
        if (m_cursorMode == 0)
            return StepIndicator(key == VK_END ? 1 : -1, view);
        target = key == VK_END ? (KeyDown(VK_CONTROL) ? LastRecord() : LastVisibleBar()) : (KeyDown(VK_CONTROL) ? 0 : FirstVisibleBar());
        result = 1;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        result = MoveCursorByKey(key == VK_LEFT, low, high, view, &target);
        if (result == 0)
            return 0;
        break;
    case VK_DELETE:
        return DeleteSignalPanes();
    case kKeyMultiply:
    case kKeyPeriod:
        return StepIndicator(1, view);
    case kKeyDivide:
    case kKeySlash:
        return StepIndicator(-1, view);
    default:
        return CCutBase::OnKeyDown(key, low, high, view);
    }
    // A target of -1 or one past the records is dropped, because PlaceCursorAfterKey reads the bar
    // without a check of its own.
    if (target >= 0 && m_mainStock && target < m_mainStock->count)
        PlaceCursorAfterKey(target, view);
    // The cursor redraws its own lines; the whole page is repainted when the move has scrolled the
    // bars.
    if (m_mainFigure && m_mainFigure->GetFirstVisible() != firstBefore)
        RedrawCut(view);
    return result;
}

int32_t CCutTechAnalysis::LastRecord() const
{
    // Gives -1 for an empty stock as well as for none, which callers take as no bar.
    return m_mainStock ? m_mainStock->count - 1 : -1;
}

int32_t CCutTechAnalysis::FirstVisibleBar() const
{
    return m_mainFigure ? m_mainFigure->GetFirstVisible() : 0;
}

int32_t CCutTechAnalysis::LastVisibleBar() const
{
    if (!m_mainFigure)
        return LastRecord();
    const int32_t end = m_mainFigure->GetFirstVisible() + m_mainFigure->GetVisibleCount();
    // The window can reach past the records: first bar 100 with 50 visible and 120 records gives
    // 119, not 149.
    return std::min(end, LastRecord() + 1) - 1;
}

int CCutTechAnalysis::MoveCursorByKey(bool left, UINT low, UINT high, CKxView* view, int32_t* target)
{
    using namespace klineinput;
    // A negative value -i in the two key values first puts the cursor on bar i.
    const auto packed = int32_t((high << 16) | (low & 0xFFFF));
    // High 0xFFFF with low 0xFFF9 packs to -7, so Right starts from bar 7 and goes to 8. Left
    // ignores a packed value whose high part is 0xFFFF.
    if (packed < 0 && (!left || (high & 0xFFFF) != 0xFFFF))
        DrawCrossCursor(-packed, m_crossY, view);
    int32_t from = m_cursorIndex;
    if (m_cursorMode == 0 || from < 0) {
        GetPublicData()->SetOptionBits(kOptionCrossCursor, 0);
        m_cursorMode = 1;
        // A cursor that was off starts at the edge it moves away from, and the step still applies:
        // with bars 100 to 149 visible, Left goes to 148.
        from = left ? LastVisibleBar() : FirstVisibleBar();
        if (m_simpleMode == 0)
            ShowHoverTip(1, CRect());
    }
    const int visible = m_mainFigure ? m_mainFigure->GetVisibleCount() : 0;
    // Ctrl moves by a quarter of the visible bars, 12 of 50, and by at least one when few are
    // visible.
    const int step = KeyDown(VK_CONTROL) ? std::max(1, visible / 4) : 1;
    int32_t next = from + (left ? -step : step);
    // A move past the first record stops at bar 0, or returns 0 when bar 0 is already in view. At
    // the other end the target stops at the last record.
    if (next < 0) {
        if (FirstVisibleBar() < 1)
            return 0;
        next = 0;
    }
    *target = std::min(next, LastRecord());
    return 1;
}

void CCutTechAnalysis::PlaceCursorAfterKey(int32_t target, CKxView* view)
{
    const DayRecord& bar = m_mainStock->records[target];
    int y = -1;
    if (m_mainFigure) {
        // The panes take the index before the close is turned into a height, so y fits the state
        // they are left in. The target must be a valid index of m_mainStock.
        for (CKxBase* child : m_dataChildren)
            static_cast<CDrawTechKLine*>(child)->SetCursorIndex(target, view, nullptr);
        y = m_mainFigure->ValueToPoint(target, double(bar.close)).y;
    }
    DrawCrossCursor(target, y, view);
    m_tipRecord.dateTip = FormatTipDate(std::to_string(bar.date));
    m_tipRecord.valueTip = FormatPrice(bar.close);
    m_tipRecord.title.clear();
    if (!m_mainFigure)
        return;
    // The keys act as the mouse would at the bar's close.
    const int x = m_mainFigure->GetIndexX(target);
    // The pane under the point is set before the mouse move that works on it.
    PaneUnderPoint(x, y);
    OnMouseMove(0, x, y, 0);
}

std::string CCutTechAnalysis::FormatPrice(int32_t value) const
{
    // A unit that is not set counts as 1000 and negative decimals as 0: 12340 with 2 decimals
    // prints as 12.34.
    const double unit = m_priceUnit > 0 ? m_priceUnit : 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", int(std::max<int16_t>(m_decimals, 0)), double(value) / unit);
    return text;
}

int CCutTechAnalysis::OnEscapeKey(CKxView* view)
{
    using namespace klineinput;
    CKxBase* mainObject = view ? view->GetMainObject() : nullptr;
    // One press undoes one thing: a running range selection, then a saved zoom, then the cursor.
    // The result 0 means there was nothing to undo.
    if (mainObject && mainObject->TestFlags(kMainObjectSelecting)) {
        mainObject->RemoveFlags(kMainObjectSelectionShown);
        const uint8_t change = kChangeRecalcRange;
        for (CKxBase* child : m_dataChildren)
            static_cast<CDrawTechKLine*>(child)->SelectRange(POINT{}, POINT{}, &change);
        mainObject->RemoveFlags(kMainObjectSelecting);
        return 1;
    }
    // The option is cleared before the zoom test, so a press that undoes a zoom also switches the
    // cross cursor off.
    GetPublicData()->ClearOptionBits(kOptionCrossCursor, 0);
    if (!m_zoomStack.empty()) {
        ZoomStep(-1, view, 0);
        return 1;
    }
    if (m_cursorMode == 0 && m_cursorIndex < 0)
        return 0;
    DrawCrossCursor(-1, -1, view);
    m_cursorMode = kCursorModeNone;
    ShowHoverTip(0, CRect());
    RedrawCut(view);
    return 1;
}

int CCutTechAnalysis::DeleteSignalPanes()
{
    using namespace klineinput;
    m_pendingLinked.reset();
    if (!m_mainStock || m_stocks.size() > 1)
        RemoveOverlayFigures();
    // The ids are collected first because DeletePane changes the panes that the loop walks over.
    // Main charts stay even when their kind matches.
    std::vector<int32_t> doomed;
    for (CKxBase* child : m_dataChildren) {
        const IKLineIndicator* indicator = static_cast<CDrawTechKLine*>(child)->GetIndicator();
        if (indicator && !indicator->IsMainChart() && (indicator->GetKind() & kRemovableKinds))
            doomed.push_back(child->GetId());
    }
    for (int32_t id : doomed)
        DeletePane(id, 0);
    DeletePane(kSpecialPaneId, 0);
    return 1;
}

// '*' and '/': the first indicator pane takes the next or previous indicator
// of the program's list.
int CCutTechAnalysis::StepIndicator(int direction, CKxView* view)
{
    CDrawTechKLine* figure = FirstIndicatorFigure();
    if (!figure || !figure->GetIndicator())
        return 1;
    const std::string next = GetAdjacentBottomIndicator(figure->GetIndicator()->GetName(),
                                                        direction > 0 ? kNextIndicator : kPreviousIndicator);
    // An empty name, or one for which no indicator can be created, leaves the pane as it is.
    if (next.empty())
        return 1;
    if (std::unique_ptr<IKLineIndicator> indicator = CreateKLineIndicator(next.c_str(), nullptr))
        SetFigureIndicator(std::move(indicator), view, figure);
    return 1;
}

int CCutTechAnalysis::OnEnterKey(UINT low, UINT high, CKxView* view)
{
    using namespace klineinput;
    CMainDataManager* frame = GetMainDataManager(view);
    // Shift wins over Ctrl, and both leave the typed entry alone.
    if (KeyDown(VK_SHIFT)) {
        if (frame)
            frame->RunPageCommand(kCommandShiftEnter, 0);
        return 1;
    }
    if (KeyDown(VK_CONTROL))
        return OpenCursorBarInformation();
    const std::string text = KeyboardEntryText();
    // VK_RETURN in both key values asks for the last bar, even when an entry is typed or no cursor
    // is set.
    const bool lastBar = low == VK_RETURN && high == VK_RETURN;
    if ((text.empty() && m_cursorIndex >= 0) || lastBar)
        if (const int opened = OpenHistoryDay(lastBar ? LastRecord() : m_cursorIndex, view, frame))
            return opened;
    // The text is tried as a formula first and as a stock second. The entry is cleared last
    // because ChangeStockByEntry still reads the chosen stock from it.
    const int result = ApplyEntryFormula(text, view) ? 1 : ChangeStockByEntry(text);
    SetChosenObject(nullptr);
    return result;
}

// The entry names a colour K-line formula, which goes the way of a dropped
// formula, or an indicator for the indicator pane (the main chart for a
// formula drawn over it).
bool CCutTechAnalysis::ApplyEntryFormula(const std::string& text, CKxView* view)
{
    constexpr uint32_t kFormulaOverMainChart = 0x8;
    if (text.empty())
        return false;
    if (CExpression* colours = FindExpression(text, CExpression::kKColor)) {
        DropRecord record = MakeFormulaDrop(colours);
        OnDragData(0, &record);
        return true;
    }
    const CExpression* formula = FindExpression(text, CExpression::kTech);
    // A name that the formula library does not list still goes to the indicator factory; if that
    // makes nothing either, the caller tries the text as a stock.
    const std::string name = formula ? formula->GetName() : text;
    std::unique_ptr<IKLineIndicator> indicator = CreateKLineIndicator(name.c_str(), nullptr);
    if (!indicator)
        return false;
    CDrawTechKLine* target = formula && (formula->GetFlags() & kFormulaOverMainChart) ? m_mainFigure : nullptr;
    return SetFigureIndicator(std::move(indicator), view, target) != 0;
}

// Ctrl+Enter: the first information item of the cursor bar's day; 2 whether
// or not there is one.
int CCutTechAnalysis::OpenCursorBarInformation()
{
    constexpr int kHandled = 2;
    if (!m_infoIndex || !m_mainStock || !m_mainFigure || m_cursorIndex < 0 || m_cursorIndex >= m_mainStock->count ||
        !klineinput::InfoBrowser())
        return kHandled;
    SYSTEMTIME day{};
    m_mainFigure->DecodeBarTime(m_mainStock->records[m_cursorIndex].date, day);
    // The day becomes one number to match the groups, so 15 March 2024 is 20240315. A group of
    // that date without records is passed over.
    const int32_t date = day.wYear * 10000 + day.wMonth * 100 + day.wDay;
    for (const InfoDateGroup& group : *m_infoIndex)
        if (group.date == date && !group.records.empty()) {
            klineinput::InfoBrowser()(
                InfoMineOpen{"infopath.ini", "%s盘后资讯路径", m_stock.get(), m_infoIndex.get(), &group.records.front()});
            break;
        }
    return kHandled;
}

void SetInfoMineBrowser(InfoMineOpener browser)
{
    klineinput::InfoBrowser() = std::move(browser);
}

bool OpenInfoMineBrowser(const InfoMineOpen& open)
{
    // False when no opener is installed; otherwise the opener's own answer.
    return klineinput::InfoBrowser() && klineinput::InfoBrowser()(open);
}

// The history view of a past day: 40003, whether or not it was sent.
int CCutTechAnalysis::OpenHistoryDay(int32_t bar, CKxView* view, CMainDataManager* frame)
{
    // The result 0 lets OnEnterKey go on with the typed entry. Past this test the index is used
    // unchecked, so bar must be below the count.
    if (m_period < 6 || m_period > 9 || !m_mainStock || m_mainStock->count <= 0 || bar < 0)
        return 0;
    const MarketRecord* market = m_stock ? GetMarketInfoOfType(m_stock->code.marketType) : nullptr;
    const int32_t date = m_mainStock->records[bar].date;
    // The last bar is left out, as is a bar with the market record's own date. Without a market
    // record the date is not tested.
    if (bar != LastRecord() && (!market || date != market->date)) {
        if (frame)
            frame->RunPageCommand(kHistoryCommand, 0);
        m_historyDate = date;
        // The window keeps the record past this chart's life: it names the
        // market table's record of the security, not the chart's copy.
        HistoryRecord record;
        record.date = date;
        record.cursorIndex = bar;
        record.stock = m_stock ? GetStockInfoByCode(&m_stock->code, false) : nullptr;
        if (view)
            view->ExecuteCommand(kHistoryCommand, this, &record);
    }
    return kHistoryCommand;
}

int CCutTechAnalysis::ChangeStockByEntry(const std::string& text)
{
    if (text.empty() || !m_stock)
        return 1;
    // The keyboard entry names its stock; a typed text is looked up by
    // pinyin, then by name.
    const StockCode& chosen = GetChosenObject().stock;
    StockCodeInfo* stock = chosen.GetCodeString().empty() ? nullptr : GetStockInfoByCode(&chosen, false);
    // Each lookup runs only while no stock is found, so pinyin wins over the name and the chosen
    // stock over both.
    for (const int flags : {LookupByPinyin, LookupByName})
        if (!stock)
            stock = GetStockByCodeText(text.c_str(), 0, flags, false);
    if (!stock)
        return 1;
    // The change is refused with 0 when one stock's market passes this test and the other's does
    // not; the code list and the chart are still untouched then.
    if (IsMarketKind0OrE(stock->code.marketType) != IsMarketKind0OrE(m_stock->code.marketType))
        return 0;
    if (m_pView)
        m_pView->SetCodeList(nullptr, nullptr, 0);
    ChangeStock(stock);
    RequestData();
    return 1;
}
