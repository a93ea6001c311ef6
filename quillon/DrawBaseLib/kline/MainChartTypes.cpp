/*
 * Looks up main-chart codes by name in a fixed table, and supplies two stateless helpers that
 * match a chart against a code and widen a price range before it is drawn.
 */
#include "MainChartTypes.h"

#include <strings.h>

namespace {

struct MainChartName {
    const char* name;
    int32_t code;
};

// Matched in this order.
constexpr MainChartName kMainChartNames[] = {
    {"KLINE", kChartCandles},    {"BAR", kChartOhlcBars},        {"CLOSE", kChartCloseLine}, {"TWR", kChartTower},
    {"XO", kChartPointFigure}, {"CNDEQV", kChartEquivolume}, {"NEWPRICE", kChartNewPrice},
};

} // namespace

int32_t FindMainChartCode(const char* name)
{
    if (name == nullptr)
        return 0;
    for (const MainChartName& entry : kMainChartNames) {
        if (strcasecmp(name, entry.name) == 0)
            return entry.code;
    }
    return 0;
}

bool MatchesChartType(int32_t chartType, int32_t code)
{
    return code == -1 || code == chartType;
}

// With 10 to 20 and a ratio of 0.1 the high becomes 21, and the low then drops by 0.1 * 11 to 8.9.
void AddPriceMargin(double& low, double& high, double ratio, double lowReset, double highReset)
{
    if (high != highReset)
        high += (high - low) * ratio;
    if (low != lowReset)
        low -= (high - low) * ratio;
}
