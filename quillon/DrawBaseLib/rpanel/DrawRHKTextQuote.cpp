/*
 * Fills an 18-row table with the quote of a Hong Kong security as text, in a stock and a warrant
 * variant that differ in two rows. BuildLayout sets the labels, SetStockList shows an already
 * known lot size at once, and each quote then rewrites the value cells through FillValues. Rows
 * are addressed by number, so the label table and the numbers used in the fill must keep the same
 * order. The lot size of each quote is stored by code, where SetStockList looks it up the next
 * time.
 */
#include "DrawRHKTextQuote.h"

#include "HKRecords.h"
#include "RPanelRecords.h"
#include "ValueFormat.h"

#include <HkStatic.h>
#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <TradingSessions.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <cstring>

namespace drawrhktextquote {

// Must equal the number of entries in kRows: with fewer entries the compiler fills the rest with
// null labels.
constexpr int kRowCount = 18;
constexpr int kLotRow = 10;
constexpr int kFixedText = 5, kAmountColor = 14;

struct RowDef {
    const char* stockLabel;
    const char* warrantLabel;
    uint16_t flags;
};
// The position of an entry is its row number in FillValues, in kLotRow and in kAmountRow. Moving
// an entry means changing those too. The two label sets differ in rows 13 and 14.
constexpr RowDef kRows[kRowCount] = {
    {"开盘价", "开盘价", 0x4a00},     {"最高价", "最高价", 0x4a00},     {"最低价", "最低价", 0x4a00},
    {"昨收价", "昨收价", 0x4a00},     {"按盘价", "按盘价", 0x4a00},     {"涨跌", "涨跌", 0x6a00},
    {"幅度", "幅度", 0x8a00},         {"成交股数", "成交股数", 0x8a00}, {"成交金额", "成交金额", 0x8a00},
    {"交易宗数", "交易宗数", 0x8a00}, {"交易单位", "交易单位", 0x8a00}, {"平衡价格", "平衡价格", 0x4a00},
    {"平衡成交", "平衡成交", 0x0a00}, {"市盈率", " 溢价 %", 0x8a00},    {"周息率%", "认股价", 0x8a00},
    {"加权均价", "加权均价", 0x8a00}, {"买价差", "买价差", 0x8a00},     {"卖价差", "卖价差", 0x8a00},
};
constexpr int kAmountRow = 8;

std::string LotText(int32_t lot)
{
    return kx::Format(" %d", lot);
}

// The strike price of a warrant's static record; 0 without one.
double StrikePrice(const StockCode& code)
{
    size_t length = 0;
    const uint8_t* record = GetHKStaticRecord(&code, &length);
    // A record too short to hold the whole float counts as having no strike price.
    if (!record || length < hkstatic::kStrikeAt + sizeof(float))
        return 0;
    return kx::ReadAt<float>(record, hkstatic::kStrikeAt);
}

}  // namespace drawrhktextquote

CDrawRHKTextQuote::CDrawRHKTextQuote(const RECT& rect, int32_t variant) : CDrawRHKQuoteTable(rect), m_variant(variant)
{
    SetName("[港股-文本报价]");
    if (!GetPublicData()->TestFlags(0x84)) {
        RemoveFlags(kTableBottomLine | kTableRightLine | kTableLeftLine);
        AddFlags(kTableTopLine);
    }
    AddFlags(uint32_t(kTableRowTitles) | kTableRowsFromDefinitions | kFlagUnlinked);
}

int CDrawRHKTextQuote::BuildLayout(CKxView* view)
{
    using namespace drawrhktextquote;
    const COLORREF* fixedText = SettingColor(kFixedText);
    CellDefinitions columns(1);
    columns[0].Init(0, "", CellDefinition::kFill | CellDefinition::kValueCell, DT_CENTER, fixedText, nullptr, 0);
    CellDefinitions rows(kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
        const drawrhktextquote::RowDef& def = kRows[row];
        // Any variant other than the stock one gets the warrant labels, the same split that
        // FillValues makes for rows 13 and 14.
        rows[size_t(row)].Init(0, m_variant == kHKTextQuoteStock ? def.stockLabel : def.warrantLabel, def.flags,
                               DT_RIGHT, fixedText, row == kAmountRow ? SettingColor(kAmountColor) : nullptr, 0);
    }
    m_rowsInUse = kRowCount;
    return SetTableLayout(0, 1, kRowCount, 1, SettingFont(2003), 6, 1, 1, SettingColor(17), SettingColor(18),
                          columns, rows, view);
}

void CDrawRHKTextQuote::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    CDrawRTable::SetStockList(records, count, view);
    if (!records || count < 1)
        return;
    const int32_t lot = GetHKStaticValue(&records[0].code);
    // A value below 1 means that no lot size is known, and the cell is left alone until a quote
    // arrives.
    if (lot >= 1)
        SetCellText(0, drawrhktextquote::kLotRow, drawrhktextquote::LotText(lot));
}

void CDrawRHKTextQuote::FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view)
{
    // Reference 0 makes FillValues compare with the previous close.
    FillValues(body, trade, 0, view);
}

// Prices are whole numbers scaled by the price unit p and shown with d decimals. The average in
// row 15 is scaled the same way: an amount of 21000 over a volume of 2000 with p = 1000 gives
// 10500, shown as 10.500. Without volume the latest price stands in, which also avoids dividing by
// zero.
void CDrawRHKTextQuote::FillValues(const HKQuoteBody& body, const TradeStateRecord& trade, int32_t reference,
                                   CKxView* view)
{
    using namespace drawrhktextquote;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const int32_t r = reference >= 1 ? reference : stock->prevClose;
    const int p = GetStockPriceUnit(&code);
    const int16_t d = int16_t(GetCodeDecimals(&code));
    // A lot size of 0 is stored as 1, so a later lookup finds a usable value.
    SetHKStaticValue(&code, body.lotSize != 0 ? body.lotSize : 1);
    // For Hong Kong codes the trade record carries the two price differences,
    // the number of trades and the price-earnings ratio x 100.
    const uint32_t askDifference = trade.outerVolume, bidDifference = trade.innerVolume;
    uint32_t earnings = 0;
    // Copies the raw bytes, which works whatever the type and alignment of the status field.
    std::memcpy(&earnings, trade.status, sizeof earnings);

    const auto put = [this](int row, const std::string& text) { SetCellText(0, row, text); };
    const auto price = [&](int32_t value) { return FormatIntValueText(value, r, p, d, 0); };
    constexpr unsigned kNoMarker = kValueNoPlusSign | kValueNoMinusSign;
    put(0, price(body.open));
    put(1, price(body.high));
    put(2, price(body.low));
    put(3, price(r));
    put(4, price(body.latest));
    // Change and percentage need both prices. Without a trade the difference would show a full
    // fall, and r is the divisor of the percentage.
    const bool traded = body.latest >= 1 && r >= 1;
    put(5, traded ? FormatIntValueText(body.latest - r, 0, p, d, 0) : GetEmptyValueText());
    // With a latest price of 10500 and a reference of 10000 this is 500 x 100 / 10000 = 5.00. The
    // product is formed in double, as it could overflow a 32-bit integer.
    put(6, traded ? FormatValueText((double(body.latest) - r) * 100.0, 0, r, 2, kValuePercent) : GetEmptyValueText());
    put(7, KiloMegaText(body.volume));
    put(8, KiloMegaText(body.amount));
    put(9, KiloMegaText(trade.tradeCount));
    put(kLotRow, LotText(body.lotSize));
    put(11, price(body.iep));
    put(12, KiloMegaText(body.iev));
    if (m_variant == kHKTextQuoteStock) {
        // The ratio arrives multiplied by 100, so 1234 is shown as 12.34.
        put(13, FormatUIntValueText(earnings, 0, 100, 2, 0));
        put(14, FormatIntValueText(body.yield, 0, p, d, kNoMarker));
    } else {
        // The field that fills row 14 for a stock belongs in row 13 for a warrant, formatted as a
        // price.
        put(13, price(body.yield));
        // The strike price is a float already in currency, hence the unit 1 in place of p.
        put(14, FormatValueText(StrikePrice(code), 0, 1, d, kNoMarker));
    }
    // The average takes its marker from itself, in price units, against R.
    put(15, body.volume != 0 ? FormatValueText(double(body.amount) * p / body.volume, r, p, d, 0) : price(body.latest));
    // Price differences are no prices: compared with the close they would
    // always read as falling.
    put(16, FormatUIntValueText(bidDifference, 0, p, d, kNoMarker));
    put(17, FormatUIntValueText(askDifference, 0, p, d, kNoMarker));
}
