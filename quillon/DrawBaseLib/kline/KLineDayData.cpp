// The bars of a K-line page from their arrival to the panes: merged into a
// stock's backup, the shown records rebuilt from it (plain copy, ex-rights,
// merged bars), the main stock's records handed to the formula data source,
// the overlays reloaded and aligned, and every pane given its stock's
// records. The backup is never adjusted, so nothing is applied twice.
#include "CutTechAnalysis.h"
#include "MoveCostOptions.h"

#include <KxView.h>
#include <PublicData.h>
#include <StatementDataFile.h>

#include <KxDiskWriteData.h>
#include <LocalDataFiles.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace kxkday {

// The request code marks bars with the same bit under a constant of its own, so the two values
// must stay equal.
constexpr uint16_t kLocalRecord = 0x0800;
constexpr int32_t kMergedBarsStyle = 28749;
// These two are bits of the global option word, the ones below bits of the data source's flags.
// 0x40000 and 0x80000 occur in both with different meanings, so the words must not be mixed.
constexpr uint32_t kExRightsOn = 0x40000;
constexpr uint32_t kExRightsBackward = 0x80000;
constexpr int32_t kSourceForward = 0x20000;
constexpr int32_t kSourceBackward = 0x40000;
constexpr int32_t kSourceExRightsMask = kSourceForward | kSourceBackward;
// Includes kSourceFinanceMarks, so PrepareSourceFlags also turns the finance marks on.
constexpr int32_t kSourceAlways = 0x10000 | 0x80000;
constexpr int32_t kSourceFinanceMarks = 0x80000;
using kxmovecost::kOptionMoveCost;
constexpr int32_t kSourceDayDates = 1;
constexpr int32_t kSourceMinuteDates = 2;

// The date of the shown record at the index; none outside the records.
std::optional<int32_t> DateAt(const OverlayStock& stock, int32_t index)
{
    // A cursor index of -1 falls out here and gives no date.
    if (index < 0 || index >= stock.count || !stock.records)
        return std::nullopt;
    return stock.records[index].date;
}

// The index of the shown record of the date; -1 when none is.
int32_t IndexOfDate(const OverlayStock& stock, std::optional<int32_t> date)
{
    if (!date || !stock.records)
        return -1;
    const DayRecord* begin = stock.records.get();
    // A negative count gives an empty range, and the search then ends in -1.
    const DayRecord* end = begin + std::max(stock.count, 0);
    const DayRecord* found = std::find_if(begin, end, [date](const DayRecord& r) { return r.date == *date; });
    return found == end ? -1 : int32_t(found - begin);
}

// A record of the same date folds into the one written: the range widens;
// a local record takes the server's close, a server record the local open.
void Combine(DayRecord& written, const DayRecord& other)
{
    // Volume and amount stay those of the record already written; adding them would count the day
    // twice.
    written.high = std::max(written.high, other.high);
    written.low = std::min(written.low, other.low);
    // A local bar opening at 10 and closing at 12, met by a server bar of 11 and 13, ends as 10
    // and 13. With the server bar written first the result is the same.
    if (written.flags & kLocalRecord) {
        written.close = other.close;
    } else if (other.flags & kLocalRecord) {
        written.open = other.open;
        // The flags come along with the open, so the combined bar still counts as local if a third
        // record of that date follows.
        written.flags = other.flags;
    }
}

// Sums of a merged bar stay in their fields' range instead of wrapping.
template <typename T>
T SaturatedSum(T a, T b)
{
    // Added in 64 bits and then clamped: two int32_t values of 2,000,000,000 give 2,147,483,647,
    // not a negative number.
    const int64_t sum = int64_t(a) + int64_t(b);
    return T(std::clamp<int64_t>(sum, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Gives 1 for a rise, -1 for a fall and 0 for no change. A bar with a close of 0, the first bar
// and a bar after a zero close all count as unchanged.
int Direction(const DayRecord* records, int i)
{
    const int32_t close = records[i].close;
    if (close == 0)
        return 0;
    const int32_t reference = i > 0 && records[i - 1].close != 0 ? records[i - 1].close : close;
    // Widened before the subtraction, so neither the difference nor the product can overflow.
    const int64_t change = (int64_t(close) - reference) * 100;
    return change > 0 ? 1 : change < 0 ? -1 : 0;
}

// One mark per finance statement of the stock, keyed by its report date.
std::vector<std::vector<int32_t>> FinanceMarksOf(CKxDataSource& source, const StockCode& code)
{
    StatementDataFile statements;
    std::vector<std::vector<int32_t>> marks;
    // Without statements the list is empty, which is an ordinary result and not an error.
    if (!source.LoadFinanceStatement(code.GetCodeString(), &statements))
        return marks;
    for (int32_t i = 0; i < statements.GetCount(); ++i)
        marks.push_back({StatementKey(*statements.GetAt(i))});
    return marks;
}

// The plain copy of the local store's reader.
void PlainCopy(OverlayStock& stock, const DayDataParams& params)
{
    if (stock.count <= 0 || !stock.records)
        return;
    // The request parameters are handed over byte for byte as a HistoryBody. The assertion stops
    // the build if the sizes part; the field order must be kept equal by hand.
    HistoryBody body{};
    static_assert(sizeof body == sizeof params);
    std::memcpy(&body, &params, sizeof params);
    // The page's parameters serve overlays too, so the code is replaced by that of the stock at
    // hand.
    body.code = stock.code;
    const DataBuffer* copy = ReadLocalDataFile(stock.records.get(), stock.count, body, HistoryWhole, 0);
    // If the reader gives nothing, the shown records stay as they were.
    if (!copy || !copy->Data() || copy->Size() <= 0)
        return;
    // Size counts records, not bytes. The result is copied into a block the stock owns, and the
    // old records, which were the reader's input, are released after that.
    DayRecordArray block = AllocateDayRecords(int(copy->Size()));
    if (!block)
        return;
    std::memcpy(block.get(), copy->Data(), sizeof(DayRecord) * size_t(copy->Size()));
    stock.records = std::move(block);
    stock.count = int32_t(copy->Size());
}

void MergeByDirection(OverlayStock& stock)
{
    // Works in place: the block keeps its size and only the count shrinks.
    if (stock.count > 0 && stock.records)
        stock.count = MergeBarsByDirection(stock.records.get(), stock.count);
}

}  // namespace kxkday

// Joins neighbouring bars that move the same way and returns how many are left. Closes 10, 11, 12,
// 11, 11, 12 become four bars closing at 10, 12, 11 and 12. The second 11 is unchanged and stays
// in the falling run.
int MergeBarsByDirection(DayRecord* records, int count)
{
    if (!records || count <= 0)
        return 0;
    int written = 0;
    DayRecord run = records[0];
    // No direction yet, so the first bar that rises or falls closes the opening run, which holds
    // the first bar and any unchanged ones after it.
    int runDirection = 0;
    // A run keeps the open of its first bar and takes date and close from its last.
    auto close = [&](const DayRecord& last) {
        run.date = last.date;
        run.close = last.close;
        records[written++] = run;
    };
    DayRecord previous = records[0];
    for (int i = 1; i < count; ++i) {
        // Earlier steps have written no further than index i - 2, so the bar before this one still
        // has its own close when it is compared.
        const int direction = kxkday::Direction(records, i);
        const DayRecord bar = records[i];
        if (direction != 0 && direction != runDirection) {
            close(previous);
            run = bar;
            runDirection = direction;
        } else {
            run.high = std::max(run.high, bar.high);
            run.low = std::min(run.low, bar.low);
            run.amount = kxkday::SaturatedSum(run.amount, bar.amount);
            run.volume = kxkday::SaturatedSum(run.volume, bar.volume);
        }
        previous = bar;
    }
    // The last run has no turning bar behind it to close it. It also makes a single record come
    // back as one.
    close(previous);
    return written;
}

uint32_t CCutTechAnalysis::GetSourceOptions() const
{
    return uint32_t(GetPublicData()->m_dataSource.GetFlags());
}

uint32_t CCutTechAnalysis::GetGlobalDataOptions() const
{
    return GetPublicData()->m_dwOptions;
}

// ---------------------------------------------------------------- merge
void CCutTechAnalysis::MergeIntoBackup(OverlayStock& stock, const DayRecord* records, int n, CKxView* view,
                                       bool local, int cursorFollows)
{
    (void)local;
    if (n <= 0 || !records)
        return;
    // A count without a block is taken as no bars.
    const int old = std::max(stock.backup ? stock.backupCount : 0, 0);
    // Room for the case that no date occurs twice; the count kept below may be smaller.
    DayRecordArray block = AllocateDayRecords(n + old);
    if (!block)
        return;
    int written = 0;
    // Looks at just the last bar written, so both inputs must be in ascending date order for equal
    // dates to meet.
    auto put = [&](const DayRecord& record) {
        if (written > 0 && block[written - 1].date == record.date)
            kxkday::Combine(block[written - 1], record);
        else
            block[written++] = record;
    };
    // Backup dates 1, 2, 3 and new dates 3, 4 give four bars: the new 3 is folded into the old one
    // and 4 is appended.
    int i = 0;
    int j = 0;
    while (i < old || j < n) {
        // On equal dates the old record is written first.
        if (j >= n || (i < old && stock.backup[i].date <= records[j].date))
            put(stock.backup[i++]);
        else
            put(records[j++]);
    }
    // The old block is given up here, after the loop has read its last bar.
    stock.backup = written > 0 ? std::move(block) : nullptr;
    stock.backupCount = written;
    // Must be set before the call below, which reads it to place the cursor and to type the reply
    // for the panes.
    m_cursorFollowsData = cursorFollows;
    ApplyStockData(&stock, view ? view : m_pView, true, nullptr);
}

// ---------------------------------------------------------------- the pipeline
void CCutTechAnalysis::ApplyStockData(OverlayStock* stock, CKxView* view, bool process, const DayRecord* recalc)
{
    ApplyLoadedStock(stock, view, process, recalc, nullptr);
}

void CCutTechAnalysis::ApplyProjectedData(OverlayStock* stock, CKxView* view, bool process,
                                          const KLineReply& projected)
{
    // The projected bars go to the main stock's panes, so its data source is prepared without
    // rebuilding the records. An overlay skips this.
    if (stock && process && stock->figure && !stock->figure->TestFlags(kFigureOverlay))
        PrepareDataSource(*stock, view, true, nullptr);
    // Process is false, so the shown records are not restored from the backup on the way.
    ApplyLoadedStock(stock, view, false, nullptr, &projected);
}

// Rebuilds the loaded stock, aligns overlays to the main stock, hands records to the panes, places
// the cursor and redraws. The order matters: alignment needs the main stock's final records, and
// the panes need the aligned ones.
void CCutTechAnalysis::ApplyLoadedStock(OverlayStock* stock, CKxView* view, bool process, const DayRecord* recalc,
                                        const KLineReply* projected)
{
    if (!stock || !view)
        return;
    const bool overlayLoaded = stock->figure && stock->figure->TestFlags(kFigureOverlay);
    if (process && stock->figure) {
        if (overlayLoaded)
            ProcessOverlayData(*stock, view);
        else
            ProcessDayData(*stock, view, true, nullptr);
    }
    if (m_stocks.empty() || !m_mainStock)
        return;
    const bool inverted = m_inverseRate != 0;
    // New main bars change the dates every overlay is aligned to, so all of them are reloaded and
    // aligned again. In the other branch the loaded overlay alone has to be aligned.
    if (!overlayLoaded) {
        DayRequestParams params;
        std::memcpy(params.values, &m_request, sizeof m_request);
        for (size_t i = 1; i < m_stocks.size(); ++i) {
            OverlayStock& overlay = *m_stocks[i];
            overlay.LoadLocalHistory(&params, m_mainStock);
            overlay.AlignTo(m_mainStock);
            // An inverted page skips this handover here and below: InvertEveryStock does it at the
            // end, once the prices have been turned.
            if (!inverted)
                HandRecordsToPanes(overlay, view, nullptr);
        }
        if (!inverted)
            HandRecordsToPanes(*m_mainStock, view, projected);
        if (m_cursorMode != kCursorModeNone) {
            UpdateCursorDetail(view, nullptr);
        } else {
            if (GetPublicData()->m_dwOptions & kxkday::kOptionMoveCost)
                UpdateMoveCost(m_mainStock, m_mainStock->count - 1);
            // Without a cursor the index points to the last bar just long enough for
            // SetFigureCursors to pass it on; it goes back to -1 below.
            if (m_cursorFollowsData)
                m_cursorIndex = m_mainStock->count - 1;
        }
        if (m_cursorFollowsData && !inverted)
            SetFigureCursors(view);
        // A live quote brings a bar here. Scrolling every pane to the main figure's first visible
        // bar keeps them in step.
        if (recalc && m_mainFigure)
            ScrollPanesTo(view, m_mainFigure->GetFirstVisible());
        if (m_cursorMode == kCursorModeNone)
            m_cursorIndex = -1;
    } else {
        stock->AlignTo(m_mainStock);
        if (!inverted)
            for (const auto& each : m_stocks)
                if (each.get() != m_mainStock)
                    HandRecordsToPanes(*each, view, nullptr);
        // The main stock's panes are filled last, after those of all overlays.
        if (!inverted)
            HandRecordsToPanes(*m_mainStock, view, nullptr);
    }
    m_previousRect = m_rect;
    if (inverted)
        InvertEveryStock(view);
    view->RedrawObject(this);
}

void CCutTechAnalysis::HandRecordsToPanes(const OverlayStock& stock, CKxView* view, const KLineReply* projected)
{
    KLineReply reply;
    // A value of 0 is what OnRealtimeQuote sets around its call, so live updates reach the panes
    // as pushed data.
    reply.type = m_cursorFollowsData == 0 ? kPushedReply : 0;
    reply.count = stock.count;
    // The reply points into the stock's own records, which must not be replaced until the loop
    // below is done.
    reply.records = stock.records.get();
    // Replaces the whole reply, type included, and just for the main stock; overlays still get
    // their own records.
    if (projected && &stock == m_mainStock)
        reply = *projected;
    for (CKxBase* child : m_dataChildren)
        if (child->IsPane(int16_t(stock.number)))
            static_cast<CDrawTechKLine*>(child)->LoadReplyData(reply, view, reply.type == kPushedReply);
}

void CCutTechAnalysis::SetFigureCursors(CKxView* view)
{
    for (CKxBase* child : m_dataChildren) {
        auto* figure = static_cast<CDrawTechKLine*>(child);
        int index = m_cursorIndex;
        // A set cursor date goes before the index: each figure looks up the nearest record in its
        // own list. A figure without a list gets the page's index.
        if (m_cursorDate != -1 && figure->GetDataList())
            index = FindNearestRecord(*figure->GetDataList(), m_cursorDate, m_period);
        figure->SetCursorIndex(index, view, nullptr);
    }
}

void CCutTechAnalysis::ScrollPanesTo(CKxView* view, int first)
{
    for (CKxBase* child : m_dataChildren)
        static_cast<CDrawTechKLine*>(child)->ScrollTo(view, first);
}

void CCutTechAnalysis::InvertEveryStock(CKxView* view)
{
    CKxDataSource& source = GetPublicData()->m_dataSource;
    for (const auto& stock : m_stocks) {
        // Done before the handover, so the panes receive prices already turned.
        stock->InvertPrices(m_priceUnit);
        source.SetData(stock->records.get(), stock->count, std::max(m_volumeDivisor, 1), 0, 0, m_priceUnit,
                       m_decimals, 0, false);
        HandRecordsToPanes(*stock, view, nullptr);
    }
}

// ---------------------------------------------------------------- rebuilding the shown records
void CCutTechAnalysis::PrepareSourceFlags()
{
    using namespace kxkday;
    CKxDataSource& source = GetPublicData()->m_dataSource;
    const uint32_t options = GetPublicData()->m_dwOptions;
    // Both direction bits are cleared first, so a change of option cannot leave the two set
    // together.
    int32_t flags = source.GetFlags() & ~kSourceExRightsMask;
    // Options 0x40000 give forward, 0xC0000 give backward, and 0x80000 alone gives neither,
    // because the direction counts only while ex-rights are on.
    if (options & kExRightsOn)
        flags |= (options & kExRightsBackward) ? kSourceBackward : kSourceForward;
    source.SetFlags(flags | kSourceAlways);
}

void CCutTechAnalysis::LoadStockExtras(const OverlayStock& stock)
{
    // Fills the page's own lists, so it is meant for the main stock; ProcessOverlayData keeps an
    // overlay's ex-rights list in a local variable.
    CopyExRightListOf(&stock.code, m_exRights);
    LoadMemoIndex(&stock.code, m_memoEntries);
    CKxDataSource& source = GetPublicData()->m_dataSource;
    // PrepareSourceFlags has to run earlier, as both callers make sure, since it sets this bit in
    // the source's flags.
    if (source.GetRootFlags(kxkday::kSourceFinanceMarks))
        m_financeMarks = kxkday::FinanceMarksOf(source, stock.code);
}

void CCutTechAnalysis::SaveBackupToStore(const OverlayStock& stock) const
{
    if (!stock.backup || stock.backupCount <= 0)
        return;
    // The mark of bars read from the store is the page's own: the file gets
    // the bars as they were stored and received.
    std::vector<DayRecord> records(stock.backup.get(), stock.backup.get() + stock.backupCount);
    // Cleared on the copy, so the bars in the backup keep their mark and later merges still know
    // them as local.
    for (DayRecord& record : records)
        record.flags &= uint16_t(~kxkday::kLocalRecord);
    HistoryBody body{};
    // A copy, because the code is replaced: the page's request must not end up naming an overlay.
    DayDataParams params = m_request;
    params.code = stock.code;
    static_assert(sizeof body == sizeof params);
    std::memcpy(&body, &params, sizeof params);
    SaveAfterCloseData(&body, records.data(), int(records.size()));
}

void CCutTechAnalysis::HandToDataSource(const OverlayStock& stock)
{
    using namespace kxkday;
    CKxDataSource& source = GetPublicData()->m_dataSource;
    StockRequestRecord record;
    // The page's stock names the data; the code of the record's owner stands in when the page has
    // none.
    record.stock = m_stock ? m_stock->code : stock.code;
    source.SetStock(&record, m_period);
    // The divisor is raised to at least 1, so an unset 0 is not passed on.
    source.SetData(stock.records.get(), stock.count, std::max(m_volumeDivisor, 1), 0, 0, m_priceUnit, m_decimals, 0,
                   false);
    // A range test, which relies on the day to multi-day periods being neighbours in BarPeriod.
    const bool dayDates = m_period >= kPeriodDay && m_period <= kPeriodMultiDay;
    source.SetFlags(source.GetFlags() | (dayDates ? kSourceDayDates : kSourceMinuteDates));
}

double CCutTechAnalysis::GetTradableCapital() const
{
    const double capital = GetPublicData()->m_dataSource.GetStockInfoPercent().value;
    // Missing data is a marker value, turned into the 0 that means unknown to callers.
    return capital == kMissingData ? 0 : capital;
}

void CCutTechAnalysis::ProcessDayData(OverlayStock& stock, CKxView* view, bool full, const OverlayStock* second)
{
    (void)view;
    // Flags come before the extras, which read one of them.
    if (full && !second)
        PrepareSourceFlags();
    if (full && !second)
        LoadStockExtras(stock);
    // Count and cursor date must be taken now, as restoring the backup replaces the records they
    // describe.
    const int32_t oldCount = stock.count;
    const std::optional<int32_t> cursorDate = kxkday::DateAt(stock, m_cursorIndex);
    // Starts again from unadjusted bars, so running this twice gives the same result.
    stock.RestoreBackup();
    if (!second)
        MarkDays(nullptr, stock.records.get(), stock.count);
    // Day bars are shown as they are; other periods pass through the store's reader. Merging by
    // direction comes after it, because it has to work on the final bars.
    if (m_period != kPeriodDay)
        kxkday::PlainCopy(stock, m_request);
    if (m_mainStyle == kxkday::kMergedBarsStyle)
        kxkday::MergeByDirection(stock);
    // With the cursor at 40 and the count going from 100 to 150, the cursor goes to wherever its
    // date is now. If that date is gone, it moves to 40 + 50 = 90, and is then held to the last
    // bar.
    if (m_cursorFollowsData) {
        // New bars may come before the cursor's bar and after it: the cursor
        // stays on its bar while it is shown, else it moves with the older ones.
        if (const int32_t kept = kxkday::IndexOfDate(stock, cursorDate); kept >= 0)
            m_cursorIndex = kept;
        else if (m_cursorIndex >= 0)
            m_cursorIndex += stock.count - oldCount;
        if (m_cursorIndex >= stock.count)
            m_cursorIndex = stock.count - 1;
    }
    // Last, so the source gets the records and count after every step above.
    HandToDataSource(stock);
}

// Adjusts an overlay's bars here instead of handing them to the formula data source, which stays
// with the main stock.
void CCutTechAnalysis::ProcessOverlayData(OverlayStock& stock, CKxView* view)
{
    (void)view;
    ExRightList list;
    CopyExRightListOf(&stock.code, list);
    const int unit = GetStockPriceUnit(&stock.code);
    // The adjustment below changes records in place, so it has to start from the untouched backup
    // or it would be applied twice.
    stock.RestoreBackup();
    const int mode = GetPublicData()->m_dataSource.GetRootFlags(CKxDataSource::kFetchExRights);
    // Created on first need, because every adjusted record is given this pointer.
    if (!m_markHolders)
        m_markHolders = std::make_unique<LinkedItemArray>();
    // Each bar is adjusted before bars are joined into longer periods, since an ex-rights day may
    // fall inside a week or month.
    for (int32_t i = 0; i < stock.count; ++i)
        AdjustRecord(&stock.records[i], list, mode, unit, m_markHolders.get(), m_period);
    if (m_period >= kPeriodWeek && m_period <= kPeriodMultiDay)
        kxkday::PlainCopy(stock, m_request);
    if (m_mainStyle == kxkday::kMergedBarsStyle)
        kxkday::MergeByDirection(stock);
}

// Does what ProcessDayData does for the data source but leaves the shown records alone. The cursor
// is therefore just held to the last bar, not moved by date.
void CCutTechAnalysis::PrepareDataSource(OverlayStock& stock, CKxView* view, bool full, const OverlayStock* second)
{
    (void)view;
    if (full && !second) {
        PrepareSourceFlags();
        LoadStockExtras(stock);
    }
    if (m_cursorFollowsData && m_cursorIndex >= stock.count)
        m_cursorIndex = stock.count - 1;
    HandToDataSource(stock);
}
