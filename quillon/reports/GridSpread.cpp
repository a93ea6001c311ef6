/*
 * Builds a list of traded prices from tick records and pushes, and draws it as text and bars. A
 * tick answer clears the list and replays its records through AddTicks, Hong Kong tick pushes are
 * added on top, and real-time pushes change one level at a time through ApplyPushEntry. Each path
 * works out the volume since the previous record, books it on the level of its price and divides
 * it between inner and outer. m_arLevels owns the levels, while m_arDisplay holds raw pointers to
 * them in display order, so it must be refreshed whenever levels come or go. FillDetailRow reads
 * the display list, and the bar drawing reads back the cell text.
 */
#include "GridSpread.h"

#include "GridHost.h"
#include "GridSettings.h"
#include "GridTrendDetail.h"
#include "ReportFieldDictionary.h"

#include <DrawHelpers.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace detail_packets;
using gridsettings::Color;
using gridsettings::kFall;
using gridsettings::kRise;
using gridsettings::kVertLinePen;

namespace {
constexpr int kLevelStateFlags = 0x400000;
constexpr uint32_t kNoTickPushStyle = 0x800000;
// Level cells are addressed by field id, so the writes in FillDetailRow do not depend on where a
// column stands.
constexpr int kWriteLevel = kWriteByField | kWritePaint;
constexpr int kDefaultTradingMinutes = 240;
constexpr size_t kLevelGrowth = 100;
constexpr int kVolumeColour = 12;  // 总手;手数
constexpr float kBarBottomColour = 128;
constexpr int32_t kBarKindMask = 0x0E000000;
constexpr int32_t kTwoSidedBar = 0x08000000;
constexpr int kFieldPrice = 11066;
constexpr int kFieldVolume = 11067;
constexpr int kFieldInner = 11068;
constexpr int kFieldShare = 11069;
constexpr int kFieldOuter = 11070;

// Push entry offsets from the entry's code.
constexpr size_t kSpreadPushPrice = 44;
constexpr size_t kSpreadPushTotal = 48;
constexpr size_t kSpreadPushBuy = 56;
constexpr size_t kSpreadPushSellFutures = 64;
constexpr size_t kSpreadPushSellOther = 96;
// The saved body is the push entry from byte 32 on, so a push offset less 32 is the body offset:
// the total at 48 is saved at 16, the buy price at 56 at 24.
constexpr size_t kPushBodyAt = 32;
// Saved real-time body offsets.
constexpr size_t kBodyTotal = 16;
constexpr size_t kBodyBuy = 24;
constexpr size_t kBodySell = 64;

bool IsBarField(int field) { return field == kFieldInner || field == kFieldOuter; }

// Columns of a fixed colour show the number without its rise or fall mark.
std::string WithoutMark(const std::string& text)
{
    // At most one leading character goes: "+125" becomes "125", and an empty text passes
    // unchanged.
    return !text.empty() && (text[0] == '+' || text[0] == '-' || text[0] == ' ') ? text.substr(1) : text;
}

// Nearer the sell price: all to outer; nearer the buy price: all to inner;
// half-way: inner takes the lower half.
void SplitBySide(PriceLevel& level, int32_t volume, int32_t price, int32_t buy, int32_t sell)
{
    // The subtraction is done in 64 bits, as the difference of two 32-bit prices can exceed 32
    // bits.
    const int64_t toSell = std::llabs(static_cast<int64_t>(price) - sell);
    const int64_t toBuy = std::llabs(static_cast<int64_t>(price) - buy);
    if (toSell < toBuy) {
        level.outer += volume;
    } else if (toBuy < toSell) {
        level.inner += volume;
    } else {
        // Taking outer as the remainder keeps the sum exact for odd volumes: 5 gives 2 to inner
        // and 3 to outer. Equal buy and sell prices end here too.
        level.inner += volume / 2;
        level.outer += volume - volume / 2;
    }
}
}  // namespace

IMPLEMENT_DYNCREATE(CGridSpread, CGridTableDetailBase)

CGridSpread::CGridSpread() { SetName("[F2分价报表]"); }

CGridSpread::~CGridSpread() = default;

int CGridSpread::OnCreate(LPCREATESTRUCT create)
{
    if (CGridTableDetailBase::OnCreate(create) == -1)
        return -1;
    // The base class asks for two parts and applies its frame rule during creation, so the single
    // part is set after that call.
    SetSideBySideParts(1);
    m_nGridStyle |= kGridDrawing | kGridStretch;
    return 0;
}

void CGridSpread::OnSize(UINT type, int cx, int cy)
{
    CGridTableDetailBase::OnSize(type, cx, cy);
    const auto& isActive = GetGridHostHooks().isActiveFrame;
    // Without the hook the frame counts as active, so the pages are still rebuilt on a resize.
    const bool inActiveFrame = !isActive || isActive(GetParentChildFrame());
    if (m_bPaged && inActiveFrame && RecalcGridRect())
        SetupPages(m_nPagedRowTotal, GetAbsFocusRow());
    // Runs for every resize, paged or not, because the bar columns take whatever width the other
    // columns leave.
    AdjustBarColumns();
}

PacketBuffer CGridSpread::BuildDataRequest(int*, int serial, int* length, int, std::vector<StockCodeInfo*>* keep,
                                           PacketArray* packets, LengthArray* lengths)
{
    return BuildTickDetailRequest(*this, m_pFocusStock.get(), serial, length, keep, packets, lengths);
}

void CGridSpread::HandleCommData(const CommNotify* notify)
{
    const Answer answer = AcceptedAnswer(notify);
    if (!answer.data || !m_pFocusStock || FocusClass() == MarketType::Forex)
        return;
    const StockCode& code = m_pFocusStock->code;
    const uint16_t type = answer.Type();
    // Hong Kong securities take no volume from real-time pushes. Their trades arrive as tick
    // pushes below, and booking both would count them twice.
    if (type == kRealtimePush) {
        // A push redraws only what it changed.
        if (FocusClass() != MarketType::HongKong)
            if (const uint8_t* entry = FindRealtimeEntry(answer, code, "GridSpread"))
                ApplyPushEntry(entry, 1);
        return;
    }
    // Tick packets carry their security code at byte 8. Real-time pushes have left by now, as
    // their code stands in each entry instead.
    if (!(ReadAt<StockCode>(answer.data, 8) == code) || !IsOwnerOf(answer.data, answer.length))
        return;
    if (type == kHongKongTickPush && !(m_nGridStyle & kNoTickPushStyle)) {
        if (const TickEntry entry = FindTickEntry(answer, code, "GridSpread"); entry.count > 0)
            AddTicks(entry.records, entry.count);
    } else if (type == kTickAnswer && answer.Fits(16, 4)) {
        // The count comes from the packet, so it must be shown to fit the received length before
        // the records are walked.
        const int32_t count = ReadAt<int32_t>(answer.data, 16);
        if (!CountFits(answer, count, kAnswerDataOffset, sizeof(TickRecord), "GridSpread", __LINE__))
            return;
        // The answer is replayed from its first record, so levels that stayed would count their
        // volume twice.
        ClearLevels();
        AddTicks(reinterpret_cast<const TickRecord*>(answer.data + kAnswerDataOffset), count);
        AdjustBarColumns();
    }
    RedrawGrid();
}

void CGridSpread::ClearLevels()
{
    // Destroying the levels leaves the pointers in m_arDisplay dangling, so both lists are emptied
    // together. Resetting the sort field brings back price order.
    m_arLevels.clear();
    m_arLevels.reserve(kLevelGrowth);
    m_arDisplay.clear();
    m_nSortField = -1;
}

PriceLevel* CGridSpread::FindLevel(int32_t price)
{
    // The reversed comparison suits descending prices. With 1030, 1020 and 1010 in the list, a
    // search for 1015 stops at 1010, and the equality test then turns that into null.
    const auto at = std::lower_bound(m_arLevels.begin(), m_arLevels.end(), price,
                                     [](const std::unique_ptr<PriceLevel>& level, int32_t p) { return level->price > p; });
    return at != m_arLevels.end() && (*at)->price == price ? at->get() : nullptr;
}

void CGridSpread::InsertLevel(std::unique_ptr<PriceLevel> level)
{
    // Uses the same ordering as FindLevel, which relies on it: 1015 goes in before 1010. The
    // caller has already found that the price is not listed, which keeps prices unique.
    const auto at = std::lower_bound(
        m_arLevels.begin(), m_arLevels.end(), level->price,
        [](const std::unique_ptr<PriceLevel>& existing, int32_t p) { return existing->price > p; });
    m_arLevels.insert(at, std::move(level));
    RebuildDisplayOrder();
}

void CGridSpread::RebuildDisplayOrder()
{
    m_arDisplay.clear();
    // The pointers stay good when m_arLevels grows, since only the owning pointers move and not
    // the levels themselves.
    for (auto& level : m_arLevels)
        m_arDisplay.push_back(level.get());
    // The key function may read m_arDisplay while it is being sorted, because SortByKey collects
    // every key before it writes the new order back.
    if (m_nSortField >= 0)
        SortByKey(m_arDisplay, [&](size_t i) { return GetSortValue(*m_arDisplay[i], m_nSortField); });
}

void CGridSpread::AddTicks(const TickRecord* records, int count)
{
    // Each batch starts from a zero total, so the first record's whole volume is booked on its
    // price.
    m_nLastTotalVolume = 0;
    m_LastTick = TickRecord{};
    const uint16_t type = m_pFocusStock ? m_pFocusStock->code.marketType : 0;
    const SubMarketInfo* sub = GetSubMarketInfo(type);
    const int closeMinute = sub ? sub->totalMinutes : kDefaultTradingMinutes;
    const uint16_t marketClass = FocusClass();
    for (int i = 0; i < count; ++i) {
        const TickRecord& tick = records[i];
        if (tick.price == 0)
            continue;
        // For these two classes the volume of a record is booked as it stands. Clearing both
        // previous totals makes the differences below equal to the record's own volume.
        if (marketClass == MarketType::HongKong || marketClass == MarketType::Foreign) {
            m_LastTick.volume = 0;
            m_nLastTotalVolume = 0;
        }
        // An unchanged total means no new trade, so the record is skipped. From the closing minute
        // on, a changed price is taken as well and may list a price with no added volume.
        const bool take = tick.volume != m_LastTick.volume ||
                          (tick.minuteIndex >= closeMinute && tick.price != m_LastTick.price);
        if (!take)
            continue;
        // Totals of 100, 250, 250 and 400 book 100, 150, nothing and 150, the third record being
        // skipped above.
        const auto added = static_cast<int32_t>(tick.volume - m_nLastTotalVolume);
        PriceLevel* level = FindLevel(tick.price);
        if (level) {
            level->volume += added;
        } else {
            // If memory runs out the loop ends, and the levels built so far are kept and shown.
            auto fresh = std::unique_ptr<PriceLevel>(new (std::nothrow) PriceLevel{tick.price, added, 0, 0});
            if (!fresh) {
                ReportError("Quillon", ".\\GridSpread", 378, "malloc memory fail...");
                break;
            }
            // The address is taken before ownership moves into the list; the level itself stays
            // where it is.
            level = fresh.get();
            InsertLevel(std::move(fresh));
        }
        SplitTickVolume(*level, tick);
        // Must follow the split and the booking, as the next record is measured against this
        // total.
        m_nDayTotalAtTick = m_nLastTotalVolume = tick.volume;
    }
    // Rows are filled from the display list, so it is brought up to date, with the final volumes
    // as sort keys, before the new row count is applied.
    RebuildDisplayOrder();
    TableStateInfo state;
    state.flags = kLevelStateFlags;
    state.rows = static_cast<int>(m_arLevels.size());
    ApplyTableState(state);
}

void CGridSpread::SplitTickVolume(PriceLevel& level, const TickRecord& tick)
{
    // A total below the previous one adds nothing to either side, as the difference is cut off at
    // zero.
    const int64_t added = static_cast<int64_t>(tick.volume) - m_LastTick.volume;
    SplitBySide(level, static_cast<int32_t>(std::max<int64_t>(0, added)), tick.price, tick.buyPrice, tick.sellPrice);
    m_LastTick = tick;
    // Leaves the last tick in the saved body, so that the first push after a tick answer is
    // measured against the tick's total.
    std::memcpy(m_SavedBody.data() + kBodyBuy, &tick.buyPrice, 4);
    std::memcpy(m_SavedBody.data() + kBodySell, &tick.sellPrice, 4);
    std::memcpy(m_SavedBody.data() + kBodyTotal, &tick.volume, 4);
}

void CGridSpread::SplitPushVolume(PriceLevel& level, const uint8_t* entry)
{
    const auto code = ReadAt<StockCode>(entry, 0);
    if (MarketType::IsIndexType(code.marketType))
        return;
    const uint16_t marketClass = MarketType::ClassOf(code.marketType);
    // Futures and foreign entries hold the sell price at another offset than the remaining
    // classes.
    const bool futures = marketClass == MarketType::Futures || marketClass == MarketType::Foreign;
    const int32_t total = ReadPushField(entry, kSpreadPushTotal);
    // The previous total has to be read before the copy at the end replaces the saved body. With
    // 1200 saved and 1260 pushed, 60 is divided between the sides.
    const int32_t volume = total - ReadAt<int32_t>(m_SavedBody.data(), kBodyTotal);
    SplitBySide(level, volume, ReadPushField(entry, kSpreadPushPrice), ReadPushField(entry, kSpreadPushBuy),
                ReadPushField(entry, futures ? kSpreadPushSellFutures : kSpreadPushSellOther));
    // The copy is limited to the size of the saved body, whatever length the security's type
    // reports.
    const auto body = std::min<size_t>(m_SavedBody.size(), static_cast<size_t>(GetRealTimeDataLength(&code, 0)));
    std::memcpy(m_SavedBody.data(), entry + kPushBodyAt, body);
}

void CGridSpread::ApplyPushEntry(const uint8_t* entry, int)
{
    if (!m_pFocusStock || !entry)
        return;
    const int32_t price = ReadPushField(entry, kSpreadPushPrice);
    const auto total = static_cast<uint32_t>(ReadPushField(entry, kSpreadPushTotal));
    // The unsigned difference becomes signed again, so a total that falls from 500 to 480 gives
    // -20 and not a huge volume.
    const auto added = static_cast<int32_t>(total - m_nLastTotalVolume);
    bool inserted = false;
    if (PriceLevel* level = FindLevel(price)) {
        level->volume += added;
        SplitPushVolume(*level, entry);
        // A changed volume can move the level under the current sort. In price order its place is
        // fixed, so nothing has to be rebuilt.
        if (m_nSortField >= 0)
            RebuildDisplayOrder();
    } else {
        // A price not yet listed needs real volume to get a row. Leaving here keeps the old
        // totals, so the next push is still measured against them.
        if (added < 1)
            return;
        auto fresh = std::make_unique<PriceLevel>(PriceLevel{price, added, 0, 0});
        SplitPushVolume(*fresh, entry);
        InsertLevel(std::move(fresh));
        inserted = true;
    }
    m_nDayTotalAtTick = m_nLastTotalVolume = total;
    if (inserted) {
        const int pagesBefore = m_nPageCount;
        AppendPageRange(1);
        // The total includes the fixed rows, and OnSize passes it to SetupPages when the pages are
        // rebuilt.
        m_nPagedRowTotal = static_cast<int>(m_arLevels.size()) + m_nFixedRows;
        if (m_nPageCount != pagesBefore && pagesBefore > 0)
            return;
    }
    RefillCurrentPage();
}

int CGridSpread::FillDetailRow(int row, int recordNumber, CWnd*, int unit, int decimals, int prevClose)
{
    // Record numbers count like grid rows, so with one fixed row record 1 is the first display
    // level.
    const int index = recordNumber - m_nFixedRows;
    if (!m_pFocusStock || index < 0 || index >= static_cast<int>(m_arDisplay.size()))
        return 0;
    const PriceLevel& level = *m_arDisplay[static_cast<size_t>(index)];
    const int hand = std::max(1, GetHandUnit(m_pFocusStock->code.marketType, 0));
    // The share is taken of the sum over all levels, not of the rows on this page: 300 out of 1200
    // shows as 25.00.
    int64_t sum = 0;
    for (const auto& each : m_arLevels)
        sum += each->volume;
    SetCellString(row, kFieldPrice, FormatIntValueText(level.price, prevClose, unit, static_cast<int16_t>(decimals), 0),
                  kWriteLevel);
    SetCellString(row, kFieldVolume, FormatIntValueText(level.volume, 0, hand, 0, 0), kWriteLevel);
    // A day without volume has no shares to show.
    SetCellString(row, kFieldShare,
                  sum ? kx::Format("%4.2f  ", level.volume * 100.0 / static_cast<double>(sum)) : GetEmptyValueText(),
                  kWriteLevel);
    SetCellString(row, kFieldOuter, FormatIntValueText(level.outer, 0, hand, 0, 0), kWriteLevel);
    SetCellString(row, kFieldInner, FormatIntValueText(level.inner, 0, hand, 0, 0), kWriteLevel);
    return 1;
}

int CGridSpread::SetCellString(int row, int col, const std::string& text, int flags, const GridHighlight* highlight)
{
    // The column may arrive as a field id. A negative index means this grid has no such column,
    // and nothing is written.
    const int index = ResolveWriteColumn(col, flags);
    if (index < 0)
        return -1;
    // A data cell that already shows the text is left alone, which saves a repaint; fixed rows are
    // written regardless.
    if (row >= m_nFixedRows && GetItemText(row, index) == text)
        return row;
    // The column is resolved by now, so the field flag gives way to the index flag; otherwise the
    // index would be looked up as a field id.
    return CKxGridTable::SetCellString(row, index, text, (flags & ~(kWriteByField | kWriteMeasure)) | kWriteByIndex,
                                       highlight);
}

void CGridSpread::SetupColumns(const std::string& setName)
{
    // The old bar kind is cleared before the new one is set, since the kind fills several bits and
    // leftovers would combine into another value.
    for (const int field : {kFieldOuter, kFieldInner})
        if (int32_t* style = GetReportFieldStyle(field))
            *style = (*style & ~kBarKindMask) | kTwoSidedBar;
    // Outer stands directly left of inner. DrawCellValue relies on that order to make the bars
    // grow away from a shared edge.
    SetupFieldColumns({kFieldPrice, kFieldVolume, kFieldShare, kFieldOuter, kFieldInner}, setName);
}

double CGridSpread::GetSortValue(const PriceLevel& level, int field) const
{
    switch (field) {
    case kFieldPrice: return level.price;
    case kFieldVolume: return level.volume;
    case kFieldInner: return level.inner;
    // The divisor is the same for every level, so sorting by share gives the same order as sorting
    // by volume; a zero total yields 0 instead of a division by zero.
    case kFieldShare: return m_nDayTotalAtTick ? level.volume * 100.0 / m_nDayTotalAtTick : 0;
    case kFieldOuter: return level.outer;
    default: return 0;
    }
}

void CGridSpread::SortRecords(int field)
{
    if (m_arLevels.empty())
        return;
    // The field is remembered so that later ticks and pushes keep the chosen order.
    m_nSortField = field;
    RebuildDisplayOrder();
    RefillCurrentPage();
}

BOOL CGridSpread::CanDragSelect(int, int col)
{
    const int field = GetColumnFieldId(col);
    // The five field ids are consecutive, so one range test covers every column of this table.
    return field >= kFieldPrice && field <= kFieldOuter ? FALSE : TRUE;
}

std::array<int32_t, 4> CGridSpread::GetLevelRanges() const
{
    // Without this the extreme start values below would be returned as if they were real volumes.
    if (m_arLevels.empty())
        return {0, 0, 0, 0};
    std::array<int32_t, 4> ranges{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX};
    for (const auto& level : m_arLevels) {
        ranges[0] = std::max(ranges[0], level->inner);
        ranges[1] = std::min(ranges[1], level->inner);
        ranges[2] = std::max(ranges[2], level->outer);
        ranges[3] = std::min(ranges[3], level->outer);
    }
    return ranges;
}

bool CGridSpread::BarScale(int32_t& low, int32_t& high) const
{
    auto [maxInner, minInner, maxOuter, minOuter] = GetLevelRanges();
    if (!maxInner && !minInner && !maxOuter && !minOuter)
        return false;
    // Bars start at zero and not at the smallest level, so their lengths compare as volumes do.
    minInner = std::min(minInner, 0);
    minOuter = std::min(minOuter, 0);
    low = minInner;
    high = maxInner;
    if (maxInner == minInner && maxOuter == minOuter && maxOuter > maxInner)
        high = maxOuter;
    // Both columns share the wider of the two ranges. Inner up to 4000 and outer up to 9000 give 0
    // to 9000, which is 0 to 90 in hands of 100.
    if (static_cast<int64_t>(maxInner) - minInner < static_cast<int64_t>(maxOuter) - minOuter) {
        low = minOuter;
        high = maxOuter;
    }
    // The scale has to be in hands because DrawCellValue compares it with the cell text, which is
    // in hands. The lower limit of 1 prevents a division by zero.
    const int hand = std::max(1, m_pFocusStock ? GetHandUnit(m_pFocusStock->code.marketType, 0) : 1);
    low /= hand;
    high /= hand;
    return true;
}

BOOL CGridSpread::DrawCellText(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                               CFont* font, BOOL erase, int mode, const GridHighlight* highlight)
{
    const int field = desc ? desc->m_nFieldId : 0;
    int colour = 0;
    if (field == kFieldInner)
        colour = kFall;
    else if (field == kFieldOuter)
        colour = kRise;
    else if (field == kFieldVolume || field == kFieldShare)
        colour = kVolumeColour;
    // Header cells, printing and the remaining columns keep the inherited drawing.
    if (!colour || row < m_nFixedRows || dc->IsPrinting())
        return CGridTableDetailBase::DrawCellText(dc, row, col, rect, item, desc, font, erase, mode, highlight);
    if (erase && !m_bBackgroundLaid)
        dc->FillSolidRect(&rect, GetBackColor());
    GridSelect<CFont> selectFont(dc, font ? font : GetCellFont(row, col));
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(Color(colour));
    RECT textRect{rect.left + 2, rect.top, rect.right - 2, rect.bottom};
    dc->DrawText(WithoutMark(item.strText), &textRect, static_cast<UINT>(item.Format()) | DT_NOPREFIX);
    return TRUE;
}

BOOL CGridSpread::DrawCellValue(CDC* dc, int row, int col, RECT rect, const GridCellItem& item, ReportColumn* desc,
                                CFont* font, float largest, float smallest)
{
    const int field = desc ? desc->m_nFieldId : 0;
    if (!IsBarField(field) || row < m_nFixedRows)
        return CGridTableDetailBase::DrawCellValue(dc, row, col, rect, item, desc, font, largest, smallest);
    if (!m_bBackgroundLaid)
        dc->FillSolidRect(&rect, GetBackColor());
    int32_t low = 0;
    int32_t high = 0;
    if (!BarScale(low, high))
        return TRUE;
    const std::string& text = item.strText;
    // The bar length comes from the displayed text, so the text must stay a plain number in hands.
    const double value = std::fabs(std::atof(text.c_str()));
    if (text.empty() || value > high)
        return TRUE;
    // A value of 45 on a scale of 0 to 90 gives 0.5. A scale without extent gives 0 rather than a
    // division by zero.
    const float ratio = high > low ? static_cast<float>((value - low) / (high - low)) : 0.0f;
    const bool inner = field == kFieldInner;
    const COLORREF colour = Color(inner ? kFall : kRise);
    const int width = rect.right - rect.left;
    const int top = rect.top + 3;
    const int bottom = rect.bottom - 3;
    RECT textRect = rect;
    int barLeft = 0;
    int barRight = 0;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (inner) {
        // The number takes the right 30 percent and the bar grows rightwards from the left edge.
        // In a cell 100 wide from 0, a ratio of 0.5 draws from 3 to 38.
        const int textStart = static_cast<int>(0.7 * width);
        textRect.left = rect.left + textStart;
        format |= DT_RIGHT;
        barLeft = rect.left + 3;
        barRight = barLeft + static_cast<int>(textStart * ratio);
    } else {
        const int textEnd = static_cast<int>(0.3 * width);
        // Mirror image of the inner cell: the number stands on the left and the bar grows
        // leftwards from the right edge. In the same cell a ratio of 0.5 draws from 97 back to 65.
        textRect.right = rect.left + textEnd;
        format |= DT_LEFT;
        barRight = rect.right - 3;
        barLeft = barRight - static_cast<int>((rect.right - 3 - (rect.left + textEnd + 3)) * ratio);
    }
    {
        GridSelect<CFont> selectFont(dc, font ? font : GetCellFont(row, col));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(colour);
        dc->DrawText(WithoutMark(text), &textRect, format);
    }
    if (text != GetEmptyValueText() && barRight - barLeft >= 1)
        DrawGradient(dc, barLeft, top, barRight, bottom, 0, kBarBottomColour, colour);
    // With grid lines switched off, the edge between the two bar columns is still drawn, from
    // below the fixed rows to the bottom of the grid.
    if (!(m_nGridStyle & kGridVertLines)) {
        RECT area{};
        GetGridClientRect(&area);
        int dataTop = area.top;
        for (int fixed = 0; fixed < m_nFixedRows; ++fixed)
            dataTop += GetRowHeight(fixed);
        const int x = inner ? rect.right + 1 : rect.left;
        // The pen is declared before its selection object, so it is destroyed after it.
        CPen pen(PS_SOLID, 1, Color(kVertLinePen));
        GridSelect<CPen> selectPen(dc, &pen);
        dc->MoveTo(x, dataTop);
        dc->LineTo(x, area.bottom);
    }
    return TRUE;
}

void CGridSpread::AdjustBarColumns()
{
    // The text columns must have their final widths first, as the bar columns divide what is left.
    AutoSizeTableColumns();
    RECT area{};
    GetGridClientRect(&area);
    int others = 0;
    std::vector<int> bars;
    for (int col = 0; col < m_nCols; ++col) {
        if (IsBarField(GetColumnFieldId(col)))
            bars.push_back(col);
        else
            others += GetColumnWidth(col);
    }
    // A client width of 600 with 198 used by the other columns leaves 200 for each bar column. A
    // window too narrow gives a negative value, which is raised to 0 below.
    const int each = (area.right - area.left - others - 2) / 2;
    for (const int col : bars)
        SetColumnWidth(col, std::max(0, each));
    if (m_nGridStyle & kGridDrawing)
        RedrawGrid();
    ResetScrollBars();
}
