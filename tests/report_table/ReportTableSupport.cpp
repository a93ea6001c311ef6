#include "ReportTableSupport.h"

#include "GridHost.h"

#include <StockManager.h>

#include <kxplat/Text.h>

std::unique_ptr<StockCodeInfo> MakeStock(uint16_t type, const std::string& code, int32_t prevClose)
{
    auto stock = std::make_unique<StockCodeInfo>();
    stock->code.marketType = type;
    std::memcpy(stock->code.code, code.data(), std::min<size_t>(code.size(), 6));
    kx::CopyTruncated(stock->name, sizeof stock->name, "名" + code);
    stock->prevClose = prevClose;
    return stock;
}

std::vector<StockCodeInfo*> RegisterShanghaiStocks(int n)
{
    ReleaseAllMarkets();
    auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
    kx::CopyTruncated(market->name, sizeof market->name, "上海");
    market->marketType = MarketType::Shanghai;
    market->ResizeStockList(n);
    SubMarketInfo& sub = market->subMarkets[1];
    sub.marketType = 0x1101;
    sub.stockCount = static_cast<int16_t>(n);
    kx::CopyTruncated(sub.name, sizeof sub.name, "上证A股");
    market->subMarketCount = 2;
    std::vector<StockCodeInfo*> stocks;
    for (int i = 0; i < n; ++i) {
        StockCodeInfo& stock = *market->stocks[static_cast<size_t>(i)];
        const std::string code = kx::Format("%06d", 600000 + i);
        stock.code.marketType = 0x1101;
        std::memcpy(stock.code.code, code.data(), 6);
        kx::CopyTruncated(stock.name, sizeof stock.name, "名" + code);
        stock.prevClose = 1000;
        market->AddStockToIndexes(code, stock.GetName(), "", i);
        stocks.push_back(&stock);
    }
    AddMarketInfo(std::move(market));
    return stocks;
}

void AppendRecord(std::vector<uint8_t>& packet, const StockCode& code, const RealtimeCommon& common,
                  const void* body, size_t bodySize)
{
    const size_t at = packet.size();
    const size_t classBody = static_cast<size_t>(GetRealTimeDataLength(&code, 0));
    packet.resize(at + sizeof(RealtimeRecord) + classBody);
    std::memcpy(packet.data() + at, &code, sizeof code);
    std::memcpy(packet.data() + at + sizeof code, &common, sizeof common);
    std::memcpy(packet.data() + at + sizeof(RealtimeRecord), body, std::min(bodySize, classBody));
}

std::vector<uint8_t> AnswerHeader(uint16_t type, int serial, uint32_t requester)
{
    std::vector<uint8_t> packet(20, 0);
    Put<uint16_t>(packet, 0, type);
    Put<uint8_t>(packet, 2, static_cast<uint8_t>(serial));
    Put<uint32_t>(packet, 4, requester);
    return packet;
}

void Deliver(CKxGridTable& table, const std::vector<uint8_t>& packet, int statedLength)
{
    // The table reads only what the notification says is there; a copy of
    // exactly that size lets the sanitizer catch any read past it.
    const int length = statedLength < 0 ? static_cast<int>(packet.size()) : statedLength;
    std::unique_ptr<uint8_t[]> exact(new uint8_t[static_cast<size_t>(std::max(length, 1))]);
    std::memcpy(exact.get(), packet.data(), std::min<size_t>(packet.size(), static_cast<size_t>(length)));
    CommNotify notify{};
    notify.size = 36;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    notify.totalLength = length;
    notify.currentLength = length;
    notify.data = exact.get();
    table.HandleCommData(&notify);
}

RequestRecorder::RequestRecorder(CWnd* frame)
{
    GetGridHostHooks().activeChildFrame = [frame] { return frame; };
    GetTableRequestHooks().sendRequests = [this](int, PacketArray& packets, LengthArray& lengths, const CodeArray&,
                                                 uint32_t mode) {
        Send send{{}, mode};
        for (size_t i = 0; i < packets.size(); ++i)
            send.packets.emplace_back(packets[i].get(), packets[i].get() + lengths[i]);
        sends.push_back(std::move(send));
        return 1;
    };
}

RequestRecorder::~RequestRecorder()
{
    GetGridHostHooks().activeChildFrame = nullptr;
    GetTableRequestHooks().sendRequests = nullptr;
}

namespace {
constexpr int kRowHeight = 20;
}

TableWindow::TableWindow(int count, int visibleRows, std::vector<int> columns, uint16_t type)
    : host(1000, 800), table(std::move(columns))
{
    for (int i = 0; i < count; ++i)
        stocks.push_back(MakeStock(type, kx::Format("%06d", 600000 + i), 1000));
    CreateGridIn(table, host, 900, 600);
    table.m_PageItem.value1 = kSourceMarket;
    table.m_PageItem.code.marketType = type;
    TableStateInfo columnsState;
    columnsState.flags = TableStateInfo::kNewColumnSet;
    columnsState.setName = "缺省";
    table.ApplyTableState(columnsState);
    std::vector<StockCodeInfo*> list;
    for (auto& stock : stocks)
        list.push_back(stock.get());
    table.SetRowStocks(list.data(), static_cast<int>(list.size()));
    table.ApplyTableState(TableStateInfo{});
    table.SetRowHeights(kRowHeight);
    table.MoveWindow(0, 0, 900, kRowHeight * (visibleRows + 1), FALSE);
    table.Relayout(FALSE);
}

TableWindow::~TableWindow()
{
    if (table.GetSafeHwnd())
        table.DestroyWindow();
}
