/*
 * Tests real-time quote records against the watch list and the enabled conditions, records the
 * alarms that fire and keeps both settings in a file. ProcessQuoteAnswer walks a packet and hands
 * each record to CheckStock, and a filled hit goes on to AddHit, which drops repeats. CheckStock
 * also moves the high, low and last volume of the watched entry, so the order in which records
 * arrive affects the result. Load and Save share one serializer that runs in both directions; the
 * constructor loads and the destructor saves the same path.
 */
#include "QuoteAlarmManager.h"

#include "AlarmFlags.h"

#include <MainDataManager.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TradingSessions.h>

#include <kxplat/Archive.h>
#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The quote record's fields the alarm reads.
namespace alarmquote {
// Byte offsets from the start of a record, which begins with its StockCode. A price level takes 8
// bytes with its volume in the last 4, so five buy levels fill 56 to 95 and the sell levels start
// at 96.
constexpr size_t kMinute = 8;
constexpr size_t kLatestVolume = 12;
constexpr size_t kOpen = 32;
constexpr size_t kLow = 40;
constexpr size_t kLatest = 44;
constexpr size_t kTotalVolume = 48;
constexpr size_t kTurnover = 52;
constexpr size_t kBuyLevels = 56;
constexpr size_t kSellLevels = 96;
constexpr size_t kLevelCount = 5;
constexpr size_t kLotSize = 136;
}  // namespace alarmquote

constexpr size_t kAlarmAnswerCountAt = 16;
constexpr size_t kAlarmAnswerRecordsAt = 20;
// Stands in when a record's lot size is missing, zero or negative, so the divisions by the lot
// have a positive divisor.
constexpr int32_t kAlarmDefaultLot = 100;
// Thresholds, count, kinds and the reserved word ahead of the entries.
constexpr size_t kAlarmFileHeadBytes = 76;
// An entry with an empty code string.
constexpr size_t kAlarmMinEntryBytes = 1 + 2 + 8 + 8 + 4 + 4 + 4;

// A record shorter than a field reads that field as 0.
class AlarmQuoteFields {
public:
    // Keeps a pointer into the caller's buffer and copies nothing; the record must outlive this
    // reader.
    AlarmQuoteFields(const uint8_t* record, size_t length) : m_record(record), m_length(length) {}
    template <class T>
    T Get(size_t offset) const
    {
        return offset + sizeof(T) <= m_length ? kx::ReadAt<T>(m_record, offset) : T{};
    }

private:
    const uint8_t* m_record;
    size_t m_length;
};

// What the kinds are tested on.
struct AlarmQuoteValues {
    // In units of 10,000, like its threshold.
    double bigTradeAmount = 0;
    double bigTradeShare = 0;
    // Buy volume less sell volume in lots; negative when the sellers' side is larger.
    double orderDifference = 0;
    double orderRatio = 0;
    double volumeRatio = 0;
    double change = 0;  // per cent of the previous close, absolute
    bool atOrAbove = false;
    bool hasPreviousClose = false;
};

// Projects the volume so far to the full count of trading minutes and sets it against the stock's
// extra field, times 100 and rounded down. With extra 1000, 240 minutes, minute 119 and volume
// 1000: 1000 * 240 * 100 / (120 * 1000) = 200. Minutes count from 0, hence the added one, which
// also keeps the first minute from dividing by zero.
double AlarmVolumeRatio(const StockCode& code, uint32_t totalVolume, uint16_t minute)
{
    const StockCodeInfo* stock = GetStock(&code, true);
    // An unknown stock or a zero base gives 0 instead of a division by zero.
    if (!stock || stock->extra == 0)
        return 0;
    const double base = double(uint32_t(stock->extra));
    const double points = double(GetTradeMinuteCount(code.marketType));
    return std::floor(double(totalVolume) * points * 100.0 / ((double(minute) + 1.0) * base));
}

// Derives all tested values from one record and the stock table. Values that cannot be computed
// stay 0. The scale turns raw prices into currency units, so it must fit the market of the code.
AlarmQuoteValues ComputeAlarmValues(const StockCode& code, const AlarmQuoteFields& fields, double scale)
{
    AlarmQuoteValues values;
    const int32_t lotField = fields.Get<int32_t>(alarmquote::kLotSize);
    const uint32_t lot = uint32_t(lotField > 0 ? lotField : kAlarmDefaultLot);
    const uint32_t latestVolume = fields.Get<uint32_t>(alarmquote::kLatestVolume);
    const uint32_t totalVolume = fields.Get<uint32_t>(alarmquote::kTotalVolume);
    const int32_t latest = fields.Get<int32_t>(alarmquote::kLatest);

    // Whole lots: a trade smaller than one lot counts as 0 and leaves amount and share at 0. For
    // 5000 shares in lots of 100 at raw price 1050 and scale 100, the amount is 50 * 10.5 * 100 *
    // 0.0001 = 5.25.
    const uint32_t lots = latestVolume / lot;
    if (lots > 0)
        values.bigTradeAmount = double(lots) * double(latest) / scale * double(lot) * 0.0001;
    const uint32_t dayLots = totalVolume / lot;
    if (lots > 0 && dayLots > 0)
        values.bigTradeShare = double(lots) * 100.0 / double(dayLots);

    // Summed in 64 bits, because five 32-bit volumes together can exceed 32 bits.
    int64_t buy = 0, sell = 0;
    for (size_t level = 0; level < alarmquote::kLevelCount; ++level) {
        buy += fields.Get<int32_t>(alarmquote::kBuyLevels + level * 8 + 4);
        sell += fields.Get<int32_t>(alarmquote::kSellLevels + level * 8 + 4);
    }
    // Integer division drops the fraction towards zero: buy 1000, sell 1250 and lot 100 give -2.
    values.orderDifference = double((buy - sell) / int64_t(lot));
    if (buy + sell > 0)
        values.orderRatio = double(buy - sell) * 100.0 / double(buy + sell);

    values.volumeRatio = AlarmVolumeRatio(code, totalVolume, fields.Get<uint16_t>(alarmquote::kMinute));

    const StockCodeInfo* stock = GetStock(&code, true);
    const int32_t previousClose = stock ? stock->prevClose : -1;
    // Without a previous close the change has no meaning: neither rise nor fall fires.
    values.hasPreviousClose = previousClose > 0;
    if (values.hasPreviousClose) {
        // Widened before subtracting so the difference cannot overflow. The size of the change
        // goes to change and its direction to atOrAbove, which lets rise and fall both compare
        // with a positive threshold.
        const int64_t diff = int64_t(latest) - previousClose;
        values.change = double(diff < 0 ? -diff : diff) * 100.0 / double(previousClose);
        values.atOrAbove = diff >= 0;
    }
    return values;
}

// Repeats splits the joined text at "|" again, so a reason must not contain that character.
void AppendAlarmReason(std::string& reason, const char* text)
{
    if (!reason.empty())
        reason += "|";
    reason += text;
}

// Ten to the power of digits: 2 gives 100. Zero or negative digits give 1, so the result can serve
// as a divisor.
double AlarmScaleOf(int digits)
{
    double value = 1;
    while (digits-- > 0)
        value *= 10;
    return value;
}

// Both directions must name the same fields in the same order, since the file carries no field
// tags. The smallest entry is 31 bytes; a change of fields must also change kAlarmMinEntryBytes.
void SerializeAlarmEntry(CArchive& ar, QuoteAlarmEntry& entry)
{
    if (ar.IsStoring()) {
        ar << entry.code.GetCodeString() << entry.code.marketType << entry.upperBreak << entry.lowerBreak << entry.high
           << entry.low << entry.lastVolume;
        return;
    }
    std::string code;
    ar >> code >> entry.code.marketType >> entry.upperBreak >> entry.lowerBreak >> entry.high >> entry.low >>
        entry.lastVolume;
    // FindEntry compares codes byte for byte, so the bytes behind a short code must be zero. A
    // longer text from the file is cut to the field.
    std::memset(entry.code.code, 0, sizeof entry.code.code);
    std::memcpy(entry.code.code, code.data(), std::min(code.size(), sizeof entry.code.code));
    // Not part of the file, so loading sets it to its default.
    entry.spare = -1;
}

}  // namespace

// Counts how often the price unit divides by ten: 1000 gives 3, 100 gives 2, and a unit below 10
// gives 0. Without a data manager the answer is 3.
int AlarmPriceDecimals(uint16_t marketType)
{
    if (!GetMainDataManager())
        return 3;
    int digits = 0;
    for (int unit = GetPriceUnit(marketType); unit >= 10; unit /= 10)
        ++digits;
    return digits;
}

// Price 10 with margin 0.05 gives break prices 10.5 and 9.5. High and low both start at the raw
// price, 1000 with two decimals, so the next differing price is a new high or a new low.
QuoteAlarmEntry QuoteAlarmEntry::Make(const StockCode& code, double price, double margin)
{
    QuoteAlarmEntry entry;
    entry.code = code;
    entry.upperBreak = price * (1 + margin);
    entry.lowerBreak = price - price * margin;
    // Rounded, not truncated: a product of 1028.9999 must become 1029.
    entry.high = entry.low = int32_t(std::lround(price * AlarmScaleOf(AlarmPriceDecimals(code.marketType))));
    return entry;
}

// ---------------------------------------------------------------- hits
std::string QuoteAlarmHit::TimeText() const
{
    // Splits hhmm and pads each part: 935 becomes "09" and "35", then "09:35".
    char hour[8], minute[8], text[24];
    std::snprintf(hour, sizeof hour, "%02d", int(time / 100 % 100));
    std::snprintf(minute, sizeof minute, "%02d", int(time % 100));
    std::snprintf(text, sizeof text, "%s:%s", hour, minute);
    return text;
}

std::string QuoteAlarmHit::CodeText() const { return code.GetCodeString(); }

std::string QuoteAlarmHit::StockName() const
{
    const StockCodeInfo* stock = GetStock(&code, true);
    // The length is bounded by the field, because a name that fills it has no terminator.
    return stock ? std::string(stock->name, strnlen(stock->name, sizeof stock->name)) : "___";
}

// Prices are compared exactly. This works because CheckStock derives them by the same division, so
// equal raw prices at the same scale give equal doubles.
bool QuoteAlarmHit::SameQuote(const QuoteAlarmHit& other) const
{
    return time == other.time && std::memcmp(&code, &other.code, sizeof code) == 0 && price == other.price &&
           volume == other.volume;
}

// One-sided: against a recorded "A|B", a new "B" repeats it, but a new "A|C" does not. The bars
// added at both ends make whole reasons match, so a reason that is part of a longer one is not
// mistaken for it.
bool QuoteAlarmHit::Repeats(const QuoteAlarmHit& other) const
{
    if (!SameQuote(other))
        return false;
    // 新高 and 新低 fire only on the first of equal quotes: the quotes after it
    // give the same break again with fewer reasons, and are no new alarm.
    const std::string recorded = "|" + other.reason + "|";
    for (size_t start = 0; start <= reason.size();) {
        // The last reason has no bar after it; find then gives npos, which is cut to the text
        // length. The next start lies beyond the size and ends the loop.
        const size_t end = std::min(reason.find('|', start), reason.size());
        if (recorded.find("|" + reason.substr(start, end - start) + "|") == std::string::npos)
            return false;
        start = end + 1;
    }
    return true;
}

// ---------------------------------------------------------------- engine
CQuoteAlarmManager::CQuoteAlarmManager() : CQuoteAlarmManager(DefaultPath()) {}

// The result is not checked: with no readable file the defaults of the members stay in force.
CQuoteAlarmManager::CQuoteAlarmManager(std::string path) : m_path(std::move(path)) { Load(m_path); }

CQuoteAlarmManager::~CQuoteAlarmManager() { Save(m_path); }

std::string CQuoteAlarmManager::DefaultPath() { return GetSysPath(SysPathSetting) + "HqAlarm.Dat"; }

// Returns -1 at the first failed allocation of a hit; alarms recorded before that stay, and the
// remaining records go untested.
int CQuoteAlarmManager::ProcessQuoteAnswer(const void* packet, size_t length)
{
    if (!packet || length < kAlarmAnswerRecordsAt)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(packet);
    const size_t count = kx::ReadAt<uint16_t>(bytes, kAlarmAnswerCountAt);
    int added = 0;
    size_t at = kAlarmAnswerRecordsAt;
    // The count comes from the packet, so the bytes left are checked as well. at never passes
    // length, which keeps the unsigned subtraction from wrapping.
    for (size_t i = 0; i < count && length - at >= sizeof(StockCode); ++i) {
        const auto code = kx::ReadAt<StockCode>(bytes, at);
        // The length depends on the code's class, so the code has to be read first. A negative
        // result turns into a huge size_t and is refused below.
        const size_t recordLength = size_t(GetRealTimeDataLength(&code, 32));
        // A class without a body gives no record length: the rest cannot be walked.
        if (recordLength <= sizeof(StockCode) || recordLength > length - at)
            break;
        QuoteAlarmHit scratch;
        if (CheckStock(bytes + at, recordLength, scratch)) {
            try {
                // Combined with "or": the result says whether a new alarm was recorded, not how
                // many.
                added |= AddHit(std::make_unique<QuoteAlarmHit>(std::move(scratch)));
            } catch (const std::bad_alloc&) {
                return -1;
            }
        }
        at += recordLength;
    }
    return added;
}

// Leaves hit untouched when it returns false. A watched entry is updated even then, so testing the
// same record twice may give fewer reasons the second time.
bool CQuoteAlarmManager::CheckStock(const uint8_t* record, size_t length, QuoteAlarmHit& hit)
{
    if (!record || length < sizeof(StockCode))
        return false;
    const AlarmQuoteFields fields(record, length);
    const auto code = fields.Get<StockCode>(0);
    QuoteAlarmEntry* entry = GetEntry(code);
    if (!entry)
        return false;
    const double scale = AlarmScaleOf(AlarmPriceDecimals(code.marketType));
    const int32_t latest = fields.Get<int32_t>(alarmquote::kLatest);
    const uint32_t totalVolume = fields.Get<uint32_t>(alarmquote::kTotalVolume);
    std::string reason;

    const bool halted = fields.Get<float>(alarmquote::kTurnover) == 0.0f && totalVolume == 0 &&
                        fields.Get<int32_t>(alarmquote::kLow) == 0 && latest == 0 && fields.Get<int32_t>(alarmquote::kOpen) == 0;
    // A halt excludes the other tests, so its reason stands alone. The default kinds 0x7FB leave
    // this bit off.
    if ((m_enabledKinds & kAlarmHalt) && halted) {
        reason = "停板预警";
    } else {
        // The break prices belong to the entry and are tested whatever kinds are enabled. A price
        // equal to a break price does not fire.
        const double price = double(latest) / scale;
        if (price > entry->upperBreak)
            AppendAlarmReason(reason, "冲破上破价预警");
        else if (price < entry->lowerBreak)
            AppendAlarmReason(reason, "冲破下破价预警");
        const AlarmQuoteValues values = ComputeAlarmValues(code, fields, scale);
        const AlarmThresholds& t = m_thresholds;
        // The order of the rows is the order of the reasons in the recorded text.
        const struct {
            int32_t kind;
            bool fires;
            const char* text;
        } tests[] = {
            {kAlarmBigTradeAmount, values.bigTradeAmount > t.bigTradeAmount, "大笔限值预警"},
            {kAlarmBigTradeShare, values.bigTradeShare > t.bigTradeShare, "大笔份额预警"},
            {kAlarmBigTradeMove, values.bigTradeAmount > t.bigTradeAmount && values.volumeRatio > t.bigTradeMove,
             "单笔升跌预警"},
            {kAlarmOrderDifference, values.orderDifference > t.orderDifference, "委差预警"},
            {kAlarmOrderRatio, values.orderRatio > t.orderRatio, "委比预警"},
            {kAlarmVolumeRatio, values.volumeRatio > t.volumeRatio, "量比预警"},
            {kAlarmRise, values.hasPreviousClose && values.atOrAbove && values.change > t.rise, "涨幅预警"},
            {kAlarmFall, values.hasPreviousClose && !values.atOrAbove && values.change > t.fall, "跌幅预警"},
        };
        for (const auto& test : tests)
            if ((m_enabledKinds & test.kind) && test.fires)
                AppendAlarmReason(reason, test.text);
        // Moving the high stops the same price from firing again: with high 1050, a latest of 1060
        // fires and sets 1060, and a second 1060 is silent. With the kind disabled the high does
        // not move.
        if ((m_enabledKinds & kAlarmNewHigh) && latest > entry->high) {
            entry->high = latest;
            AppendAlarmReason(reason, "创新高预警");
        }
        if ((m_enabledKinds & kAlarmNewLow) && latest <= entry->high && latest < entry->low) {
            entry->low = latest;
            AppendAlarmReason(reason, "创新低预警");
        }
    }
    entry->lastVolume = int32_t(totalVolume);
    if (reason.empty())
        return false;

    const int32_t lotField = fields.Get<int32_t>(alarmquote::kLotSize);
    const uint32_t lot = uint32_t(lotField > 0 ? lotField : kAlarmDefaultLot);
    const int minuteOfDay = MapTradeMinute(code.marketType, fields.Get<uint16_t>(alarmquote::kMinute), nullptr);
    hit.code = code;
    // Minutes of the day become hhmm: 575 gives 9 * 100 + 35 = 935.
    hit.time = minuteOfDay / 60 * 100 + minuteOfDay % 60;
    hit.price = double(latest) / scale;
    hit.volume = int32_t(fields.Get<uint32_t>(alarmquote::kLatestVolume) / lot);
    hit.reason = std::move(reason);
    return true;
}

// Takes ownership; a repeat is destroyed here. The search covers the hits since the last
// ClearHits, after which the same quote can be recorded again.
int CQuoteAlarmManager::AddHit(std::unique_ptr<QuoteAlarmHit> hit)
{
    for (const auto& recorded : m_hits)
        if (hit->Repeats(*recorded))
            return 0;
    m_hits.push_back(std::move(hit));
    return 1;
}

// Compares all bytes of the code, market included. With duplicate entries the first one wins.
int CQuoteAlarmManager::FindEntry(const StockCode& code) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (std::memcmp(&m_entries[i].code, &code, sizeof code) == 0)
            return int(i);
    return -1;
}

// The pointer leads into m_entries and is invalid once an entry is added or removed.
QuoteAlarmEntry* CQuoteAlarmManager::GetEntry(const StockCode& code)
{
    const int index = FindEntry(code);
    return index < 0 ? nullptr : &m_entries[size_t(index)];
}

// Appends without clearing the caller's vector; the return value counts the entries added by this
// call. The pointers last until m_entries changes.
int CQuoteAlarmManager::CollectWatchedStocks(std::vector<const QuoteAlarmEntry*>& entries) const
{
    if (GetAlarmRunningFlag() != 1)
        return 0;
    for (const QuoteAlarmEntry& entry : m_entries)
        entries.push_back(&entry);
    return int(m_entries.size());
}

// ---------------------------------------------------------------- file
namespace {

// The file's content, in its order; loading checks the entry count against
// the bytes there.
void SerializeAlarmFile(CArchive& ar, std::vector<QuoteAlarmEntry>& entries, int32_t& kinds, AlarmThresholds& t,
                        int32_t& popUp)
{
    // This order is the file's order, so rearranging the list would make existing files load wrong
    // thresholds.
    double* thresholds[] = {&t.rise,           &t.fall,          &t.volumeRatio, &t.bigTradeMove,
                            &t.bigTradeAmount, &t.bigTradeShare, &t.orderRatio,  &t.orderDifference};
    if (ar.IsStoring()) {
        for (double* value : thresholds)
            ar << *value;
        // Eight doubles and these three 32-bit words make the 76 bytes of kAlarmFileHeadBytes.
        ar << int32_t(entries.size()) << kinds << int32_t(0);
        for (QuoteAlarmEntry& entry : entries)
            SerializeAlarmEntry(ar, entry);
        ar << popUp;
        return;
    }
    for (double* value : thresholds)
        ar >> *value;
    int32_t count = 0, reserved = 0;
    ar >> count >> kinds >> reserved;
    // Load has refused anything shorter than the head, so this cannot wrap. A 200-byte file leaves
    // 124 bytes, room for at most 124 / 31 = 4 entries. Checking before the assignment keeps a
    // damaged count from requesting a huge allocation.
    const size_t room = size_t(ar.GetFile()->GetLength()) - kAlarmFileHeadBytes;
    if (count < 0 || size_t(count) > room / kAlarmMinEntryBytes)
        throw CArchiveException(CArchiveException::badIndex);
    entries.assign(size_t(count), QuoteAlarmEntry{});
    for (QuoteAlarmEntry& entry : entries)
        SerializeAlarmEntry(ar, entry);
    ar >> popUp;
}

}  // namespace

// A file that cannot be read gives 0 without a log entry or a renaming; damage is handled in the
// catch block.
int CQuoteAlarmManager::Load(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes))
        return 0;
    // Read into copies so that a damaged file changes nothing.
    std::vector<QuoteAlarmEntry> entries;
    int32_t kinds = 0, popUp = 0;
    AlarmThresholds thresholds;
    try {
        if (bytes.size() < kAlarmFileHeadBytes)
            throw CArchiveException(CArchiveException::endOfFile);
        // Reads straight from bytes, which must therefore outlive the archive.
        CMemFile memory(reinterpret_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
        CArchive ar(&memory, CArchive::load);
        SerializeAlarmFile(ar, entries, kinds, thresholds, popUp);
        ar.Close();
    } catch (const std::exception&) {
        // Kept beside the settings rather than deleted: the watch list may be
        // recoverable from it.
        kx::MovePath(path, path + ".bad", true);
        WriteRunLog(FormatErrorReport("Quillon", "QuoteAlarmManager", __LINE__, "预警文件损坏，已改名为 " + path + ".bad"));
        return 0;
    }
    // Reached when the whole file was read without an exception, so list, kinds, thresholds and
    // pop-up flag change together.
    m_entries = std::move(entries);
    m_enabledKinds = kinds;
    m_thresholds = thresholds;
    AlarmPopUpFlag() = popUp;
    return 1;
}

int CQuoteAlarmManager::Save(const std::string& path) const
{
    try {
        // Copies, because the shared serializer takes non-const references for the sake of
        // loading.
        std::vector<QuoteAlarmEntry> entries = m_entries;
        int32_t kinds = m_enabledKinds;
        AlarmThresholds thresholds = m_thresholds;
        int32_t popUp = AlarmPopUpFlag();
        CMemFile memory;
        {
            CArchive ar(&memory, CArchive::store);
            SerializeAlarmFile(ar, entries, kinds, thresholds, popUp);
            // Closing flushes the archive's buffer; the bytes taken below would otherwise be
            // incomplete.
            ar.Close();
        }
        const std::string_view bytes(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
        // The view points into memory, which must stay alive until the file is written.
        return kx::ReplaceFileAtomically(path, bytes) ? 1 : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
