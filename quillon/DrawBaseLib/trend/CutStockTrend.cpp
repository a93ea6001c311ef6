/*
 * Runs the minute chart of one security: price, volume and an optional lower indicator pane, with
 * overlays of other securities. RequestData builds packets through MakeRequest according to mode
 * flags and indicator kind. Answers and pushes enter at OnCommData, pass the info index and
 * overlays in OnAnswer, and reach ApplyPacket, where MinuteDataPath updates m_series and
 * m_currentDay. TellFigures then hands the arrays to the figures, which hold pointers into them,
 * so a reallocation must be followed by OnSlotsReallocated. ResetForStock starts a new security,
 * and Layout picks the lower pane.
 */
#include "CutStockTrend.h"

#include "TrendMarket.h"

#include <ChartServices.h>
#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace cutstocktrend {

// Day length used when a market reports no trading minutes; also the highest slot that
// GetSlotPoint and GetValueAt accept.
constexpr int kDefaultDayMinutes = 241;
constexpr uint32_t kPriceFigureBaseFlags = 0x40;
constexpr uint32_t kTimeAxisFlags = 0x88080;
// These are the bits of kTimeAxisFlags plus 0x20000, which is also kVolumeAboveLowerFlag.
constexpr uint32_t kLowerTimeAxisFlags = 0xA8080;
constexpr uint32_t kFundTimeAxisFlags = 0x10880C0;
constexpr uint32_t kPriceAboveLowerFlag = 0x200000;
constexpr uint32_t kVolumeAboveLowerFlag = 0x20000;
constexpr uint32_t kDisplayModeFlags = 0x20020;
// A view linked with this option (the plain link) keeps the region's own
// title row; a panel link shows the quote row.
constexpr int kOwnTitleLinkOption = 2;
// A view with this option shows no date title on a past day's chart.
constexpr int kNoDateTitleLinkOption = 0x1000000;
constexpr int32_t kFirstSplitterId = 0x10000;
constexpr int32_t kSecondSplitterId = 0x10001;
constexpr int kSplitterHeight = 5;
constexpr int kCompleteEvent = 4;
// Push entries start behind the packet header and a 32-bit field; the entry offset found in a
// compact push counts from here.
constexpr int kPushEntryArea = sizeof(PacketHeader) + sizeof(int32_t);
// The information kind of the day's news index of a security.
constexpr int kMinuteInfoKind = 96;
// Index page kinds of the two indices with their own history answers.
constexpr int kShanghaiCompositeKind = 18;
constexpr int kShenzhenComponentKind = 27;
// Line keys of the fund view's default lines.
constexpr int16_t kTradedPriceLine = 0;
constexpr int16_t kIopvLine = 26;
constexpr int16_t kFirstCostLine = 27;
// Send flags that travel on to the server send.
constexpr uint32_t kSendSingleDay = 1;
// RequestData passes this for a multi-day chart and kSendSingleDay for the other modes.
constexpr uint32_t kSendMultiDay = 2;

// The packet of a complete notification, else null with length 0.
const uint8_t* NotifyPacket(const CommNotify* notify, int* length)
{
    *length = 0;
    if (!notify || notify->event != kCompleteEvent || !notify->data || notify->currentLength <= 0)
        return nullptr;
    *length = notify->currentLength;
    return static_cast<const uint8_t*>(notify->data);
}

// Foreign markets count as futures here, so KindOfPage gives them open interest too.
bool IsFuturesClass(uint16_t marketType)
{
    const uint16_t marketClass = MarketType::ClassOf(marketType);
    return marketClass == MarketType::Futures || marketClass == MarketType::Foreign;
}

// Relies on the indicator kinds being one run of values from kTrendBuySellForce to kTrendFundView;
// a value outside it falls back to price and volume.
int32_t ValidIndicatorKind(int32_t kind)
{
    return kind >= kTrendBuySellForce && kind <= kTrendFundView ? kind : kTrendPriceVolumeOnly;
}

// Clears first and sets afterwards, so a bit named in both masks ends up set. On the volume pane,
// style 0x88080 with 0xA8080 removed and 0x20000 added gives 0x20000. A null figure or painter is
// skipped.
void SetPainterFlags(CKxMinuteFigure* figure, uint32_t add, uint32_t remove)
{
    if (!figure || !figure->GetPainter())
        return;
    uint32_t& style = figure->GetPainter()->m_dwStyle;
    style = (style & ~remove) | add;
}

// A pane with the top strip draws its title line there: the strip keeps the
// title's height, so the title never reaches into the pane above.
void KeepTitleStrip(CKxMinuteFigure* figure)
{
    CFigurePainter* painter = figure ? figure->GetPainter() : nullptr;
    if (painter && (painter->m_dwStyle & kPainterTopStrip))
        painter->m_margins[1] = painter->GetAxisMetrics(1)->size;
}

TitleSegment Segment(const char* label, COLORREF colour)
{
    TitleSegment segment;
    segment.label = label;
    segment.colour = colour;
    return segment;
}

// An id without a colour item gives white, so the title can still be drawn.
COLORREF ItemColour(int id)
{
    const ColorItem* item = GetChartColorItem(id);
    return item ? item->GetColor() : 0xFFFFFF;
}

COLORREF ItemInverseColour(int id)
{
    const ColorItem* item = GetChartColorItem(id);
    return item ? item->GetInverseColor() : 0xFFFFFF;
}

enum TitleColourId : int {
    kBackgroundItem = 4,
    kRiseItem = 9,
    kFallItem = 10,
    kFlatItem = 11,
    kHandItem = 13,
    kVolumeAxisTextItem = 25,
    kRatioAxisTextItem = 26,
    kForceAxisTextItem = 27,
    kPriceLineItem = 30,
    kAverageLineItem = 32,
};

// The factory given to SetCutFactory. Without a view the region starts with an empty rectangle.
CCutBase* MakeStockTrendCut(const StockCodeInfo* stock, CKxView* view)
{
    RECT area{};
    if (view)
        view->GetClientArea(&area);
    return new CCutStockTrend(area, view, stock, 0);
}

}  // namespace cutstocktrend

using namespace cutstocktrend;

IMPLEMENT_DYNCREATE(CCutStockTrend, CCutBase)

CCutStockTrend::CCutStockTrend() = default;

// The order follows from what each step reads: flags come before the tests and KindOfPage, the
// view before WriteKindToPage, the kind and the figures before ChangeStock, and the security
// before RequestData, which returns without one.
CCutStockTrend::CCutStockTrend(const RECT& rect, CKxView* view, const StockCodeInfo* stock, uint32_t flags)
    : CCutBase(rect)
{
    AddFlags(flags | 1);
    SetView(view);
    // A past day's small chart shows the bare cursor lines.
    SetTipsOption(!TestFlags(kTrendHistoryDay | kTrendSingleDate));
    const PageItem* item = view ? view->GetPageItem() : nullptr;
    m_indicatorKind = KindOfPage(item ? item->value1 : kTrendPriceVolumeOnly, stock);
    // KindOfPage may have chosen open interest for futures against the page's own value, so the
    // page item is brought into line.
    if (view && m_indicatorKind == kTrendOpenInterest && item)
        WriteKindToPage();
    CreateFigures(view);
    ChangeStock(stock, stock);
    RequestData();
}

CCutStockTrend::~CCutStockTrend()
{
    // No step callback may reach a freed region.
    KillStepTimer();
    // The view drops its pointers to the children and the region before DeleteContents runs.
    if (m_pView) {
        for (CKxBase* child : m_layoutChildren)
            m_pView->UnregisterObject(child);
        m_pView->UnregisterObject(this);
    }
    CCutStockTrend::DeleteContents();
}

// Hides and shows the panes with the region. The children visible at the moment of hiding are
// remembered, so showing the region again does not bring up lower panes that the indicator kind
// keeps hidden.
void CCutStockTrend::SetState(int8_t state, CKxView* view)
{
    const bool wasShown = GetState() != 0;
    CCutBase::SetState(state, view);
    if (state == 0 && wasShown) {
        for (CKxBase* child : m_layoutChildren)
            if (child->GetState() != 0) {
                m_hiddenWithRegion.push_back(child);
                child->SetState(0, view);
            }
    } else if (state != 0 && !wasShown) {
        // A remembered child may have left the region in the meantime, so it is looked up among
        // the layout children before its pointer is used.
        for (CKxBase* child : m_hiddenWithRegion)
            if (std::find(m_layoutChildren.begin(), m_layoutChildren.end(), child) != m_layoutChildren.end())
                child->SetState(state, view);
        m_hiddenWithRegion.clear();
    }
}

// The region's own name wins; an unnamed region answers with the name of m_hoverFigure, or with an
// empty string if there is none.
std::string CCutStockTrend::GetName() const
{
    if (!m_name.empty() || !m_hoverFigure)
        return m_name;
    return m_hoverFigure->GetName();
}

// Builds all six panes at once, whatever the indicator kind, and leaves showing and hiding to
// Layout. Attach comes last because it walks the finished m_layoutChildren.
void CCutStockTrend::CreateFigures(CKxView* view)
{
    const RECT empty{};
    auto* price = new CDrawTStockTrend(empty, nullptr, 0);
    // The figure gets the address of m_scale, so ResetForStock resets that object in place.
    price->SetScaleState(&m_scale);
    price->SetTitleOwner(this);
    if (view && view->IsSubKind(2))
        price->SetName("[历史分时走势]");
    m_figures[kPriceFigure] = price;
    m_figures[kVolumeFigure] = new CDrawTVolume(empty, nullptr, kTimeAxisFlags);
    m_figures[kRatioFigure] = new CDrawTVolumeRatio(empty, nullptr);
    m_figures[kOpenInterestFigure] = new CDrawTOpenInterest(empty, nullptr);
    m_figures[kFundFigure] = new CDrawTStockTrend(empty, nullptr, 0);
    m_figures[kForceFigure] = new CDrawTBuySellForce(empty, nullptr);
    for (CKxMinuteFigure* figure : m_figures) {
        figure->SetData(this);
        m_layoutChildren.push_back(figure);
    }
    SetPriceFigureFlags();
    for (size_t i = 0; i < m_splitters.size(); ++i) {
        auto* splitter = new CDrawHorzSplitter(empty, view, this);
        splitter->SetFixedId(i == 0 ? kFirstSplitterId : kSecondSplitterId, 0);
        splitter->SetAuxValues(2, 2);
        m_splitters[i] = splitter;
        m_layoutChildren.push_back(splitter);
    }
    // Price and volume are neighbours in each layout, so this bar is joined once; Layout joins the
    // second bar again for each lower pane.
    m_splitters[0]->AddTopObject(m_figures[kPriceFigure]);
    m_splitters[0]->AddBottomObject(m_figures[kVolumeFigure]);
    if (view)
        Attach(view, TRUE);
}

int CCutStockTrend::Attach(CKxView* view, BOOL registerSelf)
{
    if (!view)
        return 0;
    // The panes and overlays are layout children, so a view that emptied
    // its lists would lose them. The region comes after them, so that its
    // cursor lines are drawn last, and the bars after the region, so that a
    // press on a bar reaches the bar.
    const auto isBar = [this](const CKxBase* child) {
        return std::find(m_splitters.begin(), m_splitters.end(), child) != m_splitters.end();
    };
    for (CKxBase* child : m_layoutChildren)
        if (!isBar(child))
            view->RegisterObject(child);
    const int attached = CCutBase::Attach(view, registerSelf);
    for (CDrawHorzSplitter* splitter : m_splitters)
        view->RegisterObject(splitter);
    return attached;
}

// The history day is tested before the multi-day flag, so a region with both takes the history
// styles. The figures must exist when this runs.
void CCutStockTrend::SetPriceFigureFlags()
{
    if (TestFlags(kTrendHistoryDay)) {
        SetPainterFlags(m_figures[kPriceFigure], 0x2020040, 0x10010);
        SetPainterFlags(m_figures[kVolumeFigure], 0, 0x10010);
    } else if (TestFlags(kTrendMultiDay)) {
        SetPainterFlags(m_figures[kPriceFigure], 0x20000, 0x50000);
        SetPainterFlags(m_figures[kVolumeFigure], 0, 0x50000);
    } else {
        SetPainterFlags(m_figures[kPriceFigure], kPriceFigureBaseFlags, 0);
    }
}

uint16_t CCutStockTrend::MarketType() const
{
    return m_stock ? m_stock->code.marketType : 0;
}

// ---------------------------------------------------------------- security and slots

void CCutStockTrend::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    CCutBase::OnViewMessage(view, message, value);
    HighlightWhileActiveSplitPane(m_figures[kPriceFigure], view ? view : m_pView);
}

void CCutStockTrend::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    // The caller asks for data: stepping through securities asks only once.
    if (!stock)
        return;
    // A security that becomes the main one must not stay as an overlay on itself.
    if (FindOverlay(stock))
        RemoveOverlays(stock, false);
    ResetForStock(stock);
    // Open interest is dropped when the new security is not a futures one. No request is made
    // here, since the caller asks.
    if (m_indicatorKind == kTrendOpenInterest && KindOfPage(m_indicatorKind, stock) != kTrendOpenInterest)
        SetIndicatorKind(kTrendPriceVolumeOnly, false);
}

// Puts the per-security state back to its start: day, units, cursor, scale, info list, lines and
// slots. The record is copied over the region's own, so a reset for the same security goes through
// ResetForOwnStock, which passes a separate copy.
void CCutStockTrend::ResetForStock(const StockCodeInfo* stock)
{
    SetStock(stock);
    // The page's caption and linked right panel follow the shown security.
    if (m_pView)
        m_pView->OnStockChanged(m_stock.get());
    const uint16_t type = stock->code.marketType;
    // Missing market values get usable defaults: 241 minutes for the day and, below, 1000 for the
    // price unit, which later serves as a divisor.
    const int minutes = GetTradeMinuteCount(type);
    m_dayMinutes = minutes > 0 ? minutes : kDefaultDayMinutes;
    const int unit = GetStockPriceUnit(&stock->code);
    m_priceUnit = unit > 0 ? float(unit) : 1000.0f;
    m_priceDecimals = GetStockDecimals(stock);
    m_security = MinuteSecurity{type, stock->prevClose, double(stock->extra)};
    m_currentDay = DayBlock{};
    m_currentDay.previousClose = stock->prevClose;
    // The old security's cursor goes with its values.
    m_cursorMode = kCursorModeNone;
    m_cursorMinute = -1;
    HideAxisTipObjects();
    if (m_tipsOption)
        ReplaceCursorTable(CursorTableKind());
    PlaceCursorTable();
    m_scale = TrendScaleState{};
    for (CKxMinuteFigure* figure : m_figures)
        figure->SetStock(stock);
    for (FigureSlot slot : {kVolumeFigure, kForceFigure})
        m_figures[slot]->SetDisplayParams(m_handUnit, 0, 0);
    for (FigureSlot slot : {kPriceFigure, kFundFigure})
        static_cast<CDrawTStockTrend*>(m_figures[slot])->SetPriceFormat(m_priceUnit, m_priceDecimals);
    static_cast<CDrawTVolume*>(m_figures[kVolumeFigure])->SetMarketType(type);
    // These two modes start on the market's own date, which also becomes the title.
    if (TestFlags(kTrendHistoryDay | kTrendDatedDay))
        if (const MarketRecord* market = GetMarketInfoOfType(type)) {
            m_currentDay.date = market->date;
            SetHistoryTitle(market->date);
        }
    m_infoList.reset();
    m_infoReceived = false;
    m_infoMarked = false;
    // The fund view's default lines: traded price and IOPV asked for, the
    // cost line and both shown.
    m_lineMaps[0].AddLines({kTradedPriceLine, kIopvLine});
    m_lineMaps[1].AddLines({kFirstCostLine});
    m_lineMaps[1].SetShownKeys({kTradedPriceLine, kIopvLine, -1, -1});
    // Series and line maps are sized together first; then old line values are cleared and the
    // figures are told from slot 0.
    ResetSlots(m_dayMinutes);
    for (TrendLineMap& map : m_lineMaps)
        map.ClearAll();
    TellFigures(0);
    ResetZoom();
}

void CCutStockTrend::ResetForOwnStock()
{
    if (!m_stock)
        return;
    // The reset copies the record over the region's own.
    StockCodeInfo stock;
    stock.CopyFrom(m_stock.get());
    ResetForStock(&stock);
}

// Changes the slot count and takes line maps and figures along. A false from Resize ends it here,
// with the figures left on the arrays they have.
void CCutStockTrend::ResizeSlots(int32_t count)
{
    if (!m_series.Resize(count))
        return;
    for (TrendLineMap& map : m_lineMaps)
        map.SetSizeAll(count);
    OnSlotsReallocated();
}

// Unlike ResizeSlots, this tells the figures in every case, so a new security with the same day
// length still replaces what they show.
void CCutStockTrend::ResetSlots(int32_t count)
{
    m_series.Reset(count);
    for (TrendLineMap& map : m_lineMaps)
        map.SetSizeAll(count);
    OnSlotsReallocated();
}

void CCutStockTrend::GrowSlots(int32_t extra, int32_t minFree, int32_t insertAt)
{
    if (!m_series.Grow(extra, minFree, insertAt))
        return;
    OnSlotsReallocated();
    if (m_pView)
        m_pView->RedrawObject(this);
}

void CCutStockTrend::OnSlotsReallocated()
{
    // The figures still point into the freed arrays: they take the new ones
    // before anything makes them lay out and rescale.
    TellFigures(0);
    for (CKxMinuteFigure* figure : m_figures)
        figure->SetDataCount(m_series.SlotCount());
}

// Decides in this order: a history day has no lower indicator, futures take open interest whatever
// the page asks, and otherwise the low byte of the parameter counts. For example 0x131 & 0xFF is
// 0x31, or 49, which ValidIndicatorKind then checks.
int32_t CCutStockTrend::KindOfPage(int32_t pageParameter, const StockCodeInfo* stock) const
{
    // The page item's first word is the page type; the kind rides in the low
    // byte of its parameter word ("96;49").
    if (TestFlags(kTrendHistoryDay))
        return kTrendPriceVolumeOnly;
    if (stock && IsFuturesClass(stock->code.marketType))
        return kTrendOpenInterest;
    // Open interest is a futures figure: another security shows its volume.
    const int32_t kind = ValidIndicatorKind(pageParameter & 0xFF);
    return kind == kTrendOpenInterest ? kTrendPriceVolumeOnly : kind;
}

void CCutStockTrend::ShowAgain(int32_t pageParameter, const StockCodeInfo* stock)
{
    // This runs first because it may itself drop open interest, and the comparison below needs the
    // kind that is then current. A null security changes nothing here, and just the page's kind is
    // applied.
    ChangeStock(stock, stock);
    // The page asks for its own lower indicator (分析 → 买卖力道 on a shown
    // minute chart); the page's requests follow.
    if (const int32_t kind = KindOfPage(pageParameter, stock); kind != m_indicatorKind)
        SetIndicatorKind(kind, false);
}

// Replaces the low byte and keeps the rest of the word: 0x130 with kind 49 becomes 0x131. It needs
// a view that has a page item.
void CCutStockTrend::WriteKindToPage()
{
    PageItem item = *m_pView->GetPageItem();
    item.value1 = (item.value1 & ~0xFF) | m_indicatorKind;
    m_pView->SetPageItem(&item);
}

// Stores the kind, writes it to the page and lays the region out, so the lower pane changes at
// once. A switch to the fund view falls back to price and volume here, while the constructor sets
// the kind directly and can open in that view.
void CCutStockTrend::SetIndicatorKind(int32_t kind, bool request)
{
    m_indicatorKind = kind == kTrendFundView ? kTrendPriceVolumeOnly : ValidIndicatorKind(kind);
    if (m_pView) {
        WriteKindToPage();
        RECT area{};
        m_pView->GetClientArea(&area);
        Layout(&area, m_pView, 0);
    }
    // MakeRequest adds the buy and sell packet for this kind alone, so a chart that switches to it
    // has to ask again. Callers that request afterwards pass false.
    if (m_indicatorKind == kTrendBuySellForce && request)
        RequestData();
}

// ---------------------------------------------------------------- requests

MinuteRequestTarget CCutStockTrend::RequestTarget(int serial) const
{
    MinuteRequestTarget target;
    target.serial = serial;
    target.requester = GetRequesterKey();
    target.code = m_stock ? m_stock->code : StockCode{};
    return target;
}

// Takes over the packet. An empty packet or an absent array is dropped as a whole, so packets and
// lengths stay paired by index.
void CCutStockTrend::AppendPacket(PacketBuffer packet, int16_t length, PacketArray* packets,
                                  LengthArray* lengths) const
{
    if (!packet || length <= 0 || !packets || !lengths)
        return;
    packets->push_back(std::move(packet));
    lengths->push_back(length);
}

// Sends one batch under a new serial: the region's main packet first, then the extras that
// MakeRequest appended, then the right panel's packet.
void CCutStockTrend::RequestData()
{
    if (!m_pView || !m_stock || !GetMainDataManager(m_pView))
        return;
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    PacketBuffer own = MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    // The region's own packet leads the batch.
    if (own && length > 0) {
        packets.insert(packets.begin(), std::move(own));
        lengths.insert(lengths.begin(), length);
    }
    if (!TestFlags(kTrendHistoryDay))
        if (CCutBase* panel = m_pView->GetRightPanelManager()) {
            // The length is known once the packet is made: not in one expression.
            int16_t panelLength = 0;
            PacketBuffer panelPacket = panel->MakeRequest(serial, &panelLength, 0, 0, nullptr, nullptr);
            AppendPacket(std::move(panelPacket), panelLength, &packets, &lengths);
        }
    if (packets.empty())
        return;
    CodeArray codes;
    if (!TestFlags(kTrendSingleDate)) {
        codes = m_pView->GetCodeList();
        // The batch outlives this call: only the stock manager's record may go in.
        std::vector<const StockCode*> wanted{&m_stock->code};
        for (const auto& overlay : m_overlays)
            wanted.push_back(&overlay->stock.code);
        // Codes the stock manager does not know are left out, and the list check keeps a security
        // from going in twice when the view already lists it.
        for (const StockCode* code : wanted) {
            StockCodeInfo* listed = ::GetStock(code, false);
            if (listed && !IsCodeInList(listed, codes))
                codes.push_back(listed);
        }
    }
    SendRequests(serial, packets, lengths, codes, TestFlags(kTrendMultiDay) ? kSendMultiDay : kSendSingleDay);
}

// The first mode that fits decides: fund view, ticks, several days, history day, single date, then
// the plain day by type. The main packet is returned and its companions go into the arrays, so a
// caller without arrays gets the main packet alone. A multi-day chart returns null because its
// packets all go into the arrays.
PacketBuffer CCutStockTrend::MakeRequest(int serial, int16_t* length, int type, LPARAM, PacketArray* packets,
                                         LengthArray* lengths)
{
    if (length)
        *length = 0;
    if (!m_stock)
        return nullptr;
    const MinuteRequestTarget target = RequestTarget(serial);
    const bool withArrays = packets && lengths;
    if (m_indicatorKind == kTrendFundView) {
        if (withArrays) {
            int16_t shownLength = 0;
            PacketBuffer shown = BuildLineListRequest(kFundShownLineAnswer, target, m_lineMaps[1], &shownLength);
            AppendPacket(std::move(shown), shownLength, packets, lengths);
        }
        return BuildLineListRequest(kFundLineAnswer, target, m_lineMaps[0], length);
    }
    if (TestFlags(kTrendTickChart))
        return BuildMinuteRequest(kTickAnswer, target, length);
    const uint16_t historyType = HistoryType();
    if (TestFlags(kTrendMultiDay)) {
        if (withArrays)
            AppendDayRequests(historyType, target, packets, lengths);
        return nullptr;
    }
    if (TestFlags(kTrendHistoryDay))
        return BuildHistoryDayRequest(historyType, target, 0, length);
    if (TestFlags(kTrendSingleDate))
        return BuildHistoryDayRequest(historyType, target, m_currentDay.date, length);
    switch (type) {
    case kBuySellAnswer:
    case kOpenInterestAnswer:
    case kMinuteAnswer:
        return BuildMinuteRequest(uint16_t(type), target, length);
    // The past-day modes have returned before this point, so a plain day builds no history packet.
    case kHistoryMinuteAnswer:
    case kMajorIndexHistoryAnswer:
        return nullptr;
    default:
        break;
    }
    if (withArrays) {
        // Asked for with each batch until an answer sets m_infoReceived; a linked chart does not
        // ask.
        if (!m_infoReceived && m_pView && !m_pView->IsLinked())
            m_pView->MakeInfoRequest(m_stock.get(), kMinuteInfoKind, *packets, *lengths);
        m_buySellRequested = m_indicatorKind == kTrendBuySellForce;
        m_openInterestRequested = m_indicatorKind == kTrendOpenInterest;
        const uint16_t lowerType = m_buySellRequested ? kBuySellAnswer
                                   : m_openInterestRequested ? kOpenInterestAnswer
                                                             : 0;
        // The lower pane's data come in a packet of their own beside the minute packet; type 0
        // means the indicator needs none.
        if (lowerType) {
            int16_t lowerLength = 0;
            PacketBuffer lower = BuildMinuteRequest(lowerType, target, &lowerLength);
            AppendPacket(std::move(lower), lowerLength, packets, lengths);
        }
        AppendOverlayRequests(serial, packets, lengths);
    }
    return BuildMinuteRequest(kMinuteAnswer, target, length);
}

// Also records in m_security whether the index is a major one, and MinuteDataPath is given that
// record when answers are applied.
uint16_t CCutStockTrend::HistoryType()
{
    // The Shanghai composite and the Shenzhen component index have their own.
    const int kind = GetIndexPageKind(&m_stock->code);
    m_security.majorIndex = kind == kShanghaiCompositeKind || kind == kShenzhenComponentKind;
    return m_security.majorIndex ? kMajorIndexHistoryAnswer : kHistoryMinuteAnswer;
}

// Asks just for earlier days not held yet: with two days held and five wanted, the offsets are -3,
// -4 and -5. Offset 0 is today. When fewer days are wanted than held, the surplus is dropped from
// the back of m_days.
void CCutStockTrend::AppendDayRequests(uint16_t historyType, const MinuteRequestTarget& target,
                                       PacketArray* packets, LengthArray* lengths)
{
    const auto append = [&](int32_t dayOffset) {
        int16_t dayLength = 0;
        PacketBuffer packet = BuildMultiDayRequest(historyType, target, dayOffset, &dayLength);
        AppendPacket(std::move(packet), dayLength, packets, lengths);
    };
    if (m_wantToday)
        append(0);
    for (int32_t day = int32_t(m_days.size()); day < m_earlierDays; ++day)
        append(-(day + 1));
    while (int32_t(m_days.size()) > std::max(0, m_earlierDays))
        m_days.pop_back();
}

// ---------------------------------------------------------------- answers

void CCutStockTrend::OnCommData(const CommNotify* notify, CKxView* view)
{
    int length = 0;
    const uint8_t* packet = NotifyPacket(notify, &length);
    // Without a security, or with the data mode switch off, the packet is dropped before its type
    // is read.
    if (!packet || !m_stock || !GetDataModeSwitch())
        return;
    if (kx::ReadAt<uint16_t>(packet, 0) != CombinedPacket::kType) {
        OnAnswer(*notify, view);
        return;
    }
    // Each part travels as a notification of its own, a copy of the original with data and both
    // lengths set to that part, so OnAnswer needs no case for combined packets.
    ForEachSubPacket(packet, length, [&](const uint8_t* sub, int subLength) {
        CommNotify part = *notify;
        part.data = sub;
        part.currentLength = part.totalLength = subLength;
        OnAnswer(part, view);
    });
}

// The handlers are tried in turn and the first that takes the packet ends the search, so
// ApplyPacket sees what neither the info index nor the overlays claimed.
void CCutStockTrend::OnAnswer(const CommNotify& notify, CKxView* view)
{
    const auto* packet = static_cast<const uint8_t*>(notify.data);
    // Answers to an older request are stale; pushes always count.
    if (!IsCurrentReply(packet, notify.currentLength) || TakeInfoIndex(notify) || OnOverlayData(notify, view))
        return;
    ApplyPacket(packet, notify.currentLength);
}

// Parses into a new list and replaces m_infoList once that succeeds, so a packet of another kind
// leaves the old list as it was. The minutes already loaded are marked at once.
bool CCutStockTrend::TakeInfoIndex(const CommNotify& notify)
{
    if (!IsOwnStockReply(notify.data, notify.currentLength, nullptr))
        return false;
    auto groups = std::make_unique<InfoIndexList>();
    if (!OnInfoPathAnswer(kMinuteInfoKind, &notify, nullptr, groups.get()))
        return false;
    m_infoList = std::move(groups);
    m_infoReceived = true;
    m_infoMarked = true;
    MarkInfoMines(m_series.Records(), m_series.filled);
    return true;
}

// Lets MinuteDataPath write one packet into the series and the current day, then passes the change
// on to zoom, marks, figures and formulas. False means the packet was not for this region or
// changed nothing, and the figures are left alone.
bool CCutStockTrend::ApplyPacket(const uint8_t* packet, int length)
{
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    MinuteDataPath path(m_series, m_currentDay, m_security);
    MinuteChange change;
    bool withAverages = true;
    if (header.type == kCompactPush) {
        const int offset = FindStockEntry24(packet, length, nullptr);
        if (offset < 0)
            return false;
        // The length passed on is what remains behind the entry's start, so it shrinks as the
        // entry lies further back.
        const int at = kPushEntryArea + offset;
        change = path.ApplyCompactPush(packet + at, size_t(length - at));
    } else if (header.type == kCommonPush) {
        change = ApplyCommonPush(path, packet, length);
    } else if (header.type == kIndexTrendAnswer) {
        // An index's past day: only the region's code, only in a past-day mode.
        if (!IsSameStockCode(&header.code, &m_stock->code) ||
            !TestFlags(kTrendHistoryDay | kTrendDatedDay | kTrendMultiDay))
            return false;
        change = path.ApplyIndexTrendAnswer(packet, size_t(length));
        // The price pane then gets a null array in place of the averages.
        withAverages = false;
    } else if (header.requester == GetRequesterKey() && IsSameStockCode(&header.code, &m_stock->code)) {
        // The requester key and the code must both match, so an answer meant for another region or
        // for the former security falls through with nothing applied.
        change = ApplyOwnAnswer(path, header.type, packet, length);
    }
    if (!change.applied)
        return false;
    // Growth replaces the arrays the figures point to, so they take the new ones before ResetZoom
    // below can lay them out.
    if (change.slotsGrew) {
        OnSlotsReallocated();
        if (m_pView)
            m_pView->RedrawObject(this);
    }
    // A whole day shows from its first minute; the axis is laid out before
    // the figures take the day, so their cursors stay on its last minute.
    if (header.type == kMinuteAnswer || header.type == kOverlayMinuteAnswer || header.type == kTickAnswer ||
        header.type == kHistoryMinuteAnswer || header.type == kMajorIndexHistoryAnswer)
        ResetZoom();
    // A change from slot 0 covers the records that carry the info marks, so the marks are put on
    // again.
    if (change.firstChanged == 0)
        MarkInfoMines(m_series.Records(), m_series.filled);
    TellFigures(change.firstChanged, withAverages);
    if (!TestFlags(kTrendMultiDay)) {
        // A formula on a figure (dropped, or from a saved page) follows the day.
        FillWorkRecords(m_series.filled, change.firstChanged);
        LoadFigureIndicators();
    }
    return true;
}

// Sizes the slots before the path writes minutes or ticks into them. Minute, overlay-form and tick
// answers go on to refresh the hand unit from the day's quote; history, buy and sell, and
// open-interest answers return directly.
MinuteChange CCutStockTrend::ApplyOwnAnswer(MinuteDataPath& path, uint16_t type, const uint8_t* packet, int length)
{
    MinuteChange change;
    switch (type) {
    case kMinuteAnswer:
        // An index's past days come as history answers.
        if (TestFlags(kTrendHistoryDay | kTrendMultiDay) && IsMarketKind0OrE(MarketType()))
            return {};
        // The series may have another length at this point, so it is brought to one slot per
        // trading minute first.
        ResizeSlots(m_dayMinutes);
        change = path.ApplyMinuteAnswer(packet, size_t(length), m_dayMinutes);
        break;
    case kOverlayMinuteAnswer:
        change = path.ApplyOwnOverlayFormAnswer(packet, size_t(length));
        break;
    case kTickAnswer: {
        // The tick count is read ahead of the data because the series needs a slot for each tick.
        // A negative count, or a chart not in tick mode, rejects the answer.
        const int32_t ticks = MinuteDataPath::TickCount(packet, size_t(length));
        if (!TestFlags(kTrendTickChart) || ticks < 0)
            return {};
        ResizeSlots(ticks);
        change = path.ApplyTickAnswer(packet, size_t(length));
        break;
    }
    case kHistoryMinuteAnswer:
    case kMajorIndexHistoryAnswer:
        return ApplyHistoryAnswer(path, packet, length);
    case kBuySellAnswer:
        return path.ApplyBuySellAnswer(packet, size_t(length), m_dayMinutes);
    case kOpenInterestAnswer:
        return path.ApplyOpenInterestAnswer(packet, size_t(length), m_dayMinutes);
    default:
        return {};
    }
    if (change.applied)
        TakeHandUnit(m_currentDay.Quote());
    return change;
}

MinuteChange CCutStockTrend::ApplyCommonPush(MinuteDataPath& path, const uint8_t* packet, int length)
{
    // A past day takes no live pushes.
    if (TestFlags(kTrendSingleDate) || (TestFlags(kTrendHistoryDay) && !ShowsToday()))
        return {};
    const uint8_t* entry = nullptr;
    if (FindStockEntryVar(packet, length, &entry, nullptr, nullptr, 0) < 0 || !entry)
        return {};
    // Bytes from the entry to the end of the packet, the limit given to the parser.
    const size_t available = size_t(packet + length - entry);
    if (TestFlags(kTrendTickChart))
        return GetMainDataManager(m_pView) ? path.ApplyTickPush(entry, available) : MinuteChange{};
    // Today's minutes are the last day of a multi-day chart.
    const int32_t shift = TestFlags(kTrendMultiDay) ? m_series.SlotCount() - GetDaySlotCount(MarketType()) : 0;
    // With five days of 241 slots the chart has 1205, so today starts at slot 1205 - 241 = 964. A
    // single day has a shift of 0.
    return path.ApplyCommonPush(entry, available, shift);
}

bool CCutStockTrend::ShowsToday() const
{
    if (!GetMainDataManager(m_pView))
        return false;
    const MarketRecord* market = GetMarketInfo(MarketType());
    // A date of 0 means that none has been set, and it counts as today.
    return m_currentDay.date == 0 || (market && m_currentDay.date == market->date);
}

// A quote without a usable unit keeps the previous one, so a zero or negative value does not reach
// m_handUnit, by which volumes are divided.
void CCutStockTrend::TakeHandUnit(const RealTimeQuote& quote)
{
    const int unit = GetStockHandUnit(&m_stock->code, quote.handUnitValue);
    m_handUnit = unit > 0 ? unit : m_handUnit;
    for (FigureSlot slot : {kVolumeFigure, kForceFigure})
        m_figures[slot]->SetDisplayParams(m_handUnit, 0, 0);
}

// The level goes to -1 first, so SetZoom(0) finds a different level even when the chart already
// stood at 0.
void CCutStockTrend::ResetZoom()
{
    m_zoomLevel = -1;
    SetZoom(0, m_pView);
}

// Turns the minutes from start up to end into bars for the formulas, with open, high, low and
// close all equal to the minute's price. Bars before start keep what an earlier call wrote, and
// end is capped at the slot count.
void CCutStockTrend::FillWorkRecords(int32_t end, int32_t start)
{
    if (!m_series.HasArrays())
        return;
    end = std::min(end, m_series.SlotCount());
    m_workRecords.resize(size_t(m_series.SlotCount()));
    for (int32_t slot = std::max(0, start); slot < end; ++slot) {
        DayRecord& record = m_workRecords[size_t(slot)];
        record = DayRecord{};
        // The slot's time text, read as a number, serves as the bar's date.
        record.date = std::atoi(FormatTimeAt(slot, 0).c_str());
        const int32_t price = m_series.Records()[slot].price;
        record.open = record.high = record.low = record.close = price;
        // The bar's volume is unsigned, so a negative minute volume becomes 0 and not a huge
        // number.
        record.volume = uint32_t(std::max(0, m_series.Volumes()[slot]));
    }
    if (end <= 0)
        return;
    // The formulas of the region and those of the program run on the bars;
    // both sources copy them.
    CPublicData* publicData = GetPublicData();
    // Without the program's public data the second entry is null and is skipped.
    for (CKxDataSource* source : {&m_dataSource, publicData ? &publicData->m_dataSource : nullptr})
        if (source)
            source->SetData(m_workRecords.data(), end, m_handUnit, 0, 0, int32_t(m_priceUnit),
                            int16_t(m_priceDecimals), 0, false);
}

// Wraps the series' arrays in one update per figure, all with the same filled count, first changed
// slot and base price. The order and number of the arrays are an agreement with each figure: price
// takes records and then averages, volume takes volumes and then records.
void CCutStockTrend::TellFigures(int32_t firstChanged, bool withAverages)
{
    const RealTimeQuote& quote = m_currentDay.Quote();
    // The security's own previous close is preferred; the day's value serves when that is 0 or
    // less.
    const int32_t base = m_security.previousClose > 0 ? m_security.previousClose : m_currentDay.previousClose;
    // Where no average line applies, a null takes its place in the list, so the price figure still
    // gets three entries.
    const bool averageLine = withAverages && !HasNoAverageLine(MarketType());
    const void* priceArrays[] = {m_series.Records(), averageLine ? m_series.Averages() : nullptr, nullptr};
    const void* volumeArrays[] = {m_series.Volumes(), m_series.Records()};
    const void* ratioArrays[] = {m_series.VolumeRatios()};
    const void* forceArrays[] = {m_series.BuyVolumes(), m_series.SellVolumes()};
    const void* interestArrays[] = {m_series.OpenInterest()};
    const auto update = [&](const void* const* arrays, int count) {
        FigureUpdate result;
        result.count = m_series.filled;
        result.firstChanged = firstChanged;
        result.base = base;
        result.high = quote.high;
        result.low = quote.low;
        result.arrays = arrays;
        result.arrayCount = count;
        return result;
    };
    static_cast<CDrawTStockTrend*>(m_figures[kPriceFigure])->Update(update(priceArrays, 3), m_pView);
    static_cast<CDrawTVolume*>(m_figures[kVolumeFigure])->Update(update(volumeArrays, 2), m_pView);
    static_cast<CDrawTVolumeRatio*>(m_figures[kRatioFigure])->Update(update(ratioArrays, 1), m_pView);
    static_cast<CDrawTBuySellForce*>(m_figures[kForceFigure])->Update(update(forceArrays, 2), m_pView);
    static_cast<CDrawTOpenInterest*>(m_figures[kOpenInterestFigure])->Update(update(interestArrays, 1), m_pView);
    // New data of the cursor minute show in the data box at once.
    if (m_cursorMinute >= firstChanged && ShowsCursorValues(m_pView))
        RefreshCursorTable();
}

// ---------------------------------------------------------------- values

BOOL CCutStockTrend::GetSlotPoint(int slot, POINT* point, int figure)
{
    // Set before the checks, so a caller that gets FALSE finds -1, -1 and no leftover position.
    if (point)
        *point = POINT{-1, -1};
    if (!point || !m_pView || figure < 0 || figure >= kFundFigure || slot < 0 || slot > kDefaultDayMinutes ||
        slot >= m_series.SlotCount() || !m_series.HasArrays())
        return FALSE;
    double value = 0;
    switch (figure) {
    case kPriceFigure: value = m_series.Records()[slot].price; break;
    case kVolumeFigure: value = m_series.Volumes()[slot]; break;
    case kRatioFigure: value = m_series.VolumeRatios()[slot]; break;
    case kOpenInterestFigure: {
        // Open interest is read from the figure's own values and not from the series, so the
        // figure's capacity is checked as well.
        const auto* interest = static_cast<CDrawTOpenInterest*>(m_figures[kOpenInterestFigure]);
        if (!interest->Values() || slot >= interest->Capacity())
            return FALSE;
        value = interest->Values()[slot];
        break;
    }
    default: value = m_series.BuyVolumes()[slot]; break;
    }
    CKxMinuteFigure* target = m_figures[figure == kOpenInterestFigure + 1 ? kForceFigure : figure];
    const CFigurePainter* painter = target->GetPainter();
    // The x position comes from the figure's bar positions, which may be fewer than the slots of
    // the series.
    if (slot >= int(target->m_pBarPos.size()) || !painter)
        return FALSE;
    point->x = int(target->m_pBarPos[size_t(slot)].x);
    // Value offsets count upwards from the plot's bottom: a bottom of 400 and an offset of 150
    // give y = 250.
    point->y = painter->GetPlotRect().bottom - painter->ValueToOffset(value);
    return TRUE;
}

// Values come as stored, so a price is the integer before division by the price unit. The limit is
// the filled count, where GetSlotPoint uses the slot count. An index outside it and any other
// figure give 0, which a caller cannot tell from a real 0.
double CCutStockTrend::GetValueAt(int figure, int index, int kind)
{
    (void)kind;
    if (index < 0 || index > kDefaultDayMinutes || index >= m_series.filled || !m_series.HasArrays())
        return 0;
    switch (figure) {
    case kPriceFigure: return m_series.Records()[index].price;
    case kVolumeFigure: return m_series.Volumes()[index];
    case kRatioFigure: return m_series.VolumeRatios()[index];
    default: return 0;
    }
}

// ---------------------------------------------------------------- layout and paint

void CCutStockTrend::SetTimeDivisions()
{
    // One labelled division per zoom block of minutes: the half hours of a
    // stock day.
    const uint16_t type = MarketType();
    // Block and divisions are kept at 1 or more, which rules out a division by zero and an axis
    // without divisions. With 241 slots and a block of 30 there are (241 - 1) / 30 = 8 divisions.
    const int32_t block = std::max(1, GetTradeZoomBlock(m_stock ? &type : nullptr));
    const int32_t divisions = std::max(1, (m_series.SlotCount() - 1) / block);
    for (CKxMinuteFigure* figure : m_figures) {
        figure->SetTickCount(divisions);
        if (CFigurePainter* painter = figure->GetPainter())
            painter->SetValueRange2(-1.0, -1.0, -1.0, 0, block, -1, -1);
        figure->RecalAxisScalePos();
    }
}

// Null means that the volume pane is the lowest one; Layout uses this to choose between two and
// three panes.
CKxMinuteFigure* CCutStockTrend::LowerFigure() const
{
    switch (m_indicatorKind) {
    case kTrendBuySellForce: return m_figures[kForceFigure];
    case kTrendVolumeRatio: return m_figures[kRatioFigure];
    case kTrendOpenInterest: return m_figures[kOpenInterestFigure];
    case kTrendFundView: return m_figures[kFundFigure];
    default: return nullptr;
    }
}

// Layout hides all four candidates before it shows the chosen one, so a change of kind leaves no
// old pane visible.
void CCutStockTrend::HideLowerFigures()
{
    for (FigureSlot slot : {kRatioFigure, kForceFigure, kOpenInterestFigure, kFundFigure})
        m_figures[slot]->SetState(0, m_pView);
}

BOOL CCutStockTrend::Layout(RECT* rect, CKxView* view, int mode)
{
    (void)mode;
    if (!rect)
        return FALSE;
    // Not SetRect: moving a region lays it out again.
    m_rect = *rect;
    const int32_t height = rect->bottom - rect->top;
    // Heights are worked out anew from the kind and the region's height on each call; the panes'
    // former heights are not read.
    const TrendPaneHeights heights = DefaultTrendPaneHeights(m_indicatorKind, height);
    CKxMinuteFigure* price = m_figures[kPriceFigure];
    CKxMinuteFigure* volume = m_figures[kVolumeFigure];
    CKxMinuteFigure* lower = LowerFigure();
    const int priceBottom = rect->top + heights.price;
    // Without a lower pane, volume takes what is left down to the region's bottom.
    const int volumeBottom = lower ? priceBottom + heights.volume : rect->bottom;
    price->SetRect(RECT{rect->left, rect->top, rect->right, priceBottom});
    volume->SetRect(RECT{rect->left, priceBottom, rect->right, volumeBottom});
    price->SetState(1, view);
    for (const auto& overlay : m_overlays)
        overlay->figure->SetRect(RECT{rect->left, rect->top, rect->right, priceBottom});
    volume->SetState(1, view);
    HideLowerFigures();
    // The time axis belongs to the lowest pane. Its bits are therefore taken off the price pane
    // and, when a lower pane exists, off the volume pane as well, and then set on the pane that
    // ends up as m_bottomFigure.
    const uint32_t bottomFlags = !lower ? kTimeAxisFlags
                                 : m_indicatorKind == kTrendFundView ? kFundTimeAxisFlags
                                                                     : kLowerTimeAxisFlags;
    SetPainterFlags(price, lower ? kPriceAboveLowerFlag : 0, bottomFlags | kPriceAboveLowerFlag);
    if (lower) {
        lower->SetRect(RECT{rect->left, volumeBottom, rect->right, rect->bottom});
        lower->SetState(1, view);
        SetPainterFlags(volume, kVolumeAboveLowerFlag, bottomFlags);
        SetPainterFlags(lower, bottomFlags, 0);
        m_bottomFigure = lower;
    } else {
        SetPainterFlags(volume, bottomFlags, 0);
        m_bottomFigure = volume;
    }
    // The bar straddles the boundary: with priceBottom at 300 it runs from 298 to 303, five pixels
    // in all.
    m_splitters[0]->SetRect(RECT{rect->left, priceBottom - kSplitterHeight / 2, rect->right,
                                 priceBottom + kSplitterHeight - kSplitterHeight / 2});
    // Emptied on each layout, so the bar does not stay joined to the lower pane of the former
    // kind.
    m_splitters[1]->ClearSplitObjects();
    // The open-interest pane gets no bar: the second splitter then has an empty rectangle and
    // nothing joined to it.
    if (lower && m_indicatorKind != kTrendOpenInterest) {
        m_splitters[1]->SetRect(RECT{rect->left, volumeBottom - kSplitterHeight / 2, rect->right,
                                     volumeBottom + kSplitterHeight - kSplitterHeight / 2});
        m_splitters[1]->AddTopObject(volume);
        m_splitters[1]->AddBottomObject(lower);
    } else {
        m_splitters[1]->SetRect(RECT{});
    }
    for (CKxMinuteFigure* figure : m_figures)
        KeepTitleStrip(figure);
    // The panes have their new rectangles and axis flags by now, so divisions, values and the data
    // box are worked out for the new sizes.
    SetTimeDivisions();
    TellFigures(0);
    PlaceCursorTable();
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

// The data box lies at the left edge, below the title line.
void CCutStockTrend::PlaceCursorTable()
{
    const CFigurePainter* painter = m_figures[kPriceFigure]->GetPainter();
    // The price pane's top margin holds its title, so the box starts below it. A negative cursor
    // minute hides the box.
    const int top = m_rect.top + (painter ? painter->m_margins[1] : 0);
    ShowHoverTip(m_cursorMinute >= 0 ? 1 : 0, RECT{0, top, m_rect.right, m_rect.bottom});
}

// The title row of a small chart inside another page: the security's name,
// its price, change and percent change in the colour of their direction,
// and the last trade's volume in lots.
int CCutStockTrend::DrawLinkedTitle(CFigurePainter& painter)
{
    if (!GetMainDataManager(m_pView))
        return 0;
    // Amounts under 0.0001 count as zero and are marked with a dash.
    const auto near0 = [](double value) { return std::abs(value) < 0.0001; };
    const int32_t last = m_currentDay.Quote().last;
    const int32_t previous = m_currentDay.previousClose;
    const auto decimals = int16_t(GetCodeDecimals(&m_stock->code));
    const COLORREF direction = ItemColour(last > previous ? kRiseItem : last < previous ? kFallItem : kFlatItem);
    const std::string name = m_stock->GetName();
    const auto numbered = [&](const char* label, double value, int16_t places, COLORREF colour, uint8_t flags = 0) {
        TitleSegment segment = Segment(label, colour);
        segment.value = value;
        segment.decimals = places;
        segment.flags = flags;
        return segment;
    };
    std::string priceLabel = " 价:";
    const TitleSegment nameSegment = Segment(name.c_str(), ItemInverseColour(kBackgroundItem));
    // No last price yet: the previous close stands in for it, and change, percent and volume show
    // dashes.
    if (last == 0) {
        const double close = previous / double(m_priceUnit);
        if (near0(close))
            priceLabel += "-";
        const TitleSegment price = numbered(priceLabel.c_str(), close, decimals, direction);
        const TitleSegment change = Segment(" -", direction);
        const TitleSegment percent = Segment(" -%", direction);
        const TitleSegment hand = Segment(" 现手:-", ItemColour(kHandItem));
        painter.DrawFigureTitleText({&nameSegment, &price, &change, &percent, &hand});
        return m_titleEnd;
    }
    // Prices are scaled integers: with a last of 10500, a previous close of 10000 and a unit of
    // 1000, the change is 0.5 and the percent change 5. A previous close of 0 gives 0 percent and
    // no division.
    const double changeValue = (last - previous) / double(m_priceUnit);
    const double percentValue = previous != 0 ? (last - previous) * 100.0 / previous : 0.0;
    const double lots = m_handUnit > 0 ? double(m_currentDay.dayValues[1] / m_handUnit) : 0.0;
    std::string changeLabel = " ";
    std::string percentLabel = " ";
    if (near0(changeValue))
        changeLabel += "-";
    if (near0(percentValue)) {
        changeLabel += " -";
        percentLabel.clear();
    }
    const TitleSegment price = numbered(priceLabel.c_str(), last / double(m_priceUnit), decimals, direction);
    const TitleSegment change = numbered(changeLabel.c_str(), changeValue, decimals, direction, kSegmentArrow);
    const TitleSegment percent = numbered(percentLabel.c_str(), percentValue, 2, direction);
    const TitleSegment percentSign = Segment("%", direction);
    const TitleSegment hand = numbered(lots == 0 ? " 现手:-" : " 现手:", lots, 0, ItemColour(kHandItem));
    painter.DrawFigureTitleText({&nameSegment, &price, &change, &percent, &percentSign, &hand});
    return m_titleEnd;
}

// The fund view names the lines of its first line map in their colours, in
// key order.
int CCutStockTrend::DrawFundLineNames(CFigurePainter& painter)
{
    std::vector<TitleSegment> segments;
    // A line is named when it has a colour item and its key lies from 0 up to
    // kTrendLineColourCount, that limit excluded.
    for (const auto& [key, line] : m_lineMaps[0])
        if (const ColorItem* colour = line->Colour(); colour && key >= 0 && key < kTrendLineColourCount)
            segments.push_back(Segment(colour->m_name.c_str(), colour->GetColor()));
    // The pointers are collected once the segments are complete, because adding to the vector may
    // move its elements.
    std::vector<const TitleSegment*> pointers;
    for (const TitleSegment& segment : segments)
        pointers.push_back(&segment);
    painter.DrawCutTitleText(pointers);
    return m_titleEnd;
}

// The title depends on where the chart stands: the quote row in a linked view without the
// own-title option, the line names in the fund view, nothing new for a history day or single date,
// and otherwise the full title. The end position of the full title is kept in m_titleEnd.
int CCutStockTrend::DrawFigureTitle(CFigurePainter* painter, void* extraSegments)
{
    if (!painter || !m_stock)
        return 0;
    if (m_pView && m_pView->IsLinked() && !m_pView->TestLinkOption(kOwnTitleLinkOption))
        return DrawLinkedTitle(*painter);
    if (m_indicatorKind == kTrendFundView)
        return DrawFundLineNames(*painter);
    if (TestFlags(kTrendHistoryDay | kTrendSingleDate))
        return m_titleEnd;
    const bool forex = MarketType::ClassOf(MarketType()) == MarketType::Forex;
    const std::string nameAndCode = m_stock->GetName() + " " + m_stock->code.GetCodeString();
    const std::string chartName =
        TrendChartName(TestFlags(kTrendMultiDay) != 0, m_earlierDays, TestFlags(kTrendTickChart) != 0);
    std::vector<TitleSegment> segments;
    segments.push_back(Segment(nameAndCode.c_str(), ItemInverseColour(kBackgroundItem)));
    segments.push_back(Segment(chartName.c_str(), ItemColour(kPriceLineItem)));
    // Forex names its tick volume and no average line; other markets name both the average and the
    // volume.
    if (forex) {
        segments.push_back(Segment("跳动量", ItemColour(kVolumeAxisTextItem)));
    } else {
        segments.push_back(Segment("均线", ItemColour(kAverageLineItem)));
        segments.push_back(Segment("成交量", ItemColour(kVolumeAxisTextItem)));
    }
    const char* indicator = TrendIndicatorName(m_indicatorKind);
    if (indicator && *indicator) {
        // Force and volume ratio have axis colours of their own; other indicators share the volume
        // colour.
        const int item = m_indicatorKind == kTrendBuySellForce  ? kForceAxisTextItem
                         : m_indicatorKind == kTrendVolumeRatio ? kRatioAxisTextItem
                                                                : kVolumeAxisTextItem;
        segments.push_back(Segment(indicator, ItemColour(item)));
    }
    for (const auto& overlay : m_overlays) {
        const ColorItem* colour = overlay->figure->GetLineColour();
        segments.push_back(Segment(overlay->figure->SecurityName().c_str(), colour ? colour->GetColor() : 0xFFFFFF));
    }
    // The argument is untyped, so a caller must pass null or a std::vector<TitleSegment>. Its
    // segments follow the overlays' names.
    if (const auto* extra = static_cast<const std::vector<TitleSegment>*>(extraSegments))
        segments.insert(segments.end(), extra->begin(), extra->end());
    // Taken after the last insertion, since a growing vector would leave earlier pointers
    // dangling.
    std::vector<const TitleSegment*> pointers;
    for (const TitleSegment& segment : segments)
        pointers.push_back(&segment);
    m_titleEnd = int16_t(painter->DrawCutTitleText(pointers));
    return m_titleEnd;
}

void CCutStockTrend::Draw(CChartDC* dc, const RECT* clip)
{
    // The panes are drawn by the page as registered objects before the
    // region (the price pane draws the title line over itself). The cursor
    // lines go over them: the next move erases them by drawing them again.
    (void)clip;
    if (!dc)
        return;
    // A single date, or a view with the no-date option, leaves this title out.
    if (TestFlags(kTrendHistoryDay) && !TestFlags(kTrendSingleDate) &&
        !(m_pView && m_pView->TestLinkOption(kNoDateTitleLinkOption)))
        DrawDateTitle(*dc);
    if (!TestFlags(kTrendHistoryDay | kTrendSingleDate))
        XorCursorLines(*dc, {{m_cursorMinute, m_cursorY}});
}

std::string CCutStockTrend::GetDateTitle() const
{
    // A dated day is titled with the security's and the market's name joined by a dash; other
    // charts use the stored title.
    if (!m_stock || !TestFlags(kTrendDatedDay))
        return m_historyTitle;
    const MarketRecord* market = GetMarketInfoOfType(MarketType());
    // The length is bounded by the field's size, so a market name that fills the field without a
    // terminator is still read correctly.
    const std::string marketName = market ? std::string(market->name, strnlen(market->name, sizeof market->name)) : "";
    return m_stock->GetName() + "-" + marketName;
}

// At the top left of the price plot, in the title font.
void CCutStockTrend::DrawDateTitle(CChartDC& dc)
{
    CFigurePainter* painter = m_figures[kPriceFigure]->GetPainter();
    const std::string title = GetDateTitle();
    // Tested before BeginDraw, so an early return leaves no drawing open.
    if (!painter || title.empty())
        return;
    painter->BeginDraw(&dc);
    painter->PrepareFont(kFontStripTitle);
    CFont* oldFont = dc.SelectObject(painter->GetFont(kFontStripTitle));
    const COLORREF oldColour = dc.SetTextColor(ItemInverseColour(kBackgroundItem));
    painter->SetTextAlign(kAlignLeft, kAlignTop);
    painter->DrawTextAt(painter->m_plot.left + 2, painter->m_plot.top + 2, 0, title, 0, 0, 0);
    // Colour and font go back before EndDraw, so later drawing on the same context does not
    // inherit them.
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    painter->EndDraw();
}

// Mode 2 clears the price pane's title and leaves m_displayMode as it was. For other values,
// nonzero adds the flags and zero removes them, followed by a new layout; repeating the current
// mode does nothing.
void CCutStockTrend::SetDisplayMode(int mode)
{
    if (mode == 2) {
        m_figures[kPriceFigure]->SetTitle("");
        return;
    }
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    SetPainterFlags(m_figures[kPriceFigure], mode ? kDisplayModeFlags : 0, mode ? 0 : kDisplayModeFlags);
    // Layout assigns its argument to m_rect, so it is given a copy and not the member's own
    // address.
    RECT own = m_rect;
    Layout(&own, m_pView, 0);
}

// Has to run before a region of kind kCutStockTrend can be made through its factory.
void RegisterStockTrendCut()
{
    SetCutFactory(kCutStockTrend, &MakeStockTrendCut);
}
