// Building a market from an initialisation answer's block, and the market
// files InitDat\<decimal type>.int that keep it between runs.
#include "StockManager.h"

#include "MarketHelpers.h"
#include "PinyinTable.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/Time.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kMarketFileVersion = 1000;
// Version, fixed market part, record count. The count takes the last four bytes of the head, where
// LoadMarketFile reads it.
constexpr size_t kMarketFileHead = sizeof(int32_t) + sizeof(MarketInfoFixed) + sizeof(int32_t);

// Saving and loading must both take the record size from here, as the file itself doesn't store
// it.
size_t RecordImageSize(const MarketRecord& market)
{
    return MarketType::GroupOf(market.groupKey) == MarketType::LongNameGroup ? sizeof(StockRecordImageEx)
                                                                               : sizeof(StockRecordImage);
}

// Terminated at byte 19, blank-trimmed, at most 18 bytes kept.
void NormaliseDisplayName(char name[20])
{
    name[19] = '\0';
    std::string trimmed = TrimBlanks(name);
    trimmed.resize(std::min<size_t>(trimmed.size(), 18));
    std::memset(name, 0, 20);
    std::memcpy(name, trimmed.data(), trimmed.size());
}

// Needs a positive date, at least one sub-market and at least one stock. The end of the last
// sub-market's range serves as the stock total, and n is checked before it is used as an index.
bool IsValidBlockHeader(const MarketBlockHead& head, const SubMarketInfo* subMarkets)
{
    const int n = std::min<int>(head.subMarketCount, MarketInfoFixed::MaxSubMarkets);
    if (head.date <= 0 || n < 1 || n > 59)
        return false;
    return subMarkets[n - 1].firstStock + subMarkets[n - 1].stockCount > 0;
}

void CopyBlockHeader(MarketRecord& market, const MarketBlockHead& head, const SubMarketInfo* subMarkets)
{
    const int n = std::min<int>(head.subMarketCount, MarketInfoFixed::MaxSubMarkets);
    std::memcpy(market.name, head.name, sizeof market.name);
    market.marketType = head.marketType;
    market.checkValue = head.checkValue;
    market.date = head.date;
    market.subMarketCount = static_cast<int16_t>(n);
    std::memcpy(market.subMarkets, subMarkets, sizeof(SubMarketInfo) * n);
    for (int i = 0; i < n; ++i)
        std::memcpy(market.displayNames[i], subMarkets[i].name, sizeof market.displayNames[i]);
    // Runs over all the display names, not just the n copied ones, so entries left from an earlier
    // block are terminated too.
    for (auto& displayName : market.displayNames)
        NormaliseDisplayName(displayName);
}

void FillFromInitRecord(StockCodeInfo& stock, const InitStockRecord& record, bool keepExtra)
{
    stock.code = record.code;
    std::memcpy(stock.name, record.name, sizeof stock.name);
    MakePinyinInitials(stock.name, stock.pinyin, sizeof stock.name);
    stock.prevClose = record.prevClose;
    stock.extra = keepExtra ? record.extra : 0;
    // An excluded stock loses its code and name but keeps its place in the list, so the positions
    // of the stocks after it still fit the sub-market ranges.
    if (IsExcludedMarket(record.code.marketType)) {
        stock.code = StockCode{};
        std::memset(stock.name, 0, sizeof stock.name);
    }
}

// The market of the type's group, else a new market keyed by the full type;
// none for type 0.
MarketRecord* FindOrAddMarket(uint16_t type)
{
    if (MarketRecord* market = GetMarketInfo(MarketType::GroupOf(type)))
        return market;
    if (AddMarketInfo(std::make_unique<MarketRecord>(type)))
        return GetMarketInfo(type);
    return nullptr;
}

}  // namespace

// Finds or adds the market, copies the head into it, then rebuilds the stock list from the
// records. Returns 1 on success, also when there are no stocks to read, and 0 for a null block, an
// unusable market type, an invalid head or a failed resize. No block length is passed, so the
// caller must supply a block that holds the announced sub-markets and stockCount records. The
// progress callback runs with the stock tables locked.
int ApplyMarketBlock(const uint8_t* block, int stockCount, MarketRecord** out, ApplyProgress progress,
                     bool keepExtra)
{
    if (out)
        *out = nullptr;
    if (!block)
        return 0;
    MarketBlockHead head;
    std::memcpy(&head, block, sizeof head);
    const auto* subMarkets = reinterpret_cast<const SubMarketInfo*>(block + sizeof head);

    auto lock = LockStockTables();
    MarketRecord* market = FindOrAddMarket(head.marketType);
    if (!market) {
        ReportError("KxTools", "StockManager", 4653, kx::Format("服务器端无效的市场类别%s！", ""));
        return 0;
    }
    if (!IsValidBlockHeader(head, subMarkets))
        return 0;
    CopyBlockHeader(*market, head, subMarkets);

    const SubMarketInfo& last = market->subMarkets[market->subMarketCount - 1];
    const int total = last.firstStock + last.stockCount;
    // Neither the caller's count nor the sub-market total may be exceeded. If the last sub-market
    // starts at 900 and has 100 stocks, a stockCount of 1200 gives 1000.
    const int m = std::min(stockCount, total);
    if (m <= 0) {
        if (out)
            *out = market;
        return 1;
    }
    if (!market->ResizeStockList(m))
        return 0;

    // Uses the count from the head, not the clamped one in the market, because the records follow
    // all the sub-markets the block announces.
    const uint8_t* records = block + MarketBlockLength(head.subMarketCount, 0);
    std::vector<std::unique_ptr<StockCodeInfo>> list;
    list.reserve(m);
    for (int l = 0; l < m; ++l) {
        InitStockRecord record;
        std::memcpy(&record, records + sizeof record * l, sizeof record);
        // A stock already known by its code is reused, so whatever FillFromInitRecord doesn't set
        // carries over; a new code gets a blank stock.
        std::unique_ptr<StockCodeInfo> stock = market->TakeStock(record.code);
        if (!stock)
            stock = market->MakeBlankStock();
        FillFromInitRecord(*stock, record, keepExtra);
        // Must follow the fill, as the index texts come from the new record. l is also the stock's
        // place in the new list.
        market->AddStockToIndexes(stock->code.GetCodeString(), stock->GetName(), GetPinyinText(*stock), l);
        list.push_back(std::move(stock));
        if (progress) {
            // Stopping keeps the stocks read so far, the current one included, and the call still
            // returns 1.
            if (!progress(l, m, l == 0, ""))
                break;
            // Applies just when progress is shown; 1000 stocks then take at least about five
            // seconds.
            Sleep(5);
        }
    }
    market->ReplaceStockList(std::move(list));
    if (out)
        *out = market;
    return 1;
}

std::string GetMarketFilePath(const MarketRecord* market, const char* extension, const std::string& folder)
{
    // A market with group key 0x1100 gets the file name 4352 plus the extension; a null market
    // gets 0.
    const std::string base = folder.empty() ? GetSysPath(SysPathInitDat) : kx::WithTrailingSeparator(folder);
    return base + std::to_string(market ? market->groupKey : 0) + "." + extension;
}

int SaveMarketFile(const MarketRecord* market)
{
    if (!market)
        return 0;
    auto lock = LockStockTables();
    kx::AtomicFileWriter file(GetMarketFilePath(market, "int"));
    file.Append(&kMarketFileVersion, sizeof kMarketFileVersion);
    file.Append(static_cast<const MarketInfoFixed*>(market), sizeof(MarketInfoFixed));
    const int32_t count = static_cast<int32_t>(market->stocks.size());
    file.Append(&count, sizeof count);
    const size_t imageSize = RecordImageSize(*market);
    for (const auto& stock : market->stocks) {
        // One buffer serves both layouts: the shorter record is the front part of the longer, and
        // imageSize decides how much is written. A plain stock in a long-name market is written at
        // full size with a zeroed longName.
        StockRecordImageEx image{};
        const auto* ex = dynamic_cast<const StockCodeInfoEx*>(stock.get());
        if (ex && imageSize == sizeof(StockRecordImageEx))
            ex->ToImage(image);
        else
            stock->ToImage(image);
        image.unused = 0;
        file.Append(&image, imageSize);
    }
    // The result is that of Commit, so a failed write is reported as 0.
    return file.Commit() ? 1 : 0;
}

int SaveMarketFileOfType(uint16_t type) { return SaveMarketFile(GetMarketInfoOfType(type)); }

int LoadMarketFile(MarketRecord* market, const std::string& folder)
{
    if (!market)
        return 0;
    std::string bytes;
    // The size test comes first so that the version can be read within the buffer.
    if (!kx::ReadWholeFile(GetMarketFilePath(market, "int", folder), bytes) || bytes.size() <= 8 ||
        kx::ReadAt<int32_t>(bytes.data(), 0) != kMarketFileVersion)
        return 0;
    // A file that ends before its records is refused whole: the market keeps
    // what it had rather than a half list.
    const size_t imageSize = RecordImageSize(*market);
    if (bytes.size() < kMarketFileHead)
        return 0;
    const int32_t count = kx::ReadAt<int32_t>(bytes.data(), kMarketFileHead - sizeof(int32_t));
    // The head check above keeps the unsigned subtraction from wrapping, and the test for a
    // negative count must come before the cast to size_t.
    if (count < 0 || count > INT16_MAX || bytes.size() - kMarketFileHead < imageSize * static_cast<size_t>(count))
        return 0;

    // All checks on the file are done by now, so a refused file leaves the market untouched.
    auto lock = LockStockTables();
    std::memcpy(static_cast<MarketInfoFixed*>(market), bytes.data() + sizeof(int32_t), sizeof(MarketInfoFixed));
    market->ResizeStockList(count);
    for (int32_t b = 0; b < count; ++b) {
        StockRecordImageEx image{};
        std::memcpy(&image, bytes.data() + kMarketFileHead + imageSize * b, imageSize);
        StockCodeInfo* stock = market->GetMarketStock(b);
        if (auto* ex = dynamic_cast<StockCodeInfoEx*>(stock); ex && imageSize == sizeof(StockRecordImageEx))
            ex->FromImage(image);
        else
            stock->FromImage(image);
        // The name may fill its field without a NUL, so its length is bounded by strnlen.
        market->AddStockToIndexes(stock->code.GetCodeString(), std::string(stock->name, strnlen(stock->name, 16)),
                                  GetPinyinText(*stock), b);
    }
    return 1;
}

void LoadAllMarketFiles(const std::string& folder)
{
    const std::string base = folder.empty() ? GetSysPath(SysPathInitDat) : kx::WithTrailingSeparator(folder);
    CFileFind finder;
    for (BOOL more = finder.FindFile((base + "*.int").c_str()); more;) {
        // CFileFind gives the details of a file only after FindNextFile, so the call comes first,
        // and its result tells whether another file follows.
        more = finder.FindNextFile();
        if (finder.IsDots() || finder.IsDirectory())
            continue;
        // "4352" gives type 0x1100. A title that doesn't start with a number gives 0 and is
        // skipped.
        const long number = std::strtol(finder.GetFileTitle().c_str(), nullptr, 10);
        const uint16_t type = static_cast<uint16_t>(number & 0xFFFF);
        if (type == 0)
            continue;
        // LoadMarketFile takes this lock again on the same thread, so it has to be re-entrant.
        auto lock = LockStockTables();
        if (MarketRecord* market = FindOrAddMarket(type))
            LoadMarketFile(market, folder);
        AssignSubMarketCommandIds(type);
    }
    AddAllCategories(0x1140);
}
