/*
 * Turns the raw bytes of a host quote record into the numbered values that formulas ask for.
 * GetQuoteValue requests the record and then the price unit from the host, and GetQuoteItem finds
 * the item's row in a table and calls that row's function on a QuoteRecord wrapped around the
 * bytes. Plain rows scale one stored field, while the others combine several fields. There is no
 * state between calls: the record is borrowed for one lookup and nothing is cached, so each value
 * read costs two host requests.
 */
#include "QuoteItems.h"

#include <kxplat/ByteAccess.h>

#include <cstring>

namespace {
constexpr int32_t kDefaultSharesPerLot = 100;

// The fields of the record by offset.
namespace field {
// Prices and volumes of one side alternate, so level k of the bid price is at 100 + 8k, counting k
// from 0. Five bid levels fill 100 to 139 and five ask levels fill 140 to 179, which is why the
// shares per lot follow at 180.
constexpr size_t kPrevClose = 44, kReferenceVolume = 48, kElapsedMinutes = 52, kQuantityA = 56, kQuantityB = 60,
                 kQuantityC = 64, kOpen = 76, kHigh = 80, kLow = 84, kLast = 88, kTotalVolume = 92, kAmount = 96,
                 kBidPrice1 = 100, kBidVolume1 = 104, kAskPrice1 = 140, kAskVolume1 = 144, kSharesPerLot = 180,
                 kShareBase = 188, kEarningsBase = 196, kMinutePoints = 204;
constexpr size_t kLevelStride = 8;  // price and volume of one order-book level
constexpr int32_t kBookLevels = 5;
}  // namespace field

class QuoteRecord {
public:
    // The bytes are borrowed and must outlive this object. A price unit of 0 or below becomes 1,
    // so Price can't divide by zero and then returns the stored integer unchanged.
    QuoteRecord(const uint8_t* bytes, int32_t priceUnit) : m_bytes(bytes), m_unit(priceUnit > 0 ? priceUnit : 1)
    {
        // A lot size of 0 or below falls back to the default, so the integer division in Volume
        // has a nonzero divisor.
        const int32_t lot = Read<int32_t>(field::kSharesPerLot);
        m_lot = lot > 0 ? uint32_t(lot) : kDefaultSharesPerLot;
    }

    template <class T>
    T Read(size_t offset) const
    {
        return kx::ReadAt<T>(m_bytes, offset);
    }
    int32_t Unit() const { return m_unit; }
    // A stored 1234 with a unit of 100 gives 12.34. The conversion to double comes before the
    // division, so the fraction survives.
    double Price(size_t offset) const { return double(Read<int32_t>(offset)) / m_unit; }
    // Here the division comes before the conversion and drops a partial lot: 1250 shares at 100
    // per lot give 12, not 12.5.
    double Volume(size_t offset) const { return double(Read<uint32_t>(offset) / m_lot); }
    uint32_t Lot() const { return m_lot; }
    // The volumes of the five levels of one side of the order book.
    int64_t BookSide(size_t firstVolume) const
    {
        // The sum is 64 bits wide because five unsigned 32-bit volumes can exceed 32 bits. It is
        // in shares, not lots, and callers that want lots divide afterwards.
        int64_t sum = 0;
        for (int32_t level = 0; level < field::kBookLevels; ++level)
            sum += Read<uint32_t>(firstVolume + field::kLevelStride * level);
        return sum;
    }

private:
    const uint8_t* m_bytes;
    int32_t m_unit;
    uint32_t m_lot = kDefaultSharesPerLot;
};

// The offset is a template argument so that each field yields a plain function whose pointer fits
// ItemRule::value.
template <size_t Offset>
double PriceAt(const QuoteRecord& q) { return q.Price(Offset); }
template <size_t Offset>
double VolumeAt(const QuoteRecord& q) { return q.Volume(Offset); }

double AmountInTenThousands(const QuoteRecord& q) { return double(q.Read<float>(field::kAmount)) * 0.0001; }

double AveragePrice(const QuoteRecord& q)
{
    // The divisor is the raw share count, not lots, so the result is money per share and needs no
    // price unit. A stock without trades has no average.
    const uint32_t volume = q.Read<uint32_t>(field::kTotalVolume);
    return volume ? double(q.Read<float>(field::kAmount)) / volume : kInvalidValue;
}

double Change(const QuoteRecord& q)
{
    // One operand is widened to 64 bits so that the subtraction can't overflow. With last 1050,
    // previous close 1000 and unit 100 the change is 0.5.
    return double(q.Read<int32_t>(field::kLast) - int64_t(q.Read<int32_t>(field::kPrevClose))) / q.Unit();
}

double Amplitude(const QuoteRecord& q)
{
    const int32_t prevClose = q.Read<int32_t>(field::kPrevClose);
    if (prevClose == 0)
        return kInvalidValue;
    // The price unit cancels out of the quotient, so the stored integers are used directly. High
    // 1060, low 1010 and previous close 1000 give 5 percent.
    return double(q.Read<int32_t>(field::kHigh) - int64_t(q.Read<int32_t>(field::kLow))) * 100 / prevClose;
}

double ChangePercent(const QuoteRecord& q)
{
    const int32_t prevClose = q.Read<int32_t>(field::kPrevClose);
    const int32_t last = q.Read<int32_t>(field::kLast);
    // A last price of 0 is treated as no price yet. Without this test it would show as a change of
    // -100 percent.
    if (prevClose == 0 || last == 0)
        return kInvalidValue;
    return double(last - int64_t(prevClose)) * 100 / prevClose;
}

double OrderRatio(const QuoteRecord& q)
{
    const int64_t bids = q.BookSide(field::kBidVolume1);
    const int64_t asks = q.BookSide(field::kAskVolume1);
    // Equal sides give the invalid value rather than 0, and this includes an empty book.
    if (bids + asks == 0 || bids == asks)
        return kInvalidValue;
    // Bids of 600 and asks of 400 give 200 * 10000 / 1000 * 0.01 = 20 percent. The result is
    // negative when the asks outweigh the bids.
    return double(bids - asks) * 10000 / double(bids + asks) * 0.01;
}

double OrderDifference(const QuoteRecord& q)
{
    // The lots are taken from the difference, not from each side: 250 bid and 190 ask shares at
    // 100 per lot give 60 / 100 = 0, where dividing first would give 2 - 1 = 1. A negative
    // difference is cut toward zero, so -150 shares give -1.
    return double((q.BookSide(field::kBidVolume1) - q.BookSide(field::kAskVolume1)) / int64_t(q.Lot()));
}

// Today's volume per minute against the reference volume per minute.
double VolumeRatio(const QuoteRecord& q)
{
    const uint32_t reference = q.Read<uint32_t>(field::kReferenceVolume);
    if (reference == 0)
        return kInvalidValue;
    // Adding 1 keeps the divisor above zero when the stored minute count is still 0.
    const double minutes = double(q.Read<uint16_t>(field::kElapsedMinutes)) + 1;
    // The first factor is a double, so the products are not formed in 32 bits. With 240 points, a
    // total of 50000, 120 minutes and a reference of 1000 the result is 1200000000 / 120000 *
    // 0.0001 = 1.
    return double(q.Read<int32_t>(field::kMinutePoints)) * q.Read<uint32_t>(field::kTotalVolume) * 100 /
           (minutes * reference) * 0.0001;
}

double Turnover(const QuoteRecord& q)
{
    const double shares = q.Read<double>(field::kShareBase);
    const double volume = q.Read<uint32_t>(field::kTotalVolume);
    // A base of 10000 or less is taken as already counted in ten-thousands, a larger one as single
    // shares. A volume of 5000 gives 0.005 both for a base of 1000000 and for a base of 100. A
    // base of 0 gives 0, not the invalid value.
    if (shares > 10000)
        return volume / (shares * 0.0001) * 0.0001;
    return (shares == 0 ? 0 : volume / shares) * 0.0001;
}

double PriceEarnings(const QuoteRecord& q)
{
    // The unit is moved into the divisor so that the stored price can be used as it is: last 1500,
    // unit 100 and a base of 0.5 give 1500 / 50 = 30.
    const double earnings = q.Unit() * q.Read<double>(field::kEarningsBase);
    const int32_t last = q.Read<int32_t>(field::kLast);
    if (earnings == 0 || last == 0)
        return kInvalidValue;
    return last / earnings;
}

double TradeDirection(const QuoteRecord& q)
{
    // Both prices carry the same unit, so the integers compare directly. A last price equal to the
    // best bid gives 0.
    return q.Read<int32_t>(field::kBidPrice1) < q.Read<int32_t>(field::kLast) ? 1 : 0;
}

struct ItemRule {
    int32_t item;
    double (*value)(const QuoteRecord&);
};

// The first row with a matching number wins, so item numbers must stay unique. Items 18 to 21
// repeat the first book level, which also has rows under the quote_item names. Item 24 has no row
// and gives the missing-data value.
const ItemRule kItems[] = {
    {3, &PriceAt<field::kPrevClose>},
    {4, &PriceAt<field::kOpen>},
    {5, &PriceAt<field::kHigh>},
    {6, &PriceAt<field::kLow>},
    {7, &PriceAt<field::kLast>},
    {8, &VolumeAt<field::kTotalVolume>},
    {9, &VolumeAt<field::kQuantityA>},
    {10, &AmountInTenThousands},
    {11, &AveragePrice},
    {12, &Change},
    {13, &Amplitude},
    {14, &ChangePercent},
    {15, &OrderRatio},
    {16, &OrderDifference},
    {17, &VolumeRatio},
    {18, &VolumeAt<field::kBidVolume1>},
    {19, &VolumeAt<field::kAskVolume1>},
    {20, &PriceAt<field::kBidPrice1>},
    {21, &PriceAt<field::kAskPrice1>},
    {quote_item::kActiveSellVolume, &VolumeAt<field::kQuantityC>},
    {quote_item::kActiveBuyVolume, &VolumeAt<field::kQuantityB>},
    {quote_item::kBidVolume1, &VolumeAt<field::kBidVolume1>},
    {quote_item::kBidVolume1 + 1, &VolumeAt<field::kBidVolume1 + field::kLevelStride>},
    {quote_item::kBidVolume1 + 2, &VolumeAt<field::kBidVolume1 + 2 * field::kLevelStride>},
    {quote_item::kBidPrice1, &PriceAt<field::kBidPrice1>},
    {quote_item::kBidPrice1 + 1, &PriceAt<field::kBidPrice1 + field::kLevelStride>},
    {quote_item::kBidPrice1 + 2, &PriceAt<field::kBidPrice1 + 2 * field::kLevelStride>},
    {quote_item::kAskVolume1, &VolumeAt<field::kAskVolume1>},
    {quote_item::kAskVolume1 + 1, &VolumeAt<field::kAskVolume1 + field::kLevelStride>},
    {quote_item::kAskVolume1 + 2, &VolumeAt<field::kAskVolume1 + 2 * field::kLevelStride>},
    {quote_item::kAskPrice1, &PriceAt<field::kAskPrice1>},
    {quote_item::kAskPrice1 + 1, &PriceAt<field::kAskPrice1 + field::kLevelStride>},
    {quote_item::kAskPrice1 + 2, &PriceAt<field::kAskPrice1 + 2 * field::kLevelStride>},
    {37, &Turnover},
    {38, &VolumeAt<field::kReferenceVolume>},
    {39, &PriceEarnings},
    {40, &TradeDirection},
};
// Ties the end of the last field, 204 + 4, to the record size in the header, so moving that field
// without changing the size stops the build.
static_assert(field::kMinutePoints + sizeof(int32_t) == kQuoteRecordReadSize);
}  // namespace

double GetQuoteItem(const uint8_t* record, int32_t item, int32_t priceUnit)
{
    if (!record)
        return kMissingData;
    // The record is wrapped only after a row matches, so an unlisted item reads no bytes.
    for (const ItemRule& rule : kItems)
        if (rule.item == item)
            return rule.value(QuoteRecord(record, priceUnit));
    return kMissingData;
}

double GetQuoteValue(const CKxDataSource& dataSource, int32_t item)
{
    const StockCode& stock = dataSource.GetStock().stock;
    // This request takes the code text, while the price-unit request below takes the address of
    // the whole StockCode. The two parameters are not interchangeable.
    const LRESULT quote = dataSource.SendRequest(kRequestQuote, reinterpret_cast<LPARAM>(stock.code));
    if (!quote)
        return kMissingData;
    // The unit isn't checked here because QuoteRecord replaces 0 or a negative answer with 1.
    const auto priceUnit = int32_t(dataSource.SendRequest(kRequestPriceDivisor, reinterpret_cast<LPARAM>(&stock)));
    return GetQuoteItem(reinterpret_cast<const uint8_t*>(quote), item, priceUnit);
}
