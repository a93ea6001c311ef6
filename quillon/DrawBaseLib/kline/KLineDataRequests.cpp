// The K-line region's requests (its day data, the overlays', a quote and the
// information index) and the dispatch of every answer its page hands it.
// Every count read from an answer is checked against the answer's length;
// what does not fit is dropped and written to the run log.
#include "CutTechAnalysis.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <RequestBatch.h>

#include <KxDiskApi.h>
#include <KxDiskWriteData.h>
#include <RunLog.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <commlet/Commlet.h>
#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>

namespace kxkdata {

// DispatchReply matches these against the 16-bit type at offset 0 of a packet; a type without a
// case there is ignored. kQuoteTable is also the type BuildQuoteRequest writes into its own
// request.
enum AnswerType : uint16_t {
    kQuoteTable = 0x0201,
    kMarketBack = 0x0206,
    kRequestedCount = 0x020C,
    kDayData = 0x0400,
    kDayDataRequested = 0x0402,
    kDayDataWithCount = 0x0409,
    kChannelData = 0x0509,
    kPushedData = 0x0A01,
};
constexpr int kAfterCloseInfo = 105;
constexpr uint16_t kLocalRecord = 0x0800;
// OnDayData divides by this to see how many records an answer can hold, then copies this many
// bytes into each zeroed DayRecord.
constexpr size_t kAnswerRecord = 32;  // the first 32 bytes of a DayRecord
// Bytes from the start of a quote entry to its body: the stock code and 24 more. The body's length
// depends on the stock and comes from GetRealTimeDataLength.
constexpr size_t kQuoteEntryHead = sizeof(StockCode) + 24;
// Counted from the start of the entry, not of its body: the volume is read at 48 and the amount at
// 52.
constexpr size_t kSnapshotAt = 48;    // volume and amount of the quote body
constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 99;
constexpr uint32_t kBatchMultiPeriod = 2;
constexpr uint32_t kBatchDefault = 1;
constexpr uint32_t kBatchAtOnce = 0x801;

// Returns null with a length of 0 unless the notification is a completed one with data. The
// pointer returned is the notification's own buffer, so it must not outlive the callback.
const uint8_t* CompletePacket(const CommNotify* notify, int* length)
{
    *length = 0;
    if (!notify || notify->event != kEventComplete || !notify->data || notify->currentLength <= 0)
        return nullptr;
    *length = notify->currentLength;
    return static_cast<const uint8_t*>(notify->data);
}

// Answers of the local data session carry its session handles.
bool FromLocalStore(const CommNotify* notify)
{
    // OnDayData uses this to choose between moving the server paging position and counting carried
    // bars, and to decide whether the bars are written back to the store.
    return notify && notify->handle >= kFirstLocalHandle;
}

bool Fits(int length, size_t offset, size_t size)
{
    // The offset is compared first, so the subtraction cannot wrap. For a 4-byte field at offset
    // 16, a length of 20 leaves 4 bytes and fits; a length of 18 leaves 2 and does not.
    return length >= 0 && offset <= size_t(length) && size <= size_t(length) - offset;
}

// Returns nothing, so a void handler can log and leave in one return statement. A text longer than
// the buffer is cut by snprintf, not overrun.
void Drop(const char* what, uint16_t type, int length)
{
    char text[128];
    std::snprintf(text, sizeof text, "K线应答丢弃: %s (类型 0x%04X, 长度 %d)", what, type, length);
    WriteRunLog(text);
}

// Decides how the four amount bytes of a quote are read: as an integer for these two classes, as a
// float for the rest.
bool IsFuturesClass(uint16_t type)
{
    const uint16_t cls = MarketType::ClassOf(type);
    return cls == MarketType::Futures || cls == MarketType::Foreign;
}

// Builds a request for one stock, whose code goes both into the header and into the first slot of
// the code list. The serial keeps its low 8 bits, so 300 travels as 44. The caller owns the
// packet.
PacketBuffer BuildQuoteRequest(const StockCode& code, int serial, uint32_t requester, int16_t* length)
{
    RequestPacket request{};
    request.header.type = kQuoteTable;
    request.header.index = uint8_t(serial);
    request.header.requester = requester;
    request.header.code = code;
    request.count = 1;
    request.codes[0] = code;
    PacketBuffer packet(new uint8_t[sizeof request]);
    std::memcpy(packet.get(), &request, sizeof request);
    *length = int16_t(sizeof request);
    return packet;
}

}  // namespace kxkdata

// The out code is filled in either case: with the exchange's digits for a listed index, else with
// the code as given. A caller may therefore ignore the result, as TakeInfoIndex does. The market
// type is carried over unchanged.
bool ToExchangeIndexCode(StockCode& out, const StockCode& code)
{
    static const struct {
        const char* internal;
        const char* exchange;
    } kIndexCodes[] = {{"1A0001", "000001"}, {"2A01", "399001"}};
    out = code;
    const std::string text = code.GetCodeString();
    for (const auto& row : kIndexCodes) {
        if (text != row.internal)
            continue;
        // The whole field is cleared first, so that no character of the internal code is left
        // behind the new text.
        std::memset(out.code, 0, sizeof out.code);
        std::memcpy(out.code, row.exchange, std::strlen(row.exchange));
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- requests
void CCutTechAnalysis::RequestData()
{
    if (m_simpleMode == 1 || !m_stock || !m_mainStock)
        return;
    // BuildAndSendRequests returns at once while this is 1, so it must be cleared before the call
    // below. The paging fields go back to 0 with it, and the day data is asked for from the start.
    m_requestSent = 0;
    m_request.carried = 0;
    m_request.start = 0;
    m_firstRequestDone = 0;
    // The main stock's pending mark reads 0 while the batch is built and gets its old value back
    // afterwards.
    const int32_t pending = m_mainStock->requestPending;
    m_mainStock->requestPending = 0;
    // A serial of -1 makes the callee draw a new one.
    BuildAndSendRequests(0, -1);
    m_mainStock->requestPending = pending;
}

// Returns the day data request of the page's own stock and appends the others to the two lists
// when both are given. The lists may have grown even when null is returned, because the index
// request is added before the own request is built.
PacketBuffer CCutTechAnalysis::MakeRequest(int serial, int16_t* length, int, LPARAM, PacketArray* packets,
                                           LengthArray* lengths)
{
    if (length)
        *length = 0;
    if (m_simpleMode == 1)
        return nullptr;
    // The index request only joins the packet lists: the page's own batches
    // come without a receiver list, and waiting for one left it unasked.
    const bool withLists = packets && lengths;
    // Asked for on day bars until TakeInfoIndex has taken an answer and set m_infoIndexReceived. A
    // linked view does not ask.
    if (m_period == kPeriodDay && !m_infoIndexReceived && withLists && m_pView && !m_pView->IsLinked() && m_stock) {
        const StockCodeInfo copy = *m_stock;
        m_pView->MakeInfoRequest(&copy, kxkdata::kAfterCloseInfo, *packets, *lengths);
    }
    if (!m_stock)
        return nullptr;
    std::vector<uint8_t> own = BuildDayDataRequest(&m_stock->code, uint8_t(serial), true);
    if (own.empty())
        return nullptr;
    if (packets && lengths) {
        // Starts at 1 because the page's own stock already has its request, which is returned
        // instead of being listed.
        for (size_t i = 1; i < m_stocks.size(); ++i) {
            OverlayStock& overlay = *m_stocks[i];
            std::vector<uint8_t> request = BuildDayDataRequest(&overlay.code, uint8_t(serial), false);
            if (request.empty())
                continue;
            // An overlay not asked for yet needs everything up to the page's current position, not
            // just the next page. A request for 100 bars from 200 becomes one for 300 bars from 0.
            if (overlay.requestPending == 0) {
                auto* packet = reinterpret_cast<DayDataRequest*>(request.data());
                // The count must take in the start before the start is zeroed.
                packet->barCount = uint16_t(packet->barCount + packet->start);
                packet->start = 0;
                overlay.requestPending = 1;
            }
            // Each packet is a heap copy owned by the list, since the vector it was built in ends
            // with this loop pass. Packet and length are pushed together: the two lists are
            // matched by position.
            packets->push_back(PacketBuffer(new uint8_t[request.size()]));
            std::memcpy(packets->back().get(), request.data(), request.size());
            lengths->push_back(int16_t(request.size()));
        }
    }
    // Reached once the own request exists; the earlier returns leave the flag as it was.
    m_requestSent = 1;
    PacketBuffer packet(new uint8_t[own.size()]);
    std::memcpy(packet.get(), own.data(), own.size());
    if (length)
        *length = int16_t(own.size());
    return packet;
}

// Mode 1 sends the day data requests and the index request alone. Any other mode adds the right
// panel's request and a quote request, and passes the stock list along. Nothing is sent while
// m_requestSent is 1.
void CCutTechAnalysis::BuildAndSendRequests(int mode, int serial)
{
    using namespace kxkdata;
    if (m_simpleMode == 1 || m_requestSent == 1)
        return;
    if (serial == -1)
        serial = AdvanceRequestSerial(1);
    PacketArray packets;
    LengthArray lengths;
    CodeArray codes;
    int16_t length = 0;
    PacketBuffer own = MakeRequest(serial, &length, 0, reinterpret_cast<LPARAM>(&codes), &packets, &lengths);
    // The page's own request leads the batch.
    if (own && length > 0) {
        // Both lists get their entry at the front, so each length stays beside its packet.
        packets.insert(packets.begin(), std::move(own));
        lengths.insert(lengths.begin(), length);
    }
    const bool multiPeriod = m_period == kPeriodMultiDay;
    if (mode == 1) {
        SendRequests(serial, packets, lengths, CodeArray{}, multiPeriod ? kBatchMultiPeriod : kBatchAtOnce);
        m_requestSent = 1;
        return;
    }
    // The panel gets no lists, so the one packet it returns is all it can add to the batch.
    if (CCutBase* panel = m_pView ? m_pView->GetRightPanelManager() : nullptr) {
        int16_t panelLength = 0;
        PacketBuffer request = panel->MakeRequest(serial, &panelLength, 0, 0, nullptr, nullptr);
        if (request && panelLength > 0) {
            packets.push_back(std::move(request));
            lengths.push_back(panelLength);
        }
    }
    if (m_stock) {
        int16_t quoteLength = 0;
        packets.push_back(BuildQuoteRequest(m_stock->code, serial, GetRequesterKey(), &quoteLength));
        lengths.push_back(quoteLength);
        // The batch outlives this call: only the stock manager's record may go in.
        if (StockCodeInfo* listed = ::GetStock(&m_stock->code, false); listed && !IsCodeInList(listed, codes))
            codes.push_back(listed);
    }
    SendRequests(serial, packets, lengths, codes, multiPeriod ? kBatchMultiPeriod : kBatchDefault);
    // Set even if the page had no request of its own, so a second call sends nothing until the
    // flag is cleared, as RequestData does.
    m_requestSent = 1;
}

// ---------------------------------------------------------------- answers
void CCutTechAnalysis::OnCommData(const CommNotify* notify, CKxView* view)
{
    int length = 0;
    const uint8_t* packet = kxkdata::CompletePacket(notify, &length);
    if (m_simpleMode == 1 || !packet || length < int(sizeof(PacketHeader)))
        return;
    // A plain answer is dispatched as it is; a combined one is split and each part goes the same
    // way on its own.
    if (kx::ReadAt<uint16_t>(packet, 0) != CombinedPacket::kType) {
        DispatchReply(notify, packet, length, view);
        return;
    }
    ForEachSubPacket(packet, length, [&](const uint8_t* sub, int subLength) {
        // The copy keeps the handle and event of the whole answer, so FromLocalStore still works
        // for the part, while data and lengths are narrowed to the part.
        CommNotify part = *notify;
        part.data = sub;
        part.totalLength = part.currentLength = subLength;
        DispatchReply(&part, sub, subLength, view);
    });
}

// True means the answer was used up and DispatchReply must stop; false lets it go on to the
// ordinary types.
bool CCutTechAnalysis::TakeInfoIndex(const CommNotify* notify, const uint8_t* packet, int length)
{
    if (!m_stock || length < int(sizeof(PacketHeader)))
        return false;
    // The answer is parsed into a new list that is installed on success, so a failed parse leaves
    // the present index in place.
    auto list = std::make_unique<InfoIndexList>();
    StockCode exchange{};
    // An index is answered under its exchange code: a page on 1A0001 accepts an answer for 000001.
    // For other stocks the comparison is with the page's own code.
    ToExchangeIndexCode(exchange, m_stock->code);
    const StockCode code = kx::ReadAt<StockCode>(packet, offsetof(PacketHeader, code));
    if (!IsSameStockCode(&code, &exchange) ||
        !OnInfoPathAnswer(kxkdata::kAfterCloseInfo, notify, nullptr, list.get()))
        return false;
    // Stops MakeRequest from asking for the index again.
    m_infoIndexReceived = 1;
    m_infoShown = 1;
    InstallInfoIndex(std::move(list), m_pView);
    return true;
}

void CCutTechAnalysis::DispatchReply(const CommNotify* notify, const uint8_t* packet, int length, CKxView* view)
{
    using namespace kxkdata;
    if (length < int(sizeof(PacketHeader)))
        return;
    // Kept in a variable because pushed quotes are handled without this test, while the index and
    // the ordinary answers need it.
    const bool current = IsCurrentReply(packet, length) != 0;
    if (current && TakeInfoIndex(notify, packet, length))
        return;
    const uint16_t type = kx::ReadAt<uint16_t>(packet, 0);
    // Needs the main stock to be number 0, and is skipped on 180-minute bars and on pages with
    // inverted rates. OnPushedQuote relies on the main stock having been tested here.
    if (type == kPushedData) {
        if (m_mainStock && m_mainStock->number == 0 && m_period != kPeriod180Min && !m_inverseRate)
            OnPushedQuote(packet, length, view);
        return;
    }
    // Three gates before the switch: the answer is current, belongs to this page and concerns its
    // stock.
    if (!current || !IsOwnerOf(packet) || !IsOwnStockReply(packet, length, nullptr))
        return;
    switch (type) {
    case kQuoteTable:
        FillSnapshots(packet, length);
        break;
    case kMarketBack:
        m_request.start = -1;
        m_firstRequestDone = 0;
        break;
    case kRequestedCount:
        if (Fits(length, 16, sizeof(int32_t)))
            m_request.start = kx::ReadAt<int32_t>(packet, 16);
        else
            Drop("请求数不全", type, length);
        break;
    case kDayData:
    case kDayDataRequested:
    case kDayDataWithCount:
        OnDayData(notify, packet, length);
        break;
    case kChannelData:
        OnChannelData(packet, length);
        break;
    default:
        break;
    }
}

void CCutTechAnalysis::FillSnapshots(const uint8_t* packet, int length)
{
    using namespace kxkdata;
    const uint16_t type = m_stock ? m_stock->code.marketType : 0;
    for (const auto& stock : m_stocks) {
        const uint8_t* entry = nullptr;
        // A stock without an entry in the packet keeps the quote it had.
        if (FindEntryInPacket(packet, length, &entry, &stock->code) < 0 || !entry)
            continue;
        const size_t entrySize = kQuoteEntryHead + size_t(std::max(0, GetRealTimeDataLength(&stock->code, 0)));
        // The volume and amount end at byte 56 of the entry; a shorter entry is skipped before
        // anything is copied. A negative body length counts as 0.
        if (entrySize < kSnapshotAt + 8)
            continue;
        std::memcpy(stock->quote, entry + sizeof(StockCode), sizeof stock->quote);
        // Forex entries get zeros, and OnRealtimeQuote likewise leaves them out when it fills
        // these fields from a quote.
        if (MarketType::ClassOf(type) == MarketType::Forex) {
            stock->lastVolume = 0;
            stock->lastAmount = 0;
            continue;
        }
        stock->lastVolume = kx::ReadAt<int32_t>(entry, kSnapshotAt);
        stock->lastAmount = IsFuturesClass(type) ? float(kx::ReadAt<int32_t>(entry, kSnapshotAt + 4))
                                                 : kx::ReadAt<float>(entry, kSnapshotAt + 4);
    }
}

void CCutTechAnalysis::OnPushedQuote(const uint8_t* packet, int length, CKxView* view)
{
    using namespace kxkdata;
    const uint8_t* entry = nullptr;
    if (!m_stock || m_stocks.empty() || FindStockEntryVar(packet, length, &entry, nullptr, nullptr, 0) < 0 || !entry)
        return;
    // The entry search made sure its whole body lies inside the packet.
    const size_t body = size_t(std::max(0, GetRealTimeDataLength(&m_stock->code, 0)));
    BarQuote quote;
    if (!ReadBarQuote(entry + kQuoteEntryHead, body, m_stock->code.marketType, quote))
        return;
    // The 16 bits directly behind the stock code, in the entry head, give the minute.
    const int minuteIndex = kx::ReadAt<uint16_t>(entry, sizeof(StockCode));
    OnRealtimeQuote(*m_mainStock, quote, minuteIndex, view);
}

void CCutTechAnalysis::OnDayData(const CommNotify* notify, const uint8_t* packet, int length)
{
    using namespace kxkdata;
    const uint16_t type = kx::ReadAt<uint16_t>(packet, 0);
    if (!GetMainDataManager(m_pView))
        return;
    // This type carries one more 32-bit field at offset 20, the new paging position, which moves
    // its records from 20 to 24.
    const size_t recordsAt = type == kDayDataWithCount ? 24 : 20;
    if (!Fits(length, 0, recordsAt)) {
        Drop("日线应答头不全", type, length);
        return;
    }
    const int32_t n = kx::ReadAt<int32_t>(packet, 16);
    // Dividing the room left avoids an overflow that multiplying the count could give. A 116-byte
    // answer with records at 20 has room for (116 - 20) / 32 = 3, so a count of 4 is dropped.
    if (n < 0 || size_t(n) > (size_t(length) - recordsAt) / kAnswerRecord) {
        Drop("日线记录数超出长度", type, length);
        return;
    }
    const bool local = FromLocalStore(notify);
    // Server bars move the paging position: to the stated value, or on by the number received, so
    // 200 bars after a start of 0 give 200. Bars from the local store are added to the carried
    // count instead.
    if (!local) {
        m_firstRequestDone = 0;
        if (type == kDayDataWithCount)
            m_request.start = kx::ReadAt<int32_t>(packet, 20);
        else
            m_request.start += n;
    } else {
        m_request.carried = int16_t(m_request.carried + n);
    }
    // Zeroed because an answer fills the first 32 bytes of each record and the rest must not be
    // left undefined.
    std::vector<DayRecord> records(size_t(n), DayRecord{});
    for (int32_t i = 0; i < n; ++i) {
        std::memcpy(&records[size_t(i)], packet + recordsAt + size_t(i) * kAnswerRecord, kAnswerRecord);
        if (local)
            records[size_t(i)].flags = kLocalRecord;
    }
    const StockCode code = kx::ReadAt<StockCode>(packet, offsetof(PacketHeader, code));
    // An answer for a stock no longer on the page ends here, after the paging fields have been
    // updated.
    OverlayStock* stock = FindOverlay(m_stocks, code);
    if (!stock)
        return;
    // Also rebuilds and redraws the shown bars; the steps below work on a stock whose backup is
    // already merged.
    MergeIntoBackup(*stock, records.data(), n, m_pView, local, 1);
    // Once per stock shown: a pushed quote may have started the backup
    // before the first day data came.
    LoadUserLines();
    const MarketRecord* market = GetMarketInfoOfType(code.marketType);
    SetResumeTime(*stock, m_period, m_multiPeriodKind, market ? market->date : 0);
    // Bars that came from the store are not written back to it, and multi-day bars are not saved.
    // What is saved is the whole merged backup, not just this answer.
    if (!local && m_period != kPeriodMultiDay)
        SaveBackupToStore(*stock);
}

void CCutTechAnalysis::OnRealtimeQuote(OverlayStock& stock, const BarQuote& quote, int minuteIndex, CKxView* view)
{
    if (m_stocks.empty() || !m_stock)
        return;
    const uint16_t type = m_stock->code.marketType;
    // A last volume of 0 means no snapshot has filled it yet, so this quote's own totals are put
    // in before the merge is given the stock.
    if (MarketType::ClassOf(type) != MarketType::Forex && stock.lastVolume == 0) {
        stock.lastVolume = int32_t(quote.volume);
        stock.lastAmount = kxkdata::IsFuturesClass(type) ? float(quote.amountInteger) : quote.amount;
    }
    // The merge works on a copy of the last bar, so the backup is unchanged until the result is
    // known. With no backup it starts from an empty bar.
    DayRecord bar = stock.backupCount > 0 && stock.backup ? stock.backup[stock.backupCount - 1] : DayRecord{};
    // Takes off the local mark, so that a later merge does not treat this live bar as one read
    // from the store.
    bar.flags = 0;
    bar.reserved36 = 0;
    const LiveBarResult result = MergeQuoteIntoBar(bar, quote, minuteIndex, nullptr, &stock);
    // Updated means the quote belongs to the last bar, which is replaced. Any other result starts
    // a new bar at the end.
    if (result == LiveBarResult::Updated) {
        if (stock.backupCount <= 0 || !stock.backup)
            return;
        stock.backup[stock.backupCount - 1] = bar;
    } else {
        // The old bars are copied before the old block is let go, and a failed allocation leaves
        // the backup as it was.
        DayRecordArray block = AllocateDayRecords(stock.backupCount + 1);
        if (!block)
            return;
        if (stock.backupCount > 0 && stock.backup)
            std::memcpy(block.get(), stock.backup.get(), sizeof(DayRecord) * size_t(stock.backupCount));
        block[std::max(stock.backupCount, 0)] = bar;
        stock.backup = std::move(block);
        stock.backupCount = std::max(stock.backupCount, 0) + 1;
    }
    // At 0 for the length of this call, it makes HandRecordsToPanes mark the data as pushed and
    // keeps the cursor where it is. Passing the bar makes the panes scroll to the main figure's
    // first visible bar.
    m_cursorFollowsData = 0;
    ApplyStockData(&stock, view, true, &bar);
    m_cursorFollowsData = 1;
}

void CCutTechAnalysis::OnChannelData(const uint8_t* packet, int length)
{
    using namespace kxkdata;
    constexpr size_t kDataAt = 24;
    if (!Fits(length, 0, kDataAt))
        return Drop("通道数据头不全", kChannelData, length);
    const int channel = kx::ReadAt<int16_t>(packet, 16);
    const int32_t n = kx::ReadAt<int32_t>(packet, 20);
    // Channels 1 to 99 are accepted, both ends included; a count of 0 or less is dropped too.
    if (n <= 0 || channel < kFirstChannel || channel > kLastChannel)
        return Drop("通道或长度无效", kChannelData, length);
    // n counts bytes; a packet stating more than it holds gives what it holds.
    const size_t copied = std::min(size_t(n), size_t(length) - kDataAt);
    std::vector<uint8_t> data(copied * sizeof(DayRecord), 0);
    std::memcpy(data.data(), packet + kDataAt, copied);
    // Stored even if the page shows no stock; what follows only brings the indicators up to date.
    GetPublicData()->m_dataSource.SetChannelData(channel, std::move(data));
    if (m_stocks.empty() || !m_mainStock)
        return;
    // Recalculates the panes of the main stock; those of overlays are passed over.
    for (CKxBase* child : m_dataChildren)
        if (child->IsPane(int16_t(m_mainStock->number)))
            static_cast<CDrawTechKLine*>(child)->RecalcIndicator();
}
