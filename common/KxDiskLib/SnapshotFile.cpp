#include "SnapshotFile.h"

#include "LocalDataFiles.h"

#include <MarketHelpers.h>
#include <SysPath.h>
#include <TradingSessions.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kOpenFlags = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;

std::string CodeKey(const StockCode& code) { return code.GetCodeString(); }

int32_t BodyLength(const StockCode& code) { return GetRealTimeDataLength(&code, 0); }

}  // namespace

// ---- CFenDataFile -------------------------------------------------------

CFenDataFile::CFenDataFile(MarketRecord* market) : m_market(market) {}

CFenDataFile::~CFenDataFile() { CloseFile(); }

void CFenDataFile::CloseFile()
{
    if (m_file)
        m_file->Abort();
    m_file.reset();
}

bool CFenDataFile::OpenFile(const std::string& path)
{
    m_path = path;
    if (IsOpen())
        return true;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path.c_str(), kOpenFlags | CFile::modeCreate | CFile::modeNoTruncate))
        return false;
    m_file = std::move(file);
    return true;
}

bool CFenDataFile::RecreateFile()
{
    CloseFile();
    auto file = std::make_unique<CFile>();
    if (!file->Open(m_path.c_str(), kOpenFlags | CFile::modeCreate))
        return false;
    m_file = std::move(file);
    return true;
}

uint64_t CFenDataFile::FileLength() const { return IsOpen() ? m_file->GetLength() : 0; }

bool CFenDataFile::ReadAt(uint64_t position, void* buffer, size_t length)
{
    if (!IsOpen() || m_file->Seek(static_cast<LONGLONG>(position), CFile::begin) != position)
        return false;
    return m_file->Read(buffer, static_cast<UINT>(length)) == length;
}

bool CFenDataFile::WriteAt(uint64_t position, const void* data, size_t length)
{
    if (!IsOpen() || m_file->Seek(static_cast<LONGLONG>(position), CFile::begin) != position)
        return false;
    return m_file->Write(data, static_cast<UINT>(length)) != FALSE;
}

FenIndexBlock* CFenDataFile::Lookup(const StockCode& code) const { return m_codeMap.Lookup(CodeKey(code)); }

int CFenDataFile::CompareHeader(const FenFileHeader& a, const FenFileHeader& b)
{
    return std::memcmp(&a, &b, sizeof a);
}

bool CFenDataFile::WriteHeader(const FenFileHeader& header) { return WriteAt(0, &header, sizeof header); }

bool CFenDataFile::ReadHeader(FenFileHeader& header) { return ReadAt(0, &header, sizeof header); }

namespace {

constexpr int32_t kMaxDataArea = static_cast<int32_t>(kTickHeadBytes + sizeof(FenMinuteEntry) * kMaxMinuteEntries);

uint32_t SlotBlockPosition(size_t slot)
{
    return static_cast<uint32_t>(sizeof(FenFileHeader) + slot * kFenSlotBytes + sizeof(StockCode));
}

// Index blocks read from a kept file must point where the layout says: a
// damaged file is made anew rather than written at stray positions.
bool SlotsAreSound(const std::vector<uint8_t>& image, size_t slots, uint64_t fileLength)
{
    const uint64_t dataStart = sizeof(FenFileHeader) + slots * kFenSlotBytes;
    for (size_t i = 0; i < slots; ++i) {
        FenIndexBlock index;
        std::memcpy(&index, image.data() + i * kFenSlotBytes + sizeof(StockCode), sizeof index);
        if (index.blockPosition != SlotBlockPosition(i) || index.usedLength < 0 || index.usedLength > kMaxDataArea)
            return false;
        if (index.dataPosition != 0 &&
            (index.dataPosition < dataStart || index.dataPosition + uint64_t{kTickHeadBytes} > fileLength))
            return false;
    }
    return true;
}

}  // namespace

int CFenDataFile::BuildIndex(FenFileHeader& header, const std::vector<std::unique_ptr<StockCodeInfo>>& stocks,
                             bool rebuild)
{
    if (!IsOpen())
        return 0;
    // Capped before the comparison, so a long list does not recreate the
    // file on every open.
    header.slotCount = std::min<int32_t>(static_cast<int32_t>(stocks.size()), kFenMaxSlots);
    const size_t slots = static_cast<size_t>(std::max(header.slotCount, 0));
    std::vector<uint8_t> image(slots * kFenSlotBytes);

    FenFileHeader stored{};
    const bool keep = !rebuild && FileLength() >= sizeof stored + image.size() && ReadHeader(stored) &&
                      CompareHeader(stored, header) == 0 && ReadAt(sizeof header, image.data(), image.size()) &&
                      SlotsAreSound(image, slots, FileLength());
    if (!keep && !RecreateFile()) {
        CloseFile();
        return 0;
    }
    if (slots < 1)
        return 0;
    if (!keep) {
        for (size_t i = 0; i < slots; ++i) {
            uint8_t* slot = image.data() + i * kFenSlotBytes;
            std::memset(slot, 0, kFenSlotBytes);
            std::memcpy(slot, &stocks[i]->code, sizeof(StockCode));
            FenIndexBlock index{};
            index.blockPosition = SlotBlockPosition(i);
            std::memcpy(slot + sizeof(StockCode), &index, sizeof index);
        }
        if (!WriteHeader(header) || !WriteAt(sizeof header, image.data(), image.size()))
            return 0;
    }
    // Entries of codes that left the list would point into other slots, so
    // the map is built anew from the file.
    m_codeMap.Init(static_cast<int32_t>(slots * 1.2));
    for (size_t i = 0; i < slots; ++i) {
        const uint8_t* slot = image.data() + i * kFenSlotBytes;
        auto index = std::make_unique<FenIndexBlock>();
        std::memcpy(index.get(), slot + sizeof(StockCode), sizeof *index);
        if (m_codeMap.Add(CodeKey(kx::ReadAt<StockCode>(slot, 0)), index.get()))
            index.release();
    }
    return 1;
}

bool CFenDataFile::WriteStockData(const StockCode& code, const uint8_t* data, int32_t usedLength, int32_t fullSize)
{
    FenIndexBlock* index = Lookup(code);
    if (!index || !data || !IsOpen())
        return false;
    constexpr int32_t head = static_cast<int32_t>(kTickHeadBytes);
    if (index->dataPosition == 0) {
        if (fullSize < 1)
            return false;
        const uint64_t end = FileLength();
        if (!WriteAt(end, data, static_cast<size_t>(fullSize)))
            return false;
        index->dataPosition = static_cast<uint32_t>(end);
        index->usedLength = usedLength;
    } else if (usedLength > head) {
        if (!WriteAt(index->dataPosition + kTickHeadBytes, data + head, static_cast<size_t>(usedLength - head)))
            return false;
        index->usedLength = usedLength;
    } else if (usedLength > 0 && !WriteAt(index->dataPosition, data, static_cast<size_t>(usedLength))) {
        return false;
    }
    return WriteAt(index->blockPosition, index, sizeof *index);
}

bool CFenDataFile::ReadStockData(const StockCode& code, std::vector<uint8_t>& data, void* block, size_t blockLength)
{
    const FenIndexBlock* index = Lookup(code);
    if (!index || index->dataPosition == 0 || index->usedLength < 0 || index->usedLength > kMaxDataArea || !IsOpen())
        return false;
    data.assign(static_cast<size_t>(index->usedLength), 0);
    return ReadAt(index->dataPosition, data.data(), data.size()) &&
           (!block || ReadAt(index->blockPosition, block, blockLength));
}

bool CFenDataFile::WriteStockBlockPart(const StockCode& code, const void* data, int offset, int length)
{
    const FenIndexBlock* index = Lookup(code);
    if (!index || offset < 0 || length <= 0 ||
        static_cast<size_t>(offset) + length > sizeof(FenStockBlock) - sizeof(FenIndexBlock))
        return false;
    return WriteAt(index->blockPosition + sizeof(FenIndexBlock) + offset, data, static_cast<size_t>(length));
}

bool CFenDataFile::ReadStockBlock(const StockCode& code, void* buffer, size_t length)
{
    const FenIndexBlock* index = Lookup(code);
    return index && ReadAt(index->blockPosition, buffer, length);
}

bool CFenDataFile::ReadAllSlots(std::vector<uint8_t>& slots, int& count)
{
    FenFileHeader header{};
    if (FileLength() <= sizeof header || !ReadHeader(header) || header.magic != kFenMagic)
        return false;
    count = std::clamp(header.slotCount, 0, kFenMaxSlots);
    slots.assign(static_cast<size_t>(count) * kFenSlotBytes, 0);
    return ReadAt(sizeof header, slots.data(), slots.size());
}

// ---- Market files -------------------------------------------------------

bool IsReady(const CFenDataFile* file) { return file && file->IsOpen() && file->HasIndex(); }

std::string GetFenFilePath(const MarketRecord* market)
{
    return kx::Format("%s%i.%s", GetSysPath(SysPathFenshiDat).c_str(), market ? market->groupKey : 0, "fen");
}

namespace {

CFenDataFile* FenFileOf(MarketRecord* market)
{
    return market ? static_cast<CFenDataFile*>(market->minuteFile.get()) : nullptr;
}

// The trading date of the file on disk; 0 when it is short or does not open.
int32_t StoredFileDate(const std::string& path)
{
    CFile file;
    FenFileHeader header{};
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone) ||
        file.Read(&header, sizeof header) != sizeof header)
        return 0;
    return header.date;
}

}  // namespace

bool OpenMarketFenFile(MarketRecord* market, int rebuild)
{
    if (!market)
        return false;
    auto lock = LockStockTables();
    const std::string path = GetFenFilePath(market);
    if (rebuild && StoredFileDate(path) != market->date) {
        if (CFenDataFile* open = FenFileOf(market))
            open->CloseFile();
        kx::DeleteFilePath(path);
    }
    if (!market->minuteFile)
        market->minuteFile = std::make_unique<CFenDataFile>(market);
    CFenDataFile* file = FenFileOf(market);
    if (!file->OpenFile(path))
        return false;
    FenFileHeader header{kFenMagic, market->date, kFenTag, 0};
    return file->BuildIndex(header, market->stocks, false) == 1;
}

CFenDataFile* GetFenFile(const StockCode& code)
{
    auto lock = LockStockTables();
    MarketRecord* market = GetMarketInfo(MarketType::GroupOf(code.marketType));
    if (!market || market->stocks.empty())
        return nullptr;  // a market without stocks has no index to build
    CFenDataFile* file = FenFileOf(market);
    if (!file || !file->HasIndex() || !file->IsOpen()) {
        OpenMarketFenFile(market, 0);
        file = FenFileOf(market);
    }
    return IsReady(file) ? file : nullptr;
}

bool WriteFenBlockPart(const StockCode& code, const void* data, int offset, int length)
{
    auto lock = LockStockTables();
    CFenDataFile* file = GetFenFile(code);
    return file && file->WriteStockBlockPart(code, data, offset, length);
}

bool WriteFenData(const StockCode& code, const uint8_t* data, int32_t usedLength, int32_t fullSize)
{
    auto lock = LockStockTables();
    CFenDataFile* file = GetFenFile(code);
    return file && file->WriteStockData(code, data, usedLength, fullSize);
}

const FenMinuteEntry* ReadFenStock(const StockCode& code, std::vector<uint8_t>& data, int& count)
{
    auto lock = LockStockTables();
    CFenDataFile* file = GetFenFile(code);
    FenStockBlock block;
    count = 0;
    if (!file || !file->ReadStockData(code, data, &block, sizeof block))
        return nullptr;
    count = data.size() > kTickHeadBytes ? static_cast<int>((data.size() - kTickHeadBytes) / sizeof(FenMinuteEntry))
                                         : 0;
    return reinterpret_cast<const FenMinuteEntry*>(data.data() + kTickHeadBytes);
}

int FenMinuteCapacity(const StockCode& code)
{
    auto lock = LockStockTables();
    const SubMarketInfo* sub = GetSubMarketInfo(code.marketType);
    const int total = sub ? sub->totalMinutes : 0;
    return total <= 241 ? 241 : std::min(total + 1, kMaxMinuteEntries);
}

const StockSnapshot* GetStockSnapshot(const StockCode& code)
{
    thread_local StockSnapshot snapshot;
    auto lock = LockStockTables();
    snapshot = StockSnapshot{};
    const StockCodeInfo* stock = GetStock(&code, false);
    CFenDataFile* file = GetFenFile(code);
    FenStockBlock block;
    if (!GetMarketInfo(MarketType::GroupOf(code.marketType)) || !file ||
        !file->ReadStockBlock(code, &block, sizeof block))
        return nullptr;
    if (stock)
        stock->ToImage(snapshot.stock);
    snapshot.stock.unused = 0;
    snapshot.extra = block.extra;
    std::memcpy(snapshot.body, block.body, sizeof snapshot.body);
    const LocalStoreHooks& hooks = GetLocalStoreHooks();
    snapshot.sharePercent = hooks.stockInfoPercent ? hooks.stockInfoPercent(&code) : 0;
    snapshot.financeColumn = hooks.financeField ? hooks.financeField(&code, 11195) : 0;
    snapshot.minutePoints = GetTradeMinuteCount(code.marketType);
    return &snapshot;
}

// ---- Savers -------------------------------------------------------------

namespace {

// The minute fields an answer item carries, written over a stored entry.
using MinuteFiller = void (*)(FenMinuteEntry& entry, const uint8_t* item);

void FillPriceVolume(FenMinuteEntry& e, const uint8_t* item)
{
    e.price = kx::ReadAt<int32_t>(item, 0);
    e.volume = kx::ReadAt<int32_t>(item, 4);
}

void FillBuySell(FenMinuteEntry& e, const uint8_t* item)
{
    e.valueA = kx::ReadAt<int32_t>(item, 0);
    e.valueB = kx::ReadAt<int32_t>(item, 4);
}

void FillOpenInterest(FenMinuteEntry& e, const uint8_t* item) { e.openInterest = kx::ReadAt<int32_t>(item, 0); }

void FillIndexCounts(FenMinuteEntry& e, const uint8_t* item)
{
    FillPriceVolume(e, item);
    e.countA = kx::ReadAt<int16_t>(item, 8);
    e.countB = kx::ReadAt<int16_t>(item, 10);
    e.countC = kx::ReadAt<int16_t>(item, 12);
}

void FillIndexValueC(FenMinuteEntry& e, const uint8_t* item)
{
    FillPriceVolume(e, item);
    e.valueC = kx::ReadAt<int32_t>(item, 8);
}

void FillIndexValuesAB(FenMinuteEntry& e, const uint8_t* item)
{
    FillPriceVolume(e, item);
    e.valueA = kx::ReadAt<int32_t>(item, 8);
    e.valueB = kx::ReadAt<int32_t>(item, 12);
}

// The data area of a security as stored (zero where nothing is), sized for
// the market's full day.
std::vector<uint8_t> StoredArea(CFenDataFile& file, const StockCode& code, int capacity)
{
    std::vector<uint8_t> area(kTickHeadBytes + sizeof(FenMinuteEntry) * capacity, 0);
    std::vector<uint8_t> stored;
    if (file.ReadStockData(code, stored, nullptr, 0))
        std::memcpy(area.data(), stored.data(), std::min(stored.size(), area.size()));
    return area;
}

void SaveMinutes(const StockCode& code, const uint8_t* items, int count, size_t itemSize, MinuteFiller fill)
{
    CFenDataFile* file = GetFenFile(code);
    if (!file || count <= 0)
        return;
    const int capacity = FenMinuteCapacity(code);
    const int n = std::min(count, capacity);
    std::vector<uint8_t> area = StoredArea(*file, code, capacity);
    for (int i = 0; i < n; ++i) {
        FenMinuteEntry entry;
        uint8_t* at = area.data() + kTickHeadBytes + sizeof entry * i;
        std::memcpy(&entry, at, sizeof entry);
        fill(entry, items + itemSize * i);
        std::memcpy(at, &entry, sizeof entry);
    }
    file->WriteStockData(code, area.data(), static_cast<int32_t>(kTickHeadBytes + sizeof(FenMinuteEntry) * n),
                         static_cast<int32_t>(area.size()));
}

// A count at countAt and items of itemSize from itemsAt, all inside the answer.
int ItemsInAnswer(const uint8_t* answer, size_t length, size_t countAt, size_t itemsAt, size_t itemSize,
                  bool wideCount = false)
{
    if (length < countAt + (wideCount ? 4 : 2))
        return 0;
    const int count = wideCount ? kx::ReadAt<int32_t>(answer, countAt) : kx::ReadAt<int16_t>(answer, countAt);
    if (count <= 0 || length < itemsAt)
        return 0;
    return static_cast<int>(std::min<size_t>(count, (length - itemsAt) / itemSize));
}

bool KnownSecurity(const StockCode& code) { return GetStock(&code, false) != nullptr; }

// Quote records from 20: a quote table counts them in 16 bits at 16, a push
// in 32 bits.
void SaveQuoteRecords(const uint8_t* answer, size_t length, bool wideCount)
{
    if (length < 20)
        return;
    const int count = wideCount ? kx::ReadAt<int32_t>(answer, 16) : kx::ReadAt<int16_t>(answer, 16);
    size_t offset = 20;
    for (int i = 0; i < count && offset + sizeof(StockCode) + sizeof(QuoteExtra) <= length; ++i) {
        const StockCode code = kx::ReadAt<StockCode>(answer, offset);
        const int32_t body = BodyLength(code);
        const size_t record = sizeof code + sizeof(QuoteExtra) + body;
        if (offset + record > length)
            break;
        if (KnownSecurity(code)) {
            WriteFenBlockPart(code, answer + offset + sizeof code, kBlockExtraOffset, sizeof(QuoteExtra));
            if (body > 0)
                WriteFenBlockPart(code, answer + offset + sizeof code + sizeof(QuoteExtra), kBlockBodyOffset, body);
        }
        offset += record;
    }
}

bool IsSecuritiesNonIndex(uint16_t type)
{
    const uint16_t sub = type & 0xF;
    return MarketType::ClassOf(type) == MarketType::Securities &&
           ((type & MarketType::ExchangeMask) == 0 || (sub != 0x0 && sub != 0xE));
}

void SaveMaskedRecords(const uint8_t* answer, size_t length)
{
    if (length < 28)
        return;
    const uint32_t mask1 = kx::ReadAt<uint32_t>(answer, 16);
    const uint32_t mask2 = kx::ReadAt<uint32_t>(answer, 20);
    const size_t record = sizeof(StockCode) + MaskedRecordSize(mask1) + MaskedRecordSize(mask2);
    for (size_t offset = 28; offset + record <= length; offset += record) {
        const StockCode code = kx::ReadAt<StockCode>(answer, offset);
        CFenDataFile* file = GetFenFile(code);
        FenStockBlock block;
        if (!IsSecuritiesNonIndex(code.marketType) || !KnownSecurity(code) || !file ||
            !file->ReadStockBlock(code, &block, sizeof block))
            continue;
        int32_t body[28];
        std::memcpy(body, block.body, sizeof body);
        ExpandMaskedValues(answer + offset, mask1, mask2, body, block.extra.values, nullptr);
        std::memcpy(block.body, body, sizeof body);
        file->WriteStockBlockPart(code, block.body, kBlockBodyOffset, sizeof block.body);
        file->WriteStockBlockPart(code, &block.extra, kBlockExtraOffset, sizeof block.extra);
    }
}

void SaveTrend(const uint8_t* answer, size_t length, const StockCode& code)
{
    if (length < 156)
        return;
    WriteFenBlockPart(code, answer + 44, kBlockBodyOffset, 112);
    WriteFenBlockPart(code, answer + 20, kBlockExtraOffset, sizeof(QuoteExtra));
    SaveMinutes(code, answer + 156, ItemsInAnswer(answer, length, 16, 156, 8), 8, FillPriceVolume);
}

void SaveIndexTrend(const uint8_t* answer, size_t length, const StockCode& code, uint16_t type)
{
    static const struct {
        uint16_t type;
        size_t itemSize;
        MinuteFiller fill;
    } kinds[] = {{0x0702, 16, FillIndexCounts},
                 {0x0703, 8, FillPriceVolume},
                 {0x0704, 12, FillIndexValueC},
                 {0x0705, 16, FillIndexCounts},
                 {0x0706, 16, FillIndexValuesAB}};
    for (const auto& kind : kinds) {
        if (kind.type != type)
            continue;
        const int count = ItemsInAnswer(answer, length, 96, 100, kind.itemSize);
        if (count <= 0)
            return;
        WriteFenBlockPart(code, answer + 16, kBlockBodyOffset, 80);
        SaveMinutes(code, answer + 100, count, kind.itemSize, kind.fill);
    }
}

void SaveTicks(const uint8_t* answer, size_t length, const StockCode& code)
{
    const int count = ItemsInAnswer(answer, length, 16, 20, kTickBytes, true);
    CFenDataFile* file = GetFenFile(code);
    if (count <= 0 || !file)
        return;
    const int kept = std::min(count, kMaxHeadTicks);
    std::vector<uint8_t> area = StoredArea(*file, code, FenMinuteCapacity(code));
    std::memset(area.data(), 0, kTickHeadBytes);
    std::memcpy(area.data(), answer + 20 + kTickBytes * (count - kept), kTickBytes * kept);
    file->WriteStockData(code, area.data(), static_cast<int32_t>(kTickHeadBytes), static_cast<int32_t>(area.size()));
}

}  // namespace

bool IsQuoteRecordAnswer(uint16_t type)
{
    return type == 0x0201 || type == 0x0202 || type == 0x0203 || type == kCommonQuotePushType;
}

bool SaveSnapshotAnswer(const uint8_t* answer, size_t length)
{
    if (!answer || length < sizeof(PacketHeader))
        return false;
    auto lock = LockStockTables();
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    const StockCode code = kx::ReadAt<StockCode>(answer, 8);
    switch (type) {
    case 0x0201:
    case 0x0203: SaveQuoteRecords(answer, length, false); return true;
    case kCommonQuotePushType: SaveQuoteRecords(answer, length, true); return true;
    case 0x0202: SaveMaskedRecords(answer, length); return true;
    default: break;
    }
    if (!KnownSecurity(code))
        return true;
    switch (type) {
    case 0x0301:
    case 0x0302: SaveTrend(answer, length, code); break;
    case 0x0303: SaveMinutes(code, answer + 20, ItemsInAnswer(answer, length, 16, 20, 8), 8, FillBuySell); break;
    case 0x060B:
        SaveMinutes(code, answer + 20, ItemsInAnswer(answer, length, 16, 20, 4), 4, FillOpenInterest);
        break;
    case 0x0702:
    case 0x0703:
    case 0x0704:
    case 0x0705:
    case 0x0706: SaveIndexTrend(answer, length, code, type); break;
    case 0x0603: SaveTicks(answer, length, code); break;
    case 0x0305:
        if (length >= 40 + 112) {
            WriteFenBlockPart(code, answer + 40, kBlockBodyOffset, 112);
            WriteFenBlockPart(code, answer + 16, kBlockExtraOffset, sizeof(QuoteExtra));
        }
        break;
    default: return false;
    }
    return true;
}
