// The settings dialog on a live window: what it shows, the host's range
// codes, and the date check that keeps it open.
#include <DlgSelStockSetting.h>
#include <SelectionResources.h>
#include <SelectionSettings.h>

#include <RegisteredMessages.h>
#include <kxplat/Button.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/DateTime.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

// The dialog works on the fixture's own ranges and request, so tests preset these before Open and
// read the results from them afterwards. Both are declared ahead of dialog and thus outlive it.
class SettingDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSelectionResources();
        kx::DeleteFilePath(profile);
    }
    void TearDown() override
    {
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
        kx::DeleteFilePath(profile);
    }
    void Open()
    {
        dialog = std::make_unique<CDlgSelStockSetting>(nullptr, ranges, request, HWND(), profile);
        ASSERT_TRUE(dialog->Create(CDlgSelStockSetting::IDD, nullptr));
    }
    // Splits a yyyymmdd number: 20261218 gives 20261218 / 10000 = 2026, 202612 % 100 = 12 and
    // 20261218 % 100 = 18.
    void SetDate(UINT picker, int32_t date)
    {
        SYSTEMTIME time{};
        time.wYear = WORD(date / 10000);
        time.wMonth = WORD(date / 100 % 100);
        time.wDay = WORD(date % 100);
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(picker))->SetTime(&time);
    }
    // What an auto check box does on a click: toggle, then tell the dialog.
    void Click(UINT id)
    {
        const bool checked = dialog->IsDlgButtonChecked(int(id)) == BST_CHECKED;
        dialog->CheckDlgButton(int(id), checked ? BST_UNCHECKED : BST_CHECKED);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                            LPARAM(dialog->GetDlgItem(int(id))->m_hWnd.id));
    }
    std::string Text(UINT id)
    {
        std::string text;
        dialog->GetDlgItemText(int(id), text);
        return text;
    }
    std::string Saved(const char* key)
    {
        char text[256] = {};
        GetPrivateProfileString(kSelectionSettingsSection, key, "<none>", text, sizeof text, profile.c_str());
        return text;
    }

    const std::string profile = "DlgSelStockSettingTest.ini";
    RangeList ranges;
    CalcRequest request;
    std::unique_ptr<CDlgSelStockSetting> dialog;
    std::vector<std::string> shown;
    // Records the text of each message box and answers it with IDOK, so no box waits for a user.
    // Declared last, it is removed before the list it writes to.
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

}  // namespace

TEST_F(SettingDialog, ShowsTheRequestsBitsAndTheHostsRangeCodesReplaceTheList)
{
    request.flags = kCalcMarkHits;  // no exact ex-rights, no history
    request.endDate = 20251231;
    Open();
    EXPECT_EQ(dialog->IsDlgButtonChecked(CDlgSelStockSetting::kExactRights), BST_UNCHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CDlgSelStockSetting::kMarkHits), BST_CHECKED);
    EXPECT_EQ(dialog->IsDlgButtonChecked(CDlgSelStockSetting::kHistory), BST_UNCHECKED);
    EXPECT_FALSE(dialog->GetDlgItem(CDlgSelStockSetting::kStartDate)->IsWindowEnabled());
    // The range list is still empty here, so these two names are the dialog's default.
    EXPECT_EQ(Text(CDlgSelStockSetting::kRangeNames), "上海Ａ股,深圳Ａ股");

    // Each click flips one bit of the request at once: exact rights goes on, marking hits goes off
    // and history goes on, which leaves the two flags checked next.
    Click(CDlgSelStockSetting::kExactRights);
    Click(CDlgSelStockSetting::kMarkHits);
    Click(CDlgSelStockSetting::kHistory);
    EXPECT_EQ(request.flags, kCalcExRightsMode | kCalcHistoryMode);
    EXPECT_TRUE(dialog->GetDlgItem(CDlgSelStockSetting::kStartDate)->IsWindowEnabled());

    const RangeList chosen = {{"上证Ａ股", 0x1101}, {"自选股", 8193}};
    dialog->SendMessage(g_msgCompileData, CDlgSelStockSetting::kReplaceRange, reinterpret_cast<LPARAM>(&chosen));
    EXPECT_EQ(Text(CDlgSelStockSetting::kRangeNames), "上证Ａ股,自选股");
    // The answer is the address of the caller's list itself, so the program sees the replacement
    // just made.
    EXPECT_EQ(dialog->SendMessage(g_msgCompileData, CDlgSelStockSetting::kCurrentRange, 0),
              reinterpret_cast<LRESULT>(&ranges));
    EXPECT_EQ(ranges.size(), 2u);
}

TEST_F(SettingDialog, AStartAfterTheEndKeepsItOpenWithTheEndStored)
{
    request.flags = kCalcMarkHits | kCalcHistoryMode;
    ranges = {{"上证Ａ股", 0x1101}, {"深证Ａ股", 0x1201}};
    Open();
    // The start is one day after the end, the smallest error the check has to catch.
    SetDate(CDlgSelStockSetting::kStartDate, 20261218);
    SetDate(CDlgSelStockSetting::kEndDate, 20261217);
    // Leaving with IDCANCEL is what checks and stores the settings; it does not discard them. The
    // end date reaches the request even though the start is refused, while the profile stays
    // unwritten.
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(shown, std::vector<std::string>{"起始时间设置错误。"});
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    EXPECT_EQ(request.endDate, 20261217);
    EXPECT_EQ(Saved("时间"), "<none>");

    // Only the start is corrected. The end picker still holds 20261217, so the second attempt
    // passes.
    SetDate(CDlgSelStockSetting::kStartDate, 20260105);
    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(request.startDate, 20260105);
    EXPECT_EQ(Saved("时间"), "20260105;20261217");
    // The codes are saved in decimal: 0x1101 is 4096 + 256 + 1 = 4353 and 0x1201 is 4096 + 512 + 1
    // = 4609. A semicolon follows every entry, the last one too.
    EXPECT_EQ(Saved("股票范围"), "4353,上证Ａ股;4609,深证Ａ股;");
    EXPECT_EQ(Saved("选项"), std::to_string(kCalcMarkHits | kCalcHistoryMode));
}
