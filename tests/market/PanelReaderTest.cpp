// The fixture's answers to the right-hand panel's own requests, read by the
// panel's own windows: the order book of a Hong Kong and of a futures
// security, the big orders of a market within the user's band, and the
// queues of a Hong Kong broker's seats.
#include "DefRightBase.h"
#include "DlgBrokerList.h"
#include "GridBuySellOrder.h"
#include "GridMassData.h"
#include "GridSettings.h"
#include "GridTableKeys.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <BrokerTable.h>
#include <MarketAnswers.h>
#include <SyntheticMarket.h>

#include <StockManager.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <algorithm>
#include <memory>

namespace {

// Sends requests built by the panel's windows on a round trip: a test brings a window into the
// wanted state, takes the request it makes, has FixtureAnswer reply, and broadcasts the reply back
// to the window. What the window then lists is compared with counts read straight from the request
// or answer bytes. PanelReader registers the markets anew before each test and takes its futures
// contract from this same market, so the code asked for is one the fixture knows. The market is
// built on the first call and shared by the tests.
const kxtest::SyntheticMarket& Market()
{
    static const kxtest::SyntheticMarket market({.seed = 17, .securities = 600, .tradingDate = kPanelTradingDate});
    return market;
}

// The fixture's answer to a request, as the panel receives it.
std::vector<uint8_t> FixtureAnswer(const std::vector<uint8_t>& request, int minute)
{
    // The view only points at the request's bytes, which is enough because the answer is complete
    // before the call returns.
    const std::string answer = kxtest::MarketAnswers(Market()).Answer(
        std::string_view(reinterpret_cast<const char*>(request.data()), request.size()), minute);
    return std::vector<uint8_t>(answer.begin(), answer.end());
}

// Replaces the registered markets after the base set-up. It needs at least one futures security in
// Market(), as the search result is used directly.
class PanelReader : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The panel's markets again, with the fixture's own futures contract.
        const kxtest::SyntheticSecurity& contract = *std::find_if(
            Market().Securities().begin(), Market().Securities().end(),
            [](const kxtest::SyntheticSecurity& security) { return security.kind == kxtest::SecurityKind::Futures; });
        // Clears the registry before the three markets are added, so stock pointers must be looked
        // up after this point, as futures is below.
        ReleaseAllMarkets();
        RegisterDetailMarket({{kPanelShanghai, "600000", "蒲帆银行", 1000}});
        RegisterDetailMarket({{kPanelHongKong, "00005", "恒峰控股", 1000}});
        RegisterDetailMarket({{kPanelFutures, contract.code.GetCodeString(), contract.name, contract.prevClose}});
        futures = PanelStock(kPanelFutures, contract.code.GetCodeString());
    }
    // Set anew by SetUp for each test; the order book test checks it for null before use.
    StockCodeInfo* futures = nullptr;
};

TEST_F(PanelReader, TheOrderBookGridListsTheFixturesSnapshotsOfEachClass)
{
    CDefBuySellOrder header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderOrderBook));
    header.MoveWindow(0, 0, 300, 40 + 9 * CGridBuySellOrder::kRowHeight, FALSE);
    // The header holds its grid by a base type, so a null here means that kHeaderOrderBook
    // produced some other grid.
    auto* grid = dynamic_cast<CGridBuySellOrder*>(header.m_pGrid.get());
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(futures, nullptr);
    for (StockCodeInfo* stock : {PanelStock(kPanelHongKong, "00005"), futures}) {
        SCOPED_TRACE(stock->code.GetCodeString());
        // The panel's own request, through "QUOR_PARENT_MSG" as its view asks.
        header.GetGrid(stock);
        // The message carries pointers to these locals. That works because SendMessage returns
        // only after the handler has run; by then length holds the packet's size.
        int serial = AdvanceRequestSerial(1);
        int16_t length = 0;
        ParentNotifyInfo info;
        info.code = kHeaderOrderBook;
        info.serial = &serial;
        info.length = &length;
        info.stock = stock;
        // The handler returns the packet as a message result, and from here on the unique_ptr owns
        // it and frees it as an array.
        std::unique_ptr<uint8_t[]> packet(reinterpret_cast<uint8_t*>(
            header.SendMessage(g_msgQuorParentMsg, kHeaderOrderBook, reinterpret_cast<LPARAM>(&info))));
        ASSERT_TRUE(packet);
        const std::vector<uint8_t> request(packet.get(), packet.get() + length);
        // The request states at offset 30 how many snapshots it wants, and that number is the row
        // count expected after the answer.
        const uint16_t wanted = Get<uint16_t>(request, 30);

        Broadcast(*grid, FixtureAnswer(request, 60));
        ASSERT_EQ(grid->GetRowCount() - grid->GetFixedRowCount(), int(wanted)) << "one row a snapshot";
        const std::vector<std::string> lines = Lines(grid->GetItemText(grid->GetRowCount() - 1, 1));
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[1][0], '?') << "the level's ask volume";
        // The first character is a marker, so the number is parsed from the second one on.
        EXPECT_GT(std::stoi(lines[1].substr(1)), 0);
    }
    header.DestroyWindow();
}

TEST_F(PanelReader, TheBigOrderGridListsTheFixturesOrdersWithinTheBand)
{
    // Bounds are in hundreds of hands: 4 lets an order of 400 in, and 8 keeps one of 800 out. They
    // are written before the grid exists, so it finds them whenever it reads the profile.
    gridsettings::WriteProfileInt("UserData", "MassClassBegin", 4);
    gridsettings::WriteProfileInt("UserData", "MassClassEnd", 8);
    CGridMassData grid;
    CreateGridIn(grid, host, 400, 300);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    grid.ApplyTableState(state);
    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    int length = 0;
    PacketBuffer packet = grid.BuildDataRequest(&stock, AdvanceRequestSerial(1), &length, true);
    ASSERT_TRUE(packet);
    const std::vector<uint8_t> answer = FixtureAnswer(std::vector<uint8_t>(packet.get(), packet.get() + length), 120);

    // The band is 400 to 799 hands.
    const int32_t count = Get<int32_t>(answer, 144);
    size_t inBand = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Orders are 24 bytes each from offset 148, with the hands at 16 within an order; for i =
        // 2 that is 148 + 48 + 16 = 212.
        const int32_t hands = Get<int32_t>(answer, 148 + 24 * size_t(i) + 16);
        inBand += hands >= 400 && hands < 800;
    }
    // Without an order in the band, the comparison below would also hold for a grid that read
    // nothing.
    ASSERT_GT(inBand, 0u);
    Broadcast(grid, answer);
    EXPECT_EQ(grid.Records().size(), inBand);
    grid.DestroyWindow();
}

TEST_F(PanelReader, TheBrokerDialogListsTheQueuesOfEverySeat)
{
    const std::string file = kx::GetProgramFolder() + "fixture_broker_seats.ini";
    // CS0 and CE0 bound the broker's seats, both ends included: 1234 to 1236 makes the three seats
    // counted in the request below.
    const std::pair<const char*, const char*> details[] = {{"NC0", "甲证券"}, {"NE0", "Alpha"}, {"CS0", "1234"},
                                                           {"CE0", "1236"}};
    WritePrivateProfileString("BROKER", "NUM", "1", file.c_str());
    for (const auto& [key, value] : details)
        WritePrivateProfileString("DETAIL", key, value, file.c_str());
    // Empties the table first, so that the seats looked up come from this file alone.
    ReleaseBrokerTable(false);
    ASSERT_EQ(LoadBrokerTable(file), 1);
    auto* dialog = new CDlgBrokerList(&host);  // deletes itself with its window
    CDlgBrokerList::InstanceSlot() = dialog;
    ASSERT_EQ(dialog->OpenSeat("1235", FALSE), 1);
    // "All": the broker's three seats in one request.
    dialog->m_seatList.SetCurSel(0);
    // SetCurSel changes the selection without notifying the parent, so the LBN_SELCHANGE a click
    // would cause is sent by hand.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10317, LBN_SELCHANGE), LPARAM(dialog->m_seatList.GetSafeHwnd().id));
    ASSERT_FALSE(sent.empty());
    ASSERT_EQ(Get<uint16_t>(sent.back().bytes, 16), 3);
    const std::vector<uint8_t> answer = FixtureAnswer(sent.back().bytes, 0);

    int buy = 0, sell = 0;
    // Seats follow the count at 16. Each takes 8 bytes, with its entry count at 4, and then 12
    // bytes an entry, whose byte 8 is nonzero for a buyer. A seat with 2 entries at 20 ends at 20
    // + 8 + 24 = 52.
    size_t at = 20;
    for (int32_t seat = 0; seat < Get<int32_t>(answer, 16); ++seat) {
        const int32_t entries = Get<int32_t>(answer, at + 4);
        for (int32_t e = 0; e < entries; ++e)
            (answer[at + 8 + 12 * size_t(e) + 8] ? buy : sell) += 1;
        at += 8 + 12 * size_t(entries);
    }
    // Ending exactly at the answer's size shows that the walk used the right lengths, so the two
    // tallies can be relied on below.
    ASSERT_EQ(at, answer.size());
    Broadcast(*dialog, answer);
    EXPECT_EQ(dialog->m_buyList.GetItemCount(), buy);
    EXPECT_EQ(dialog->m_sellList.GetItemCount(), sell);
    EXPECT_GT(buy + sell, 8);
    // The dialog is gone after this call, so its lists have to be read before it.
    dialog->DestroyWindow();
    ReleaseBrokerTable(true);
    kx::DeleteFilePath(file);
}

}  // namespace
