/*
 * Keeps the trade book's arithmetic and its history file format. BookFill appends a booking to one
 * of an item's four fill arrays, RecomputeSide turns those arrays into a side's quantity and
 * average, and the profit and cash functions work from these derived figures. A side therefore has
 * to be recomputed after a booking and before profits are asked for. Store and Load mirror each
 * other, so a field moved in one must move in the other.
 */
#include "ProfitCalcItem.h"

#include <kxplat/Archive.h>
#include <kxplat/File.h>

#include <cstdio>
#include <cstring>

namespace profitbook {

// The fewest bytes an item takes in the file: code, market type, three
// empty texts, six numbers and four empty fill arrays.
constexpr ULONGLONG kSmallestItemBytes = 6 + 2 + 3 + 6 * 4 + 4 * 4;

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A fill is stored quantity first, price second.
void StoreFills(CArchive& ar, const std::vector<ProfitFill>& fills)
{
    ar << int32_t(fills.size());
    for (const ProfitFill& fill : fills)
        ar << fill.quantity << fill.price;
}

// Quantity is read before price, the reverse of the struct's member order, so the array cannot be
// read as one block. A negative count throws before it is converted to an unsigned size.
std::vector<ProfitFill> LoadFills(CArchive& ar)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // Comes before the allocation, whose size is a count taken from the file.
    ar.CheckAvailable(ULONGLONG(count), sizeof(ProfitFill));
    std::vector<ProfitFill> fills(static_cast<size_t>(count));
    for (ProfitFill& fill : fills)
        ar >> fill.quantity >> fill.price;
    return fills;
}

struct SideTotals {
    int32_t quantity = 0;
    float amount = 0;
};

SideTotals Totals(const std::vector<ProfitFill>& fills)
{
    SideTotals totals;
    for (const ProfitFill& fill : fills) {
        totals.quantity += fill.quantity;
        totals.amount += float(fill.quantity) * fill.price;
    }
    return totals;
}

}  // namespace profitbook

void ProfitCalcItem::Store(CArchive& ar) const
{
    // The code goes out as raw bytes without a length, so its array size is part of the file
    // format.
    ar.Write(code.code, sizeof code.code);
    ar << WORD(code.marketType) << codeText << name << averageBuy << bought << averageSell << sold << date << realised
       << floating;
    for (const auto* fills : {&buys, &buyRemovals, &sells, &sellRemovals})
        profitbook::StoreFills(ar, *fills);
}

void ProfitCalcItem::Load(CArchive& ar)
{
    if (ar.Read(code.code, sizeof code.code) != sizeof code.code)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // Read through a WORD because Store writes one, whatever the width of the member.
    WORD marketType = 0;
    ar >> marketType >> codeText >> name >> averageBuy >> bought >> averageSell >> sold >> date >> realised >> floating;
    code.marketType = marketType;
    for (auto* fills : {&buys, &buyRemovals, &sells, &sellRemovals})
        *fills = profitbook::LoadFills(ar);
}

std::vector<std::string> ProfitCalcItem::RowTexts() const
{
    using profitbook::Format;
    return {codeText,
            name,
            Format("%.2f", averageBuy),
            std::to_string(bought),
            Format("%.2f", averageSell),
            std::to_string(sold),
            date,
            Format("%.2f", realised),
            Format("%.2f", floating)};
}

// A refusal leaves the item untouched, and a side other than kProfitBuy counts as a sell.
BookingRefusal BookFill(ProfitCalcItem& item, bool exists, int side, bool add, ProfitFill fill)
{
    if (side == kProfitBuy) {
        if (!add && !exists)
            return BookingRefusal::NothingToRemove;
        (add ? item.buys : item.buyRemovals).push_back(fill);
        return BookingRefusal::None;
    }
    if (!exists)
        return BookingRefusal::NoTrades;
    // Relies on totals that RecomputeSide left after earlier bookings: with 1000 bought and 600
    // sold, selling 400 passes and selling 500 is refused.
    if (add && item.bought < item.sold + fill.quantity)
        return BookingRefusal::ShortOfBuys;
    (add ? item.sells : item.sellRemovals).push_back(fill);
    return BookingRefusal::None;
}

// Rebuilds the side from all its fills instead of adjusting the old figures. Buys of 100 at 10 and
// 200 at 13 less a removal of 100 at 10 leave 200 shares at (3600 - 1000) / 200 = 13.
void RecomputeSide(ProfitCalcItem& item, int side)
{
    const bool buying = side == kProfitBuy;
    const profitbook::SideTotals added = profitbook::Totals(buying ? item.buys : item.sells);
    const profitbook::SideTotals removed = profitbook::Totals(buying ? item.buyRemovals : item.sellRemovals);
    const int32_t quantity = added.quantity - removed.quantity;
    // A side removed down to nothing gets average 0 instead of a division by zero.
    const float average = quantity > 0 ? (added.amount - removed.amount) / float(quantity) : 0.0f;
    (buying ? item.bought : item.sold) = quantity;
    (buying ? item.averageBuy : item.averageSell) = average;
}

// Worked out in double precision and kept as float; the added zero turns the
// negative zero of an item without sells into zero.
float RealisedProfit(const ProfitCalcItem& item, float ratePerMille)
{
    // 100 sold at 12 against an average buy of 10, at rate 10, give 200 - 12 - 10 = 178.
    const double s = item.sold, as = item.averageSell, ab = item.averageBuy, r = ratePerMille;
    return float(s * (as - ab) - s * r * as * 0.001 - s * r * ab * 0.001 + 0.0);
}

float FloatingProfit(const ProfitCalcItem& item, int32_t price)
{
    // A quote of 12500 against an average of 10, with 300 bought and 100 sold, gives 2.5 * 200 =
    // 500.
    return float((price * 0.001 - double(item.averageBuy)) * double(item.bought - item.sold) + 0.0);
}

void ProfitBook::Store(CArchive& ar) const
{
    ar << capital << remaining << ratePerMille << int32_t(items.size());
    for (const ProfitCalcItem& item : items)
        item.Store(ar);
}

void ProfitBook::Load(CArchive& ar)
{
    // Reading into a local and moving it over at the end keeps the current book intact when a read
    // throws.
    ProfitBook read;
    int32_t count = 0;
    ar >> read.capital >> read.remaining >> read.ratePerMille >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException, ar.m_strFileName);
    // The smallest item takes 51 bytes, which bounds the count before the resize.
    ar.CheckAvailable(ULONGLONG(count), profitbook::kSmallestItemBytes);
    read.items.resize(size_t(count));
    for (ProfitCalcItem& item : read.items)
        item.Load(ar);
    *this = std::move(read);
}

int ProfitBook::FindItem(const std::string& codeText) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].codeText == codeText)
            return int(i);
    return -1;
}

// Unlike RealisedProfit, the fee here also covers bought shares not yet sold. With capital 10000,
// 100 bought at 10, 50 sold at 12 and rate 10, spent is 1000 - 600 + 16 = 416 and 9584 remains.
double ProfitBook::RemainingCash() const
{
    const float r = ratePerMille;
    float spent = 0;
    for (const ProfitCalcItem& item : items) {
        const float paid = float(item.bought) * item.averageBuy;
        const float received = float(item.sold) * item.averageSell;
        spent += paid - received + (paid + received) * r * 0.001f;
    }
    return capital - double(spent);
}

std::string ProfitBook::ResultText() const
{
    float realised = 0, floating = 0;
    for (const ProfitCalcItem& item : items) {
        realised += item.realised;
        floating += item.floating;
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.2f/%.2f", double(realised), double(floating));
    return text;
}

std::string ProfitBookBytes(const ProfitBook& book)
{
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        book.Store(ar);
        // Closing flushes the archive's buffer, so the memory file holds every byte before it is
        // copied out.
        ar.Close();
    }
    return std::string(reinterpret_cast<const char*>(memory.GetData()), size_t(memory.GetLength()));
}

bool ReadProfitBook(const std::string& bytes, ProfitBook& book)
{
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    CMemFile memory(copy.data(), UINT(copy.size()));
    try {
        CArchive ar(&memory, CArchive::load);
        book.Load(ar);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::string ProfitRateText(float ratePerMille)
{
    return "千分之" + profitbook::Format("%.1f", ratePerMille);
}
