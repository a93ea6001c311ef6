// Stock tables, block files and fakes of the chart side for the block and
// data-manager tests.
#pragma once

#include "ChartLinks.h"
#include "MainDataManager.h"

#include <MarketRecords.h>
#include <StockManager.h>
#include <SharedRecords.h>

#include <string>
#include <vector>

StockCode Code(uint16_t type, const std::string& text);

struct TestSubMarket {
    uint16_t type;
    std::vector<std::string> codes;  // each stock is named "名" + code
    const char* name = "子市场";
};
// Adds a market of the group with its sub-markets (their stocks in order).
MarketRecord* AddTestMarket(uint16_t group, const char* name, const std::vector<TestSubMarket>& subMarkets);
// Empties the stock tables, then adds Shanghai (0x1101: 600000, 600001,
// 600002) and Shenzhen (0x1201: 000001; 0x1206: 300001).
void MakeTestStockTables();
StockCodeInfo* Stock(uint16_t type, const std::string& text);

// An empty Block\ folder.
void ClearBlockFolder();
std::string BlockBytes(const std::vector<StockCode>& codes);

// A page view: its page item, its stock and the stocks it has selected.
class FakeChartPage : public IChartPage {
public:
    CMainDataManager* manager = nullptr;
    PageItem item{};
    const StockCodeInfo* stock = nullptr;
    std::vector<StockCodeInfo*> selected;
    int askedKind = -1;

    CMainDataManager* GetDataManager() override { return manager; }
    const PageItem* GetPageItem() override { return &item; }
    const StockCodeInfo* GetStock() override { return stock; }
    int SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind) override;
};

// A page frame's data manager: its active view and block-notice window.
class FakeFrameManager : public CMainDataManager {
public:
    IChartPage* active = nullptr;
    HWND noticeWindow{};

    IChartPage* GetActiveObject() override { return active; }
    HWND GetBlockNoticeWindow() override { return noticeWindow; }
};

// Records the batches sent.
class FakeBatcher : public IRequestBatcher {
public:
    FakeBatcher() { SetRequestBatcher(this); }
    ~FakeBatcher() override { SetRequestBatcher(nullptr); }
    void SendRequests(const std::vector<std::string>& packets, int flags) override
    {
        batches.push_back(packets);
        this->flags.push_back(flags);
    }
    std::vector<std::vector<std::string>> batches;
    std::vector<int> flags;
};
