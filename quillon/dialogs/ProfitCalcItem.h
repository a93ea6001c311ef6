// The trade book of the floating profit calculator: the bookings of each
// security, the averages and profits worked out from them, the cash left of
// the capital, and the history file (.ykh) the book is kept in.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

#pragma pack(push, 1)
// One booking: price in currency units, quantity in shares.
struct ProfitFill {
    float price;
    int32_t quantity;
};
#pragma pack(pop)
static_assert(sizeof(ProfitFill) == 8);

enum ProfitSide : int { kProfitBuy = 0, kProfitSell = 1 };

// One booked security; the code text is the book's key.
struct ProfitCalcItem {
    StockCode code{};
    std::string codeText;
    std::string name;
    std::vector<ProfitFill> buys, buyRemovals, sells, sellRemovals;
    float averageBuy = 0;
    int32_t bought = 0;
    float averageSell = 0;
    int32_t sold = 0;
    float realised = 0;
    float floating = 0;
    std::string date;  // "%d/%d/%d" year, month, day of the day it was made

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
    // The nine texts of its list row.
    std::vector<std::string> RowTexts() const;
};

// Why a booking ended without booking.
enum class BookingRefusal {
    None,
    NothingToRemove,  // a buy removal on a security with no item: silent
    NoTrades,         // "不存在交易数据！"
    ShortOfBuys,      // "请正确填写交易数据，买入数量不足卖出！"
};

// Appends the fill to the item's array of the side; `exists` tells an item
// of the book from a new default one.
BookingRefusal BookFill(ProfitCalcItem& item, bool exists, int side, bool add, ProfitFill fill);
// Quantity and average price of one side from its fills less its removals.
void RecomputeSide(ProfitCalcItem& item, int side);
// The profit of the sold shares, the per-mille fee charged on them at both
// prices.
float RealisedProfit(const ProfitCalcItem& item, float ratePerMille);
// What a quote price (thousandths of a currency unit) makes of the shares
// still held.
float FloatingProfit(const ProfitCalcItem& item, int32_t price);

// The whole book as the history file holds it.
struct ProfitBook {
    double capital = 0;
    double remaining = 0;
    float ratePerMille = 10;
    std::vector<ProfitCalcItem> items;

    void Store(CArchive& ar) const;
    // Throws CArchiveException on a short or malformed file; the book is
    // then as it was.
    void Load(CArchive& ar);
    int FindItem(const std::string& codeText) const;
    // The capital less what the book's trades and fees took, summed in
    // single precision.
    double RemainingCash() const;
    // "%.2f/%.2f" of the summed realised and floating profits.
    std::string ResultText() const;
};

// The file's bytes of a book, and the book of a file's bytes (false, with the
// book unchanged, for bytes that are no whole book).
std::string ProfitBookBytes(const ProfitBook& book);
bool ReadProfitBook(const std::string& bytes, ProfitBook& book);

// "千分之" and the rate with one decimal.
std::string ProfitRateText(float ratePerMille);
