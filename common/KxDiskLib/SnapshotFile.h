// The intraday snapshot file of a market, FenshiDat\<decimal type>.fen: the
// day's latest quote of every security, its last 18 ticks and its minute
// trend. A 16-byte header, one 318-byte slot per security in stock-list order
// and, appended behind them, one data area per security on its first write.
// The file is valid for one trading day and is recreated when the market's
// date or stock list changes.
//
// The file object and its code map live in the market record; every access
// runs under the stock tables' lock, so a rebuild on the initialisation
// worker never meets a reader on the GUI thread.
#pragma once

#include <CodeMap.h>
#include <MarketRecords.h>
#include <QuoteRecord.h>
#include <StockManager.h>

#include <kxplat/File.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)

struct FenFileHeader {
    int32_t magic;
    int32_t date;       // the market's trading date
    int32_t tag;
    int32_t slotCount;  // at most kFenMaxSlots
};
static_assert(sizeof(FenFileHeader) == 16);

// The first 16 bytes of every stock block; also the code map's value.
struct FenIndexBlock {
    uint32_t reserved;
    uint32_t blockPosition;
    uint32_t dataPosition;  // 0 while the security has no data area
    int32_t usedLength;
};
static_assert(sizeof(FenIndexBlock) == 16);

struct FenStockBlock {
    FenIndexBlock index;
    QuoteExtra extra;
    uint8_t body[112];  // only the class's body length is written
    uint8_t reserved[158];
};
static_assert(sizeof(FenStockBlock) == 310);

struct FenMinuteEntry {
    int32_t price;
    int32_t volume;
    int32_t reserved8;
    int32_t valueA;
    int32_t valueB;
    int32_t openInterest;
    int16_t countA;
    int16_t countB;
    int16_t countC;
    int16_t reserved30;
    int32_t valueC;
};
static_assert(sizeof(FenMinuteEntry) == 36);

#pragma pack(pop)

constexpr int32_t kFenMagic = 0x00BC5C01;
constexpr int32_t kFenTag = 4000;
constexpr int32_t kFenMaxSlots = 10000;
constexpr size_t kFenSlotBytes = sizeof(StockCode) + sizeof(FenStockBlock);  // 318
constexpr size_t kTickBytes = 24;
constexpr int kMaxHeadTicks = 18;
constexpr size_t kTickHeadBytes = kTickBytes * kMaxHeadTicks;  // 432
constexpr int kMaxMinuteEntries = 1441;
constexpr size_t kBlockExtraOffset = 0;  // offsets of WriteStockBlockPart
constexpr size_t kBlockBodyOffset = 24;

class CFenDataFile : public MarketMinuteStore {
public:
    explicit CFenDataFile(MarketRecord* market);
    ~CFenDataFile() override;

    void CloseFile();
    bool OpenFile(const std::string& path);
    bool IsOpen() const { return m_file && m_file->IsOpen(); }
    int BuildIndex(FenFileHeader& header, const std::vector<std::unique_ptr<StockCodeInfo>>& stocks, bool rebuild);
    static int CompareHeader(const FenFileHeader& a, const FenFileHeader& b);
    bool WriteHeader(const FenFileHeader& header);
    bool ReadHeader(FenFileHeader& header);
    bool WriteStockData(const StockCode& code, const uint8_t* data, int32_t usedLength, int32_t fullSize);
    // The used data area into data, then blockLength bytes of the block.
    bool ReadStockData(const StockCode& code, std::vector<uint8_t>& data, void* block, size_t blockLength);
    bool WriteStockBlockPart(const StockCode& code, const void* data, int offset, int length);
    bool ReadStockBlock(const StockCode& code, void* buffer, size_t length);
    // The slots that follow the header (318 bytes each) and their count.
    bool ReadAllSlots(std::vector<uint8_t>& slots, int& count);
    const CodeMap<FenIndexBlock>& GetCodeMap() const { return m_codeMap; }
    bool HasIndex() const { return m_codeMap.Count() > 0; }
    void ClearCodeMap() override { m_codeMap.Clear(); }

private:
    bool ReadAt(uint64_t position, void* buffer, size_t length);
    bool WriteAt(uint64_t position, const void* data, size_t length);
    uint64_t FileLength() const;
    FenIndexBlock* Lookup(const StockCode& code) const;
    bool RecreateFile();

    MarketRecord* m_market;
    std::string m_path;
    std::unique_ptr<CFile> m_file;
    CodeMap<FenIndexBlock> m_codeMap;
};

bool IsReady(const CFenDataFile* file);
std::string GetFenFilePath(const MarketRecord* market);
// Opens (and with rebuild, first drops a file of another trading date) the
// market's snapshot file and builds its index; true when an index was built.
bool OpenMarketFenFile(MarketRecord* market, int rebuild);
// The ready file of the code's market, reopened when it has no index.
CFenDataFile* GetFenFile(const StockCode& code);
bool WriteFenBlockPart(const StockCode& code, const void* data, int offset, int length);
bool WriteFenData(const StockCode& code, const uint8_t* data, int32_t usedLength, int32_t fullSize);
// Minute entries of a security (data copies its whole area) and their count.
const FenMinuteEntry* ReadFenStock(const StockCode& code, std::vector<uint8_t>& data, int& count);
// Minute entries a security's data area holds (241, or the day's minute
// points up to 1441).
int FenMinuteCapacity(const StockCode& code);
// The calling thread's snapshot record of a security, or null.
const StockSnapshot* GetStockSnapshot(const StockCode& code);

// The answers whose quote records the snapshot file keeps: the quote
// tables, the ranked pages and the pushes of the subscribed securities.
bool IsQuoteRecordAnswer(uint16_t type);
// Saves a server answer of a type kept in the snapshot file; false for
// other types.
bool SaveSnapshotAnswer(const uint8_t* answer, size_t length);

// Answers from the snapshot file; empty when the request gets none.
std::vector<uint8_t> BuildIndexPushAnswer();
std::vector<uint8_t> BuildQuoteTableAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildMaskedQuoteAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildRankingAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildTrendAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildBuySellAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildOpenInterestAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildIndexTrendAnswer(const uint8_t* request, size_t length);
std::vector<uint8_t> BuildTickHeadAnswer(const uint8_t* request, size_t length);
// Hands the snapshot request types to the answerers above, and installs
// OpenMarketFenFile as the initialisation worker's refresher.
void RegisterSnapshotAnswerers();
