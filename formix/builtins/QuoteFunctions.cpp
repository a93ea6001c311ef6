// BARPOS and DATATYPE, which describe the calculation's data, and the quote
// functions, which read the stock's current real-time quote.
#include "BuiltinFamilies.h"
#include "QuoteItems.h"

namespace builtins {
namespace {
KX_BUILTIN(BarPosHandler)
{
    (void)args;
    (void)code;
    // The bar count is answered only when the data source also has an open and a close series. A
    // source lacking either gives the invalid value, whatever its bar count.
    CKxDataSource* dataSource = DataWithBars(param, formula);
    if (!dataSource || !dataSource->GetSeries(kSeriesOpen) || !dataSource->GetSeries(kSeriesClose))
        return Answer(result, kInvalidValue);
    return Answer(result, dataSource->GetBarCount());
}

KX_BUILTIN(DataTypeHandler)
{
    (void)args;
    (void)code;
    // Unlike BARPOS, this needs no open or close series, since the kind belongs to the data source
    // itself.
    const CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return Answer(result, dataSource ? dataSource->GetKind() : kInvalidValue);
}

// Level 1 to 3 of the order book selects item first + level - 1.
template <int32_t FirstItem>
KX_BUILTIN(OrderBookHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!dataSource || !HasNodes(args, 1))
        return Answer(result, kInvalidValue);
    // The level is cut to a whole number before the range check, so 2.9 reads level 2.
    const int32_t level = Trunc(Argument(formula, args, 0, param).Number());
    // The items of the order book lie in runs of three, one run after another. Without this check
    // level 4 of BIDVOL would be item 25 + 3 = 28, the first bid price, and would answer a price
    // as a volume.
    if (level < 1 || level > 3)
        return Answer(result, kInvalidValue);
    return Answer(result, GetQuoteValue(*dataSource, FirstItem + level - 1));
}

// The item is a template argument, so one body serves both names and the binding table needs no
// item column.
template <int32_t Item>
KX_BUILTIN(QuoteHandler)
{
    (void)args;
    (void)code;
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    return Answer(result, dataSource ? GetQuoteValue(*dataSource, Item) : kInvalidValue);
}

const Binding kBindings[] = {
    {"BARPOS", &BarPosHandler},
    {"DATATYPE", &DataTypeHandler},
    {"ASKPRICE", &OrderBookHandler<quote_item::kAskPrice1>},
    {"ASKVOL", &OrderBookHandler<quote_item::kAskVolume1>},
    {"BIDPRICE", &OrderBookHandler<quote_item::kBidPrice1>},
    {"BIDVOL", &OrderBookHandler<quote_item::kBidVolume1>},
    {"BUYVOL", &QuoteHandler<quote_item::kActiveBuyVolume>},
    {"SELLVOL", &QuoteHandler<quote_item::kActiveSellVolume>},
};
}  // namespace

std::span<const Binding> QuoteBindings() { return kBindings; }
}  // namespace builtins
