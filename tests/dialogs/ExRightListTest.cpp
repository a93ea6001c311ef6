// The ex-rights data window: the security's events as listed rows, modally
// or as the one modeless "高级复权" window that follows the security shown.
#include "DlgExRightList.h"
#include "ModalLoopDriver.h"

#include <ExRights.h>
#include <MarketRecords.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The code must have at least six characters, as exactly six are copied. A long name is cut to
// leave the last byte of the field for the terminator.
StockCodeInfo Stock(const char* code, const char* name)
{
    StockCodeInfo stock;
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, code, 6);
    std::strncpy(stock.name, name, sizeof stock.name - 1);
    return stock;
}

std::string Caption(const CWnd& window)
{
    std::string text;
    window.GetWindowText(text);
    return text;
}

std::vector<std::string> Row(CListCtrl& list, int row)
{
    std::vector<std::string> texts;
    for (int column = 0; column < 5; ++column)
        texts.push_back(list.GetItemText(row, column));
    return texts;
}

class ExRightList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only 600000 has events, which makes any other code a security without rows.
        ReplaceExRightTable({{"600000",
                              {MakeExRightRecord(20230615, 0.3f, 0.1f, 5.0f, 0.25f),
                               MakeExRightRecord(20240620, 0, 0, 0, 0.5f)}}});
    }
    void TearDown() override
    {
        // The window is closed and given time to go before the table it lists is cleared.
        CloseExRightsWindow();
        KxPumpMessagesFor(20);
        ClearExRightData(true);
    }
};

TEST_F(ExRightList, TheModalDialogListsTheSecuritysEvents)
{
    const StockCodeInfo stock = Stock("600000", "蒲帆银行");
    std::vector<std::vector<std::string>> rows;
    std::string caption;
    CDlgExRightList dialog(nullptr, CDlgExRightList::kModal);
    dialog.LoadStock(&stock);
    // DoModal blocks, so the driver has to exist before it. Once the dialog is visible, the
    // driver's second function runs inside the modal loop; it copies rows and caption out, as the
    // window is gone when DoModal returns, and then cancels to end the loop.
    kxtest::ModalLoopDriver read([&] { return dialog.m_hWnd && dialog.IsWindowVisible(); },
                                 [&] {
                                     for (int row = 0; row < dialog.List().GetItemCount(); ++row)
                                         rows.push_back(Row(dialog.List(), row));
                                     caption = Caption(dialog);
                                     dialog.SendMessage(WM_COMMAND, IDCANCEL);
                                 });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The third value is shown with two decimals and the other three with three; zeros are written
    // out, not left blank.
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"20230615", "0.300", "0.100", "5.00", "0.250"},
                                                          {"20240620", "0.000", "0.000", "0.00", "0.500"}}));
    EXPECT_EQ(caption, "财务/除权数据 - 蒲帆银行 600000");
}

TEST_F(ExRightList, OneModelessWindowFollowsTheSecurityAndGoesWhenClosed)
{
    const StockCodeInfo first = Stock("600000", "蒲帆银行");
    const StockCodeInfo second = Stock("600001", "邯郸钢铁");
    CDlgExRightList* window = ShowExRightsWindow(&first);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(window->List().GetItemCount(), 2);
    // The modeless window uses a caption prefix of its own, then name and code as in the modal
    // one.
    EXPECT_EQ(Caption(*window), "高级复权 - 蒲帆银行 600000");

    // A security without events: the same window, emptied.
    EXPECT_EQ(ShowExRightsWindow(&second), window);
    EXPECT_EQ(window->List().GetItemCount(), 0);
    EXPECT_EQ(window->GetCode().GetCodeString(), "600001");

    window->SendMessage(WM_COMMAND, IDCANCEL);
    // The check that follows needs the close to be complete, so pending messages are run first.
    KxPumpMessagesFor(20);
    EXPECT_EQ(FindExRightsWindow(), nullptr) << "the closed window is still known";
}

}  // namespace
