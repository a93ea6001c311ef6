// Stocks overlaid on the main stock of a K-line region: adding one with its
// own figure, the day-data request, removal and the percentage range.
#include "CutTechAnalysis.h"

#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <PublicData.h>
#include <RequestBatch.h>

#include <KindNames.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/Input.h>
#include <kxplat/MessageBox.h>

#include <algorithm>
#include <cstring>

namespace kxkoverlay {
constexpr size_t kMaxStocks = 4;  // the main stock and three overlays
// A count below this minimum is not lifted to it but replaced by kRaisedBarCount: 29 bars become
// 80, while 30 stay 30.
constexpr int16_t kMinBarCount = 30;
constexpr int16_t kRaisedBarCount = 80;
constexpr int32_t kMaxBaseBars = 32000;
// The same id as the "Ｋ线图" entry of the chart-type pop-up in the page's context menus.
constexpr uint32_t kCandleCommand = 28724;

HWND Owner(CKxView* view)
{
    return view ? view->GetSafeHwnd() : nullptr;
}

// Null on either side counts as different, so an empty m_pendingLinked never matches a stock.
bool SameStock(const StockCodeInfo* a, const StockCodeInfo* b)
{
    return a && b && a->code == b->code;
}
}  // namespace kxkoverlay

// Converts displayed bars into base bars and keeps the result within 16 bits. 20 bars of 5 units
// are first raised to 80 and give 400; 6000 bars of 12 units give 72000, which is above 0x7FFF and
// becomes 32000.
uint16_t DayDataBaseBars(int32_t bars, int16_t unitsPerBar)
{
    if (bars < kxkoverlay::kMinBarCount)
        bars = kxkoverlay::kRaisedBarCount;
    // The product is kept in 32 bits: 16 bits wrapped 6000 x 12 to 6464.
    const int32_t base = bars * unitsPerBar;
    return uint16_t(base > 0x7FFF ? kxkoverlay::kMaxBaseBars : base);
}

// Takes the lowest number from 1 up that IsOverlayNumberUsed does not report, so a number freed by
// a removed overlay can be given out again. AddOverlay uses it for the stock, from where it also
// becomes the figure's pane number and picks the title's pen.
uint16_t CCutTechAnalysis::NextOverlayNumber() const
{
    uint16_t number = 1;
    while (IsOverlayNumberUsed(m_stocks, number))
        ++number;
    return number;
}

// Remembers the stock in an object the page owns; null forgets it. While one is set, AddOverlay
// keeps a place free for it and DeletePane does not return the first pane to normal coordinates.
void CCutTechAnalysis::SetPendingLinkedStock(const StockCodeInfo* stock)
{
    if (!stock) {
        m_pendingLinked.reset();
        return;
    }
    // The previous object is destroyed here, before the copy, so the argument must not point to
    // m_pendingLinked's own stock.
    m_pendingLinked = std::make_unique<StockCodeInfo>();
    m_pendingLinked->CopyFrom(stock);
}

// Makes the figure, connects it to the page and enters it in the page's lists; the caller gets a
// plain pointer and must not delete it, as DeletePane does that. The three switches decide whether
// it gets its own pane, a splitter and a registration with the view.
CDrawTechKLine* CCutTechAnalysis::CreateOverlayFigure(const char* name, OverlayStock* stock, int32_t fixedId,
                                                      bool splitter, bool group, bool registerWithView,
                                                      const void* formula)
{
    CDrawTechKLine* mainKLine = FindFigure(kPaneIdMain);
    const CFigurePainter* mainPainter = mainKLine ? mainKLine->GetPainter() : nullptr;
    // The overlay starts in the main pane's coordinates, percent or normal, because both are to
    // share one axis. Without a main painter it starts in normal coordinates.
    const uint32_t coordinates = mainPainter ? (mainPainter->m_dwStyle & kPaneNormalCoordinates) : kPaneNormalCoordinates;
    const RECT rect = mainKLine ? RECT(mainKLine->Rect()) : RECT(m_rect);

    auto* figure = new CDrawTechKLine(rect, stock, name, m_zoomLevel < 0 ? 9 : m_zoomLevel, mainKLine, formula);
    if (CFigurePainter* painter = figure->GetPainter()) {
        // The painter's own coordinate bit is cleared before the copied one is put in; a plain OR
        // could never turn a figure that starts in normal coordinates into a percent one.
        painter->m_dwStyle = ((painter->m_dwStyle & ~kPaneNormalCoordinates) | coordinates | 0x20100) & ~0x40000u;
        painter->AttachContext(&m_dataChildren, &m_paneGroups);
    }
    // Zero leaves the figure the id it was made with.
    if (fixedId)
        figure->SetFixedId(fixedId, 2);
    // The stock's number is the key by which OnViewMessage finds the figures to reload and
    // RemoveOverlayFigures tells overlays from the main stock's figures.
    figure->SetPane(int8_t(stock ? stock->number : 0));
    figure->SetTitle(name);
    figure->SetDataList(stock);
    figure->SetView(m_pView);
    figure->SetCut(this);
    figure->SetData(this);  // the owner of the main pane's shared percent range
    figure->SetIndicatorName("");
    if (figure->TitleContains("VOL"))
        figure->SetDisplayParams(m_volumeDivisor, 0, 0);
    else
        figure->SetDisplayParams(m_priceUnit, m_decimals, 0);

    // Lookups such as FindFigure search m_dataChildren, while m_children holds figures, panes and
    // bars together. DeletePane has to take the figure out of both.
    m_dataChildren.push_back(figure);
    m_children.push_back(figure);
    if (group) {
        CObjectGroup* pane = NewPaneGroup(figure->Rect());
        pane->AddMember(figure->GetId(), false);
        // The new pane goes to the bottom of the region; AddOverlay moves the figure to its target
        // afterwards.
        m_paneGroups.push_back(pane);
        m_children.push_back(pane);
    }
    if (splitter) {
        auto* bar = new CDrawHorzSplitter(figure->Rect(), m_pView, this);
        bar->SetAuxValues(2, 2);
        m_children.push_back(bar);
        m_layoutChildren.push_back(bar);
    }
    if (registerWithView && m_pView)
        m_pView->RegisterObject(figure);
    // Only fills an empty axis figure; the next Layout with panes and no maximized figure chooses
    // it anew.
    m_axisFigure = m_axisFigure ? m_axisFigure : figure;
    return figure;
}

// True only if the user agrees to switch the first pane to percent. The question is skipped for
// the pending linked stock and when the pane already shows percent.
bool CCutTechAnalysis::AskPercentCoordinates(const StockCodeInfo& stock)
{
    if (m_paneGroups.empty() || kxkoverlay::SameStock(&stock, m_pendingLinked.get()))
        return false;
    for (int32_t id : m_paneGroups.front()->Members()) {
        const CDrawTechKLine* figure = FindFigure(id);
        // Overlays are passed over, so the first ordinary figure with a painter decides for the
        // whole pane.
        if (!figure || !figure->GetPainter() || figure->TestFlags(kFigureOverlay))
            continue;
        if (!(figure->GetPainter()->m_dwStyle & kPaneNormalCoordinates))
            return false;
        return MessageBox(kxkoverlay::Owner(m_pView), "是否切换到百分比坐标?", "",
                          MB_ICONWARNING | MB_YESNO) == IDYES;
    }
    return false;
}

// Returns 0 when the overlay was added and -1 when it was refused. In mode 1 the target is the new
// figure's fixed id, made receives the figure, and the limit, the duplicate check, the percent
// question and the request are left out. In other modes the target is the pane to move the figure
// into.
int CCutTechAnalysis::AddOverlay(const StockCodeInfo* stock, int32_t target, const char* name, int mode,
                                 CDrawTechKLine** made)
{
    if (!name || !*name || !stock || m_stocks.empty())
        return -1;
    if (mode != 1) {
        if (!m_mainStock || m_mainStock->count <= 0)
            return -1;
        if (HasOverlayOf(m_stocks, *stock))
            return -1;
        const bool pending = kxkoverlay::SameStock(stock, m_pendingLinked.get());
        // A pending linked stock reserves one place. With it set, other stocks are refused once
        // three are present instead of four, and the pending stock itself passes without the
        // check.
        const size_t limit = m_pendingLinked ? kxkoverlay::kMaxStocks - 1 : kxkoverlay::kMaxStocks;
        if (!pending && m_stocks.size() >= limit) {
            MessageBox(kxkoverlay::Owner(m_pView), "超出最大叠加支数，不能再叠加！", "叠加提示", MB_ICONWARNING);
            return -1;
        }
    }
    auto overlay = std::make_unique<OverlayStock>(this, NextOverlayNumber(), &stock->code);
    DayRequestParams params;
    std::memcpy(params.values, &m_request, sizeof m_request);
    // History has to be loaded before AlignTo, which fits the overlay's records to the main
    // stock's.
    overlay->LoadLocalHistory(&params, m_mainStock);
    overlay->AlignTo(m_mainStock);
    // Only the main stock is present here, so the switch to candles happens with the first overlay
    // and a line style chosen later is kept.
    if (m_stocks.size() == 1) {
        // A held Ctrl would make the command toggle instead of choosing candles.
        const ScopedKeyState noControl(VK_CONTROL, false);
        OnCommand(kxkoverlay::kCandleCommand, 0);
    }

    // Moving the unique_ptr into the list does not move the stock itself, so this pointer stays
    // good after the push and after the list grows.
    OverlayStock* added = overlay.get();
    m_stocks.push_back(std::move(overlay));
    CDrawTechKLine* figure = CreateOverlayFigure(name, added, mode == 1 ? target : 0, true, true, false);
    if (!figure) {
        m_stocks.pop_back();
        return -1;
    }
    if (mode == 1 && made)
        *made = figure;
    figure->AddFlags(kFigureOverlay);
    if (IKLineIndicator* indicator = figure->GetIndicator())
        if (const ColorItem* pen = GetPublicData() ? GetPublicData()->GetPenByIndex(added->number) : nullptr)
            indicator->SetTitleColour(pen->GetColor());
    // DeletePane finds the overlay's stock through this link and drops it together with the
    // figure.
    added->figure = figure;
    if (m_pView) {
        m_pView->ClearObjectLists();
        Attach(m_pView, TRUE);
    }
    // The reply only borrows the records; the overlay stock keeps owning them.
    KLineReply reply;
    reply.count = added->count;
    reply.records = added->records.get();
    figure->LoadReplyData(reply, m_pView, false);
    // With no records the cursor stays where it was, as the last index would be -1.
    if (m_cursorMode == kCursorModeNone && added->count > 0) {
        m_cursorIndex = added->count - 1;
        figure->SetCursorIndex(m_cursorIndex, m_pView, nullptr);
    }
    if (m_pView)
        m_pView->RedrawObject(this);
    if (mode != 1) {
        if (AskPercentCoordinates(*stock)) {
            // The new figure still stands in its own pane, which the call on the first pane does
            // not reach, so its painter's bit is cleared separately before the move.
            m_paneGroups.front()->ClearFigureFlags(kPaneNormalCoordinates);
            if (figure->GetPainter())
                figure->GetPainter()->m_dwStyle &= ~kPaneNormalCoordinates;
        }
        MovePane(figure->GetId(), target, false);
        SendOverlayRequest(*added);
    }
    return 0;
}

// Asks for the overlay's day data over the same span as the page's current request, folded into
// one block that starts at 0: a count of 200 with start 100 becomes 300 bars from 0.
void CCutTechAnalysis::SendOverlayRequest(OverlayStock& overlay)
{
    const uint8_t serial = uint8_t(AdvanceRequestSerial(1));
    std::vector<uint8_t> request = BuildDayDataRequest(&overlay.code, serial, false);
    if (request.empty())
        return;
    // This points into the request's bytes, so the changes must be made before those bytes are
    // copied into the packet array.
    auto* packet = reinterpret_cast<DayDataRequest*>(request.data());
    int32_t bars = int32_t(packet->barCount) + packet->start;
    if (bars < kxkoverlay::kMinBarCount)
        bars = kxkoverlay::kRaisedBarCount;
    packet->barCount = uint16_t(bars);
    packet->start = 0;
    // Set only once a request exists; the early return above leaves the mark untouched.
    overlay.requestPending = 1;
    PacketArray packets;
    packets.push_back(std::make_unique<uint8_t[]>(request.size()));
    std::memcpy(packets.back().get(), request.data(), request.size());
    LengthArray lengths{int16_t(request.size())};
    SendRequests(serial, packets, lengths, CodeArray{}, 1);
}

// Brings m_request up to date for the period and code and copies it into a packet. The result is
// empty in simple mode, without a code or for a period GetPeriodInfo does not know, and callers
// must test for that. An overlay's request also leaves its code in m_request.
std::vector<uint8_t> CCutTechAnalysis::BuildDayDataRequest(const StockCode* code, uint8_t serial, bool first)
{
    if (m_simpleMode == 1 || !code)
        return {};
    std::string periodName;
    int multiKind = 0;
    if (!GetPeriodInfo(m_period, &m_request.unitsPerBar, &m_request.dataKind, &periodName, &multiKind))
        return {};
    m_multiPeriodKind = multiKind;
    // The count is scaled to base bars only on the first request because the scaled value stays in
    // m_request: 200 bars of 5 units become 1000, and scaling again would make 5000.
    if (first) {
        if (m_request.start <= 0)
            m_request.start = 0;
        // Lets FirstRequestExtraCount give its count once more.
        m_firstRequestDone = 0;
        if (m_mainFigure)
            m_request.barCount = uint16_t(m_mainFigure->GetRequiredHistory());
        m_request.barCount = DayDataBaseBars(m_request.barCount, m_request.unitsPerBar);
    }
    m_request.code = *code;

    DayDataRequest request;
    request.serial = serial;
    request.requester = GetRequesterKey();
    request.code = *code;
    request.unitsPerBar = m_request.unitsPerBar;
    request.carried = m_request.carried;
    request.start = m_request.start;
    request.barCount = m_request.barCount;
    request.dataKind = m_request.dataKind;
    request.codeAgain = *code;
    std::vector<uint8_t> bytes(sizeof request);
    std::memcpy(bytes.data(), &request, sizeof request);
    return bytes;
}

// Gives a count once after each first request, then 0 until the next one. It is the larger of 100
// times the period's factor and half the start: period 5 gives 1200, or 1500 when the start is
// 3000.
int CCutTechAnalysis::FirstRequestExtraCount()
{
    if (m_firstRequestDone || m_request.start == -1)
        return 0;
    int factor = 1;
    switch (m_period) {
    case 3: factor = 3; break;
    case 4: factor = 6; break;
    case 5: factor = 12; break;
    case 7: factor = 5; break;
    case 8: factor = 30; break;
    case 10: factor = 36; break;
    case 9: {
        const OptionItem* option = GetPublicData() ? GetPublicData()->FindOptionItem(26170) : nullptr;
        const int days = option ? std::atoi(option->m_text.c_str()) : 0;
        // A missing option, text that is no number, and zero or less all fall back to 10 days.
        factor = days > 0 ? days : 10;
        break;
    }
    default: break;
    }
    int32_t count = std::max(factor * 100, m_request.start / 2);
    // A period of 400 days would give 40000, which no longer fits a signed 16-bit count, and is
    // cut to 32000.
    if (count >= 0x8000)
        count = kxkoverlay::kMaxBaseBars;
    m_firstRequestDone = 1;
    return count;
}

// Formulas compiled anew: every stock's records are derived again from its
// backup with the current ex-rights adjustment, the overlays aligned to the
// main stock, and go to their figures.
void CCutTechAnalysis::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    if (m_mainStock && (message == g_msgCompileUpdateData || message + 1 == g_msgCompileUpdateData)) {
        // The main stock comes first because the overlays are aligned to its new records in the
        // loop below.
        ProcessDayData(*m_mainStock, view ? view : m_pView, false, nullptr);
        for (const auto& stock : m_stocks) {
            if (stock.get() != m_mainStock) {
                ProcessOverlayData(*stock, view ? view : m_pView);
                stock->AlignTo(m_mainStock);
            }
            KLineReply reply;
            reply.count = stock->count;
            reply.records = stock->records.get();
            for (CKxBase* child : m_dataChildren)
                if (child->IsPane(int16_t(stock->number)))
                    static_cast<CDrawTechKLine*>(child)->LoadReplyData(reply, view ? view : m_pView, false);
        }
    }
    CCutBase::OnViewMessage(view, message, value);
}

void CCutTechAnalysis::RemoveOverlayFigures()
{
    if (!m_mainStock || m_stocks.size() <= 1)
        return;
    // DeletePane takes figures out of m_dataChildren, so the ids are gathered before the first
    // deletion; deleting inside the loop would invalidate it.
    std::vector<int32_t> ids;
    for (CKxBase* child : m_dataChildren)
        if (!child->IsPane(int16_t(m_mainStock->number)))
            ids.push_back(child->GetId());
    for (int32_t id : ids)
        DeletePane(id, 0);
}

// Sets the percent range shared by the main-chart figures of the first pane. It returns 0 and
// leaves -50 to 50 in normal coordinates or without a main figure, painter or pane member, else 1.
int CCutTechAnalysis::RecalcBounds()
{
    m_upperBound = 50.0;
    m_lowerBound = -50.0;
    CDrawTechKLine* mainKLine = FindFigure(kPaneIdMain);
    if (!mainKLine || !mainKLine->GetPainter() || (mainKLine->GetPainter()->m_dwStyle & kPaneNormalCoordinates))
        return 0;
    if (m_paneGroups.empty() || m_paneGroups.front()->Members().empty())
        return 0;
    // The range starts inside out, so high >= low holds only after some figure has contributed;
    // otherwise the default stays. Figures with 12 to -3 and 5 to -20 give 12 to -20.
    double high = -1e300;
    double low = 1e300;
    for (int32_t id : m_paneGroups.front()->Members()) {
        CDrawTechKLine* figure = FindFigure(id);
        double figureHigh = 0;
        double figureLow = 0;
        if (!figure || !figure->GetIndicator() || !figure->GetIndicator()->IsMainChart() ||
            !figure->GetPercentRange(&figureHigh, &figureLow))
            continue;
        high = std::max(high, figureHigh);
        low = std::min(low, figureLow);
    }
    if (high >= low) {
        m_upperBound = high;
        m_lowerBound = low;
    }
    return 1;
}

BOOL CCutTechAnalysis::IsOwnStockReply(const void* packet, int length, const StockCodeInfo*)
{
    if (!packet || length < 16)
        return FALSE;
    StockCode code;
    // The code begins at byte 8, hence the length check above; copying it avoids any demand on the
    // packet's alignment.
    std::memcpy(&code, static_cast<const uint8_t*>(packet) + 8, sizeof code);
    const StockCodeInfo* stock = ::GetStock(&code, true);
    return stock && FindOverlay(m_stocks, stock->code) ? TRUE : FALSE;
}

// Called with the stock about to become the main one. In a comparison the second stock is only
// pointed at the index of the new stock's market; otherwise an overlay of that same stock is
// removed and remembered as pending.
void CCutTechAnalysis::PrepareStockChange(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    if (m_comparison && m_stocks.size() > 1) {
        // The mask drops the low four bits, so all subtypes of the Shanghai market take the first
        // index.
        const bool shanghai = (stock->code.marketType & 0xFFF0) == MarketType::Shanghai;
        const StockCodeInfo* index = GetIndexStock(shanghai ? 0x11 : 0x1A);
        m_stocks[1]->code = index ? index->code : StockCode{};
        return;
    }
    for (size_t i = 1; i < m_stocks.size(); ++i) {
        if (!(m_stocks[i]->code == stock->code) || !m_stocks[i]->figure)
            continue;
        // Must come before DeletePane, which returns the first pane to normal coordinates when one
        // stock is left and none is pending.
        SetPendingLinkedStock(stock);
        DeletePane(m_stocks[i]->figure->GetId(), 0);
        // DeletePane has changed m_stocks, so the loop must not go on.
        return;
    }
}
