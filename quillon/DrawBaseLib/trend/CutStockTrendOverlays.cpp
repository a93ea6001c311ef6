// Securities overlaid on the minute trend's price pane: each keeps its own
// series, filled by the same data path as the region's.
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/MessageBox.h>

#include <algorithm>

namespace trendoverlays {

constexpr size_t kMostOverlays = 3;
constexpr uint32_t kOverlayPainterFlags = 0x40;
constexpr uint32_t kOverlayFigureFlags = 0x40000;
constexpr int kOverlayCompleteEvent = 4;

}  // namespace trendoverlays

using namespace trendoverlays;

CDrawTOverlay* CCutStockTrend::FindOverlay(const StockCodeInfo* stock) const
{
    if (!stock)
        return nullptr;
    for (const auto& overlay : m_overlays)
        if (IsSameStockCode(&overlay->stock.code, &stock->code))
            return overlay->figure;
    return nullptr;
}

CDrawTOverlay* CCutStockTrend::AddOverlay(const StockCodeInfo* stock, CKxView* view)
{
    if (!stock || (m_stock && IsSameStockCode(&m_stock->code, &stock->code)))
        return nullptr;
    // A security set aside keeps its place unless it is the one coming back.
    const bool pendingElsewhere = HasOverlayWindow() && !(m_pendingOverlay && IsSameStockCode(&m_pendingOverlay->code, &stock->code));
    const size_t limit = pendingElsewhere ? kMostOverlays - 1 : kMostOverlays;
    if (m_overlays.size() >= limit) {
        MessageBox(ViewWindow(), "超出最大叠加支数，不能再叠加！", "叠加提示", MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    ToggleScaleMode(kTrendScaleHeldRatio);
    if (CDrawTOverlay* existing = FindOverlay(stock))
        return existing;
    auto overlay = std::make_unique<TrendOverlay>();
    overlay->stock.CopyFrom(stock);
    overlay->security = MinuteSecurity{stock->code.marketType, stock->prevClose, 0};
    overlay->day.previousClose = stock->prevClose;
    RECT area{};
    m_figures[kPriceFigure]->GetRect(&area);
    auto* figure = new CDrawTOverlay(area, nullptr, int32_t(m_overlays.size()), stock->GetName());
    figure->SetData(this);
    if (CFigurePainter* painter = figure->GetPainter())
        painter->m_dwStyle |= kOverlayPainterFlags;
    figure->SetView(view ? view : m_pView);
    figure->AddFlags(kOverlayFigureFlags);
    figure->SetStock(stock);
    figure->SetScaleState(&m_scale);
    figure->SetPriceFormat(m_priceUnit, m_priceDecimals);
    // The callers register it with the region again (ReattachToView).
    m_layoutChildren.push_back(figure);
    overlay->figure = figure;
    m_overlays.push_back(std::move(overlay));
    ResetZoom();
    return figure;
}

template <typename Pick>
void CCutStockTrend::RemoveOverlaysIf(Pick pick, bool request)
{
    if (m_overlays.empty()) {
        m_scale = TrendScaleState{};
        return;
    }
    if (m_pView)
        m_pView->ClearObjectLists();
    std::vector<std::unique_ptr<TrendOverlay>> kept;
    for (size_t index = 0; index < m_overlays.size(); ++index) {
        std::unique_ptr<TrendOverlay>& overlay = m_overlays[index];
        if (!pick(*overlay, int32_t(index))) {
            kept.push_back(std::move(overlay));
            continue;
        }
        CKxBase* figure = overlay->figure;
        for (auto* list : {&m_layoutChildren, &m_children, &m_hiddenWithRegion})
            list->erase(std::remove(list->begin(), list->end(), figure), list->end());
        figure->DeleteContents();
        delete figure;
    }
    m_overlays = std::move(kept);
    for (size_t index = 0; index < m_overlays.size(); ++index)
        m_overlays[index]->figure->SetLineId(int32_t(index));
    m_scale = TrendScaleState{};
    ReattachToView();
    if (request && !TestFlags(kTrendTickChart | kTrendMultiDay))
        RequestData();
}

void CCutStockTrend::RemoveOverlays(const StockCodeInfo* which, bool request)
{
    RemoveOverlaysIf([which](const TrendOverlay& overlay, int32_t) {
        return which && IsSameStockCode(&overlay.stock.code, &which->code);
    }, request);
}

void CCutStockTrend::RemoveAllOverlays(bool request)
{
    m_pendingOverlay.reset();
    m_overlayWindow = 0;
    RemoveOverlaysIf([](const TrendOverlay&, int32_t) { return true; }, request);
}

void CCutStockTrend::RemoveSelectedOverlay(bool request)
{
    const int32_t selected = SelectedOverlay();
    RemoveOverlaysIf([selected](const TrendOverlay&, int32_t index) { return index == selected; }, request);
    SelectOverlay(-1);
}

void CCutStockTrend::TakeOverlayAside(const StockCodeInfo* stock)
{
    if (!FindOverlay(stock))
        return;
    m_pendingOverlay = std::make_unique<StockCodeInfo>();
    m_pendingOverlay->CopyFrom(stock);
    m_overlayWindow = 1;
    RemoveOverlays(stock, false);
}

bool CCutStockTrend::RestorePendingOverlay()
{
    if (!m_pendingOverlay)
        return false;
    // The own-security test must not reject the security coming back.
    std::unique_ptr<StockCodeInfo> own = std::move(m_stock);
    const std::unique_ptr<StockCodeInfo> pending = std::move(m_pendingOverlay);
    m_overlayWindow = 0;
    const bool added = AddOverlay(pending.get(), m_pView) != nullptr;
    m_stock = std::move(own);
    if (added)
        ReattachToView();
    return added;
}

void CCutStockTrend::ReattachToView()
{
    if (!m_pView)
        return;
    m_pView->ClearObjectLists();
    Attach(m_pView, TRUE);
    m_pView->MoveMainObject(RECT{}, 0);
}

void CCutStockTrend::AppendOverlayRequests(int serial, PacketArray* packets, LengthArray* lengths) const
{
    for (const auto& overlay : m_overlays) {
        MinuteRequestTarget target;
        target.serial = serial;
        target.requester = overlay->figure->GetRequesterKey();
        target.code = overlay->stock.code;
        int16_t length = 0;
        PacketBuffer packet = BuildMinuteRequest(kOverlayMinuteAnswer, target, &length);
        AppendPacket(std::move(packet), length, packets, lengths);
    }
}

// ---------------------------------------------------------------- overlay data

bool CCutStockTrend::OnOverlayData(const CommNotify& notify, CKxView* view)
{
    if (notify.event != kOverlayCompleteEvent || m_overlays.empty() || !notify.data)
        return false;
    const auto* packet = static_cast<const uint8_t*>(notify.data);
    const int length = notify.currentLength;
    if (length < int(sizeof(PacketHeader)))
        return false;
    const uint16_t type = kx::ReadAt<uint16_t>(packet, 0);
    if (type == kCommonPush) {
        // The region's own push handling follows.
        if (GetMainDataManager(m_pView))
            ApplyOverlayPush(packet, length);
        return false;
    }
    return type == kOverlayMinuteAnswer && ApplyOverlayAnswer(packet, length, view);
}

bool CCutStockTrend::ApplyOverlayAnswer(const uint8_t* packet, int length, CKxView* view)
{
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    const auto found = std::find_if(m_overlays.begin(), m_overlays.end(), [&](const auto& overlay) {
        return IsSameStockCode(&overlay->stock.code, &header.code) &&
               overlay->figure->GetRequesterKey() == header.requester;
    });
    if (found == m_overlays.end())
        return false;
    TrendOverlay& overlay = **found;
    overlay.series.Reset(m_series.SlotCount());
    overlay.figure->SetDataCount(m_series.SlotCount());
    MinuteDataPath path(overlay.series, overlay.day, overlay.security);
    if (!path.ApplyOwnOverlayFormAnswer(packet, size_t(length)).applied)
        return true;
    const RealTimeQuote& quote = overlay.day.Quote();
    TellOverlay(overlay, 0, quote.high, quote.low);
    if (view)
        view->RedrawObject(this);
    return true;
}

void CCutStockTrend::ApplyOverlayPush(const uint8_t* packet, int length)
{
    for (const auto& each : m_overlays) {
        TrendOverlay& overlay = *each;
        // Overlays after one still without its day wait for their answers.
        if (overlay.series.filled <= 0 || !overlay.series.HasArrays())
            return;
        const uint8_t* entry = nullptr;
        if (FindStockEntryVar(packet, length, &entry, &overlay.stock, nullptr, 0) < 0 || !entry)
            return;
        const int32_t oldCount = overlay.series.filled;
        MinuteDataPath path(overlay.series, overlay.day, overlay.security);
        if (!path.ApplyCommonPush(entry, size_t(packet + length - entry), 0).applied)
            continue;
        const RealTimeQuote& quote = overlay.day.Quote();
        TellOverlay(overlay, std::max(0, oldCount - 1), quote.high, quote.low);
    }
}

void CCutStockTrend::TellOverlay(TrendOverlay& overlay, int32_t firstChanged, int32_t high, int32_t low)
{
    const bool averageLine = !HasNoAverageLine(overlay.stock.code.marketType);
    const void* arrays[] = {overlay.series.Records(), averageLine ? overlay.series.Averages() : nullptr, nullptr};
    FigureUpdate update;
    update.count = overlay.series.filled;
    update.firstChanged = firstChanged;
    update.base = overlay.security.previousClose;
    update.high = high;
    update.low = low;
    update.arrays = arrays;
    update.arrayCount = 3;
    overlay.figure->Update(update, m_pView);
}
