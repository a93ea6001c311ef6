// The host's QuorOpenExpress requests: formula windows, embedded trees, a
// new indicator, saving the trees and the feature-dialog table.
#include "FormixTestSupport.h"

#include <DlgFormulaEdit.h>
#include <DlgParamWizard.h>
#include <FormulaLibExports.h>
#include <OpenRequests.h>
#include <ScriptEditViewFormula.h>

#include <ExchangeRecords.h>
#include <Expression.h>

namespace {

// Puts a formula into the host and opens the compile window, so that requests have both an object
// to act on and a manager to act through.
class OpenRequestsTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        macd = host->AddFormula("MACD", 1, "平滑异同平均")->GetExp();
        CFormulaLibExports::OpenCompileWindow(host->m_hWnd, nullptr, 0);
        // Read only after the compile window has been opened, since that call is what provides the
        // manager.
        manager = Formix().manager;
        ASSERT_TRUE(manager);
    }
    void TearDown() override
    {
        // The opener table outlives a test, and an opener registered here captures that test's
        // local variables by reference. Without the clearing, a later request could call into a
        // dead stack frame.
        FeatureDialogOpeners().clear();
        FormixCoreTest::TearDown();
    }
    // The object travels in pSecond and the filter in extra1. What the result means depends on the
    // type: a plain 0 or 1, an opener's own result, or a window pointer that the caller casts
    // back.
    static LRESULT Open(int32_t type, void* object = nullptr, int32_t filter = 0)
    {
        ExpressRequest request(type);
        request.pSecond = object;
        request.extra1 = filter;
        return CFormulaLibExports::OpenExpress(0, &request);
    }

    CExpression* macd = nullptr;
    CDlgFormulaMan* manager = nullptr;
};

TEST(FeatureDialogTable, RequestTypesNameTheirDialogs)
{
    // Types are matched as whole numbers in some ranges: 0x900 has a dialog, but neither its
    // neighbour 0x901 nor 0x1900, which differs only in a higher digit, has one.
    const struct {
        int32_t type;
        std::optional<FeatureDialog> dialog;
    } cases[] = {
        {0x700, FeatureDialog::ConditionPicker},  {0x801, FeatureDialog::ConditionPicker},
        {0x900, FeatureDialog::CombinedSelection}, {0x910, FeatureDialog::ImportAtOnce},
        {0x950, FeatureDialog::SystemTest},       {0x940, std::nullopt},
        {0x901, std::nullopt},                    {0x1900, std::nullopt},
        {0xA05, FeatureDialog::CombinedSelection2}, {0xD00, FeatureDialog::FormulaSearch},
        {0x1000, FeatureDialog::AddToAlarm},       {0x4000, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeatureDialogOfType(c.type), c.dialog) << std::hex << c.type;
}

TEST_F(OpenRequestsTest, UsageAndParameterWindowsNeedAFormula)
{
    // Without an object both requests return 0; the same types return 1 once a formula is passed.
    EXPECT_EQ(Open(0x200), 0);
    EXPECT_EQ(Open(0x300), 0);
    EXPECT_EQ(Open(0x200, macd), 1);
    CDlgParamWizard* usage = GetParamWizard(manager);
    ASSERT_TRUE(usage);
    EXPECT_TRUE(usage->IsWindowVisible());
    EXPECT_EQ(Open(0x300, macd), 1);
    EXPECT_TRUE(GetParamWizard2(manager)->GetForm().ShowsNoParameters()) << "MACD here has no parameters";
}

TEST_F(OpenRequestsTest, FeatureDialogsOpenThroughTheirRegisteredOpeners)
{
    std::vector<int32_t> opened;
    // The opener receives the manager as its caller, and its result goes back to the host
    // unchanged, hence the 7 below.
    FeatureDialogOpeners()[FeatureDialog::CombinedSelection] = [&](CWnd* caller, ExpressRequest& request) {
        EXPECT_EQ(caller, manager);
        opened.push_back(request.requestType);
        return LRESULT(7);
    };
    EXPECT_EQ(Open(0x900), 7);
    EXPECT_EQ(Open(0x940), 0);
    EXPECT_EQ(Open(0x920), 0) << "no opener registered";
    // Just one entry: the two requests that returned 0 did not fall through to the opener
    // registered for another dialog.
    EXPECT_EQ(opened, (std::vector<int32_t>{0x900}));
}

TEST_F(OpenRequestsTest, AnEmbeddedTreeWithABigFilterKeepsNoEmptyGroup)
{
    CWnd window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "picker", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), host.get(), 5));
    // The tree needs a window to live in, so a null object gives 0 and no tree.
    EXPECT_EQ(Open(0x401, nullptr), 0);
    auto* tree = reinterpret_cast<CFormulaTree*>(Open(0x401, &window, 0x1000000));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->GetParent(), &window);
    const EmbeddedTreeRecord& record = manager->m_embeddedTrees.at(tree);
    // The mask picks out three bits, 0x200000, 0x080000 and 0x020000; the stored filter must have
    // the first and last set and the middle one clear.
    EXPECT_EQ(record.copyFilter & 0x2A0000u, 0x220000u);
    EXPECT_EQ(record.requestType, 0x401);
    ASSERT_TRUE(tree->GetRootItem());
    // Walks the tree with a stack instead of recursion. Each item pushes its first child and its
    // next sibling, so starting at the root reaches every item once. An item without a child must
    // be a formula, which rules out empty groups.
    std::vector<HTREEITEM> pending{tree->GetRootItem()};
    while (!pending.empty()) {
        const HTREEITEM item = pending.back();
        pending.pop_back();
        const HTREEITEM child = tree->GetChildItem(item);
        const FormulaTreeItem* entry = tree->RecordOf(item);
        if (!child)
            EXPECT_TRUE(entry && entry->IsFormula()) << tree->GetItemText(item);
        for (HTREEITEM next : {child, tree->GetNextSiblingItem(item)})
            if (next)
                pending.push_back(next);
    }
}

TEST_F(OpenRequestsTest, SavingTheTreesAndOpeningTheEditor)
{
    // Deleted first, so that finding the file afterwards proves this request wrote it.
    kx::DeleteFilePath(SettingPath("技术指标.exp"));
    EXPECT_EQ(Open(0x2000), 0);
    EXPECT_TRUE(kx::FileExists(SettingPath("技术指标.exp")));

    // This request returns 0 even though it opens the editor, so the window has to be fetched
    // separately.
    EXPECT_EQ(Open(0x2100, macd), 0);
    auto* editor = dynamic_cast<CDlgFormulaEdit*>(CurrentFormulaEditor());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->IsWindowVisible());
    EXPECT_EQ(editor->loadedName, "MACD");
}

TEST_F(OpenRequestsTest, ANewIndicatorOpenedForTheHostIsReportedWhenSaved)
{
    MessageBoxSpy boxes(IDOK);
    // Here the result is the editor itself, cast to a number.
    auto* editor = reinterpret_cast<CDlgFormulaEdit*>(Open(0xF00));
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->IsWindowVisible());
    std::string title;
    editor->GetWindowText(title);
    EXPECT_EQ(title, "技术指标-新建");
    editor->SetDlgItemText(CDlgFormulaEdit::kName, "NEWMA");
    // Selecting everything first makes the next call replace the whole script instead of inserting
    // into it.
    editor->GetView()->SetSel(0, -1);
    editor->GetView()->ReplaceSel("MA(CLOSE,5);", TRUE);
    ASSERT_TRUE(editor->OnSave());
    ASSERT_FALSE(host->dragData.empty());
    // The last message logged by the host must carry 0x1003, which tells it that the requested
    // indicator was saved.
    EXPECT_EQ(host->dragData.back().first, WPARAM(0x1003));
}

}  // namespace
