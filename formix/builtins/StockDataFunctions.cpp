// CAPITAL, DYNAINFO and FINANCE: numbers of the stock's finance and quote
// records, which the data source asks of the host; INDEXO to INDEXA: the
// series of the market index of the stock's market.
#include "BuiltinFamilies.h"
#include "QuoteItems.h"
#include "StockInfo.h"

#include <cstring>

namespace builtins {
namespace {
KX_BUILTIN(CapitalHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return Answer(result, dataSource ? StockInfoPercent(*dataSource) : kInvalidValue);
}

// A function of one item number, read from a record of the stock.
using ItemReader = double (*)(CKxDataSource& dataSource, int32_t item);

template <ItemReader Read>
KX_BUILTIN(ItemHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !HasNodes(args, 1))
        return Answer(result, kInvalidValue);
    const int32_t item = Trunc(Argument(formula, args, 0, param).Number());
    return Answer(result, Read(*dataSource, item));
}

double FinanceItem(CKxDataSource& dataSource, int32_t item) { return dataSource.GetStockInfoByIndex(item).value; }
double QuoteItem(CKxDataSource& dataSource, int32_t item) { return GetQuoteValue(dataSource, item); }

// The index of the Shanghai market; the data source swaps it for the index
// of the calculation's own market.
constexpr char kMarketIndexCode[] = "1A0001";
constexpr uint16_t kIndexRequestTag = 1042;
constexpr int32_t kIndexSourceFlags = 0x120000;

StockRequestRecord MarketIndexRecord()
{
    StockRequestRecord record;
    std::memcpy(record.header, &kIndexRequestTag, sizeof kIndexRequestTag);
    record.SetCode(kMarketIndexCode);
    return record;
}

template <uint16_t Type>
KX_BUILTIN(MarketIndexHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !param)
        return Answer(result, kInvalidValue);
    const StockRequestRecord record = MarketIndexRecord();
    CKxDataSource index(&record, kIndexSourceFlags);
    index.SelectMarketIndex(dataSource);
    index.LoadIndexData(std::string());
    const SeriesValue* series = index.GetSeries(Type);
    const int32_t bars = index.GetBarCount();
    if (!series)
        return Answer(result, kInvalidValue);
    if (param->TestFlag(CalcParam::kOneBar)) {
        const bool inRange = param->nIndex >= 0 && param->nIndex < bars;
        return Answer(result, inRange ? series[param->nIndex].value : kInvalidValue);
    }
    SeriesValue* out = BeginSeries(param, bars);
    for (int32_t i = 0; out && i < bars; ++i)
        out[i].value = series[i].value;
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"CAPITAL", &CapitalHandler},
    {"DYNAINFO", &ItemHandler<&QuoteItem>},
    {"FINANCE", &ItemHandler<&FinanceItem>},
    {"INDEXO", &MarketIndexHandler<kSeriesOpen>},
    {"INDEXH", &MarketIndexHandler<kSeriesHigh>},
    {"INDEXL", &MarketIndexHandler<kSeriesLow>},
    {"INDEXC", &MarketIndexHandler<kSeriesClose>},
    {"INDEXV", &MarketIndexHandler<kSeriesVolume>},
    {"INDEXA", &MarketIndexHandler<kSeriesAmount>},
};
}  // namespace

std::span<const Binding> StockDataBindings() { return kBindings; }
}  // namespace builtins
