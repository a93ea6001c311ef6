/*
 * Runs the lower right region of a quote page, which shows one kind of content at a time, such as
 * quote tables, tick lists, small trend charts, broker queues or an HTML window. Tables are built
 * on first use by Make, kept in slots and owned by m_ownObjects; the other lists and slots hold
 * plain pointers to them. SelectKind switches the content: it builds the object, requests data,
 * tells the view and lays out again. ChangeStock passes a new stock to the tables already built,
 * and RequestTables gathers their packets into one batch whose answers OnCommData hands to the
 * owned objects.
 */
#include "CutRBottom.h"

#include "CutRCost.h"
#include "DrawRBasicInfo.h"
#include "DrawRForexInfo.h"
#include "DrawRFuturesInfo.h"
#include "DrawRFuturesStats.h"
#include "DrawRHKOrderBook.h"
#include "DrawRHKQuote.h"
#include "DrawRHKTable.h"
#include "DrawRHKTextQuote.h"
#include "DrawRHKValues.h"
#include "DrawRPriceLevels.h"
#include "DrawRStockInfo.h"
#include "DrawRStockTitle.h"
#include "DrawRTickDetail.h"

#include <CutStockTrend.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RunLog.h>
#include <StockManager.h>

#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace cutrbottom {

constexpr const char* kCutName = "[个股-右小图基本信息]";
constexpr int kShanghaiIndexKind = 17;
constexpr int kShenzhenIndexKind = 26;
constexpr uint32_t kCommodityTrendKind = 0x4000;
constexpr uint32_t kCommodityTrendFlags = 0x4004000;
constexpr uint32_t kIndexTrendKind = 0x84000;
constexpr uint32_t kIndexTrendFlags = 0x4084000;
constexpr uint32_t kFixedKindFlag = 0x800000;       // a page that fixes the kind
constexpr uint32_t kHtmlOnlyViewFlag = 0x2000000;   // the right page shows only its HTML page
constexpr uint32_t kPastDayMainFlag = 0x800000;     // the main object shows a past day
constexpr int kPastDaySubKind = 2;
constexpr int kOptionFuturesDepth = 0x1;
constexpr int kOptionHKTextQuote = 0x84;
constexpr uint32_t kSendFlags = 0x801;
constexpr RECT kPriceLevelMargins{60, 30, 30, 40};
constexpr uint16_t kPriceLevelCompactStyle = 0x2000;
constexpr int kRelatedRowsPerPage = 3;

// Reasons whose request is the basic table's, built first under that kind.
constexpr int kBasicReasons[] = {40000, 40012, 40021, 40026, 40027, 40029, 40039};

#pragma pack(push, 1)
// Sent byte for byte, so the packing must stay at 1. Header and code take 24 bytes together and
// the other fields 12, which gives the 36 asserted below.
struct TickRequest {
    PacketHeader header;
    uint16_t option;  // 2
    uint16_t zero;
    StockCode code;
    uint16_t tickCount;
    uint8_t tail[6];
};
static_assert(sizeof(TickRequest) == 36);

// Asks for the ticks of one given day. Its fields besides header and code take 20 bytes, so the
// record is 24 + 20 = 44.
struct PastTickRequest {
    PacketHeader header;
    uint16_t option;  // 3
    uint16_t zero;
    StockCode code;
    uint16_t all;  // 0xFFFF
    uint16_t zero2;
    int32_t day;
    uint8_t tail[8];
};
static_assert(sizeof(PastTickRequest) == 44);
#pragma pack(pop)

constexpr uint16_t kTickRequestType = 0x0603;
constexpr uint16_t kPastTickRequestType = 0x0604;
constexpr uint16_t kHKTickRequestType = 0x0A06;
constexpr int kDefaultTickCount = 18;

bool Contains(std::initializer_list<int> kinds, int kind)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

template <class T>
PacketBuffer ToPacket(const T& record, int16_t* length)
{
    // The record is copied as raw bytes, so T has to be a plain packed structure whose size fits
    // into 16 bits.
    PacketBuffer packet(new uint8_t[sizeof record]);
    std::memcpy(packet.get(), &record, sizeof record);
    *length = int16_t(sizeof record);
    return packet;
}

// Keeps both arrays the same length, since entry n of one describes entry n of the other. A null
// packet or a length of zero or less is dropped, so callers can pass on the result of MakeRequest
// untested.
void Append(PacketArray* packets, LengthArray* lengths, PacketBuffer packet, int16_t length)
{
    if (!packets || !lengths || !packet || length <= 0)
        return;
    packets->push_back(std::move(packet));
    lengths->push_back(length);
}

// Both conditions count: the group must be one of the two, and the subtype exactly 1. The answer
// picks the futures quote table built with the stock, and decides whether AddFuturesExtra does
// anything.
bool IsDepthFuturesMarket(uint16_t market)
{
    const uint16_t group = MarketType::GroupOf(market);
    return (group == 0x4400 || group == 0x4500) && (market & MarketType::SubTypeMask) == 1;
}

bool TestOption(int mask)
{
    const CPublicData* data = GetPublicData();
    return data && data->TestFlags(mask) != 0;
}

// The day a past-day tick request asks for: the trend region's of the page.
int32_t ShownTrendDay(CKxView* view)
{
    // The split page's day comes first. Without one, the main object is asked if it is a stock
    // trend; anything else, a null view included, gives 0.
    int32_t day = 0;
    if (GetSplitTrendDay(view, day))
        return day;
    const auto* trend = view ? dynamic_cast<const CCutStockTrend*>(view->GetMainObject()) : nullptr;
    return trend ? trend->GetShownDay() : 0;
}

}  // namespace cutrbottom

namespace crb = cutrbottom;

StockCodeInfo* MainIndexOf(const StockCodeInfo* stock)
{
    // Every group other than Shanghai gets the Shenzhen index. IndexTrendCut and ChangeStock both
    // test the result for null.
    const uint16_t market = stock ? stock->code.marketType : 0;
    return GetIndexStock(MarketType::GroupOf(market) == MarketType::Shanghai ? crb::kShanghaiIndexKind
                                                                             : crb::kShenzhenIndexKind);
}

// Compares more than the code: a new name, previous close or extra value also counts as a change,
// so ChangeStock refreshes the tables for it. The name and pinyin buffers are compared over their
// full size, including bytes after a terminator.
bool IsSameStockRecord(const StockCodeInfo& a, const StockCodeInfo& b)
{
    return a.code.marketType == b.code.marketType && std::memcmp(a.code.code, b.code.code, sizeof a.code.code) == 0 &&
           std::memcmp(a.name, b.name, sizeof a.name) == 0 && std::memcmp(a.pinyin, b.pinyin, sizeof a.pinyin) == 0 &&
           a.prevClose == b.prevClose && a.extra == b.extra;
}

IMPLEMENT_DYNCREATE(CCutRBottom, CCutBase)

CCutRBottom::CCutRBottom() : CCutBase(CRect())
{
    InitEmpty();
}

CCutRBottom::CCutRBottom(const RECT& rect, const StockCodeInfo* stock, CKxView* view) : CCutBase(rect)
{
    SetView(view);
    if (stock)
        SetStock(stock);
    else
        ReportError("DrawBaseLib", "CutRBottom", 235, "出错了");
    InitEmpty();
}

CCutRBottom::~CCutRBottom()
{
    // The base would delete the listed objects, which the own list owns.
    CCutRBottom::DeleteContents();
}

void CCutRBottom::InitEmpty()
{
    // Table builders and request code use m_stock without a test, so a region made without a stock
    // gets an empty record here.
    if (!m_stock)
        m_stock = std::make_unique<StockCodeInfo>();
    SetName(crb::kCutName);
}

void CCutRBottom::Serialize(CArchive&) {}

void CCutRBottom::DeleteContents()
{
    // The view has to forget the objects while they still exist, so this loop comes before
    // anything is deleted.
    if (m_pView)
        for (const auto& object : m_ownObjects)
            m_pView->UnregisterObject(object.get());
    // These lists only borrow their pointers. They must be empty before the base class cleans up,
    // or it would delete objects that m_ownObjects owns.
    m_dataChildren.clear();
    m_layoutChildren.clear();
    m_children.clear();
    while (!m_ownObjects.empty()) {
        // Each object leaves the list before its own cleanup runs, so code called from there no
        // longer finds it. Working from the back removes a cost region before the figures it
        // added, because Make lists the region after its setup.
        std::unique_ptr<CKxBase> last = std::move(m_ownObjects.back());
        m_ownObjects.pop_back();
        last->DeleteContents();
    }
    // The HTML window is created and destroyed by the view on command; this region only keeps the
    // pointer.
    if (m_htmlWindow && m_pView) {
        PanelCommandRecord record;
        record.action = kPanelWindowDestroy;
        record.windowOrCodes = m_htmlWindow;
        m_pView->ExecuteCommand(kKindHtml, this, &record);
    }
    m_htmlWindow = nullptr;
    // The slots point to objects deleted above. Make returns any slot that is not null, so one
    // left set would hand out a dead object.
    m_header = nullptr;
    std::fill(std::begin(m_stockInfo), std::end(m_stockInfo), nullptr);
    std::fill(std::begin(m_futuresQuote), std::end(m_futuresQuote), nullptr);
    m_metalsDepth = nullptr;
    m_basic = nullptr;
    m_indexInfo = nullptr;
    m_shanghaiTicks = m_shenzhenTicks = m_futuresTicks = m_forexTicks = m_detail = nullptr;
    m_priceLevels = nullptr;
    m_commodityTrend = m_indexTrend = nullptr;
    std::fill(std::begin(m_cost), std::end(m_cost), nullptr);
    std::fill(std::begin(m_hkStatic), std::end(m_hkStatic), nullptr);
    m_hkRelated = nullptr;
    std::fill(std::begin(m_brokers), std::end(m_brokers), nullptr);
    m_hkOrderBook = nullptr;
    std::fill(std::begin(m_hkText), std::end(m_hkText), nullptr);
    std::fill(std::begin(m_hkValues), std::end(m_hkValues), nullptr);
    m_hkQuote = nullptr;
    m_futuresStats = nullptr;
    m_forexQuote = nullptr;
    m_futuresPosition = nullptr;
    m_active = nullptr;
    CCutBase::DeleteContents();
}

// ---------------------------------------------------------------- making tables
template <class T, class Build, class Setup>
T* CCutRBottom::Make(T*& slot, Build build, Setup setup)
{
    // A filled slot ends the call, so build and setup run once for each table. Work needed on
    // every call has to stand outside, as in FuturesTickTable.
    if (slot)
        return slot;
    std::unique_ptr<T> made = build();
    T* object = made.get();
    // The slot is filled before setup, so code that runs during setup and asks for this table gets
    // the same object and not a second one.
    slot = object;
    m_dataChildren.push_back(object);
    object->SetView(m_pView);
    setup(*object);
    // Only the table classes take a stock list here. The trend and cost regions receive the stock
    // in their constructors, and the price levels in their setup.
    if constexpr (std::is_base_of_v<CDrawRTable, T>)
        object->SetStockList(m_stock.get(), 1, m_pView);
    // Ownership passes to the list only after setup. Figures that a cost region adds during setup
    // therefore stand before the region itself.
    m_ownObjects.push_back(std::move(made));
    if (m_pView)
        m_pView->RegisterObject(object);
    return object;
}

void CCutRBottom::AdoptTrend(CCutStockTrend* trend)
{
    // The trend stays owned by m_ownObjects. Its figures are listed and registered one by one,
    // next to the trend itself, which Make registers.
    m_children.push_back(trend);
    for (CKxBase* figure : trend->LayoutChildren()) {
        m_dataChildren.push_back(figure);
        if (m_pView)
            m_pView->RegisterObject(figure);
    }
}

bool CCutRBottom::InSplitPage() const
{
    return m_pView && m_pView->GetSplitViewParent() != nullptr;
}

bool CCutRBottom::MayMake(std::initializer_list<int> kinds) const
{
    // Outside a split page every table may be made. Inside one, only a table whose listed kinds
    // include the current kind is, so most callers must be ready for a null slot.
    return !InSplitPage() || crb::Contains(kinds, m_kind);
}

namespace cutrbottom {
// For tables whose layout is built after Make returns and not during setup.
const auto kNoSetup = [](auto&) {};
template <class T, class... Args>
auto Builder(Args... args)
{
    // Captures by value, so the builder does not depend on the caller's arguments staying alive.
    return [=] { return std::make_unique<T>(CRect(), args...); };
}
}  // namespace cutrbottom

CDrawRStockTitle* CCutRBottom::HeaderTable()
{
    return Make(m_header, crb::Builder<CDrawRStockTitle>(), [this](CDrawRStockTitle& t) { t.InitLayout(m_pView); });
}

CDrawRStockInfo* CCutRBottom::StockInfoTable(int32_t infoKind)
{
    // Kinds 1 to 3 use slots 0 to 2, and the clamp keeps any other value inside the array: 5
    // becomes 3 and so slot 2.
    CDrawRStockInfo*& slot = m_stockInfo[std::clamp(infoKind, 1, 3) - 1];
    const bool allowed = infoKind == kStockInfoStock ? MayMake({40000, 40012, 40021, 40026, 40027}) : MayMake({40000});
    if (!allowed)
        return slot;
    return Make(slot, crb::Builder<CDrawRStockInfo>(infoKind), [this](CDrawRStockInfo& t) { t.BuildLayout(m_pView); });
}

CDrawRFuturesInfo* CCutRBottom::FuturesQuoteTable(bool withStock)
{
    // There are two separate tables, with and without the stock in the layout, so moving between
    // such markets switches tables and does not rebuild one.
    CDrawRFuturesInfo*& slot = m_futuresQuote[withStock ? 1 : 0];
    if (!MayMake({40026, 40000}))
        return slot;
    return Make(slot, crb::Builder<CDrawRFuturesInfo>(), [this, withStock](CDrawRFuturesInfo& t) {
        t.BuildLayout(m_pView, withStock ? m_stock.get() : nullptr);
    });
}

CDrawRMetalsDepth* CCutRBottom::MetalsDepthTable()
{
    return Make(m_metalsDepth, crb::Builder<CDrawRMetalsDepth>(),
                [this](CDrawRMetalsDepth& t) { t.BuildLayout(m_pView, m_stock.get()); });
}

CDrawRIndexBasicInfo* CCutRBottom::IndexInfoTable()
{
    if (!MayMake({40000}))
        return m_indexInfo;
    return Make(m_indexInfo, crb::Builder<CDrawRIndexBasicInfo>(),
                [this](CDrawRIndexBasicInfo& t) { t.BuildLayout(m_pView); });
}

CDrawRTickDetail* CCutRBottom::ShanghaiTickTable()
{
    const uint16_t marketClass = MarketType::ClassOf(m_stock->code.marketType);
    // For other market classes, or when the split page forbids it, the result is whatever the slot
    // already holds, which may be null.
    if (!crb::Contains({0x1000, 0x2000, 0x5000, 0x7000}, marketClass) || !MayMake({40010, 40025}))
        return m_shanghaiTicks;
    return Make(m_shanghaiTicks, crb::Builder<CDrawRTickDetail>(),
                [this](CDrawRTickDetail& t) { t.BuildLayout(m_pView, kTickModeShanghai); });
}

CDrawRTickDetail* CCutRBottom::ShenzhenTickTable()
{
    return Make(m_shenzhenTicks, crb::Builder<CDrawRTickDetail>(),
                [this](CDrawRTickDetail& t) { t.BuildLayout(m_pView, kTickModeShenzhen); });
}

CDrawRTickDetail* CCutRBottom::FuturesTickTable()
{
    if (!MayMake({40025}))
        return m_futuresTicks;
    CDrawRTickDetail* table = Make(m_futuresTicks, crb::Builder<CDrawRTickDetail>(), crb::kNoSetup);
    const bool foreign = MarketType::GroupOf(m_stock->code.marketType) == 0x5100;
    // Runs on each call, not just the first, because one table serves both kinds of futures and
    // its mode has to follow the current stock's market.
    table->BuildLayout(m_pView, foreign ? kTickModeForeignFutures : kTickModeFutures);
    return table;
}

CDrawRTickDetail* CCutRBottom::ForexTickTable()
{
    if (!MayMake({40010}))
        return m_forexTicks;
    return Make(m_forexTicks, crb::Builder<CDrawRTickDetail>(),
                [this](CDrawRTickDetail& t) { t.BuildLayout(m_pView, kTickModeOuterMarket); });
}

CDrawRPriceLevels* CCutRBottom::PriceLevelTable()
{
    // Written out instead of using Builder because the constructor also takes the margins.
    return Make(m_priceLevels, [] { return std::make_unique<CDrawRPriceLevels>(CRect(), crb::kPriceLevelMargins); },
                [this](CDrawRPriceLevels& t) {
                    t.AddStyle(crb::kPriceLevelCompactStyle);
                    t.SetStockInfo(m_stock.get(), 1, m_pView);
                });
}

CCutStockTrend* CCutRBottom::CommodityTrendCut()
{
    return Make(
        m_commodityTrend,
        [this] { return std::make_unique<CCutStockTrend>(CRect(), m_pView, m_stock.get(), crb::kCommodityTrendKind); },
        [this](CCutStockTrend& t) {
            t.AddFlags(crb::kCommodityTrendFlags);
            t.SetLinked(nullptr);
            t.SetName("[商品-右小图势]");
            AdoptTrend(&t);
        });
}

CCutStockTrend* CCutRBottom::IndexTrendCut()
{
    return Make(
        m_indexTrend,
        [this] {
            const StockCodeInfo* index = MainIndexOf(m_stock.get());
            // Without an index record the chart falls back to the stock itself, so the trend is
            // not built on a null stock.
            return std::make_unique<CCutStockTrend>(CRect(), m_pView, index ? index : m_stock.get(), crb::kIndexTrendKind);
        },
        [this](CCutStockTrend& t) {
            t.AddFlags(crb::kIndexTrendFlags);
            t.SetName("[个股-右小图指]");
            AdoptTrend(&t);
        });
}

CCutRCost* CCutRBottom::CostCut(bool second)
{
    const int32_t costKind = second ? 1 : 0;
    return Make(
        m_cost[costKind],
        [this, costKind] { return std::make_unique<CCutRCost>(CRect(), m_stock.get(), m_pView, costKind); },
        [this, second](CCutRCost& t) {
            // The region gets both lists, so that its figure can join the data children and the
            // owned objects of this panel.
            t.AddFigure(second ? kKindSecondCost : kKindCost, &m_dataChildren, &m_ownObjects);
        });
}

CDrawRHKStaticData* CCutRBottom::HKStaticTable(int kind)
{
    const bool first = kind == kKindHKStatic;
    return Make(m_hkStatic[first ? 0 : 1], crb::Builder<CDrawRHKStaticData>(int32_t(first ? 1 : 0)),
                [this](CDrawRHKStaticData& t) { t.BuildLayout(m_pView); });
}

CDrawRHKRelated* CCutRBottom::HKRelatedTable()
{
    return Make(m_hkRelated, crb::Builder<CDrawRHKRelated>(),
                [this](CDrawRHKRelated& t) { t.BuildLayout(m_pView, crb::kRelatedRowsPerPage); });
}

CDrawRHKBrokerQueue* CCutRBottom::BrokerQueueTable(int kind)
{
    // The four broker kinds are consecutive numbers starting at kKindBrokerCodesBuy, and
    // FindKindTable, SetBrokerNameMode and SwitchBrokerPage index the array by the same
    // difference. Renumbering the kinds would break all of them.
    const int slot = std::clamp(kind - kKindBrokerCodesBuy, 0, 3);
    const bool buySide = kind == kKindBrokerCodesBuy || kind == kKindBrokerNamesBuy;
    const bool names = kind == kKindBrokerNamesBuy || kind == kKindBrokerNamesSell;
    // The side is fixed at construction, so buy and sell need tables of their own, while the name
    // mode can be changed later with SetNameMode.
    return Make(m_brokers[slot], crb::Builder<CDrawRHKBrokerQueue>(int16_t(buySide ? kBrokerBuySide : kBrokerSellSide)),
                [this, names](CDrawRHKBrokerQueue& t) {
                    t.BuildLayout(m_pView, names ? kBrokerChineseNames : kBrokerCodes);
                });
}

CDrawRHKOrderBook* CCutRBottom::HKOrderBookTable()
{
    return Make(m_hkOrderBook, crb::Builder<CDrawRHKOrderBook>(), [this](CDrawRHKOrderBook& t) { t.BuildLayout(m_pView); });
}

CDrawRHKTextQuote* CCutRBottom::HKTextQuoteTable(int kind)
{
    const bool stockPage = kind == kKindHKTextStock;
    CDrawRHKTextQuote*& slot = m_hkText[stockPage ? 0 : 1];
    // Made only when the region already shows this very kind; otherwise the caller gets the
    // existing table or null.
    if (m_kind != kind)
        return slot;
    return Make(slot, crb::Builder<CDrawRHKTextQuote>(int32_t(stockPage ? 1 : 0)),
                [this](CDrawRHKTextQuote& t) { t.BuildLayout(m_pView); });
}

CDrawRHKValues* CCutRBottom::HKValuesTable(int kind)
{
    const bool first = kind == kKindHKValues;
    return Make(m_hkValues[first ? 0 : 1], crb::Builder<CDrawRHKValues>(),
                [this, first](CDrawRHKValues& t) { t.BuildLayout(m_pView, first ? 1 : 0); });
}

CDrawRHKQuote* CCutRBottom::HKQuoteTable()
{
    return Make(m_hkQuote, crb::Builder<CDrawRHKQuote>(), [this](CDrawRHKQuote& t) { t.BuildLayout(m_pView); });
}

CDrawRFuturesStats* CCutRBottom::FuturesStatsTable()
{
    return Make(m_futuresStats, crb::Builder<CDrawRFuturesStats>(),
                [this](CDrawRFuturesStats& t) { t.BuildLayout(m_pView); });
}

CDrawRForexInfo* CCutRBottom::ForexQuoteTable()
{
    if (!MayMake({40027}))
        return m_forexQuote;
    return Make(m_forexQuote, crb::Builder<CDrawRForexInfo>(), [this](CDrawRForexInfo& t) { t.BuildQuoteLayout(m_pView, 0); });
}

CDrawRFuturesPosition* CCutRBottom::FuturesPositionTable()
{
    return Make(m_futuresPosition, crb::Builder<CDrawRFuturesPosition>(),
                [this](CDrawRFuturesPosition& t) { t.BuildLayout(m_pView); });
}

// ---------------------------------------------------------------- default tables
void CCutRBottom::SelectDefaultTables()
{
    if (!m_stock)
        return;
    // These two kinds fill the region themselves, so no quote or tick table takes part. With both
    // pointers null, ChangeStock and AddFuturesExtra skip them as well.
    if (m_kind == kKindHeaderWhole || m_kind == kKindHtml) {
        m_basic = nullptr;
        m_detail = nullptr;
        return;
    }
    const uint16_t market = m_stock->code.marketType;
    switch (MarketType::ClassOf(market)) {
    case MarketType::Futures:
        m_basic = FuturesQuoteTable(crb::IsDepthFuturesMarket(market));
        m_detail = FuturesTickTable();
        break;
    case MarketType::Foreign:
        // One group of the foreign class has a depth table in place of the futures quote.
        if (MarketType::GroupOf(market) == 0x5900)
            m_basic = MetalsDepthTable();
        else
            m_basic = FuturesQuoteTable(crb::IsDepthFuturesMarket(market));
        m_detail = ShanghaiTickTable();
        break;
    case MarketType::QuoteClass6:
        m_basic = StockInfoTable(kStockInfoStock);
        m_detail = ShanghaiTickTable();
        break;
    case MarketType::QuoteClass7:
    case MarketType::Forex:
        m_basic = ForexQuoteTable();
        m_detail = ForexTickTable();
        break;
    case MarketType::HongKong:
        // The text quote needs the option, a view and a linked page together; if one is missing
        // the ordinary quote table is used. The subtype 3 then selects the warrant page.
        if (crb::TestOption(crb::kOptionHKTextQuote) && m_pView && m_pView->TestLinkOption(kViewLinked))
            m_basic = HKTextQuoteTable((market & MarketType::SubTypeMask) == 3 ? kKindHKTextWarrant : kKindHKTextStock);
        else
            m_basic = HKQuoteTable();
        m_detail = ShanghaiTickTable();
        break;
    case MarketType::Securities: {
        const uint16_t sub = market & MarketType::SubTypeMask;
        // The bond and fund subtypes are tested before the index check, so a market that matched
        // both would be treated as bond or fund. What is left is an ordinary stock.
        if (sub == 3)
            m_basic = StockInfoTable(kStockInfoBond);
        else if (sub == 4 || sub == 8)
            m_basic = StockInfoTable(kStockInfoFund);
        else if (MarketType::IsIndexType(market))
            m_basic = IndexInfoTable();
        else
            m_basic = StockInfoTable(kStockInfoStock);
        // Only the Shenzhen group has its own tick layout here; all other securities use the
        // Shanghai table.
        m_detail = MarketType::GroupOf(market) == MarketType::Shenzhen ? ShenzhenTickTable() : ShanghaiTickTable();
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- panel type and kinds
void CCutRBottom::SetPanelType(int type)
{
    if (m_pView && (m_pView->IsLinked() || m_pView->TestViewFlags(crb::kHtmlOnlyViewFlag)))
        return;
    m_panelType = type;
    // A region without a kind yet gets its first one from the panel type. This happens before the
    // fixed-kind test, so a page that fixes its kind still receives a starting value.
    if (m_kind == -1) {
        if (type == 3 || type == 15)
            m_kind = kKindTicks;
        else if (type == 4)
            m_kind = kKindCommodityTrend;
    }
    if (TestFlags(crb::kFixedKindFlag))
        return;
    const bool lowerPanel = type == 3 || type == 15 || type == 17;
    if (!lowerPanel && type != 4)
        return;
    // SendMessage returns only after the window has handled the command, so the kind may already
    // have changed when it is tested below.
    if (m_pView)
        if (HWND window = m_pView->GetSafeHwnd())
            ::SendMessage(window, WM_COMMAND, kKindTicks, 0);
    // Type 4 goes no further than the command. The lower panel types 3, 15 and 17 carry on only if
    // the ticks are not showing yet.
    if (!lowerPanel || m_kind == kKindTicks)
        return;
    m_active = nullptr;
    m_kind = kKindTicks;
    ShanghaiTickTable();
    RequestTables();
    TellView(m_kind);
    RelayoutSelf();
}

CKxBase* CCutRBottom::MakeKindObject(int kind)
{
    switch (kind) {
    case kKindTicks:
    case kKindTicksBelowHeader: return ShanghaiTickTable();
    case kKindPriceLevels: return PriceLevelTable();
    case kKindCommodityTrend: return CommodityTrendCut();
    case kKindIndexTrend: return IndexTrendCut();
    case kKindCost: return CostCut(false);
    case kKindSecondCost: return CostCut(true);
    case kKindHKOrderBook: return HKOrderBookTable();
    case kKindBrokerCodesBuy:
    case kKindBrokerCodesSell:
    case kKindBrokerNamesBuy:
    case kKindBrokerNamesSell: return BrokerQueueTable(kind);
    case kKindHKRelated: return HKRelatedTable();
    case kKindHKStatic:
    case kKindHKStaticSecond: return HKStaticTable(kind);
    case kKindHKValues:
    case kKindHKValuesSecond: return HKValuesTable(kind);
    case kKindFuturesStats: return FuturesStatsTable();
    case kKindFuturesTicks: return FuturesTickTable();
    case kKindFuturesQuote: return FuturesQuoteTable(crb::IsDepthFuturesMarket(m_stock->code.marketType));
    case kKindForexQuote: return ForexQuoteTable();
    case kKindFuturesPosition: return FuturesPositionTable();
    default: return nullptr;
    }
}

int CCutRBottom::SelectKind(int kind)
{
    // Choosing the current kind again sends nothing and lays nothing out. The result is 0 in every
    // case, so it does not tell whether the kind changed.
    if (kind == m_kind)
        return 0;
    m_kind = kind;
    m_active = nullptr;
    CKxBase* made = MakeKindObject(kind);
    // Only these regions become the active child, to which GetStock defers. The null set above
    // must come first, or the previous child would keep answering.
    if (kind == kKindIndexTrend || kind == kKindCost || kind == kKindSecondCost)
        m_active = made;
    // The view puts the new window into the record. It is kept when another kind is shown, so
    // coming back does not create a second one.
    if (kind == kKindHtml && !m_htmlWindow && m_pView) {
        PanelCommandRecord record;
        record.action = kPanelWindowCreate;
        record.stock = m_stock.get();
        m_pView->ExecuteCommand(kKindHtml, this, &record);
        m_htmlWindow = static_cast<CWnd*>(record.windowOrCodes);
    }
    static constexpr int kRequestingKinds[] = {40000, 40001, 40002, 40003, 40004, 40010, 40013, 40014, 40015, 40016,
                                               40017, 40019, 40020, 40022, 40023, 40024, 40025, 40031, 40033, 40034};
    // Kinds outside the list send no request from here; they are only announced to the view and
    // laid out. The table has to exist by now, since MakeRequest asks only tables that have been
    // built.
    if (std::find(std::begin(kRequestingKinds), std::end(kRequestingKinds), kind) != std::end(kRequestingKinds))
        RequestTables();
    TellView(kind);
    if (m_active && m_pView) {
        if (auto* activeCut = dynamic_cast<CCutBase*>(m_active))
            activeCut->DetachChildren(nullptr, TRUE);
        m_active->Attach(m_pView, TRUE);
    }
    RelayoutSelf();
    return 0;
}

void CCutRBottom::TellView(int kind)
{
    if (!m_pView)
        return;
    PanelCommandRecord record;
    record.stock = m_stock.get();
    record.windowOrCodes = m_htmlWindow;
    m_pView->ExecuteCommand(UINT(kind), this, &record);
}

void CCutRBottom::RelayoutSelf()
{
    // Layout receives a pointer it could write through, so it works on a copy and not on m_rect
    // itself.
    RECT own = m_rect;
    Layout(&own, m_pView, 0);
}

// ---------------------------------------------------------------- stock
StockCodeInfo* CCutRBottom::GetStock()
{
    // While an index trend or cost region is active its stock is reported, which for the index
    // trend can be the market index and not m_stock.
    if (m_active)
        return m_active->GetStock();
    return m_stock.get();
}

void CCutRBottom::ChangeStock(const StockCodeInfo* stock, const StockCodeInfo*)
{
    if (!stock)
        return;
    const bool pastDayPage = m_pView && m_pView->TestMainObjectFlags(crb::kPastDayMainFlag);
    // An identical record is ignored, except on a page showing a past day, where the same stock
    // has to go through the update again.
    if (m_stock && IsSameStockRecord(*m_stock, *stock) && !pastDayPage)
        return;
    if (!m_stock)
        m_stock = std::make_unique<StockCodeInfo>();
    m_stock->CopyFrom(stock);
    RelayoutSelf();
    if (m_kind == kKindIndexTrend && m_indexTrend)
        if (const StockCodeInfo* index = MainIndexOf(m_stock.get()))
            m_indexTrend->ChangeStock(index, index);
    const StockCodeInfo* own = m_stock.get();
    if (m_basic)
        m_basic->SetStockList(own, 1, m_pView);
    if (m_detail)
        m_detail->SetStockList(own, 1, m_pView);
    if (m_priceLevels)
        m_priceLevels->SetStockInfo(own, 1, m_pView);
    if (m_commodityTrend)
        m_commodityTrend->ChangeStock(own, own);
    const uint16_t marketClass = MarketType::ClassOf(own->code.marketType);
    std::vector<CDrawRTable*> followers;
    if (marketClass == MarketType::HongKong) {
        // Any of these can still be null, since tables are made on demand; the loop below passes
        // over those. A table made later gets the current stock from Make.
        followers = {m_hkStatic[0], m_hkStatic[1], m_hkRelated, m_hkOrderBook, m_hkText[0], m_hkText[1],
                     m_hkValues[0], m_hkValues[1]};
        followers.insert(followers.end(), std::begin(m_brokers), std::end(m_brokers));
    } else if (marketClass == MarketType::Futures || marketClass == MarketType::Foreign) {
        followers = {m_futuresStats, m_futuresPosition};
    }
    for (CDrawRTable* table : followers)
        if (table)
            table->SetStockList(own, 1, m_pView);
    // The old levels belong to the previous stock and must not stay beside the new one.
    if (m_priceLevels)
        m_priceLevels->ClearLevels();
    TellView(m_kind);
    // The header may be created here on first use. In a split page this happens only when the
    // header fills the whole region.
    if ((m_pView && !InSplitPage()) || m_kind == kKindHeaderWhole)
        HeaderTable()->SetStockList(own, 1, m_pView);
}

// ---------------------------------------------------------------- requests
PacketBuffer CCutRBottom::MakeRequest(int serial, int16_t* length, int reason, LPARAM codes, PacketArray* packets,
                                      LengthArray* lengths)
{
    int16_t ownLength = 0;
    if (!length)
        length = &ownLength;
    *length = 0;
    if (std::find(std::begin(crb::kBasicReasons), std::end(crb::kBasicReasons), reason) != std::end(crb::kBasicReasons)) {
        // The basic table's packet is built by calling this method again under the other kind.
        // With the ticks shown and reason 40012, m_kind is 40012 for the nested call and then the
        // ticks again, so both packets result. The nested reason is 0, which is not in the list,
        // so the nesting stops after one level. The kind must be put back before the switch below.
        const int32_t kept = m_kind;
        m_kind = reason;
        int16_t nestedLength = 0;
        PacketBuffer nested = MakeRequest(serial, &nestedLength, 0, codes, packets, lengths);
        m_kind = kept;
        crb::Append(packets, lengths, std::move(nested), nestedLength);
    }
    switch (m_kind) {
    case 40000: case 40012: case 40021: case 40026: case 40027: case 40028: case 40029: case 40039:
        // A split page or an unknown market can leave m_basic null; the result is then null with a
        // length of 0.
        return m_basic ? m_basic->MakeRequest(serial, length, 0, codes, packets, lengths) : nullptr;
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks:
        return MakeTickRequest(serial, length, packets, lengths);
    case kKindPriceLevels:
        return m_priceLevels ? m_priceLevels->MakeRequest(serial, length, reason, codes, packets, lengths) : nullptr;
    case kKindCommodityTrend: {
        if (!m_commodityTrend)
            return nullptr;
        PacketBuffer packet = m_commodityTrend->MakeRequest(serial, length, reason, codes, packets, lengths);
        // The trend's own packet is returned, while the additional futures packets go straight
        // into the arrays.
        AddFuturesExtra(codes, packets, lengths);
        return packet;
    }
    case kKindIndexTrend:
        return m_indexTrend ? m_indexTrend->MakeRequest(serial, length, reason, codes, packets, lengths) : nullptr;
    case 40013: case 40014: case 40015: case 40016: case 40017: case 40019: case 40020: case 40022: case 40023:
    case 40024: {
        // Only looks the table up, so asking for a request does not create one.
        CKxBase* table = FindKindTable(m_kind);
        return table ? table->MakeRequest(serial, length, reason, codes, packets, lengths) : nullptr;
    }
    case 40031: case 40033: case 40034: {
        if (!m_pView)
            return nullptr;
        // The view appends the requests of its window to the arrays.
        int requestSerial = serial;
        PanelCommandRecord record;
        record.action = m_kind;
        // Points to a local variable, so the record is good only for the duration of this command.
        record.rectOrSerial = &requestSerial;
        record.lengthOut = length;
        record.stock = m_stock.get();
        record.packets = packets;
        record.lengths = lengths;
        record.windowOrCodes = reinterpret_cast<void*>(codes);
        m_pView->ExecuteCommand(UINT(m_kind), this, &record);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

PacketBuffer CCutRBottom::MakeTickRequest(int serial, int16_t* length, PacketArray* packets, LengthArray* lengths)
{
    if (!m_detail)
        return nullptr;
    const StockCodeInfo* stock = m_detail->GetStock();
    if (m_pView && m_pView->IsSubKind(crb::kPastDaySubKind)) {
        if (!stock)
            return nullptr;
        // The record comes out of the table that is about to be given a new list, so it is copied
        // first and the copy is used from there on.
        const StockCodeInfo copy = *stock;
        m_detail->SetStockList(&copy, 1, m_pView);
        crb::PastTickRequest request{};
        request.header.type = crb::kPastTickRequestType;
        // The header has one byte for the serial, so only the low eight bits are sent: 300 goes
        // out as 44.
        request.header.index = uint8_t(serial);
        request.header.requester = m_detail->GetRequesterKey();
        request.header.code = copy.code;
        request.option = 3;
        request.code = copy.code;
        request.all = 0xFFFF;
        request.day = crb::ShownTrendDay(m_pView);
        return crb::ToPacket(request, length);
    }
    const StockCode code = StockCode::FromStock(stock);
    crb::TickRequest request{};
    request.header.type = crb::kTickRequestType;
    request.header.index = uint8_t(serial);
    request.header.requester = m_detail->GetRequesterKey();
    request.header.code = code;
    request.option = 2;
    request.code = code;
    const int rows = m_detail->RowsPerGroup();
    // Asks for two ticks more than a group shows, so 10 rows request 12. A count of 0 or 1, as a
    // table without a usable layout may report, asks for 18.
    request.tickCount = uint16_t(rows > 1 ? rows + 2 : crb::kDefaultTickCount);
    PacketBuffer packet = crb::ToPacket(request, length);
    // Hong Kong stocks need a second packet of another type. It copies the header, so serial and
    // requester match the first one, and it can only travel through the arrays.
    if (MarketType::ClassOf(code.marketType) == MarketType::HongKong && packets && lengths) {
        RequestPacket hk{};
        hk.header = request.header;
        hk.header.type = crb::kHKTickRequestType;
        hk.count = 1;
        hk.codes[0] = code;
        int16_t hkLength = 0;
        PacketBuffer hkPacket = crb::ToPacket(hk, &hkLength);
        crb::Append(packets, lengths, std::move(hkPacket), hkLength);
    }
    AddFuturesExtra(0, packets, lengths);
    return packet;
}

void CCutRBottom::AddFuturesExtra(LPARAM codes, PacketArray* packets, LengthArray* lengths)
{
    // All conditions must hold, and both arrays are required because the additional packets have
    // no other way out.
    if (!crb::TestOption(crb::kOptionFuturesDepth) || !m_basic || !packets || !lengths ||
        !crb::IsDepthFuturesMarket(m_stock->code.marketType))
        return;
    int16_t length = 0;
    // Only the packets the table adds to the arrays go; its own one is dropped.
    m_basic->MakeRequest(GetRequestSerial(), &length, 0, codes, packets, lengths);
}

void CCutRBottom::RequestTables()
{
    if (m_pView && m_pView->IsLinked())
        return;
    // A kind chosen before the first layout still asks for the market's tables.
    SelectDefaultTables();
    // One serial covers the whole batch, the packets of nested requests included.
    const int serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    int16_t length = 0;
    PacketBuffer packet = MakeRequest(serial, &length, kKindBasicOnly, 0, &packets, &lengths);
    // The main packet goes in last, behind those added to the arrays while it was being built. If
    // there was none, Append ignores it.
    crb::Append(&packets, &lengths, std::move(packet), length);
    CodeArray codes;
    if (m_pView)
        codes = m_pView->GetCodeList();
    // The batch outlives this call: only the stock manager's record may go in.
    if (StockCodeInfo* listed = ::GetStock(&m_stock->code, false); listed && !IsCodeInList(listed, codes))
        codes.push_back(listed);
    SendRequests(serial, packets, lengths, codes, crb::kSendFlags);
}

// ---------------------------------------------------------------- queries
CKxBase* CCutRBottom::FindKindTable(int kind) const
{
    // Returns what exists and creates nothing, unlike MakeKindObject. The tick kinds share
    // m_detail, the table chosen for the current market.
    switch (kind) {
    case kKindHKOrderBook: return m_hkOrderBook;
    case kKindBrokerCodesBuy:
    case kKindBrokerCodesSell:
    case kKindBrokerNamesBuy:
    case kKindBrokerNamesSell: return m_brokers[kind - kKindBrokerCodesBuy];
    case kKindHKRelated: return m_hkRelated;
    case kKindHKStatic: return m_hkStatic[0];
    case kKindHKStaticSecond: return m_hkStatic[1];
    case kKindHKValues: return m_hkValues[0];
    case kKindHKValuesSecond: return m_hkValues[1];
    case kKindHKTextStock: return m_hkText[0];
    case kKindHKTextWarrant: return m_hkText[1];
    case kKindFuturesStats: return m_futuresStats;
    case kKindFuturesPosition: return m_futuresPosition;
    case kKindPriceLevels: return m_priceLevels;
    case kKindCommodityTrend: return m_commodityTrend;
    case kKindIndexTrend: return m_indexTrend;
    case kKindCost: return m_cost[0];
    case kKindSecondCost: return m_cost[1];
    case kKindTicks:
    case kKindTicksBelowHeader:
    case kKindFuturesTicks: return m_detail;
    default: return nullptr;
    }
}

CKxBase* CCutRBottom::GetKindTable(int kind)
{
    // While the index trend is shown only its own kind is answered, and the trend is built if need
    // be. In the cost kinds the question goes to the cost region, which knows its own tables.
    if (m_kind == kKindIndexTrend)
        return kind == kKindIndexTrend ? IndexTrendCut() : nullptr;
    if (m_kind == kKindCost || m_kind == kKindSecondCost) {
        CCutRCost* cost = m_cost[m_kind == kKindSecondCost ? 1 : 0];
        return cost ? cost->GetKindTable(kind) : nullptr;
    }
    return nullptr;
}

void* CCutRBottom::GetSeriesData()
{
    // The series comes from the chart on display; a trend that was built earlier but is not shown
    // now does not answer.
    if (m_kind == kKindCommodityTrend && m_commodityTrend)
        return m_commodityTrend->GetSeriesData();
    if (m_kind == kKindIndexTrend && m_indexTrend)
        return m_indexTrend->GetSeriesData();
    return nullptr;
}

void CCutRBottom::OnCommData(const CommNotify* notify, CKxView* view)
{
    // Each table keeps only the answers to its own requests.
    for (auto it = m_ownObjects.rbegin(); it != m_ownObjects.rend(); ++it)
        (*it)->OnCommData(notify, view);
}

// ---------------------------------------------------------------- broker pages
int CCutRBottom::OnCommand(UINT id, LPARAM)
{
    switch (id) {
    case kCommandChineseBrokerNames:
    case kCommandEnglishBrokerNames:
        SetBrokerNameMode(id == kCommandChineseBrokerNames ? kBrokerChineseNames : kBrokerEnglishNames);
        break;
    case kCommandBrokerCodes:
        // Only a page showing names has a codes page to return to, and the side stays the same.
        // From any other kind the command does nothing.
        if (m_kind == kKindBrokerNamesBuy)
            SwitchBrokerPage(kKindBrokerNamesBuy, kKindBrokerCodesBuy);
        else if (m_kind == kKindBrokerNamesSell)
            SwitchBrokerPage(kKindBrokerNamesSell, kKindBrokerCodesSell);
        break;
    default:
        break;
    }
    return 0;
}

void CCutRBottom::SetBrokerNameMode(int16_t mode)
{
    if (m_kind == kKindBrokerCodesBuy || m_kind == kKindBrokerCodesSell) {
        const int names = m_kind == kKindBrokerCodesBuy ? kKindBrokerNamesBuy : kKindBrokerNamesSell;
        // The mode is set before the switch, so the names page already has it when it takes over
        // the entry and is laid out. Calling BrokerQueueTable builds the page if it is not there
        // yet.
        BrokerQueueTable(names)->SetNameMode(mode);
        SwitchBrokerPage(m_kind, names);
        return;
    }
    // With no codes page showing, both name pages that exist get the new mode, so buy and sell
    // stay alike; neither is created for this.
    for (int kind : {kKindBrokerNamesBuy, kKindBrokerNamesSell})
        if (CDrawRHKBrokerQueue* page = m_brokers[kind - kKindBrokerCodesBuy]) {
            page->SetNameMode(mode);
            page->TakeOverEntry(page);
        }
}

void CCutRBottom::SwitchBrokerPage(int from, int to)
{
    // Both kinds must be among the four broker kinds, as the array is indexed without a check. The
    // entry is taken over before the kind changes and the request is made, so the new page starts
    // from the state of the old one, which stays in its slot for switching back.
    CDrawRHKBrokerQueue* target = BrokerQueueTable(to);
    target->TakeOverEntry(m_brokers[from - kKindBrokerCodesBuy]);
    m_kind = to;
    m_active = nullptr;
    RequestTables();
    TellView(to);
    RelayoutSelf();
}
