// Keys, the stock-step timer, the cross cursor and the zoom of the minute
// trend region.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <ChartServices.h>
#include <FigurePainter.h>
#include <HoverTip.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <StockLookups.h>
#include <StockManager.h>
#include <ValueText.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Resources.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace trendinput {

// Each further press within this time pushes the server request back. Three presses 100 ms apart
// change the security three times but send one request, about 350 ms after the first press.
constexpr UINT kStepDelayMs = 150;
constexpr int kCursorLineItem = 55;
constexpr UINT kKeyMultiply = 106;
constexpr UINT kKeyDivide = 111;
constexpr UINT kKeyPeriod = 190;
constexpr UINT kKeySlash = 191;
constexpr UINT kChartCursorId = 28550;
// Region commands of the day count (handled with the other region commands).
constexpr UINT kCommandTodayOnly = 30068;
constexpr UINT kCommandDaysBase = 30146;  // + n: the last n + 1 days
// The offset is built into the base. With 3 earlier days the command is 30145 + 3 = 30148, which
// is kCommandDaysBase + 2: the last three days.
constexpr UINT kCommandDaysFewer = 30145;  // + earlier days: one day fewer
// With 3 earlier days this gives 30147 + 3 = 30150, which is kCommandDaysBase + 4: the last five
// days.
constexpr UINT kCommandDaysMore = 30147;   // + earlier days: one day more
constexpr int32_t kMostEarlierDays = 9;
// The lower limit is 2 because with one earlier day the next step down is a single day, and
// ShowFewerDays reaches that by leaving the multi-day chart altogether.
constexpr int32_t kFewestFewerDays = 2;
constexpr int32_t kMostFewerDays = 12;
// The data manager's command of Shift+Enter.
constexpr UINT kCommandShiftEnter = 30085;
// The codes of the object commands of F1 and F2.
constexpr int32_t kF1PageCode = 97;
constexpr int32_t kF2PageCode = 98;
// Global display options: the cross cursor follows a dragged handle.
constexpr uint32_t kOptionCursorFollowsDrag = 0x200;
constexpr uint32_t kMainObjectCursorOnLast = 0x10000;
// A figure's press codes: the second offer of a right press selects, and a
// figure that answers kFigureOpensMenu leaves the menu to the page.
constexpr UINT kRangeSelectPress = 1;
constexpr int kFigureOpensMenu = 2;
// The dragged text is looked up by pinyin, then by name.
constexpr int kEnterLookups[] = {LookupByPinyin, LookupByName};

// The high bit of GetKeyState tells that the key is down. The low bit is the toggle state and must
// be masked out.
bool ShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool ControlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// The foreign class counts as futures here, so the data box gets its open interest item for both
// classes.
bool IsFuturesMarket(uint16_t type)
{
    const uint16_t marketClass = MarketType::ClassOf(type);
    return marketClass == MarketType::Futures || marketClass == MarketType::Foreign;
}

}  // namespace trendinput

using namespace trendinput;

// Gives a null handle while there is no view or the view has no window.
HWND CCutStockTrend::ViewWindow() const
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    return window ? window->GetSafeHwnd() : HWND{};
}

// Does nothing when no timer is pending. KillTimer finds a timer by window and id together, so a
// pending timer has to be killed while ViewWindow still gives the window it was set on.
void CCutStockTrend::KillStepTimer()
{
    if (m_stepTimer != 0)
        ::KillTimer(ViewWindow(), m_stepTimer);
    m_stepTimer = 0;
}

// A Windows timer repeats until it is killed, so it is killed first and the request goes out once
// per pause.
void CCutStockTrend::StepTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    // StepSecurity uses the region's address as the timer id, which is how this static callback
    // finds its region. A pending timer must therefore be killed before the region is destroyed.
    auto* region = reinterpret_cast<CCutStockTrend*>(id);
    region->m_stepTimer = 0;
    region->RequestData();
}

// Changes to the neighbouring security at once and then asks for its data in one of three ways:
// immediately with the day count restored in a multi-day chart, immediately in a linked view, or
// after the step delay otherwise.
void CCutStockTrend::StepSecurity(bool forward)
{
    if (!m_pView || !m_stock)
        return;
    // A single date steps through the data manager's day list, not here.
    if (TestFlags(kTrendSingleDate))
        return;
    const StockCodeInfo* next = m_pView->StepCode(m_stock.get(), forward);
    if (!next)
        return;
    if (TestFlags(kTrendMultiDay)) {
        // The count is copied before ChangeStock and set again through the day command afterwards,
        // so the new security opens with the same span. With 4 earlier days the command is 30146 +
        // 4 = 30150, the last five days.
        const int32_t earlierDays = m_earlierDays;
        ChangeStock(next, next);
        AddFlags(kTrendMultiDay);
        OnCommand(kCommandDaysBase + UINT(earlierDays), 0);
        m_wantToday = true;
        RequestData();
        return;
    }
    ChangeStock(next, next);
    if (m_pView->IsLinked()) {
        RequestData();
        return;
    }
    // Only the last of quick presses asks the server.
    KillStepTimer();
    const auto id = reinterpret_cast<UINT_PTR>(this);
    // If no timer can be set, the request is sent right away, so the new security is never left
    // without one.
    if (::SetTimer(ViewWindow(), id, kStepDelayMs, &CCutStockTrend::StepTimerProc))
        m_stepTimer = id;
    else
        RequestData();
}

// The multi-day chart is left through its own command before the tick flag is switched. The lower
// pane goes back to price and volume, and CycleIndicator refuses to change it while the tick chart
// is on.
void CCutStockTrend::ToggleTickChart()
{
    if (TestFlags(kTrendSingleDate))
        return;
    if (TestFlags(kTrendMultiDay))
        OnCommand(kCommandTodayOnly, 0);
    if (TestFlags(kTrendTickChart))
        RemoveFlags(kTrendTickChart);
    else
        AddFlags(kTrendTickChart);
    m_indicatorKind = kTrendPriceVolumeOnly;
    // The region is reset before the request, so that the reset cannot discard anything the
    // request sets up.
    ResetForOwnStock();
    RequestData();
}

// Steps down by one day while at least two earlier days are shown, and returns to today's chart
// from there. The new count is not stored here on the way down; that is left to the day command.
void CCutStockTrend::ShowFewerDays()
{
    // The multi-day flag is not a condition: a count of 2 to 12 left in m_earlierDays also brings
    // the multi-day chart back, one day shorter. A count of 2 sends 30147, the last two days.
    if (m_earlierDays >= kFewestFewerDays && m_earlierDays <= kMostFewerDays) {
        const bool wasMultiDay = TestFlags(kTrendMultiDay) != 0;
        AddFlags(kTrendMultiDay);
        OnCommand(kCommandDaysFewer + UINT(m_earlierDays), 0);
        // Entering the multi-day chart needs its days.
        if (!wasMultiDay)
            RequestData();
        return;
    }
    // Reached with a count outside 2 to 12, in practice 0 or 1. A chart that already shows only
    // today has nothing to give up.
    if (!TestFlags(kTrendMultiDay))
        return;
    RemoveFlags(kTrendMultiDay);
    m_earlierDays = 0;
    if (m_pView)
        m_pView->MoveMainObject(RECT{}, 0);
    OnCommand(kCommandTodayOnly, 0);
    RequestData();
}

// The first press from today's chart sends 30147 + 0, the last two days. Each later press adds one
// day.
void CCutStockTrend::ShowMoreDays()
{
    // A count left over from an earlier multi-day chart would make the first press jump to a
    // longer span.
    if (!TestFlags(kTrendMultiDay))
        m_earlierDays = 0;
    // The last step is taken at 8 earlier days: 30147 + 8 = 30155, the last ten days. At 9 the key
    // has no effect.
    if (m_earlierDays >= kMostEarlierDays)
        return;
    AddFlags(kTrendMultiDay);
    OnCommand(kCommandDaysMore + UINT(m_earlierDays), 0);
    RequestData();
}

void CCutStockTrend::ShowStockTable(int32_t pageCode)
{
    if (!m_pView)
        return;
    TrendPageCommand command;
    // The command lives on the stack and is passed by address, so it is valid only until
    // ExecuteCommand returns.
    command.code = pageCode;
    command.item = *m_pView->GetPageItem();
    command.stock = m_stock.get();
    m_pView->ExecuteCommand(UINT(pageCode), this, &command);
}

// Going forward the order is price and volume, open interest (futures only), buy/sell force,
// volume ratio, and then round again; going back reverses it. Returns false without a change for
// the tick chart and for the forex and foreign classes.
bool CCutStockTrend::CycleIndicator(bool forward)
{
    const uint16_t type = MarketType();
    const uint16_t marketClass = MarketType::ClassOf(type);
    if (TestFlags(kTrendTickChart) || marketClass == MarketType::Forex || marketClass == MarketType::Foreign)
        return false;
    // The foreign class has already returned above, so from here on this is true for the futures
    // class alone.
    const bool futures = IsFuturesMarket(type);
    int32_t kind = m_indicatorKind;
    switch (kind) {
    case kTrendPriceVolumeOnly:
        kind = forward ? (futures ? kTrendOpenInterest : kTrendBuySellForce) : kTrendVolumeRatio;
        break;
    case kTrendOpenInterest: kind = forward ? kTrendBuySellForce : kTrendPriceVolumeOnly; break;
    case kTrendBuySellForce:
        kind = forward ? kTrendVolumeRatio : (futures ? kTrendOpenInterest : kTrendPriceVolumeOnly);
        break;
    // Takes in the volume ratio and every kind outside the cycle, such as the fund view, so the
    // keys always lead back into it.
    default: kind = forward ? kTrendPriceVolumeOnly : kTrendBuySellForce; break;
    }
    m_indicatorKind = kind;
    // The new kind is laid out at once and does not wait for data.
    if (m_pView) {
        RECT area{};
        m_pView->GetClientArea(&area);
        Layout(&area, m_pView, 0);
    }
    // Only these two kinds send a request when they are chosen; the others are shown without one.
    if (kind == kTrendBuySellForce || kind == kTrendOpenInterest)
        RequestData();
    return true;
}

// Answers 1 for a key it has used. Up and Down do their work and still answer 0, the same as an
// unknown key, and so do the indicator keys when CycleIndicator refuses.
int CCutStockTrend::OnKeyInput(UINT key, UINT, UINT)
{
    if (!GetMainDataManager(m_pView))
        return 0;
    switch (key) {
    case VK_TAB:
        ToggleTickChart();
        return 1;
    case VK_PRIOR:
    case VK_NEXT:
        StepSecurity(key == VK_NEXT);
        return 1;
    case VK_END:
    case kKeyMultiply:
    case kKeyPeriod:
        return CycleIndicator(true);
    case VK_HOME:
    case kKeyDivide:
    case kKeySlash:
        return CycleIndicator(false);
    case VK_UP:
        ShowFewerDays();
        return 0;
    case VK_DOWN:
        ShowMoreDays();
        return 0;
    case VK_F1:
    case VK_F2:
        ShowStockTable(key == VK_F1 ? kF1PageCode : kF2PageCode);
        return 1;
    default:
        return 0;
    }
}

// Moves the cross cursor with the arrow, Home and End keys. Cases that do not apply, such as
// Escape, Home or End without a cursor, break out of the switch and go to the base class.
int CCutStockTrend::OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view)
{
    // This is -1 while no minute is filled; Left and Right test for that before they place the
    // cursor.
    const int32_t last = m_series.filled - 1;
    const auto* price = static_cast<const CDrawTechKLine*>(m_figures[kPriceFigure]);
    const int32_t first = price->GetFirstVisible();
    const int32_t visible = std::max(1, price->GetVisibleCount());
    // With Ctrl an arrow key moves a quarter of the visible minutes: 240 visible give steps of 60.
    // Fewer than four visible would give 0, so the step is held at 1 or more.
    const int32_t step = ControlDown() ? std::max(1, visible / 4) : 1;
    const bool shown = m_cursorMinute >= 0;
    switch (key) {
    case VK_ESCAPE:
        if (!shown)
            break;
        DrawCrossCursor(-1, -1, view);
        return 1;
    case VK_END:
        if (!shown)
            break;
        // The right edge of the view may lie past the data. With first 0, 240 visible and 100
        // filled, the cursor goes to min(99, 239) = 99.
        MoveCursorTo(ControlDown() ? last : std::min(last, first + visible - 1));
        return 1;
    case VK_HOME:
        if (!shown)
            break;
        MoveCursorTo(ControlDown() ? 0 : first);
        return 1;
    case VK_LEFT:
        if (last < 0)
            break;
        // Without a cursor, Left starts from the last visible minute and Right from the first, so
        // each enters from the side it moves away from.
        if (!shown) {
            MoveCursorTo(std::min(last, first + visible - 1));
            return 1;
        }
        // At the very first minute of an unscrolled view there is nowhere left to go, and the key
        // is answered as not used.
        if (m_cursorMinute == 0 && first == 0)
            return 0;
        MoveCursorTo(std::max(0, m_cursorMinute - step));
        return 1;
    case VK_RIGHT:
        if (last < 0)
            break;
        MoveCursorTo(shown ? std::min(last, m_cursorMinute + step) : first);
        return 1;
    case VK_DELETE:
        RemoveAllOverlays(true);
        if (view)
            view->RedrawObject(this);
        return 1;
    case VK_RETURN:
        return OnEnterKey(view);
    default:
        break;
    }
    return CCutBase::OnKeyDown(key, repeat, flags, view);
}

// Shift+Enter runs a page command and Ctrl+Enter opens the information of the cursor's minute.
// Plain Enter replaces the security with the chosen one, or turns into F5 if none is found.
int CCutStockTrend::OnEnterKey(CKxView* view)
{
    if (ShiftDown()) {
        if (CMainDataManager* manager = GetMainDataManager(m_pView))
            manager->RunPageCommand(kCommandShiftEnter, 0);
        return 1;
    }
    if (ControlDown())
        return OpenCursorMinuteInformation();
    const StockCodeInfo* chosen = GetStockInfoByCode(nullptr, false);
    const DragDataRecord& dragged = GetChosenObject();
    // The loop ends at the first lookup that finds a security. It does nothing if one was already
    // chosen or the dragged text is empty.
    for (const int lookup : kEnterLookups) {
        if (chosen || !dragged.text[0])
            break;
        chosen = GetStockByCodeText(dragged.text, 0, lookup, true);
    }
    if (!chosen) {
        // Posted, not sent, so F5 is handled only after this key has been finished.
        if (CWnd* window = view ? view->GetWnd() : nullptr)
            window->PostMessage(WM_KEYDOWN, VK_F5, 0);
        return 1;
    }
    // Only a security of the same index-or-not kind replaces this one.
    if (IsMarketKind0OrE(chosen->code.marketType) == IsMarketKind0OrE(MarketType())) {
        // The chosen object is cleared only after it has been used. A security of the other kind
        // leaves both the chart and the chosen object as they are.
        ChangeStock(chosen, chosen);
        RequestData();
        SetChosenObject(nullptr);
    }
    return 1;
}

void CCutStockTrend::MoveCursorTo(int32_t slot)
{
    // If GetSlotPoint does not fill in the point, y stays -1 and only the vertical line is drawn.
    POINT point{-1, -1};
    GetSlotPoint(slot, &point, kPriceFigure);
    DrawCrossCursor(slot, point.y, m_pView);
}

// The lines must come out the same for the same slot and y, because the second drawing is what
// erases the first. A layout, zoom or scroll change in between would move them and leave the old
// pixels behind.
void CCutStockTrend::DrawCursorLines(CDC& dc, int32_t slot, int y) const
{
    const CKxMinuteFigure* price = m_figures[kPriceFigure];
    const CKxMinuteFigure* bottom = m_bottomFigure ? m_bottomFigure : price;
    // A hidden cursor has slot -1 and draws nothing, so callers can pass the old place without
    // testing it first.
    if (slot < 0 || slot >= int32_t(price->m_pBarPos.size()))
        return;
    const RECT top = price->GetPainter()->GetPlotRect();
    const RECT low = bottom->GetPainter()->GetPlotRect();
    const int x = int(price->m_pBarPos[size_t(slot)].x);
    dc.MoveTo(x, top.top + 1);
    dc.LineTo(x, low.bottom);
    if (y < 0)
        return;
    // Keeps the horizontal line inside the panes: with a top of 20 and a bottom of 400, a y of 10
    // is drawn at 21.
    const int clamped = std::clamp<int>(y, top.top + 1, low.bottom);
    dc.MoveTo(top.left + 1, clamped);
    dc.LineTo(low.right, clamped);
}

// Draws any number of places with one pen and one set of context modes, and puts the context back
// as it was. The caller's context may be the page's own, so nothing may stay changed.
void CCutStockTrend::XorCursorLines(CDC& dc, std::initializer_list<CursorPlace> places) const
{
    const ColorItem* item = GetChartColorItem(kCursorLineItem);
    // GDI draws a dotted pen as dots only at width 1. The colour must be the same for drawing and
    // erasing, or the XOR leaves traces.
    CPen pen(PS_DOT, 1, item ? item->GetColor() : RGB(128, 128, 128));
    CPen* oldPen = dc.SelectObject(&pen);
    const int oldMode = dc.SetROP2(R2_XORPEN);
    // The page paints with a transparent background and a window's own
    // context starts opaque: the dots' gaps must stay undrawn in both, or
    // drawing a line again no longer erases it.
    const int oldBackground = dc.SetBkMode(TRANSPARENT);
    for (const CursorPlace& place : places)
        DrawCursorLines(dc, place.slot, place.y);
    dc.SetBkMode(oldBackground);
    dc.SetROP2(oldMode);
    // The pen has to be out of the context before it is destroyed at the end of the function.
    dc.SelectObject(oldPen);
}

// The one place that moves, shows or hides the cursor; a negative slot hides it. The screen is
// updated first, while m_cursorMinute and m_cursorY still hold the place of the lines to erase.
void CCutStockTrend::DrawCrossCursor(int slot, int y, CKxView* view)
{
    if (TestFlags(kTrendHistoryDay | kTrendSingleDate))
        return;
    if (CWnd* window = view ? view->GetWnd() : nullptr) {
        // Drawing the old lines again erases them: the pen XORs.
        CClientDC dc(window);
        // The same place passed twice is harmless: the first drawing erases the lines and the
        // second brings them back.
        XorCursorLines(dc, {{m_cursorMinute, m_cursorY}, {slot, y}});
    }
    if (slot < 0) {
        m_cursorMode = kCursorModeNone;
        m_cursorMinute = -1;
        m_cursorY = -1;
        if (view)
            view->ShowHoverTip(0);
        HideAxisTipObjects();
        return;
    }
    // Only the step from hidden to shown sets the mode and turns the hover tip on. Later moves
    // keep a mode set by SetCursorMode.
    if (m_cursorMinute < 0) {
        m_cursorMode = 1;
        if (view)
            view->ShowHoverTip(1);
    }
    // Has to be stored before ShowCursorValues, since the data box takes its minute from this
    // field.
    m_cursorMinute = slot;
    m_cursorY = y;
    MarkCursorOnFigures(slot, view);
    if (ShowsCursorValues(view))
        ShowCursorValues(slot, y);
}

void CCutStockTrend::MarkCursorOnFigures(int32_t slot, CKxView* view)
{
    for (const FigureSlot marked : {kPriceFigure, kVolumeFigure})
        static_cast<CDrawTechKLine*>(m_figures[marked])->SetCursorIndex(slot, view, nullptr);
    for (const auto& overlay : m_overlays)
        overlay->figure->SetCursorIndex(slot, view, nullptr);
    // The cast is unchecked, so the fund view, whose lower figure is not treated as a minute
    // indicator, must be ruled out before it.
    if (CKxMinuteFigure* lower = LowerFigure(); lower && m_indicatorKind != kTrendFundView)
        static_cast<CDrawTMinuteIndicator*>(lower)->MoveCursor(slot, nullptr);
}

bool CCutStockTrend::ShowsCursorValues(CKxView* view) const
{
    // A small chart inside another page, and a past day's, show the bare lines.
    return view && !view->IsLinked() && !TestFlags(kTrendHistoryDay | kTrendDatedDay);
}

// CursorTexts tests the same open interest bit before it adds its last item, which keeps the
// number of texts in step with the kind of table.
int32_t CCutStockTrend::CursorTableKind() const
{
    return kCursorTableLatest | (IsFuturesMarket(MarketType()) ? kCursorTableOpenInterest : 0);
}

std::string CCutStockTrend::CursorTimeText(int32_t slot)
{
    // A day of its own needs no date; the days of a longer span do.
    constexpr int kClockText = 3;
    constexpr int kDatedText = 1;
    return FormatTimeAt(slot, TestFlags(kTrendMultiDay | kTrendTickChart) ? kDatedText : kClockText);
}

// The items of the data box, in its order: time, latest, change, average,
// the minute's volume and, for futures, the open interest.
std::vector<std::string> CCutStockTrend::CursorTexts(int32_t slot)
{
    const int32_t divisor = int32_t(m_priceUnit);
    const auto decimals = int16_t(m_priceDecimals);
    const int32_t previous = m_security.previousClose;
    // The slot is not checked here; RefreshCursorTable lets through only 0 to filled - 1. A minute
    // without a price gets the empty text as its change, because 0 - previous would look like a
    // fall of the whole price.
    const int32_t price = m_series.Records()[slot].price;
    const int32_t unit = VolumeUnit();
    constexpr unsigned kNoSign = kValueNoPlusSign | kValueNoMinusSign;
    // The table reads the first character of a value as its sign.
    std::vector<std::string> texts{
        " " + CursorTimeText(slot),
        FormatIntValueText(price, previous, divisor, decimals, 0),
        price > 0 ? FormatIntValueText(price - previous, 0, divisor, decimals, 0) : GetEmptyValueText(),
        FormatIntValueText(m_series.Averages()[slot], previous, divisor, decimals, 0),
        FormatUIntValueText(unsigned(m_series.Volumes()[slot]) / unsigned(unit), 0, 1, 0, kNoSign),
    };
    // Added last, so the positions of the first five items are the same for every market.
    if (CursorTableKind() & kCursorTableOpenInterest)
        texts.push_back(FormatIntValueText(m_series.OpenInterest()[slot], 0, 1, 0, kNoSign));
    return texts;
}

// The value at row y of the figure there: a price in the price panes, lots
// in the volume pane, the indicator's own value below.
std::string CCutStockTrend::ValueTextAt(int y) const
{
    // The left edge of the price plot serves as x for every pane, so y alone decides which figure
    // is found.
    const CKxMinuteFigure* price = m_figures[kPriceFigure];
    const int x = price->GetPainter()->GetPlotRect().left;
    CKxMinuteFigure* figure = FigureAt(x, y);
    if (!figure || y < 0)
        return {};
    const double value = figure->PointToValue(x, y).value;
    // Prices are kept scaled by m_priceUnit: a value of 1234 with a unit of 100 and two decimals
    // reads 12.34.
    if (figure == price || figure == m_figures[kFundFigure])
        return kx::Format("%.*f", int(m_priceDecimals), value / double(m_priceUnit));
    // A row below the zero line would give a negative volume, so it is raised to 0 before the
    // division by the volume unit.
    if (figure == m_figures[kVolumeFigure])
        return kx::Format("%.0f", std::max(0.0, value) / VolumeUnit());
    return kx::Format("%.2f", value);
}

// Works from the stored cursor minute and takes no slot, so it can also be used to renew the box
// while the cursor stands still.
void CCutStockTrend::RefreshCursorTable()
{
    // Only a table the region made itself: a new kind would rebuild the
    // view's object lists.
    if (!m_cursorTable || m_cursorMinute < 0 || m_cursorMinute >= m_series.filled)
        return;
    std::vector<std::string> texts = CursorTexts(m_cursorMinute);
    ShowDetailTable(&texts, 0, CursorTableKind(), TRUE, 0);
}

// The table is refreshed even if the slot has no bar position yet; the tips need that position and
// are skipped. The time goes to the bottom figure and the value to the figure at row y, or an
// empty text to the price figure if there is none.
void CCutStockTrend::ShowCursorValues(int32_t slot, int y)
{
    RefreshCursorTable();
    const CKxMinuteFigure* price = m_figures[kPriceFigure];
    if (slot >= int32_t(price->m_pBarPos.size()))
        return;
    ShowTimeTip(CursorTimeText(slot), m_bottomFigure ? *m_bottomFigure : *price, int(price->m_pBarPos[size_t(slot)].x));
    const CKxMinuteFigure* row = y >= 0 ? FigureAt(price->GetPainter()->GetPlotRect().left, y) : nullptr;
    ShowValueTip(row ? ValueTextAt(y) : std::string(), row ? *row : *price, y);
}

void CCutStockTrend::SetCursorMode(int mode)
{
    if (mode == 0) {
        if (m_cursorMinute >= 0)
            DrawCrossCursor(-1, -1, m_pView);
        // Set here as well, because DrawCrossCursor is skipped for a hidden cursor and returns
        // early in some modes.
        m_cursorMode = kCursorModeNone;
        return;
    }
    // Stored one higher than asked, so mode 1 becomes 2. The value 1 stays reserved for a cursor
    // that DrawCrossCursor has shown by itself.
    m_cursorMode = mode + 1;
    if (m_cursorMinute < 0 && m_pView)
        m_pView->ShowHoverTip(0);
}

void CCutStockTrend::SetZoom(int32_t delta, CKxView* view)
{
    const uint16_t type = MarketType();
    const int32_t block = GetTradeZoomBlock(m_stock ? &type : nullptr);
    // A negative answer means there is no level to go to, and the zoom stays untouched.
    const int32_t level = NextTrendZoomLevel(m_zoomLevel, delta, m_series.SlotCount(), block);
    if (level < 0)
        return;
    m_zoomLevel = level;
    const int32_t visible = TrendZoomVisibleCount(m_series.SlotCount(), block, level);
    // Every figure gets the same level and visible count, which keeps the minutes of all panes in
    // line with each other.
    for (CKxMinuteFigure* figure : m_figures)
        static_cast<CDrawTechKLine*>(figure)->SetZoomLevel(level, view, nullptr, visible);
    if (view)
        view->RedrawObject(this);
}

// ---------------------------------------------------------------- mouse

CKxMinuteFigure* CCutStockTrend::FigureAt(int x, int y) const
{
    // Figures with state 0 are passed over. PtInRect leaves out the right and bottom edges, so a
    // shared border belongs to the lower pane.
    for (CKxMinuteFigure* figure : m_figures)
        if (figure->GetState() != 0 && figure->Rect().PtInRect(POINT{x, y}))
            return figure;
    return nullptr;
}

// Remembers the figure under the pointer in m_hoverFigure, null included, and moves the cross
// cursor with the mouse. The button, tool and handle methods rely on that figure, so a hit test
// has to come before them.
int CCutStockTrend::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM extra)
{
    CKxMinuteFigure* figure = FigureAt(x, y);
    if (!figure)
        figure = dynamic_cast<CKxMinuteFigure*>(ChildAt(x, y, 0));
    m_hoverFigure = figure;
    if (!figure)
        return 0;
    const int hit = figure->HitTest(x, y, view, selected, extra);
    // Zero, negative answers and answers past the filled minutes name no minute; they are returned
    // without moving the cursor.
    if (hit < 1 || hit > m_series.filled)
        return hit;
    // The figure answers slot + 1.
    DrawCrossCursor(hit == m_cursorMinute + 1 ? m_cursorMinute : hit - 1, y, view);
    return hit;
}

BOOL CCutStockTrend::OnLButtonDown(UINT flags, int x, int y, LPARAM extra)
{
    const BOOL taken = CCutBase::OnLButtonDown(flags, x, y, extra);
    m_pressFigure = m_hoverFigure;
    // Labels and overlays share their index. The labels are worked out again for each press, as
    // they depend on the current title line.
    const std::vector<uint32_t> labels = OverlayLabels();
    for (size_t index = 0; index < labels.size(); ++index)
        if (m_overlays[index]->figure->SelectByLabel(x, y, labels[index], m_pView))
            return TRUE;
    return taken;
}

// The answer is 0 on every path; the result is what is written to out. It stays untouched if the
// point is not on a filled minute.
int CCutStockTrend::GetPointInfo(int x, int y, void* out)
{
    auto* info = static_cast<TrendPointInfo*>(out);
    CKxMinuteFigure* price = m_figures[kPriceFigure];
    if (!info || !m_stock || !price || !m_series.HasArrays())
        return 0;
    const int32_t slot = price->PointToIndex(x, y, false);
    if (slot < 0 || slot >= m_series.filled)
        return 0;
    info->value = 0.0f;
    info->stock.CopyFrom(m_stock.get());
    info->price = float(m_series.Records()[slot].price / m_priceUnit);
    return 0;
}

int CCutStockTrend::OnRButtonDown(UINT flags, int x, int y, CKxView* view, LPARAM extra)
{
    // The hover figure stands in when nothing lies under the pointer. It gets only the first
    // offer, since the second requires the figure to be under the button.
    CKxMinuteFigure* figure = FigureAt(x, y);
    if (!figure)
        figure = m_hoverFigure;
    if (!figure)
        return 0;
    int answer = figure->OnRButtonDown(flags, x, y, view, extra);
    // Offered again as a selection press, a figure under the button tracks
    // a right drag over minutes; their release opens the range menu. A
    // past day's small chart has no range menu.
    if (answer == 0 && figure == FigureAt(x, y) && !TestFlags(kTrendHistoryDay | kTrendSingleDate))
        answer = figure->OnRButtonDown(kRangeSelectPress, x, y, view, extra);
    // The figure leaves the menu to the page.
    if (answer == kFigureOpensMenu)
        if (CWnd* window = view ? view->GetWnd() : nullptr)
            window->PostMessage(WM_RBUTTONUP, flags, MAKELPARAM(x, y));
    return answer;
}

// A hovered figure decides alone, even if it answers 0. Otherwise the first figure with a nonzero
// answer ends the search.
int CCutStockTrend::DoToolCommand(CKxView* view, int command, BOOL force)
{
    if (m_hoverFigure)
        return m_hoverFigure->DoToolCommand(view, command, force);
    for (CKxMinuteFigure* figure : m_figures)
        if (const int answer = figure->DoToolCommand(view, command, force))
            return answer;
    return 0;
}

// Negative handles belong to the hovered figure. With any other handle the drag moves the cross
// cursor, if the display option asks for it.
void CCutStockTrend::MoveHandleTo(int handle, int x, int y, CKxView* view)
{
    if (!m_hoverFigure)
        return;
    if (handle < 0) {
        m_hoverFigure->MoveHandleTo(handle, x, y, view);
        return;
    }
    // The figure is asked directly, as the region's own HitTest would replace m_hoverFigure and
    // move the cursor whatever the option says.
    const int hit = m_hoverFigure->HitTest(x, y, view, TRUE, 0);
    const CPublicData* options = GetPublicData();
    if (hit < 1 || !options || !(options->m_dwOptions & kOptionCursorFollowsDrag))
        return;
    const bool onLast = hit == m_cursorMinute + 1 && view && view->TestMainObjectFlags(kMainObjectCursorOnLast);
    MoveCursorTo(onLast ? m_cursorMinute : hit - 1);
}

// Follows the same split as MoveHandleTo: negative handles get the figure's cursor, the rest the
// chart cursor.
HCURSOR CCutStockTrend::GetHandleCursor(int handle)
{
    if (handle < 0)
        return m_hoverFigure ? m_hoverFigure->GetHandleCursor(handle) : HCURSOR{};
    return KxLoadCursorResource(kChartCursorId);
}

void CCutStockTrend::OnOpen(BOOL handle, CKxView* view)
{
    if (handle < 0 && m_hoverFigure)
        m_hoverFigure->OnOpen(handle, view);
}
