/*
 * Decodes binary quote records into the column texts of the ticker's items. ApplyTickerQuoteAnswer
 * walks the answer, copies each record that fits into a zeroed buffer, finds the item of its stock
 * and passes both to FillTickerQuoteValues. That function reads the raw numbers through
 * TickerQuote, formats them through TickerValueFormat with the stock's price unit, and stores a
 * text for each column it knows. Nothing is kept between calls; the results live in the items.
 */
#include "TickerQuotes.h"

#include <MarketRecords.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kQuoteRecordsAt = 20;
constexpr size_t kQuoteCommonBytes = 32;
constexpr size_t kQuoteBodyKept = 112;
constexpr size_t kQuoteBufferBytes = 145;
constexpr int kDefaultLot = 100;

// The fields of a real-time record the ticker reads.
struct TickerQuote {
    int32_t currentVolume, outerVolume, innerVolume;
    int32_t open, high, low, last;
    uint32_t totalVolume;
    float amount;
    int32_t bidPrice[5], bidVolume[5], askPrice[5], askVolume[5];
    int32_t lot;

    // Reads fixed offsets up to byte 139 with no length argument, so the record must be padded to
    // at least 140 bytes; the buffer of ApplyTickerQuoteAnswer is.
    explicit TickerQuote(const uint8_t* r)
    {
        currentVolume = kx::ReadAt<int32_t>(r, 12);
        outerVolume = kx::ReadAt<int32_t>(r, 16);
        innerVolume = kx::ReadAt<int32_t>(r, 20);
        open = kx::ReadAt<int32_t>(r, 32);
        high = kx::ReadAt<int32_t>(r, 36);
        low = kx::ReadAt<int32_t>(r, 40);
        last = kx::ReadAt<int32_t>(r, 44);
        totalVolume = kx::ReadAt<uint32_t>(r, 48);
        amount = kx::ReadAt<float>(r, 52);
        for (size_t k = 0; k < 5; ++k) {
            bidPrice[k] = kx::ReadAt<int32_t>(r, 56 + 8 * k);
            bidVolume[k] = kx::ReadAt<int32_t>(r, 60 + 8 * k);
            askPrice[k] = kx::ReadAt<int32_t>(r, 96 + 8 * k);
            askVolume[k] = kx::ReadAt<int32_t>(r, 100 + 8 * k);
        }
        lot = kx::ReadAt<int32_t>(r, 136);
        // Volumes are formatted with the lot as divisor, so it may not stay 0; this also covers
        // records too short to reach the field.
        if (lot == 0)
            lot = kDefaultLot;
    }
};

class TickerValueFormat {
public:
    TickerValueFormat(const StockCodeInfo& stock)
        : m_previous(stock.prevClose), m_unit(GetStockPriceUnit(&stock.code)),
          m_decimals(int16_t(GetCodeDecimals(&stock.code)))
    {
    }
    std::string Price(int32_t value) const { return FormatIntValueText(value, m_previous, m_unit, m_decimals, 0); }
    std::string Change(int32_t value) const { return FormatIntValueText(value, 0, m_unit, m_decimals, 0); }
    std::string Volume(uint32_t value, int lot) const { return FormatUIntValueText(value, 0, lot, 0, 0); }
    std::string Ratio(double value, int divisor, int16_t decimals) const
    {
        return FormatValueText(value, 0, divisor, decimals, 0);
    }
    int32_t Previous() const { return m_previous; }
    int Unit() const { return m_unit; }
    int16_t Decimals() const { return m_decimals; }

private:
    int32_t m_previous;
    int m_unit;
    int16_t m_decimals;
};

}  // namespace

void FillTickerQuoteValues(TickerItem& item, const StockCodeInfo& stock, const uint8_t* record,
                           const std::vector<int32_t>& columns)
{
    const TickerQuote q(record);
    const TickerValueFormat f(stock);
    // A last price of 0 gives no change; otherwise a previous close of 10000 would show as a fall
    // of 10000.
    const int32_t change = q.last ? q.last - f.Previous() : 0;
    int64_t bids = 0, asks = 0;
    for (size_t k = 0; k < 5; ++k) {
        bids += q.bidVolume[k];
        asks += q.askVolume[k];
    }
    for (const int32_t field : columns) {
        std::string text;
        switch (field) {
        case 10048: text = f.Price(q.open); break;
        case 10049: text = f.Price(q.last); break;
        case 10050: text = f.Change(change); break;
        case 10051: text = f.Volume(q.totalVolume, q.lot); break;
        case 10052: text = f.Volume(uint32_t(q.currentVolume), q.lot); break;
        case 10053: text = f.Price(q.high); break;
        case 10054: text = f.Price(q.low); break;
        case 10055:
        case 10061: text = f.Price(q.bidPrice[0]); break;
        case 10056:
        case 10063: text = f.Price(q.askPrice[0]); break;
        case 10057: text = f.Ratio(double(change) * 100, f.Previous(), f.Decimals()); break;
        case 10059: text = f.Price(f.Previous()); break;
        case 10060: {
            // Without this divisor there is no ratio; continue acts on the column loop, so the
            // item's value for the field is left as it was.
            if (stock.extra == 0)
                continue;
            const uint16_t type = stock.code.marketType;
            const double minutes = GetTradeMinuteCount(type);
            const double elapsed = GetElapsedTradeMinutes(type);
            // Scales the volume so far to a full session: 500000 after 119 of 240 minutes, with
            // extra at 100000, gives 1000. The + 1 keeps the divisor above 0 when no minute has
            // elapsed.
            const int32_t ratio = int32_t(double(q.totalVolume) * minutes * 100 / ((elapsed + 1) * stock.extra));
            text = f.Ratio(ratio, 100, 2);
            break;
        }
        case 10062: text = f.Volume(uint32_t(q.bidVolume[0]), q.lot); break;
        case 10064: text = f.Volume(uint32_t(q.askVolume[0]), q.lot); break;
        case 10065: text = f.Volume(uint32_t(q.innerVolume), q.lot); break;
        case 10066: text = f.Volume(uint32_t(q.outerVolume), q.lot); break;
        case 10067: text = f.Ratio(double(q.amount) * 100.0, 10000, 2); break;
        case 10069:
            // Average price in the stock's integer price unit: amount 1050000 over volume 100000
            // at unit 1000 gives 10500.
            text = f.Price(q.totalVolume ? int32_t(double(q.amount) * f.Unit() / q.totalVolume) : 0);
            break;
        case 10070: text = f.Ratio(double(q.high - q.low) * 100, f.Previous(), 2); break;
        case 10071: {
            // Equal sides, including two empty ones, give 0. Bids of 600 against asks of 200 give
            // 400 times 10000 / 800 = 5000, in hundredths of a percent.
            const int32_t ratio = bids + asks != 0 && bids != asks ? int32_t((bids - asks) * 10000 / (bids + asks)) : 0;
            text = f.Ratio(ratio, 100, 2);
            break;
        }
        case 10072: text = f.Ratio(double(bids - asks), q.lot, 2); break;
        default: continue;
        }
        item.SetValue(field, text);
    }
}

std::vector<TickerItem*> ApplyTickerQuoteAnswer(TickerItems& items, const uint8_t* answer, size_t length,
                                                const std::vector<int32_t>& columns)
{
    std::vector<TickerItem*> updated;
    // The count at offset 16 needs all 20 header bytes, and the subtraction below may not go under
    // 0.
    if (!answer || length < kQuoteRecordsAt)
        return updated;
    const int32_t declared = kx::ReadAt<int32_t>(answer, 16);
    if (declared < 1)
        return updated;
    // No record is shorter than its common part, so the data bounds the count.
    const size_t count = std::min<size_t>(size_t(declared), (length - kQuoteRecordsAt) / kQuoteCommonBytes);
    size_t at = kQuoteRecordsAt;
    uint8_t buffer[kQuoteBufferBytes];
    for (size_t i = 0; i < count && at + kQuoteCommonBytes <= length; ++i) {
        const StockCode code = kx::ReadAt<StockCode>(answer, at);
        const int body = GetRealTimeDataLength(&code, 0);
        // Without a positive length that fits, the start of the next record is unknown, so the
        // walk ends and keeps the items updated so far.
        if (body <= 0 || at + kQuoteCommonBytes + size_t(body) > length)
            break;
        // Cleared for each record, or a short body would show the tail of the record before it.
        std::memset(buffer, 0, sizeof buffer);
        std::memcpy(buffer, answer + at, kQuoteCommonBytes + std::min(size_t(body), kQuoteBodyKept));
        // Moves by the full body, not the part kept, and before the search, since a record without
        // an item is skipped with continue.
        at += kQuoteCommonBytes + size_t(body);
        // A block listing a stock twice: the later item shows it.
        const auto found = std::find_if(items.rbegin(), items.rend(), [&](const std::unique_ptr<TickerItem>& item) {
            return item->data && item->kind != kTickerAnnouncementKind &&
                   static_cast<const StockCodeInfo*>(item->data)->code == code;
        });
        if (found == items.rend())
            continue;
        FillTickerQuoteValues(**found, *static_cast<const StockCodeInfo*>((*found)->data), buffer, columns);
        updated.push_back(found->get());
    }
    return updated;
}
