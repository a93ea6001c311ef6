/*
 * Drives a live period dialog with the messages a user's clicks would send, and checks which
 * default period it reports and when OK closes it. Each test starts from a dialog that was just
 * created, reset and shown. Ticking a period's check box takes that period out of the default
 * list, and OK is refused while the list has no selection. The dialog is not run modally, so its
 * visibility tells a refused OK from an accepted one.
 */
#include <FormixResources.h>
#include <FormulaPeriodDlg.h>

#include <GuiTestSupport.h>
#include <kxplat/CommonDialog.h>

#include <gtest/gtest.h>

namespace {

class FormulaPeriodDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFormixResources();
        ASSERT_TRUE(dialog.Create(CFormulaPeriodDlg::IDD, nullptr));
        dialog.Reset();
        dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override { dialog.DestroyWindow(); }
    CComboBox& Box() { return *static_cast<CComboBox*>(dialog.GetDlgItem(CFormulaPeriodDlg::kDefaultPeriodBox)); }
    void Click(UINT checkBox, bool check)
    {
        // CheckDlgButton does not notify the dialog, so BN_CLICKED is sent by hand, after the
        // state has changed.
        dialog.CheckDlgButton(int(checkBox), check ? BST_CHECKED : BST_UNCHECKED);
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(checkBox, BN_CLICKED), 0);
    }
    void Choose(const char* name) { Box().SetCurSel(Box().FindStringExact(-1, name)); }

    CFormulaPeriodDlg dialog{nullptr};
};

TEST_F(FormulaPeriodDlgTest, DefaultPeriodMapsToItsBit)
{
    EXPECT_EQ(dialog.GetDefaultPeriodBit(), 0x040);
    Choose("周线");
    EXPECT_EQ(dialog.GetDefaultPeriodBit(), 0x080);
    // The blanks around each name make the lookup trim before it compares.
    for (const FormulaPeriod& period : kFormulaPeriods)
        EXPECT_EQ(PeriodBitOfName(std::string(" ") + period.name + " "), period.bit) << period.name;
    EXPECT_EQ(PeriodBitOfName("年线"), 0);
}

TEST_F(FormulaPeriodDlgTest, DisablingTheDefaultLeavesNoChoiceAndOkAsksForOne)
{
    Click(1452, true);  // 分笔成交 leaves the list, 日线 stays chosen
    EXPECT_EQ(Box().GetCount(), 9);
    EXPECT_EQ(dialog.GetDefaultPeriodBit(), 0x040);
    // 1458 is 日线, the chosen one: 9 entries become 8 and the selection is dropped, not moved to a
    // neighbour.
    Click(1458, true);
    EXPECT_EQ(Box().GetCount(), 8);
    EXPECT_EQ(Box().GetCurSel(), -1);
    EXPECT_EQ(dialog.GetDefaultPeriodBit(), 0);

    std::vector<std::string> texts;
    // Answers the refusal at once, so the SendMessage below returns instead of waiting for a user.
    KxCommonDialogHookScope spy([&](KxCommonDialogRequest& request) {
        texts.push_back(request.text);
        return IDOK;
    });
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(texts, std::vector<std::string>{"请选择默认周期，谢谢！"});
    EXPECT_TRUE(dialog.IsWindowVisible());

    dialog.Reset();  // opening again shows nothing disabled and 日线 chosen
    EXPECT_EQ(Box().GetCount(), 10);
    EXPECT_EQ(dialog.IsDlgButtonChecked(1458), UINT(BST_UNCHECKED));
    EXPECT_EQ(dialog.GetDefaultPeriodBit(), 0x040);
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

}  // namespace
