// The page's data manager (the second base of every page frame) with its
// stock collection by type node, the process-wide accessors around it and the
// market-list request of the chart pages.
#pragma once

#include "ChartLinks.h"

#include <MarketRecords.h>
#include <SharedRecords.h>
#include <kxplat/Types.h>

#include <cstdint>
#include <vector>

class CKxBase;
class CLocalDataFile;

// Kinds of a type node (bits 8-11 of its first word).
enum PageItemKind : int32_t {
    kPageItemKindMask = 0xF00,
    kPageItemGroup = 0x100,
    kPageItemBlock = 0x200,
    kPageItemUserBlock = 0x300,
    kPageItemAll = 0x700,
};
// A group node lists at most this many market types in its values.
constexpr int kGroupMarketTypes = 12;

class CMainDataManager {
public:
    // Becomes the process's fallback data manager; installs the current-stock
    // hook of the stock tables when none is installed.
    CMainDataManager();
    virtual ~CMainDataManager();
    CMainDataManager(const CMainDataManager&) = delete;
    CMainDataManager& operator=(const CMainDataManager&) = delete;

    // The stocks a type node stands for: appended to stocks when given (their
    // number in count), else the first of them is returned. *position, when
    // -1, receives the 1-based place of the node's own code in stocks.
    virtual StockCodeInfo* CollectStocks(const PageItem* node, int& count, std::vector<StockCodeInfo*>* stocks,
                                         int* position);
    // The active chart object or view; none in this class.
    virtual IChartPage* GetActiveObject() { return nullptr; }
    virtual IChartPage* GetCurrentObject() { return m_currentObject; }
    virtual void SetCurrentObject(IChartPage* object) { m_currentObject = object; }
    virtual const PageItem* GetActivePageItem();
    // The window told of block changes ("Compile Data" 45); none in this class.
    virtual HWND GetBlockNoticeWindow() { return HWND(); }
    // A page command with its parameter, run by the page frame; 0 in this class.
    virtual int RunPageCommand(UINT command, LPARAM parameter) { (void)command, (void)parameter; return 0; }

    // The linked cost figures of cost-cut kinds 0 and 1 (the cost cuts set
    // and clear them); null for another kind.
    CKxBase* GetLinkedCostFigure(int kind) const;
    void SetLinkedCostFigure(int kind, CKxBase* figure);

    PageItem m_pageItem{};

private:
    void CollectMarketTypes(const PageItem& group, std::vector<StockCodeInfo*>& stocks);
    void CollectSubMarket(uint16_t type, std::vector<StockCodeInfo*>& stocks);
    StockCodeInfo* CollectMarket(const PageItem& node, uint16_t type, int& count,
                                 std::vector<StockCodeInfo*>* stocks, int* position);

    IChartPage* m_currentObject = nullptr;
    CKxBase* m_linkedCostFigures[2] = {};
};

// The data manager of the object (its page's), else the one the main window
// answers "QUOR_GET_QUORMAIN" with, else the last one made; null when none.
CMainDataManager* GetMainDataManager(IChartPage* object = nullptr);
// Copies the current object's stock record into out; out is unchanged when
// there is none.
void CopyCurrentStockRecord(StockCodeInfo* out);

// The process-wide local data object, made on first use.
CLocalDataFile* GetDiskDataSingleton();
// Releases the stock tables, the local data object and the finance and
// ex-rights tables.
void ReleaseStockTables();

#pragma pack(push, 1)
struct MarketListRequest {
    static constexpr uint16_t kType = 0x0F01;
    static constexpr uint16_t kItemCount = 34;

    PacketHeader header;
    uint16_t itemCount;
    uint16_t reserved;
    uint8_t body[260];
    int32_t value;
    uint8_t tail[13];
};
#pragma pack(pop)
static_assert(sizeof(MarketListRequest) == 297);

// One market-list request through the request batcher; without a code it
// asks for the Shanghai/Shenzhen class.
void SendMarketListRequest(const StockCode* code, int32_t value);
