/*
 * Lays out and fills a two-block quote table for one security, with prices and trade figures on
 * the left and order volumes and day figures on the right. BuildLayout turns the label lists of
 * LayoutOf into row definitions. The fill methods write cells by row index, so labels and fill
 * order have to change together. OnCommData has LocateStockQuote find the quote body in an
 * accepted answer and hands it to FillValues, which picks the stock or the metals reading, and
 * then redraws. m_kind selects the bond, fund or default set of rows.
 */
#include "DrawRStockInfo.h"

#include "QuoteAnswer.h"
#include "RPanelRecords.h"
#include "ValueFormat.h"

#include <KxView.h>
#include <RequestBatch.h>

#include <FinanceData.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>

#include <cmath>
#include <set>
#include <vector>

namespace drawrstockinfo {

constexpr int kFixedText = 5, kUp = 9, kDown = 10, kTotalVolume = 12, kCurrentVolume = 13;
constexpr uint16_t kMetalsMarket = 0x5900;

// In table order: asks run from level 5 down and bids from level 1 up, so the best ask and best
// bid are neighbours. The volume rows follow the same order.
const char* const kAskLabels[] = {"卖⑤", "卖④", "卖③", "卖②", "卖①"};
const char* const kBidLabels[] = {"买①", "买②", "买③", "买④", "买⑤"};

// Value colour and flags of a label; labels not listed take the marker's
// colour and the plain value flags.
struct LabelStyle {
    // Compared whole, including the leading blank that right-hand labels carry; without it a label
    // misses its entry and gets the default style.
    const char* label;
    // 0 becomes a null colour pointer in BuildLayout.
    int colorId;
    uint16_t flags;
};
constexpr uint16_t kPlain = CellDefinition::kValueCell | CellDefinition::kEqualShare;
constexpr LabelStyle kLabelStyles[] = {
    {"委比", 0, kPlain | CellDefinition::kKeepSign},   {"幅度", 0, kPlain | CellDefinition::kKeepSign},
    {"涨跌", 0, kPlain | CellDefinition::kLeadingArrow}, {"总手", kTotalVolume, kPlain},
    {"换手", kCurrentVolume, kPlain},  {"现手", kCurrentVolume, kPlain}, {"净值", kCurrentVolume, kPlain},
    {"累计净值", kCurrentVolume, kPlain}, {"", kCurrentVolume, kPlain}, {" 量比", kCurrentVolume, kPlain},
    {" 总额", kCurrentVolume, kPlain}, {" ", kCurrentVolume, kPlain}, {"外盘", kUp, kPlain},
    {" 内盘", kDown, kPlain},          {"利息", kFixedText, kPlain}, {" 全价", kFixedText, kPlain},
};

// The fallback has a null label, so a caller may use its colour and flags but not its label.
LabelStyle StyleOf(const std::string& label)
{
    for (const LabelStyle& style : kLabelStyles)
        if (label == style.label)
            return style;
    return {nullptr, 0, kPlain};
}

// The left rows must equal 委差, the ten volumes and rightTail together, because BuildLayout halves
// the total: 18 + 18 for the default and fund kinds, 17 + 17 for a bond.
struct VariantLayout {
    std::vector<std::string> left;
    std::vector<std::string> rightTail;  // after " 委差" and the ten volume rows
    std::set<std::string> separators;     // the fifth and tenth volume rows always have one
};

// Each kind appends to a common start, so rows 0 to 14 mean the same in every kind; from row 15 on
// the indexes differ.
VariantLayout LayoutOf(int32_t kind)
{
    std::vector<std::string> left = {"委比"};
    left.insert(left.end(), std::begin(kAskLabels), std::end(kAskLabels));
    left.insert(left.end(), std::begin(kBidLabels), std::end(kBidLabels));
    left.insert(left.end(), {"成交", "涨跌", "幅度", "总手"});
    const std::vector<std::string> dayFigures = {" 均价", " 开盘", " 最高", " 最低", " 量比"};
    VariantLayout layout{left, dayFigures, {"委比", "卖①", "买⑤", " 委差"}};
    switch (kind) {
    case kStockInfoBond:
        layout.left.insert(layout.left.end(), {"换手", "利息"});
        layout.rightTail.push_back(" 全价");
        layout.separators.insert({"换手", " 量比"});
        break;
    case kStockInfoFund:
        layout.left.insert(layout.left.end(), {"净值", "外盘", "累计净值"});
        layout.rightTail.insert(layout.rightTail.end(), {" 内盘", " "});
        layout.separators.insert({"净值", "外盘", " 量比", " 内盘"});
        break;
    default:
        layout.left.insert(layout.left.end(), {"换手", "现手", "外盘"});
        layout.rightTail.insert(layout.rightTail.end(), {" 总额", " 内盘"});
        layout.separators.insert({"现手", "外盘", " 总额", " 内盘"});
        break;
    }
    return layout;
}

// Rounds halves away from zero.
int RoundAway(double value)
{
    return int(std::lround(value));
}

// The current date of the security's market; 0 when unknown.
uint32_t MarketDate(const StockCode& code)
{
    const MarketRecord* market = GetMarketInfoOfType(code.marketType);
    return market ? uint32_t(market->date) : 0;
}

}  // namespace drawrstockinfo

CDrawRStockInfo::CDrawRStockInfo(const RECT& rect, int32_t kind) : CDrawRTable(rect), m_kind(kind)
{
    RemoveFlags(kTableLeftLine | kTableRightLine);
    AddFlags(kTableRowTitles | kTableRowsFromDefinitions | kTableTopLine | kTableBottomLine);
    // Has to follow AddFlags, which has just set both lines.
    if (!GetPublicData()->TestFlags(1))
        RemoveFlags(kTableTopLine | kTableBottomLine);
    if (GetPublicData()->TestFlags(4))
        AddFlags(kFlagUnlinked);
    SetName("[个股-右小图基本信息]");
}

int CDrawRStockInfo::BuildLayout(CKxView* view)
{
    using namespace drawrstockinfo;
    const VariantLayout layout = LayoutOf(m_kind);
    std::vector<std::string> labels = layout.left;
    labels.push_back(" 委差");
    labels.insert(labels.end(), 10, "");
    labels.insert(labels.end(), layout.rightTail.begin(), layout.rightTail.end());

    const COLORREF* fixedText = SettingColor(kFixedText);
    const bool separators = !GetPublicData()->TestFlags(4);
    // The extra 1 skips the 委差 row. With 18 left rows the volumes take rows 19 to 28, and the
    // separators fall on 23, the last ask, and 28, the last bid.
    const size_t firstVolumeRow = layout.left.size() + 1;
    CellDefinitions rows(labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        const LabelStyle style = StyleOf(labels[i]);
        rows[i].Init(0, labels[i].c_str(), style.flags, DT_RIGHT, fixedText,
                     style.colorId ? SettingColor(style.colorId) : nullptr, 0);
        const bool volumeSeparator = i == firstVolumeRow + 4 || i == firstVolumeRow + 9;
        const bool labelled = (i < firstVolumeRow || i >= firstVolumeRow + 10) && layout.separators.count(labels[i]);
        if (separators && (volumeSeparator || labelled))
            rows[i].SetSeparator(6, SettingColor(17), SettingColor(18));
    }
    CellDefinitions columns(1);
    columns[0].Init(0, "12345", CellDefinition::kFill | CellDefinition::kValueCell, DT_CENTER, fixedText, nullptr, 0);
    m_rowsInUse = int(rows.size());
    return SetTableLayout(0, 1, int(rows.size()) / 2, 2, SettingFont(2003), 6, 1, 1, SettingColor(17),
                          SettingColor(18), columns, rows, view);
}

// LocateStockQuote gets this length, so the market test has to agree with the one in FillValues,
// which decides the structure read from the same bytes. Without a stock the ordinary body is
// assumed.
size_t CDrawRStockInfo::BodyLength() const
{
    const StockCodeInfo* stock = const_cast<CDrawRStockInfo*>(this)->GetStock();
    return stock && stock->code.marketType == drawrstockinfo::kMetalsMarket ? sizeof(MetalsQuoteBody)
                                                                              : sizeof(StockQuoteBody);
}

// Makes the checks for both fill methods, which dereference GetStock() without testing it. If
// anything is missing, the cells keep their texts. The metals body carries its own reference
// price, so trade and reference go unused there.
void CDrawRStockInfo::FillValues(const uint8_t* body, const TradeStateRecord& trade, int32_t reference,
                                 CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    if (!body || !stock || !GetMainDataManager(view))
        return;
    if (stock->code.marketType == drawrstockinfo::kMetalsMarket)
        FillMetals(body);
    else
        FillStock(body, trade, reference);
}

void CDrawRStockInfo::FillStock(const uint8_t* bytes, const TradeStateRecord& trade, int32_t reference)
{
    using namespace drawrstockinfo;
    const StockCodeInfo& stock = *GetStock();
    const StockCode& code = stock.code;
    // A local copy, so latest can be replaced below without touching the packet.
    StockQuoteBody body = kx::ReadAt<StockQuoteBody>(bytes, 0);
    // A history answer supplies its reference; live quotes pass 0 and fall back on the previous
    // close.
    const int32_t r = reference >= 1 ? reference : stock.prevClose;
    const int p = GetStockPriceUnit(&code);
    const int16_t d = int16_t(GetCodeDecimals(&code));
    const int points = GetTradeMinuteCount(code.marketType);
    // The hand unit divides most volumes below, so zero or less must not get through.
    int hand = GetStockHandUnit(&code, body.lotField);
    if (hand <= 0)
        hand = 100;
    // Of this range only 0x110A passes. Its order book is counted in hundreds, while its traded
    // volumes still use the hand unit.
    const bool lotOfHundred = code.marketType >= 0x1100 && code.marketType <= 0x110F && (code.marketType & 0xF) == 0xA;
    const int bookUnit = lotOfHundred ? 100 : hand;

    int row = 0;
    // Each call takes the next row, so a figure without a value still has to put the empty text,
    // or all later figures move up a row.
    const auto put = [this, &row](const std::string& text) { SetCellText(0, row++, text); };
    const auto price = [&](int32_t value) { return FormatIntValueText(value, r, p, d, 0); };

    int64_t bids = 0, asks = 0;
    for (int k = 0; k < 5; ++k) {
        bids += body.bids[k].volume;
        asks += body.asks[k].volume;
    }
    // Surplus of bids over asks in hundredths of a percent: bids 300 and asks 100 give 200 * 10000
    // / 400 = 5000, which is 50.00%. An empty or balanced book shows the empty text.
    put(asks + bids != 0 && bids - asks != 0
            ? FormatIntValueText(RoundAway(double(bids - asks) * 10000.0 / double(asks + bids)), 0, 100, 2,
                                 kValuePercent)
            : GetEmptyValueText());
    for (int k = 4; k >= 0; --k)
        put(price(body.asks[k].price));
    for (int k = 0; k < 5; ++k)
        put(price(body.bids[k].price));
    // Written before the auction price replaces latest, so this row shows the price as received;
    // the change, the percentage and a bond's full price use the replacement.
    put(price(body.latest));
    // In the call auction the matched price stands in the book on both sides.
    if (body.bids[0].price > 0 && body.bids[0].price == body.asks[0].price)
        body.latest = body.bids[0].price;
    const bool traded = body.latest > 0 && r > 0;
    put(traded ? FormatIntValueText(body.latest - r, 0, p, d, 0) : GetEmptyValueText());
    // The reference serves as the unit: latest 10500 against 10000 gives 50000 / 10000 = 5.00%.
    // This is why traded also demands r > 0.
    put(traded ? FormatValueText((double(body.latest) - r) * 100.0, 0, r, 2, kValuePercent) : GetEmptyValueText());
    put(StockVolumeText(body.volume / uint32_t(hand)));

    if (m_kind == kStockInfoFund) {
        // For a fund the interest field fills the net value row, in ten-thousandths.
        put(FormatIntValueText(body.interest, 0, 10000, 2, 0));
    } else if (const FinanceBlock* finance = GetFinanceData(&code)) {
        double percent = GetStockInfoPercent(finance, &code);
        double turnover = 0;
        // A figure above 10000 is scaled down by 10000 first: with hand 100, volume 500000 and
        // figure 2000000 the result is 500000 / (100 * 200) = 25, shown as 0.25%. A missing or
        // zero figure leaves 0 and avoids the division.
        if (percent != kMissingFinanceValue && percent != 0)
            turnover = percent > 10000 ? body.volume / (hand * percent * 0.0001) : body.volume / (hand * percent);
        std::string text = FormatValueText(turnover, 0, 100, 2, 0);
        if (!IsEmptyValueText(text))
            text += "%";
        put(text);
    } else {
        put(GetEmptyValueText());
    }
    if (m_kind == kStockInfoBond)
        put(FormatIntValueText(body.interest, 0, 100, 2, kValueNoPlusSign | kValueNoMinusSign));
    else if (m_kind != kStockInfoFund)
        put(FormatUIntValueText(trade.currentVolume / uint32_t(hand), 0, 1, 0, 0));
    if (m_kind != kStockInfoBond)
        put(StockVolumeText(trade.outerVolume / uint32_t(hand)));
    // For a fund the trade count field fills the 累计净值 row.
    if (m_kind == kStockInfoFund)
        put(FormatUIntValueText(trade.tradeCount, 0, 10000, 2, 0));

    put(FormatIntValueText(int(int64_t(bids - asks) / bookUnit), 0, 1, 0, 0));
    for (int k = 4; k >= 0; --k)
        put(FormatUIntValueText(body.asks[k].volume / uint32_t(bookUnit), 0, 1, 0, 0));
    for (int k = 0; k < 5; ++k)
        put(FormatUIntValueText(body.bids[k].volume / uint32_t(bookUnit), 0, 1, 0, 0));

    int32_t average = 0;
    // With hand 100 this is the volume itself: amount 25000, volume 2000 and price unit 1000 give
    // 25000 * 1000 / 2000 = 12500, a price of 12.50.
    const double lots = double(body.volume) * 100.0 / hand;
    if (body.volume != 0 && lots > 0) {
        average = int32_t(double(body.amount) * p / lots);
        if (MarketType::ClassOf(code.marketType) == MarketType::Securities && (code.marketType & 0xF) == 3)
            average *= 10;
    }
    put(average != 0 ? price(average) : GetEmptyValueText());
    put(price(body.open));
    put(price(body.high));
    put(price(body.low));
    // Volume per elapsed minute, scaled to the whole day and set against extra: volume 240000, 240
    // points, minute index 119 and extra 4000 give 120, shown as 1.20. The index counts from 0,
    // hence the + 1.
    put(stock.extra > 0 ? FormatIntValueText(RoundAway(double(body.volume) * points /
                                                       ((double(trade.minuteIndex) + 1) * stock.extra)),
                                             0, 100, 2, 0)
                        : GetEmptyValueText());
    if (m_kind == kStockInfoBond) {
        // Interest is in hundredths, so the factor 10 brings it to a price unit of 1000: 123,
        // shown as 1.23, adds 1230.
        if (body.latest != 0)
            put(FormatIntValueText(body.latest + 10 * body.interest, r, p, d, 0));
        return;
    }
    if (m_kind != kStockInfoFund)
        put(StockAmountText(body.amount));
    put(StockVolumeText(trade.innerVolume / uint32_t(hand)));
}

// Writes fixed row numbers that assume 18 left rows, so a change to the label lists has to be
// carried over here by hand. Rows without a metals figure, such as 0 and 13, are not written.
void CDrawRStockInfo::FillMetals(const uint8_t* bytes)
{
    const StockCodeInfo& stock = *GetStock();
    const MetalsQuoteBody body = kx::ReadAt<MetalsQuoteBody>(bytes, 0);
    const int32_t r = body.referencePrice;
    const int p = GetStockPriceUnit(&stock.code);
    const int16_t d = int16_t(GetCodeDecimals(&stock.code));
    int hand = GetStockHandUnit(&stock.code, body.lotField);
    if (hand <= 0)
        hand = 100;
    const auto price = [&](int row, int32_t value) { SetCellText(0, row, FormatIntValueText(value, r, p, d, 0)); };
    const auto volume = [&](int row, uint32_t value) {
        SetCellText(0, row, FormatUIntValueText(value / uint32_t(hand), 0, 1, 0, 0));
    };
    // Levels 1-5 of each side, level 1 outside the arrays.
    const int32_t askPrices[5] = {body.askPrice, body.asks[0].price, body.asks[1].price, body.asks[2].price,
                                  body.asks[3].price};
    const int32_t bidPrices[5] = {body.bidPrice, body.bids[0].price, body.bids[1].price, body.bids[2].price,
                                  body.bids[3].price};
    // Level 1 lands on rows 5 and 6, level 5 on rows 1 and 10.
    for (int level = 0; level < 5; ++level) {
        price(5 - level, askPrices[level]);
        price(6 + level, bidPrices[level]);
    }
    price(11, body.latest);
    SetCellText(0, 12, body.latest > 0 && r > 0 ? FormatIntValueText(body.latest - r, 0, p, d, 0)
                                                : GetEmptyValueText());
    SetCellText(0, 14, StockVolumeText(body.volume / uint32_t(hand)));
    // Array index level - 1 holds level + 1 of the book: asks[3], the fifth level, goes to row 19
    // and asks[0], the second, to row 22.
    for (int level = 4; level >= 1; --level)
        volume(19 + (4 - level), body.asks[level - 1].volume);
    volume(23, body.askVolume);
    volume(24, body.bidVolume);
    for (int level = 1; level <= 4; ++level)
        volume(24 + level, body.bids[level - 1].volume);
    price(30, body.open);
    price(31, body.high);
    price(32, body.low);
}

void CDrawRStockInfo::OnCommData(const CommNotify* notify, CKxView* view)
{
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    const StockQuoteAnswer answer = LocateStockQuote(*this, packet, BodyLength());
    switch (answer.kind) {
    case StockQuoteAnswer::kIgnore:
        return;
    case StockQuoteAnswer::kQuote: {
        const auto trade = kx::ReadAt<TradeStateRecord>(packet.Bytes(), answer.tradeOffset);
        FillValues(packet.Bytes() + answer.bodyOffset, trade, 0, view);
        // The cells already hold the new values here; a pushed quote merely skips the redraw when
        // GetState() is zero.
        if (answer.pushed && !GetState())
            return;
        break;
    }
    case StockQuoteAnswer::kHistoryDay: {
        // A history answer for the market's current date is accepted even when no past day is
        // shown; any other date needs the past-day mode. Both must also pass IsOtherHistoryDay.
        const bool today = answer.day == drawrstockinfo::MarketDate(GetStock()->code);
        if ((!today && !IsPastDay()) || IsOtherHistoryDay(view, answer.day))
            return;
        // Only the minute index is known for a history day, so current, outer and inner volume are
        // filled from zeros.
        TradeStateRecord trade{};
        trade.minuteIndex = answer.minuteIndex;
        SetHistoryReferencePrice(answer.reference);
        FillValues(packet.Bytes() + answer.bodyOffset, trade, answer.reference, view);
        break;
    }
    case StockQuoteAnswer::kOtherType:
        break;
    }
    RedrawTable(view);
}
