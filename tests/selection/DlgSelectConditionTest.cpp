// The condition picker: the trees a request asks for, handing the choice to
// the caller or the program, telling the program about a cancel, and
// editing one condition item (preset from the item, written back on OK).
#include "SelectionDialogTestSupport.h"

#include <DlgBlockAnalyse.h>
#include <DlgSelectCondition.h>
#include <OpenRequests.h>
#include <SelectionDialogs.h>

#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>
#include <kxplat/MessageLoop.h>

namespace {

// Keeps one picker at a time. Tests that loop over several requests destroy the window themselves
// before calling Open again.
class ConditionPicker : public SelectionDialogTest {
protected:
    void TearDown() override
    {
        if (picker && picker->m_hWnd)
            picker->DestroyWindow();
        picker.reset();
        SelectionDialogTest::TearDown();
    }
    // Creates the picker for a request, or with a null request and an item to edit. Assigning the
    // new picker deletes the previous object, so a reference returned earlier is no longer valid
    // after the next call.
    CDlgSelectCondition& Open(ExpressRequest* request, const UnionItem* item = nullptr)
    {
        picker = std::make_unique<CDlgSelectCondition>(nullptr, request);
        // The item is copied in before Create because the controls are preset from m_item while
        // the window is being created.
        if (item)
            picker->m_item.CopyFrom(item);
        // EXPECT is used since a fatal ASSERT needs a function returning void, and this one
        // returns the dialog.
        EXPECT_TRUE(picker->Create(CDlgSelectCondition::IDD, nullptr));
        picker->ShowWindow(SW_SHOW);
        return *picker;
    }
    CFormulaTree& Tree() { return *picker->Tabs().GetTree(); }
    // Collects the top-level entries only, by following the siblings of the first root. These are
    // the headings of the formula kinds.
    std::vector<std::string> Roots()
    {
        std::vector<std::string> roots;
        for (HTREEITEM item = Tree().GetRootItem(); item; item = Tree().GetNextSiblingItem(item))
            roots.push_back(Tree().GetItemText(item));
        return roots;
    }
    std::string Text(int id)
    {
        std::string text;
        picker->GetDlgItemText(id, text);
        return text;
    }

    std::unique_ptr<CDlgSelectCondition> picker;
};

// A click on a button never lands in the parameter area.
TEST_F(ConditionPicker, TheButtonsLieOutsideTheParameterArea)
{
    CDlgSelectCondition& dialog = Open(nullptr);
    CRect area;
    dialog.GetDlgItem(1093)->GetWindowRect(&area);
    for (const int id : {int(IDOK), int(IDCANCEL), 7003, 1073, 1077}) {
        CRect button;
        dialog.GetDlgItem(id)->GetWindowRect(&button);
        CRect common;
        // Both rectangles are in screen coordinates. IntersectRect returns false when they share
        // no area, so touching edges are allowed.
        EXPECT_FALSE(common.IntersectRect(&area, &button)) << id;
    }
}

TEST_F(ConditionPicker, KindBitsChooseTheTrees)
{
    struct Row {
        int32_t type;
        std::vector<std::string> roots;
    };
    const std::vector<std::string> every{"技术指标", "交易系统", "条件选股", "五彩Ｋ线"};
    // The low four bits choose the kinds and zero stands for all of them, whatever the higher bits
    // are. 1 gives 技术指标 and 2 gives 条件选股, while 0xC combines 4 and 8 and gives two trees.
    for (const Row& row : {Row{0x800, every}, Row{0x7F0, every}, Row{0x801, {"技术指标"}}, Row{0x802, {"条件选股"}},
                           Row{0x80C, {"交易系统", "五彩Ｋ线"}}}) {
        ExpressRequest request = HostRequest(row.type);
        Open(&request);
        std::vector<std::string> roots = Roots();
        // Both lists are sorted, so the test checks which trees there are and not their order.
        std::sort(roots.begin(), roots.end());
        std::vector<std::string> expected = row.roots;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(roots, expected) << std::hex << row.type;
        picker->DestroyWindow();
    }
}

TEST_F(ConditionPicker, RequestModeHandsTheChoiceOnByTheType)
{
    struct Row {
        int32_t type;
        bool returned;
        UINT message;
        WPARAM code;
    };
    // The low digit is 1 in every row, so the higher digits decide where the choice goes. 0x801
    // leaves it in the request alone; the others also send the formula's address with their own
    // message and code.
    for (const Row& row : {Row{0x801, true, 0, 0}, Row{0x711, false, g_msgCompileDragData, 4100},
                           Row{0x721, false, g_msgCompileData, 30080}, Row{0x731, false, g_msgCompileData, 30081},
                           Row{0x701, false, g_msgCompileDragData, 4099}}) {
        // The host's records pile up over the rows, so they are emptied for the check that exactly
        // one message came.
        host->compileData.clear();
        host->dragData.clear();
        // The program's own indicators (0x10) list only formulas it marks.
        CExpression* chosen = (row.type & 0xF0) == 0x10 ? marked : macd;
        ExpressRequest request = HostRequest(row.type);
        // The formula is preset in the request and nothing is clicked in the tree, so OK can only
        // hand it on if the picker selected it on opening.
        request.pSecond = chosen;
        Open(&request);
        picker->SendMessage(WM_COMMAND, IDOK, 0);
        EXPECT_EQ(request.pSecond, chosen) << std::hex << row.type;
        const auto& received = row.message == g_msgCompileData ? host->compileData : host->dragData;
        if (row.message) {
            ASSERT_EQ(received.size(), 1u) << std::hex << row.type;
            EXPECT_EQ(received[0], (std::pair<WPARAM, LPARAM>{row.code, reinterpret_cast<LPARAM>(chosen)}));
        } else {
            EXPECT_TRUE(host->compileData.empty() && host->dragData.empty());
        }
        picker->DestroyWindow();
    }
}

TEST_F(ConditionPicker, OkWithoutAFormulaIsRefused)
{
    ExpressRequest request = HostRequest(0x801);
    Open(&request);
    // A root is the heading of a kind and carries no formula, so OK has nothing to take.
    Tree().SelectItem(Tree().GetRootItem());
    picker->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{" 请选择一个公式! "}));
    EXPECT_TRUE(picker->IsWindowVisible());
}

// Through the selection's feature-dialog opener, as an open request reaches it: cancelling
// the ranking report's indicator still tells the program.
TEST_F(ConditionPicker, CancellingARankingIndicatorTellsTheProgram)
{
    ExpressRequest request = HostRequest(0x721);
    // The picker is created inside the opener, so the test finds it through the active window. The
    // cast gives null while some other window is active.
    const auto shownPicker = [] { return dynamic_cast<CDlgSelectCondition*>(CWnd::FromHandle(::GetActiveWindow())); };
    // Set up before the opener is called, because that call does not return until the picker is
    // closed. The first function tells when the picker is up, the second then cancels it.
    kxtest::ModalLoopDriver driver([&] { return shownPicker() != nullptr; },
                                   [&] { shownPicker()->SendMessage(WM_COMMAND, IDCANCEL, 0); });
    EXPECT_EQ(OpenSelectionRequest(nullptr, request), IDCANCEL);
    EXPECT_TRUE(driver.Acted());
    ASSERT_FALSE(host->compileData.empty());
    // A cancel uses the same code 30080 as a choice made for 0x721, with -12 in place of the
    // formula's address.
    EXPECT_EQ(host->compileData.back(), (std::pair<WPARAM, LPARAM>{30080, -12}));
}

// "选择指标" of the block analysis' column editor runs this picker through
// the library's opener (as the library registers it) and takes the chosen
// indicator's name.
TEST_F(ConditionPicker, TheBlockAnalysisColumnEditorTakesThePickedIndicator)
{
    // The openers are shared beyond this test, so the entry is registered here and the table is
    // cleared at the end.
    FeatureDialogOpeners()[FeatureDialog::ConditionPicker] = &OpenSelectionRequest;
    CDlgAnalyseItem editor(nullptr, 1, 0, "指标列", "", "");
    ASSERT_TRUE(editor.Create(CDlgAnalyseItem::IDD, nullptr));
    const auto shownPicker = [] { return dynamic_cast<CDlgSelectCondition*>(CWnd::FromHandle(::GetActiveWindow())); };
    std::string caption;
    std::string chosen;
    kxtest::ModalLoopDriver driver([&] { return shownPicker() != nullptr; },
                                   [&] {
                                       // Caption and choice are handled in here because the
                                       // picker's window is gone once the modal call returns. OK
                                       // is sent last for the same reason.
                                       CDlgSelectCondition* shown = shownPicker();
                                       shown->GetWindowText(caption);
                                       shown->Tabs().GetTree()->SelectByData(macd);
                                       shown->SendMessage(WM_COMMAND, IDOK, 0);
                                   });
    // Returns after the picker has closed, so the formula field can be read right away.
    editor.SendMessage(WM_COMMAND, CDlgAnalyseItem::kPickFormula, 0);
    EXPECT_TRUE(driver.Acted());
    EXPECT_EQ(caption, "选择指标!");
    editor.GetDlgItemText(CDlgAnalyseItem::kFormula, chosen);
    EXPECT_EQ(chosen, macd->GetName());
    EXPECT_TRUE(editor.GetDlgItem(IDOK)->IsWindowEnabled());
    editor.DestroyWindow();
    FeatureDialogOpeners().clear();
}

TEST_F(ConditionPicker, ItemEditModePresetsAndWritesTheItem)
{
    // Every field gets a value that shows up in a control: period 7 appears as 周线, and kBetween is
    // what makes the second operand visible.
    UnionItem item;
    item.kind = 1;
    item.formulaName = "MACD";
    item.period = 7;
    item.lineName = "DEA";
    item.compare = UnionCompare{UnionCompare::kBetween, "1", "2"};
    Open(nullptr, &item);
    std::string caption;
    picker->GetWindowText(caption);
    EXPECT_EQ(caption, "选择条件");
    EXPECT_EQ(Text(ConditionControls::kLine), "DEA");
    EXPECT_EQ(Text(ConditionControls::kPeriod), "周线");
    EXPECT_EQ(Text(ConditionControls::kOperand2), "2");
    EXPECT_TRUE(picker->GetDlgItem(ConditionControls::kOperand2)->IsWindowVisible()) << "介于 shows the second";

    // Only the first operand is edited. The line and the period must come back from the controls
    // unchanged, so a preset that failed would show up here too.
    picker->SetDlgItemText(ConditionControls::kOperand1, "0.5");
    picker->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(picker->m_item.compare.operand1, "0.5");
    EXPECT_EQ(picker->m_item.lineName, "DEA");
    EXPECT_EQ(picker->m_item.period, 7);
}

TEST_F(ConditionPicker, FieldItemsAreReselectedByName)
{
    struct Row {
        const char* id;
        std::string shown;
    };
    // A field item keeps the field's id as text in lineName, while the combo shows names. 11172 is
    // found and shown as 每股收益; 11999 matches no field, so the combo stays blank.
    for (const Row& row : {Row{"11172", "每股收益"}, Row{"11999", ""}}) {
        UnionItem item;
        item.kind = 18;
        item.lineName = row.id;
        item.compare.op = UnionCompare::kGreater;
        Open(nullptr, &item);
        CComboBox& fields = *static_cast<CComboBox*>(picker->GetDlgItem(ConditionControls::kLine));
        EXPECT_EQ(fields.GetCount(), 3) << "equity and finance fields only";
        EXPECT_EQ(Text(ConditionControls::kLine), row.shown) << row.id;
        // Ties the text to the selection: a blank text must go with no selected row, and a name
        // with a selected one.
        EXPECT_EQ(fields.GetCurSel() < 0, row.shown.empty());
        picker->DestroyWindow();
    }
}

TEST_F(ConditionPicker, ItemOfAVanishedFormulaOpensWithNothingChosen)
{
    UnionItem item;
    item.kind = 1;
    item.formulaName = "GONE";
    Open(nullptr, &item);
    // GONE matches no formula in the tree, so nothing is selected on opening, and OK is refused
    // just as if the user had chosen nothing.
    picker->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{" 请选择一个公式! "}));
}

}  // namespace
