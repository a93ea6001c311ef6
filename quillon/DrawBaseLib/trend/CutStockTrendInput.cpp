// Keys, the stock-step timer, the cross cursor and the zoom of the minute
// trend region.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <FigurePainter.h>
#include <KxView.h>

#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Window.h>
#include <kxplat/WindowDc.h>

#include <algorithm>

namespace trendinput {

constexpr UINT kStepDelayMs = 150;
constexpr int kCursorLineItem = 55;
constexpr UINT kKeyMultiply = 106;
constexpr UINT kKeyDivide = 111;
constexpr UINT kKeyPeriod = 190;
constexpr UINT kKeySlash = 191;

bool ControlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

bool IsFuturesMarket(uint16_t type)
{
    const uint16_t marketClass = MarketType::ClassOf(type);
    return marketClass == MarketType::Futures || marketClass == MarketType::Foreign;
}

}  // namespace trendinput

using namespace trendinput;

HWND CCutStockTrend::ViewWindow() const
{
    CWnd* window = m_pView ? m_pView->GetWnd() : nullptr;
    return window ? window->GetSafeHwnd() : HWND{};
}

void CCutStockTrend::KillStepTimer()
{
    if (m_stepTimer != 0)
        ::KillTimer(ViewWindow(), m_stepTimer);
    m_stepTimer = 0;
}

void CCutStockTrend::StepTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(window, id);
    auto* region = reinterpret_cast<CCutStockTrend*>(id);
    region->m_stepTimer = 0;
    region->RequestData();
}

void CCutStockTrend::StepSecurity(bool forward)
{
    if (!m_pView || !m_stock)
        return;
    const StockCodeInfo* next = m_pView->StepCode(m_stock.get(), forward);
    if (!next)
        return;
    ChangeStock(next, next);
    if (m_pView->IsLinked()) {
        RequestData();
        return;
    }
    // Only the last of quick presses asks the server.
    KillStepTimer();
    const auto id = reinterpret_cast<UINT_PTR>(this);
    if (::SetTimer(ViewWindow(), id, kStepDelayMs, &CCutStockTrend::StepTimerProc))
        m_stepTimer = id;
    else
        RequestData();
}

bool CCutStockTrend::CycleIndicator(bool forward)
{
    const uint16_t type = MarketType();
    const uint16_t marketClass = MarketType::ClassOf(type);
    if (TestFlags(kTrendTickChart) || marketClass == MarketType::Forex || marketClass == MarketType::Foreign)
        return false;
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
    default: kind = forward ? kTrendPriceVolumeOnly : kTrendBuySellForce; break;
    }
    m_indicatorKind = kind;
    if (m_pView) {
        RECT area{};
        m_pView->GetClientArea(&area);
        Layout(&area, m_pView, 0);
    }
    if (kind == kTrendBuySellForce || kind == kTrendOpenInterest)
        RequestData();
    return true;
}

int CCutStockTrend::OnKeyInput(UINT key, UINT, UINT)
{
    switch (key) {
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
    default:
        return 0;
    }
}

int CCutStockTrend::OnKeyDown(UINT key, UINT repeat, UINT flags, CKxView* view)
{
    const int32_t last = m_series.filled - 1;
    const auto* price = static_cast<const CDrawTechKLine*>(m_figures[kPriceFigure]);
    const int32_t first = price->GetFirstVisible();
    const int32_t visible = std::max(1, price->GetVisibleCount());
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
        if (!shown) {
            MoveCursorTo(std::min(last, first + visible - 1));
            return 1;
        }
        if (m_cursorMinute == 0 && first == 0)
            return 0;
        MoveCursorTo(std::max(0, m_cursorMinute - step));
        return 1;
    case VK_RIGHT:
        if (last < 0)
            break;
        MoveCursorTo(shown ? std::min(last, m_cursorMinute + step) : first);
        return 1;
    default:
        break;
    }
    return CCutBase::OnKeyDown(key, repeat, flags, view);
}

void CCutStockTrend::MoveCursorTo(int32_t slot)
{
    POINT point{-1, -1};
    GetSlotPoint(slot, &point, kPriceFigure);
    DrawCrossCursor(slot, point.y, m_pView);
}

void CCutStockTrend::DrawCursorLines(CDC& dc, int32_t slot, int y) const
{
    const CKxMinuteFigure* price = m_figures[kPriceFigure];
    const CKxMinuteFigure* bottom = m_bottomFigure ? m_bottomFigure : price;
    if (slot < 0 || slot >= int32_t(price->m_pBarPos.size()))
        return;
    const RECT top = price->GetPainter()->GetPlotRect();
    const RECT low = bottom->GetPainter()->GetPlotRect();
    const int x = int(price->m_pBarPos[size_t(slot)].x);
    dc.MoveTo(x, top.top + 1);
    dc.LineTo(x, low.bottom);
    if (y < 0)
        return;
    const int clamped = std::clamp<int>(y, top.top + 1, low.bottom);
    dc.MoveTo(top.left + 1, clamped);
    dc.LineTo(low.right, clamped);
}

void CCutStockTrend::DrawCrossCursor(int slot, int y, CKxView* view)
{
    if (TestFlags(kTrendHistoryDay | kTrendSingleDate))
        return;
    CWnd* window = view ? view->GetWnd() : nullptr;
    if (window) {
        // Drawing the old lines again erases them: the pen XORs.
        CClientDC dc(window);
        const ColorItem* item = GetChartColorItem(kCursorLineItem);
        CPen pen(PS_DOT, 1, item ? item->GetColor() : RGB(128, 128, 128));
        CPen* oldPen = dc.SelectObject(&pen);
        const int oldMode = dc.SetROP2(R2_XORPEN);
        DrawCursorLines(dc, m_cursorMinute, m_cursorY);
        if (slot >= 0)
            DrawCursorLines(dc, slot, y);
        dc.SetROP2(oldMode);
        dc.SelectObject(oldPen);
    }
    if (slot < 0) {
        m_cursorMode = kCursorModeNone;
        m_cursorMinute = -1;
        m_cursorY = -1;
        return;
    }
    if (m_cursorMinute < 0)
        m_cursorMode = 1;
    m_cursorMinute = slot;
    m_cursorY = y;
    if (CKxMinuteFigure* lower = LowerFigure(); lower && m_indicatorKind != kTrendFundView)
        static_cast<CDrawTMinuteIndicator*>(lower)->MoveCursor(slot, nullptr);
}

void CCutStockTrend::SetCursorMode(int mode)
{
    if (mode == 0) {
        if (m_cursorMinute >= 0)
            DrawCrossCursor(-1, -1, m_pView);
        m_cursorMode = kCursorModeNone;
        return;
    }
    m_cursorMode = mode + 1;
}

void CCutStockTrend::SetZoom(int32_t delta, CKxView* view)
{
    const uint16_t type = MarketType();
    const int32_t block = GetTradeZoomBlock(m_stock ? &type : nullptr);
    const int32_t level = NextTrendZoomLevel(m_zoomLevel, delta, m_series.SlotCount(), block);
    if (level < 0)
        return;
    m_zoomLevel = level;
    const int32_t visible = TrendZoomVisibleCount(m_series.SlotCount(), block, level);
    for (CKxMinuteFigure* figure : m_figures)
        static_cast<CDrawTechKLine*>(figure)->SetZoomLevel(level, view, nullptr, visible);
    if (view)
        view->RedrawObject(this);
}
