// What the display settings use of the chart objects, the page views, the
// indicator objects and the request batcher. Those parts implement these
// interfaces; the settings never see their classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CExpression;
class CMainDataManager;
class StockCodeInfo;
struct PageItem;

// A page view or chart object as the settings reach it.
class IChartPage {
public:
    virtual ~IChartPage() = default;
    // The data manager of the page it belongs to; null when none.
    virtual CMainDataManager* GetDataManager() = 0;
    virtual const PageItem* GetPageItem() = 0;
    // The current 52-byte stock record; null when none.
    virtual const StockCodeInfo* GetStock() = 0;
    // Appends the stocks the object has selected (kBlockSelection: for a
    // block) and returns their number.
    virtual int SelectStocks(std::vector<StockCodeInfo*>& stocks, int kind) = 0;
};
// The selection kind that asks for the stocks to put into a block.
inline constexpr int kBlockSelection = 5;

// A technical-indicator chart object of the daily chart.
class IIndicatorObject {
public:
    virtual ~IIndicatorObject() = default;
    // The formula it draws; null when none.
    virtual CExpression* GetFormula() = 0;
    virtual std::string GetName() const = 0;
};

// The chart requests go out in batches through the page's batcher.
class IRequestBatcher {
public:
    virtual ~IRequestBatcher() = default;
    // One batch of request packets (their bytes); flags 1 or 2.
    virtual void SendRequests(const std::vector<std::string>& packets, int flags) = 0;
};
// Installed by the chart framework; without it requests are dropped.
void SetRequestBatcher(IRequestBatcher* batcher);
IRequestBatcher* GetRequestBatcher();
