/*
 * Works the parameter range dialog through its control messages and checks the displayed values,
 * the calculation count and what reaches the caller's record. Table builds a record, Open hands
 * its address to a new dialog, and Type and Click act as the user. Edits go to the dialog's own
 * copy, read through Edited(), and reach the caller's record only when the confirm button accepts
 * them. Warnings are collected by a message box hook, so a refused confirm shows up as one more
 * text in the list.
 */
#include "DlgExchParamSet.h"

#include <kxplat/Button.h>
#include <kxplat/CommonDialog.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The selection holds one letter per range, 'y' or 'n', and must be as long as the list of ranges.
ExchOptParams Table(std::initializer_list<ExchParamRange> ranges, const std::string& selection)
{
    ExchOptParams table;
    // This makes the room that the copy below writes into; the count is set separately.
    table.Reallocate(int32_t(ranges.size()));
    table.count = int32_t(ranges.size());
    std::copy(ranges.begin(), ranges.end(), table.ranges.begin());
    table.selected.assign(selection.begin(), selection.end());
    return table;
}

class DlgExchParamSetTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
    }
    void Open(ExchOptParams* params)
    {
        dialog = std::make_unique<CDlgExchParamSet>(params, nullptr);
        ASSERT_TRUE(dialog->Create(CDlgExchParamSet::IDD, nullptr));
    }
    std::string Text(UINT id) const
    {
        std::string text;
        dialog->GetDlgItemText(id, text);
        return text;
    }
    void Type(int row, int field, const char* text)
    {
        // Control ids advance by 10 per row; within a row, field 0 is the minimum, 1 the maximum
        // and 2 the step. Type(1, 1, ...) therefore sets the second row's maximum.
        dialog->SetDlgItemText(UINT(CDlgExchParamSet::kFirstField + 10 * row + field), text);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgExchParamSet::kFirstField + 10 * row + field, EN_CHANGE), 0);
    }
    // This sends just the notice. It does not flip a check box, so a test sets the mark with
    // CheckDlgButton first.
    void Click(UINT id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    bool Enabled(UINT id) const { return dialog->GetDlgItem(id)->IsWindowEnabled(); }
    // Shown by the dialog (which itself is not on screen here).
    bool Shown(UINT id) const { return (dialog->GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0; }

    std::unique_ptr<CDlgExchParamSet> dialog;
    std::vector<std::string> shown;
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return IDOK;
    }};
};

TEST_F(DlgExchParamSetTest, RowsShowTheRangesAndTheCount)
{
    // N runs from 5 to 25, and its step of 0 counts as 1, which makes 21 values. M is not
    // selected, so its reversed range from 10.5 to 3 does not affect the total.
    ExchOptParams params = Table({{"N", 5, 25, 0}, {"M", 10.5, 3, 2}}, "yn");
    Open(&params);
    const struct {
        UINT id;
        const char* text;
    } shownTexts[] = {
        {7082, "N"}, {40011, "5"}, {40012, "25"}, {40013, "1"},  // a step of 0 shows trunc(20 x 0.05 + 0.5)
        {7083, "M"}, {40021, "10.5"}, {40022, "3"}, {40023, "2"},
        {1416, "总共要进行21次计算"},
    };
    for (const auto& t : shownTexts)
        EXPECT_EQ(Text(t.id), t.text) << t.id;
    EXPECT_EQ(dialog->Edited().ranges[0].step, 0.0);  // kept until the row is edited
    EXPECT_TRUE(Shown(7083));
    // There are two parameters, so the third row stays hidden.
    EXPECT_FALSE(Shown(7084));
    EXPECT_FALSE(Shown(40031));
    EXPECT_TRUE(Enabled(40011));
    // M is shown but not selected, and its fields are locked.
    EXPECT_FALSE(Enabled(40021));
    EXPECT_EQ(dialog->changed, 0);

    dialog->CheckDlgButton(7082, BST_UNCHECKED);
    Click(7082);
    EXPECT_FALSE(Enabled(40012));
    EXPECT_FALSE(Enabled(50013));
    // With no row selected the total is 0, not the 1 of an empty product.
    EXPECT_EQ(Text(1416), "总共要进行0次计算");
    EXPECT_EQ(dialog->changed, 1);
    EXPECT_EQ(dialog->Edited().selected[0], 'n');
    EXPECT_EQ(params.selected[0], 'y');  // the caller's record waits for "确定"
}

TEST_F(DlgExchParamSetTest, TheLimitGuardsTheCallersRecord)
{
    // 100 x 100 x 1 is exactly 10000, and that is already refused; the 9999 further down is
    // accepted.
    ExchOptParams params = Table({{"N", 1, 100, 1}, {"M", 1, 100, 1}, {"K", 1, 1, 1}}, "yyy");
    Open(&params);
    EXPECT_EQ(Text(1416), "总共要进行10000次计算");
    Click(CDlgExchParamSet::kConfirm);
    EXPECT_EQ(shown, std::vector<std::string>{"优化计算次数不能大于10000次!\n请您重新设置!"});
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    EXPECT_EQ(params.ranges[1].maximum, 100.0);

    // Three rows of 2,000 values are refused, not wrapped; a reversed row counts as one value.
    Type(0, 1, "2000");
    Type(1, 1, "2000");
    Type(2, 1, "2000");
    // 2000 x 2000 x 2000 does not fit in 32 bits, so the count has to be 64 bits wide.
    EXPECT_EQ(dialog->Edited().CombinationCount(), 8000000000LL);
    Click(CDlgExchParamSet::kConfirm);
    EXPECT_EQ(shown.size(), 2u);
    // A reversed row is refused by name, not taken as one value.
    Type(0, 0, "5");
    Type(0, 1, "1");
    Type(1, 1, "9999");
    Type(2, 1, "1");
    EXPECT_EQ(Text(1416), "总共要进行9999次计算");
    Click(CDlgExchParamSet::kConfirm);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.back(), "N的最小值不能大于最大值!\n请您重新设置!");
    EXPECT_EQ(params.ranges[1].maximum, 100.0);
    // Equal bounds are valid and give one value, so this confirm goes through and the caller's
    // record changes for the first time.
    Type(0, 1, "5");
    Click(CDlgExchParamSet::kConfirm);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(params.ranges[1].maximum, 9999.0);
    EXPECT_EQ(params.ranges[0].minimum, 5.0);
}

TEST_F(DlgExchParamSetTest, WithoutParametersOnlyTheNotice)
{
    ExchOptParams empty;
    Open(&empty);
    EXPECT_EQ(Text(1416), "无参数，无法进行优化设置!");
    for (UINT id : {7082u, 7085u, 40011u, 50043u})
        EXPECT_FALSE(Shown(id)) << id;
    // A null record is accepted as well, and confirming then raises no warning.
    Open(nullptr);
    Click(CDlgExchParamSet::kConfirm);
    EXPECT_TRUE(shown.empty());
}

}  // namespace
