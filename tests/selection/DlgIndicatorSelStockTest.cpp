// Indicator selection: the single indicator condition or the combination of
// the embedded panel handed to the program with 30076, the operands reading
// "0" after each change, refusals and the job outliving the dialog.
#include "SelectionDialogTestSupport.h"

#include <DlgIndicatorSelStock.h>

#include <RegisteredMessages.h>

namespace {

// Owns the dialog under test. What the dialog sends to the program is read back from
// host->compileData, and the boxes it raises from boxes.
class IndicatorSelection : public SelectionDialogTest {
protected:
    void TearDown() override
    {
        // A test may already have destroyed the window or reset the pointer, so both are checked.
        // The dialog goes before the base fixture is torn down.
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
        dialog.reset();
        SelectionDialogTest::TearDown();
    }
    void Open()
    {
        ExpressRequest request = HostRequest(0x920);
        dialog = std::make_unique<CDlgIndicatorSelStock>(nullptr, &request, "DlgIndicatorSelStockTest.ini", unionPath);
        ASSERT_TRUE(dialog->Create(CDlgIndicatorSelStock::IDD, nullptr));
        dialog->ShowWindow(SW_SHOW);
    }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(dialog->GetDlgItem(id)); }
    std::string Text(int id)
    {
        std::string text;
        dialog->GetDlgItemText(id, text);
        return text;
    }
    // SetCurSel raises no notification by itself, so CBN_SELCHANGE is sent by hand, as a user's
    // pick would cause it.
    void Change(int id, int row)
    {
        Combo(id).SetCurSel(row);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(Combo(id).m_hWnd.id));
    }
    // Returns the argument of the first kCodeRun the host recorded, or null if there was none. The
    // LPARAM is the request's address, so the caller reads the job's own request and not a copy.
    const CalcRequest* SentRequest() const
    {
        for (const auto& [code, argument] : host->compileData)
            if (code == CDlgIndicatorSelStock::kCodeRun)
                return reinterpret_cast<const CalcRequest*>(argument);
        return nullptr;
    }

    std::unique_ptr<CDlgIndicatorSelStock> dialog;
};

TEST_F(IndicatorSelection, OperandsReadZeroAfterEveryChange)
{
    Open();
    EXPECT_EQ(Text(CDlgIndicatorSelStock::kRangeText), "不使用历史时段选股!\r\n上海Ａ股,深圳Ａ股");
    dialog->Tabs().GetTree()->SelectByData(macd);
    EXPECT_TRUE(dialog->Panel()->GetDlgItem(CDlgUnionList::kAdd)->IsWindowEnabled());
    for (const auto& [id, row] : {std::pair{int(ConditionControls::kCompare), 3}, {int(ConditionControls::kLine), 0},
                                  {int(ConditionControls::kCompare), 1}}) {
        // The operand is overwritten with "7" first, so the "0" read below can only come from
        // handling the change.
        dialog->SetDlgItemText(ConditionControls::kOperand1, "7");
        Change(id, row);
        EXPECT_EQ(Text(ConditionControls::kOperand1), "0") << id;
        EXPECT_EQ(Text(ConditionControls::kOperand2), "0") << id;
    }
    EXPECT_EQ(Combo(ConditionControls::kOperand1).GetCount(), 1) << "the other line is offered";
}

TEST_F(IndicatorSelection, SingleIndicatorRunsAndTheJobOutlivesTheDialog)
{
    Open();
    dialog->Tabs().GetTree()->SelectByData(macd);
    // The enumerator doubles as the row number here, so the rows of the combo must keep the order
    // of UnionCompare.
    Change(ConditionControls::kCompare, UnionCompare::kGreater);
    dialog->CheckDlgButton(CDlgIndicatorSelStock::kExactRights, BST_CHECKED);
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    const CalcRequest* request = SentRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request, &dialog->LastJob()->request);
    // Within the mask, 0x0200, 0x0100 and 0x0020 must be set and 0x0400 clear.
    EXPECT_EQ(request->flags & 0x0720, 0x0320);
    ASSERT_TRUE(request->formula);
    EXPECT_EQ(request->formula->formulaName, "MACD");
    // No line was picked, so DEA is what selecting MACD in the tree left in the line combo.
    EXPECT_EQ(request->formula->lineName, "DEA");
    EXPECT_EQ(request->formula->compare.operand1, "0");
    EXPECT_STREQ(request->name, "") << "a run from the dialog names nothing";
    EXPECT_FALSE(dialog->IsWindowVisible()) << "closed once handed over";
    // From here on only the raw pointer taken earlier leads to the request, so the job has to be
    // kept alive by something other than the dialog.
    dialog->DestroyWindow();
    dialog.reset();
    EXPECT_EQ(request->formula->formulaName, "MACD") << "still there for the program's thread";
}

TEST_F(IndicatorSelection, CombinationOfThePanelWinsOverTheTreeIndicator)
{
    Open();
    dialog->Tabs().GetTree()->SelectByData(macd);
    dialog->Panel()->SendMessage(WM_COMMAND, CDlgUnionList::kAdd, 0);
    ASSERT_EQ(dialog->Panel()->GetCondition()->groups[0]->items.size(), 1u);
    const char* hostName = "主机的名称";
    // The argument is the address of the char pointer, not the text itself. The local variable
    // suffices because SendMessage returns after the message is handled.
    dialog->SendMessage(g_msgCompileData, CDlgIndicatorSelStock::kCodeRunNamed, reinterpret_cast<LPARAM>(&hostName));
    const CalcRequest* request = SentRequest();
    ASSERT_TRUE(request);
    // With a combination only 0x0200 remains of these three bits. The single indicator above has
    // 0x0100 as well.
    EXPECT_EQ(request->flags & 0x0700, 0x0200);
    ASSERT_TRUE(request->Conditions());
    EXPECT_EQ(request->Conditions()->groups[0]->items[0]->formulaName, "MACD");
    EXPECT_STREQ(request->name, "主机的名称");
}

TEST_F(IndicatorSelection, RunWithoutACriterionIsRefused)
{
    Open();
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"请输入选股条件再执行,谢谢！"}));
    EXPECT_FALSE(SentRequest());
    EXPECT_TRUE(dialog->IsWindowVisible());
}

}  // namespace
