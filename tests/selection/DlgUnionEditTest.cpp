// The combination editor: day-range group names, the name and emptiness
// checks, and items coming from the picker.
#include <DlgUnionEdit.h>
#include <SelectionResources.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/TreeCtrl.h>

#include <gtest/gtest.h>

namespace {

// Runs the editor as a modeless window, with the item picker and the message boxes both answered
// by the fixture. A test sets pickedFormula and answer, sends button commands as WM_COMMAND, then
// reads the condition and the recorded box texts.
class UnionEditor : public ::testing::Test {
protected:
    void SetUp() override { RegisterSelectionResources(); }
    void TearDown() override
    {
        // A test that ends with an accepted OK may have closed the window already, so the handle
        // is checked before it is destroyed.
        if (dialog && ::IsWindow(dialog->m_hWnd))
            dialog->DestroyWindow();
    }
    void Open(UnionCondition* condition)
    {
        dialog = std::make_unique<CDlgUnionEdit>(nullptr, condition);
        // Stands in for the picker. It fills the item even when it returns false, so the add
        // command has to drop the item on the return value and not on its contents.
        dialog->m_editItem = [this](CWnd*, UnionItem& item) {
            item.formulaName = pickedFormula;
            item.kind = 1;
            item.lineName = "DIF";
            return !pickedFormula.empty();
        };
        ASSERT_TRUE(dialog->Create(CDlgUnionEdit::IDD, nullptr));
    }
    CTreeCtrl& Tree() { return *static_cast<CTreeCtrl*>(dialog->GetDlgItem(CDlgUnionEdit::kTree)); }
    void Command(UINT id) { dialog->SendMessage(WM_COMMAND, id, 0); }

    std::unique_ptr<CDlgUnionEdit> dialog;
    std::string pickedFormula = "MACD";
    // Declared before the hook, whose lambda writes here, so the hook is destroyed first.
    std::vector<std::string> shown;
    int answer = IDNO;
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return answer;
    }};
};

}  // namespace

TEST_F(UnionEditor, SwitchingAGroupWithDaysKeepsTheRangeInItsName)
{
    UnionCondition stored;
    stored.name = "三日内";
    auto group = std::make_unique<UnionGroup>();
    group->firstDay = 3;
    group->lastDay = 5;
    // The flag reads the other way round from its name: 1 goes with "同时成立" (all conditions hold)
    // and 0 with "之一成立" (one is enough).
    group->anyOf = 1;
    group->description = "向前3-5天之间,下列条件同时成立";
    stored.groups.push_back(std::move(group));
    Open(&stored);

    std::string name;
    dialog->GetDlgItemText(CDlgUnionEdit::kName, name);
    EXPECT_EQ(name, "三日内");
    Command(CDlgUnionEdit::kAnyOf);
    // Just the ending of the text changes; the "向前3-5天之间," prefix for days 3 to 5 must survive the
    // switch.
    EXPECT_EQ(std::string(Tree().GetItemText(Tree().GetRootItem())), "向前3-5天之间,下列条件之一成立");
    EXPECT_EQ(stored.groups[0]->anyOf, 0);
    EXPECT_EQ(stored.groups[0]->firstDay, 3);
}

TEST_F(UnionEditor, NewConditionKeepsItsGroupAndOkChecksNameAndEmptiness)
{
    Open(nullptr);
    UnionCondition& condition = *dialog->Condition();
    ASSERT_EQ(condition.groups.size(), 1u);
    // Nothing but the group node exists here, and Remove must leave it, because later adds need a
    // group to go into.
    Command(CDlgUnionEdit::kRemove);
    EXPECT_EQ(condition.groups.size(), 1u);

    // The name is checked before emptiness: with both wrong, one box appears and it is about the
    // name.
    Command(IDOK);
    EXPECT_EQ(shown, std::vector<std::string>{"名称不能为空！"});
    dialog->SetDlgItemText(CDlgUnionEdit::kName, "金叉");
    Command(IDOK);  // empty: answered No
    EXPECT_EQ(shown.back(), "组合条件为空，确认是否删除？");
    EXPECT_EQ(condition.name, "");  // not stored: the dialog stays open

    pickedFormula.clear();  // the picker cancelled
    Command(CDlgUnionEdit::kAdd);
    EXPECT_TRUE(condition.groups[0]->items.empty());
    pickedFormula = "MACD";
    Command(CDlgUnionEdit::kAdd);
    ASSERT_EQ(condition.groups[0]->items.size(), 1u);
    EXPECT_EQ(condition.groups[0]->items[0]->formulaName, "MACD");

    // With a name and one item, OK must store without asking, so the box count stays as it was.
    const size_t questions = shown.size();
    Command(IDOK);
    EXPECT_EQ(shown.size(), questions);
    EXPECT_EQ(condition.name, "金叉");
    // The editor was opened on a null condition, so it made its own and hands it over here, after
    // OK has stored the name.
    EXPECT_NE(dialog->TakeNewCondition(), nullptr);
}
