// The after-close part of the local market-data store: the data roots, the
// folder and file naming of every local file, the K-line record, the history
// reader of the charts and formula calculations, and the answers of the local
// data session for K-line (0x0402), finance (0x0802) and ranking-file (0x0205)
// requests.
#pragma once

#include "DataBuffer.h"
#include "LocalDataFile.h"

#include <DayRecord.h>
#include <MarketRecords.h>

#include <kxplat/File.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)

// The 20 bytes after a history request's count (request +20).
struct HistoryBody {
    int16_t period;     // days per bar, or the minute period code
    uint16_t skip;      // newest records left out
    uint8_t unused[4];
    uint16_t wanted;
    uint16_t dataType;  // 0x0010, 0x0030, 0x00C0
    StockCode code;
};
static_assert(sizeof(HistoryBody) == 20);

#pragma pack(pop)

constexpr size_t kHistoryBodyAt = 20;
constexpr size_t kKLineAnswerRecord = 32;   // the first 32 bytes of a DayRecord
constexpr size_t kFinanceRecord = 160;
constexpr size_t kRankingRecord = 16;
constexpr size_t kRankingFileHead = 24;

// Data types of the path rule.
enum LocalDataType : uint16_t {
    kDayKLine = 0x0010,
    kMinuteKLine = 0x0030,
    kOneMinuteKLine = 0x00C0,
    kRankingData = 0x0205,
    kHistoryMinute = 0x0304,
    kTickData = 0x0305,
    kHistoryMinute2 = 0x0309,
    kNoticeData = 0x0505,
    kOrderBookData = 0x0602,
    kFinanceData = 0x0802,
    kMassData = 0x0901,
    kBaseInfo = 0x0B05,
};

enum HistoryReadMode : int { HistoryRecent = 0, HistoryWhole = 1, HistoryWholeNoSkip = 2 };

// The roots, read from the application profile once per run.
void InitLocalDataRoots();
const std::string& GetAfterCloseRoot();
const std::string& GetIntradayRoot();

std::string GetLocalDataPath(const StockCode* code, uint16_t dataType, int mode, const std::string& baseFolder,
                             const int16_t* period);
// After-close root + market name + "\OTHER\" + upper-case hex type + ".GEN"
// + the ranking number.
std::string GetRankingFilePath(uint16_t marketType, int rankingNumber);
int64_t GetLocalFileSize(const std::string& path);
// Read/write, shared; existing: only an existing file, else created or
// truncated. Null when it does not open. K-line, finance and ranking files
// are written with WriteLocalDataFile instead.
std::unique_ptr<CFile> OpenLocalDataFile(const std::string& path, bool existing);
// Replaces a local file whole through a temporary file, never truncating the
// old one first.
bool WriteLocalDataFile(const std::string& path, const void* data, size_t size);

// K-line records of the security in the body; the result lives in a buffer
// of the calling thread (one for modes 0 and 2, one for mode 1) until that
// thread's next read of the same mode. The size field counts records.
const DataBuffer* ReadLocalHistory(const uint8_t* request, size_t length, const HistoryBody& body, int mode,
                                   int exRightsMode);
const DataBuffer* RequestHistoryData(const StockCode& code);
const DataBuffer* ReadLocalDataFile(const DayRecord* records, int count, const HistoryBody& body, int mode,
                                    int exRightsMode);
void ScaleDayVolumes(DayRecord* records, int count, double divisor);

// Answers; empty when the request gets none.
std::vector<uint8_t> BuildKLineAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildFinanceAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildRankingFileAnswer(const uint8_t* request, size_t length);
// Hands 0x0402, 0x0802 and 0x0205 to the answerers above.
void RegisterLocalFileAnswerers();
// Once per run, when the first local session is made: the data roots, the
// answerers of the after-close files and of the snapshot files. An answerer
// installed earlier for a type (a stand-in of a test) is kept.
void InstallLocalStore();
void InstallLocalAnswerer(uint16_t type, LocalAnswerer answerer);

// What this store needs of the program and of the ex-rights and finance
// tables; each is installed by its owner. Without a hook: no adjustment, no
// conversion, value 0, and the two securities markets' names.
struct LocalStoreHooks {
    // Adjusts count records for ex-rights; mode 0x20000 forward, 0x40000 back.
    int (*applyExRights)(DayRecord* records, int count, const StockCode* code, int mode) = nullptr;
    // The program's form of a futures code; 1 when out was written.
    int (*convertFuturesCode)(const StockCode* code, StockCode* out) = nullptr;
    // Display name of a market type (its low four bits cleared).
    std::string (*formatMarketName)(uint16_t marketType) = nullptr;
    // Share base of the turnover and a finance column; 0 when invalid.
    double (*stockInfoPercent)(const StockCode* code) = nullptr;
    double (*financeField)(const StockCode* code, int column) = nullptr;
};
void SetLocalStoreHooks(const LocalStoreHooks& hooks);
const LocalStoreHooks& GetLocalStoreHooks();
std::string FormatMarketName(uint16_t marketType);
