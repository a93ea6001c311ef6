// The combination panel on a live owner window: adding with the repeat
// rule, joins, saving under a name beside another panel, loading and
// deleting with the load dialog.
#include <DlgUnionList.h>
#include <SelectionResources.h>
#include <UnionFile.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>

#include <gtest/gtest.h>

namespace {

// The owner answers the panel's request by handing it the current candidate.
class CandidateOwner : public kxtest::LoggingWnd {
public:
    // Shared by the panels of a test; Add overwrites its three fields before the panel asks for
    // it.
    UnionItem candidate;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The lParam carries the asking panel itself, so one owner can serve several open panels
        // without knowing them beforehand.
        if (message == CDlgUnionList::kOwnerRequest && wParam == CDlgUnionList::kCandidateRequest)
            reinterpret_cast<CDlgUnionList*>(lParam)->SetCandidate(&candidate);
        // The request still reaches the base class, as does any other message.
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

// Opens as many panels as a test needs on one owner window and one shared file. Message boxes are
// recorded in shown and answered with answer, which starts as Yes, so a test for a refusal must
// set it to No first.
class UnionPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSelectionResources();
        // A run that was broken off can leave the file behind, and its conditions would then show
        // up in the saved lists.
        kx::DeleteFilePath(path);
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 600, 400)));
    }
    void TearDown() override
    {
        // The panels are children of the owner, so they go first, while their parent window still
        // exists.
        panels.clear();
        owner.DestroyWindow();
        kx::DeleteFilePath(path);
    }
    CDlgUnionList& OpenPanel(const char* savedName = "")
    {
        auto panel = std::make_unique<CDlgUnionList>(&owner, path);
        // Replaces the name question. The pointer itself is captured, so the text must outlive the
        // panel, which the string literals passed here do. An empty savedName leaves the proposed
        // name alone and still answers OK.
        panel->m_askName = [savedName](CWnd*, std::string& name) {
            if (*savedName)
                name = savedName;
            return true;
        };
        EXPECT_TRUE(panel->Create(CDlgUnionList::IDD, &owner));
        // The vector holds pointers, so a returned panel reference stays valid when later panels
        // make the vector grow.
        panels.push_back(std::move(panel));
        return *panels.back();
    }
    // The candidate must be complete before the command is sent, because the panel asks the owner
    // for it while adding.
    void Add(CDlgUnionList& panel, const char* formula, int32_t kind, const char* line)
    {
        owner.candidate.formulaName = formula;
        owner.candidate.kind = kind;
        owner.candidate.lineName = line;
        panel.SendMessage(WM_COMMAND, CDlgUnionList::kAdd, 0);
    }
    static CTreeCtrl& Tree(CDlgUnionList& panel) { return *static_cast<CTreeCtrl*>(panel.GetDlgItem(CDlgUnionList::kTree)); }
    // Joins the names in list order, such as "甲;乙;", so one comparison checks both contents and
    // order.
    static std::string Names(const UnionConditionList& list)
    {
        std::string names;
        for (const auto& condition : list)
            names += condition->name + ";";
        return names;
    }

    const std::string path = "DlgUnionListTest.exp";
    CandidateOwner owner;
    std::vector<std::unique_ptr<CDlgUnionList>> panels;
    std::vector<std::string> shown;
    int answer = IDYES;
    KxCommonDialogHookScope boxes{[this](KxCommonDialogRequest& box) {
        shown.push_back(box.text);
        return answer;
    }};
};

}  // namespace

TEST_F(UnionPanel, AddsCandidatesRefusingRepeatsAndJoinsTheGroup)
{
    CDlgUnionList& panel = OpenPanel();
    CTreeCtrl& tree = Tree(panel);
    const HTREEITEM group = tree.GetRootItem();
    EXPECT_EQ(std::string(tree.GetItemText(group)), "下列条件同时成立");
    // No item exists yet, so there is nothing to remove and the button starts disabled.
    EXPECT_FALSE(panel.GetDlgItem(CDlgUnionList::kRemove)->IsWindowEnabled());

    Add(panel, "MACD", 1, "DIF");
    Add(panel, "MACD", 1, "DEA");
    Add(panel, "macd", 1, "dif");   // same formula and line
    Add(panel, "KDJ买入", 2, "");
    Add(panel, "KDJ买入", 2, "J");  // kind 2: the line does not count
    // Five adds give two refusals and three items: DIF, DEA and KDJ买入. Case does not tell formulas
    // or lines apart, and for kind 2 the formula alone decides.
    EXPECT_EQ(shown, std::vector<std::string>(2, "条件重复，请重新选择！"));
    // A reference into the live condition, so the checks below see the effect of each command
    // without fetching the group again.
    const UnionGroup& held = *panel.GetCondition()->groups[0];
    ASSERT_EQ(held.items.size(), 3u);
    EXPECT_EQ(held.items[1]->lineName, "DEA");

    // Delete on the group node removes nothing; on an item it removes that item.
    tree.SelectItem(group);
    panel.SendMessage(WM_COMMAND, CDlgUnionList::kRemove, 0);
    EXPECT_EQ(held.items.size(), 3u);
    tree.SelectItem(tree.GetChildItem(group));
    EXPECT_TRUE(panel.GetDlgItem(CDlgUnionList::kRemove)->IsWindowEnabled());
    panel.SendMessage(WM_COMMAND, CDlgUnionList::kRemove, 0);
    // The first child was DIF; with it gone, DEA moves to the front and KDJ买入 stays behind it.
    ASSERT_EQ(held.items.size(), 2u);
    EXPECT_EQ(held.items[0]->lineName, "DEA");

    tree.SelectItem(tree.GetChildItem(group));  // an item node acts on its group
    panel.SendMessage(WM_COMMAND, CDlgUnionList::kAnyOf, 0);
    EXPECT_EQ(std::string(tree.GetItemText(group)), "下列条件之一成立");
    // 0 is the stored value for "one is enough", matching the new text of the group node.
    EXPECT_EQ(held.anyOf, 0);
}

TEST_F(UnionPanel, TwoPanelsSavingInTurnKeepBothAndYesMovesANameToTheEnd)
{
    // Both panels open before either saves, so neither has seen the other's condition. The file
    // can hold both afterwards only if a save works on the file as it stands and not on the list
    // the panel read at opening.
    CDlgUnionList& first = OpenPanel("甲");
    CDlgUnionList& second = OpenPanel("乙");
    // An empty condition is refused before the file is touched, so no file may appear.
    first.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"条件为空，请输入条件再保存,谢谢！"});
    EXPECT_FALSE(kx::FileExists(path));

    Add(first, "MACD", 1, "DIF");
    Add(second, "KDJ", 1, "K");
    first.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    second.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    EXPECT_EQ(Names(ReadUnionFile(path).conditions), "甲;乙;");

    CDlgUnionList& third = OpenPanel("甲");
    Add(third, "BOLL", 1, "UB");
    answer = IDNO;
    // Answering No must leave names and order exactly as they were.
    third.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    EXPECT_EQ(shown.back(), "有重名,请确认是否覆盖?");
    EXPECT_EQ(Names(ReadUnionFile(path).conditions), "甲;乙;");
    answer = IDYES;
    third.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    const UnionFileContents read = ReadUnionFile(path);
    // Yes takes the old 甲 out and appends the new one, so 甲;乙; becomes 乙;甲; and the entry at index
    // 1 holds the BOLL item.
    EXPECT_EQ(Names(read.conditions), "乙;甲;");
    EXPECT_EQ(read.conditions[1]->groups[0]->items[0]->formulaName, "BOLL");
}

TEST_F(UnionPanel, LoadDialogFillsTheTreeAndDeletesFromTheFile)
{
    {
        CDlgUnionList& writer = OpenPanel("MACD_KDJ");
        Add(writer, "MACD", 1, "DIF");
        writer.SendMessage(WM_COMMAND, CDlgUnionList::kAnyOf, 0);
        writer.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
        OpenPanel("other");
        Add(*panels.back(), "KDJ", 1, "K");
        panels.back()->SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);
    }
    CDlgUnionList& panel = OpenPanel();
    // This panel opens after both saves, so its own list already has the two conditions in file
    // order.
    ASSERT_EQ(panel.Saved().size(), 2u);

    // The load dialog is created inside the panel, so the test finds it as the active window. The
    // cast gives null while some other window is active, which is what the driver waits on.
    const auto shownLoadDialog = [] {
        return dynamic_cast<CSelUnionDlg*>(CWnd::FromHandle(::GetActiveWindow()));
    };
    {
        // The load command does not return until the modal dialog closes. The press on OK
        // therefore has to be arranged beforehand and run from inside the dialog's own message
        // loop.
        kxtest::ModalLoopDriver driver([&] { return shownLoadDialog() != nullptr; },
                                       [&] { shownLoadDialog()->SendMessage(WM_COMMAND, IDOK, 0); });
        panel.SendMessage(WM_COMMAND, CDlgUnionList::kLoad, 0);
        // Without this check, a dialog that never appeared would show up only as confusing tree
        // contents further down.
        ASSERT_TRUE(driver.Acted());
    }
    CTreeCtrl& tree = Tree(panel);
    const HTREEITEM group = tree.GetRootItem();
    EXPECT_EQ(std::string(tree.GetItemText(group)), "下列条件之一成立");
    EXPECT_TRUE(tree.GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED);
    ASSERT_EQ(panel.GetCondition()->groups[0]->items.size(), 1u);
    // The test selects nothing in the dialog, so OK takes the first saved condition, MACD_KDJ,
    // with its one MACD item.
    EXPECT_EQ(panel.GetCondition()->groups[0]->items[0]->formulaName, "MACD");

    {
        kxtest::ModalLoopDriver driver([&] { return shownLoadDialog() != nullptr; }, [&] {
            CSelUnionDlg* dialog = shownLoadDialog();
            // Delete acts at once: the Cancel that follows just closes the dialog and does not
            // bring the condition back. A confirmation box, if one comes up, gets Yes from the
            // fixture.
            dialog->SendMessage(WM_COMMAND, CSelUnionDlg::kDelete, 0);
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        panel.SendMessage(WM_COMMAND, CDlgUnionList::kLoad, 0);
        ASSERT_TRUE(driver.Acted());
    }
    // Checked in both places, since the panel's list and the file have to agree after the
    // deletion.
    EXPECT_EQ(Names(panel.Saved()), "other;");
    EXPECT_EQ(Names(ReadUnionFile(path).conditions), "other;");
}

TEST_F(UnionPanel, ConditionsLoadUnderTheCombinationRootOnly)
{
    CDlgUnionList& writer = OpenPanel("甲");
    Add(writer, "MACD", 1, "DIF");
    writer.SendMessage(WM_COMMAND, CDlgUnionList::kSave, 0);

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &owner, 1));
    UnionConditionList held;
    std::vector<UnionCondition*> automatic;
    // Without a "组合条件" root nothing is added and the count is 0, even though the file holds a
    // condition.
    EXPECT_EQ(LoadUnionTree(tree, path, held, &automatic), 0);  // no root yet
    tree.InsertItem("技术指标");
    const HTREEITEM root = tree.InsertItem("组合条件");
    EXPECT_EQ(LoadUnionTree(tree, path, held, &automatic), 1);
    const HTREEITEM node = tree.GetChildItem(root);
    ASSERT_TRUE(node);
    EXPECT_EQ(std::string(tree.GetItemText(node)), "甲");
    ASSERT_EQ(automatic.size(), 1u);
    // The node carries a plain pointer to the condition, the same one reported in automatic; the
    // list held is what keeps the object alive.
    EXPECT_EQ(reinterpret_cast<UnionCondition*>(tree.GetItemData(node)), automatic[0]);
    EXPECT_EQ(held.size(), 1u);

    // Content that is no union file must give a count of 0. The call also shows that the last
    // argument may be left out.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "damaged", false));
    EXPECT_EQ(LoadUnionTree(tree, path, held), 0);
    tree.DestroyWindow();
}
