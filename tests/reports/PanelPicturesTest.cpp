// Pictures of the right-panel windows as a trader sees them, with the
// colours that carry their meaning checked.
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
    // Paints the window as shown and saves it.
    static std::string Save(CWnd& window, const std::string& name)
    {
        window.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        KxPumpPendingMessages();
        return SaveWindowPng(window, name);
    }
};

std::vector<BuySellOrderEntry> TradingSnapshots()
{
    std::vector<BuySellOrderEntry> entries;
    uint32_t total = 0;
    for (int i = 0; i < 6; ++i) {
        const int32_t price = 1000 + (i % 4) - 1;
        total += 100u * static_cast<uint32_t>(3 + i * 7 % 11);
        BuySellOrderEntry entry = Snapshot(static_cast<int16_t>(20 + i * 3), price, total);
        if (i % 2)
            entry.bid[0].price = price;
        entries.push_back(entry);
    }
    return entries;
}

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
    const std::string png = Save(header, "order-book.png");
    SCOPED_TRACE(png);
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
    SCOPED_TRACE(Save(header, "value-rows.png"));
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
    SCOPED_TRACE(Save(header, "finance-rows.png"));
    ReplaceFinanceTable({});
    header.DestroyWindow();
}

TEST_F(PanelPicturesTest, BigOrders)
{
    gridsettings::WriteProfileInt("UserData", "MassClassBegin", 4);
    gridsettings::WriteProfileInt("UserData", "MassClassEnd", 8);
    CDefMassData header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderMassData));
    header.MoveWindow(0, 0, 300, 220, FALSE);
    CGridMassData* grid = header.MassGrid();
    std::vector<uint8_t> answer = AnswerHeader(2305, GetRequestSerial(), grid->GetRequesterKey());
    const StockCode codes[] = {CodeOf(kPanelShanghai, "600000"), CodeOf(kPanelShanghai, "600004")};
    const MassDataEntry entries[] = {{3, codes[0], 1012, 420, 12}, {8, codes[1], 985, 615, 4}, {15, codes[0], 1009, 780, 31},
                                     {21, codes[1], 1000, 505, 0}};
    Put<int32_t>(answer, 144, static_cast<int32_t>(std::size(entries)));
    for (const MassDataEntry& entry : entries)
        Put<MassDataEntry>(answer, answer.size(), entry);
    Broadcast(*grid, answer);
    EXPECT_EQ(grid->Records().size(), 4u);
    SCOPED_TRACE(Save(header, "big-orders.png"));
    header.DestroyWindow();
}

TEST_F(PanelPicturesTest, BrokerSeats)
{
    const std::string file = kx::GetProgramFolder() + "broker_picture.ini";
    WritePrivateProfileString("BROKER", "NUM", "1", file.c_str());
    const std::pair<const char*, const char*> details[] = {
        {"NC0", "甲证券"}, {"NE0", "Alpha Securities"}, {"CS0", "1234"}, {"CE0", "1236"}};
    for (const auto& [key, value] : details)
        WritePrivateProfileString("DETAIL", key, value, file.c_str());
    ReleaseBrokerTable(false);
    ASSERT_EQ(LoadBrokerTable(file), 1);
    auto* dialog = new CDlgBrokerList(&host);
    CDlgBrokerList::InstanceSlot() = dialog;
    dialog->MoveWindow(0, 0, 760, 360, TRUE);
    ASSERT_EQ(dialog->OpenSeat("1235", FALSE), 1);
    dialog->ShowWindow(SW_SHOW);
    std::vector<uint8_t> answer = AnswerHeader(2053, 0, Get<uint32_t>(sent.back().bytes, 4));
    Put<int32_t>(answer, 16, 1);
    answer.resize(20);
    std::vector<uint8_t> block(8 + 3 * 12, 0);
    std::memcpy(block.data(), "1235", 4);
    Put<int32_t>(block, 4, 3);
    const std::tuple<const char*, uint8_t, uint8_t, uint8_t> rows[] = {
        {"600000", 1, 1, 3}, {"600004", 0, 2, 1}, {"600000", 0, 4, 2}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        Put<StockCode>(block, 8 + 12 * i, CodeOf(kPanelShanghai, std::get<0>(rows[i])));
        Put<uint8_t>(block, 8 + 12 * i + 8, std::get<1>(rows[i]));
        Put<uint8_t>(block, 8 + 12 * i + 9, std::get<2>(rows[i]));
        Put<uint8_t>(block, 8 + 12 * i + 10, std::get<3>(rows[i]));
    }
    answer.insert(answer.end(), block.begin(), block.end());
    Broadcast(*dialog, answer);
    EXPECT_EQ(dialog->m_buyList.GetItemCount(), 1);
    EXPECT_EQ(dialog->m_sellList.GetItemCount(), 2);
    SCOPED_TRACE(Save(*dialog, "broker-seats.png"));
    dialog->DestroyWindow();
    EXPECT_EQ(CDlgBrokerList::Instance(), nullptr);
    ReleaseBrokerTable(true);
}

}  // namespace
