// Answers of the local data session from the intraday snapshot files: the
// index push, the quote tables, the ranking and the trend and tick requests.
// Every answer starts with the request's PacketHeader.
#include "SnapshotFile.h"

#include "DataInitThread.h"
#include "LocalDataFile.h"
#include "LocalDataFiles.h"
#include "LocalDataRequest.h"

#include <BlockFile.h>
#include <TradingSessions.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>

namespace {

constexpr size_t kQuoteRecordRoom = 296;  // answer room per record of the quote tables
constexpr int32_t kInvalidAscending = 0x7FFFFFFF;
constexpr int32_t kInvalidDescending = static_cast<int32_t>(0x80000000u);

std::vector<uint8_t> AnswerWithHeader(const uint8_t* request, size_t length)
{
    std::vector<uint8_t> answer(length, 0);
    std::memcpy(answer.data(), request, sizeof(PacketHeader));
    return answer;
}

int32_t BodyInt(const uint8_t* body, int index) { return kx::ReadAt<int32_t>(body, 4 * static_cast<size_t>(index)); }

// ---- Index push --------------------------------------------------------

void FillIndexPushRecord(uint8_t* record, const StockCode& code, const FenStockBlock& block)
{
    std::memcpy(record, &code, sizeof code);
    const uint8_t* body = block.body;
    std::memcpy(record + 8, body + 12, 12);  // three int32 from body+12
    for (size_t i = 0; const size_t at : {24, 26, 42, 44, 46, 58})
        std::memcpy(record + 20 + 2 * i++, body + at, 2);
}

// ---- Selection of securities (0x0202, 0x0203) --------------------------

struct SelectedStock {
    StockCode code;
    FenStockBlock block;
};

bool SelectorMatches(uint16_t selector, uint16_t type)
{
    if (selector < 0x1300)
        return type == selector;
    return (type & 0xF) == (selector & 0xF) &&
           ((type & 0x100) == (selector & 0x100) || (type & 0x200) == (selector & 0x200));
}

// Listed securities are read from their own market's file: the selector of
// a list names no market.
std::vector<SelectedStock> SelectFromCodes(const StockCode* codes, size_t count)
{
    std::vector<SelectedStock> selected;
    for (size_t i = 0; i < count; ++i) {
        SelectedStock stock{codes[i], {}};
        CFenDataFile* file = GetFenFile(stock.code);
        if (file && file->ReadStockBlock(stock.code, &stock.block, sizeof stock.block))
            selected.push_back(stock);
    }
    return selected;
}

std::vector<SelectedStock> SelectFromSlots(CFenDataFile& file, uint16_t selector)
{
    std::vector<SelectedStock> selected;
    std::vector<uint8_t> slots;
    int count = 0;
    if (!file.ReadAllSlots(slots, count))
        return selected;
    for (int i = 0; i < count; ++i) {
        SelectedStock stock;
        std::memcpy(&stock.code, slots.data() + kFenSlotBytes * i, sizeof stock.code);
        std::memcpy(&stock.block, slots.data() + kFenSlotBytes * i + sizeof stock.code, sizeof stock.block);
        if (SelectorMatches(selector, stock.code.marketType))
            selected.push_back(stock);
    }
    return selected;
}

std::string BlockNameAt(const uint8_t* request, size_t length, size_t at)
{
    if (length <= at)
        return {};
    const char* name = reinterpret_cast<const char*>(request + at);
    return std::string(name, strnlen(name, length - at));
}

// The securities a selector picks: a list of codes (0x0800), a block
// (0x0400) or the slots of matching types in the selector's market file.
std::vector<SelectedStock> SelectStocks(uint16_t selector, const uint8_t* request, size_t length,
                                        size_t codeCountAt, size_t codesAt, size_t blockNameAt)
{
    if (selector == 0x0800) {
        if (length < codeCountAt + 2)
            return {};
        const int16_t count = kx::ReadAt<int16_t>(request, codeCountAt);
        if (count <= 0 || length < codesAt + sizeof(StockCode) * count)
            return {};
        std::vector<StockCode> codes(count);
        std::memcpy(codes.data(), request + codesAt, sizeof(StockCode) * count);
        return SelectFromCodes(codes.data(), codes.size());
    }
    if (selector == 0x0400) {
        std::vector<StockCodeInfo*> stocks;
        LoadBlockStocks(&stocks, BlockNameAt(request, length, blockNameAt));
        std::vector<StockCode> codes;
        for (const StockCodeInfo* stock : stocks)
            codes.push_back(stock->code);
        return SelectFromCodes(codes.data(), codes.size());
    }
    MarketRecord* market = GetMarketInfo(MarketType::GroupOf(selector));
    CFenDataFile* file = market ? static_cast<CFenDataFile*>(market->minuteFile.get()) : nullptr;
    return IsReady(file) ? SelectFromSlots(*file, selector) : std::vector<SelectedStock>{};
}

// ---- Masked quote table ------------------------------------------------

bool IsMaskedBodyBit(int bit) { return bit <= 11 || (bit >= 16 && bit <= 21) || bit == 26; }

void AppendMaskedRecord(std::vector<uint8_t>& answer, const SelectedStock& stock, uint32_t mask1, uint32_t mask2)
{
    const bool zeros = stock.code.marketType >= 0x4000 && stock.code.marketType <= 0x400F;
    const auto append = [&](int32_t value) {
        const size_t at = answer.size();
        answer.resize(at + 4);
        kx::WriteAt(answer, at, zeros ? 0 : value);
    };
    const size_t at = answer.size();
    answer.resize(at + sizeof(StockCode));
    std::memcpy(answer.data() + at, &stock.code, sizeof(StockCode));
    for (int bit = 0; bit < 32; ++bit)
        if (mask1 & (1u << bit))
            append(bit < 28 && IsMaskedBodyBit(bit) ? BodyInt(stock.block.body, bit) : 0);
    for (int bit = 0; bit < 32; ++bit) {
        if (!(mask2 & (1u << bit)))
            continue;
        // Indexed in place: the packed block's values need not be aligned.
        const QuoteExtra& extra = stock.block.extra;
        append(bit == 0 ? static_cast<int16_t>(extra.values[0]) : bit < 6 ? extra.values[bit] : 0);
    }
}

// ---- Ranking -----------------------------------------------------------

struct RankRecord {
    StockCode code;
    int32_t sortKey;
    FenStockBlock block;
};

int32_t SortKeyOf(const StockCodeInfo* stock, const FenStockBlock& block, int field)
{
    switch (field) {
    case 10049: case 10050: case 10057: case 10059: case 10070: case 10155: return stock ? stock->prevClose : 0;
    case 10052: case 10175: return block.extra.values[1];
    case 10060: case 10123: return stock ? stock->extra : 0;
    default: return 0;
    }
}

int BodyIndexOfField(int field)
{
    if (field >= 10104 && field <= 10111)
        return field - 10104 + 8;
    if (field >= 10114 && field <= 10121)
        return field - 10114 + 18;
    switch (field) {
    case 10048: return 0;
    case 10049: return 3;
    case 10051: return 4;
    case 10053: return 1;
    case 10054: return 2;
    case 10055: case 10061: case 10102: return 6;
    case 10056: case 10063: case 10112: return 16;
    case 10062: case 10103: return 7;
    case 10064: case 10113: return 17;
    case 10067: return 5;
    case 10126: case 10127: return 27;
    default: return -1;
    }
}

int32_t Clamp32(double value)
{
    return static_cast<int32_t>(std::clamp(value, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// The value of a record for a field; nullopt: invalid; no value at all for
// an unknown field (then the ranking is not answered).
struct RankValue {
    bool known = true;
    std::optional<int32_t> value;
};

RankValue ComputeRankValue(const RankRecord& r, int field)
{
    const uint8_t* body = r.block.body;
    const int64_t key = r.sortKey;
    const int64_t price = BodyInt(body, 3);
    const auto sum = [&](std::initializer_list<int> indexes) {
        int64_t total = 0;
        for (const int i : indexes)
            total += BodyInt(body, i);
        return total;
    };
    if (const int index = BodyIndexOfField(field); index >= 0)
        return {true, BodyInt(body, index)};
    const LocalStoreHooks& hooks = GetLocalStoreHooks();
    switch (field) {
    case 10050:
        if (price && key)
            return {true, Clamp32(static_cast<double>(price - key) * 10000)};
        return {};
    case 10057:
        if (price && key)
            return {true, Clamp32(static_cast<double>((price - key) * 10000 / key))};
        return {};
    case 10070:
        if (key > 0 && price > 0)
            return {true, Clamp32(static_cast<double>((int64_t{BodyInt(body, 1)} - BodyInt(body, 2)) * 10000 / key))};
        return {};
    case 10052: case 10175: case 10059: case 10155: case 10123: return {true, r.sortKey};
    case 10060: {
        int64_t elapsed = GetElapsedTradeMinutes(MarketType::Shanghai);
        const int64_t x = key * (elapsed ? elapsed : 1) / 24000;
        if (x != 0 && price > 0)
            return {true, Clamp32(static_cast<double>(static_cast<uint32_t>(BodyInt(body, 4)) / x))};
        return {};
    }
    case 10065: case 10066: return {true, 0};
    case 10069: {
        const int32_t volume = BodyInt(body, 4);
        if (volume == 0)
            return {};
        return {true, Clamp32(static_cast<double>(kx::ReadAt<float>(body, 20)) * 10000 / volume)};
    }
    case 10071: {
        const int64_t b = sum({7, 9, 11, 13, 15}), s = sum({17, 19, 21, 23, 25});
        if (b + s > 0 && price > 0)
            return {true, Clamp32(static_cast<double>(b - s) / static_cast<double>(b + s) * 10000)};
        return {};
    }
    case 10072:
        if (price > 0)
            return {true, Clamp32(static_cast<double>(sum({7, 9, 11, 13, 15}) - sum({17, 19, 21, 23, 25})))};
        return {};
    case 10122: {
        const double p = hooks.stockInfoPercent ? hooks.stockInfoPercent(&r.code) : 0;
        if (price > 0 && p != 0) {
            const double volume = static_cast<uint32_t>(BodyInt(body, 4));
            return {true, Clamp32(volume / (p > 10000 ? p * 0.0001 : p))};
        }
        return {};
    }
    case 10124: {
        const double f = hooks.financeField ? hooks.financeField(&r.code, 11195) : 0;
        if (price > 0 && f != 0)
            return {true, Clamp32(price / f)};
        return {};
    }
    default: return {false, {}};
    }
}

// ---- Trend and tick answers --------------------------------------------

// The first code at +20 of a trend request, when the request may be answered.
std::optional<StockCode> TrendSecurity(const uint8_t* request, size_t length)
{
    if (length < 28)
        return std::nullopt;
    const int16_t count = kx::ReadAt<int16_t>(request, 16);
    if (count < 0 && -count < 8)
        return std::nullopt;
    return kx::ReadAt<StockCode>(request, 20);
}

struct StoredMinutes {
    std::vector<uint8_t> data;
    FenStockBlock block;
    int count = 0;
    const FenMinuteEntry& operator[](int i) const
    {
        return *reinterpret_cast<const FenMinuteEntry*>(data.data() + kTickHeadBytes + sizeof(FenMinuteEntry) * i);
    }
};

std::optional<StoredMinutes> ReadMinutes(const StockCode& code)
{
    CFenDataFile* file = GetFenFile(code);
    StoredMinutes minutes;
    if (!file || !file->ReadStockData(code, minutes.data, &minutes.block, sizeof minutes.block))
        return std::nullopt;
    if (minutes.data.size() > kTickHeadBytes)
        minutes.count = static_cast<int>((minutes.data.size() - kTickHeadBytes) / sizeof(FenMinuteEntry));
    return minutes;
}

// An answer of fixed head and n items, each filled from a minute entry.
template <class Fill>
std::vector<uint8_t> MinuteItemsAnswer(const uint8_t* request, size_t head, size_t countAt, size_t itemSize,
                                       const StoredMinutes& minutes, Fill fill)
{
    std::vector<uint8_t> answer = AnswerWithHeader(request, head + itemSize * minutes.count);
    kx::WriteAt<int16_t>(answer, countAt, static_cast<int16_t>(minutes.count));
    for (int i = 0; i < minutes.count; ++i)
        fill(answer.data() + head + itemSize * i, minutes[i]);
    return answer;
}

void PutPriceVolume(uint8_t* item, const FenMinuteEntry& e)
{
    std::memcpy(item, &e.price, 4);
    std::memcpy(item + 4, &e.volume, 4);
}


void AnswerIndexPush(CLocalDataFile& session, const uint8_t*, int32_t)
{
    const std::vector<uint8_t> answer = BuildIndexPushAnswer();
    if (!answer.empty())
        session.Deliver(answer.data(), static_cast<int32_t>(answer.size()));
}

}  // namespace

std::vector<uint8_t> BuildIndexPushAnswer()
{
    auto lock = LockStockTables();
    std::vector<uint8_t> answer(84, 0);
    kx::WriteAt<uint16_t>(answer, 0, 0x0A02);
    kx::WriteAt<int16_t>(answer, 16, 2);
    for (int i = 0; const int kind : {18, 27}) {
        const IndexStockCode index = GetIndexStockCode(kind);
        if (!GetMarketInfo(static_cast<uint16_t>(index.marketType)))
            break;  // the push goes out with what it has
        StockCode code{static_cast<uint16_t>(index.marketType), {}};
        std::memcpy(code.code, index.code.data(), std::min<size_t>(index.code.size(), 6));
        uint8_t* record = answer.data() + 20 + 32 * i++;
        CFenDataFile* file = GetFenFile(code);
        if (!file)
            continue;
        FenStockBlock block;
        if (file->ReadStockBlock(code, &block, sizeof block))
            FillIndexPushRecord(record, code, block);
        else
            std::memcpy(record, &code, sizeof code);
    }
    return answer;
}

std::vector<uint8_t> BuildQuoteTableAnswer(const uint8_t* request, size_t length)
{
    if (length < 20)
        return {};
    const int16_t count = kx::ReadAt<int16_t>(request, 16);
    if (count <= 0 || length < 20 + sizeof(StockCode) * count)
        return {};
    auto lock = LockStockTables();
    std::vector<uint8_t> answer = AnswerWithHeader(request, 20 + kQuoteRecordRoom * (count + 1));
    kx::WriteAt<int16_t>(answer, 16, count);
    size_t offset = 20;
    for (int i = 0; i < count; ++i) {
        const StockCode code = kx::ReadAt<StockCode>(request, 20 + sizeof(StockCode) * i);
        CFenDataFile* file = GetFenFile(code);
        if (!file)
            continue;
        std::memcpy(answer.data() + offset, &code, sizeof code);
        offset += sizeof code;
        FenStockBlock block;
        if (!file->ReadStockBlock(code, &block, sizeof block))
            continue;
        const size_t body = static_cast<size_t>(GetRealTimeDataLength(&code, 0));
        std::memcpy(answer.data() + offset, &block.extra, sizeof block.extra);
        std::memcpy(answer.data() + offset + sizeof block.extra, block.body, body);
        offset += sizeof block.extra + body;
    }
    return answer;
}

std::vector<uint8_t> BuildMaskedQuoteAnswer(const uint8_t* request, size_t length)
{
    if (length < 32)
        return {};
    auto lock = LockStockTables();
    const uint32_t mask1 = kx::ReadAt<uint32_t>(request, 20);
    const uint32_t mask2 = kx::ReadAt<uint32_t>(request, 24);
    const std::vector<SelectedStock> selected = SelectStocks(kx::ReadAt<uint16_t>(request, 28), request, length, 30, 32, 36);
    if (selected.empty())
        return {};
    std::vector<uint8_t> answer = AnswerWithHeader(request, 28);
    kx::WriteAt<uint32_t>(answer, 16, mask1);
    kx::WriteAt<uint32_t>(answer, 20, mask2);
    for (const SelectedStock& stock : selected)
        AppendMaskedRecord(answer, stock, mask1, mask2);
    kx::WriteAt<int32_t>(answer, 24, static_cast<int32_t>(answer.size() - 28));
    return answer;
}

std::vector<uint8_t> BuildRankingAnswer(const uint8_t* request, size_t length)
{
    if (length < 30 || !CheckRequestSize(request, static_cast<int32_t>(length), 24, 0))
        return {};
    const uint16_t selector = kx::ReadAt<uint16_t>(request, 20);
    const int first = kx::ReadAt<int16_t>(request, 22);
    const int wanted = kx::ReadAt<int16_t>(request, 24);
    const bool descending = request[26] != 0;
    const int field = kx::ReadAt<int16_t>(request, 28);
    if (first < 0 || wanted <= 0)
        return {};

    auto lock = LockStockTables();
    std::vector<RankRecord> records;
    for (const SelectedStock& stock : SelectStocks(selector, request, length, 32, 36, 40))
        records.push_back({stock.code, SortKeyOf(GetStock(&stock.code, false), stock.block, field), stock.block});
    const int v = static_cast<int>(records.size());
    const int end = std::min(first + wanted, v);
    const int returned = end - first;
    if (returned <= 0)
        return {};

    const int32_t invalid = descending ? kInvalidDescending : kInvalidAscending;
    std::vector<int32_t> values(records.size());
    int valid = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const RankValue value = ComputeRankValue(records[i], field);
        if (!value.known)
            return {};
        values[i] = value.value.value_or(invalid);
        valid += values[i] != invalid;
    }
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return descending ? values[a] > values[b] : values[a] < values[b];
    });

    std::vector<uint8_t> answer = AnswerWithHeader(request, 20 + kQuoteRecordRoom * (returned + 1));
    std::memcpy(answer.data() + 8, &records.front().code, sizeof(StockCode));
    kx::WriteAt<int16_t>(answer, 16, static_cast<int16_t>(returned));
    size_t offset = 20;
    for (int rank = first; rank < end; ++rank) {
        const RankRecord& record = records[order[rank]];
        std::memcpy(answer.data() + offset, &record.code, sizeof record.code);
        offset += sizeof record.code;
        if (rank >= valid)
            continue;
        const size_t body = static_cast<size_t>(GetRealTimeDataLength(&record.code, 0));
        std::memcpy(answer.data() + offset, &record.block.extra, sizeof record.block.extra);
        std::memcpy(answer.data() + offset + sizeof record.block.extra, record.block.body, body);
        offset += sizeof record.block.extra + body;
    }
    return answer;
}

std::vector<uint8_t> BuildTrendAnswer(const uint8_t* request, size_t length)
{
    auto lock = LockStockTables();
    const std::optional<StockCode> code = TrendSecurity(request, length);
    const std::optional<StoredMinutes> minutes = code ? ReadMinutes(*code) : std::nullopt;
    if (!minutes)
        return {};
    std::vector<uint8_t> answer = MinuteItemsAnswer(request, 156, 16, 8, *minutes, PutPriceVolume);
    std::memcpy(answer.data() + 20, &minutes->block.extra, sizeof minutes->block.extra);
    std::memcpy(answer.data() + 44, minutes->block.body, sizeof minutes->block.body);
    return answer;
}

std::vector<uint8_t> BuildBuySellAnswer(const uint8_t* request, size_t length)
{
    auto lock = LockStockTables();
    const std::optional<StockCode> code = TrendSecurity(request, length);
    if (!code || kx::ReadAt<uint16_t>(request, 0) != 0x0303)
        return {};
    const std::optional<StoredMinutes> minutes = ReadMinutes(*code);
    if (!minutes)
        return {};
    return MinuteItemsAnswer(request, 20, 16, 8, *minutes, [](uint8_t* item, const FenMinuteEntry& e) {
        std::memcpy(item, &e.valueA, 4);
        std::memcpy(item + 4, &e.valueB, 4);
    });
}

std::vector<uint8_t> BuildOpenInterestAnswer(const uint8_t* request, size_t length)
{
    auto lock = LockStockTables();
    const std::optional<StockCode> code = TrendSecurity(request, length);
    if (!code || kx::ReadAt<uint16_t>(request, 0) != 0x060B)
        return {};
    const std::optional<StoredMinutes> minutes = ReadMinutes(*code);
    if (!minutes)
        return {};
    return MinuteItemsAnswer(request, 20, 16, 4, *minutes,
                             [](uint8_t* item, const FenMinuteEntry& e) { std::memcpy(item, &e.openInterest, 4); });
}

std::vector<uint8_t> BuildIndexTrendAnswer(const uint8_t* request, size_t length)
{
    auto lock = LockStockTables();
    const std::optional<StockCode> code = TrendSecurity(request, length);
    const std::optional<StoredMinutes> minutes = code ? ReadMinutes(*code) : std::nullopt;
    if (!minutes)
        return {};
    std::vector<uint8_t> answer;
    switch (kx::ReadAt<uint16_t>(request, 0)) {
    case 0x0703: answer = MinuteItemsAnswer(request, 100, 96, 8, *minutes, PutPriceVolume); break;
    case 0x0704:
        answer = MinuteItemsAnswer(request, 100, 96, 12, *minutes, [](uint8_t* item, const FenMinuteEntry& e) {
            PutPriceVolume(item, e);
            std::memcpy(item + 8, &e.valueC, 4);
        });
        break;
    case 0x0706:
        answer = MinuteItemsAnswer(request, 100, 96, 16, *minutes, [](uint8_t* item, const FenMinuteEntry& e) {
            PutPriceVolume(item, e);
            std::memcpy(item + 8, &e.valueA, 4);
            std::memcpy(item + 12, &e.valueB, 4);
        });
        break;
    case 0x0702:
    case 0x0705:
        answer = MinuteItemsAnswer(request, 100, 96, 16, *minutes, [](uint8_t* item, const FenMinuteEntry& e) {
            PutPriceVolume(item, e);
            std::memcpy(item + 8, &e.countA, 6);
        });
        break;
    default: return {};
    }
    std::memcpy(answer.data() + 16, minutes->block.body, 80);
    return answer;
}

std::vector<uint8_t> BuildTickHeadAnswer(const uint8_t* request, size_t length)
{
    if (length < 30)
        return {};
    auto lock = LockStockTables();
    const std::optional<StockCode> code = TrendSecurity(request, length);
    const std::optional<StoredMinutes> minutes = code ? ReadMinutes(*code) : std::nullopt;
    if (!minutes)
        return {};
    int k = std::min<int>(kx::ReadAt<int16_t>(request, 28), kMaxHeadTicks);
    k = std::min<int>(k, static_cast<int>(minutes->data.size() / kTickBytes));
    if (k <= 0)
        return {};
    std::vector<uint8_t> answer = AnswerWithHeader(request, 20 + kTickBytes * k);
    kx::WriteAt<int32_t>(answer, 16, k);
    std::memcpy(answer.data() + 20, minutes->data.data(), kTickBytes * k);
    return answer;
}

void RegisterSnapshotAnswerers()
{
    InstallLocalAnswerer(0x0101, &AnswerIndexPush);
    InstallLocalAnswerer(0x0201, &AnswerWithBuilt<BuildQuoteTableAnswer>);
    InstallLocalAnswerer(0x0202, &AnswerWithBuilt<BuildMaskedQuoteAnswer>);
    InstallLocalAnswerer(0x0203, &AnswerWithBuilt<BuildRankingAnswer>);
    InstallLocalAnswerer(0x0301, &AnswerWithBuilt<BuildTrendAnswer>);
    InstallLocalAnswerer(0x0302, &AnswerWithBuilt<BuildTrendAnswer>);
    InstallLocalAnswerer(0x0303, &AnswerWithBuilt<BuildBuySellAnswer>);
    InstallLocalAnswerer(0x060B, &AnswerWithBuilt<BuildOpenInterestAnswer>);
    InstallLocalAnswerer(0x0603, &AnswerWithBuilt<BuildTickHeadAnswer>);
    for (uint16_t type = 0x0702; type <= 0x0706; ++type)
        InstallLocalAnswerer(type, &AnswerWithBuilt<BuildIndexTrendAnswer>);
    SetMarketFileRefresher(&OpenMarketFenFile);
}
