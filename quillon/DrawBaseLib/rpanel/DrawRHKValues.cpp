/*
 * Fills two tables of Hong Kong figures from two sources: the security's quote and the answer to
 * request 0x0609. The order of the row definitions given to LayOut fixes the row numbers, and the
 * fill methods address cells by these numbers, so labels and fills must change together. On the
 * short page the two sources write separate rows. On the long page both write rows 0, 2, 3 and 8
 * to 13, where the later one stands. Without a stock or a main data manager the fill methods leave
 * the cells as they are.
 */
#include "DrawRHKValues.h"

#include "HKRecords.h"
#include "RPanelRecords.h"

#include <KxView.h>

#include <HkStatic.h>
#include <MainDataManager.h>
#include <MarketHelpers.h>
#include <PublicData.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Input.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>

#include <cstdlib>

namespace drawrhkvalues {

// Setting ids rather than colours: LayOut turns them into colours with SettingColor.
constexpr int kFixedText = 5, kAmountColor = 14;
constexpr int kWheelStep = 120;
constexpr uint16_t kRatioRow = 0x8a00, kPriceRow = 0x4a00, kPlainRow = 0x0a00;

// The security's price unit and decimals.
struct PriceScale {
    int unit;
    int16_t decimals;
};
PriceScale ScaleOf(const StockCode& code)
{
    // The unit is the divisor that turns a stored integer price into money: with a unit of 1000,
    // 12350 stands for 12.35.
    return {GetStockPriceUnit(&code), int16_t(GetCodeDecimals(&code))};
}

std::string ThousandthsText(double value)
{
    // The server's ratios come multiplied by 1000, so 12500 shows as 12.500.
    return FormatValueText(value, 0, 1000, 3, 0);
}

std::string SpreadText(int32_t bid, int32_t ask, int unit, uint16_t marketType)
{
    // The price step depends on the price level, so bid and ask each get their own. Prices are
    // divided by the unit first, because the step is looked up by the price in money.
    return kx::Format(" %.3f/%.3f", GetHKPriceSpread(float(bid) / float(unit), marketType),
                      GetHKPriceSpread(float(ask) / float(unit), marketType));
}

// The warrant's implied volatility (x 1000) from its static record.
double ImpliedVolatility(const StockCode& code, bool* found)
{
    size_t length = 0;
    // The record may be absent or shorter than expected. The float is read only when all its bytes
    // lie within the length, otherwise found is false and the result 0, which callers must not
    // show as a real volatility.
    const uint8_t* record = GetHKStaticRecord(&code, &length);
    *found = record && length >= hkstatic::kImpliedVolatilityAt + sizeof(float);
    return *found ? kx::ReadAt<float>(record, hkstatic::kImpliedVolatilityAt) : 0;
}

}  // namespace drawrhkvalues

// ---------------------------------------------------------------- shared

CDrawRHKValuesBase::CDrawRHKValuesBase(const RECT& rect) : CDrawRHKQuoteTable(rect)
{
    AddFlags(kFlagUnlinked);
}

PacketBuffer CDrawRHKValuesBase::MakeRequest(int serial, int16_t* length, int, LPARAM extra, PacketArray*,
                                             LengthArray*)
{
    return MakeCodeRequest(0x0609, serial, length, extra);
}

void CDrawRHKValuesBase::TakeOtherAnswer(const AnswerPacket& packet, CKxView* view)
{
    // The record holds the server's current figures, so a table set to a past day ignores it.
    if (packet.Type() != 0x0609 || IsPastDay())
        return;
    // The record is read from byte 0 of the packet, so its layout includes the packet's head. An
    // answer that cannot be read leaves the cells untouched.
    HKValuesRecord values{};
    if (packet.Read(0, values))
        FillValues(values, view);
}

// Builds a table of one value column whose rows come from the definitions. A valueColor of 0 means
// no colour of its own and is passed on as null.
int CDrawRHKValuesBase::LayOut(CKxView* view, const std::vector<RowDef>& rowDefs, uint16_t columnFormat, int groups)
{
    const COLORREF* fixedText = SettingColor(drawrhkvalues::kFixedText);
    CellDefinitions columns(1);
    columns[0].Init(0, "", CellDefinition::kFill | CellDefinition::kValueCell, columnFormat, fixedText, nullptr, 0);
    CellDefinitions rows(rowDefs.size());
    for (size_t i = 0; i < rowDefs.size(); ++i)
        rows[i].Init(0, rowDefs[i].label, rowDefs[i].flags, DT_RIGHT, fixedText,
                     rowDefs[i].valueColor ? SettingColor(rowDefs[i].valueColor) : nullptr, 0);
    // Keeps the total over all groups, while the table gets the rows per group: the short page's
    // 10 rows in 2 groups give 5. CDrawRHKValues::OnKeyDown uses the total as its lower bound.
    m_rowsInUse = int(rows.size());
    return SetTableLayout(0, 1, m_rowsInUse / groups, groups, SettingFont(2003), 6, 1, 1, SettingColor(17),
                          SettingColor(18), columns, rows, view);
}

// ---------------------------------------------------------------- short page

CDrawRHKStaticData::CDrawRHKStaticData(const RECT& rect, int32_t pageKind)
    : CDrawRHKValuesBase(rect), m_pageKind(pageKind)
{
    SetName("[港股-静态数据页]");
    AddFlags(uint32_t(kTableRowTitles) | kTableRowsFromDefinitions);
}

int CDrawRHKStaticData::BuildLayout(CKxView* view)
{
    using namespace drawrhkvalues;
    // Rows 0, 4 and 9 are filled from the quote, the other seven from the server's record.
    return LayOut(view,
                  {{"振幅（%）", kRatioRow, 0}, {"历史波幅（%）", kRatioRow, 0}, {"一个月最高", kPriceRow, 0},
                   {"一个月最低", kPriceRow, 0}, {"股数/宗数", kPriceRow, 0}, {"  20天均值", kPriceRow, 0},
                   {"  50天均值", kPriceRow, 0}, {"  52周最高", kPriceRow, 0}, {"  52周最低", kPriceRow, 0},
                   {"  金额/宗数", kPriceRow, 0}},
                  DT_CENTER, 2);
}

void CDrawRHKStaticData::FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view)
{
    if (!GetStock() || !GetMainDataManager(view))
        return;
    const int trades = int(trade.tradeCount);
    // The day's range as a percentage of the low: a high of 105 and a low of 100 give 500 over
    // 100, that is 5. The cast to double comes before the subtraction and keeps it out of integer
    // arithmetic.
    SetCellText(0, 0, FormatValueText((double(body.high) - body.low) * 100.0, 0, body.low, 3, 0));
    SetCellText(0, 4, FormatUIntValueText(body.volume, 0, trades, 0, 0));
    SetCellText(0, 9, FormatValueText(body.amount, 0, trades, 0, 0));
}

void CDrawRHKStaticData::FillValues(const HKValuesRecord& values, CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const drawrhkvalues::PriceScale scale = drawrhkvalues::ScaleOf(stock->code);
    const auto price = [&](int32_t value) {
        // Each price is formatted against the record's own reference price, so the result does not
        // depend on whether a quote has arrived.
        return FormatIntValueText(value, values.referencePrice, scale.unit, scale.decimals, 0);
    };
    SetCellText(0, 1, drawrhkvalues::ThousandthsText(values.volatility));
    SetCellText(0, 2, price(values.monthHigh));
    SetCellText(0, 3, price(values.monthLow));
    SetCellText(0, 5, price(values.average20));
    SetCellText(0, 6, price(values.average50));
    SetCellText(0, 7, price(values.yearHigh));
    SetCellText(0, 8, price(values.yearLow));
}

// ---------------------------------------------------------------- long page

CDrawRHKValues::CDrawRHKValues(const RECT& rect) : CDrawRHKValuesBase(rect) {}

int CDrawRHKValues::BuildLayout(CKxView* view, int32_t variant)
{
    using namespace drawrhkvalues;
    m_variant = variant;
    // Both variants have 21 rows: five common ones, three that depend on the variant, three for
    // amount, trades and average volume, and ten more. As the variant part has three rows in
    // either case, rows 8 to 20 keep their numbers and the fill methods need no offset.
    std::vector<RowDef> rows = {{"交易单位", kPriceRow, 0}, {"交易币种", kRatioRow, 0}, {"买卖差价", kPriceRow, 0},
                                 {"振幅(%)", kRatioRow, 0}, {"历史波幅(%)", kRatioRow, 0}};
    if (variant == kHKValuesStock)
        rows.insert(rows.end(), {{"预期市盈率", kPriceRow, 0}, {"预期周息率", kPriceRow, 0}, {"股价拆让率", kPriceRow, 0}});
    else
        rows.insert(rows.end(), {{"引申波幅(%)", kRatioRow, 0}, {"控股比率", kPriceRow, 0}, {"有效控股比率", kPriceRow, 0}});
    rows.insert(rows.end(), {{"成交金额", kPlainRow, kAmountColor}, {"交易宗数", kPlainRow, 0}, {"分钟均量", kPlainRow, 0}});
    for (const char* label : {"分钟均额", "股数/宗数", "金额/宗数", "10天均价", "20天均价", "50天均价", "月最高", "月最低",
                              "52周最高", "52周最低"})
        rows.push_back({label, kPriceRow, 0});
    // Two groups ask for 10 rows each; the base makes them 11.
    const bool twoGroups = GetPublicData()->TestFlags(0x84) != 0;
    return LayOut(view, rows, DT_RIGHT, twoGroups ? 2 : 1);
}

void CDrawRHKValues::FillFromQuote(const HKQuoteBody& body, const TradeStateRecord& trade, CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const drawrhkvalues::PriceScale scale = drawrhkvalues::ScaleOf(code);
    // Caches the board lot so that FillValues can show it when no quote is at hand. A lot of 0 is
    // stored as 1, while the cell below shows the quote's figure unchanged.
    SetHKStaticValue(&code, body.lotSize != 0 ? body.lotSize : 1);
    const int trades = int(trade.tradeCount), minutes = trade.minuteIndex;
    SetCellText(0, 0, kx::Format(" %d", body.lotSize));
    SetCellText(0, 2, drawrhkvalues::SpreadText(body.bid, body.ask, scale.unit, code.marketType));
    SetCellText(0, 3, FormatValueText((double(body.high) - body.low) * 100.0, 0, body.low, 2, 0));
    SetCellText(0, 8, FormatValueText(body.amount, 0, scale.unit, scale.decimals, 0));
    SetCellText(0, 9, FormatUIntValueText(trade.tradeCount, 0, 1, 0, 0));
    SetCellText(0, 10, FormatUIntValueText(body.volume, 0, minutes, 0, 0));
    // The amount is scaled by the price unit, so the divisor joins unit and minutes: with a unit
    // of 1000 and 30 minutes it is 30000.
    SetCellText(0, 11, FormatValueText(body.amount, 0, scale.unit * minutes, scale.decimals, 0));
    SetCellText(0, 12, FormatUIntValueText(body.volume, 0, trades, 0, 0));
    SetCellText(0, 13, FormatValueText(body.amount, 0, trades, 0, 0));
}

void CDrawRHKValues::FillValues(const HKValuesRecord& values, CKxView* view)
{
    using drawrhkvalues::ThousandthsText;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const drawrhkvalues::PriceScale scale = drawrhkvalues::ScaleOf(code);
    const auto put = [this](int row, const std::string& text) { SetCellText(0, row, text); };
    const auto price = [&](int32_t value) {
        return FormatIntValueText(value, values.referencePrice, scale.unit, scale.decimals, 0);
    };
    // The record carries no board lot, so this is the value cached by FillFromQuote or by other
    // users of the static value.
    put(0, kx::Format(" %d", GetHKStaticValue(&code)));
    put(1, " HKD()");
    // The record has no bid or ask, so the reference price stands in for both until a quote writes
    // the row.
    put(2, drawrhkvalues::SpreadText(values.referencePrice, values.referencePrice, scale.unit, code.marketType));
    // The record has no high and low of the day, so the row stays empty until FillFromQuote
    // computes it.
    put(3, GetEmptyValueText());
    put(4, ThousandthsText(values.volatility));
    // Row 5 is the only one whose source depends on the variant: a stock shows the record's first
    // ratio, a warrant the implied volatility of its static record, or the empty text when that is
    // missing.
    if (m_variant == kHKValuesStock) {
        put(5, ThousandthsText(values.ratio1));
    } else {
        bool found = false;
        const double implied = drawrhkvalues::ImpliedVolatility(code, &found);
        put(5, found ? ThousandthsText(implied) : GetEmptyValueText());
    }
    put(6, ThousandthsText(values.ratio2));
    put(7, ThousandthsText(values.ratio3));
    put(8, FormatValueText(values.amount, 0, scale.unit, scale.decimals, 0));
    put(9, FormatIntValueText(values.tradeCount, 0, 1, 0, 0));
    put(10, FormatUIntValueText(values.volume, 0, values.tradingMinutes, 0, 0));
    put(11, FormatValueText(values.amount, 0, values.tradingMinutes * scale.unit, 0, 0));
    put(12, FormatUIntValueText(values.volume, 0, values.tradeCount, 0, 0));
    put(13, FormatValueText(values.amount, 0, values.tradeCount, 0, 0));
    // The order must match the last seven labels of BuildLayout, since the position in the array
    // plus 14 is the row: average10 goes to row 14 and yearLow to row 20.
    const int32_t extremes[] = {values.average10, values.average20, values.average50, values.monthHigh,
                                values.monthLow,  values.yearHigh,  values.yearLow};
    for (size_t i = 0; i < std::size(extremes); ++i)
        put(14 + int(i), price(extremes[i]));
}

// Moves the first visible row and returns 1 only if it moved. At the first or last row, or for
// another key, it returns 0 and the position stays.
int CDrawRHKValues::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    if (m_cellTexts.empty() || m_rowsInUse <= 0 || m_firstColumn < 0 || m_firstRow < 0)
        return 0;
    CRect cell;
    CellRect(m_firstColumn, m_firstRow, &cell);
    // The old cell is redrawn before the move and the new one after it, because m_invalidRect
    // holds one rectangle at a time.
    m_invalidRect = cell;
    if (view)
        view->RedrawObject(this);
    int row = m_firstRow;
    switch (key) {
    case VK_UP:
        if (row == 0)
            return 0;
        --row;
        break;
    case VK_DOWN:
        if (row + 1 >= m_rowsInUse)
            return 0;
        ++row;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Left and right go to the neighbouring group; when there is none to step to, the key
        // counts as not handled.
        if (!StepAcrossGroups(key, row))
            return 0;
        break;
    default:
        return 0;
    }
    SetTopCell(view, m_firstColumn, row);
    CellRect(m_firstColumn, m_firstRow, &cell);
    m_invalidRect = cell;
    if (view) {
        view->ShowObjectRect(cell);
        view->RedrawObject(this);
    }
    return 1;
}

int CDrawRHKValues::OnMouseWheel(UINT, short delta, int x, int y)
{
    if (!m_rect.PtInRect(POINT{x, y}))
        return 0;
    // Whole notches only: a delta of 240 gives two steps, one of 60 gives none. The wheel still
    // counts as handled inside the table, even when no row moves.
    for (int step = std::abs(int(delta)) / drawrhkvalues::kWheelStep; step > 0; --step)
        OnKeyDown(delta > 0 ? VK_UP : VK_DOWN, 1, 0, m_pView);
    return 1;
}
