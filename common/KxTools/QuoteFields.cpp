#include "QuoteFields.h"

#include "FinanceData.h"

#include <kxplat/ByteAccess.h>

#include <cstring>

namespace {

// Offsets of the fields read here, from the record's start.
enum QuoteOffset : size_t {
    kPrevClose = 44,
    kReferenceVolume = 48,
    kElapsedMinutes = 52,
    kQuantityA = 56,
    kQuantityB = 60,
    kQuantityC = 64,
    kOpen = 76,
    kHigh = 80,
    kLow = 84,
    kLast = 88,
    kVolume = 92,
    kAmount = 96,
    kBidPrice1 = 100,
    kBidVolume1 = 104,
    kAskPrice1 = 140,
    kAskVolume1 = 144,
    kSharesPerLot = 180,
    kShareBase = 188,
    kEarningsBase = 196,
    kMinutePoints = 204,
};
static_assert(sizeof(QuoteRecord) == 208);

class QuoteReader {
public:
    explicit QuoteReader(const QuoteRecord& record) : m_bytes(reinterpret_cast<const uint8_t*>(&record)) {}

    template <class T>
    T At(size_t offset) const
    {
        return kx::ReadAt<T>(m_bytes, offset);
    }
    int32_t Int(size_t offset) const { return At<int32_t>(offset); }
    uint32_t UInt(size_t offset) const { return At<uint32_t>(offset); }
    // Levels 1-5 of the bid and ask volumes, 1-3 of the prices: 8 bytes apart.
    int32_t Level(size_t first, int level) const { return Int(first + 8 * static_cast<size_t>(level - 1)); }
    int64_t Sum(size_t first) const
    {
        int64_t sum = 0;
        for (int level = 1; level <= 5; ++level)
            sum += Level(first, level);
        return sum;
    }

private:
    const uint8_t* m_bytes;
};

}  // namespace

double GetQuoteFieldValue(const QuoteRecord* record, int column, double x)
{
    if (!record)
        return kMissingFinanceValue;
    if (x <= 0)
        x = 1;
    const QuoteReader q(*record);
    const int32_t lotField = q.Int(kSharesPerLot);
    const uint32_t lot = lotField < 1 ? 100u : static_cast<uint32_t>(lotField);
    const auto perLot = [&](uint32_t value) { return static_cast<double>(value / lot); };
    const auto price = [&](int32_t value) { return value / x; };
    const int32_t prevClose = q.Int(kPrevClose);
    const int32_t last = q.Int(kLast);
    const uint32_t volume = q.UInt(kVolume);
    const float amount = q.At<float>(kAmount);

    switch (column) {
    case 3: case 10059: return price(prevClose);
    case 4: case 10048: return price(q.Int(kOpen));
    case 5: case 10053: return price(q.Int(kHigh));
    case 6: case 10054: return price(q.Int(kLow));
    case 7: case 10049: return price(last);
    case 8: case 10051: return perLot(volume);
    case 9: case 10052: return perLot(q.UInt(kQuantityA));
    case 10: case 10067: return amount * 0.0001;
    case 11: case 10069: return volume == 0 ? kMissingFinanceValue : x * amount / volume / x;
    case 12: case 10050: return price(last - prevClose);
    case 13: case 10070:
        return prevClose == 0 ? kMissingFinanceValue : (q.Int(kHigh) - q.Int(kLow)) * 100.0 / prevClose;
    case 14: case 10057:
        return prevClose == 0 || last == 0 ? kMissingFinanceValue : (last - prevClose) * 100.0 / prevClose;
    case 15: case 10071: {
        const int64_t b = q.Sum(kBidVolume1), s = q.Sum(kAskVolume1);
        return b + s == 0 || b == s ? kMissingFinanceValue : (b - s) * 10000.0 / (b + s) * 0.01;
    }
    case 16: case 10072:
        return static_cast<double>((q.Sum(kBidVolume1) - q.Sum(kAskVolume1)) / static_cast<int64_t>(lot));
    case 17: case 10060: {
        const uint32_t reference = q.UInt(kReferenceVolume);
        if (reference == 0)
            return kMissingFinanceValue;
        const double elapsed = q.At<uint16_t>(kElapsedMinutes);
        return q.Int(kMinutePoints) * static_cast<double>(volume) * 100 / ((elapsed + 1) * reference) * 0.0001;
    }
    case 18: case 25: case 10062: return perLot(static_cast<uint32_t>(q.Level(kBidVolume1, 1)));
    case 19: case 31: case 10064: return perLot(static_cast<uint32_t>(q.Level(kAskVolume1, 1)));
    case 20: case 28: case 10061: return price(q.Level(kBidPrice1, 1));
    case 21: case 34: case 10063: return price(q.Level(kAskPrice1, 1));
    case 22: case 10065: return perLot(q.UInt(kQuantityC));
    case 23: case 10066: return perLot(q.UInt(kQuantityB));
    case 26: return perLot(static_cast<uint32_t>(q.Level(kBidVolume1, 2)));
    case 27: return perLot(static_cast<uint32_t>(q.Level(kBidVolume1, 3)));
    case 29: return price(q.Level(kBidPrice1, 2));
    case 30: return price(q.Level(kBidPrice1, 3));
    case 32: return perLot(static_cast<uint32_t>(q.Level(kAskVolume1, 2)));
    case 33: return perLot(static_cast<uint32_t>(q.Level(kAskVolume1, 3)));
    case 35: return price(q.Level(kAskPrice1, 2));
    case 36: return price(q.Level(kAskPrice1, 3));
    case 37: case 10122: {
        const double f = q.At<double>(kShareBase);
        if (f > 10000)
            return volume / (f * 0.0001) * 0.0001;
        return (f == 0 ? 0 : volume / f) * 0.0001;
    }
    case 38: case 10123: return perLot(q.UInt(kReferenceVolume));
    case 39: case 10124: {
        const double e = x * q.At<double>(kEarningsBase);
        return e == 0 || last == 0 ? kMissingFinanceValue : x * (last / e / x);
    }
    case 40: case 10125: return q.Level(kBidPrice1, 1) < last ? 1 : 0;
    default: return kMissingFinanceValue;
    }
}
