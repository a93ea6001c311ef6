// Pictures of the right-panel windows as a trader sees them, with the
// colours that carry their meaning checked. The order book, big orders and
// broker seats are drawn by the end-to-end run.
#include "DefMassData.h"
#include "DefRightBase.h"
#include "DlgBrokerList.h"
#include "GridBuySellOrder.h"
#include "GridFinance.h"
#include "GridHisBuySellOrder.h"
#include "GridMassData.h"
#include "GridSettings.h"
#include "GridTestFolder.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <BrokerTable.h>
#include <FinanceData.h>
#include <RegisteredMessages.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <cstring>

namespace {

class PanelPicturesTest : public PanelTest {
protected:
    void SetUp() override
    {
        ResetReportFieldDictionary();
        PanelTest::SetUp();
    }
};

TEST_F(PanelPicturesTest, OrderBook)
{
    CDefBuySellOrder header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderOrderBook));
    header.MoveWindow(0, 0, 330, 2 + 3 * CGridBuySellOrder::kRowHeight + 4, FALSE);
    auto* grid = dynamic_cast<CGridBuySellOrder*>(header.m_pGrid.get());
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    header.GetGrid(stock);
    int length = 0;
    grid->BuildDataRequest(&stock, AdvanceRequestSerial(1), &length);
    Broadcast(*grid, OrderBookAnswer(1538, grid->GetRequesterKey(), stock->code, TradingSnapshots()));
    GridCanvas canvas(330, 3 * CGridBuySellOrder::kRowHeight);
    grid->OnDraw(&canvas.dc);
    const RECT all{0, 0, 330, 3 * CGridBuySellOrder::kRowHeight};
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kRise)), 0);
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kFall)), 0);
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(orderbook::kCurrentVolumeColor)), 0);
    header.DestroyWindow();
}

TEST_F(PanelPicturesTest, OrderDetail)
{
    DetailWindow<CGridHisBuySellOrder> w(104, kPanelShanghai, "600000", 30, 760);
    w.table.RequestData(-1, -1, 0, 0);
    std::vector<BuySellOrderEntry> entries = TradingSnapshots();
    for (int i = 0; i < 2; ++i) {
        BuySellOrderEntry entry = entries[size_t(i % 6)];
        entry.minute = static_cast<int16_t>(40 + i * 9);
        entry.totalVolume = entries.back().totalVolume + 300u * static_cast<uint32_t>(i + 1);
        entries.push_back(entry);
    }
    Deliver(w.table, OrderBookAnswer(1538, w.table.GetRequesterKey(), CodeOf(kPanelShanghai, "600000"), entries));
    const int height = 4 * w.table.m_nDefRowHeight + 40;
    w.table.MoveWindow(0, 0, 760, height, FALSE);
    w.table.Relayout(FALSE);
    w.table.RefillCurrentPage();
    GridCanvas canvas(760, height);
    w.table.OnDraw(&canvas.dc);
    const std::string png = canvas.SavePng("order-detail.png");
    SCOPED_TRACE(png);
    const RECT all{0, 0, 760, height};
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kRise)), 0);
    EXPECT_GT(canvas.CountColor(all, gridsettings::Color(gridsettings::kFall)), 0);
}

TEST_F(PanelPicturesTest, ValueRows)
{
    CDefRightChartValue header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderValues));
    header.MoveWindow(0, 0, 220, 400, FALSE);
    auto* grid = dynamic_cast<CGridFinance*>(header.m_pGrid.get());
    currentStock = PanelStock(kPanelShanghai, "600000");
    header.GetGrid(currentStock);
    RightValueData values{};
    values.minutes = 119;
    values.totalVolume = 35600000;
    values.totalAmount = 361000000.0f;
    values.price = 1012;
    values.tradeCount = 8420;
    values.average10 = 1003;
    values.average20 = 998;
    values.average50 = 1021;
    values.monthHigh = 1068;
    values.monthLow = 962;
    values.yearHigh = 1188;
    values.yearLow = 905;
    std::vector<uint8_t> answer = AnswerHeader(1542, GetRequestSerial(), grid->GetRequesterKey());
    std::memcpy(&values.header, answer.data(), sizeof(PacketHeader));
    Put<RightValueData>(answer, 0, values);
    Broadcast(*grid, answer);
    std::vector<uint8_t> limits = AnswerHeader(519, GetRequestSerial(), grid->GetRequesterKey());
    limits.resize(40);
    Broadcast(*grid, limits);
    EXPECT_EQ(grid->GetRowCount() - grid->GetFixedRowCount(), 18);
    SCOPED_TRACE(SaveWindowPng(header, "value-rows.png"));
    header.DestroyWindow();
}

TEST_F(PanelPicturesTest, FinanceRows)
{
    FinanceBlock block{};
    block.values[2] = 1865347.0f;   // 总股本, ten thousands
    block.values[8] = 1465000.0f;   // 流通A股
    block.values[11] = 412000000.0f;   // 总资产, thousands
    block.values[38] = 3.26f;          // 净资收益率%
    block.values[34] = 0.43f;          // 每股收益
    ReplaceFinanceTable({{"600000", block}});
    CDefFinance header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderFinance));
    header.MoveWindow(0, 0, 220, 760, FALSE);
    header.GetGrid(PanelStock(kPanelShanghai, "600000"));
    SCOPED_TRACE(SaveWindowPng(header, "finance-rows.png"));
    ReplaceFinanceTable({});
    header.DestroyWindow();
}

}  // namespace
