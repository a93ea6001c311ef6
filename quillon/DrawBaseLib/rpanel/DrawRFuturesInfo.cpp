/*
 * Shows futures quotes in two-group tables whose cells are addressed by row number. In
 * CDrawRFuturesInfo the layout fixes the number of depth levels, and every later fill derives its
 * rows from it. A quote fills the basic rows and level 1; a separate depth answer or push fills
 * level 2 and up. CDrawRMetalsDepth has a fixed five-level layout and takes all levels from one
 * quote body. In both, the layout must run before any fill, and its row order must match the row
 * numbers used there.
 */
#include "DrawRFuturesInfo.h"

#include "FuturesRecords.h"
#include "LabelledColumn.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <RequestBatch.h>

#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <cstring>

namespace drawrfuturesinfo {

constexpr int kLevelColor = 13;  // "现手"
constexpr uint16_t kArrowRow = kPlainValueRow | CellDefinition::kLeadingArrow;
// The count is at 16 in both depth packets. The answer has one bare record at 28, while push
// entries start at 20 and carry a stock code before each record.
constexpr size_t kDepthCount = 16, kDepthAnswerRecord = 28, kDepthPushEntries = 20;
constexpr size_t kDepthPushEntry = sizeof(StockCode) + sizeof(FuturesDepthRecord);
static_assert(kDepthPushEntry == 88);

const char* const kCircledDigits[] = {"①", "②", "③", "④", "⑤"};

// The level is 1-based and must stay within 1 to 5, the size of the digit table; level 5 of 卖
// gives "卖⑤".
std::string LevelLabel(const char* side, int level)
{
    return std::string(side) + kCircledDigits[level - 1];
}

// Markets quoted against the previous settlement rather than the close.
bool SettlesAgainstSettlement(uint16_t type)
{
    return MarketType::ClassOf(type) == MarketType::Futures || MarketType::GroupOf(type) == 0x5C00;
}

// Each kind of market falls back to the other price when its preferred one is not above 0. With a
// previous settlement of 3500 and a previous close of 3480, a futures contract is measured against
// 3500 and a market outside the settlement group against 3480.
int32_t BasePrice(const StockCodeInfo& stock, const FuturesQuoteBody& body)
{
    if (SettlesAgainstSettlement(stock.code.marketType))
        return body.previousSettlement > 0 ? body.previousSettlement : stock.prevClose;
    return stock.prevClose > 0 ? stock.prevClose : body.previousSettlement;
}

// A hand unit of 0 or less counts as 1, which avoids a division by zero. Partial hands are cut
// off: 1250 at 100 per hand shows 12.
std::string VolumeText(uint32_t volume, int handUnit)
{
    return FormatUIntValueText(volume / uint32_t(handUnit > 0 ? handUnit : 1), 0, 1, 0, 0);
}

}  // namespace drawrfuturesinfo

int FuturesDepthLevels(uint16_t marketType)
{
    // The low four bits are the sub-type and must be 1, so 0x4501 has five levels and 0x4502 none.
    if ((marketType & 0xF) != 1)
        return 0;
    switch (MarketType::GroupOf(marketType)) {
    case 0x4500: return 5;
    case 0x4400: return 3;
    default: return 0;
    }
}

// ---------------------------------------------------------------- CDrawRFuturesInfo

CDrawRFuturesInfo::CDrawRFuturesInfo(const RECT& rect) : CDrawRFuturesTable(rect)
{
    SetName("[期货-右小图基本信息]");
    ApplyInfoStyle();
}

int CDrawRFuturesInfo::BuildLayout(CKxView* view, const StockCodeInfo* stock)
{
    using namespace drawrfuturesinfo;
    // Set before any row is built, because AskRow, BidRow and both fills compute their rows from
    // it. Without a stock record it is 0 and the plain 14-row table results.
    m_depthLevels = stock ? FuturesDepthLevels(stock->code.marketType) : 0;
    std::vector<RowDef> rows = {{"涨跌", 0, kArrowRow}, {"最新价"}, {"最低价", kLevelColor}, {"最高价"},
                                 {"昨结算"},             {"总手"},  {"现手"},               {"卖价"},
                                 {"买价"}};
    const bool depth = m_depthLevels > 0;
    if (depth)
        rows.back().separator = true;
    // Asks run from the highest level down and bids from 1 up, so the two best prices meet in the
    // middle. With five levels AskRow(1) is 13 and BidRow(1) is 14.
    for (int level = m_depthLevels; level >= 1; --level)
        rows.push_back({LevelLabel("卖", level)});
    if (depth)
        rows.back().separator = true;
    for (int level = 1; level <= m_depthLevels; ++level)
        rows.push_back({LevelLabel("买", level)});
    rows.insert(rows.end(), {{" 涨幅"}, {" 总持"}, {" 开盘", kLevelColor}, {" 卖量", kLevelColor}, {" 买量"}});
    if (depth)
        rows.back().separator = true;
    // Filler rows beside the level prices of the first group hold their volumes.
    for (int filler = 0; filler < 2 * m_depthLevels; ++filler)
        rows.push_back({"", kLevelColor, kPlainValueRow, filler == m_depthLevels - 1});
    rows.back().separator = true;
    return LayoutLabelledColumn(*this, "1234.7890", DT_CENTER, rows, 2, view);
}

PacketBuffer CDrawRFuturesInfo::MakeRequest(int serial, int16_t* length, int type, LPARAM extra,
                                            PacketArray* packets, LengthArray* lengths)
{
    PacketBuffer request = CDrawRTable::MakeRequest(serial, length, type, extra, packets, lengths);
    // The null test comes first, so the stock is looked up only once a request exists. A caller
    // that passes no extra lists gets the quote request alone. The market type is asked directly,
    // so the result does not depend on the layout having been built.
    if (!request || !packets || !lengths || FuturesDepthLevels(GetStock()->code.marketType) == 0)
        return request;
    // The depth request is the quote request under another type.
    PacketBuffer depth(new uint8_t[sizeof(RequestPacket)]);
    std::memcpy(depth.get(), request.get(), sizeof(RequestPacket));
    // Only the leading type field changes; the copy is made after the base class has filled in the
    // request, so both carry the same serial and security.
    kx::WriteAt<uint16_t>(depth.get(), 0, kDepthAnswer);
    packets->push_back(std::move(depth));
    lengths->push_back(int16_t(sizeof(RequestPacket)));
    return request;
}

void CDrawRFuturesInfo::PutLevel(int row, int32_t price, int32_t base, uint32_t volume)
{
    const StockCode& code = GetStock()->code;
    SetCellText(0, row, FuturesPriceText(code, price, base));
    // The partner row is one group further on. In the 34-row table price row 9 has its volume in
    // row 26, while row 17 would need row 34, which does not exist, so no volume is written. The
    // test for an empty title keeps a volume from overwriting the value of a titled row.
    const int volumeRow = row + m_rowsPerGroup;
    if (volumeRow < int(m_rowDefs.size()) && m_rowDefs[size_t(volumeRow)].text[0] == 0)
        SetCellText(0, volumeRow, drawrfuturesinfo::VolumeText(volume, GetStockHandUnit(&code, 0)));
}

void CDrawRFuturesInfo::FillQuote(const uint8_t* bytes, const TradeStateRecord& trade, CKxView* view)
{
    using namespace drawrfuturesinfo;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const auto body = kx::ReadAt<FuturesQuoteBody>(bytes, 0);
    // The base is the reference for every price text below and for the percentage; the change row
    // alone uses the close of the stock record.
    const int32_t base = BasePrice(*stock, body);
    const int hand = GetStockHandUnit(&code, body.lotField);
    const auto price = [&](int row, int32_t value) { SetCellText(0, row, FuturesPriceText(code, value, base)); };

    SetCellText(0, kChangeRow,
                FormatIntValueText(body.latest - stock->prevClose, 0, GetStockPriceUnit(&code),
                                   int16_t(GetCodeDecimals(&code)), 0));
    price(kLatestRow, body.latest);
    price(2, body.low);
    price(3, body.high);
    price(4, body.previousSettlement);
    SetCellText(0, 5, VolumeText(body.volume, hand));
    SetCellText(0, 6, VolumeText(trade.currentVolume, hand));
    // The best prices appear twice in depth layouts: in the 卖价 and 买价 rows and again as level 1.
    // Each gets its volume from PutLevel. The plain layout has no filler rows, so only prices are
    // written.
    if (m_depthLevels > 0) {
        PutLevel(kAskRow, body.askPrice, base, body.askVolume);
        PutLevel(kBidRow, body.bidPrice, base, body.bidVolume);
        PutLevel(AskRow(1), body.askPrice, base, body.askVolume);
        PutLevel(BidRow(1), body.bidPrice, base, body.bidVolume);
    } else {
        price(kAskRow, body.askPrice);
        price(kBidRow, body.bidPrice);
    }
    // The first row after the depth block: 9 without depth, 15 with three levels, 19 with five.
    // The increments below follow the order of the five titles from 涨幅 to 买量.
    int row = kFirstDepthRow + 2 * m_depthLevels;
    SetCellText(0, row++, ChangePercentText(body.latest, base));
    SetCellText(0, row++, FormatIntValueText(body.openInterest / (hand > 0 ? hand : 1), 0, 1, 0, 0));
    price(row++, body.open);
    SetCellText(0, row++, VolumeText(body.askVolume, hand));
    SetCellText(0, row, VolumeText(body.bidVolume, hand));
}

void CDrawRFuturesInfo::FillDepth(const FuturesDepthRecord& depth, CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    if (!stock || m_depthLevels == 0 || !GetMainDataManager(view))
        return;
    // Starts at 2 because FillQuote owns level 1. Level n is array entry n - 1, so with five
    // levels asks[1] goes to row 12.
    for (int level = 2; level <= m_depthLevels; ++level) {
        const PriceVolume& ask = depth.asks[level - 1];
        const PriceVolume& bid = depth.bids[level - 1];
        PutLevel(AskRow(level), ask.price, stock->prevClose, ask.volume);
        PutLevel(BidRow(level), bid.price, stock->prevClose, bid.volume);
    }
}

bool CDrawRFuturesInfo::OnDepthPacket(const AnswerPacket& packet, CKxView* view)
{
    // The push is tested first and without a stock check, since it can hold entries for many
    // securities and OnDepthPush looks for the own one. True means the packet was a depth packet,
    // even when nothing in it was used.
    if (IsReplyType(packet.Bytes(), packet.Length(), kDepthPush)) {
        OnDepthPush(packet, view);
        return true;
    }
    if (packet.Type() == kDepthAnswer && IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr)) {
        OnDepthAnswer(packet, view);
        return true;
    }
    return false;
}

void CDrawRFuturesInfo::OnDepthPush(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrfuturesinfo;
    int32_t count = 0;
    if (IsPastDay() || !packet.Read(kDepthCount, count) || count < 1)
        return;
    const StockCode& own = GetStock()->code;
    // The count comes from the packet, so each entry is checked against the packet length before
    // it is read. Entry 2 starts at 20 + 2 * 88 = 196. The search ends at the first match, and the
    // table is redrawn even without one.
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = kDepthPushEntries + size_t(i) * kDepthPushEntry;
        if (!packet.Fits(at, kDepthPushEntry))
            break;
        const auto code = kx::ReadAt<StockCode>(packet.Bytes(), at);
        if (IsSameStockCode(&code, &own)) {
            FillDepth(kx::ReadAt<FuturesDepthRecord>(packet.Bytes(), at + sizeof(StockCode)), view);
            break;
        }
    }
    RedrawTable(view);
}

void CDrawRFuturesInfo::OnDepthAnswer(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrfuturesinfo;
    int32_t count = 0;
    FuturesDepthRecord depth{};
    // Past days, a count of 0 and a packet too short for the whole record all leave the levels as
    // they were.
    if (IsPastDay() || !packet.Read(kDepthCount, count) || count <= 0 || !packet.Read(kDepthAnswerRecord, depth))
        return;
    FillDepth(depth, view);
    RedrawTable(view);
}

// ---------------------------------------------------------------- CDrawRMetalsDepth

CDrawRMetalsDepth::CDrawRMetalsDepth(const RECT& rect) : CDrawRFuturesTable(rect)
{
    SetName("[期货-右小图基本信息]");
    ApplyInfoStyle();
}

int CDrawRMetalsDepth::BuildLayout(CKxView* view, const StockCodeInfo*)
{
    using namespace drawrfuturesinfo;
    std::vector<RowDef> rows;
    for (int level = 5; level >= 1; --level)
        rows.push_back({LevelLabel("卖", level)});
    rows.back().separator = true;
    for (int level = 1; level <= 5; ++level)
        rows.push_back({LevelLabel("买", level)});
    rows.back().separator = true;
    rows.insert(rows.end(), {{"最新"}, {"开盘"}, {"最高"}, {"涨跌", 0, kArrowRow}, {"总手"}, {"外盘"}});
    // The ten blank rows are 16 to 25. With 16 rows to a group they stand beside price rows 0 to 9
    // and take the volumes, so their number must stay equal to the number of level rows.
    rows.insert(rows.end(), 10, RowDef{});
    rows.back().separator = true;
    rows.insert(rows.end(), {{"昨结"}, {"昨收"}, {"最低", kLevelColor}, {"涨幅"}, {"现手"}, {"内盘", 0, kPlainValueRow, true}});
    return LayoutLabelledColumn(*this, "1234.7890", DT_CENTER, rows, 2, view);
}

void CDrawRMetalsDepth::FillQuote(const uint8_t* bytes, const TradeStateRecord& trade, CKxView* view)
{
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const auto body = kx::ReadAt<MetalsQuoteBody>(bytes, 0);
    const int32_t base = body.referencePrice;
    SetMetalsReferencePrice(base);
    const auto price = [&](int row, int32_t value) { SetCellText(0, row, FuturesPriceText(code, value, base)); };
    // Volumes carry a marker against the reference price as well.
    const auto volume = [&](int row, uint32_t value) { SetCellText(0, row, FormatUIntValueText(value, base, 1, 0, 0)); };

    // The body holds the best level in fields of its own and the other four in arrays. Joining
    // them lets one loop place all five.
    const PriceVolume asks[5] = {{body.askPrice, body.askVolume}, {body.asks[0].price, body.asks[0].volume},
                                 {body.asks[1].price, body.asks[1].volume}, {body.asks[2].price, body.asks[2].volume},
                                 {body.asks[3].price, body.asks[3].volume}};
    const PriceVolume bids[5] = {{body.bidPrice, body.bidVolume}, {body.bids[0].price, body.bids[0].volume},
                                 {body.bids[1].price, body.bids[1].volume}, {body.bids[2].price, body.bids[2].volume},
                                 {body.bids[3].price, body.bids[3].volume}};
    // The index is 0-based here. The best ask goes to row 4 and the best bid to row 5, with
    // volumes in rows 20 and 21. Index 4 reaches the outer rows 0 and 9, with volumes in 16 and
    // 25.
    for (int level = 0; level < 5; ++level) {
        price(4 - level, asks[level].price);
        price(5 + level, bids[level].price);
        volume(20 - level, asks[level].volume);
        volume(21 + level, bids[level].volume);
    }
    // These fixed numbers follow BuildLayout: 10 to 15 finish the first group, and 26 to 31 come
    // after the blank rows.
    price(10, body.latest);
    price(11, body.open);
    price(12, body.high);
    SetCellText(0, 13, FormatIntValueText(body.latest - stock->prevClose, 0, GetStockPriceUnit(&code),
                                          int16_t(GetCodeDecimals(&code)), 0));
    volume(14, body.volume);
    volume(15, trade.outerVolume);
    price(26, base);
    price(27, stock->prevClose);
    price(28, body.low);
    SetCellText(0, 29, ChangePercentText(body.latest, base));
    volume(30, trade.currentVolume);
    volume(31, trade.innerVolume);
}
