/*
 * Keeps the last quote of one Hong Kong security and paints it as an order book. A quote arrives
 * through FillFromQuote, and FillValues stores it in m_quote, prepares the two price texts and
 * fills the cells. Draw paints the price boxes from these texts, and the volume lists and the
 * ratio bar from m_quote, so a repaint needs no new quote. BuildLayout has to run first, because
 * the painting takes its positions from the cell rectangles of the 22 rows.
 */
#include "DrawRHKOrderBook.h"

#include "HKTableSupport.h"
#include "RPanelRecords.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PainterTools.h>
#include <RequestBatch.h>

#include <MainDataManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Text.h>

#include <cstring>

namespace drawrhkorderbook {

constexpr int kRowCount = 22;
constexpr int kBidPriceRow = 2, kBidVolumeHeader = 3, kFirstBidLevel = 4;
constexpr int kAskPriceRow = 11, kAskVolumeHeader = 12, kFirstAskLevel = 13;
constexpr int kRatioBarRow = 10;
// The first volume row of each side's list opens with a line.
constexpr int kBidListRow = 4, kAskListRow = 15;
constexpr int kBackground = 4, kFixedText = 5, kNameText = 6, kBuyColor = 129, kSellColor = 130;
constexpr int kTableFont = 2003, kCodeFont = 2020, kNameFont = 2004, kSideFont = 2027;
constexpr COLORREF kBandColor = RGB(156, 148, 156);
const char* const kBidCaption = "买入价";
const char* const kAskCaption = "卖出价";
const char* const kVolumeCaption = "股数(盘数)";

struct RowDef {
    uint16_t flags;
    uint16_t format;
};
RowDef RowDefOf(int row)
{
    switch (row) {
    case 1: case 3: case 11: case 13: return {0xca00, DT_CENTER};
    case 2: case 12: return {0x4a00, DT_CENTER};
    default: return {0x4a00, DT_RIGHT};
    }
}

// The sum is 64 bits wide because five volumes of 500,000,000 already make 2,500,000,000, more
// than an int32_t holds.
int64_t Sum(const int32_t (&values)[5])
{
    int64_t sum = 0;
    for (const int32_t value : values)
        sum += value;
    return sum;
}

// "%.2f" of the value in millions or thousands with its unit, from 1000.
struct Scaled {
    bool whole;
    double value;
    const char* unit;
};
// When whole is set, the callers print the integer they were given and not value. The unit is
// chosen before rounding, so 999,999 still counts as thousands and prints as 1000.00K, while
// 1,000,000 prints as 1.00M.
Scaled ScaleVolume(int32_t value)
{
    if (value >= 1000000)
        return {false, value * 0.000001, "M"};
    if (value >= 1000)
        return {false, value * 0.001, "K"};
    return {true, double(value), ""};
}

}  // namespace drawrhkorderbook

// The order count is cut by integer division, not rounded: a volume of 45,600 with 1,999 orders
// gives " 45.60K (01K)".
std::string FormatLevelText(int32_t volume, int32_t orders)
{
    if (volume <= 0 || orders <= 0)
        return {};
    std::string count;
    if (orders >= 1000000)
        count = kx::Format("(%02d%s)", orders / 1000000, "M");
    else if (orders >= 1000)
        count = kx::Format("(%02d%s)", orders / 1000, "K");
    else
        count = kx::Format("(%03d)", orders);
    const drawrhkorderbook::Scaled shares = drawrhkorderbook::ScaleVolume(volume);
    const std::string amount =
        shares.whole ? kx::Format(" %d%s", volume, shares.unit) : kx::Format(" %.2f%s", shares.value, shares.unit);
    return amount + " " + count;
}

// Unlike FormatLevelText this also returns text for zeros, " 0" and "0 ". The outer spaces keep
// the volume off the left cell edge and the count off the right one when DrawVolumeList aligns
// them there.
std::pair<std::string, std::string> FormatVolumePair(int32_t volume, int32_t orders)
{
    using drawrhkorderbook::ScaleVolume;
    const auto scaledVolume = ScaleVolume(volume);
    const auto scaledOrders = ScaleVolume(orders);
    return {scaledVolume.whole ? kx::Format(" %d", volume) : kx::Format(" %.2f%s", scaledVolume.value, scaledVolume.unit),
            scaledOrders.whole ? kx::Format("%d ", orders) : kx::Format("%.2f%s ", scaledOrders.value, scaledOrders.unit)};
}

CDrawRHKOrderBook::CDrawRHKOrderBook(const RECT& rect) : CDrawRHKQuoteTable(rect)
{
    SetName("[港股-买卖盘报价]");
    AddFlags(uint32_t(kTableRowsFromDefinitions) | kFlagUnlinked);
}

int CDrawRHKOrderBook::BuildLayout(CKxView* view)
{
    using namespace drawrhkorderbook;
    const COLORREF* fixedText = SettingColor(kFixedText);
    CellDefinitions columns(1);
    columns[0].Init(0, "", 0x8a00, DT_RIGHT, fixedText, nullptr, 0);
    CellDefinitions rows(kRowCount);
    for (int row = 0; row < kRowCount; ++row) {
        const drawrhkorderbook::RowDef def = RowDefOf(row);
        rows[size_t(row)].Init(0, "", def.flags, def.format, fixedText, nullptr, 0);
        if (row == kBidListRow || row == kAskListRow)
            rows[size_t(row)].SetSeparator(6, SettingColor(17), SettingColor(18));
    }
    // Draw and DrawVolumeList compare their rows with this count before they ask for a cell. The
    // layout below makes two groups of 11 rows, so rows 4 and 15, which open the two volume lists,
    // lie side by side at the same height.
    m_rowsInUse = kRowCount;
    return SetTableLayout(0, 1, kRowCount / 2, 2, SettingFont(kTableFont), 6, 1, 1, SettingColor(17),
                          SettingColor(18), columns, rows, view);
}

void CDrawRHKOrderBook::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    using namespace drawrhkorderbook;
    CDrawRTable::SetStockList(records, count, view);
    if (!records || !view)
        return;
    // From here until the next stored quote the volume lists show zeros and the ratio bar splits
    // in the middle. The two price texts are not reset here, so the boxes go on showing them.
    m_quote = HKQuoteBody{};
    SetCellText(0, kBidPriceRow - 1, kBidCaption);
    SetCellText(0, kBidVolumeHeader, kVolumeCaption);
    SetCellText(0, kAskPriceRow - 1, kAskCaption);
    SetCellText(0, kAskVolumeHeader, kVolumeCaption);
}

PacketBuffer CDrawRHKOrderBook::MakeRequest(int, int16_t* length, int, LPARAM extra, PacketArray*, LengthArray*)
{
    if (length)
        *length = 0;
    StockCodeInfo* stock = GetStock();
    if (auto* codes = reinterpret_cast<CodeArray*>(extra); stock && codes)
        codes->push_back(stock);
    return nullptr;
}

void CDrawRHKOrderBook::FillFromQuote(const HKQuoteBody& body, const TradeStateRecord&, CKxView* view)
{
    // The 0 makes FillValues take the security's previous close as the reference.
    FillValues(body, 0, view);
}

void CDrawRHKOrderBook::FillValues(const HKQuoteBody& body, int32_t reference, CKxView* view)
{
    using namespace drawrhkorderbook;
    // Stands before the store, so a quote that comes while the delay value is set changes neither
    // the cells nor what Draw paints.
    if (GetHKDelayValue() != 0)
        return;
    m_quote = body;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const int32_t r = reference >= 1 ? reference : stock->prevClose;
    const int p = GetStockPriceUnit(&stock->code);
    const int16_t d = int16_t(GetCodeDecimals(&stock->code));
    const std::string bid = FormatIntValueText(body.bid, r, p, d, 0);
    const std::string ask = FormatIntValueText(body.ask, r, p, d, 0);
    // The added space keeps the right-aligned price off the edge of its box in DrawPriceBox; the
    // cells get the text without it.
    m_bidText = bid + " ";
    m_askText = ask + " ";
    SetCellText(0, kBidPriceRow - 1, kBidCaption);
    SetCellText(0, kBidPriceRow, bid);
    SetCellText(0, kBidVolumeHeader, kVolumeCaption);
    SetCellText(0, kAskPriceRow - 1, kAskCaption);
    SetCellText(0, kAskPriceRow, ask);
    SetCellText(0, kAskVolumeHeader, kVolumeCaption);
    for (int level = 0; level < 5; ++level) {
        SetCellText(0, kFirstBidLevel + level, FormatLevelText(body.bidVolumes[level], body.bidOrders[level]));
        SetCellText(0, kFirstAskLevel + level, FormatLevelText(body.askVolumes[level], body.askOrders[level]));
    }
}

// Queued bids of 3,000 against asks of 1,000 give 0.75. With no volume on either side the total
// would be a zero divisor, so the even split is returned instead.
double CDrawRHKOrderBook::BidShare() const
{
    const int64_t bids = drawrhkorderbook::Sum(m_quote.bidVolumes);
    const int64_t total = bids + drawrhkorderbook::Sum(m_quote.askVolumes);
    return total != 0 ? double(bids) / double(total) : 0.5;
}

void CDrawRHKOrderBook::Draw(CChartDC* dc, const RECT* clip)
{
    using namespace drawrhkorderbook;
    if (!dc)
        return;
    // DrawVolumeList selects no font of its own and relies on this one; the code line and the
    // price boxes choose theirs.
    const kxpaint::ScopedFont tableFont(dc, FontOf(m_fontItem));
    // Text drawn over the filled band and boxes must not bring a background of its own. The old
    // mode is put back at the end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    DrawFrame(dc);
    CRect priceRow, volumeHeader;
    const CRect area = clip ? CRect(*clip) : m_rect;
    CRect overlap;
    // When the repaint area misses the price row or ends above its bottom, nothing but the frame
    // is drawn.
    if (m_rowsInUse > kBidPriceRow && CellRect(0, kBidPriceRow, &priceRow) &&
        overlap.IntersectRect(&priceRow, &area) && area.bottom >= priceRow.bottom) {
        {
            const ColorItem& line = HKLineItem(17);
            const kxpaint::ScopedNewPen divider(dc, PS_SOLID, line.m_value2, line.m_color);
            dc->MoveTo(priceRow.right, priceRow.top);
            dc->LineTo(priceRow.right, area.bottom);
        }
        const bool boxes = CellRect(0, kBidVolumeHeader, &volumeHeader);
        // The band must be filled before the boxes, which leave parts of it visible as their
        // border: it starts 2 pixels above them, ends 2 pixels below them and shows in the 2
        // pixels between them.
        if (boxes)
            dc->FillSolidRect(CRect(priceRow.left, priceRow.top - 1, m_rect.right + 1, volumeHeader.bottom - 5),
                              kBandColor);
        // Centred between the table's top and the price boxes.
        DrawCodeAndName(dc, CRect(m_rect.left, m_rect.top, m_rect.right, priceRow.top - 1));
        if (boxes) {
            const int top = priceRow.top + 1, bottom = volumeHeader.bottom - 7;
            DrawPriceBox(dc, CRect(m_rect.left + 2, top, priceRow.right, bottom), "买", kBuyColor, m_bidText);
            DrawPriceBox(dc, CRect(priceRow.right + 2, top, m_rect.right - 2, bottom), "卖", kSellColor, m_askText);
        }
        DrawVolumeList(dc);
        DrawRatioBar(dc);
    }
    dc->SetBkMode(oldMode);
}

void CDrawRHKOrderBook::DrawCodeAndName(CDC* dc, const CRect& nameLine)
{
    using namespace drawrhkorderbook;
    const StockCodeInfo* stock = GetStock();
    if (!stock)
        return;
    dc->SetTextColor(HKItemColor(kNameText));
    constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER;
    const std::string code = stock->code.GetCodeString();
    CRect codeRect = nameLine;
    {
        // The width has to be measured with the code font selected, since the name gets the space
        // that the code leaves.
        const kxpaint::ScopedFont font(dc, FontOf(SettingFont(kCodeFont)));
        codeRect.right = codeRect.left + dc->GetTextExtent(code).cx + 1;
        dc->DrawText(code, &codeRect, DT_LEFT | kLine);
    }
    const kxpaint::ScopedFont font(dc, FontOf(SettingFont(kNameFont)));
    CRect nameRect(codeRect.right, nameLine.top, nameLine.right, nameLine.bottom);
    // The name may fill its array without a closing zero, so the length is limited to the array
    // size.
    dc->DrawText(std::string(stock->name, strnlen(stock->name, sizeof stock->name)), &nameRect, DT_CENTER | kLine);
}

void CDrawRHKOrderBook::DrawPriceBox(CDC* dc, const CRect& box, const char* side, int sideColor,
                                     const std::string& price)
{
    using namespace drawrhkorderbook;
    dc->FillSolidRect(&box, HKItemColor(kBackground));
    const kxpaint::ScopedFont font(dc, FontOf(SettingFont(kSideFont)));
    dc->SetTextColor(HKItemColor(sideColor));
    CRect caption = box;
    if (sideColor == kSellColor)
        caption.left += 1;
    dc->DrawText(side, &caption, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    DrawSignedText(dc, price, box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
}

void CDrawRHKOrderBook::DrawVolumeList(CDC* dc)
{
    using namespace drawrhkorderbook;
    std::vector<std::pair<std::string, std::string>> pairs;
    const auto side = [&pairs](const int32_t (&volumes)[5], const uint16_t (&orders)[5]) {
        pairs.emplace_back(" 股 数", "盘 数 ");
        for (int level = 0; level < 5; ++level)
            pairs.push_back(FormatVolumePair(volumes[level], orders[level]));
    };
    side(m_quote.bidVolumes, m_quote.bidOrders);
    side(m_quote.askVolumes, m_quote.askOrders);
    dc->SetTextColor(HKItemColor(kFixedText));
    constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER;
    for (size_t j = 0; j < pairs.size(); ++j) {
        // Pairs 0 to 5 are the bid heading and levels in rows 4 to 9, pairs 6 to 11 the ask side
        // in rows 15 to 20. Pair 7, for example, goes to row 15 + 7 - 6 = 16.
        const int row = j < 6 ? kBidListRow + int(j) : kAskListRow + int(j) - 6;
        CRect cell;
        if (row >= m_rowsInUse || !CellRect(0, row, &cell))
            break;
        dc->DrawText(pairs[j].first, &cell, DT_LEFT | kLine);
        dc->DrawText(pairs[j].second, &cell, DT_RIGHT | kLine);
    }
}

void CDrawRHKOrderBook::DrawRatioBar(CDC* dc)
{
    using namespace drawrhkorderbook;
    CRect bar;
    if (!CellRect(0, kRatioBarRow, &bar))
        return;
    const int left = m_rect.left, right = m_rect.right;
    // In a table from 0 to 200 a share of 0.75 puts the split at 149, which is 150 pixels less
    // one.
    const int split = left + int((right - left) * BidShare()) - 1;
    dc->FillSolidRect(CRect(left, bar.top, split, bar.bottom), HKItemColor(kBuyColor));
    dc->FillSolidRect(CRect(split, bar.top, right + 6, bar.bottom), HKItemColor(kSellColor));
}
