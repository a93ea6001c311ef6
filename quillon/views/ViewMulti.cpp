/*
 * Divides a page into a splitter grid and drives its panes as one: ranking tables, one stock in
 * several periods, or several stocks side by side. ApplyMultiLayout stores the page item, lets the
 * current mode fill the panes, sizes them and sends the first request; answers return through
 * OnCommData, which hands them to tables by mask or to the chart cells. Ranking pages refresh by a
 * one-shot timer that an answer starts and whose tick sends the next request. The global ranking
 * list points at tables this page owns, so those pointers are cleared before the tables are
 * released. A chart cell can be of the same class as the page, and it passes keys and requests up
 * to the page that holds the grid.
 */
#include "ViewMulti.h"

#include "CombinedRanking.h"
#include "StSplitterWnd.h"
#include "ViewTablePages.h"

#include <ExchangeRecords.h>
#include <KxDrawObj.h>
#include <GridTableKeys.h>
#include <PageFrame.h>
#include <PageServices.h>
#include <KxSplitterWnd.h>
#include <LocalSessionHandle.h>
#include <PublicData.h>
#include <RequestBatch.h>
#include <StockLookups.h>
#include <StockManager.h>

#include <commlet/Commlet.h>
#include <kxplat/Archive.h>

#include <algorithm>
#include <cstring>
#include <ctime>

namespace viewmulti {

// Counted from the arrival of an answer, not from the request, because HandleRankingAnswer starts
// the timer and OnTimer stops it again.
constexpr UINT kRefreshMs = 5000;
constexpr int32_t kEventComplete = 4;
constexpr uint16_t kAllSharesMarket = 0x1141;
constexpr int32_t kTrendKind = 96;
constexpr int32_t kStockKLine = 105;
constexpr int32_t kIndexKLine = 36;
constexpr int32_t kPeriodsParameter = 0x20030;
constexpr int32_t kStocksTrendParameter = 48;
constexpr int kStocksRequestOption = 770;
constexpr int32_t kRankingCommand = 27331;
constexpr int32_t kStocksCommand = 30066;
constexpr int32_t kPeriodsCommand = 30067;
constexpr uint32_t kCellBatchFlags = 1;
// Byte position in a ranking request packet of the 16-bit option that RequestRankings copies back
// into the page item.
constexpr size_t kRankingOptionOffset = 26;

// Compares the local time in minutes since midnight with the end of the last session of the first
// submarket. With a last end of 900, 14:59 gives 899 and true, while 15:00 gives 900 and false. A
// missing record, no submarkets or no sessions all give false.
bool MarketStillOpen()
{
    // Held to the end of the function, because the record read below belongs to the shared tables.
    auto lock = LockStockTables();
    const MarketRecord* shanghai = GetMarketInfoOfType(0x1100);
    if (!shanghai || shanghai->subMarketCount <= 0)
        return false;
    int16_t closing = 0;
    for (const auto& session : shanghai->subMarkets[0].sessions) {
        // A negative start ends the session list, so closing keeps the end of the last session in
        // use, or 0 when there is none.
        if (session[0] < 0)
            break;
        closing = session[1];
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour * 60 + local.tm_min < closing;
}

// The period byte of a K-line record: 0 or above 9 reads as the daily chart.
int32_t PeriodOf(int32_t parameter)
{
    // Only the low byte counts: 0x10003 gives 3, while 0x20030 gives 48, which is above 9 and so
    // becomes 6.
    const int32_t period = parameter & 0xFF;
    return period == 0 || period > 9 ? 6 : period;
}

// Adds one cell's request to a batch shared by the page's cells. Packets and lengths grow
// together, so equal indexes belong together; receivers has no such pairing, since a stock is
// added even when the chart made no packet.
void CollectCellRequest(CViewCutPage* cell, int serial, int option, PacketArray& packets, LengthArray& lengths,
                        CodeArray& receivers)
{
    CKxBase* main = cell ? cell->GetMainObject() : nullptr;
    if (!main)
        return;
    int16_t length = 0;
    PacketBuffer packet = main->MakeRequest(serial, &length, option, 0, &packets, &lengths);
    if (packet && length > 0) {
        packets.push_back(std::move(packet));
        lengths.push_back(length);
    }
    // The batch may go out after the cell is gone: it keeps the stock
    // table's record, never the chart object's own copy.
    if (const StockCodeInfo* stock = main->GetStock())
        if (StockCodeInfo* shared = ::GetStock(&stock->code, false))
            receivers.push_back(shared);
}

constexpr int32_t kTechPageType = -1;

// The key for the active frame's current page when that page is not the
// frame's active view: the page is activated and handles it. False when
// there is no such page.
bool PassKeyToCurrentPage(UINT key)
{
    CPageFrame* frame = CViewCutPage::ActivePageFrame();
    auto* page = frame ? dynamic_cast<CKxBaseView*>(frame->GetCurrentCutPage()) : nullptr;
    // The active view is refused here so that its caller goes on to the ordinary key handling
    // instead of sending the key round again.
    if (!page || !::IsWindow(page->GetSafeHwnd()) || page == frame->GetActiveView())
        return false;
    frame->ActivateView(page, TRUE);
    page->SetFocus();
    page->HandleKey(key, 0, 0xFFFF);
    return true;
}

constexpr uint32_t kExRightsOn = 0x40000;
constexpr uint32_t kExRightsBackward = 0x80000;
// These bits belong to the data source's flags, a separate word from the display options: 0x40000
// means backward here but "on" among the options, so the two sets must not be mixed.
constexpr int32_t kSourceForward = 0x20000;
constexpr int32_t kSourceBackward = 0x40000;

// What an ex-rights command does to the option word and the data source.
struct ExRightsChange {
    uint32_t setOptions;
    uint32_t clearOptions;
    int32_t setSource;
    int32_t clearSource;
};

// Fills change for the three ex-rights commands; for another command it returns false and leaves
// change as it was. It only computes the bits, and ApplyExRightsToCells writes them.
bool ExRightsChangeFor(UINT command, uint32_t options, ExRightsChange& change)
{
    constexpr ExRightsChange kOff{0, kExRightsOn | kExRightsBackward, 0, kSourceForward | kSourceBackward};
    switch (command) {
    case 30135: {
        // This command is a toggle for the forward mode. Options holding only 0x40000 of the two
        // bits are switched off; with 0xC0000, the backward mode, the command goes to forward by
        // clearing 0x80000 and keeping 0x40000.
        const bool forwardOn = (options & kExRightsOn) && !(options & kExRightsBackward);
        change = forwardOn ? kOff : ExRightsChange{kExRightsOn, kExRightsBackward, kSourceForward, kSourceBackward};
        return true;
    }
    // Not a toggle: repeating the command leaves the backward mode on.
    case 30136: change = {kExRightsOn | kExRightsBackward, 0, kSourceBackward, kSourceForward}; return true;
    case 30138: change = kOff; return true;
    default: return false;
    }
}

// A cell loads its data again in the ex-rights mode the display options
// now name.
void ApplyExRightsMode(CKxView* view, const StockCodeInfo* stock)
{
    if (view && stock)
        view->RequestAll();
}

}  // namespace viewmulti

IMPLEMENT_DYNCREATE(CViewMulti, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewMulti, CViewCutPage)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_msgQuorParentMsg, &CViewMulti::OnParentMessage)
END_MESSAGE_MAP()

CViewMulti::CViewMulti() = default;
CViewMulti::~CViewMulti() = default;

// Returns the test by reference, so assigning to the result replaces it for all pages of this
// class. HandleRankingAnswer asks it whether to go on refreshing.
std::function<bool()>& CViewMulti::MarketOpenTest()
{
    static std::function<bool()> test = viewmulti::MarketStillOpen;
    return test;
}

// The multi-chart state goes first, while the window still exists for KillTimer and before the
// panes it refers to are destroyed.
void CViewMulti::OnDestroy()
{
    // The cut page's destruction removes the objects and the grid.
    PrepareMultiLayout();
    CViewCutPage::OnDestroy();
}

// Clears only the global entries that point at this page's tables, leaving those of another
// ranking page alone. The entries must be cleared before m_rankingTables, or RequestRankings and
// FindRankingTable would follow pointers to released tables.
void CViewMulti::ReleaseRankingTables()
{
    for (CombinedRankingItem& ranking : CombinedRankingTable())
        for (const auto& table : m_rankingTables)
            if (ranking.table == table.get())
                ranking.table = nullptr;
    m_rankingTables.clear();
}

bool CViewMulti::OwnsRankingTable(const CQuorGridTableSpe* table) const
{
    return std::any_of(m_rankingTables.begin(), m_rankingTables.end(),
                       [table](const auto& owned) { return owned.get() == table; });
}

// Drops what the current mode holds; it goes by m_nMultiMode, so it has to run before the mode
// changes. A ranking page gives up its timer and tables, while the other modes only forget their
// cells, which are plain pointers to panes of the grid.
void CViewMulti::PrepareMultiLayout()
{
    if (m_nMultiMode == kMultiRanking) {
        if (m_nRefreshTimer && GetSafeHwnd())
            KillTimer(m_nRefreshTimer);
        // Zeroed even when there was no window to kill the timer on, since a nonzero id keeps
        // HandleRankingAnswer from starting a new one.
        m_nRefreshTimer = 0;
        ReleaseRankingTables();
        return;
    }
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_nFirstCode = 0;
}

// Wraps past the end of the list: with 7 codes, index 9 gives entry 2. A negative index keeps its
// sign under % and gives null unless it is a multiple of the count. An empty list also gives null,
// with 1 as the divisor to avoid dividing by zero.
StockCodeInfo* CViewMulti::GetCodeAt(int index) const
{
    const int count = static_cast<int>(m_Codes.size());
    const int at = index % (count > 0 ? count : 1);
    return at >= 0 && at < count ? m_Codes[static_cast<size_t>(at)] : nullptr;
}

// A match can still return null, when no table is attached to that entry; index is set even then,
// but stays untouched when no entry has the mask.
CQuorGridTableSpe* CViewMulti::FindRankingTable(uint16_t mask, int* index) const
{
    CombinedRankingArray& table = CombinedRankingTable();
    for (size_t k = 0; k < table.size(); ++k) {
        if (table[k].mask != mask)
            continue;
        if (index)
            *index = static_cast<int>(k);
        return table[k].table;
    }
    return nullptr;
}

// Pairs panes with entries of the global ranking list in row order: in a grid of 3 columns, row 1,
// column 2 takes entry 5. Panes past the end of the list, or of another class, are passed over.
void CViewMulti::LayoutRankings(CPageFrame* frame)
{
    m_nRankingMarket = m_pageItem.code.marketType;
    m_Codes.clear();
    // State 1 marks a fresh layout: the first complete answer then starts the refresh timer even
    // when the market test says closed.
    m_nRefreshState = 1;
    const int columns = m_pSplitter->GetColumnCount();
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        for (int col = 0; col < columns; ++col) {
            auto* table = dynamic_cast<CQuorGridTableSpe*>(m_pSplitter->GetPaneAt(row, col));
            const size_t k = static_cast<size_t>(row * columns + col);
            if (!table || k >= CombinedRankingTable().size())
                continue;
            // A layout again over the same grid (another market's number on
            // this page) keeps the panes: each is owned once.
            if (!OwnsRankingTable(table))
                m_rankingTables.emplace_back(table);
            table->SetRankingItem(&CombinedRankingTable()[k]);
            TableStateInfo state;
            state.flags = TableStateInfo::kNewColumnSet;
            state.fixedColumns = 1;
            table->ApplyTableState(state);
            if (k == 0 && frame)
                frame->SetFocusView(table);
            table->ShowPageItem(m_pageItem, 0);
        }
}

// Shows one stock in every cell: the first cell as a trend chart, the following ones as K-lines of
// successive periods. Without codes it leaves m_cells empty, which ApplyMultiLayout takes as
// nothing to request.
void CViewMulti::LayoutPeriods(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes)
{
    m_cells.clear();
    m_Codes.clear();
    m_nFirstCode = 0;
    const std::vector<StockCodeInfo*> shown = CodesToShow(frame, codes);
    if (shown.empty())
        return;
    SetCodeList(::GetStock(&m_pageItem.code, false), &shown, -1);
    PageItem record = m_pageItem;
    record.value0 = viewmulti::kTrendKind;
    record.value1 = viewmulti::kPeriodsParameter;
    int period = 2;
    const int columns = m_pSplitter->GetColumnCount();
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        for (int col = 0; col < columns; ++col) {
            auto* cell = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPaneAt(row, col));
            if (!cell)
                continue;
            const PageItem copy = record;
            cell->ShowStockPage(&copy, true, false, 0, 0, false);
            // From here on record describes the next cell, not the one just shown. After the first
            // cell it becomes a K-line with value1 0x10002; after each later cell NextPeriod moves
            // the period on.
            if (m_cells.empty()) {
                if (frame) {
                    frame->SetFocusView(cell);
                    frame->ActivateView(cell, TRUE);
                }
                record.value0 = viewmulti::kStockKLine;
            } else {
                period = NextPeriod(period);
            }
            record.value1 = 0x10000 + static_cast<uint16_t>(period);
            m_cells.push_back(cell);
        }
}

// A list given by the caller wins. A null or empty one, as RelayoutAfterLoad passes, means the
// stocks are collected from the frame, and without a frame the result is empty.
std::vector<StockCodeInfo*> CViewMulti::CodesToShow(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes)
{
    if (codes && !codes->empty())
        return *codes;
    std::vector<StockCodeInfo*> listed;
    int count = 0;
    if (frame)
        frame->CollectStocks(&m_pageItem, count, &listed, nullptr);
    return listed;
}

// Gives each cell its own stock, beginning with the page's stock if the list has it and otherwise
// with the first entry. The codes wrap round: 5 codes starting at entry 3 fill a grid of 2 by 2
// with entries 3, 4, 0 and 1.
void CViewMulti::LayoutStocks(CPageFrame* frame, const std::vector<StockCodeInfo*>* codes)
{
    m_cells.clear();
    m_nFirstCode = 0;
    m_Codes = CodesToShow(frame, codes);
    if (m_Codes.empty())
        return;
    int start = 0;
    if (m_pageItem.code.code[0] != '\0')
        for (size_t i = 0; i < m_Codes.size(); ++i)
            if (m_Codes[i] && IsSameStockCode(&m_Codes[i]->code, &m_pageItem.code)) {
                start = static_cast<int>(i);
                // Kept because Serialize writes this stock, and a reloaded page starts its cells
                // from it.
                m_CurrentStock.CopyFrom(m_Codes[i]);
                break;
            }
    PageItem record = m_pageItem;
    // A K-line page keeps its chart kind and period, so 0x10003 becomes 0x20003; other kinds are
    // shown as trend charts.
    if (record.value0 == viewmulti::kStockKLine || record.value0 == viewmulti::kIndexKLine) {
        record.value1 = 0x20000 + viewmulti::PeriodOf(record.value1);
    } else {
        record.value0 = viewmulti::kTrendKind;
        record.value1 = viewmulti::kStocksTrendParameter;
    }
    m_nFirstCode = start;
    const int columns = m_pSplitter->GetColumnCount();
    for (int row = 0; row < m_pSplitter->GetRowCount(); ++row)
        for (int col = 0; col < columns; ++col) {
            // Stops before a stock would appear twice: with 3 codes in a grid of 2 by 2 the fourth
            // pane is not filled and does not join m_cells, so paging and requests leave it out.
            if (m_cells.size() >= m_Codes.size())
                return;
            auto* cell = dynamic_cast<CViewCutPage*>(m_pSplitter->GetPaneAt(row, col));
            const StockCodeInfo* stock = GetCodeAt(start + row * columns + col);
            if (!cell)
                continue;
            if (stock) {
                record.code = stock->code;
                const PageItem copy = record;
                cell->ShowStockPage(&copy, true, false, 0, 0, false);
            }
            if (m_cells.empty() && frame) {
                frame->SetFocusView(cell);
                frame->ActivateView(cell, TRUE);
            }
            // A cell whose list entry is null is still recorded, so that later positions in
            // m_cells keep matching positions in the code list.
            m_cells.push_back(cell);
        }
}

// Expects m_nMultiMode and the splitter to be set already; without an item or a splitter it does
// nothing. The page item is stored first because the layout functions read it. The request comes
// after the sizing, and only when the mode found something to show.
void CViewMulti::ApplyMultiLayout(int, const PageItem* item, const std::vector<StockCodeInfo*>* codes)
{
    if (!item || !m_pSplitter)
        return;
    SetPageItem(item);
    // The cells belong to this view's frame, which may not be active yet
    // while the page opens.
    CPageFrame* frame = GetParentChildFrame();
    bool filled = true;
    switch (m_nMultiMode) {
    case kMultiRanking: LayoutRankings(frame); break;
    case kMultiPeriods: LayoutPeriods(frame, codes); filled = !m_cells.empty(); break;
    case kMultiStocks: LayoutStocks(frame, codes); filled = !m_Codes.empty(); break;
    default: filled = false; break;
    }
    SizeCells();
    MoveMainObject(CRect(), -1);
    if (filled)
        RequestAll();
    UpdateCaption(0);
}

// Returns the table attached to the first ranking entry to stand for the whole grid, or null when
// the layout fails.
CKxGridTable* CViewMulti::CreateMultiTable(UINT id, const PageItem& item)
{
    if (!LayoutMultiChart(this, RUNTIME_CLASS(CQuorGridTableSpe), static_cast<int>(id), &item, nullptr))
        return nullptr;
    return FindRankingTable(CombinedRankingTable().front().mask, nullptr);
}

// Shares the client area equally among the panes and moves the splitter over it. Integer division
// drops the remainder: 1000 pixels over 3 columns give 333 each. The caller must have checked
// m_pSplitter.
void CViewMulti::SizeCells()
{
    CRect area;
    GetClientArea(&area);
    // Panes and windows are sized in device units, so the logical client area is converted first.
    LPtoDPRect(&area);
    // At least 1, because the counts are used as divisors below.
    const int rows = std::max(1, m_pSplitter->GetRowCount());
    const int columns = std::max(1, m_pSplitter->GetColumnCount());
    for (int row = 0; row < rows; ++row)
        m_pSplitter->SetRowInfo(row, area.Height() / rows, 0);
    for (int col = 0; col < columns; ++col)
        m_pSplitter->SetColumnInfo(col, area.Width() / columns, 0);
    m_pSplitter->RecalcLayout();
    m_pSplitter->MoveWindow(&area);
}

// On a page with a grid, rect and mode are ignored and the panes share the whole client area
// again, without moving the splitter itself. A view without a grid moves its single chart as the
// base class does.
void CViewMulti::MoveMainObject(RECT rect, int mode)
{
    if (!HasSplitter()) {
        CViewCutPage::MoveMainObject(rect, mode);
        return;
    }
    CRect area;
    GetClientArea(&area);
    LPtoDPRect(&area);
    const int rows = std::max(1, m_pSplitter->GetRowCount());
    const int columns = std::max(1, m_pSplitter->GetColumnCount());
    for (int row = 0; row < rows; ++row)
        m_pSplitter->SetRowInfo(row, area.Height() / rows, 0);
    for (int col = 0; col < columns; ++col)
        m_pSplitter->SetColumnInfo(col, area.Width() / columns, 0);
    m_pSplitter->RecalcLayout();
}

// Goes up from a cell through the splitter to the page holding it. Null means this view is not a
// cell of a multi-chart page.
CViewMulti* CViewMulti::OwnerPage() const
{
    CWnd* splitter = GetParent();
    CWnd* page = splitter ? splitter->GetParent() : nullptr;
    auto* owner = dynamic_cast<CViewMulti*>(page);
    return owner != this ? owner : nullptr;
}

// Sends a single request for the whole grid, built by the first attached table that yields a
// packet. HandleRankingAnswer later divides the answer among the tables, so the others ask for
// nothing themselves.
void CViewMulti::RequestRankings()
{
    const int serial = AdvanceRequestSerial(1);
    for (CombinedRankingItem& ranking : CombinedRankingTable()) {
        if (!ranking.table)
            continue;
        int length = 0;
        PacketBuffer packet =
            ranking.table->BuildDataRequest(nullptr, serial, &length, m_nRankingMarket, nullptr, nullptr, nullptr);
        if (!packet || length <= 0)
            continue;
        int16_t option = 0;
        std::memcpy(&option, packet.get() + viewmulti::kRankingOptionOffset, sizeof option);
        // The low byte of the packet's option goes into the top byte of value1 and the rest stays:
        // option 3 turns 0x00020030 into 0x03020030.
        m_pageItem.value1 = (m_pageItem.value1 & 0x00FFFFFF) | (static_cast<int32_t>(option & 0xFF) << 24);
        PacketArray packets;
        LengthArray lengths;
        packets.push_back(std::move(packet));
        lengths.push_back(static_cast<int16_t>(length));
        SendRequests(serial, packets, lengths, CodeArray(), m_nRefreshState);
        return;
    }
}

// Puts the requests of all cells under one serial and sends them as one batch. The option passed
// to each chart differs between the stocks and periods modes.
void CViewMulti::RequestCells()
{
    const int serial = AdvanceRequestSerial(1);
    const int option = m_nMultiMode == kMultiStocks ? viewmulti::kStocksRequestOption : 0;
    PacketArray packets;
    LengthArray lengths;
    CodeArray receivers;
    for (CViewCutPage* cell : m_cells)
        viewmulti::CollectCellRequest(cell, serial, option, packets, lengths, receivers);
    SendRequests(serial, packets, lengths, receivers, viewmulti::kCellBatchFlags);
}

// The mode decides who asks: one ranking table, the base class, or all cells together.
void CViewMulti::RequestAll()
{
    if (m_nMultiMode == kMultiRanking) {
        RequestRankings();
        return;
    }
    if (m_nMultiMode != kMultiStocks && m_nMultiMode != kMultiPeriods) {
        CViewCutPage::RequestAll();
        m_nRefreshState = 1;
        return;
    }
    // In these modes a view without a grid may be a cell. It hands the request to the page above,
    // so the cells load as one batch; with no such page it loads like a single chart.
    if (!HasSplitter()) {
        if (CViewMulti* owner = OwnerPage())
            owner->RequestAll();
        else
            CViewCutPage::RequestAll();
        return;
    }
    RequestCells();
}

// Checks an answer, gives each table its part and decides about the next refresh. Short answers
// are dropped before the header is copied.
void CViewMulti::HandleRankingAnswer(const CommNotify& notify)
{
    const auto* answer = static_cast<const uint8_t*>(notify.data);
    const size_t length = notify.currentLength > 0 ? static_cast<size_t>(notify.currentLength) : 0;
    if (!answer || length < sizeof(CombinedRankingAnswerHead) || !GetDataModeSwitch())
        return;
    CombinedRankingAnswerHead head;
    std::memcpy(&head, answer, sizeof head);
    // Only the low byte of the current serial is compared: serial 0x105 matches index 5. An answer
    // to the previous request therefore no longer fits. Read as signed, a mask of 0 or one with
    // its top bit set, such as 0x8001, is refused too.
    if (head.header.index != static_cast<uint8_t>(AdvanceRequestSerial(0)) ||
        head.header.type != kCombinedRankingType || static_cast<int16_t>(head.mask) <= 0)
        return;
    SetQuickRankingNames(answer, length);
    // Each table gets the header and its own records; a count of none or
    // an answer shorter than its count says gives no part at all.
    for (const std::vector<uint8_t>& part : SplitRankingAnswer(answer, length)) {
        CombinedRankingAnswerHead own;
        std::memcpy(&own, part.data(), sizeof own);
        // A part whose mask has no attached table is passed over, as when a pane is not filled.
        if (CQuorGridTableSpe* table = FindRankingTable(own.mask, nullptr))
            table->FillRankingAnswer(part.data(), part.size());
    }
    if (!(head.mask & 0x100) || !ActivePageFrame() || IsMainSessionNotify(&notify))
        return;
    // One refresh follows a fresh layout whatever the time; after that state is 2 and the timer
    // starts again only while the market test holds. A running timer is left alone, so several
    // answers do not stack up timers.
    if ((m_nRefreshState == 1 || MarketOpenTest()()) && !m_nRefreshTimer)
        m_nRefreshTimer = SetTimer(reinterpret_cast<UINT_PTR>(this), viewmulti::kRefreshMs, nullptr);
    m_nRefreshState = 2;
}

// In the chart modes every cell is offered the same notification. A ranking page takes only
// completed ones that carry data.
LRESULT CViewMulti::OnCommData(WPARAM, LPARAM lParam)
{
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (m_nMultiMode != kMultiRanking) {
        for (CViewCutPage* cell : m_cells)
            cell->HandlePageData(0, notify);
        return 0;
    }
    if (notify && notify->event == viewmulti::kEventComplete && notify->data)
        HandleRankingAnswer(*notify);
    return 0;
}

bool CViewMulti::IsFrameActive() const
{
    CPageFrame* frame = GetParentChildFrame();
    return frame && frame == ActivePageFrame();
}

void CViewMulti::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nRefreshTimer || m_nRefreshTimer == 0)
        return;
    // The timer is left running here, so a ranking page in the background sends nothing but takes
    // up its refresh at the first tick after its frame is active again.
    if (!IsFrameActive() || m_nMultiMode != kMultiRanking)
        return;
    // Stopped and zeroed before the request, because HandleRankingAnswer starts the next timer
    // only when the id is 0.
    KillTimer(m_nRefreshTimer);
    m_nRefreshTimer = 0;
    RequestAll();
}

// On a ranking page in the active frame, the first size message only arms the flag and later ones
// request data. A size message while the frame is inactive disarms it, so the first one after that
// is again not answered with a request.
void CViewMulti::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    if (m_nMultiMode != kMultiRanking || !HasSplitter())
        return;
    if (!IsFrameActive()) {
        m_bSizeRequestArmed = 0;
        return;
    }
    if (m_bSizeRequestArmed)
        RequestAll();
    else
        m_bSizeRequestArmed = 1;
}

void CViewMulti::GetCaptionText(std::string& text)
{
    switch (m_nMultiMode) {
    case kMultiRanking:
        text = (m_nRankingMarket == viewmulti::kAllSharesMarket ? std::string("A股") : GetCodeTypeName(&m_pageItem)) +
               "综合排名";
        break;
    case kMultiStocks: text = "多股票组合"; break;
    case kMultiPeriods: text = "多周期组合"; break;
    default: text = "多图组合"; break;
    }
}

// ---------------------------------------------------------------- keys

void CViewMulti::ShowCodesFrom(int first)
{
    if (m_nMultiMode != kMultiStocks)
        return;
    for (size_t i = 0; i < m_cells.size(); ++i)
        if (const StockCodeInfo* stock = GetCodeAt(first + static_cast<int>(i))) {
            PageItem record = *m_cells[i]->GetPageItem();
            m_cells[i]->ShowStock(stock, 0, &record, nullptr);
            record.code = stock->code;
            m_cells[i]->ShowStockPage(&record, true, false, 0, 0, false);
        }
}

void CViewMulti::ShowStockInCells(const StockCodeInfo* stock)
{
    if (!stock)
        return;
    for (CViewCutPage* cell : m_cells) {
        PageItem record = *cell->GetPageItem();
        record.code = stock->code;
        cell->ShowStockPage(&record, true, false, 0, 0, false);
    }
    // Kept in step with the cells, because StepCodes takes the next stock relative to this code.
    m_pageItem.code = stock->code;
}

// Returns 1 when the key was used and 0 when the sender should go on with it. In the periods mode
// all cells show one stock, so the page keys change that stock; in the other modes they move a
// window over the code list.
int CViewMulti::StepCodes(UINT key)
{
    const int shown = static_cast<int>(m_cells.size());
    const int total = static_cast<int>(m_Codes.size());
    if (m_nMultiMode == kMultiPeriods) {
        if (key != VK_PRIOR && key != VK_NEXT)
            return 0;
        ShowStockInCells(StepCode(::GetStock(&m_pageItem.code, false), key == VK_NEXT));
    } else {
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
            // With every code already visible the key counts as used, but nothing moves and no
            // data is requested.
            if (total <= shown)
                return 1;
            // Adding total keeps the backward step from going negative. With 10 codes, 4 cells and
            // first code 2, Page Down gives 6 and Page Up gives 8.
            m_nFirstCode = key == VK_NEXT ? (m_nFirstCode + shown) % total : (m_nFirstCode - shown + total) % total;
            ShowCodesFrom(m_nFirstCode);
            break;
        // With 10 codes and 4 cells this shows 6 to 9; a list shorter than the grid starts at 0.
        case VK_END: ShowCodesFrom(std::max(total - shown, 0)); break;
        case VK_HOME: ShowCodesFrom(0); break;
        default: return 0;
        }
    }
    RequestAll();
    return 1;
}

// Receives keys that a cell passed up from its OnKeyDown and applies them to the whole grid. A
// result of 1 tells the cell that the key is done, 0 lets it continue by itself. The record lives
// on the sender's stack and must not be kept after returning.
LRESULT CViewMulti::OnParentMessage(WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const ParentKeyRecord*>(lParam);
    if (reinterpret_cast<CWnd*>(wParam) == this || !record || record->words[1] != WM_KEYDOWN)
        return 0;
    const UINT key = static_cast<UINT>(record->words[2]);
    // Word 3 holds the repeat count in its low half and the flags in its high half: 0x014D0001 is
    // repeat 1 with flags 0x14D. The packing is done in OnKeyDown and must match.
    const auto repeat = static_cast<UINT>(record->words[3] & 0xFFFF);
    const auto flags = static_cast<UINT>((static_cast<uint32_t>(record->words[3]) >> 16) & 0xFFFF);
    if (key == VK_ESCAPE) {
        StepBack(1);
        return 1;
    }
    if (key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME)
        return StepCodes(key);
    if (m_nMultiMode == kMultiPeriods)
        return 0;
    if (key != VK_UP && key != VK_DOWN && key != VK_F5 && key != VK_F8)
        return 0;
    for (CViewCutPage* cell : m_cells) {
        int changed = 0;
        if (key == VK_F5)
            changed = cell->OnHotKeyToggleTrendDaily(nullptr);
        else if (key == VK_F8)
            changed = cell->OnHotKeyNextPeriod(nullptr, repeat, repeat);
        else if (CKxBase* main = cell->GetMainObject())
            main->OnKeyInput(key, repeat, flags);
        // The period and chart keys report a change and need the cell shown anew; Up and Down go
        // straight to the chart object and leave changed at 0. The data for all cells is requested
        // once after the loop.
        if (changed)
            cell->ShowStockPage(cell->GetPageItem(), true, true, 0, 0, false);
    }
    RequestAll();
    return 1;
}

// Lets the same code run in a cell or in the page: a cell gets the list of the page that holds it,
// a page gets its own.
const std::vector<CViewCutPage*>& CViewMulti::PageCells() const
{
    const CViewMulti* page = OwnerPage();
    return page ? page->m_cells : m_cells;
}

// Puts a stock chosen through the wizard into every cell of a periods page. Text of one or two
// characters, or F10, does not name a stock here and goes to the basic key handling.
void CViewMulti::ShowWizardStockInPeriods(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CPageFrame* frame = GetParentChildFrame();
    auto* current = frame ? dynamic_cast<CKxView*>(frame->GetCurrentCutPage()) : nullptr;
    if (!current || !current->GetPageItem())
        return;
    const size_t typed = ForwardedWizardText().size();
    if (typed == 1 || typed == 2 || nChar == VK_F10) {
        CKxBaseView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const StockCodeInfo* stock = ForwardedWizardStock();
    if (!stock)
        return;
    for (CViewCutPage* cell : PageCells())
        if (auto* main = dynamic_cast<CKxDrawObj*>(cell->GetMainObject()))
            main->ChangeStock(stock, nullptr);
    auto* page = dynamic_cast<CViewCutPage*>(GetCutPage());
    if (!page)
        return;
    // The charts already have the new stock; now the page gives up its old code list and takes the
    // code into its own item before requesting data.
    page->FreeCodeList();
    PageItem record = *page->GetPageItem();
    record.code = stock->code;
    page->SetPageItem(&record);
    page->RequestAll();
}

// Asks a second time when the first attempt yields no frame. Callers must still expect null, also
// when the frame's current page is of another class.
CViewCutPage* CViewMulti::OpenTechnicalPage() const
{
    CPageFrame* tech = OpenPageByType(viewmulti::kTechPageType, TRUE);
    if (!tech)
        tech = OpenPageByType(viewmulti::kTechPageType, TRUE);
    return tech ? dynamic_cast<CViewCutPage*>(tech->GetCurrentCutPage()) : nullptr;
}

// The order of the tests matters: forwarded keys, then keys for the focused pane, then the page
// above through the splitter, and only after that the handling in this view. The later branches
// see a key only if the page did not take it.
void CViewMulti::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsForwardedKey(nRepCnt, nFlags)) {
        if (m_nMultiMode == kMultiPeriods)
            ShowWizardStockInPeriods(nChar, nRepCnt, nFlags);
        else
            CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    CPageFrame* frame = ActivePageFrame();
    CWnd* focus = frame ? frame->GetFocusView() : nullptr;
    // On a ranking page the frame may have no focus view although a table has the focus, so the
    // table is looked up before the key is given up.
    if (!focus && frame)
        focus = FocusRankingTable();
    if (!focus)
        return;
    if (m_nMultiMode == kMultiRanking || (m_nMultiMode == kMultiPeriods && nChar == VK_F5)) {
        focus->SetFocus();
        // Without this test a view that is itself the focus would keep sending the key to itself.
        if (focus != this)
            focus->SendMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags));
        return;
    }
    if (m_nMultiMode == kMultiPeriods && nChar == VK_F8) {
        HandleKey(nChar, nRepCnt, nFlags);
        return;
    }
    if (auto* splitter = dynamic_cast<CKxSplitterWnd*>(GetParent())) {
        ParentKeyRecord record;
        record.words[1] = WM_KEYDOWN;
        record.words[2] = static_cast<int32_t>(nChar);
        record.words[3] = static_cast<int32_t>((nRepCnt & 0xFFFF) | ((nFlags & 0xFFFF) << 16));
        // SendMessage returns only after the key has been handled, so the local record stays valid
        // for the receiver.
        if (splitter->SendMessage(g_msgQuorParentMsg, reinterpret_cast<WPARAM>(this),
                                  reinterpret_cast<LPARAM>(&record)))
            return;
    }
    if (nChar == VK_RETURN) {
        // Enter acts as a double click on the focused pane; for a chart cell that ends in
        // OnLButtonDblClk, with VK_RETURN in place of the mouse flags.
        focus->SendMessage(WM_LBUTTONDBLCLK, VK_RETURN, 0);
        return;
    }
    if (nChar == VK_F5 && m_nMultiMode == kMultiStocks) {
        if (OnHotKeyToggleTrendDaily(nullptr)) {
            ShowStockPage(GetPageItem(), true, true, 0, 0, false);
            MoveMainObject(CRect(), -1);
        }
        return;
    }
    if ((nChar == VK_F3 || nChar == VK_F4) && m_nMultiMode == kMultiPeriods) {
        if (CViewCutPage* tech = OpenTechnicalPage()) {
            tech->SetCurrentStock(0, GetCurrentStock());
            tech->SendMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags));
        }
        return;
    }
    if (!viewmulti::PassKeyToCurrentPage(nChar))
        CViewCutPage::OnKeyDown(nChar, nRepCnt, nFlags);
}

// The chart is asked first, in logical coordinates. If it does not use the click, the current
// stock opens on the technical page, which is shown, laid out and only then asked to load.
void CViewMulti::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CPoint logical = point;
    DPtoLP(&logical);
    if (CKxBase* main = GetMainObject(); main && main->OnLButtonDblClk(nFlags, logical.x, logical.y, 0))
        return;
    CViewCutPage* tech = OpenTechnicalPage();
    if (!tech)
        return;
    const PageItem record = GetCurrentCode();
    tech->ShowStockPage(&record, true, true, 0, 0, false);
    tech->MoveMainObject(CRect(), -1);
    tech->RequestAll();
}

// The focused table of this page's grid, or null outside the ranking mode.
CQuorGridTableSpe* CViewMulti::FocusRankingTable()
{
    if (m_nMultiMode != kMultiRanking || !HasSplitter())
        return nullptr;
    CPageFrame* frame = GetParentChildFrame();
    auto* table = frame ? dynamic_cast<CQuorGridTableSpe*>(frame->GetFocusView()) : nullptr;
    // The frame keeps only views as its focus view; the tables keep theirs.
    if (!table)
        table = FocusedRankingTable();
    // The parent test refuses a table of another ranking page, which the shared focus could
    // otherwise bring in.
    return table && table->GetParent() == m_pSplitter ? table : nullptr;
}

// On a ranking page the stock is that of the focused table; without one, the base class decides.
StockCodeInfo* CViewMulti::GetCurrentStock()
{
    if (CQuorGridTableSpe* table = FocusRankingTable())
        return table->GetFocusStock();
    return CViewCutPage::GetCurrentStock();
}

void CViewMulti::FocusMainChild()
{
    if (CQuorGridTableSpe* table = FocusRankingTable())
        table->SetFocus();
}

BOOL CViewMulti::UpdateLinkedPanel(int panelType, const StockCodeInfo* stock, BOOL noChange, CWnd* focusWindow)
{
    if (m_nMultiMode == kMultiRanking)
        return FALSE;
    return CViewCutPage::UpdateLinkedPanel(panelType, stock, noChange, focusWindow);
}

// Changes the ex-rights mode in the shared settings first and then lets the cells load, so their
// requests already see the new mode. Returns 0 for other commands or without settings.
int CViewMulti::ApplyExRightsToCells(UINT command)
{
    CPublicData* settings = GetPublicData();
    viewmulti::ExRightsChange change{};
    if (!settings || !viewmulti::ExRightsChangeFor(command, settings->m_dwOptions, change))
        return 0;
    settings->ClearOptionBits(static_cast<int>(change.clearOptions), 0);
    settings->SetOptionBits(static_cast<int>(change.setOptions), 0);
    CKxDataSource& source = settings->m_dataSource;
    // Bits outside the two ex-rights flags survive: command 30136 turns source flags 0x20001 into
    // 0x40001.
    source.SetFlags((source.GetFlags() & ~change.clearSource) | change.setSource);
    for (CViewCutPage* cell : m_cells)
        viewmulti::ApplyExRightsMode(cell, cell->GetCurrentStock());
    return 1;
}

// ---------------------------------------------------------------- page file

void CViewMulti::Serialize(CArchive& ar)
{
    CViewCutPage::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nMultiMode;
        if (m_nMultiMode == kMultiStocks)
            m_CurrentStock.Serialize(ar);
        return;
    }
    ar >> m_nMultiMode;
    if (m_nMultiMode == kMultiStocks)
        m_CurrentStock.Serialize(ar);
    RelayoutAfterLoad();
}

// Builds the grid again from the loaded mode, each mode with its own pane class and command. The
// empty list makes CodesToShow collect the stocks from the frame.
void CViewMulti::RelayoutAfterLoad()
{
    PageItem copy = GetCurrentCode();
    const std::vector<StockCodeInfo*> none;
    switch (m_nMultiMode) {
    case kMultiRanking:
        LayoutMultiChart(this, RUNTIME_CLASS(CQuorGridTableSpe), viewmulti::kRankingCommand, &copy, nullptr);
        break;
    case kMultiStocks:
        // A stocks page saved with this code string is left without a grid.
        if (m_CurrentStock.code.GetCodeString() == "000000")
            return;
        // LayoutStocks looks for this code in the collected list, so the cells start again from
        // the saved stock.
        copy.code = m_CurrentStock.code;
        LayoutMultiChart(this, RUNTIME_CLASS(CViewMulti), viewmulti::kStocksCommand, &copy, &none);
        break;
    case kMultiPeriods:
        LayoutMultiChart(this, RUNTIME_CLASS(CViewMulti), viewmulti::kPeriodsCommand, &copy, &none);
        break;
    default:
        break;
    }
}
