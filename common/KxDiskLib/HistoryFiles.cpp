#include "HistoryFiles.h"

#include "HisDataBaseFile.h"
#include "LocalDataFile.h"
#include "LocalDataFiles.h"
#include "LocalDataRequest.h"
#include "MassDataFile.h"
#include "SnapshotFile.h"

#include <StockManager.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <cstring>
#include <optional>

namespace {

// Where a kind of history lives: the database kind, the path rule's data
// type and the record size.
struct HistoryStore {
    int32_t kind;
    uint16_t pathType;
    size_t recordSize;
};

constexpr HistoryStore kTicks{kTickKind, kTickData, 24};
constexpr HistoryStore kIndexDetails{kIndexDetailKind, kTickData, 16};
constexpr HistoryStore kOrderBooks{kOrderBookKind, kOrderBookData, 96};
constexpr HistoryStore kMinuteDays{kHistoryMinuteKind, kHistoryMinute, 20};

// A known security and its market's trading date, the reference day of
// every read and write.
struct Security {
    StockCode code;
    int32_t marketDate;
};

std::optional<Security> SecurityOf(const StockCode& code)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(code.marketType);
    if (!market || !GetStock(&code, false))
        return std::nullopt;
    return Security{code, market->date};
}

std::string PathOf(const Security& security, const HistoryStore& store)
{
    return GetLocalDataPath(&security.code, store.pathType, 0, {}, nullptr);
}

// Ticks and index details share a path; a read never empties a file that
// holds the other kind.
bool HoldsKind(const std::string& path, int32_t kind)
{
    CFile file;
    int32_t stored = 0;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    return file.Read(&stored, sizeof stored) == sizeof stored && stored == kind;
}

struct Day {
    DataBuffer records;
    std::vector<uint8_t> entry;
    int32_t Count(const HistoryStore& store) const { return records.Size() / static_cast<int32_t>(store.recordSize); }
};

bool ReadDay(const Security& security, const HistoryStore& store, int32_t key, int16_t skip, int16_t wanted, Day& day)
{
    const std::string path = PathOf(security, store);
    if (path.empty() || !HoldsKind(path, store.kind))
        return false;
    CHisDataBaseFile db(path, store.kind);
    if (!db.LoadIndex())
        return false;
    day.entry.assign(db.Header().entrySize, 0);
    return db.ReadEntry(&day.records, day.entry.data(), key, skip, wanted, security.marketDate) == 1;
}

// ---- Saving ------------------------------------------------------------

struct SaveRule {
    uint16_t type;
    HistoryStore store;
    size_t countAt;
    bool wideCount;  // int32 count, else int16
    size_t recordsAt;
};

constexpr SaveRule kSaveRules[] = {
    {0x0601, kTicks, 16, false, 20},
    {0x0605, kIndexDetails, 16, false, 20},
    {0x0305, kTicks, 152, false, 156},
    {0x0602, kOrderBooks, 24, true, 28},
    {0x0304, kMinuteDays, 136, false, 140},
    {0x0309, kMinuteDays, 136, false, 140},
};

int32_t StoredRecordCount(const std::string& path, const HistoryStore& store, int32_t key)
{
    CHisDataBaseFile db(path, store.kind);
    std::vector<uint8_t> entry(sizeof(HisDataBaseEntry) + 124, 0);
    if (!db.LoadIndex() || !db.ReadEntry(nullptr, entry.data(), key, -1, 0, key))
        return 0;
    return kx::ReadAt<uint16_t>(entry.data(), offsetof(HisDataBaseEntry, recordCount));
}

void SaveDay(const SaveRule& rule, const uint8_t* answer, size_t length, const Security& security)
{
    if (length < rule.countAt + (rule.wideCount ? 4 : 2))
        return;
    const int32_t count =
        rule.wideCount ? kx::ReadAt<int32_t>(answer, rule.countAt) : kx::ReadAt<int16_t>(answer, rule.countAt);
    if (count <= 0 || rule.recordsAt + rule.store.recordSize * static_cast<size_t>(count) > length)
        return;
    const std::string path = PathOf(security, rule.store);
    if (path.empty())
        return;

    int32_t key = security.marketDate;
    std::vector<uint8_t> entryTemplate;
    if (rule.store.kind == kHistoryMinuteKind) {
        key = kx::ReadAt<int32_t>(answer, 16);
        entryTemplate.assign(sizeof(HisDataBaseEntry), 0);
        entryTemplate.insert(entryTemplate.end(), answer + 16, answer + 16 + kHistoryMinuteDayHead);
    } else if (rule.store.kind == kOrderBookKind) {
        const int32_t day = kx::ReadAt<int32_t>(answer, 20);
        key = day != 0 ? day : security.marketDate;
        // A partial answer for the trading day never replaces a fuller one.
        if (key == security.marketDate && StoredRecordCount(path, rule.store, key) > count)
            return;
    }
    CHisDataBaseFile db(path, rule.store.kind);
    if (db.LoadIndex())
        db.WriteEntry(answer + rule.recordsAt, count, entryTemplate.empty() ? nullptr : entryTemplate.data(), key);
}

// ---- Answering ---------------------------------------------------------

std::optional<Security> RequestSecurity(const uint8_t* request, size_t length)
{
    if (length < 28)
        return std::nullopt;
    return SecurityOf(kx::ReadAt<StockCode>(request, 20));
}

std::vector<uint8_t> AnswerHead(const uint8_t* request, size_t size)
{
    std::vector<uint8_t> answer(size, 0);
    std::memcpy(answer.data(), request, sizeof(PacketHeader));
    return answer;
}

// Header, int32 n at +16, the records from +20.
std::vector<uint8_t> CountedTicks(const uint8_t* request, const Day& day)
{
    const int32_t n = day.Count(kTicks);
    std::vector<uint8_t> answer = AnswerHead(request, 20 + static_cast<size_t>(day.records.Size()));
    kx::WriteAt<int32_t>(answer, 16, n);
    std::memcpy(answer.data() + 20, day.records.Data(), static_cast<size_t>(day.records.Size()));
    return answer;
}

bool IsRequest(const uint8_t* request, size_t length, int32_t minBytes, uint16_t type)
{
    return request && length >= sizeof(PacketHeader) + 2 &&
           CheckRequestSize(request, static_cast<int32_t>(length), minBytes, type);
}


}  // namespace

bool SaveHistoryAnswer(const uint8_t* answer, size_t length)
{
    if (!answer || length < sizeof(PacketHeader))
        return false;
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    for (const SaveRule& rule : kSaveRules) {
        if (rule.type != type)
            continue;
        if (const std::optional<Security> security = SecurityOf(kx::ReadAt<StockCode>(answer, 8)))
            SaveDay(rule, answer, length, *security);
        return true;
    }
    return false;
}

std::vector<uint8_t> BuildHistoryMinuteAnswer(const uint8_t* request, size_t length)
{
    if (!IsRequest(request, length, 12, 0x0304) || length < 32)
        return {};
    const std::optional<Security> security = RequestSecurity(request, length);
    Day day;
    if (!security || !ReadDay(*security, kMinuteDays, kx::ReadAt<int32_t>(request, 28), -1, 0, day))
        return {};
    const int32_t n = day.Count(kMinuteDays);
    std::vector<uint8_t> answer = AnswerHead(request, 140 + static_cast<size_t>(day.records.Size()));
    std::memcpy(answer.data() + 16, day.entry.data() + sizeof(HisDataBaseEntry), kHistoryMinuteDayHead);
    kx::WriteAt<uint16_t>(answer, 136, static_cast<uint16_t>(n));
    std::memcpy(answer.data() + 140, day.records.Data(), static_cast<size_t>(day.records.Size()));
    return answer;
}

std::vector<uint8_t> BuildTickAnswer(const uint8_t* request, size_t length)
{
    const std::optional<Security> security = RequestSecurity(request, length);
    Day day;
    if (!security || !ReadDay(*security, kTicks, 0, -1, 0, day))
        return {};
    return CountedTicks(request, day);
}

std::vector<uint8_t> BuildTickChartAnswer(const uint8_t* request, size_t length)
{
    const std::optional<Security> security = RequestSecurity(request, length);
    if (!security)
        return {};
    FenStockBlock block{};
    {
        auto lock = LockStockTables();
        CFenDataFile* fen = GetFenFile(security->code);
        if (!fen || !fen->ReadStockBlock(security->code, &block, sizeof block))
            return {};
    }
    Day day;
    if (!ReadDay(*security, kTicks, 0, -1, 0, day))
        return {};
    std::vector<uint8_t> answer = AnswerHead(request, 156 + static_cast<size_t>(day.records.Size()));
    std::memcpy(answer.data() + 16, &block.extra, sizeof block.extra);
    std::memcpy(answer.data() + 40, block.body, sizeof block.body);
    kx::WriteAt<int32_t>(answer, 152, day.Count(kTicks));
    std::memcpy(answer.data() + 156, day.records.Data(), static_cast<size_t>(day.records.Size()));
    return answer;
}

std::vector<uint8_t> BuildHistoryTickAnswer(const uint8_t* request, size_t length)
{
    if (!IsRequest(request, length, 16, 0) || length < 36)
        return {};
    const std::optional<Security> security = RequestSecurity(request, length);
    const int32_t key = kx::ReadAt<int32_t>(request, 32);
    Day day;
    if (!security || !ReadDay(*security, kTicks, key < 1 ? security->marketDate : key,
                              static_cast<int16_t>(kx::ReadAt<uint16_t>(request, 28)),
                              static_cast<int16_t>(kx::ReadAt<uint16_t>(request, 30)), day))
        return {};
    return CountedTicks(request, day);
}

std::vector<uint8_t> BuildRightPanelAnswer(const uint8_t* request, size_t length)
{
    if (!request || length < sizeof(PacketHeader))
        return {};
    return AnswerHead(request, 68);
}

std::vector<uint8_t> BuildOrderBookAnswer(const uint8_t* request, size_t length)
{
    if (!IsRequest(request, length, 16, 0x0602) || length < 36)
        return {};
    const std::optional<Security> security = RequestSecurity(request, length);
    const uint16_t skip = kx::ReadAt<uint16_t>(request, 28);
    const uint16_t wanted = kx::ReadAt<uint16_t>(request, 30);
    Day day;
    if (!security || !ReadDay(*security, kOrderBooks, kx::ReadAt<int32_t>(request, 32), static_cast<int16_t>(skip),
                              static_cast<int16_t>(wanted), day))
        return {};
    std::vector<uint8_t> answer = AnswerHead(request, 28 + static_cast<size_t>(day.records.Size()));
    kx::WriteAt<uint16_t>(answer, 16, skip);
    kx::WriteAt<uint16_t>(answer, 18, wanted);
    kx::WriteAt<int32_t>(answer, 20, kx::ReadAt<int32_t>(day.entry.data(), offsetof(HisDataBaseEntry, tag)));
    kx::WriteAt<int32_t>(answer, 24, day.Count(kOrderBooks));
    std::memcpy(answer.data() + 28, day.records.Data(), static_cast<size_t>(day.records.Size()));
    return answer;
}

std::vector<uint8_t> BuildIndexDetailAnswer(const uint8_t* request, size_t length)
{
    if (!IsRequest(request, length, 8, 0x0605))
        return {};
    const std::optional<Security> security = RequestSecurity(request, length);
    Day day;
    if (!security || !ReadDay(*security, kIndexDetails, 0, -1, 0, day))
        return {};
    std::vector<uint8_t> answer = AnswerHead(request, 20 + static_cast<size_t>(day.records.Size()));
    kx::WriteAt<int16_t>(answer, 16, static_cast<int16_t>(day.Count(kIndexDetails)));
    std::memcpy(answer.data() + 20, day.records.Data(), static_cast<size_t>(day.records.Size()));
    return answer;
}

std::vector<uint8_t> BuildMassDataAnswer(const uint8_t* request, size_t length)
{
    constexpr size_t kTypesAt = 156;
    if (!IsRequest(request, length, 138, 0x0901) || length < kTypesAt)
        return {};
    const int32_t listed = kx::ReadAt<int32_t>(request, 152);
    const size_t markets = listed <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(listed), (length - kTypesAt) / 2);
    std::vector<uint8_t> answer = AnswerHead(request, 148);
    std::memcpy(answer.data() + 16, request + 24, 128);
    for (size_t i = 0; i < markets; ++i) {
        DataBuffer records;
        if (ReadMassData(records, kx::ReadAt<uint16_t>(request, kTypesAt + 2 * i)))
            answer.insert(answer.end(), records.Data(),
                          records.Data() + records.Size() / kMassRecordBytes * kMassRecordBytes);
    }
    const int32_t total = static_cast<int32_t>((answer.size() - 148) / kMassRecordBytes);
    if (total == 0)
        return {};
    kx::WriteAt<int32_t>(answer, 144, total);
    return answer;
}

void RegisterHistoryAnswerers()
{
    InstallLocalAnswerer(0x0304, &AnswerWithBuilt<BuildHistoryMinuteAnswer>);
    InstallLocalAnswerer(0x0601, &AnswerWithBuilt<BuildTickAnswer>);
    InstallLocalAnswerer(0x0305, &AnswerWithBuilt<BuildTickChartAnswer>);
    InstallLocalAnswerer(0x0604, &AnswerWithBuilt<BuildHistoryTickAnswer>);
    InstallLocalAnswerer(0x0606, &AnswerWithBuilt<BuildRightPanelAnswer>);
    InstallLocalAnswerer(0x0602, &AnswerWithBuilt<BuildOrderBookAnswer>);
    InstallLocalAnswerer(0x0605, &AnswerWithBuilt<BuildIndexDetailAnswer>);
    InstallLocalAnswerer(0x0901, &AnswerWithBuilt<BuildMassDataAnswer>);
}
