#include "QuoteItems.h"

#include <cstring>

namespace {
constexpr size_t kSharesPerLotOffset = 180;
constexpr int32_t kDefaultSharesPerLot = 100;

template <class T>
T ReadField(const uint8_t* record, size_t offset)
{
    T value{};
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}

struct ItemField {
    int32_t item;
    size_t offset;
    bool isPrice;
};

const ItemField kFields[] = {
    {quote_item::kActiveSellVolume, 64, false}, {quote_item::kActiveBuyVolume, 60, false},
    {quote_item::kBidVolume1, 104, false},      {quote_item::kBidVolume1 + 1, 112, false},
    {quote_item::kBidVolume1 + 2, 120, false},  {quote_item::kBidPrice1, 100, true},
    {quote_item::kBidPrice1 + 1, 108, true},    {quote_item::kBidPrice1 + 2, 116, true},
    {quote_item::kAskVolume1, 144, false},      {quote_item::kAskVolume1 + 1, 152, false},
    {quote_item::kAskVolume1 + 2, 160, false},  {quote_item::kAskPrice1, 140, true},
    {quote_item::kAskPrice1 + 1, 148, true},    {quote_item::kAskPrice1 + 2, 156, true},
};
}  // namespace

double GetQuoteItem(const uint8_t* record, int32_t item, int32_t priceUnit)
{
    if (!record)
        return kMissingData;
    for (const ItemField& field : kFields) {
        if (field.item != item)
            continue;
        if (field.isPrice)
            return double(ReadField<int32_t>(record, field.offset)) / (priceUnit > 0 ? priceUnit : 1);
        int32_t lot = ReadField<int32_t>(record, kSharesPerLotOffset);
        if (lot <= 0)
            lot = kDefaultSharesPerLot;
        return double(ReadField<uint32_t>(record, field.offset) / uint32_t(lot));
    }
    return kMissingData;
}

double GetQuoteValue(const CKxDataSource& dataSource, int32_t item)
{
    const StockCode& stock = dataSource.GetStock().stock;
    const LRESULT quote = dataSource.SendRequest(kRequestQuote, reinterpret_cast<LPARAM>(stock.code));
    if (!quote)
        return kMissingData;
    const auto priceUnit = int32_t(dataSource.SendRequest(kRequestPriceDivisor, reinterpret_cast<LPARAM>(&stock)));
    return GetQuoteItem(reinterpret_cast<const uint8_t*>(quote), item, priceUnit);
}
