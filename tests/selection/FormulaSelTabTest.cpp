// The formula picker tab of the selection window: re-filtering by its tabs,
// the combinations it writes back to Union.exp (only its own changes), and
// field names by id.
#include "SelectionDialogTestSupport.h"

#include <ConditionControls.h>
#include <DlgConditionSelStock.h>
#include <UnionFile.h>

#include <kxplat/Profile.h>

namespace {

// Opens the whole selection window on the fake host and works on its picker tab. The combination
// file has to be written before Open, which loads it into the tree; Stored then reads the names
// back from disk, not from the window.
class FormulaPickerTab : public SelectionDialogTest {
protected:
    void SetUp() override
    {
        SelectionDialogTest::SetUp();
        kx::DeleteFilePath(kProfile);
    }
    void TearDown() override
    {
        // The window goes before the base class resets the library and drops the host it was
        // opened on.
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
        dialog.reset();
        kx::DeleteFilePath(kProfile);
        SelectionDialogTest::TearDown();
    }
    // One group with one item, so the condition is not an empty one.
    static std::unique_ptr<UnionCondition> Condition(const char* name)
    {
        auto condition = std::make_unique<UnionCondition>();
        condition->name = name;
        condition->groups.push_back(std::make_unique<UnionGroup>());
        auto item = std::make_unique<UnionItem>();
        item->formulaName = "MACD";
        item->kind = 1;
        condition->groups[0]->items.push_back(std::move(item));
        return condition;
    }
    void WriteUnion(std::initializer_list<const char*> names)
    {
        UnionConditionList list;
        for (const char* name : names)
            list.push_back(Condition(name));
        ASSERT_TRUE(kx::ReplaceFileAtomically(unionPath, FormatUnionFile(list)));
    }
    std::string Stored()
    {
        std::string names;
        for (const auto& condition : ReadUnionFile(unionPath).conditions)
            names += condition->name + ";";
        return names;
    }
    CFormulaSelTab& Open()
    {
        ExpressRequest request = HostRequest(0x900);
        dialog = std::make_unique<CDlgConditionSelStock>(nullptr, &request, CDlgConditionSelStock::kSelectionMode,
                                                         CDlgConditionSelStock::kSelectionTemplate, kProfile);
        // Set before Create, so that the tree is filled from the test's own file.
        dialog->SetUnionPath(unionPath);
        EXPECT_TRUE(dialog->Create(CDlgConditionSelStock::kSelectionTemplate, nullptr));
        return dialog->Tabs();
    }
    // Finds the first child whose text starts with the given text, so a node may carry more after
    // the name. By the same rule "乙" would also match "乙二". A null parent searches the top level.
    HTREEITEM Child(CFormulaSelTab& tabs, HTREEITEM parent, const std::string& text)
    {
        CFormulaTree& tree = *tabs.GetTree();
        for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item;
             item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item).rfind(text, 0) == 0)
                return item;
        return HTREEITEM();
    }

    static constexpr char kProfile[] = "FormulaSelTabTest.ini";
    std::unique_ptr<CDlgConditionSelStock> dialog;
};

TEST_F(FormulaPickerTab, CommonTabKeepsTheGroupsAndShowsOnlyCommonFormulas)
{
    WriteUnion({"甲"});
    CFormulaSelTab& tabs = Open();

    tabs.SetCurSel(2);
    // Selecting a tab from code sends no TCN_SELCHANGE, so the notice a user's click would cause
    // is sent by hand.
    NMHDR change{tabs.m_hWnd, CDlgConditionSelStock::kTabs, TCN_SELCHANGE};
    dialog->SendMessage(WM_NOTIFY, CDlgConditionSelStock::kTabs, reinterpret_cast<LPARAM>(&change));

    const HTREEITEM indicators = Child(tabs, HTREEITEM(), "技术指标");
    ASSERT_TRUE(indicators);
    // KDJ is the one indicator the base fixture adds as a common formula.
    EXPECT_TRUE(Child(tabs, indicators, "KDJ"));
    EXPECT_FALSE(Child(tabs, indicators, "MACD")) << "not a common indicator";
    EXPECT_TRUE(tabs.FindRoot(CFormulaSelTab::kFieldRoot));
    const HTREEITEM combinations = tabs.FindRoot(CFormulaSelTab::kCombinationRoot);
    ASSERT_TRUE(combinations);
    EXPECT_TRUE(tabs.CombinationAt(Child(tabs, combinations, "甲"))) << "read again from Union.exp";
}

// The window writes only its own changes into the file as it stands, so a
// condition another window saved meanwhile stays; a combination the tree's
// own menu deleted goes too.
TEST_F(FormulaPickerTab, StoringAppliesOnlyTheWindowsOwnChanges)
{
    WriteUnion({"甲", "乙", "丙"});
    CFormulaSelTab& tabs = Open();
    const HTREEITEM root = tabs.FindRoot(CFormulaSelTab::kCombinationRoot);
    // 丁 is written after the tree was loaded, so this window does not know it and must not drop it
    // when storing.
    ASSERT_TRUE(UpdateUnionFile(unionPath, [](UnionConditionList& list) { StoreUnionCondition(list, *Condition("丁"), "丁"); }));

    tabs.RemoveCombination(Child(tabs, root, "甲"));
    tabs.AddCombination(Condition("戊"));
    const HTREEITEM renamed = Child(tabs, root, "乙");
    tabs.CombinationAt(renamed)->name = "乙二";
    // The name was changed directly in the object, so the tab has to be told about it.
    tabs.MarkChanged(renamed);
    // The qualified call goes straight to the base control and past RemoveCombination. The store
    // must then find out by itself that 丙 is no longer in the tree.
    tabs.GetTree()->CTreeCtrl::DeleteItem(Child(tabs, root, "丙"));
    EXPECT_EQ(LoadSaveUnionTree(0, tabs, {}, nullptr), 1);
    // The file stood at 甲, 乙, 丙, 丁. 甲 and 丙 are taken out, the renamed 乙 leaves its old place and
    // goes behind 丁 as 乙二, and the new 戊 comes last.
    EXPECT_EQ(Stored(), "丁;乙二;戊;");

    // A second store must not add 戊 again or move 乙二; the changes count as written.
    EXPECT_EQ(LoadSaveUnionTree(0, tabs, {}, nullptr), 1);
    EXPECT_EQ(Stored(), "丁;乙二;戊;") << "nothing more to write";
}

TEST_F(FormulaPickerTab, FieldNamesByIdWithTheFinanceGroupLast)
{
    // Id 11151 now stands in two groups, and the name from the finance group wins over 总股本.
    fields["财务数据"][11151] = "财务里的总股本";
    struct Row {
        const char* id;
        const char* name;
    };
    // 10001 does exist, but in the quote field group, and that group gives no name here. Empty,
    // partly numeric and unknown ids give an empty name too, not an error.
    for (const Row& row : {Row{"11152", "流通股本"}, Row{"11151", "财务里的总股本"}, Row{"10001", ""},
                           Row{"", ""}, Row{"11x", ""}, Row{"99999", ""}})
        EXPECT_EQ(GetFieldName(row.id), row.name) << row.id;
}

}  // namespace
