/*
 * Runs the minute page of an index: a price figure over a volume figure, both fed from one shared
 * minute series. RequestData sends the requests under a fresh serial; OnCommData splits a complete
 * notification into answers, and OnAnswer checks each one and lets the series take it. The series
 * reports what changed, and TellFigures passes that on to the figures. ChangeStock switches the
 * index but sends no request, so its caller has to follow it with RequestData. Derived pages hook
 * in by overriding the request, answer, figure list and placement steps.
 */
#include "CutMajorIndexTrend.h"

#include "IndexPanels.h"
#include "MajorIndexTrend.h"
#include "MinuteFigures.h"
#include "TrendMarket.h"

#include <DrawSplitter.h>
#include <FigurePainter.h>
#include <KxView.h>
#include <RequestBatch.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace cutmajorindex {

constexpr uint32_t kIndexPriceFlags = 0x40;
constexpr uint32_t kIndexVolumeFlags = 0x88080;
// The price figure of a lead page keeps its value axis without the
// percentage column's right-hand texts.
constexpr uint32_t kLeadPageFlag = 0x20000;
constexpr uint32_t kSplitterId = 0x10000;
constexpr int kIndexSplitterHeight = 5;
constexpr int kIndexCompleteEvent = 4;
// The information kind of the day's news index of an index.
constexpr int kIndexInfoKind = 96;
constexpr uint32_t kSendWithCodeList = 1;
constexpr UINT kPageUpKey = 0x21;
constexpr UINT kPageDownKey = 0x22;

enum IndexTitleColour : int {
    kTitleBackground = 4,
    kTitleRise = 9,
    kTitleVolumeAxis = 25,
    kTitlePriceLine = 30,
    kTitleAverageLine = 32,
};

// A missing colour item falls back to white, so the segment can still be drawn.
TitleSegment IndexSegment(const char* label, int colourItem)
{
    TitleSegment segment;
    segment.label = label;
    const ColorItem* item = GetChartColorItem(colourItem);
    segment.colour = item ? item->GetColor() : 0xFFFFFF;
    return segment;
}

}  // namespace cutmajorindex

using namespace cutmajorindex;

IMPLEMENT_DYNCREATE(CCutMajorIndexTrend, CCutBase)

CCutMajorIndexTrend::CCutMajorIndexTrend() : CCutBase(RECT{}) {}

CCutMajorIndexTrend::CCutMajorIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view)
    : CCutMajorIndexTrend(rect, stock, view, true)
{
}

// The view is set before the figures are made, because CreateFigures decides the lead flag from
// the view's page. Attaching has to wait until after it, since Attach registers the bar made
// there. A derived class passes false for attach to add its own bars first and then attach itself.
CCutMajorIndexTrend::CCutMajorIndexTrend(const RECT& rect, const StockCodeInfo* stock, CKxView* view,
                                         bool attach)
    : CCutBase(rect)
{
    AddFlags(1);
    SetTipsOption(true);
    SetName("[大盘-分时走势]");
    if (stock) {
        SetStock(stock);
        ToExchangeIndexCode(stock->code, m_indexCode);
    }
    SetView(view);
    CreateFigures(view);
    if (view && attach)
        Attach(view, TRUE);
    // The series needs a slot count in either case: TakeMarket sets it when the market is known,
    // and this line does so otherwise.
    if (!stock || !TakeMarket())
        SetMinuteCount(kIndexDaySlots);
}

// The bars and the region leave the view before the contents are deleted, so the view holds no
// pointer to an object that is gone. The qualified call states what a destructor does anyway: no
// override of a derived class runs here.
CCutMajorIndexTrend::~CCutMajorIndexTrend()
{
    if (m_pView) {
        for (CKxBase* child : m_layoutChildren)
            m_pView->UnregisterObject(child);
        m_pView->UnregisterObject(this);
    }
    CCutMajorIndexTrend::DeleteContents();
}

// Figures go into the data list and the bar into the layout list; Attach and the destructor walk
// the layout list to register and unregister bars. The zoom level is taken from the price figure,
// so the region starts with that figure's own default.
void CCutMajorIndexTrend::CreateFigures(CKxView* view)
{
    const RECT empty{};
    m_priceFigure = new CDrawTMajorIndexTrend(empty, empty, kIndexPriceFlags);
    m_volumeFigure = new CDrawTVolume(empty, nullptr, kIndexVolumeFlags);
    m_zoomLevel = m_priceFigure->m_nZoomLevel;
    for (CKxMinuteFigure* figure : {static_cast<CKxMinuteFigure*>(m_priceFigure), static_cast<CKxMinuteFigure*>(m_volumeFigure)}) {
        figure->SetData(this);
        m_dataChildren.push_back(figure);
    }
    SetLeadFlag();
    m_splitter = new CDrawHorzSplitter(empty, view, this);
    m_splitter->SetFixedId(kSplitterId, 0);
    m_splitter->SetAuxValues(2, 2);
    m_splitter->AddTopObject(m_priceFigure);
    m_splitter->AddBottomObject(m_volumeFigure);
    m_layoutChildren.push_back(m_splitter);
    if (view)
        view->OnStockChanged(m_stock.get());
}

int CCutMajorIndexTrend::Attach(CKxView* view, BOOL registerSelf)
{
    const int attached = CCutBase::Attach(view, registerSelf);
    // The bars come after the region, so that a press on a bar reaches it.
    if (attached)
        for (CKxBase* bar : m_layoutChildren)
            view->RegisterObject(bar);
    return attached;
}

// Read from the view's page item on each call, so the result follows the page shown. Without a
// view or a page item it is false.
bool CCutMajorIndexTrend::IsLeadPage() const
{
    const PageItem* item = m_pView ? m_pView->GetPageItem() : nullptr;
    return item && (item->value0 == kShanghaiLeadPage || item->value0 == kShenzhenLeadPage);
}

// The bit is cleared as well as set, because ChangeStock runs this again on the same figure.
void CCutMajorIndexTrend::SetLeadFlag()
{
    uint32_t& style = m_priceFigure->GetPainter()->m_dwStyle;
    style = IsLeadPage() ? style | kLeadPageFlag : style & ~kLeadPageFlag;
}

int32_t CCutMajorIndexTrend::PrevClose() const
{
    return m_stock ? m_stock->prevClose : 0;
}

// The caller must have checked that m_stock is set. False means the market is unknown or has no
// date yet, and then nothing has been touched. Otherwise both figures get the stock, their units,
// the slot count and the previous close.
bool CCutMajorIndexTrend::TakeMarket()
{
    // The mask keeps just the market bits of the type: 0x1101 is looked up as 0x1100.
    const MarketRecord* market = GetMarketInfoOfType(uint16_t(m_stock->code.marketType & 0x1300));
    if (!market || market->date <= 0)
        return false;
    m_priceFigure->SetStock(m_stock.get());
    m_volumeFigure->SetStock(m_stock.get());
    m_priceFigure->SetDisplayParams(GetStockPriceUnit(&m_stock->code), GetCodeDecimals(&m_stock->code), 0);
    m_volumeFigure->SetDisplayParams(1, 0, 0);
    SetMinuteCount(kIndexDaySlots);
    m_priceFigure->SetPrevClose(PrevClose());
    return true;
}

std::vector<CDrawTechKLine*> CCutMajorIndexTrend::MinuteFigures() const
{
    return {m_priceFigure, m_volumeFigure};
}

// A count of 0 or less keeps the present one. The figures are given the series' count, not the
// argument, so series and figures agree.
void CCutMajorIndexTrend::SetMinuteCount(int32_t slots)
{
    m_series.SetSlotCount(slots > 0 ? slots : m_series.SlotCount());
    for (CDrawTechKLine* figure : MinuteFigures())
        figure->SetDataCount(m_series.SlotCount());
}

// ---------------------------------------------------------------- requests

void CCutMajorIndexTrend::RequestData()
{
    if (!m_pView || !m_stock)
        return;
    // One serial covers the page's own request and the right panel's, as they go out as one batch.
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    // MakeRequest may append packets of its own to the arrays, and the returned one is added after
    // them. Packets and lengths are parallel arrays, so each push to one needs a push to the
    // other.
    PacketBuffer own = MakeRequest(serial, &length, 0, 0, &packets, &lengths);
    if (own && length > 0) {
        packets.push_back(std::move(own));
        lengths.push_back(length);
    }
    if (CCutBase* panel = m_pView->GetRightPanelManager()) {
        int16_t panelLength = 0;
        // The panel gets no arrays, so it can contribute just the one packet it returns.
        PacketBuffer panelPacket = panel->MakeRequest(serial, &panelLength, 0, 0, nullptr, nullptr);
        if (panelPacket && panelLength > 0) {
            packets.push_back(std::move(panelPacket));
            lengths.push_back(panelLength);
        }
    }
    CodeArray codes = m_pView->GetCodeList();
    // The page's own index joins the code list if the stock lookup finds it and it is not listed
    // yet, which avoids a duplicate entry.
    if (StockCodeInfo* listed = ::GetStock(&m_stock->code, false); listed && !IsCodeInList(listed, codes))
        codes.push_back(listed);
    SendRequests(serial, packets, lengths, codes, kSendWithCodeList);
}

// The information request is added just when the caller passes both arrays, and not again once the
// information has arrived; ChangeStock clears that mark for the next index. The length is zeroed
// before the stock test, so a null result comes with length 0.
PacketBuffer CCutMajorIndexTrend::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray* packets,
                                              LengthArray* lengths)
{
    if (length)
        *length = 0;
    if (!m_stock)
        return nullptr;
    if (packets && lengths && m_pView && !m_infoReceived)
        m_pView->MakeInfoRequest(m_stock.get(), kIndexInfoKind, *packets, *lengths);
    // The same constants serve as answer types, and ApplyAnswer switches on them.
    return IndexRequestPacket(IsLeadPage() ? kIndexLeadRequest : kIndexTrendRequest, serial, length);
}

// The request is built in a vector and copied into a buffer that the caller then owns. Just the
// low byte of the serial is passed on, so 258 would go out as 2.
PacketBuffer CCutMajorIndexTrend::IndexRequestPacket(uint16_t type, int serial, int16_t* length) const
{
    const std::vector<uint8_t> bytes = BuildIndexRequest(type, uint8_t(serial), GetRequesterKey(), m_stock->code);
    PacketBuffer packet(new uint8_t[bytes.size()]);
    std::memcpy(packet.get(), bytes.data(), bytes.size());
    if (length)
        *length = int16_t(bytes.size());
    return packet;
}

// ---------------------------------------------------------------- answers

void CCutMajorIndexTrend::OnCommData(const CommNotify* notify, CKxView* view)
{
    if (!notify || notify->event != kIndexCompleteEvent || !notify->data || notify->currentLength <= 0 || !m_stock)
        return;
    ForEachAnswer(static_cast<const uint8_t*>(notify->data), notify->currentLength,
                  [&](const uint8_t* answer, int length) { OnAnswer(answer, length, view); });
}

void CCutMajorIndexTrend::OnAnswer(const uint8_t* packet, int length, CKxView* view)
{
    // The size test comes first because the header is read from these bytes further down.
    if (length < int(sizeof(PacketHeader)) || !IsCurrentReply(packet, length))
        return;
    if (TakeInfoIndex(packet, length))
        return;
    const auto header = kx::ReadAt<PacketHeader>(packet, 0);
    // A push is handled before the stock and requester tests, since it can list several codes and
    // ApplyPush looks for this index in it. Only the minutes from the first changed one on are
    // reported to the figures.
    if (header.type == kIndexQuotePush) {
        const IndexMinuteChange change = ApplyPush(packet, length);
        if (change.applied)
            TellFigures(change.firstChanged, change.high, change.low, IsLeadPage() && m_series.HasLead(), view);
        return;
    }
    if (!IsOwnStockReply(packet, length, nullptr) || header.requester != GetRequesterKey())
        return;
    const IndexMinuteChange change = ApplyAnswer(packet, length);
    // A full answer replaces the day, so the figures are told to start from minute 0. The answer's
    // type, not the page, decides here whether lead data is shown.
    if (change.applied)
        TellFigures(0, change.high, change.low, header.type == kIndexLeadRequest, view);
}

IndexMinuteChange CCutMajorIndexTrend::ApplyAnswer(const uint8_t* packet, int length)
{
    switch (kx::ReadAt<uint16_t>(packet, 0)) {
    case kIndexTrendRequest:
        return m_series.ApplyTrendAnswer(packet, size_t(length), PrevClose());
    case kIndexLeadRequest:
        return m_series.ApplyLeadAnswer(packet, size_t(length), PrevClose());
    // An unknown type gives an empty change, which OnAnswer treats as nothing to show.
    default:
        return {};
    }
}

// A push just continues a day that is already loaded, so it is ignored while the series is empty.
// The length is tested before the entry count at offset 16 is read.
IndexMinuteChange CCutMajorIndexTrend::ApplyPush(const uint8_t* packet, int length)
{
    if (m_series.Filled() < 1 || length < int(sizeof(PacketHeader)) + 4 || kx::ReadAt<int32_t>(packet, 16) < 1)
        return {};
    const uint8_t* entry = nullptr;
    if (FindStockEntryVar(packet, length, &entry, nullptr, nullptr, 0) < 0 || !entry)
        return {};
    // The series gets the bytes from the entry to the end of the packet as its bound: an entry at
    // offset 20 of a 120-byte packet has 100.
    return m_series.ApplyPush(entry, size_t(packet + length - entry), PrevClose());
}

// The order of the arrays is fixed and the count says how many are used. With 1 the price figure
// sees the records alone; with 3 it also gets the average line and the lead sticks. Lead data must
// be both asked for and present in the series. Volume needs the price records as its second array
// in either case.
void CCutMajorIndexTrend::TellFigures(int32_t firstChanged, int32_t high, int32_t low, bool withLead, CKxView* view)
{
    const bool lead = withLead && m_series.HasLead();
    const void* priceArrays[] = {m_series.Records(), m_series.AverageLine(), m_series.LeadSticks()};
    m_priceFigure->OnUpdate(
        FigureUpdate{m_series.Filled(), firstChanged, PrevClose(), high, low, lead ? 3 : 1, priceArrays}, view);
    const void* volumeArrays[] = {m_series.Volumes(), m_series.Records()};
    m_volumeFigure->Update(FigureUpdate{m_series.Filled(), firstChanged, PrevClose(), high, low, 2, volumeArrays},
                           view);
}

// ---------------------------------------------------------------- layout and title

void CCutMajorIndexTrend::SetTimeDivisions()
{
    // One labelled division per zoom block of minutes: the half hours.
    const uint16_t type = m_stock ? m_stock->code.marketType : 0;
    // The lower bound of 1 keeps the division below from dividing by zero.
    const int32_t block = std::max(1, GetTradeZoomBlock(m_stock ? &type : nullptr));
    // Slots are points and divisions are the gaps between them, hence the minus 1: 241 slots with
    // a block of 30 give 240 / 30 = 8 divisions.
    const int32_t divisions = std::max(1, (m_series.SlotCount() - 1) / block);
    for (CDrawTechKLine* figure : MinuteFigures()) {
        figure->SetTickCount(divisions);
        figure->GetPainter()->SetValueRange2(-1.0, -1.0, -1.0, 0, block, -1, -1);
        figure->RecalAxisScalePos();
    }
}

// With mode 0 the price figure gets two thirds: a height of 301 gives 200, and volume takes the
// remaining 101. With another mode the present share is kept, so 150 of 200 becomes 300 of 400.
// Empty rectangles, as before the first layout, fall back to the two thirds. The share is worked
// out before SetRect changes the rectangles it is read from.
void CCutMajorIndexTrend::PlaceFigures(const RECT& rect, int mode)
{
    const int32_t height = rect.bottom - rect.top;
    CRect both;
    both.UnionRect(&m_priceFigure->Rect(), &m_volumeFigure->Rect());
    const CRect& price = m_priceFigure->Rect();
    const int32_t priceHeight = mode != 0 && !price.IsRectEmpty() && both.Height() > 0
                                    ? int32_t(double(price.Height()) / both.Height() * height)
                                    : 2 * (height / 3);
    const int priceBottom = rect.top + priceHeight;
    m_priceFigure->SetRect(RECT{rect.left, rect.top, rect.right, priceBottom});
    m_volumeFigure->SetRect(RECT{rect.left, priceBottom, rect.right, rect.bottom});
    m_splitter->SetRect(RECT{rect.left, priceBottom, rect.right, priceBottom + kIndexSplitterHeight});
}

// Placement goes first, so that the axis positions recalculated by SetTimeDivisions belong to the
// new rectangles. A null rectangle changes nothing and returns FALSE.
BOOL CCutMajorIndexTrend::Layout(RECT* rect, CKxView* view, int mode)
{
    if (!rect)
        return FALSE;
    PlaceFigures(*rect, mode);
    m_rect = *rect;
    for (CDrawTechKLine* figure : MinuteFigures())
        figure->SetState(1, view);
    SetTimeDivisions();
    // The tip area starts below the price figure's top margin, which leaves the title strip out of
    // it.
    ShowHoverTip(0, RECT{0, rect->top + m_priceFigure->GetPainter()->m_margins[1], rect->right, rect->bottom});
    if (view)
        view->RedrawObject(this);
    return TRUE;
}

int CCutMajorIndexTrend::DrawFigureTitle(CFigurePainter* painter, void*)
{
    if (!painter || !m_stock)
        return 0;
    const std::string name = m_stock->GetName();
    std::vector<TitleSegment> segments;
    TitleSegment nameSegment;
    nameSegment.label = name.c_str();
    const ColorItem* background = GetChartColorItem(kTitleBackground);
    nameSegment.colour = background ? background->GetInverseColor() : 0xFFFFFF;
    segments.push_back(nameSegment);
    segments.push_back(IndexSegment("分时", kTitlePriceLine));
    AddLegendItems(segments);
    // The pointers are collected only once the list is complete, because a later push_back could
    // move the segments and leave them dangling.
    std::vector<const TitleSegment*> pointers;
    for (const TitleSegment& segment : segments)
        pointers.push_back(&segment);
    return painter->DrawCutTitleText(pointers);
}

TitleSegment CCutMajorIndexTrend::LegendItem(const char* label, int colourItem)
{
    return IndexSegment(label, colourItem);
}

// The average and lead legends appear just on lead pages, in step with the extra arrays that
// TellFigures hands over there.
void CCutMajorIndexTrend::AddLegendItems(std::vector<TitleSegment>& segments) const
{
    if (IsLeadPage()) {
        segments.push_back(IndexSegment("均线", kTitleAverageLine));
        segments.push_back(IndexSegment("领先", kTitleRise));
    }
    segments.push_back(IndexSegment("成交量", kTitleVolumeAxis));
}

// ---------------------------------------------------------------- stock and keys

void CCutMajorIndexTrend::OnViewMessage(CKxView* view, UINT message, LPARAM value)
{
    CCutBase::OnViewMessage(view, message, value);
    // Falls back to the region's own view when the message carries none.
    HighlightWhileActiveSplitPane(m_priceFigure, view ? view : m_pView);
}

// A null stock clears the page's index; the view is still told, and the figures are left alone.
// The stock is replaced before the lead flag, the view and the market step, as they work with the
// new one.
void CCutMajorIndexTrend::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    if (stock) {
        SetStock(stock);
        ToExchangeIndexCode(stock->code, m_indexCode);
    } else {
        m_stock.reset();
    }
    SetLeadFlag();
    if (m_pView) {
        m_pView->OnStockChanged(m_stock.get());
        if (m_stock)
            m_pView->NotifyStockShown(m_stock->code);
    }
    // The short-circuit matters: TakeMarket reads m_stock without testing it.
    if (!m_stock || !TakeMarket())
        return;
    // Lead data is left out until an answer for the new index brings it.
    TellFigures(0, 0, 0, false, nullptr);
    m_infoReceived = false;
    if (m_pView)
        m_pView->RedrawObject(this);
}

// The page keys step through the view's codes, except on lead pages, which stay on their index.
// When there is no next code nothing changes and 0 is returned. The new index needs its own
// RequestData, as ChangeStock does not send one.
int CCutMajorIndexTrend::OnKeyInput(UINT key, UINT, UINT)
{
    switch (key) {
    case kPageUpKey:
    case kPageDownKey:
        if (IsLeadPage() || !m_pView)
            return 0;
        if (StockCodeInfo* next = m_pView->StepCode(m_stock.get(), key == kPageDownKey)) {
            ChangeStock(next, nullptr);
            RequestData();
            return 1;
        }
        return 0;
    default:
        // A zoom key redraws the region but still returns 0, so the caller sees it as not taken.
        if (IndexPanelZoomKey(key, m_zoomLevel, MinuteFigures(), m_pView) && m_pView)
            m_pView->RedrawObject(this);
        return 0;
    }
}

