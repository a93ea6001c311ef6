// The big-order grid, its header and its band dialogs.
#include "DefMassData.h"
#include "DlgMassData.h"
#include "GridMassData.h"
#include "GridSettings.h"
#include "PanelTestSupport.h"
#include "RequestBatch.h"

#include <GridHost.h>
#include <GridTableKeys.h>
#include <KxView.h>
#include <StockManager.h>

#include <cstring>

namespace {

MassDataEntry Order(int32_t minute, const StockCode& code, int32_t price, int32_t hands, int32_t trades)
{
    return MassDataEntry{minute, code, price, hands, trades};
}

class MassDataTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        gridsettings::WriteProfileInt("UserData", "MassClassBegin", 4);
        gridsettings::WriteProfileInt("UserData", "MassClassEnd", 8);
        recorder = std::make_unique<RequestRecorder>(&host);
        currentStock = PanelStock(kPanelShanghai, "600000");
    }
    void TearDown() override
    {
        recorder.reset();
        PanelTest::TearDown();
    }

    static std::vector<uint8_t> MassAnswer(CGridMassData& grid, const std::vector<MassDataEntry>& entries)
    {
        std::vector<uint8_t> packet = AnswerHeader(2305, GetRequestSerial(), grid.GetRequesterKey());
        for (size_t i = 16; i < 144; ++i)
            Put<uint8_t>(packet, i, static_cast<uint8_t>(i));
        Put<int32_t>(packet, 144, static_cast<int32_t>(entries.size()));
        for (const MassDataEntry& entry : entries)
            Put<MassDataEntry>(packet, packet.size(), entry);
        return packet;
    }

    static std::vector<uint8_t> MassPush(const std::vector<PushedMassEntry>& entries)
    {
        std::vector<uint8_t> packet = AnswerHeader(0x0A01, 0, 0);
        Put<uint32_t>(packet, 4, 0x0A01);
        Put<int16_t>(packet, 16, static_cast<int16_t>(entries.size()));
        packet.resize(18);
        for (const PushedMassEntry& entry : entries)
            Put<PushedMassEntry>(packet, packet.size(), entry);
        return packet;
    }

    static std::vector<std::string> Column(CGridMassData& grid, int field)
    {
        std::vector<std::string> texts;
        const int col = grid.FindColumnById(field);
        for (int row = grid.GetFixedRowCount(); col >= 0 && row < grid.GetRowCount(); ++row)
            texts.push_back(grid.GetItemText(row, col));
        return texts;
    }

    std::unique_ptr<RequestRecorder> recorder;
};

TEST_F(MassDataTest, RequestBytesOncePerMarket)
{
    CDefMassData header;
    ASSERT_TRUE(header.CreateHeader(&host, kHeaderMassData));
    CGridMassData* grid = header.MassGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(header.BandText(), " >= 400手 < 800手的大单");

    StockCodeInfo* stock = PanelStock(kPanelShanghai, "600000");
    int length = 0;
    PacketBuffer packet = grid->BuildDataRequest(&stock, 7, &length, false);
    ASSERT_TRUE(packet);
    ASSERT_EQ(length, 164);
    std::vector<uint8_t> expected(164, 0);
    Put<uint16_t>(expected, 0, 2305);
    Put<uint8_t>(expected, 2, 7);
    Put<uint32_t>(expected, 4, grid->GetRequesterKey());
    Put<StockCode>(expected, 8, stock->code);
    Put<uint16_t>(expected, 16, 18);
    Put<int16_t>(expected, 20, 4);
    Put<int16_t>(expected, 22, 8);
    Put<int32_t>(expected, 152, 1);
    Put<uint16_t>(expected, 156, kPanelShanghai);
    EXPECT_EQ(std::vector<uint8_t>(packet.get(), packet.get() + length), expected);

    // The same market stands unless forced; another market asks again.
    StockCodeInfo* other = PanelStock(kPanelShanghai, "600004");
    EXPECT_FALSE(grid->BuildDataRequest(&other, 8, &length, false));
    EXPECT_EQ(length, 0);
    EXPECT_TRUE(grid->BuildDataRequest(&other, 8, &length, true));
    StockCodeInfo* hongKong = PanelStock(kPanelHongKong, "00005");
    EXPECT_TRUE(grid->BuildDataRequest(&hongKong, 9, &length, false));
    header.DestroyWindow();
}

TEST_F(MassDataTest, AnswerListsTheBand)
{
    CGridMassData grid;
    CreateGridIn(grid, host, 400, 300);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    grid.ApplyTableState(state);
    const StockCode code = CodeOf(kPanelShanghai, "600000");
    Broadcast(grid, MassAnswer(grid, {Order(1, code, 1010, 399, 3), Order(2, code, 1010, 400, 0),
                                      Order(3, code, 990, 799, 999999), Order(4, code, 1000, 800, 2),
                                      Order(5, code, 1000, 450, 7)}));
    EXPECT_EQ(grid.Records().size(), 3u);
    std::vector<int> fields;
    for (int col = 0; col < grid.GetColumnCount(); ++col)
        fields.push_back(grid.GetColumnFieldId(col));
    EXPECT_EQ(fields, (std::vector<int>{11000, 10047, 10049, 10052, 11006})) << "时间 first";
    EXPECT_EQ(Column(grid, 11000), (std::vector<std::string>{"09:32", "09:33", "09:35"}));
    EXPECT_EQ(Column(grid, 10052), (std::vector<std::string>{"+400", "+799", "+450"}));
    EXPECT_EQ(Column(grid, 11006), (std::vector<std::string>{"", "", "+7"}));
    EXPECT_EQ(Column(grid, 10049)[1], "-9.90");
    EXPECT_EQ(grid.m_massSettings.answer[0], 16);
    EXPECT_EQ(grid.m_massSettings.answer[127], 143);

    // A count beyond the envelope is dropped.
    std::vector<uint8_t> cut = MassAnswer(grid, {Order(6, code, 1000, 500, 1)});
    Put<int32_t>(cut, 144, 5);
    Broadcast(grid, cut);
    EXPECT_EQ(grid.Records().size(), 3u);

    // Pushed shares count in hands of 100.
    PushedMassEntry pushed{code, {}, 9, 1020, 40000};
    PushedMassEntry below = pushed;
    below.shares = 39999;
    Broadcast(grid, MassPush({pushed, below}));
    ASSERT_EQ(grid.Records().size(), 4u);
    EXPECT_EQ(Column(grid, 10052).back(), "+400");
    grid.DestroyWindow();
}

// Enter on a big order shows its security: a panel linked to its page has
// that page show it; elsewhere the current page view shows it.
TEST_F(MassDataTest, EnterShowsTheOrderOnTheLinkedPage)
{
    struct PageView : CWnd, CKxView {
    } linkedPage;
    linkedPage.SetViewFlags(kViewPanelLinked, false);
    CWnd* hostView = nullptr;
    GetGridHostHooks().parentCutPage = [&](CWnd*) { return hostView; };
    std::vector<std::string> shownBy;
    TableKeyHooks& keys = GetTableKeyHooks();
    keys.showInLinkedHost = [&](CWnd* host, const StockCodeInfo* stock) {
        EXPECT_EQ(host, static_cast<CWnd*>(&linkedPage));
        shownBy.push_back("page:" + stock->code.GetCodeString());
    };
    keys.showStockInFrame = [&](CWnd*, const StockCodeInfo* stock, const std::vector<StockCodeInfo*>*, int open) {
        shownBy.push_back("view:" + stock->code.GetCodeString() + ":" + std::to_string(open));
    };

    CGridMassData grid;
    CreateGridIn(grid, host, 400, 300);
    TableStateInfo state;
    state.flags = TableStateInfo::kNewColumnSet;
    grid.ApplyTableState(state);
    Broadcast(grid, MassAnswer(grid, {Order(1, CodeOf(kPanelShanghai, "600004"), 1010, 500, 3)}));
    grid.SetFocusCell(grid.GetFixedRowCount(), 0);
    for (CWnd* view : {static_cast<CWnd*>(nullptr), static_cast<CWnd*>(&linkedPage)}) {
        hostView = view;
        grid.SendMessage(WM_LBUTTONDBLCLK, kKeyOpenFromKeyboard, 0);
    }
    EXPECT_EQ(shownBy, (std::vector<std::string>{"view:600004:1", "page:600004"}));
    grid.DestroyWindow();
    GetGridHostHooks().parentCutPage = nullptr;
    keys.showInLinkedHost = nullptr;
    keys.showStockInFrame = nullptr;
}

TEST_F(MassDataTest, RefreshTimerRequestsOnceAndNotWhileHidden)
{
    for (const bool visible : {true, false}) {
        CGridMassData grid;
        CreateGridIn(grid, host, 400, 300);
        ASSERT_NE(grid.m_timerId, 0u);
        grid.ShowWindow(visible ? SW_SHOW : SW_HIDE);
        const size_t before = recorder->sends.size();
        grid.SendMessage(WM_TIMER, grid.m_timerId, 0);
        EXPECT_EQ(grid.m_timerId, 0u);
        EXPECT_EQ(recorder->sends.size() - before, visible ? 1u : 0u);
        grid.SendMessage(WM_TIMER, reinterpret_cast<UINT_PTR>(&grid), 0);
        EXPECT_EQ(recorder->sends.size() - before, visible ? 1u : 0u);
        grid.DestroyWindow();
    }
}

TEST(MassBandTest, RefusalsAndAcceptedBands)
{
    const char* range = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
    const char* order = "您设置的区间不是有效区间，右区间必须大于左区间！";
    struct Case {
        int lower;
        int upper;
        const char* refusal;
    };
    const Case cases[] = {{3, 10, range}, {4, 30001, range}, {10, 10, order}, {12, 5, order}, {4, 30000, nullptr},
                          {4, 8, nullptr}};
    for (const Case& c : cases) {
        const char* refusal = MassBandRefusal(c.lower, c.upper);
        EXPECT_STREQ(refusal ? refusal : "", c.refusal ? c.refusal : "") << c.lower << " " << c.upper;
    }
}

TEST_F(MassDataTest, DialogAppliesOnlyAChangedBand)
{
    CQuorBaseDialog* instance = nullptr;
    auto* dialog = new CDlgMassData(&host, &instance);
    instance = dialog;
    ASSERT_TRUE(dialog->CreateModeless());
    const size_t opened = recorder->sends.size();
    EXPECT_EQ(dialog->GetDlgItemInt(10266), 4u);
    EXPECT_EQ(dialog->GetDlgItemInt(10267), 8u);
    dialog->OnApply();
    EXPECT_EQ(recorder->sends.size(), opened);
    dialog->SetDlgItemInt(10266, 5);
    dialog->OnApply();
    EXPECT_EQ(recorder->sends.size(), opened + 1);
    EXPECT_EQ(dialog->m_grid.m_massSettings.begin, 5);
    EXPECT_EQ(gridsettings::ReadProfileInt("UserData", "MassClassBegin", 0), 5);

    // A resized dialog is shaped to its new size.
    dialog->SetWindowPos(nullptr, 0, 0, 430, 320, SWP_NOMOVE | SWP_NOZORDER);
    CRgn region;
    region.CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(dialog->GetWindowRgn(region), 0);
    CRect box;
    region.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 430, 320));
    dialog->DestroyWindow();
    EXPECT_EQ(instance, nullptr);
}

}  // namespace
