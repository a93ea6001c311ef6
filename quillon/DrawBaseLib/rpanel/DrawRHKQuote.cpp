/*
 * Fills a 34-row quote table from one HKQuoteBody and its trade record. From the best bid and ask
 * FillValues derives the other eight ladder prices with HKPriceStep, and it sets the volume and
 * order count of each level beside them. BuildLayout takes the labels from kRows while FillValues
 * writes to fixed row numbers, so a row that is moved in one has to be moved in the other.
 */
#include "DrawRHKQuote.h"

#include "HKRecords.h"
#include "RPanelRecords.h"
#include "ValueFormat.h"

#include <HkStatic.h>
#include <MainDataManager.h>
#include <MarketHelpers.h>
#include <TradingSessions.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <cmath>

namespace drawrhkquote {

constexpr uint32_t kQuoteStyle = kTableRowTitles | kTableRowsFromDefinitions | kTableBottomLine | kTableTopLine;
constexpr int kFixedText = 5, kUp = 9, kDown = 10, kTotalVolume = 12, kCurrentVolume = 13;

struct RowDef {
    const char* label;
    uint16_t flags;  // definition flag word
    int valueColor;  // 0: by the marker
};
// Rows 0-16 the left group, 17-33 the right one; rows 18-27 stand beside
// the ladder rows 1-10 and hold the queue of each level.
constexpr RowDef kRows[] = {
    {"委比", 0x8a00, 0},  {"卖⑤", 0x4a00, 0}, {"卖④", 0x4a00, 0}, {"卖③", 0x4a00, 0},
    {"卖②", 0x4a00, 0},  {"卖①", 0x4a00, 0}, {"买①", 0x4a00, 0}, {"买②", 0x4a00, 0},
    {"买③", 0x4a00, 0},  {"买④", 0x4a00, 0}, {"买⑤", 0x4a00, 0}, {"成交", 0x4a00, 0},
    {"涨跌", 0x6a00, 0},  {"幅度", 0x8a00, 0}, {"总量", 0x0a00, kTotalVolume}, {"现量", 0x0a00, kCurrentVolume},
    {"IEP", 0x0a00, kUp}, {" 委差", 0x0a00, 0}, {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume},
    {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume},
    {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume},
    {"", 0x0a00, kCurrentVolume}, {"", 0x0a00, kCurrentVolume}, {" 均价", 0x4a00, 0}, {" 开盘", 0x4a00, 0},
    {" 最高", 0x4a00, 0}, {" 最低", 0x4a00, 0}, {" 量比", 0x0a00, kCurrentVolume}, {" IEV", 0x0a00, kDown},
};
constexpr int kRowCount = int(std::size(kRows));
// FillValues writes to rows 0 to 33, and BuildLayout splits this count into two halves of 17.
static_assert(kRowCount == 34);

std::string QueueText(int32_t volume, int orders)
{
    return kx::Format("+%d(%3d)", volume, orders);
}

}  // namespace drawrhkquote

// The tier is looked up with a float price, and the spread comes back to the integer price unit by
// rounding. With a unit of 1000, a spread of 0.02 held as a float gives about 19.9999996, which a
// plain cast would cut to 19.
int32_t HKPriceStep(int32_t price, int priceUnit, uint16_t marketType)
{
    const float spread = GetHKPriceSpread(float(price) / float(priceUnit), marketType);
    return int32_t(std::lround(double(spread) * priceUnit));
}

CDrawRHKQuote::CDrawRHKQuote(const RECT& rect) : CDrawRStockInfo(rect, kStockInfoStock)
{
    // Clears whatever style the base constructor has set, so that the flags of kQuoteStyle are the
    // ones that count.
    RemoveFlags(~0u);
    AddFlags(drawrhkquote::kQuoteStyle);
}

size_t CDrawRHKQuote::BodyLength() const
{
    return sizeof(HKQuoteBody);
}

int CDrawRHKQuote::BuildLayout(CKxView* view)
{
    using namespace drawrhkquote;
    const COLORREF* fixedText = SettingColor(kFixedText);
    CellDefinitions rows(kRowCount);
    for (int i = 0; i < kRowCount; ++i)
        rows[size_t(i)].Init(0, kRows[i].label, kRows[i].flags, DT_RIGHT, fixedText,
                             kRows[i].valueColor ? SettingColor(kRows[i].valueColor) : nullptr, 0);
    CellDefinitions columns(1);
    columns[0].Init(0, "12345", CellDefinition::kFill | CellDefinition::kValueCell, DT_CENTER, fixedText, nullptr, 0);
    m_rowsInUse = kRowCount;
    return SetTableLayout(0, 1, kRowCount / 2, 2, SettingFont(2003), 6, 1, 1, SettingColor(17), SettingColor(18),
                          columns, rows, view);
}

void CDrawRHKQuote::FillValues(const uint8_t* bytes, const TradeStateRecord& trade, int32_t reference,
                               CKxView* view)
{
    using drawrhkquote::QueueText;
    const StockCodeInfo* stock = GetStock();
    if (!bytes || !stock || !GetMainDataManager(view))
        return;
    const HKQuoteBody body = kx::ReadAt<HKQuoteBody>(bytes, 0);
    const StockCode& code = stock->code;
    const int32_t r = reference >= 1 ? reference : stock->prevClose;
    const int p = GetStockPriceUnit(&code);
    const int16_t d = int16_t(GetCodeDecimals(&code));
    const int points = GetTradeMinuteCount(code.marketType);
    SetHKStaticValue(&code, body.lotSize != 0 ? body.lotSize : 1);

    const auto put = [this](int row, const std::string& text) { SetCellText(0, row, text); };
    const auto price = [&](int32_t value) { return FormatIntValueText(value, r, p, d, 0); };

    int64_t bids = 0, asks = 0;
    for (int k = 0; k < 5; ++k) {
        bids += body.bidVolumes[k];
        asks += body.askVolumes[k];
    }
    // The difference of the two sides over their sum, in hundredths of a per cent: bids of 3,000
    // against asks of 1,000 give 5000, which is 50.00 per cent. An empty book and a balanced one
    // both show the empty value.
    put(0, asks + bids != 0 && bids - asks != 0
               ? FormatIntValueText(int(std::lround(double(bids - asks) * 10000.0 / double(asks + bids))), 0, 100, 2,
                                    kValuePercent)
               : GetEmptyValueText());

    // One step, taken at the best price, serves all five levels of a side.
    const int32_t askStep = HKPriceStep(body.ask, p, code.marketType);
    const int32_t bidStep = HKPriceStep(body.bid, p, code.marketType);
    for (int level = 0; level < 5; ++level) {
        // Asks climb from row 5 up to row 1 and bids fall from row 6 down to row 10. With a best
        // ask of 1000 and a step of 10, row 5 gets 1000 and row 1 gets 1040. A side without a best
        // price passes 0 for its five levels.
        put(5 - level, price(body.ask > 0 ? body.ask + level * askStep : 0));
        put(6 + level, price(body.bid > 0 ? body.bid - level * bidStep : 0));
    }
    put(11, price(body.latest));
    // r divides the change in row 13, so it has to be positive. A latest price of 1050 over 1000
    // gives 50 for row 12 and 5.00 per cent for row 13.
    const bool traded = body.latest >= 1 && r >= 1;
    put(12, traded ? FormatIntValueText(body.latest - r, 0, p, d, 0) : GetEmptyValueText());
    put(13, traded ? FormatValueText((double(body.latest) - r) * 100.0, 0, r, 2, kValuePercent)
                   : GetEmptyValueText());
    put(14, StockVolumeText(body.volume));
    put(15, FormatUIntValueText(trade.currentVolume, 0, 1, 0, 0));
    put(16, FormatIntValueText(body.iep, r, p, d, kValueNoPlusSign | kValueNoMinusSign));
    put(17, FormatIntValueText(int(bids - asks), 0, 1, 0, 0));
    for (int level = 0; level < 5; ++level) {
        put(22 - level, QueueText(body.askVolumes[level], body.askOrders[level]));
        put(23 + level, QueueText(body.bidVolumes[level], body.bidOrders[level]));
    }
    // The average price in price units: an amount of 1,000,000 over a volume of 40,000 with a unit
    // of 1000 gives 25000. Without volume there is nothing to divide by.
    put(28, body.volume != 0 ? price(int32_t(double(body.amount) * p / body.volume)) : GetEmptyValueText());
    put(29, price(body.open));
    put(30, price(body.high));
    put(31, price(body.low));
    // Scales the volume so far to a whole session and compares it with stock->extra, in
    // hundredths. With 330 points, minute index 164, a volume of 600,000 and an extra of 1,000,000
    // the result is 120, shown as 1.20. The + 1 turns the index into a count of minutes and keeps
    // the divisor above 0 at index 0.
    put(32, stock->extra > 0 ? FormatIntValueText(int(std::lround(double(body.volume) * points * 100.0 /
                                                                  ((double(trade.minuteIndex) + 1) * stock->extra))),
                                                  0, 100, 2, 0)
                             : GetEmptyValueText());
    put(33, FormatIntValueText(body.iev, 0, 1, 0, 0));
}
