/*
 * Dispatches the stock-selection requests: a code picks an action, the result goes into an answer
 * word, and the return value says only whether the code was known. The grid actions work on
 * whatever grid SelectionResultGrid returns and do nothing without one. A quote update expands a
 * range list into stocks, lets the requesting window receive answers, then sends the stocks in
 * packets that carry the window's id as requester. The dialog-closed request ends what the update
 * began for that window.
 */
#include "SelectionHostAnswers.h"

#include "../reports/GridSelStockResult.h"

#include <CalcRecords.h>
#include <MarketRecords.h>
#include <StockManager.h>

#include <kxplat/MessageBox.h>
#include <kxplat/Window.h>

#include <algorithm>
#include <cstring>

namespace selection_host {

enum SelectionRequest : WPARAM {
    kAddGridToBlock = 8,
    kFindStock = 19,
    kDialogClosed = 20,
    kShowStocks = 21,
    kCreateGrid = 37,
    kUpdateQuotes = 30077,
};
constexpr uint16_t kQuoteTableRequest = 0x0201;
// Codes per request packet: the quote table answer of a packet stays well
// inside one server answer.
constexpr size_t kCodesPerPacket = 80;

// Writes the packet field by field with memcpy at the offsets of RequestPacket, so the byte buffer
// needs no alignment. The header names a stock only when there is exactly one. The count goes into
// 16 bits, which the packet limit of UpdateQuotes keeps far from overflowing.
std::vector<uint8_t> QuoteTableRequest(const StockCodeInfo* const* stocks, size_t count, uint32_t requester)
{
    std::vector<uint8_t> packet(offsetof(RequestPacket, codes) + sizeof(StockCode) * count);
    PacketHeader header{};
    header.type = kQuoteTableRequest;
    header.requester = requester;
    if (count == 1)
        header.code = StockCode::FromStock(stocks[0]);
    std::memcpy(packet.data(), &header, sizeof header);
    const auto codes = uint16_t(count);
    std::memcpy(packet.data() + offsetof(RequestPacket, count), &codes, sizeof codes);
    for (size_t i = 0; i < count; ++i) {
        const StockCode code = StockCode::FromStock(stocks[i]);
        std::memcpy(packet.data() + offsetof(RequestPacket, codes) + sizeof code * i, &code, sizeof code);
    }
    return packet;
}

// Answers 1 when at least one packet was taken by a server. An empty or missing range warns the
// user first, even if no sender is set.
LRESULT UpdateQuotes(const CalcRequest* request, HWND requester, const SelectionHostServices& services)
{
    const auto* ranges = request ? static_cast<const RangeList*>(request->blockList) : nullptr;
    const std::vector<StockCodeInfo*> stocks = ranges ? StocksOfRange(*ranges) : std::vector<StockCodeInfo*>{};
    if (stocks.empty()) {
        MessageBox(requester, "股票范围里没有股票列表，不能更新行情数据！", nullptr, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (!services.sendQuoteRequest)
        return 0;
    // The window is registered before the first packet goes out, so that an early answer already
    // finds its receiver.
    if (services.receiveAnswers)
        services.receiveAnswers(requester);
    bool sent = false;
    // 200 stocks go out as packets of 80, 80 and 40.
    for (size_t first = 0; first < stocks.size(); first += kCodesPerPacket) {
        const size_t count = std::min(kCodesPerPacket, stocks.size() - first);
        const std::vector<uint8_t> packet = QuoteTableRequest(stocks.data() + first, count, requester.id);
        // The send stands left of the ||, so later packets still go out after one has succeeded,
        // and a later failure does not undo an earlier success.
        sent = services.sendQuoteRequest(packet.data(), int(packet.size())) == 1 || sent;
    }
    return sent ? 1 : 0;
}

}  // namespace selection_host

using namespace selection_host;

// Stocks keep the order of the ranges, and a stock covered by two ranges appears twice.
std::vector<StockCodeInfo*> StocksOfRange(const RangeList& ranges)
{
    std::vector<StockCodeInfo*> stocks;
    for (const RangeItem& range : ranges) {
        // Codes outside 16 bits are dropped here, because the cast below would wrap them onto some
        // other market type.
        if (range.rangeCode <= 0 || range.rangeCode > 0xFFFF)
            continue;
        const auto type = uint16_t(range.rangeCode);
        const MarketRecord* market = GetMarketInfoOfType(type);
        if (!market)
            continue;
        // A sub-market (上证Ａ股) takes its own stocks; a market group all.
        const bool wholeGroup = (type & MarketType::SubTypeMask) == 0;
        for (int i = 0; i < market->GetMarketStockCount(); ++i)
            if (StockCodeInfo* stock = market->GetMarketStock(i); stock && (wholeGroup || stock->code.marketType == type))
                stocks.push_back(stock);
    }
    return stocks;
}

bool AnswerSelectionRequest(WPARAM code, LPARAM argument, HWND requester, const SelectionHostServices& services,
                            LRESULT& answer)
{
    // Cleared first, so requests without a result, and unknown codes, leave 0.
    answer = 0;
    switch (code) {
    case kAddGridToBlock:
        if (CGridSelStockResult* grid = SelectionResultGrid())
            CGridReportAnalysisBase::ShowAddToBlockDialog(grid);
        return true;
    case kFindStock:
        // An unknown code answers nothing: every caller skips such a stock.
        answer = argument ? reinterpret_cast<LRESULT>(GetStock(reinterpret_cast<const StockCode*>(argument), false))
                          : 0;
        return true;
    case kDialogClosed:
        if (requester && services.stopAnswers)
            services.stopAnswers(requester);
        return true;
    case kShowStocks:
        if (CGridSelStockResult* grid = SelectionResultGrid(); grid && argument) {
            const auto& stocks = *reinterpret_cast<const std::vector<StockCodeInfo*>*>(argument);
            grid->SetRowStocks(stocks.data(), int(stocks.size()));
            grid->RefreshReport();
        }
        return true;
    case kCreateGrid:
        answer = CreateSelectionResultGrid(CWnd::FromHandle(HWND(uint32_t(argument)))) ? 1 : 0;
        return true;
    case kUpdateQuotes:
        answer = UpdateQuotes(reinterpret_cast<const CalcRequest*>(argument), requester, services);
        return true;
    default:
        return false;
    }
}
