/*
 * Fills a ten-row quote column from either of two body layouts, chosen by the market class of the
 * current stock. BodyLength and FillValues make that choice with the same test, so the length
 * asked for and the structure read agree. ReadQuote brings both layouts into one form, after which
 * the rows are computed alike. BuildQuoteLayout has to run first, since the texts are written by
 * row number.
 */
#include "DrawRForexInfo.h"

#include "LabelledColumn.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

namespace drawrforexinfo {

// What both bodies hold, in the order the rows show it.
struct OuterQuote {
    int32_t open, high, low, latest, bid, ask;
    int32_t previousClose;  // 0 where the body has none
};

OuterQuote ReadQuote(const uint8_t* bytes, bool outerMarket)
{
    if (outerMarket) {
        const auto body = kx::ReadAt<OuterQuoteBody>(bytes, 0);
        return {body.open, body.high, body.low, body.latest, body.bidPrice, body.askPrice, body.previousClose};
    }
    const auto body = kx::ReadAt<ForexQuoteBody>(bytes, 0);
    return {body.open, body.high, body.low, body.latest, body.bidPrice, body.askPrice, 0};
}

bool IsOuterMarket(const StockCode& code)
{
    return MarketType::ClassOf(code.marketType) == MarketType::QuoteClass7;
}

}  // namespace drawrforexinfo

CDrawRForexInfo::CDrawRForexInfo(const RECT& rect) : CDrawRStockInfo(rect, kStockInfoOuterMarket)
{
    // All three lines go first, and the bottom one comes back only under the option flag, so the
    // removal has to precede the additions.
    RemoveFlags(kTableLeftLine | kTableRightLine | kTableBottomLine);
    AddFlags(kTableTopLine);
    if (GetPublicData()->TestFlags(1))
        AddFlags(kTableBottomLine);
}

int CDrawRForexInfo::BuildQuoteLayout(CKxView* view, uint16_t mode)
{
    m_mode = mode;
    std::vector<RowDef> rows;
    // The order is shared with texts in FillValues, which is written by index; change both
    // together.
    for (const char* label : {"现价", "涨跌", "涨幅", "震幅", "买入", "卖出", "昨收", "开盘", "最高", "最低"})
        rows.push_back({label});
    return LayoutLabelledColumn(*this, "12345", DT_RIGHT, rows, 2, view);
}

size_t CDrawRForexInfo::BodyLength() const
{
    const StockCodeInfo* stock = const_cast<CDrawRForexInfo*>(this)->GetStock();
    return stock && drawrforexinfo::IsOuterMarket(stock->code) ? sizeof(OuterQuoteBody) : sizeof(ForexQuoteBody);
}

void CDrawRForexInfo::FillValues(const uint8_t* bytes, const TradeStateRecord&, int32_t reference, CKxView* view)
{
    using namespace drawrforexinfo;
    const StockCodeInfo* stock = GetStock();
    if (!bytes || !stock)
        return;
    const StockCode& code = stock->code;
    const OuterQuote quote = ReadQuote(bytes, IsOuterMarket(code));
    // An incomplete quote leaves the earlier texts in place. The check also keeps low above zero,
    // which the amplitude below needs as its unit.
    if (quote.open <= 0 || quote.low <= 0 || quote.high <= 0 || quote.bid <= 0 || quote.ask <= 0 ||
        !GetMainDataManager(view))
        return;
    // The body's own close wins, then the caller's reference, then the stock record. A forex body
    // always reads as 0 here, so with a reference of 10500 and a record close of 10400 the base is
    // 10500.
    const int32_t base = quote.previousClose > 0 ? quote.previousClose : reference > 0 ? reference : stock->prevClose;
    const int unit = GetStockPriceUnit(&code);
    const int16_t decimals = int16_t(GetCodeDecimals(&code));
    const auto price = [&](int32_t value) { return FormatIntValueText(value, base, unit, decimals, 0); };

    const int32_t change = quote.latest > 0 ? quote.latest - base : 0;
    // Scaled by 100 and then formatted with base as the unit. A latest price of 10605 on a base of
    // 10500 gives 10500, shown as 1.00 percent. Without a usable price or base it stays 0 and the
    // row gets the empty text.
    const int32_t percent = quote.latest >= 1 && base >= 1 ? (quote.latest - base) * 100 : 0;
    const std::string texts[] = {
        price(quote.latest),
        FormatIntValueText(change, 0, unit, decimals, 0),
        percent != 0 ? FormatIntValueText(percent, 1, base, 2, kValuePercent) : GetEmptyValueText(),
        FormatIntValueText((quote.high - quote.low) * 100, 0, quote.low, 2, kValuePercent),
        price(quote.bid),
        price(quote.ask),
        price(base),
        price(quote.open),
        price(quote.high),
        price(quote.low),
    };
    for (int row = 0; row < int(std::size(texts)); ++row)
        SetCellText(0, row, texts[row]);
}
