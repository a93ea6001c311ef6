// What a formula tree holds and what the user does with it: filling, finding,
// copying, importing, the context menu, deleting into and out of the recycle
// bin, renaming, the common-indicator mark, dragging and the prompts.
#include "FormixTestSupport.h"

#include <ExportFile.h>
#include <FormulaPrompt.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <kxplat/Edit.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>

#include <functional>

namespace {

// Two formulas of kind 1 and one of kind 4; the trees are filled with kind 1, so MTM is there to
// be left out.
class FormulaTreeTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        macd = host->AddFormula("MACD", 1, "平滑异同平均");
        kdj = host->AddFormula("KDJ", 1, "随机指标", 1);
        host->AddFormula("MTM", 4, "动量");
        TakeSharedObjects();
    }
    void TearDown() override
    {
        // The trees are child windows of the host, so they go before the base class tears its part
        // down.
        trees.clear();
        FormixCoreTest::TearDown();
    }

    // A manager tree of indicators with the subgroup "自定义" holding MACD.
    CFormulaTree& MakeTree(int mode = CFormulaTree::kModeManager, DWORD style = 0)
    {
        // Held by pointer, so a reference handed out earlier stays valid when a second call makes
        // the vector grow.
        trees.push_back(std::make_unique<CFormulaTree>("技术指标"));
        CFormulaTree& tree = *trees.back();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a tree.
        EXPECT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_EDITLABELS | style,
                                CRect(0, 0, 400, 400), host.get(), 100));
        tree.SetMode(mode);
        tree.LoadTree(GetSharedMaps().formulas, "技术指标", 1);
        return tree;
    }

    // Goes from the formula to its record and on to the item, giving a null handle when the tree
    // has no such record. Ask again after each move: a tree control cannot give an item another
    // parent, so a moved formula sits in a new item and the old handle is stale.
    static HTREEITEM ItemOf(CFormulaTree& tree, CExpValue* value)
    {
        const FormulaTreeItem* record = tree.FindItemByFormula(value->GetExp(), 0);
        return record ? record->item : HTREEITEM();
    }

    CExpValue* macd = nullptr;
    CExpValue* kdj = nullptr;
    std::vector<std::unique_ptr<CFormulaTree>> trees;
};

}  // namespace

TEST_F(FormulaTreeTest, MissingFileFillsFromTheMapWithTheRecycleBin)
{
    CFormulaTree& tree = MakeTree();
    const HTREEITEM group = tree.FindGroup("");
    ASSERT_TRUE(group);
    EXPECT_EQ(tree.GetItemText(group), "技术指标");
    std::vector<std::string> formulas;
    for (HTREEITEM item = tree.GetChildItem(group); item; item = tree.GetNextSiblingItem(item))
        formulas.push_back(tree.GetItemText(item));
    // MACD was added first, yet "1KDJ" sorts before "1MACD". A caption is the kind digit, the
    // name, a dash and the description.
    EXPECT_EQ(formulas, (std::vector<std::string>{"1KDJ-随机指标", "1MACD-平滑异同平均"})) << "kind 1 only, by key";
    // KDJ was added with a last argument of 1 and shows bold, the look that the common-indicator
    // command switches on and off.
    EXPECT_TRUE(tree.GetItemState(ItemOf(tree, kdj), TVIS_BOLD));
    EXPECT_TRUE(tree.FindGroup("回收站"));
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
}

// A tree shows the description the editor edits, not the full name.
TEST_F(FormulaTreeTest, ItemsShowTheDescription)
{
    CExpression* own = host->AddFormula("OWNMA", 1, "全名不显示")->GetExp();
    // Differs from the text given to AddFormula, so the caption shows which of the two is used.
    own->SetDescription("我的均线");
    CFormulaTree& tree = MakeTree();
    const FormulaTreeItem* record = tree.FindItemByFormula(own, 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(tree.GetItemText(record->item), "1OWNMA-我的均线");
}

// A caption is trimmed before it is compared, while the argument is taken as given. An argument
// with outer blanks therefore matches nothing, not even the caption that is spelled exactly like
// it.
TEST_F(FormulaTreeTest, FindGroupTrimsTheCaptionsNotTheArgument)
{
    CFormulaTree& tree = MakeTree();
    // Leaves the padded group as the one item, so no regular group can answer the lookups.
    tree.DeleteAllItems();
    const HTREEITEM padded = tree.InsertItem(" 技术指标 ", 0, 0, TVI_ROOT, TVI_LAST);
    EXPECT_EQ(tree.FindGroup("技术指标"), padded);
    EXPECT_EQ(tree.FindGroup(""), padded) << "empty: the tree's name";
    EXPECT_FALSE(tree.FindGroup(" 技术指标 "));
}

TEST_F(FormulaTreeTest, CopiesFollowTheirFlags)
{
    CFormulaTree& source = MakeTree();
    const HTREEITEM sub = source.AddSubGroup("自定义");
    // MACD now sits in a subgroup, which makes the 0x80000 row below a real case: the subgroup is
    // not copied, but the formula in it must still arrive.
    ASSERT_TRUE(source.MoveFormulaToGroup(ItemOf(source, macd), sub, "", 0));

    struct Row {
        int flags;
        bool subgroups;
        bool kindGroups;
    };
    // With 0 both group levels are copied, 0x80000 drops the subgroups and 0x100000 drops the kind
    // groups. Whatever is dropped, the formulas themselves are kept.
    for (const Row& row : {Row{0, true, true}, Row{0x80000, false, true}, Row{0x100000, true, false}}) {
        CFormulaTree& copy = MakeTree(CFormulaTree::kModeHostPicker);
        // MakeTree has already filled this tree from the shared map; without emptying it, the
        // checks could pass on items that CopyFrom did not bring.
        copy.DeleteAllItems();
        copy.CopyFrom(&source, row.flags, nullptr);
        bool anySubgroup = false;
        for (const auto& record : copy.Records())
            anySubgroup = anySubgroup || record->type == FormulaTreeItem::kSubGroup;
        EXPECT_EQ(anySubgroup, row.subgroups) << row.flags;
        EXPECT_EQ(bool(copy.FindGroup("技术指标")), row.kindGroups) << row.flags;
        EXPECT_FALSE(copy.FindGroup("回收站")) << "the bin is never copied";
        EXPECT_TRUE(copy.FindItemByFormula(macd->GetExp(), 0)) << row.flags;
    }
}

// The import does not add a second map entry for a name and kind that exist. It puts the new
// expression into the old CExpValue, so the count stays the same and macd still points at the live
// entry. An expression pointer fetched from the entry before the import is no longer the current
// one, so code should hold the entry and ask it for GetExp().
TEST_F(FormulaTreeTest, ImportedFormulaOfAPresentNameAndKindTakesOverItsEntry)
{
    CFormulaTree& tree = MakeTree();
    const int32_t count = GetSharedMaps().formulas->GetCount();
    auto* imported = new CExpression;
    imported->SetName("MACD");
    imported->SetKind(1);
    imported->SetSource("MA(CLOSE,5);");
    FormulaExportItem record;
    record.value = new CExpValue(imported);
    record.kind = 1;
    record.itemType = FormulaExportItem::kFormula;
    tree.InsertExportItem(tree.FindGroup(""), record, 0);
    EXPECT_EQ(GetSharedMaps().formulas->GetCount(), count);
    CValue* entry = nullptr;
    ASSERT_TRUE(GetSharedMaps().formulas->LookupExpression("MACD", 1, entry));
    EXPECT_EQ(entry, macd) << "the entry stays, others holding it see the new formula";
    EXPECT_EQ(entry->GetExp(), imported);
}

TEST_F(FormulaTreeTest, ContextMenuFollowsModeAndItem)
{
    CFormulaTree& tree = MakeTree();
    const HTREEITEM group = tree.FindGroup("");
    const HTREEITEM bin = tree.FindGroup("回收站");
    const HTREEITEM sub = tree.AddSubGroup("自定义");
    const HTREEITEM formula = ItemOf(tree, macd);
    // Passing true moves KDJ to the recycle bin instead of just removing it. Its item is looked up
    // afterwards, to give the table a formula inside the bin.
    ASSERT_TRUE(tree.DeleteItem(ItemOf(tree, kdj), true));
    const HTREEITEM binFormula = ItemOf(tree, kdj);
    using C = CFormulaTree;
    struct Row {
        const char* what;
        HTREEITEM item;
        std::vector<UINT> shown;
    };
    const Row rows[] = {
        {"kind group", group, {C::kCmdNewGroup, C::kCmdExpand, C::kCmdCollapse}},
        {"recycle bin", bin, {C::kCmdExpand, C::kCmdCollapse}},
        {"subgroup", sub, {C::kCmdExpand, C::kCmdCollapse, C::kCmdNewFormula, C::kCmdDeleteGroup}},
        {"formula",
         formula,
         {C::kCmdExpand, C::kCmdCollapse, C::kCmdNewFormula, C::kCmdModifyFormula, C::kCmdDeleteFormula,
          C::kCmdCommonIndicator}},
        {"formula in the bin", binFormula, {C::kCmdDeleteFormula}},
    };
    // Comparing vectors checks the order of the commands too, so moving a menu entry fails here as
    // well as adding or losing one.
    for (const Row& row : rows)
        EXPECT_EQ(tree.ContextCommands(row.item), row.shown) << row.what;
}

// The same command does two things, depending on where the selected formula is: from a normal
// group it moves into the bin, from the bin it is removed for good. The text of the question is
// what tells the user which one is about to happen, so both texts are checked.
TEST_F(FormulaTreeTest, DeletingMovesIntoTheBinThenDeletesForGood)
{
    CFormulaTree& tree = MakeTree();
    const HTREEITEM bin = tree.FindGroup("回收站");
    // The delete command carries no item; it works on the selection.
    tree.SelectItem(ItemOf(tree, macd));
    {
        // Each deletion has its own spy and scope, so a count of 1 means one question for that
        // deletion alone.
        MessageBoxSpy spy(IDYES);
        tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdDeleteFormula, 0);
        ASSERT_EQ(spy.texts.size(), 1u);
        EXPECT_NE(spy.texts[0].find("将删除到公式回收站里"), std::string::npos);
    }
    // The old handle belonged to the item in the indicator group, so the new one is found through
    // the formula.
    const HTREEITEM moved = ItemOf(tree, macd);
    ASSERT_TRUE(moved) << "the record moved with the item";
    EXPECT_EQ(tree.GetParentItem(moved), bin);
    EXPECT_EQ(tree.GetNextSiblingItem(moved), HTREEITEM()) << "at the end of the bin";

    // Selected explicitly, so the second command does not depend on where the selection went after
    // the move.
    tree.SelectItem(moved);
    {
        MessageBoxSpy spy(IDYES);
        tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdDeleteFormula, 0);
        ASSERT_EQ(spy.texts.size(), 1u);
        EXPECT_NE(spy.texts[0].find("公式回收站里的删除将是永久删除"), std::string::npos);
    }
    EXPECT_FALSE(tree.FindItemByFormula(macd->GetExp(), 0));
    EXPECT_FALSE(tree.GetChildItem(bin));
    EXPECT_FALSE(tree.DeleteItem(tree.FindGroup(""), true)) << "kind groups stay";
}

TEST_F(FormulaTreeTest, RenamingGoesThroughTheMap)
{
    CFormulaTree& tree = MakeTree();
    // Renames as a user would: open the label edit, replace its text, accept it. The tree swaps
    // its caption for the bare name while editing, so the user never edits the kind digit or the
    // description.
    const auto rename = [&tree](HTREEITEM item, const char* text) {
        CEdit* edit = tree.EditLabel(item);
        // Inside the lambda a failed ASSERT leaves only the lambda; the test goes on after the
        // call.
        ASSERT_TRUE(edit);
        std::string shown;
        char buffer[64] = {};
        ::GetWindowText(edit->m_hWnd, buffer, sizeof buffer);
        shown = buffer;
        EXPECT_EQ(shown, tree.RecordOf(item)->GetExpression()->GetName()) << "the edit shows the name only";
        edit->SetWindowText(text);
        // FALSE accepts the text; TRUE would cancel the edit.
        tree.EndEditLabelNow(FALSE);
    };
    const HTREEITEM item = ItemOf(tree, macd);
    rename(item, "abc");
    // The typed "abc" is stored in upper case. The caption built by a rename differs from the
    // loaded one: name, two blanks, description, without the kind digit and the dash.
    EXPECT_EQ(tree.GetItemText(item), "ABC  平滑异同平均");
    CValue* entry = nullptr;
    // The map finds the formula under its new name and returns the same entry, so the rename
    // changed the key and did not replace the value.
    EXPECT_TRUE(GetSharedMaps().formulas->LookupExpression("ABC", 1, entry));
    EXPECT_EQ(entry, macd);

    const HTREEITEM other = ItemOf(tree, kdj);
    const std::string before = tree.GetItemText(other);
    // "abc" becomes ABC, which MACD has just taken within kind 1, so the rename is refused and
    // both the caption and the formula's name stay as they were.
    rename(other, "abc");
    EXPECT_EQ(tree.GetItemText(other), before) << "a taken name keeps the caption";
    EXPECT_EQ(kdj->GetExp()->GetName(), "KDJ");
    EXPECT_FALSE(tree.EditLabel(tree.FindGroup(""))) << "top-level groups keep their captions";
}

// One command works as a toggle. MACD starts unmarked, so the first call sets flag 1 and reports
// code 43, and the second clears the mark and reports 45. Both notices carry the map entry and
// leave the formula pointer null, so a receiver has to go through the entry.
TEST_F(FormulaTreeTest, CommonIndicatorMarkTellsTheHost)
{
    CFormulaTree& tree = MakeTree();
    const HTREEITEM item = ItemOf(tree, macd);
    tree.SelectItem(item);
    tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdCommonIndicator, 0);
    EXPECT_TRUE(macd->GetExp()->TestFlag(1));
    EXPECT_TRUE(tree.GetItemState(item, TVIS_BOLD));
    tree.SendMessage(WM_COMMAND, CFormulaTree::kCmdCommonIndicator, 0);
    EXPECT_FALSE(tree.GetItemState(item, TVIS_BOLD));
    const auto& notices = FormixTestHost::Notices();
    ASSERT_EQ(notices.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(notices[i].entry, macd);
        EXPECT_EQ(notices[i].flag, 1);
        EXPECT_EQ(notices[i].formula, nullptr);
    }
    EXPECT_EQ(notices[0].code, 43);
    EXPECT_EQ(notices[1].code, 45);
}

TEST_F(FormulaTreeTest, DragMovesIntoASubgroupAndBeepsOntoItsOwnParent)
{
    CFormulaTree& tree = MakeTree();
    const HTREEITEM own = tree.AddSubGroup("自定义");
    const HTREEITEM other = tree.AddSubGroup("备用");
    // Both groups are opened because GetItemRect has no rectangle for an item under a collapsed
    // parent.
    tree.Expand(tree.FindGroup(""), TVE_EXPAND);
    ASSERT_TRUE(tree.MoveFormulaToGroup(ItemOf(tree, macd), own, "", 0));
    tree.Expand(own, TVE_EXPAND);
    // DragItem runs its own message loop until the button is released. The mouse move and the
    // release are therefore queued before the call; sent afterwards they would come too late and
    // the drag would not end.
    const auto dragTo = [&](HTREEITEM onto) {
        // Looked up on each drag, since the previous one may have put MACD into a new item.
        const HTREEITEM item = ItemOf(tree, macd);
        CRect from, to;
        tree.GetItemRect(item, &from, TRUE);
        tree.GetItemRect(onto, &to, TRUE);
        const CPoint start = from.CenterPoint();
        const CPoint end = to.CenterPoint();
        tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        tree.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        return tree.DragItem(start);
    };
    // The counter is shared by the whole process, so only its growth from here on counts.
    const int beeps = kx::BeepCount();
    // DragItem returns 0 for the refused drag and for the one that moves, so the beep and the
    // parent are what tell them apart.
    EXPECT_EQ(dragTo(own), 0);
    EXPECT_EQ(kx::BeepCount(), beeps + 1) << "onto its own parent";
    EXPECT_EQ(tree.GetParentItem(ItemOf(tree, macd)), own);

    EXPECT_EQ(dragTo(other), 0);
    EXPECT_EQ(kx::BeepCount(), beeps + 1);
    EXPECT_EQ(tree.GetParentItem(ItemOf(tree, macd)), other) << "moved with its record";
}

namespace {

// Runs the prompt with a text typed and OK pressed.
class TypedPrompt : public CDlgFormulaPrompt {
public:
    TypedPrompt(const std::string& typed, uint8_t mode) : CDlgFormulaPrompt(nullptr, "标题", "提示", mode), m_typed(typed) {}

protected:
    BOOL OnInitDialog() override
    {
        // The base class sets up its controls first, so the typed text is the last one written to
        // the edit.
        CDlgFormulaPrompt::OnInitDialog();
        SetDlgItemText(kEdit, m_typed.c_str());
        // Posted, not sent: OK is then handled by the modal loop, after the initialization has
        // returned.
        PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }

private:
    std::string m_typed;
};

}  // namespace

// Passwords are compared with letter case, and without a formula to check against even the right
// text is refused. A name only has to be non-empty: three blanks are accepted, because the text is
// not trimmed.
TEST_F(FormulaTreeTest, PromptsCheckNamesAndPasswords)
{
    CExpression* formula = macd->GetExp();
    formula->SetPassword("Secret");
    struct Row {
        const char* what;
        std::string typed;
        uint8_t mode;
        const CExpression* formula;
        INT_PTR result;
    };
    const Row rows[] = {
        {"the password", "Secret", CDlgFormulaPrompt::kPasswordMode, formula, IDOK},
        {"other letter case", "secret", CDlgFormulaPrompt::kPasswordMode, formula, IDCANCEL},
        {"no formula to check", "Secret", CDlgFormulaPrompt::kPasswordMode, nullptr, IDCANCEL},
        {"a name of blanks", "   ", CDlgFormulaPrompt::kNameMode, nullptr, IDOK},
        {"an empty name", "", CDlgFormulaPrompt::kNameMode, nullptr, IDCANCEL},
    };
    for (const Row& row : rows) {
        // A refusal is answered, and the prompt then cancelled.
        std::vector<std::string> refusals;
        // A refusal leaves the prompt open, and DoModal would not return. The hook notes the text,
        // queues a cancel for the prompt that owns the message and then answers the message
        // itself.
        KxCommonDialogHookScope answer([&refusals](KxCommonDialogRequest& request) {
            refusals.push_back(request.text);
            ::PostMessage(request.owner, WM_COMMAND, IDCANCEL, 0);
            return IDOK;
        });
        TypedPrompt prompt(row.typed, row.mode);
        prompt.m_pFormula = row.formula;
        EXPECT_EQ(prompt.DoModal(), row.result) << row.what;
        // An accepted text raises no message and a refused one raises exactly one, so IDCANCEL
        // here comes from a refusal and not from a prompt that closed silently.
        EXPECT_EQ(refusals.size(), row.result == IDOK ? 0u : 1u) << row.what;
    }
}

TEST(ImportConflictPrompt, OpensOnRenameAndSetsTheOwnersBits)
{
    RegisterFormixResources();
    class Chosen : public CDlgImportConflict {
    public:
        using CDlgImportConflict::CDlgImportConflict;
        int shownOption = -1;

    protected:
        BOOL OnInitDialog() override
        {
            CDlgImportConflict::OnInitDialog();
            // Read before the next line changes the choice, so it is the option the dialog opened
            // with, counted from 0 at the first radio button.
            shownOption = GetCheckedRadioButton(kFirstRadio, kFirstRadio + 2) - kFirstRadio;
            CheckRadioButton(kFirstRadio, kFirstRadio + 2, kFirstRadio);
            PostMessage(WM_COMMAND, IDOK, 0);
            return TRUE;
        }
    };
    // Starts with one of the dialog's own bits and one foreign bit. After OK the go-back bit is
    // replaced by the overwrite bit, while 0x8000 must come through untouched: the dialog changes
    // its own bits in the owner's word and keeps the rest.
    uint16_t options = 0x8000 | CDlgImportConflict::kBitGoBack;
    Chosen dialog(nullptr, &options);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.shownOption, CDlgImportConflict::kRename);
    EXPECT_EQ(options, 0x8000 | CDlgImportConflict::kBitOverwrite);
}

namespace {

// Cancels the formula prompt that the next call opens, once it is up.
class PromptCanceller {
public:
    // The first function is the condition the driver waits for and also stores the window it
    // found; the second then posts the cancel to it. The object must exist before the call that
    // opens the prompt, because that call does not return until the prompt is closed.
    PromptCanceller()
        : m_driver([this] { return (m_prompt = ShownPrompt()) != HWND(); },
                   [this] { ::PostMessage(m_prompt, WM_COMMAND, IDCANCEL, 0); })
    {
    }
    // Lets a test prove that the password was really asked for, and not just that the item stayed
    // as it was.
    bool Cancelled() const { return m_driver.Acted(); }

private:
    static HWND ShownPrompt()
    {
        // The cast keeps the cancel from going to some other active window, and the visibility
        // check waits until the prompt is shown.
        const HWND active = ::GetActiveWindow();
        return dynamic_cast<CDlgFormulaPrompt*>(CWnd::FromHandle(active)) && ::IsWindowVisible(active) ? active
                                                                                                       : HWND();
    }

    // Declared before the driver, so it is initialized before and destroyed after the functions
    // that write to it.
    HWND m_prompt{};
    kxtest::ModalLoopDriver m_driver;
};

}  // namespace

TEST_F(FormulaTreeTest, CheckBoxTreeHandsOnlyWhatIsCheckedAndGuardsPasswords)
{
    CExpressionMap own;
    CFormulaTree& tree = MakeTree(CFormulaTree::kModeCheckBox, TVS_CHECKBOXES);
    tree.DeleteAllItems();
    tree.SetPrivateMap(&own);
    // The record's parent comes from AddFormula called with an empty name and no value, which
    // yields the group item. Both formulas end up under the same group, which the partly-checked
    // state below depends on.
    const auto add = [&](const char* name) {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(1);
        FormulaExportItem record;
        record.value = new CExpValue(formula);
        record.kind = 1;
        record.itemType = FormulaExportItem::kFormula;
        return tree.InsertExportItem(tree.AddFormula("技术指标", 1, "", nullptr, HTREEITEM(), 0), record, 0);
    };
    const HTREEITEM open = add("OPEN");
    const HTREEITEM guarded = add("GUARDED");
    tree.RecordOf(guarded)->GetExpression()->SetPassword("pw");
    const HTREEITEM group = tree.GetParentItem(open);
    // A known start: the checks below count on all three boxes being clear.
    for (const HTREEITEM item : {group, open, guarded})
        tree.SetCheck(item, CFormulaTree::kUnchecked);

    tree.ToggleCheck(open);
    EXPECT_EQ(tree.GetCheck(open), CFormulaTree::kChecked);
    // One of two children is checked, so the group is neither checked nor clear.
    EXPECT_EQ(tree.GetCheck(group), CFormulaTree::kPartlyChecked);

    {
        PromptCanceller cancel;
        // Checking the group passes the check on to its children, and GUARDED asks for its
        // password first.
        tree.ToggleCheck(group);
        EXPECT_TRUE(cancel.Cancelled());
    }
    // The group keeps the check it was given although GUARDED refused it; a checked group does not
    // mean that all its formulas are checked.
    EXPECT_EQ(tree.GetCheck(group), CFormulaTree::kChecked);
    EXPECT_EQ(tree.GetCheck(guarded), CFormulaTree::kUnchecked) << "the password prompt was cancelled";

    tree.SelectItem(open);
    {
        PromptCanceller cancel;
        // Selecting asks for the password as well, so a guarded formula cannot be opened for
        // viewing by a plain click.
        tree.SelectItem(guarded);
        EXPECT_TRUE(cancel.Cancelled());
    }
    EXPECT_EQ(tree.GetSelectedItem(), open) << "a cancelled password keeps the previous selection";

    std::vector<std::pair<int, std::string>> handed;
    // Stands in for the manager's import and notes what it is handed. A record without a value is
    // a group and gives its text instead of a formula name.
    Seams().importFormula = [&handed](CDlgFormulaMan&, FormulaExportItem& record, int) {
        handed.emplace_back(record.itemType, record.value ? record.value->GetExp()->GetName() : record.text);
        return 1;
    };
    CDlgFormulaMan manager;
    tree.EnumerateForManager(&manager, 0, false);
    // The group comes first with type 1 and an empty text, then OPEN with type 4. GUARDED is still
    // unchecked and is not handed over.
    EXPECT_EQ(handed, (std::vector<std::pair<int, std::string>>{{1, ""}, {4, "OPEN"}}));
    FreeExpressionMap(&own, false);
}

TEST_F(FormulaTreeTest, DropFromAnotherTreeMovesTheFormulaIntoTheSubgroup)
{
    CFormulaTree& source = MakeTree();
    CFormulaTree& target = MakeTree();
    // The trees lie side by side, 0 to 400 and 400 to 800, so the drop point is over the target
    // alone.
    target.MoveWindow(0, 0, 400, 400);
    source.MoveWindow(400, 0, 400, 400);
    const HTREEITEM into = target.AddSubGroup("自定义");
    // Passing false removes the item without moving it to the bin; otherwise the lookup after the
    // drop could find the one in the bin.
    ASSERT_TRUE(target.DeleteItem(ItemOf(target, macd), false)) << "the target shows MACD only once it is dropped";
    target.Expand(target.FindGroup(""), TVE_EXPAND);
    source.SelectItem(ItemOf(source, macd));

    auto* dropTarget = dynamic_cast<FormulaTreeDropTarget*>(KxFindDropTarget(target.m_hWnd));
    ASSERT_TRUE(dropTarget) << "the tree registered its drop target";
    CRect rect;
    ASSERT_TRUE(target.GetItemRect(into, &rect, TRUE));
    // GetItemRect gives client coordinates, while the drop takes a screen position.
    POINT screen = rect.CenterPoint();
    ::ClientToScreen(target.m_hWnd, &screen);
    // Stays empty: the drop learns what to move from the source tree's selection, through
    // m_pSource, and does nothing while that is not set.
    COleDataObject data;
    EXPECT_EQ(KxDropOnWindow(target.m_hWnd, data, 0, screen), DROPEFFECT_NONE) << "no source recorded";

    dropTarget->m_pSource = &source;
    EXPECT_EQ(KxDropOnWindow(target.m_hWnd, data, MK_SHIFT, screen), DROPEFFECT_MOVE);
    const FormulaTreeItem* moved = target.FindItemByFormula(macd->GetExp(), 0);
    ASSERT_TRUE(moved);
    EXPECT_EQ(target.GetParentItem(moved->item), into);
    // The target holds the same map entry and not a copy of it, so the move leaves the formula
    // itself alone.
    EXPECT_EQ(moved->value, macd);
    EXPECT_FALSE(source.FindItemByFormula(macd->GetExp(), 0)) << "gone from the source";
    EXPECT_FALSE(target.GetDropHilightItem());
}
