/*
 * Provides two futures tables: seven long-range price statistics, and a fourteen-row view of
 * volume and open interest. CDrawRFuturesStats requests its figures under a packet type of its own
 * and fills cells only from that answer; other packets merely cause a repaint.
 * CDrawRFuturesPosition is filled from quote bodies and remembers the last open interest, so each
 * fill depends on the one before it. Changing the stock list resets that memory. Both tables write
 * cells by row number, so titles and values must keep the same order.
 */
#include "DrawRFuturesStats.h"

#include "FuturesRecords.h"
#include "LabelledColumn.h"
#include "WheelKeys.h"

#include <KxView.h>
#include <MainDataManager.h>
#include <RequestBatch.h>

#include <PublicData.h>
#include <StockManager.h>
#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Input.h>

#include <cstring>

namespace drawrfuturesstats {

constexpr uint16_t kStatisticsType = 0x060A;
constexpr uint16_t kOwnQuote = 0x0201, kTrendAnswer = 0x0301, kTickChartAnswer = 0x0305;
constexpr size_t kReferenceOffset = 28, kFirstPriceOffset = 52;
constexpr int kStatisticsRows = 7;
constexpr uint32_t kBorderLines = kTableLeftLine | kTableRightLine | kTableTopLine | kTableBottomLine;
constexpr size_t kQuoteCountOffset = 16;
constexpr size_t kFuturesBodyLength = sizeof(FuturesQuoteBody);

const char* const kStatisticsTitles[kStatisticsRows] = {"10天均价", "20天均价", "50天均价", "月最高",
                                                        "月最低",   "52周最高", "52周最低"};

// The 64-bit parameter takes both unsigned volumes and a negative interest change without altering
// them. The hand unit is not checked here, so callers must pass one above 0. Division cuts toward
// zero: -155 at 10 per hand gives -15.
std::string VolumeText(int64_t volume, int handUnit)
{
    return FormatIntValueText(int(volume / handUnit), 0, 1, 0, 0);
}

}  // namespace drawrfuturesstats

// ---------------------------------------------------------------- CDrawRFuturesStats

CDrawRFuturesStats::CDrawRFuturesStats(const RECT& rect) : CDrawRTable(rect)
{
    RemoveFlags(drawrfuturesstats::kBorderLines);
    AddFlags(kFlagUnlinked);
}

int CDrawRFuturesStats::BuildLayout(CKxView* view)
{
    using namespace drawrfuturesstats;
    // The indented titles go with the page style that also shortens the table.
    const std::string indent = GetPublicData()->TestFlags(4) ? "  " : "";
    std::vector<RowDef> rows;
    // FillStatistics reads the prices from the packet in this same order, one per title.
    for (const char* title : kStatisticsTitles)
        rows.push_back({indent + title});
    return LayoutLabelledColumn(*this, "", DT_RIGHT, rows, 1, view);
}

PacketBuffer CDrawRFuturesStats::MakeRequest(int serial, int16_t* length, int type, LPARAM extra,
                                             PacketArray* packets, LengthArray* lengths)
{
    PacketBuffer request = CDrawRTable::MakeRequest(serial, length, type, extra, packets, lengths);
    // The base class builds the whole request, and only its leading type field is replaced.
    // Without a request there is nothing to write to.
    if (request)
        kx::WriteAt<uint16_t>(request.get(), 0, drawrfuturesstats::kStatisticsType);
    return request;
}

void CDrawRFuturesStats::OnCommData(const CommNotify* notify, CKxView* view)
{
    using namespace drawrfuturesstats;
    const AnswerPacket packet = AcceptedAnswer(notify);
    if (packet.Empty())
        return;
    // A type 0 packet can cover several securities, so it is searched for an entry of the current
    // one and ignored when there is none. It must be handled before the own-stock test below,
    // which is meant for single answers.
    if (IsReplyType(packet.Bytes(), packet.Length(), 0)) {
        const uint8_t* entry = nullptr;
        if (!IsPastDay() && FindStockEntryVar(packet.Bytes(), packet.Length(), &entry, nullptr, nullptr, 0) >= 0)
            RedrawTable(view);
        return;
    }
    if (!IsOwnStockReply(packet.Bytes(), packet.Length(), nullptr))
        return;
    // The statistics case returns because FillStatistics redraws by itself. The cases that break
    // go on to the shared redraw; on a past day the named types are dropped before it, while other
    // types still reach it.
    switch (packet.Type()) {
    case kStatisticsType:
        if (!IsPastDay())
            FillStatistics(packet, view);
        return;
    case kOwnQuote: {
        uint16_t count = 0;
        if (IsPastDay() || !packet.Read(kQuoteCountOffset, count) || count == 0)
            return;
        break;
    }
    case kTrendAnswer:
    case kTickChartAnswer:
        if (IsPastDay())
            return;
        break;
    default:
        break;
    }
    // Quotes change nothing here; they only keep the table painted.
    RedrawTable(view);
}

void CDrawRFuturesStats::FillStatistics(const AnswerPacket& packet, CKxView* view)
{
    using namespace drawrfuturesstats;
    int32_t reference = 0;
    // Both checks come before the first cell is written, so a short packet cannot leave the table
    // half updated. Seven prices of 4 bytes from offset 52 require the packet to reach byte 80.
    // Row 3, 月最高, is read at 52 + 12 = 64.
    if (!packet.Read(kReferenceOffset, reference) ||
        !packet.Fits(kFirstPriceOffset, kStatisticsRows * sizeof(int32_t)))
        return;
    const StockCode& code = GetStock()->code;
    for (int row = 0; row < kStatisticsRows; ++row) {
        const auto price = kx::ReadAt<int32_t>(packet.Bytes(), kFirstPriceOffset + size_t(row) * sizeof(int32_t));
        SetCellText(0, row, FuturesPriceText(code, price, reference));
    }
    RedrawTable(view);
}

int CDrawRFuturesStats::OnMouseWheel(UINT, short delta, int x, int y)
{
    return WheelAsArrowKeys(*this, delta, x, y);
}

int CDrawRFuturesStats::OnKeyDown(UINT key, UINT, UINT, CKxView* view)
{
    // Without texts, rows or a valid first cell there is nothing to select, and the key is
    // reported as not handled.
    if (m_cellTexts.empty() || m_rowsInUse <= 0 || m_firstColumn < 0 || m_firstRow < 0)
        return 0;
    CRect first;
    CellRect(m_firstColumn, m_firstRow, &first);
    // The invalid rectangle holds one area at a time, so the old cell is passed to the view before
    // the selection moves and the new cell after it.
    m_invalidRect = first;
    if (view)
        view->RedrawObject(this);
    int row = m_firstRow;
    // The selection stops at both ends without wrapping: with seven rows in use, down has no
    // effect on row 6. At an end, or for another key, the result is 0, although the current cell
    // has been repainted by then.
    if (key == VK_UP && row > 0)
        --row;
    else if (key == VK_DOWN && row + 1 < m_rowsInUse)
        ++row;
    else
        return 0;
    SetTopCell(view, m_firstColumn, row);
    CRect cell;
    CellRect(m_firstColumn, m_firstRow, &cell);
    m_invalidRect = cell;
    if (view)
        view->RedrawObject(this);
    return 1;
}

// ---------------------------------------------------------------- CDrawRFuturesPosition

CDrawRFuturesPosition::CDrawRFuturesPosition(const RECT& rect) : CDrawRFuturesTable(rect)
{
    SetName("[期货-右小图基本信息]");
    RemoveFlags(drawrfuturesstats::kBorderLines);
    AddFlags(kTableRowTitles | kTableRowsFromDefinitions | kFlagUnlinked);
}

int CDrawRFuturesPosition::BuildLayout(CKxView* view)
{
    // Fourteen rows in two groups of seven; a leading space marks the titles of the second group.
    // FillQuote lists its texts in exactly this order.
    const std::vector<RowDef> rows = {
        {"总量"},     {"持仓"},     {"现结", 0, kPlainValueRow | CellDefinition::kKeepSign},
        {"今开仓"},   {"多头开仓"}, {"空头开仓"},
        {"外盘", 0, kPlainValueRow, true},
        {" 现手"},    {" 增仓"},    {" 日增"},
        {" 今平仓"},  {" 多头平仓"}, {" 空头平仓"},
        {" 内盘", 0, kPlainValueRow, true},
    };
    return LayoutLabelledColumn(*this, "12345", DT_CENTER, rows, 2, view);
}

void CDrawRFuturesPosition::SetStockList(const StockCodeInfo* records, int count, CKxView* view)
{
    // Without the reset, the first quote of a new contract would show its difference from the open
    // interest of the previous one.
    m_lastOpenInterest = 0;
    CDrawRTable::SetStockList(records, count, view);
}

bool CDrawRFuturesPosition::ReadsQuoteOf(const StockCode& code) const
{
    // FillQuote reads a whole FuturesQuoteBody, so only codes whose real-time data has exactly
    // that length are accepted.
    return GetRealTimeDataLength(&code, 0) == int(drawrfuturesstats::kFuturesBodyLength);
}

void CDrawRFuturesPosition::FillQuote(const uint8_t* bytes, const TradeStateRecord& trade, CKxView* view)
{
    using namespace drawrfuturesstats;
    const StockCodeInfo* stock = GetStock();
    if (!stock || !GetMainDataManager(view))
        return;
    const StockCode& code = stock->code;
    const auto body = kx::ReadAt<FuturesQuoteBody>(bytes, 0);
    int hand = GetHandUnit(code.marketType, body.lotField);
    // VolumeText divides by this value, so a unit of 0 or below becomes 1.
    if (hand <= 0)
        hand = 1;
    // Today's opened and closed volumes stand where stocks keep their
    // trade count and status code.
    uint32_t openedToday = 0, closedToday = 0;
    // The bytes are copied unchanged rather than converted, because the record declares these
    // fields for another meaning and the status is not an integer.
    std::memcpy(&openedToday, &trade.tradeCount, sizeof openedToday);
    std::memcpy(&closedToday, trade.status, sizeof closedToday);

    // The change since the previous fill, not since the start of the day. Fills of 12000 and then
    // 12350 show 0 first and 350 next, at a hand unit of 1. It has to be computed before the
    // stored value is replaced on the next line.
    const int32_t interestChange = m_lastOpenInterest > 0 ? body.openInterest - m_lastOpenInterest : 0;
    m_lastOpenInterest = body.openInterest;
    const std::string texts[] = {
        VolumeText(body.volume, hand),
        VolumeText(body.openInterest, hand),
        FuturesPriceText(code, body.settlement, body.previousSettlement),
        VolumeText(openedToday, hand),
        VolumeText(body.longOpened, hand),
        VolumeText(body.shortOpened, hand),
        VolumeText(trade.outerVolume, hand),
        VolumeText(trade.currentVolume, hand),
        VolumeText(interestChange, hand),
        " ",
        VolumeText(closedToday, hand),
        VolumeText(body.longClosed, hand),
        VolumeText(body.shortClosed, hand),
        VolumeText(trade.innerVolume, hand),
    };
    // The array length sets the number of rows written. The " " entry holds the place of row 9,
    // 日增; without it the closed volumes would move up one row.
    for (int row = 0; row < int(std::size(texts)); ++row)
        SetCellText(0, row, texts[row]);
}
