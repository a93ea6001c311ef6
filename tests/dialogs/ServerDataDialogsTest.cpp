// The day-bar correction dialog and the back-office menu.
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "UpdatePanHouData.h"

#include <BarServices.h>
#include <ExchangeRecords.h>
#include <RegisteredMessages.h>
#include <StockManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the record's raw memory as a string, so a comparison covers the field order and the
// trailing zero bytes too.
std::string Bytes(const DayRecord& record) { return std::string(reinterpret_cast<const char*>(&record), sizeof record); }

TEST(DayBarCorrectionTest, TypedTextsBecomeTheFortyByteRecord)
{
    // The typed texts have volume before amount, while the record stores amount first. Prices are
    // multiplied by the unit and cut: 10.0059 * 1000 gives 10005. The amount 123456.9 is divided
    // by 1000 and cut to 123.
    const DayRecord record =
        BuildCorrectionDayRecord({"20060412", "10.0059", "10.5", "9.9999", "10.2", "98765432.1", "123456.9"}, 1000);
    // date, open, high, low, close, amount / 1000, volume, twelve zero bytes
    const std::string expected("\xFC\x18\x32\x01" "\x15\x27\0\0" "\x04\x29\0\0" "\x0F\x27\0\0" "\xD8\x27\0\0"
                               "\x7B\0\0\0" "\x78\x0A\xE3\x05" "\0\0\0\0\0\0\0\0\0\0\0\0",
                               40);
    EXPECT_EQ(Bytes(record), expected);

    // The unit changes from case to case to show that it scales the prices alone: 12.349 at 100
    // gives 1234 and -1.5 at 10 gives -15, while the amount is divided by 1000 in all three.
    struct Case {
        DayBarTexts texts;
        int unit;
        int32_t open, amount;
        uint32_t volume;
    } cases[] = {
        {{"", "12.349", "", "", "", "", "999.99"}, 100, 1234, 0, 0},      // truncated; amount under 1000
        {{"x", "abc", "", "", "", "12abc", "1000"}, 1000, 0, 1, 12},      // no number reads as 0
        {{"", "-1.5", "", "", "", "", "-2500"}, 10, -15, -2, 0},          // towards zero, not down
    };
    for (const Case& c : cases) {
        const DayRecord got = BuildCorrectionDayRecord(c.texts, c.unit);
        EXPECT_EQ(got.open, c.open) << c.texts.open;
        EXPECT_EQ(got.amount, c.amount) << c.texts.amount;
        EXPECT_EQ(got.volume, c.volume) << c.texts.volume;
    }
}

// Stands in for the real receiver of corrected bars and keeps what it is given. The records are
// copied out of the caller's array, so a test can look at them after the call has returned.
struct RecordingSubmitter : DayRecordSubmitter {
    struct Call {
        int periodKind;
        StockCode code;
        std::vector<DayRecord> records;
    };
    void SubmitDayRecords(int periodKind, const StockCode& code, const DayRecord* records, int count) override
    {
        calls.push_back({periodKind, code, std::vector<DayRecord>(records, records + count)});
    }
    std::vector<Call> calls;
};

class DayBarCorrectionWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ReleaseAllMarkets();
        auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
        market->subMarketCount = 1;
        market->subMarkets[0].marketType = MarketType::Shanghai;
        // The dialog's prices are expected in this unit, so a typed open of 10.0059 is sent as
        // 10005.
        market->subMarkets[0].priceUnit = 1000;
        // The list needs room for the stock before its entry can be fetched and filled in.
        ASSERT_TRUE(market->ResizeStockList(1));
        StockCodeInfo* stock = market->GetMarketStock(0);
        stock->code = StockCode{MarketType::Shanghai, {'6', '0', '0', '0', '0', '0'}};
        std::strcpy(stock->name, "蒲帆银行");
        market->AddStockToIndexes("600000", "蒲帆银行", "PFYH", 0);
        market->SetStockCount(1);
        // The code is copied while the market is still owned here. The next line moves the market
        // away.
        code = stock->code;
        AddMarketInfo(std::move(market));
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 800, 600)));
        // No delete follows because the dialog manages its own life. It stores its address in the
        // dialog member when it is created and sets that to null when it closes, which TearDown
        // relies on.
        new CUpdatePanHouData(&submitter, &dialog, 110, &owner);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override
    {
        if (dialog)
            dialog->DestroyWindow();
        owner.DestroyWindow();
        ReleaseAllMarkets();
    }
    std::string Text(UINT id)
    {
        std::string text;
        dialog->GetDlgItemText(int(id), text);
        return text;
    }
    // Sends the command straight to the dialog. Unlike a mouse click, this does not move the focus
    // to the button, so a focus change seen afterwards is the dialog's own doing.
    void Press(UINT id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    kxtest::LoggingWnd owner;
    RecordingSubmitter submitter;
    CUpdatePanHouData* dialog = nullptr;
    StockCode code{};
};

// Walks through one correction: refused without a security, sent with one, cleared, offered an
// unknown code and closed. The texts typed at the start are the ones sent later, so the refused
// attempt must leave them alone.
TEST_F(DayBarCorrectionWindowTest, ChosenSecuritySendsOneRecordAndClearingKeepsIt)
{
    const UINT fields[] = {10132, 1158, 1159, 1160, 1161, 1162, 1163};
    const char* const typed[] = {"20060412", "10.0059", "10.5", "9.9999", "10.2", "98765432.1", "123456.9"};
    for (size_t i = 0; i < std::size(fields); ++i)
        dialog->SetDlgItemText(int(fields[i]), typed[i]);

    // The focus starts in another field, so its arrival in the code edit can be seen.
    dialog->GetDlgItem(1158)->SetFocus();
    Press(1017);  // no security yet: only the focus moves
    EXPECT_TRUE(submitter.calls.empty());
    ASSERT_NE(CWnd::GetFocus(), nullptr);
    EXPECT_EQ(CWnd::GetFocus()->m_hWnd, dialog->m_codeEdit.m_hWnd);

    DragDataRecord drag;
    drag.stock = code;
    EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drag)), 1);
    EXPECT_EQ(Text(10036), "600000-蒲帆银行");
    dialogtest::SaveWindowPicture(dialog->m_hWnd, "day-bar-correction.png");

    Press(1017);
    ASSERT_EQ(submitter.calls.size(), 1u);
    EXPECT_EQ(submitter.calls[0].periodKind, 110);
    EXPECT_EQ(submitter.calls[0].code, code);
    ASSERT_EQ(submitter.calls[0].records.size(), 1u);
    const DayRecord sent = submitter.calls[0].records[0];
    EXPECT_EQ(sent.date, 20060412);
    EXPECT_EQ(sent.open, 10005);
    EXPECT_EQ(sent.low, 9999);
    EXPECT_EQ(sent.amount, 123);
    EXPECT_EQ(sent.volume, 98765432u);

    // Button 1016 empties the seven typed fields but keeps the chosen security, so the next bar of
    // the same stock can be entered directly.
    Press(1016);
    for (UINT id : fields)
        EXPECT_EQ(Text(id), "") << id;
    EXPECT_EQ(Text(10036), "600000-蒲帆银行");

    StockCode unknown = code;
    // Makes 600009, which is not in the test market. The message then returns 0 and the security
    // shown before stays.
    unknown.code[5] = '9';
    drag.stock = unknown;
    EXPECT_EQ(dialog->SendMessage(g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&drag)), 0);
    EXPECT_EQ(Text(10036), "600000-蒲帆银行");

    Press(IDCANCEL);
    EXPECT_EQ(dialog, nullptr);
}

// The code edit passes a digit on but not a blank, and the open price field passes nothing on.
// Just one offer may therefore reach the frame.
TEST_F(DayBarCorrectionWindowTest, KeysInTheCodeEditGoToTheKeyboardWizardExceptTheBlank)
{
    dialogtest::KeyboardWizardFrame frame;
    const auto offer = [&](HWND target, UINT key) { return dialogtest::OfferTypedKey(*dialog, target, key); };
    EXPECT_TRUE(offer(dialog->m_codeEdit.m_hWnd, '6'));
    EXPECT_FALSE(offer(dialog->m_codeEdit.m_hWnd, ' '));
    EXPECT_FALSE(offer(dialog->GetDlgItem(1158)->m_hWnd, '6'));
    ASSERT_EQ(frame.offered.size(), 1u);
    EXPECT_EQ(frame.offered[0].first, dialog);
    EXPECT_EQ(frame.offered[0].second, UINT('6'));
}

TEST(ServerManagerTest, ButtonsDoNothingAndOnlyCancelCloses)
{
    kxtest::LoggingWnd owner;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 800, 600)));
    CSrvManager manager(&owner);
    ASSERT_TRUE(manager.Create(10198, &owner));
    // The message is answered with 1 even though it carries no data.
    EXPECT_EQ(manager.SendMessage(g_msgQuorCommData, 0, 0), 1);
    // IDOK is among the ids because a dialog's default handling of it would close the window. Here
    // the window has to survive that too, and the test destroys it itself at the end.
    for (UINT id : {10068u, 28694u, 28860u, 10352u, UINT(IDOK)}) {
        manager.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        EXPECT_TRUE(::IsWindow(manager.m_hWnd)) << id;
    }
    dialogtest::SaveWindowPicture(manager.m_hWnd, "server-manager.png");
    manager.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
