#include "StockManager.h"

#include "BlockFile.h"
#include "TextTools.h"

#include <kxplat/Text.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

namespace {

using MarketTable = std::map<uint16_t, std::unique_ptr<MarketRecord>>;

std::recursive_mutex& TableMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

MarketTable& Table()
{
    static MarketTable table;
    return table;
}

DefaultStockHook g_defaultStockHook = nullptr;

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimTrailingBlanks(std::string text)
{
    while (!text.empty() && IsBlankByte(text.back()))
        text.pop_back();
    return text;
}

StockCodeInfo* BlockStockLookupFromTables(const StockCode& code, bool useDefault)
{
    return GetStock(&code, useDefault);
}

bool SameGroup(uint16_t a, uint16_t b) { return (a & 0xFFF0) == (b & 0xFFF0); }

}  // namespace

std::unique_lock<std::recursive_mutex> LockStockTables()
{
    return std::unique_lock<std::recursive_mutex>(TableMutex());
}

// ---- MarketRecord -------------------------------------------------------

MarketRecord::MarketRecord(uint16_t type) { groupKey = type; }

MarketRecord::~MarketRecord() = default;

void MarketRecord::Clear()
{
    stocks.clear();
    stockCount = 0;
    ClearTextIndexes();
    if (minuteFile)
        minuteFile->ClearCodeMap();
}

void MarketRecord::ClearTextIndexes()
{
    // The shared index values are freed by codeIndex, so it goes last.
    nameIndex.Clear();
    pinyinIndex.Clear();
    codeIndex.Clear();
}

StockCodeInfo* MarketRecord::GetMarketStock(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < stocks.size() ? stocks[index].get() : nullptr;
}

std::unique_ptr<StockCodeInfo> MarketRecord::MakeBlankStock() const
{
    if (MarketType::GroupOf(groupKey) == MarketType::LongNameGroup)
        return std::make_unique<StockCodeInfoEx>();
    return std::make_unique<StockCodeInfo>();
}

int MarketRecord::SetStockCount(int count)
{
    const size_t wanted = static_cast<size_t>(std::max(count, 0));
    while (stocks.size() < wanted)
        stocks.push_back(MakeBlankStock());
    stocks.resize(wanted);
    stockCount = static_cast<int32_t>(wanted);
    return count;
}

bool MarketRecord::ResizeStockList(int count)
{
    const int16_t wanted = static_cast<int16_t>(count);
    if (wanted == 0)
        return false;
    ClearTextIndexes();
    codeIndex.Init(wanted);
    nameIndex.Init(wanted);
    pinyinIndex.Init(wanted);
    if (wanted > 0 && wanted != stockCount) {
        while (stocks.size() < static_cast<size_t>(wanted))
            stocks.push_back(MakeBlankStock());
        stockCount = wanted;
    }
    return true;
}

std::unique_ptr<StockCodeInfo> MarketRecord::TakeStock(const StockCode& code)
{
    auto blank = stocks.end();
    for (auto it = stocks.begin(); it != stocks.end(); ++it) {
        if ((*it)->code == code) {
            std::unique_ptr<StockCodeInfo> found = std::move(*it);
            stocks.erase(it);
            return found;
        }
        if ((*it)->code.marketType == 0)
            blank = it;
    }
    if (blank == stocks.end())
        return nullptr;
    std::unique_ptr<StockCodeInfo> found = std::move(*blank);
    stocks.erase(blank);
    return found;
}

void MarketRecord::ReplaceStockList(std::vector<std::unique_ptr<StockCodeInfo>> list)
{
    stocks = std::move(list);
    stockCount = static_cast<int32_t>(stocks.size());
}

int MarketRecord::AddStockToIndexes(const std::string& code, const std::string& name, const std::string& pinyin,
                                    int index)
{
    auto value = std::make_unique<int16_t>(static_cast<int16_t>(index));
    if (codeIndex.Add(kx::ToLowerAscii(code), value.get())) {
        nameIndex.Add(kx::ToLowerAscii(name), value.get());
        pinyinIndex.Add(kx::ToLowerAscii(pinyin), value.get());
        value.release();  // owned by codeIndex now
    }
    return 1;
}

uint16_t MarketRecord::FindStockIndexByText(const char* text, int flags) const
{
    if (stocks.empty() || !text || !*text)
        return kStockNotFound;
    const CodeMap<int16_t>* index = nullptr;
    size_t keyLength = 0;
    if (flags & LookupByCode)
        index = &codeIndex, keyLength = 6;
    if (flags & LookupByName)
        index = &nameIndex, keyLength = 32;
    if (flags & LookupByPinyin)
        index = &pinyinIndex, keyLength = 4;
    if (!index)
        return kStockNotFound;

    const std::string key(text, strnlen(text, keyLength));
    const std::string lower = kx::ToLowerAscii(key);
    const std::string upper = kx::ToUpperAscii(key);
    const std::array<std::string, 4> attempts = {lower, TrimTrailingBlanks(lower), upper, TrimTrailingBlanks(upper)};
    for (const std::string& attempt : attempts)
        if (const int16_t* found = index->Lookup(attempt))
            return static_cast<uint16_t>(*found);
    return kStockNotFound;
}

// ---- Market table -------------------------------------------------------

MarketRecord* GetMarketInfo(uint16_t type)
{
    if (type == 0)
        return nullptr;
    auto lock = LockStockTables();
    MarketTable& table = Table();
    auto found = table.find(type);
    if (found == table.end())
        found = table.find(type & MarketType::ClassMask);
    return found == table.end() ? nullptr : found->second.get();
}

MarketRecord* GetMarketInfoOfType(uint16_t type) { return GetMarketInfo(type & MarketType::GroupMask); }

int AddMarketInfo(std::unique_ptr<MarketRecord> market)
{
    if (!market || market->groupKey == 0)
        return 0;
    auto lock = LockStockTables();
    Table().emplace(market->groupKey, std::move(market));
    return 1;
}

void ReleaseAllMarkets()
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table())
        market->Clear();
    Table().clear();
}

void CreateDefaultMarkets()
{
    AddMarketInfo(std::make_unique<MarketRecord>(MarketType::LongNameGroup));
    AddMarketInfo(std::make_unique<MarketRecord>(MarketType::EmptyMarket));
    SetBlockStockLookup(&BlockStockLookupFromTables);
}

int GetMarketsOfClass(uint16_t marketClass, std::vector<MarketRecord*>& list)
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table()) {
        if ((key & 0xF000) != (marketClass & 0xF000))
            continue;
        const auto before = std::find_if(list.begin(), list.end(), [&](const MarketRecord* other) {
            return !other || other->groupKey > key;
        });
        list.insert(before, market.get());
    }
    return static_cast<int>(list.size());
}

int GetMarketTypesOfClass(uint16_t marketClass, std::vector<uint16_t>& list)
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table())
        if ((key & 0xF000) == (marketClass & 0xF000))
            list.insert(std::upper_bound(list.begin(), list.end(), key), key);
    return static_cast<int>(list.size());
}

int CollectAllStocks(std::vector<StockCodeInfo*>* list, uint16_t classFilter)
{
    auto lock = LockStockTables();
    int counted = 0;
    for (auto& [key, market] : Table()) {
        if (key == MarketType::EmptyMarket || key == MarketType::LongNameGroup)
            continue;
        if (classFilter != 0 && (key & 0xF000) != (classFilter & 0xF000))
            continue;
        for (const auto& stock : market->stocks) {
            if (list)
                list->push_back(stock.get());
            ++counted;
        }
    }
    return list ? static_cast<int>(list->size()) : counted;
}

// ---- Stock lookup -------------------------------------------------------

namespace {

template <class Accept>
uint16_t FindInMarkets(MarketRecord** market, const char* text, int flags, Accept accept)
{
    auto lock = LockStockTables();
    for (auto& [key, candidate] : Table()) {
        if (!accept(key))
            continue;
        const uint16_t index = candidate->FindStockIndexByText(text, flags);
        if (index != kStockNotFound) {
            if (market)
                *market = candidate.get();
            return index;
        }
    }
    if (market)
        *market = nullptr;
    return kStockNotFound;
}

StockCodeInfo* StockAt(MarketRecord* market, uint16_t index)
{
    return market && index != kStockNotFound ? market->GetMarketStock(index) : nullptr;
}

}  // namespace

uint16_t FindStockIndex(MarketRecord** market, const char* text, uint16_t type, int flags)
{
    return FindInMarkets(market, text, flags, [type](uint16_t key) { return type == 0 || SameGroup(key, type); });
}

uint16_t FindStockIndexAll(MarketRecord** market, const char* text, uint16_t, int flags)
{
    return FindInMarkets(market, text, flags, [](uint16_t key) { return key != MarketType::LongNameGroup; });
}

StockCodeInfo* GetStock(const StockCode* code, bool useDefault)
{
    StockCodeInfo* stock = nullptr;
    if (code) {
        auto lock = LockStockTables();
        MarketRecord* market = nullptr;
        const std::string text = code->GetCodeString();
        stock = StockAt(market, FindStockIndex(&market, text.c_str(), code->marketType, LookupByCode));
    }
    return stock ? stock : (useDefault ? GetDefaultStock() : nullptr);
}

StockCodeInfo* GetStockByCodeText(const char* text, uint16_t type, int flags, bool useDefault)
{
    auto lock = LockStockTables();
    MarketRecord* market = nullptr;
    StockCodeInfo* stock = StockAt(market, FindStockIndex(&market, text, type, flags));
    if (!stock && useDefault && !(flags & LookupNoDefault))
        return GetDefaultStock();
    return stock;
}

StockCodeInfo* GetStockByTextAnyMarket(const char* text, uint16_t type, int flags)
{
    auto lock = LockStockTables();
    MarketRecord* market = nullptr;
    return StockAt(market, FindStockIndexAll(&market, text, type, flags));
}

StockCodeInfoEx* GetStockEx(const char* text, int flags)
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table()) {
        if (key != MarketType::LongNameGroup)
            continue;
        return dynamic_cast<StockCodeInfoEx*>(StockAt(market.get(), market->FindStockIndexByText(text, flags)));
    }
    return nullptr;
}

namespace {

// Steps from the found stock through its sub-market, wrapping at its ends,
// to the first record with a real code.
StockCodeInfo* StepStock(const char* text, uint16_t type, int flags, int step)
{
    auto lock = LockStockTables();
    const uint16_t found = FindStockIndex(nullptr, text, type, flags);
    MarketRecord* market = GetMarketInfoOfType(type);
    const int first = GetSubMarketFirstStock(type);
    const int count = GetSubMarketStockCount(type);
    if (found == kStockNotFound || !market || market->stocks.empty() || count <= 0)
        return nullptr;
    const int start = found;
    int index = start;
    // At most one round; a start outside the sub-market never comes round.
    for (int visited = 0; visited < count; ++visited) {
        index += step;
        if (index >= first + count)
            index = first;
        else if (index < first)
            index = first + count - 1;
        if (index == start)
            return nullptr;
        StockCodeInfo* stock = market->GetMarketStock(index);
        if (stock && stock->code.code[0] != '\0' && stock->code.code[0] != ' ')
            return stock;
    }
    return nullptr;
}

}  // namespace

StockCodeInfo* GetNextStock(const char* text, uint16_t type, int flags) { return StepStock(text, type, flags, 1); }

StockCodeInfo* GetPrevStock(const char* text, uint16_t type, int flags) { return StepStock(text, type, flags, -1); }

void SetDefaultStockHook(DefaultStockHook hook) { g_defaultStockHook = hook; }

DefaultStockHook GetDefaultStockHook() { return g_defaultStockHook; }

StockCodeInfo* GetDefaultStock()
{
    static StockCodeInfo* const record = [] {
        auto* stock = new StockCodeInfo;  // kept until exit: callers hold it
        stock->code.marketType = MarketType::DefaultStockMarket;
        std::memcpy(stock->code.code, "DAVID", 5);
        return stock;
    }();
    if (g_defaultStockHook)
        g_defaultStockHook(record, 0);
    return record;
}

// ---- Built-in index codes -----------------------------------------------

IndexStockCode GetIndexStockCode(int kind)
{
    switch (kind) {
    case 16: return {MarketType::Shanghai, "1B0007"};
    case 17: case 18: case 21: case 22: case 23: case 34: return {MarketType::Shanghai, "1A0001"};
    case 19: return {MarketType::Shanghai, "1A0002"};
    case 20: return {MarketType::Shanghai, "1A0003"};
    case 24: return {MarketType::Shanghai, "1B0001"};
    case 25: return {MarketType::Shenzhen, "2C01  "};
    case 28: return {MarketType::Shenzhen, "2A02  "};
    case 29: return {MarketType::Shenzhen, "2A03  "};
    case 26: case 27: case 30: case 31: case 32: case 33: return {MarketType::Shenzhen, "2A01  "};
    default: return {-1, {}};
    }
}

StockCodeInfo* GetIndexStock(int kind)
{
    const IndexStockCode index = GetIndexStockCode(kind);
    if (index.marketType < 0)
        return nullptr;
    return GetStockByCodeText(index.code.c_str(), static_cast<uint16_t>(index.marketType), LookupByCode, false);
}

int GetIndexKindOfCodeText(const char* text)
{
    if (!text)
        return -1;
    const std::string key = TrimTrailingBlanks(std::string(text, strnlen(text, 6)));
    static const struct {
        const char* code;
        int kind;
    } kinds[] = {{"1A0001", 18}, {"1A0002", 19}, {"1A0003", 20}, {"2C01", 25},
                 {"2A01", 27},   {"2A02", 28},   {"2A03", 29}};
    for (const auto& entry : kinds)
        if (kx::EqualsNoCase(key, entry.code))
            return entry.kind;
    return -1;
}

int GetIndexKind(const StockCode* code)
{
    if (!code || !MarketType::IsIndexType(code->marketType))
        return 96;
    const int kind = GetIndexKindOfCodeText(code->GetCodeString().c_str());
    return kind == -1 ? 40 : kind;
}

// ---- Sub-markets and command ids ----------------------------------------

SubMarketInfo* GetSubMarketInfo(uint16_t type)
{
    auto lock = LockStockTables();
    MarketRecord* market = GetMarketInfoOfType(type);
    if (!market)
        return nullptr;
    int index = type & 0xF;
    if (index >= market->subMarketCount)
        index = 0;
    return &market->subMarkets[index];
}

int GetSubMarketStockCount(uint16_t type)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(type);
    if (!market || market->subMarketCount <= 0)
        return 0;
    const int n = std::min<int>(market->subMarketCount, MarketInfoFixed::MaxSubMarkets);
    const int i = type & 0xF;
    const SubMarketInfo& last = market->subMarkets[n - 1];
    if (market->subMarkets[i].name[0] == '\0')
        return last.stockCount;
    if (i >= n)
        return last.firstStock + last.stockCount - market->subMarkets[0].firstStock;
    return market->subMarkets[i].stockCount;
}

int GetSubMarketFirstStock(uint16_t type)
{
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(type);
    if (!market || market->subMarketCount <= 0)
        return 0;
    const int n = std::min<int>(market->subMarketCount, MarketInfoFixed::MaxSubMarkets);
    int i = type & 0xF;
    if (i >= n)
        i = 0;
    if (market->subMarkets[i].name[0] == '\0')
        return market->subMarkets[n - 1].firstStock;
    return market->subMarkets[i].firstStock;
}

int GetClassCommandBase(uint16_t type) { return GetMarketMenuBaseId(type); }

void AssignSubMarketCommandIds(uint16_t type)
{
    auto lock = LockStockTables();
    int next = GetClassCommandBase(type);
    for (auto& [key, market] : Table()) {
        if ((key & 0xF000) != (type & 0xF000))
            continue;
        std::fill(std::begin(market->menuIds), std::end(market->menuIds), 0);
        for (int i = 0; i < MarketInfoFixed::MaxSubMarkets; ++i)
            if (market->displayNames[i][0] != '\0' || market->subMarkets[i].stockCount > 0)
                market->menuIds[i] = next++;
    }
}

namespace {

// The entries a command search visits: the first n in use (those the skip
// rule keeps), and in the Shanghai group also the category entries beyond.
template <class Skip, class Match>
int SearchSubMarkets(const MarketRecord* market, Skip skip, Match match)
{
    if (!market)
        return -1;
    const int n = std::clamp<int>(market->subMarketCount, 0, MarketInfoFixed::MaxSubMarkets);
    for (int i = 0; i < n; ++i) {
        if (skip(market->subMarkets[i]))
            continue;
        if (const int found = match(i); found != -1)
            return found;
    }
    if (market->groupKey == MarketType::Shanghai)
        for (int i = n; i < MarketInfoFixed::MaxSubMarkets; ++i)
            if (const int found = match(i); found != -1)
                return found;
    return -1;
}

}  // namespace

int FindSubMarketCommand(const MarketRecord* market, uint16_t type)
{
    auto lock = LockStockTables();
    const auto unused = [](const SubMarketInfo& sub) { return sub.stockCount == 0 && sub.marketType == 0; };
    return SearchSubMarkets(market, unused, [&](int i) {
        return market->subMarkets[i].marketType == type ? market->menuIds[i] : -1;
    });
}

int FindSubMarketByCommand(const MarketRecord* market, int id)
{
    auto lock = LockStockTables();
    const auto empty = [](const SubMarketInfo& sub) { return sub.stockCount <= 0; };
    return SearchSubMarkets(market, empty, [&](int i) {
        return market->menuIds[i] == id ? static_cast<int>(market->subMarkets[i].marketType) : -1;
    });
}

int GetSubMarketCommandId(uint16_t group, uint16_t subtype)
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table()) {
        if (!SameGroup(key, group))
            continue;
        const int id = FindSubMarketCommand(market.get(), static_cast<uint16_t>(group | subtype));
        if (id != -1)
            return id;
    }
    return -1;
}

int GetSubMarketTypeByCommand(int id)
{
    auto lock = LockStockTables();
    for (auto& [key, market] : Table()) {
        const int type = FindSubMarketByCommand(market.get(), id);
        if (type != -1)
            return type;
    }
    return -1;
}

int AddAllCategories(uint16_t)
{
    auto lock = LockStockTables();
    MarketRecord* target = nullptr;
    for (const uint16_t key : {MarketType::Shanghai, MarketType::Securities})
        if (auto found = Table().find(key); !target && found != Table().end())
            target = found->second.get();
    if (!target || target->stocks.empty())
        return 0;
    static const struct {
        uint16_t type;
        const char* name;
    } categories[] = {{0x1140, "所有指数"}, {0x1141, "所有A股"},   {0x1142, "所有B股"},
                      {0x1143, "所有债券"}, {0x1144, "所有基金 "}, {0x114A, "所有权证 "}};
    const int base = GetClassCommandBase(MarketType::Securities);
    for (int i = 0; i < 6; ++i) {
        const int entry = 30 + i;
        target->subMarkets[entry].marketType = categories[i].type;
        std::memset(target->displayNames[entry], 0, sizeof target->displayNames[entry]);
        std::strncpy(target->displayNames[entry], categories[i].name, sizeof target->displayNames[entry] - 1);
        target->menuIds[entry] = base + 70 + i;
    }
    return 1;
}
