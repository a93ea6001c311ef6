/*
 * Draws the day's traded volume per price as horizontal bars on both sides of a centre line, one
 * side for trades at the bid and one for trades at the ask. Answers and pushes are turned into
 * ticks and pass through AddTicks, which sorts each trade to a side, sums it in m_levels and sets
 * the price and volume ranges. Painting then derives grid, price step and row prices afresh, and
 * DrawBars records where each level was drawn. The cursor, the header and the mouse work from that
 * record, so they follow the last paint. m_levels is kept in descending price order, on which the
 * search, the hit test and the arrow keys rely.
 */
#include "DrawRPriceLevels.h"

#include "RPanelRecords.h"
#include "WheelKeys.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PainterTools.h>
#include <RequestBatch.h>

#include <MainDataManager.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <kxplat/Input.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drawrpricelevels {

// Setting ids. Colour looks up most of them, while the cursor line is fetched as a whole colour
// item for its pen.
constexpr int kBackground = 4, kFixedText = 5, kTopTitle = 8, kUp = 9, kDown = 10, kLevel = 11;
constexpr int kGridLine = 17, kFrameLine = 21, kCursorLine = 55;
constexpr int kTableFont = 2003, kAxisFont = 2010;
constexpr int kDefaultRowHeight = 18, kDefaultColumnWidth = 36;
// Three default rows by two default columns. EvenGrid then turns the three rows into four, so even
// the smallest plot has a middle line.
constexpr int kMinimumPlotHeight = 54, kMinimumPlotWidth = 72;
constexpr int kAxisOverhang = 9;  // grid lines run past the plot; the header ends this far above it
constexpr int kVolumeLabelGap = 13;
constexpr int kHandleHalf = 6;
constexpr size_t kLevelGrowth = 100;
// Mirrors whether m_levels is empty and is brought up to date at each paint.
constexpr uint32_t kFlagNoLevels = 0x0008;
// Cleared for Hong Kong securities and set for others. The local ownVolumes in AddTicks has the
// opposite sense and comes from IsHongKong, not from this flag.
constexpr uint32_t kFlagOwnVolumes = 0x0400;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The four-byte count at 16 ends where the first tick begins.
constexpr size_t kTickCountOffset = 16, kFirstTick = 20;
constexpr size_t kPushEntryCount = 16;
// Offsets in a pushed quote body that stand for the last trade.
constexpr size_t kBodyLatest = 12, kBodyVolume = 16, kBodyBid = 24, kBodyAsk = 64;
// Ask is the last field read, so 64 + 4 = 68 bytes of the body must be present.
constexpr size_t kPushedBodyRead = kBodyAsk + sizeof(int32_t);

#pragma pack(push, 1)
// Sent byte for byte as it lies in memory, hence the packing and the size check. A changed field
// order or size changes the message.
struct PastDayTicksRequest {
    PacketHeader header;
    uint16_t count;
    uint16_t option;
    StockCode code;
    uint16_t allTicks;
    uint16_t reserved;
    int32_t day;
    uint8_t tail[8];
};
#pragma pack(pop)
static_assert(sizeof(PastDayTicksRequest) == 44);

int Pow10(int decimals)
{
    // Zero or negative decimals give 1, so callers can divide by the result.
    int value = 1;
    for (int i = 0; i < decimals; ++i)
        value *= 10;
    return value;
}

int32_t RoundHalfUp(double value)
{
    // Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where lround would give
    // -3.
    return int32_t(std::floor(value + 0.5));
}

COLORREF Colour(int id)
{
    const COLORREF* colour = SettingColor(id);
    // An id without a setting gives 0, which is black.
    return colour ? *colour : 0;
}

// Draws a text right-aligned to end at x, vertically centred on y.
void DrawTextEndingAt(CDC* dc, const std::string& text, int x, int y)
{
    // The text is measured in the font selected at the moment, so callers select theirs first.
    const CSize size = dc->GetTextExtent(text);
    CRect box(x - size.cx, y - size.cy / 2, x, y - size.cy / 2 + size.cy);
    dc->DrawText(text, &box, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
}

}  // namespace drawrpricelevels

CDrawRPriceLevels::CDrawRPriceLevels(const RECT& rect, const RECT& margins) : CKxDrawObj(rect), m_margins(margins)
{
    SetName("[个股-右小图价]");
    // Allocated at once, because AddTicks reads the stock's code without testing the pointer.
    m_stock = std::make_unique<StockCodeInfo>();
    if (!GetPublicData()->TestFlags(1))
        RemoveFlags(drawrpricelevels::kFlagOwnVolumes);
    m_levels.reserve(drawrpricelevels::kLevelGrowth);
    PlotFromRect();
}

CDrawRPriceLevels::~CDrawRPriceLevels() = default;

bool CDrawRPriceLevels::IsHongKong() const
{
    return m_stock && MarketType::ClassOf(m_stock->code.marketType) == MarketType::HongKong;
}

void CDrawRPriceLevels::PlotFromRect()
{
    // The margins are distances inward from the object's edges, not coordinates: a left edge of
    // 100 and a left margin of 40 start the plot at 140.
    m_plotRect = CRect(m_rect.left + m_margins.left, m_rect.top + m_margins.top, m_rect.right - m_margins.right,
                       m_rect.bottom - m_margins.bottom);
    // A plot that ends left of or above the origin collapses to zero size, for which RecalcGrid
    // makes no lines.
    if (m_plotRect.right < 0)
        m_plotRect.left = m_plotRect.right = 0;
    if (m_plotRect.bottom < 0)
        m_plotRect.top = m_plotRect.bottom = 0;
}

void CDrawRPriceLevels::RedrawSelf(CKxView* view)
{
    if (view)
        view->RedrawObject(this);
}

// ---------------------------------------------------------------- stock and levels

void CDrawRPriceLevels::SetStockInfo(const StockCodeInfo* stock, int, CKxView*)
{
    if (!stock)
        return;
    SetStock(stock);
    const StockCode& code = m_stock->code;
    // Unit and decimals are fetched again in AddTicks; the hand unit is set only here and divides
    // the volumes shown on the axis and in the header.
    m_priceUnit = GetStockPriceUnit(&code);
    m_decimals = GetStockDecimals(m_stock.get());
    m_handUnit = GetStockHandUnit(&code, 0);
    // Hong Kong ticks carry their own volumes.
    if (IsHongKong())
        RemoveFlags(drawrpricelevels::kFlagOwnVolumes);
    else
        AddFlags(drawrpricelevels::kFlagOwnVolumes);
}

// Gives back the memory of a long day and returns to the starting reserve. It asks for a redraw
// only if something was on show.
void CDrawRPriceLevels::ClearLevels()
{
    const bool had = !m_levels.empty();
    m_levels.clear();
    m_levels.shrink_to_fit();
    m_levels.reserve(drawrpricelevels::kLevelGrowth);
    if (had)
        RedrawSelf(m_pView);
}

// Returns the place of the price or, if it is missing, the place where inserting it keeps the
// descending order. With levels 1050, 1030, 1010, price 1030 gives 1 and found, 1020 gives 2 and
// not found, and a price below all gives 3, the size.
int CDrawRPriceLevels::FindLevel(int32_t price, bool* found) const
{
    // Bisection over the descending prices.
    const auto at = std::lower_bound(m_levels.begin(), m_levels.end(), price,
                                     [](const PriceLevel& level, int32_t wanted) { return level.price > wanted; });
    if (found)
        *found = at != m_levels.end() && at->price == price;
    return int(at - m_levels.begin());
}

// The only way levels are added, so order and uniqueness of the prices rest on it: a known price
// is added to, a new one is inserted at the place FindLevel names.
void CDrawRPriceLevels::AddVolume(int32_t price, int32_t bidVolume, int32_t askVolume)
{
    bool found = false;
    const int index = FindLevel(price, &found);
    if (found) {
        m_levels[size_t(index)].bidVolume += bidVolume;
        m_levels[size_t(index)].askVolume += askVolume;
    } else {
        m_levels.insert(m_levels.begin() + index, PriceLevel{price, bidVolume, askVolume});
    }
}

// Takes a whole day or a push. Day ticks start from nothing, pushed ones add to what is there. A
// reference of 0 means the stock's previous close. An empty batch returns at once and clears
// nothing, so OnDayTicks clears beforehand.
void CDrawRPriceLevels::AddTicks(const TickBatch& batch, CKxView* view, int32_t reference)
{
    using namespace drawrpricelevels;
    if (batch.count <= 0 || !batch.ticks || !GetMainDataManager(view))
        return;
    const StockCode& code = m_stock->code;
    m_priceUnit = GetStockPriceUnit(&code);
    m_decimals = GetCodeDecimals(&code);
    m_referencePrice = reference != 0 ? reference : m_stock->prevClose;
    if (batch.type == kDayTicks) {
        // The running total restarts with the day, so the first tick counts in full.
        m_lastVolume = 0;
        ClearLevels();
    }
    const bool ownVolumes = IsHongKong();
    for (int32_t i = 0; i < batch.count; ++i) {
        const TickRecord& tick = batch.ticks[i];
        // Skipped before m_lastVolume is updated. A zero stored there would make the next tick's
        // whole running total count as one trade.
        if (tick.volume == 0)
            continue;
        // Outside Hong Kong a tick carries the day's running total, so the trade is the difference
        // to the tick before: totals of 500 and 800 mean a trade of 300. m_lastVolume outlives the
        // call, so a push continues from the last tick.
        const int32_t volume = ownVolumes ? int32_t(tick.volume) : int32_t(tick.volume) - m_lastVolume;
        m_lastVolume = int32_t(tick.volume);
        // A repeated total gives 0 and adds nothing. A lower total is dropped as a trade but has
        // already become the base for the next difference.
        if (volume <= 0)
            continue;
        // The bid is tested first, so a trade counts there when bid and ask are equal.
        if (tick.price == tick.bid) {
            AddVolume(tick.price, volume, 0);
        } else if (tick.price == tick.ask) {
            AddVolume(tick.price, 0, volume);
        } else {
            // A price that is neither bid nor ask goes to the nearer side: 1004 between 1000 and
            // 1010 is 4 from the bid and 6 from the ask, so it counts at the bid. The subtraction
            // is done in 64 bits so that it cannot overflow.
            const int64_t toBid = std::llabs(int64_t(tick.price) - tick.bid);
            const int64_t toAsk = std::llabs(int64_t(tick.price) - tick.ask);
            if (toBid == toAsk)
                AddVolume(tick.price, volume / 2, volume / 2);
            else if (toBid < toAsk)
                AddVolume(tick.price, volume, 0);
            else
                AddVolume(tick.price, 0, volume);
        }
    }
    if (m_levels.empty())
        return;
    // The ranges are taken over all levels, not only the new ticks, since a push must not shrink
    // the scale below older bars.
    int64_t farthest = 0;
    m_maxVolume = 0;
    for (const PriceLevel& level : m_levels) {
        farthest = std::max<int64_t>(farthest, std::llabs(int64_t(level.price) - m_referencePrice));
        m_maxVolume = std::max({m_maxVolume, level.bidVolume, level.askVolume});
    }
    // The least half range gives each row one step of the last displayed decimal. With unit 1000,
    // two decimals and 10 rows it is 1000 / 100 * 5 = 50, or 0.05 either way. Without it, a day
    // traded only at the reference price would have no range.
    const int32_t minimum = m_decimals >= 1 ? RoundHalfUp(double(m_priceUnit) / Pow10(m_decimals) * (m_rowCount / 2))
                                            : m_rowCount / 2;
    m_halfRange = int32_t(std::max<int64_t>(farthest, minimum));
    RecalcGrid();
    RedrawSelf(view);
}

// ---------------------------------------------------------------- requests and answers

PacketBuffer CDrawRPriceLevels::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray*, LengthArray*)
{
    using namespace drawrpricelevels;
    // Without a stock the request goes out with an empty code.
    const StockCode code = m_stock ? m_stock->code : StockCode{};
    if (IsPastDay()) {
        // Old levels go at once, before the past day's answer comes. The list is emptied directly,
        // without the redraw that ClearLevels asks for.
        m_levels.clear();
        PastDayTicksRequest request{};
        request.header.type = kPastDayTicks;
        request.header.index = uint8_t(serial);
        request.header.requester = GetRequesterKey();
        request.header.code = code;
        request.count = 3;
        request.code = code;
        request.allTicks = 0xFFFF;
        GetSplitTrendDay(m_pView, request.day);
        // The caller gets its own heap copy, so the packet outlives the local request. The length
        // is reported only if asked for.
        PacketBuffer packet(new uint8_t[sizeof request]);
        std::memcpy(packet.get(), &request, sizeof request);
        if (length)
            *length = int16_t(sizeof request);
        return packet;
    }
    RequestPacket request{};
    request.header.type = kDayTicks;
    request.header.index = uint8_t(serial);
    request.header.requester = GetRequesterKey();
    request.header.code = code;
    request.count = 1;
    request.codes[0] = code;
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    if (length)
        *length = int16_t(sizeof request);
    return packet;
}

void CDrawRPriceLevels::OnCommData(const CommNotify* notify, CKxView* view)
{
    // The answer must be complete and current before its type is looked at. Quote pushes and tick
    // pushes are sorted out first, and only the remaining answers are tested by the stock in their
    // head.
    const AnswerPacket packet = CompleteAnswer(notify);
    if (packet.Empty() || !IsCurrentReply(packet.Bytes(), packet.Length()))
        return;
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        OnPushedQuote(packet, view);
        return;
    }
    // A tick push carries many securities: its entry, not its head, names
    // the table's.
    if (IsReplyType0A06(packet.Bytes(), packet.Length()))
        OnPushedTicks(packet, view);
    else if (IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        OnDayTicks(packet, view);
}

void CDrawRPriceLevels::OnPushedQuote(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrpricelevels;
    const uint8_t* entry = nullptr;
    int32_t entries = 0;
    // The quote's volume is the day's total. AddTicks takes Hong Kong volumes as single trades and
    // would add the whole total at each push, so Hong Kong is left out here. A past day takes no
    // live data at all.
    if (IsPastDay() || IsHongKong() ||
        FindStockEntryVar(packet.Bytes(), packet.Length(), &entry, nullptr, nullptr, 0) < 0 ||
        !packet.Read(kPushEntryCount, entries) || entries < 1)
        return;
    // The entry is laid out as code, trade state and quote body, so the body starts after the
    // first two.
    const size_t body = size_t(entry - packet.Bytes()) + sizeof(StockCode) + sizeof(TradeStateRecord);
    if (!packet.Fits(body, kPushedBodyRead))
        return;
    // The quote becomes a single tick, and AddTicks finds the traded volume from the difference of
    // the totals.
    TickRecord tick{};
    tick.price = kx::ReadAt<int32_t>(packet.Bytes(), body + kBodyLatest);
    tick.volume = kx::ReadAt<uint32_t>(packet.Bytes(), body + kBodyVolume);
    tick.bid = kx::ReadAt<int32_t>(packet.Bytes(), body + kBodyBid);
    tick.ask = kx::ReadAt<int32_t>(packet.Bytes(), body + kBodyAsk);
    AddTicks(TickBatch{1, kPushedTicks, &tick}, view, 0);
}

void CDrawRPriceLevels::OnPushedTicks(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrpricelevels;
    if (IsPastDay())
        return;
    const int offset = FindStockEntry24(packet.Bytes(), packet.Length(), nullptr);
    if (offset < 0)
        return;
    // The offset found is relative to byte 20. At that place stand the code, then the tick count,
    // then the ticks.
    const size_t countAt = kFirstTick + size_t(offset) + sizeof(StockCode);
    int32_t count = 0;
    if (!packet.Read(countAt, count) || count < 1)
        return;
    const size_t ticksAt = countAt + sizeof(int32_t);
    // The count comes from the packet, so the ticks must fit in it before they are read. The test
    // for a count below 1 comes first, as a negative one would become huge in the cast to size_t.
    if (!packet.Fits(ticksAt, size_t(count) * sizeof(TickRecord)))
        return;
    const auto* ticks = reinterpret_cast<const TickRecord*>(packet.Bytes() + ticksAt);
    AddTicks(TickBatch{count, kPushedTicks, ticks}, view, 0);
}

void CDrawRPriceLevels::OnDayTicks(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrpricelevels;
    const uint16_t type = packet.Type();
    if ((type != kDayTicks && type != kPastDayTicks) || !GetMainDataManager(view))
        return;
    // A live answer still under way when the table was switched to a past day must not fill it.
    if (IsPastDay() && type != kPastDayTicks)
        return;
    int32_t count = 0;
    if (!packet.Read(kTickCountOffset, count) || count < 0 ||
        !packet.Fits(kFirstTick, size_t(count) * sizeof(TickRecord)))
        return;
    const int32_t reference = IsPastDay() ? GetHistoryReferencePrice() : 0;
    // Needed although AddTicks clears for day ticks: with a count of 0 AddTicks returns early, and
    // the old day's bars would stay.
    ClearLevels();
    const auto* ticks = reinterpret_cast<const TickRecord*>(packet.Bytes() + kFirstTick);
    // A past day is passed on as kDayTicks too, because that type makes AddTicks start afresh. The
    // past day's own reference price goes with it in place of the previous close.
    AddTicks(TickBatch{count, kDayTicks, ticks}, view, reference);
}

// ---------------------------------------------------------------- grid

void CDrawRPriceLevels::RecalcGrid()
{
    // Line positions for the current plot, one more than there are cells. Columns run from left to
    // right, rows from the bottom line up, in the same order as m_rowPrices.
    m_columnLines.clear();
    m_rowLines.clear();
    const int width = m_plotRect.Width(), height = m_plotRect.Height();
    // Of count and cell size one is given and the other derived: a fixed count yields the width,
    // otherwise the width yields the count.
    if (m_columnCountFixed)
        m_columnWidth = m_columnCount > 0 ? width / m_columnCount : 0;
    else
        m_columnCount = m_columnWidth > 0 ? width / m_columnWidth : 0;
    if (m_columnCount <= 0)
        return;
    // The step stays fractional so that rounding does not add up: 100 pixels in 3 columns give
    // lines at 0, 33, 67 and 100. The outer lines are taken from the plot itself and match its
    // edges exactly.
    const float columnStep = float(width) / float(m_columnCount);
    float x = float(m_plotRect.left);
    m_columnLines.push_back(m_plotRect.left);
    for (int i = 1; i < m_columnCount; ++i) {
        x += columnStep;
        m_columnLines.push_back(int(std::lround(x)));
    }
    m_columnLines.push_back(m_plotRect.right);

    if (m_rowCountFixed)
        m_rowHeight = m_rowCount > 0 ? height / m_rowCount : 0;
    else
        m_rowCount = m_rowHeight > 0 ? height / m_rowHeight : 0;
    if (m_rowCount <= 0) {
        // Both line lists are filled or both are empty, and the drawing code may rely on testing
        // either.
        m_columnLines.clear();
        return;
    }
    const float rowStep = float(height) / float(m_rowCount);
    float y = float(m_plotRect.bottom);
    m_rowLines.push_back(m_plotRect.bottom);
    for (int j = 1; j < m_rowCount; ++j) {
        y -= rowStep;
        m_rowLines.push_back(int(std::lround(y)));
    }
    m_rowLines.push_back(m_plotRect.top);
}

void CDrawRPriceLevels::SetRowHeight(int pixels)
{
    m_rowHeight = pixels;
    m_rowCountFixed = false;
    RecalcGrid();
}

void CDrawRPriceLevels::SetColumnWidth(int pixels)
{
    m_columnWidth = pixels;
    m_columnCountFixed = false;
    RecalcGrid();
}

// With fixed false the count is only a start, as RecalcGrid derives it again from the row height:
// 40 rows in 100 pixels give a height of 2 and then 50 rows.
void CDrawRPriceLevels::SetRowCount(int count, bool fixed)
{
    m_rowCountFixed = fixed;
    m_rowCount = count;
    m_rowHeight = count > 0 ? m_plotRect.Height() / count : 0;
    RecalcGrid();
}

void CDrawRPriceLevels::SetColumnCount(int count, bool fixed)
{
    m_columnCountFixed = fixed;
    m_columnCount = count;
    m_columnWidth = count > 0 ? m_plotRect.Width() / count : 0;
    RecalcGrid();
}

// Makes both counts even, so that one line lies exactly in the middle for the reference price and
// for volume zero. A plot 90 pixels high has 5 default rows and gets 6 of 15 pixels.
void CDrawRPriceLevels::EvenGrid()
{
    using namespace drawrpricelevels;
    if (m_rowLines.empty() || m_columnLines.empty() || m_rowCount == 0 || m_columnCount == 0)
        return;
    if (m_rowCount % 2 == 0)
        SetRowHeight(kDefaultRowHeight);
    else
        SetRowCount(m_rowCount + 1, true);
    // Columns follow the same rule: an even count keeps the default width, an odd one grows by one
    // and is fixed.
    if (m_columnCount % 2 == 0)
        SetColumnWidth(kDefaultColumnWidth);
    else
        SetColumnCount(m_columnCount + 1, true);
}

// Grows the plot to the right and downwards with its top left corner in place, then sets the
// object's rectangle around it again by the margins.
void CDrawRPriceLevels::EnsureMinimumPlot()
{
    using namespace drawrpricelevels;
    if (m_plotRect.Height() < kMinimumPlotHeight) {
        m_plotRect.bottom = m_plotRect.top + kMinimumPlotHeight;
        m_rect.bottom = m_plotRect.bottom + m_margins.bottom;
    }
    if (m_plotRect.Width() < kMinimumPlotWidth) {
        m_plotRect.right = m_plotRect.left + kMinimumPlotWidth;
        m_rect.right = m_plotRect.right + m_margins.right;
    }
    m_rect.left = m_plotRect.left - m_margins.left;
    m_rect.top = m_plotRect.top - m_margins.top;
}

// Grows with the plot and picks the next size from the list: 420 pixels give 3, 560 give 4 and so
// 5. Beyond 7 the computed value is used, so 1120 pixels give 8.
int CDrawRPriceLevels::CalcBarThickness(int plotHeight)
{
    const int thickness = std::max(1, plotHeight / 140);
    for (int step : {1, 2, 3, 5, 7})
        if (step >= thickness)
            return step;
    return thickness;
}

int CDrawRPriceLevels::MoveTo(const RECT* rect, CKxView* view)
{
    // The base class moves m_rect. Plot and grid are derived from it and must follow, or the chart
    // would be drawn at the old place.
    const int moved = CKxDrawObj::MoveTo(rect, view);
    if (!moved)
        return 0;
    PlotFromRect();
    m_invalidRect = m_rect;
    RecalcGrid();
    return moved;
}

// ---------------------------------------------------------------- geometry

void CDrawRPriceLevels::RebuildRowPrices()
{
    m_rowPrices.clear();
    // Prices go up from the bottom line: reference 1000, 10 rows and a step of 10 give 950 to
    // 1050. The sum is kept unrounded and only the stored price is rounded, so a fractional step
    // does not drift.
    double price = m_referencePrice - m_rowCount * m_priceStep / 2;
    for (int line = 0; line <= m_rowCount; ++line, price += m_priceStep)
        m_rowPrices.push_back(drawrpricelevels::RoundHalfUp(price));
}

// Gives the outer end of a level's bar. The scale must have been built by DrawChart first; if its
// parts do not fit together the result is (-1, -1).
POINT CDrawRPriceLevels::LevelPoint(int32_t price, int32_t volume, bool bidSide) const
{
    if (m_topPrice == m_bottomPrice || m_rowPrices.size() != size_t(m_rowCount) + 1 ||
        m_rowLines.size() != m_rowPrices.size() || m_columnLines.empty() || m_priceStep <= 0)
        return POINT{-1, -1};
    int y;
    if (price < m_rowPrices.front()) {
        y = m_rowLines.front();  // below the rows: on the bottom line
    } else if (price > m_rowPrices.back()) {
        y = m_rowLines.back();  // above the rows: on the top line
    } else {
        // Finds the row that contains the price, then the nearer of its two lines, from which the
        // position is measured. A price exactly halfway takes the lower line.
        int i = 0;
        while (i + 1 < m_rowCount && !(m_rowPrices[size_t(i)] <= price && price <= m_rowPrices[size_t(i) + 1]))
            ++i;
        const int32_t below = m_rowPrices[size_t(i)], above = m_rowPrices[size_t(i) + 1];
        const int j = above - price < price - below ? i + 1 : i;
        if (j >= 1)
            y = int(std::lround(m_rowLines[size_t(j)] + (m_rowLines[size_t(j) - 1] - m_rowLines[size_t(j)]) /
                                                            m_priceStep * (m_rowPrices[size_t(j)] - price)));
        else
            y = price == m_rowPrices[0] ? m_rowLines[0] : (m_rowLines[0] + m_rowLines[1]) / 2;
    }
    // Keeps the bar inside the plot by one line width.
    if (y < m_plotRect.top)
        y = m_plotRect.top + m_lineWidth;
    else if (y > m_plotRect.bottom)
        y = m_plotRect.bottom - m_lineWidth;
    const int centre = m_columnLines[size_t(m_columnCount + 1) / 2];
    // The largest volume fills half the plot: at a width of 200 and a maximum of 1000, a volume of
    // 500 gives 50 pixels. The product is formed in 64 bits, since width times volume can exceed
    // 32.
    const int length = m_maxVolume > 0 ? int(int64_t(m_plotRect.Width()) * volume / (2 * int64_t(m_maxVolume))) : 0;
    // Bid bars go right and ask bars left. The 2 pixels leave room for the thick centre line, and
    // DrawBars takes them off again at the outer end.
    return POINT{bidSide ? centre + length + 2 : centre - length - 2, y};
}

int32_t CDrawRPriceLevels::PointToPrice(int y) const
{
    const int height = m_plotRect.bottom - m_plotRect.top;
    if (height == 0)
        return m_bottomPrice;
    // Linear between the plot's edges: with the bottom at 400, the top at 200 and prices 950 to
    // 1050, y 250 gives 950 + 0.75 * 100 = 1025.
    return m_bottomPrice + int32_t(double(m_plotRect.bottom - y) / height * (m_topPrice - m_bottomPrice));
}

// Works in integers and cuts surplus digits instead of rounding. With unit 1000 and two decimals,
// 12345 gives "12.34" and 12050 gives "12.05", the zero coming from the padding. A negative value
// gives an empty text, and a unit of 0 or less counts as 1.
std::string CDrawRPriceLevels::PriceLabelText(int32_t value, int32_t priceUnit, int decimals)
{
    if (priceUnit <= 0)
        priceUnit = 1;
    const int32_t whole = value / priceUnit;
    // Testing whole alone would miss small negative values, as -5 / 1000 is 0.
    if (whole < 0 || value < 0)
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "%ld", long(whole));
    if (decimals <= 0)
        return text;
    const int scale = drawrpricelevels::Pow10(decimals);
    const int32_t rest = std::abs(value) % priceUnit;
    // Brings the remainder to the wanted number of digits. A unit smaller than the scale
    // multiplies: 125 with unit 10 and two decimals has the rest 5, becomes 50 and reads "12.50".
    const int32_t fraction = priceUnit < scale ? rest * (scale / priceUnit) : rest / (priceUnit / scale);
    const std::string digits = std::to_string(fraction);
    return std::string(text) + "." + std::string(size_t(std::max(0, decimals - int(digits.size()))), '0') + digits;
}

// ---------------------------------------------------------------- painting

void CDrawRPriceLevels::Draw(CChartDC* dc, const RECT* clip)
{
    using namespace drawrpricelevels;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (TestFlags(kPriceLevelCompact)) {
        // Comes before the background is filled, as it may enlarge m_rect.
        EnsureMinimumPlot();
        if (m_pView) {
            m_pView->FillBackground(dc, &m_rect);
        } else {
            CBrush background(Colour(kBackground));
            dc->FillRect(&m_rect, &background);
        }
    }
    if (m_levels.empty())
        AddFlags(kFlagNoLevels);
    else
        RemoveFlags(kFlagNoLevels);
    // Without a clip rectangle the whole object is drawn.
    const CRect clipRect = clip ? CRect(*clip) : m_rect;
    CRect common;
    if (!m_levels.empty() && common.IntersectRect(&clipRect, &m_rect))
        DrawChart(dc, clipRect);
    dc->SetBkMode(oldMode);
}

void CDrawRPriceLevels::DrawChart(CChartDC* dc, const CRect& clip)
{
    using namespace drawrpricelevels;
    if (TestFlags(kPriceLevelFramed)) {
        EnsureMinimumPlot();
        CBrush background(Colour(kBackground));
        dc->FillRect(&m_rect, &background);
        kxpaint::ScopedNewPen frame(dc, PS_SOLID, 2, Colour(kFrameLine));
        kxpaint::ScopedBrush hollow(dc, static_cast<CBrush*>(dc->SelectStockObject(NULL_BRUSH)));
        dc->Rectangle(&m_rect);
    }
    // Every paint starts from the default cell sizes.
    m_rowHeight = kDefaultRowHeight;
    m_columnWidth = kDefaultColumnWidth;
    // EvenGrid may have fixed the counts in the last paint. Left so, they would not follow a new
    // plot size.
    m_rowCountFixed = m_columnCountFixed = false;
    RecalcGrid();
    if (m_rowCount <= 0 || m_columnCount <= 0)
        return;
    EvenGrid();
    m_invalidRect = m_rect;
    // The range is spread over the rows: a half range of 50 over 10 rows gives 10. The step never
    // falls below one unit of the last displayed decimal, so neighbouring labels differ.
    m_priceStep = std::max(2.0 * m_halfRange / m_rowCount, double(m_priceUnit) / Pow10(m_decimals));
    m_topPrice = RoundHalfUp(m_referencePrice + (m_rowCount / 2) * m_priceStep);
    m_bottomPrice = RoundHalfUp(m_referencePrice - (m_rowCount / 2) * m_priceStep);
    m_barThickness = CalcBarThickness(m_plotRect.Height());
    m_volumePerColumn = 2.0 * m_maxVolume / m_columnCount;
    // Needs the price step and comes before the labels and bars, which read the row prices.
    // DrawBars in turn comes before the cursor and header, which use the positions and prices it
    // records.
    RebuildRowPrices();
    DrawAxes(dc, &clip);
    DrawBars(dc);
    DrawCursor(dc);
    DrawHeader(dc);
}

void CDrawRPriceLevels::DrawAxes(CDC* dc, const RECT* clip)
{
    CRect common;
    // Empty line lists end the drawing here, so the three methods below can index them freely.
    if (!common.IntersectRect(clip, &m_rect) || m_rowLines.empty() || m_columnLines.empty())
        return;
    DrawGrid(dc);
    DrawPriceLabels(dc, clip);
    DrawVolumeLabels(dc);
}

void CDrawRPriceLevels::DrawGrid(CDC* dc)
{
    using namespace drawrpricelevels;
    const COLORREF colour = Colour(kGridLine);
    // With an even count this is the middle line, the zero of the volume axis.
    const int centre = (m_columnCount + 1) / 2;
    {
        kxpaint::ScopedNewPen solid(dc, PS_SOLID, m_lineWidth, colour);
        for (int y : m_rowLines) {
            dc->MoveTo(m_plotRect.left, y);
            dc->LineTo(m_plotRect.right, y);
        }
        // Two more lines close the overhang above and below the plot.
        for (int y : {m_plotRect.top - kAxisOverhang, m_plotRect.bottom + kAxisOverhang}) {
            dc->MoveTo(m_plotRect.left, y);
            dc->LineTo(m_plotRect.right, y);
        }
    }
    for (int i = 0; i <= m_columnCount; ++i) {
        const bool solid = i % 2 == 0 || i == centre;
        // Dotted pens are one pixel wide because GDI draws wider ones as solid.
        kxpaint::ScopedNewPen pen(dc, solid ? PS_SOLID : PS_DOT, solid ? m_lineWidth : 1, colour);
        dc->MoveTo(m_columnLines[size_t(i)], m_plotRect.top - kAxisOverhang);
        dc->LineTo(m_columnLines[size_t(i)], m_plotRect.bottom + kAxisOverhang);
    }
    // The centre line is three lines wide.
    kxpaint::ScopedNewPen solid(dc, PS_SOLID, m_lineWidth, colour);
    for (int x : {m_columnLines[size_t(centre)] - m_lineWidth, m_columnLines[size_t(centre)] + m_lineWidth}) {
        dc->MoveTo(x, m_plotRect.top - kAxisOverhang);
        dc->LineTo(x, m_plotRect.bottom + kAxisOverhang);
    }
}

void CDrawRPriceLevels::DrawPriceLabels(CDC* dc, const RECT* clip)
{
    using namespace drawrpricelevels;
    const CRect strip(m_rect.left, m_rect.top, m_plotRect.left, m_rect.bottom);
    CRect common;
    // Labels are drawn only if the strip left of the plot needs painting and there is a reference
    // price to centre on.
    if (!common.IntersectRect(clip, &strip) || m_referencePrice <= 0)
        return;
    kxpaint::ScopedFont font(dc, FontOf(SettingFont(kAxisFont)));
    const int centre = (m_rowCount + 1) / 2;
    const int end = m_plotRect.left - (m_decimals > 0 ? 3 : 2);
    for (int line = 0; line <= m_rowCount && size_t(line) < m_rowPrices.size(); ++line) {
        const std::string text = PriceLabelText(m_rowPrices[size_t(line)], m_priceUnit, m_decimals);
        if (text.empty())
            continue;
        // Lines count from the bottom, so those before the centre lie below the reference price
        // and get the falling colour.
        dc->SetTextColor(Colour(line < centre ? kDown : line == centre ? kLevel : kUp));
        DrawTextEndingAt(dc, text, end, m_rowLines[size_t(line)]);
    }
}

void CDrawRPriceLevels::DrawVolumeLabels(CDC* dc)
{
    using namespace drawrpricelevels;
    kxpaint::ScopedFont font(dc, FontOf(SettingFont(kAxisFont)));
    const int centre = (m_columnCount + 1) / 2;
    const int hand = m_handUnit > 0 ? m_handUnit : 1;
    // Every second line is labelled. With a maximum of 1000 and 10 columns, volumePerColumn is 200
    // and the labels read 1000, 600, 200, 200, 600, 1000, each divided by the hand unit.
    for (int i = 0; i <= m_columnCount; i += 2) {
        const bool edge = i == 0 || i == m_columnCount;
        // The distance from the centre counts as positive on both sides. The outer labels take the
        // maximum itself, free of rounding in the product.
        const double volume = edge ? m_maxVolume : std::fabs(i * m_volumePerColumn - m_maxVolume);
        char text[32];
        std::snprintf(text, sizeof text, "%ld", long(std::lround(volume / hand)));
        const CSize size = dc->GetTextExtent(text);
        const int x = m_columnLines[size_t(i)];
        CRect box(x - size.cx / 2, m_plotRect.bottom + kVolumeLabelGap, x - size.cx / 2 + size.cx,
                  m_plotRect.bottom + kVolumeLabelGap + size.cy);
        dc->SetTextColor(i == centre ? kWhite : Colour(kTopTitle));
        dc->DrawText(text, &box, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    }
}

void CDrawRPriceLevels::DrawBars(CDC* dc)
{
    using namespace drawrpricelevels;
    // Both arrays get one entry per level in the order of m_levels. With m_lastLevel they describe
    // what was painted and must be set together, as the cursor, header and hit test index them.
    m_barCentres.assign(m_levels.size(), -1);
    m_levelPrices.assign(m_levels.size(), 0);
    const int centre = m_columnLines[size_t(m_columnCount + 1) / 2];
    const auto drawBar = [&](int from, int to, int y, int colourId) {
        CRect bar(from, y - m_barThickness / 2, to, y - m_barThickness / 2 + m_barThickness);
        // A very small volume can end inside the gap at the centre, which swaps the two ends. They
        // are put in order and widened to at least one pixel, so each traded level stays visible.
        bar.NormalizeRect();
        bar.right = std::max(bar.right, bar.left + 1);
        bar.bottom = std::max(bar.bottom, bar.top + 1);
        kxpaint::ScopedNewPen pen(dc, PS_SOLID, 1, Colour(colourId));
        CBrush fill(Colour(colourId));
        kxpaint::ScopedBrush brush(dc, &fill);
        dc->Rectangle(&bar);
    };
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const PriceLevel& level = m_levels[i];
        // Without a price range there is no place to draw the bars.
        const bool placed = m_topPrice != m_bottomPrice;
        if (placed && level.bidVolume != 0) {
            const POINT end = LevelPoint(level.price, level.bidVolume, true);
            drawBar(centre + 2, end.x - 2, end.y, kDown);
        }
        if (placed && level.askVolume != 0) {
            const POINT end = LevelPoint(level.price, level.askVolume, false);
            drawBar(end.x + 2, centre - 2, end.y, kUp);
        }
        // Volume 0 is passed because only the height matters for the cursor line.
        m_barCentres[i] = LevelPoint(level.price, 0, true).y;
        m_levelPrices[i] = level.price;
    }
    m_lastLevel = int(m_levels.size()) - 1;
}

void CDrawRPriceLevels::DrawCursor(CDC* dc)
{
    using namespace drawrpricelevels;
    if (!m_cursorShown || m_barCentres.empty())
        return;
    // A new batch may have left fewer levels than the cursor's index. The array tested above is
    // not empty, so m_lastLevel is at least 0 here, as clamp requires.
    m_cursorLevel = std::clamp(m_cursorLevel, 0, m_lastLevel);
    const ColorItem* item = GetPublicData()->ColorMember(kCursorLine);
    if (!item)
        return;
    kxpaint::ScopedNewPen pen(dc, *item);
    // The line is mixed with the pixels beneath by XOR, so bars it crosses stay recognisable. The
    // old mode is restored for later drawing.
    const int oldMix = dc->SetROP2(R2_XORPEN);
    const int y = m_barCentres[size_t(m_cursorLevel)];
    dc->MoveTo(m_plotRect.left + 1, y);
    dc->LineTo(m_plotRect.right - 1, y);
    dc->SetROP2(oldMix);
}

void CDrawRPriceLevels::DrawHeader(CDC* dc)
{
    using namespace drawrpricelevels;
    // Without a band above the plot there is no room for the header.
    if (m_plotRect.top <= m_rect.top)
        return;
    const bool compact = TestFlags(kPriceLevelCompact) != 0;
    const int bandLeft = compact ? m_rect.left + 10 : m_plotRect.left;
    const int bandRight = compact ? m_rect.right : m_plotRect.right;
    const int width = bandRight - bandLeft;
    // Three equal columns: a band 300 wide starts them at 0, 100 and 200 from its left edge.
    const int columnStart[3] = {bandLeft, bandLeft + width / 3, bandLeft + 2 * width / 3};
    const char* const* captions = nullptr;
    static const char* const kCompactCaptions[3] = {"价:", "卖:", "买:"};
    static const char* const kFramedCaptions[3] = {"价位:", "买量:", "卖量:"};
    if (compact)
        captions = kCompactCaptions;
    else if (TestFlags(kPriceLevelFramed))
        captions = kFramedCaptions;
    if (captions) {
        kxpaint::ScopedFont font(dc, FontOf(SettingFont(kTableFont)));
        dc->SetTextColor(Colour(kFixedText));
        for (int k = 0; k < 3; ++k) {
            CRect box(columnStart[k], m_rect.top, columnStart[k] + width / 3, m_plotRect.top - kAxisOverhang);
            dc->DrawText(captions[k], &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        }
    }
    if (!m_cursorShown || m_levelPrices.empty())
        return;
    const int middle = (m_rect.top + m_plotRect.top - kAxisOverhang) / 2;
    // Comes from the last painted prices, while the volumes are looked up afresh in m_levels by
    // this price.
    const int32_t price = m_levelPrices[size_t(std::clamp(m_cursorLevel, 0, m_lastLevel))];
    const int32_t unit = m_priceUnit > 0 ? m_priceUnit : 1;
    // The colour compares prices cut to two decimals: with unit 1000, 12345 and 12341 both become
    // 1234 and show as unchanged.
    const auto hundredths = [unit](int32_t value) { return int64_t(double(value) / unit * 100); };
    const int64_t shown = hundredths(price), reference = hundredths(m_referencePrice);
    dc->SetTextColor(Colour(shown > reference ? kUp : shown < reference ? kDown : kLevel));
    if (m_decimals > 0) {
        kxpaint::ScopedFont font(dc, FontOf(SettingFont(kTableFont)));
        DrawTextEndingAt(dc, PriceLabelText(price, unit, m_decimals), columnStart[1] - 4, middle);
    } else {
        kxpaint::ScopedFont font(dc, FontOf(SettingFont(kAxisFont)));
        DrawTextEndingAt(dc, PriceLabelText(price, unit, 0), columnStart[1] - 2, middle);
    }
    bool found = false;
    const int index = FindLevel(price, &found);
    // Volumes are shown in whole hands; a missing hand unit counts as 1.
    const int hand = m_handUnit > 0 ? m_handUnit : 1;
    const int32_t askVolume = found ? m_levels[size_t(index)].askVolume / hand : 0;
    const int32_t bidVolume = found ? m_levels[size_t(index)].bidVolume / hand : 0;
    kxpaint::ScopedFont font(dc, FontOf(SettingFont(kAxisFont)));
    dc->SetTextColor(Colour(kUp));
    DrawTextEndingAt(dc, std::to_string(askVolume), columnStart[2] - 4, middle);
    dc->SetTextColor(Colour(kDown));
    DrawTextEndingAt(dc, std::to_string(bidVolume), bandRight - 4, middle);
}

// ---------------------------------------------------------------- input

void CDrawRPriceLevels::GetHandleRect(RECT* out, int handle, CKxView* view)
{
    using namespace drawrpricelevels;
    POINT point{};
    GetHandle(&point, handle);
    // The square is built in device units and then converted back, so a handle keeps its size on
    // the screen whatever the view's scale.
    if (view)
        view->LPtoDP(&point);
    RECT square{point.x - kHandleHalf, point.y - kHandleHalf, point.x + kHandleHalf, point.y + kHandleHalf};
    if (view)
        view->DPtoLPRect(&square);
    *out = square;
}

void CDrawRPriceLevels::SetCursor(int level, CKxView* view)
{
    // The level is stored as given; DrawCursor and DrawHeader clamp it to the levels painted.
    m_cursorLevel = level;
    m_cursorShown = true;
    RedrawSelf(view);
}

int CDrawRPriceLevels::HitTest(int x, int y, CKxView* view, BOOL selected, LPARAM)
{
    // Handles are numbered from 1, as 0 means that nothing was hit. They are tested before the
    // plot, so a handle lying over it wins.
    for (int handle = 1; handle <= GetHandleCount(); ++handle) {
        RECT square;
        GetHandleRect(&square, handle, view);
        if (x >= square.left && x <= square.right && y >= square.top && y <= square.bottom)
            return handle;
    }
    const bool inside = x >= m_rect.left && x <= m_rect.right && y >= m_rect.top && y <= m_rect.bottom;
    // In a selected object a hit inside also moves the cursor, yet the result stays 0. With a
    // single level there is nothing to choose between.
    if (!selected || !inside || m_lastLevel == 0 || m_levelPrices.size() <= size_t(m_lastLevel))
        return 0;
    const int32_t price = PointToPrice(y);
    for (int i = 0; i < m_lastLevel; ++i) {
        const int32_t upper = m_levelPrices[size_t(i)], lower = m_levelPrices[size_t(i) + 1];
        // Neighbouring levels descend, so the price lies between lower and upper. The nearer one
        // gets the cursor: between 1050 and 1030, price 1041 is 9 from the upper and 11 from the
        // lower and takes the upper. A tie goes to the lower price.
        if (lower <= price && price <= upper) {
            SetCursor(upper - price < price - lower ? i : i + 1, view);
            return 0;
        }
    }
    // Below the lowest level the cursor goes to that level. Above the highest it stays where it
    // was.
    if (price < m_levelPrices[size_t(m_lastLevel)])
        SetCursor(m_lastLevel, view);
    return 0;
}

int CDrawRPriceLevels::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    int handled = 0;
    if (m_cursorShown) {
        handled = 1;
        switch (key) {
        case VK_ESCAPE: m_cursorShown = false; break;
        case VK_END: m_cursorLevel = m_lastLevel; break;
        case VK_HOME: m_cursorLevel = 0; break;
        // Index 0 is the highest price, so up lowers the index. Both directions wrap around at the
        // ends.
        case VK_UP: m_cursorLevel = m_cursorLevel - 1 < 0 ? m_lastLevel : m_cursorLevel - 1; break;
        case VK_DOWN: m_cursorLevel = m_cursorLevel + 1 > m_lastLevel ? 0 : m_cursorLevel + 1; break;
        default: handled = 0; break;
        }
    } else if ((key == VK_UP || key == VK_DOWN) && m_lastLevel != 0) {
        // The first arrow key brings the cursor in from the far end: up starts at the lowest
        // price, down at the highest.
        m_cursorShown = true;
        m_cursorLevel = key == VK_UP ? m_lastLevel : 0;
        handled = 1;
    }
    RedrawSelf(view);
    return handled;
}

int CDrawRPriceLevels::OnMouseWheel(UINT, short delta, int x, int y)
{
    return WheelAsArrowKeys(*this, delta, x, y);
}
