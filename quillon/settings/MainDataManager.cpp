/*
 * Turns a type node into the stocks it stands for and keeps the process-wide pointers shared by
 * the page managers. CollectStocks picks a route by the node's kind bits; a group fans out into
 * CollectSubMarket calls, which re-enter CollectStocks with a plain node and end in CollectMarket,
 * where the stock tables are locked and read. Constructor and destructor maintain the last manager
 * and a live count, which settle the fallback of GetMainDataManager and the end of the local data
 * object.
 */
#include "MainDataManager.h"

#include "PublicData.h"

#include <ExRights.h>
#include <FinanceData.h>
#include <LocalDataFile.h>
#include <MarketHelpers.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <cstring>
#include <memory>

namespace datamanager {

constexpr int32_t kExcludedMarketListValue = 8;
constexpr uint16_t kGroupTypeFlag = 0x40;
constexpr uint16_t kShanghaiAStocks = 0x1101;
constexpr uint16_t kShenzhenExtraSubMarket = 0x1206;
constexpr uint16_t kAllMarkets = 0xFFFF;

CMainDataManager* g_lastManager = nullptr;
int g_liveManagers = 0;
IRequestBatcher* g_batcher = nullptr;
uint8_t g_requestSerial = 0;

std::unique_ptr<CLocalDataFile>& DiskData()
{
    static std::unique_ptr<CLocalDataFile> diskData;
    return diskData;
}

// The current-stock hook of the stock tables.
void CopyCurrentStockHook(StockCodeInfo* record, int /*reason*/)
{
    CopyCurrentStockRecord(record);
}

// Same market type and the same code text, ignoring case.
bool IsSameCode(const StockCode& a, const StockCode& b)
{
    return a.marketType == b.marketType && kx::EqualsNoCase(a.GetCodeString(), b.GetCodeString());
}

PageItem MarketNode(uint16_t type)
{
    PageItem node{};
    node.code.marketType = type;
    return node;
}

}  // namespace datamanager

CMainDataManager::CMainDataManager()
{
    datamanager::g_lastManager = this;
    ++datamanager::g_liveManagers;
    // The hook is a plain function that looks up the manager at each call, so it holds no pointer
    // to this object.
    if (!GetDefaultStockHook())
        SetDefaultStockHook(&datamanager::CopyCurrentStockHook);
}

CMainDataManager::~CMainDataManager()
{
    // An older manager must not drop a newer one's registration: with A made before B, the end of
    // A leaves B in place.
    if (datamanager::g_lastManager == this)
        datamanager::g_lastManager = nullptr;
    // The local data object serves every page; it goes with the last one.
    if (--datamanager::g_liveManagers == 0)
        datamanager::DiskData().reset();
}

CKxBase* CMainDataManager::GetLinkedCostFigure(int kind) const
{
    return kind == 0 || kind == 1 ? m_linkedCostFigures[kind] : nullptr;
}

void CMainDataManager::SetLinkedCostFigure(int kind, CKxBase* figure)
{
    if (kind == 0 || kind == 1)
        m_linkedCostFigures[kind] = figure;
}

const PageItem* CMainDataManager::GetActivePageItem()
{
    IChartPage* active = GetActiveObject();
    return active ? active->GetPageItem() : nullptr;
}

StockCodeInfo* CMainDataManager::CollectStocks(const PageItem* node, int& count, std::vector<StockCodeInfo*>* stocks,
                                               int* position)
{
    count = 0;
    if (!node)
        return nullptr;
    const uint16_t type = node->code.marketType;
    // Excluded markets are requested, not read from the tables, and give null with count 0. The
    // member types of a group pass this check too.
    if (IsExcludedMarket(type)) {
        SendMarketListRequest(&node->code, datamanager::kExcludedMarketListValue);
        return nullptr;
    }
    switch (node->value0 & kPageItemKindMask) {
    case kPageItemGroup:
        if (!stocks)
            return nullptr;
        if (node->values[0] != 0)
            CollectMarketTypes(*node, *stocks);
        else if (MarketType::ClassOf(type) == MarketType::Securities && (type & datamanager::kGroupTypeFlag)) {
            // With no types listed, the flag stands for a pair: the same sub-type is appended from
            // Shanghai first, then from Shenzhen.
            const uint16_t subType = type & MarketType::SubTypeMask;
            CollectSubMarket(MarketType::Shanghai + subType, *stocks);
            CollectSubMarket(MarketType::Shenzhen + subType, *stocks);
            // Type 0x1141 without flag 0x40 is 0x1101, so that group also takes in sub-market
            // 0x1206.
            if ((type & ~datamanager::kGroupTypeFlag) == datamanager::kShanghaiAStocks)
                CollectSubMarket(datamanager::kShenzhenExtraSubMarket, *stocks);
        } else
            return nullptr;
        count = int(stocks->size());
        return nullptr;
    case kPageItemBlock:
    case kPageItemUserBlock:
        if (stocks)
            count = GetPublicData()->LoadBlockFile(stocks, node->GetName().c_str(), false, nullptr, nullptr, nullptr);
        return nullptr;
    case kPageItemAll:
        // Only the type looked up is replaced; the position is still matched against the node's
        // own code and market type.
        return CollectMarket(*node, datamanager::kAllMarkets, count, stocks, position);
    default:
        return CollectMarket(*node, type, count, stocks, position);
    }
}

void CMainDataManager::CollectMarketTypes(const PageItem& group, std::vector<StockCodeInfo*>& stocks)
{
    // A zero ends the list early: values 0x1101, 0x1201, 0 make two calls.
    for (int i = 0; i < kGroupMarketTypes && group.values[i] != 0; ++i)
        CollectSubMarket(uint16_t(group.values[i]), stocks);
}

void CMainDataManager::CollectSubMarket(uint16_t type, std::vector<StockCodeInfo*>& stocks)
{
    const PageItem node = datamanager::MarketNode(type);
    int count = 0;
    // The call is virtual, so an override in a derived page serves group members as well. The
    // member's count is dropped because the group takes its total from the vector, and no position
    // is passed, so a group never sets one.
    CollectStocks(&node, count, &stocks, nullptr);
}

StockCodeInfo* CMainDataManager::CollectMarket(const PageItem& node, uint16_t type, int& count,
                                               std::vector<StockCodeInfo*>* stocks, int* position)
{
    // Held until return, so the range and the records are read under one lock.
    auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(type);
    if (!market)
        return nullptr;
    count = GetSubMarketStockCount(type);
    const int first = GetSubMarketFirstStock(type);
    if (first < 0)
        return nullptr;
    if (!stocks)
        return count > 0 ? market->GetMarketStock(first) : nullptr;
    for (int index = first; index < first + count; ++index) {
        StockCodeInfo* stock = market->GetMarketStock(index);
        if (!stock)
            continue;
        stocks->push_back(stock);
        // The size right after the push is the 1-based place in the whole vector: with 10 stocks
        // held before, a match on the third one added gives 13. It is then no longer -1, so later
        // matches leave it alone.
        if (position && *position == -1 && datamanager::IsSameCode(stock->code, node.code))
            *position = int(stocks->size());
    }
    // Replaces the sub-market's own number, since null records were skipped and earlier contents
    // count too: 3 held plus 5 with one null gives 7.
    count = int(stocks->size());
    return nullptr;
}

CMainDataManager* GetMainDataManager(IChartPage* object)
{
    // The object's answer is final, even when null; the fallbacks below serve only calls without
    // an object.
    if (object)
        return object->GetDataManager();
    if (const CWnd* mainWindow = AfxGetMainWnd())
        if (const LRESULT answer = mainWindow->SendMessage(g_msgGetQuorMain, 0, 0))
            return reinterpret_cast<CMainDataManager*>(answer);
    return datamanager::g_lastManager;
}

void CopyCurrentStockRecord(StockCodeInfo* out)
{
    CMainDataManager* manager = GetMainDataManager();
    IChartPage* current = manager ? manager->GetCurrentObject() : nullptr;
    const StockCodeInfo* stock = current ? current->GetStock() : nullptr;
    if (out && stock)
        out->StockCodeInfo::CopyFrom(stock);
}

// The object is dropped with the last manager or by ReleaseStockTables, and a later call makes a
// new one, so callers should not keep the pointer across either.
CLocalDataFile* GetDiskDataSingleton()
{
    auto& diskData = datamanager::DiskData();
    if (!diskData)
        diskData = std::make_unique<CLocalDataFile>();
    return diskData.get();
}

void ReleaseStockTables()
{
    ReleaseAllMarkets();
    datamanager::DiskData().reset();
    ClearFinanceData(true);
    ClearExRightData(true);
}

void SetRequestBatcher(IRequestBatcher* batcher)
{
    datamanager::g_batcher = batcher;
}

IRequestBatcher* GetRequestBatcher()
{
    return datamanager::g_batcher;
}

void SendMarketListRequest(const StockCode* code, int32_t value)
{
    MarketListRequest request;
    // The struct is sent as raw bytes, so the fields not set below must be zeroed first.
    std::memset(&request, 0, sizeof request);
    request.header.type = MarketListRequest::kType;
    // The serial is one byte: the first request carries 1, and 255 is followed by 0.
    request.header.index = ++datamanager::g_requestSerial;
    if (code)
        request.header.code = *code;
    else
        request.header.code.marketType = MarketType::Securities;
    request.itemCount = MarketListRequest::kItemCount;
    request.value = value;
    // The explicit length keeps zero bytes in the string, so all 297 go out. Without a batcher the
    // request is dropped, though the serial has advanced.
    if (IRequestBatcher* batcher = GetRequestBatcher())
        batcher->SendRequests({std::string(reinterpret_cast<const char*>(&request), sizeof request)}, 1);
}
