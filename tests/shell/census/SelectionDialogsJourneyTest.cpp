// The formula library's choosing and selection dialogs as a user meets them
// after the program's own start-up on the synthetic market: the formula
// choosers offer a chosen formula's parameters to change, and 指标选股 runs
// over the markets its range text names.
#include "FormulaJourney.h"
#include "FrameTestSupport.h"
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <GuiTestSupport.h>

#include <DayPackage.h>
#include <DownloadData.h>
#include <KxGridTable.h>
#include <LocalDataFiles.h>
#include <PublicData.h>
#include <ViewCutPage.h>
#include <ModalLoopDriver.h>
#include <SysPath.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Edit.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/TreeCtrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <set>
#include <vector>

namespace selectiondialogsjourney {

using namespace formulajourney;

CWnd* ActiveTitled(const std::string& caption)
{
    CWnd* active = Active();
    std::string text;
    if (active)
        active->GetWindowText(text);
    return active && text.rfind(caption, 0) == 0 ? active : nullptr;
}

// The item whose text starts with the name, anywhere under the first item.
HTREEITEM FindItem(CTreeCtrl& tree, HTREEITEM first, const std::string& name)
{
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item).rfind(name, 0) == 0)
            return item;
        if (HTREEITEM inner = FindItem(tree, tree.GetChildItem(item), name))
            return inner;
    }
    return HTREEITEM();
}

void PickFormula(CWnd& dialog, const std::string& name)
{
    CTreeCtrl* tree = TreeIn(&dialog);
    ASSERT_NE(tree, nullptr) << "no formula tree";
    const HTREEITEM item = FindItem(*tree, tree->GetRootItem(), name);
    ASSERT_TRUE(item) << "no " << name;
    ClickItem(*tree, item);
}

// The texts of the edits under the window that a user can see and reach
// with the mouse, in order: an edit under another window is not one.
void CollectReachableEdits(CWnd* window, std::vector<std::string>& texts)
{
    for (CWnd* child = window->GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (!child->IsWindowVisible())
            continue;
        CRect rect;
        child->GetWindowRect(&rect);
        if (dynamic_cast<CEdit*>(child) && ::WindowFromPoint(rect.CenterPoint()) == child->m_hWnd) {
            std::string text;
            child->GetWindowText(text);
            texts.push_back(text);
        }
        CollectReachableEdits(child, texts);
    }
}

// The parameter fields of the form in place of "在此修改公式参数:".
std::vector<std::string> ReachableFields(CWnd& dialog)
{
    std::vector<std::string> texts;
    if (CWnd* form = dialog.GetDlgItem(1001); form && form->IsWindowVisible())
        CollectReachableEdits(form, texts);
    return texts;
}

std::set<std::string> BlockCodes(const std::string& block)
{
    std::vector<StockCodeInfo*> stocks;
    GetPublicData()->LoadBlockFile(&stocks, block.c_str(), false, nullptr, nullptr, nullptr);
    std::set<std::string> codes;
    for (const StockCodeInfo* stock : stocks)
        if (stock)
            codes.insert(stock->code.GetCodeString());
    return codes;
}

// The page in front shows the block, and every code its table lists is in
// the block. (The table's rows after the first fill come later.)
bool ShowsTheBlock(const std::string& name, const std::set<std::string>& block)
{
    CViewCutPage* page = kxshelltest::ActiveCutPage();
    CKxGridTable* grid = kxshelltest::TableOf(page);
    if (!page || !page->GetPageItem() || page->GetPageItem()->GetName() != name || !grid ||
        grid->GetRowCount() <= grid->GetFixedRowCount())
        return false;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (const StockCodeInfo* stock = grid->GetStockCell(row); stock && !block.count(stock->code.GetCodeString()))
            return false;
    return true;
}

class SelectionDialogsJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    }

    kxshelltest::ProgramFolderReset folder;
    const bool installed = InstallFreshFormulaSet();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    }};
    kxshelltest::MarketProgram program{kxshelltest::MarketProgram::Folder::Callers};
};

// Each formula chooser of the 功能 menu shows the chosen formula's
// parameters under "在此修改公式参数:" as fields holding their values,
// in sight and under the mouse.
TEST_F(SelectionDialogsJourney, EachFormulaChooserOffersTheChosenFormulasParameters)
{
    struct Row {
        const char* item;
        const char* caption;
        const char* formula;
        std::vector<std::string> values;
    };
    const Row rows[] = {
        {"选择指标", "请选择技术指标", "RSI", {"6", "12", "24"}},
        {"交易系统指示", "交易系统指示", "MAJY", {"5", "20"}},
        {"五彩K线指示", "五彩K线指示", "SZX", {"10"}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> fields;
        kxtest::ModalLoopDriver chooser([&row] { return ActiveTitled(row.caption) != nullptr; },
                                        [&] {
                                            CWnd& dialog = *ActiveTitled(row.caption);
                                            PickFormula(dialog, row.formula);
                                            fields = ReachableFields(dialog);
                                            ClickAt(dialog, IDCANCEL);
                                        });
        ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", row.item})) << row.item;
        ASSERT_TRUE(chooser.Acted()) << row.item << " opened no chooser";
        EXPECT_EQ(fields, row.values) << row.item << " " << row.formula;
    }
}

// The indicator chooser's 修改 and the editor's 保存.
constexpr int kModifyFormula = 1073, kSaveFormula = 7056;

// 选择指标 (as the main tool bar's 指标) opens the indicator chooser; 修改
// opens the chosen formula in the editor, whose 保存 replaces the formula's
// record and puts the editor away. 修改 again opens the formula as it now
// is, and after its 保存 the chooser's fields show its parameters still.
TEST_F(SelectionDialogsJourney, TheIndicatorChooserFollowsTheFormulaTheEditorSaved)
{
    std::string editorTitle;
    std::vector<std::string> fields;
    kxtest::ModalLoopDriver chooser([] { return ActiveTitled("请选择技术指标") != nullptr; }, [&] {
        CWnd& dialog = *ActiveTitled("请选择技术指标");
        PickFormula(dialog, "RSI");
        formulajourney::ClickControl(dialog, kModifyFormula, 50);
        CWnd* editor = ActiveTitled("技术指标-RSI");
        ASSERT_NE(editor, nullptr) << "修改 opened no editor";
        formulajourney::ClickControl(*editor, kSaveFormula, 50);
        formulajourney::ClickControl(dialog, kModifyFormula, 50);
        CWnd* again = ActiveTitled("技术指标-");
        ASSERT_NE(again, nullptr) << "the second 修改 opened no editor";
        again->GetWindowText(editorTitle);
        // A save that compiles puts the editor away: the chooser's form shows again.
        formulajourney::ClickControl(*again, kSaveFormula, 50);
        fields = ReachableFields(dialog);
        formulajourney::ClickControl(dialog, IDCANCEL);
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "选择指标"}));
    ASSERT_TRUE(chooser.Acted()) << "选择指标 opened no indicator chooser";
    EXPECT_EQ(editorTitle, "技术指标-RSI");
    EXPECT_EQ(fields, (std::vector<std::string>{"6", "12", "24"}));
}

CWnd* IndicatorSelection() { return ActiveTitled("指标选股"); }

constexpr char kSelectionBlock[] = "条件选股";

// 指标选股 with the range it opens with (its text names 上海Ａ股,深圳Ａ股):
// RSI picked, 执行 hands the run to the program, which finds the markets'
// shares and so does not refuse it for an empty range.
TEST_F(SelectionDialogsJourney, TheIndicatorSelectionRunsOverTheRangeItsTextNames)
{
    std::string rangeText;
    kxtest::ModalLoopDriver selection([] { return IndicatorSelection() != nullptr; }, [&] {
        CWnd& dialog = *IndicatorSelection();
        dialog.GetDlgItem(1364)->GetWindowText(rangeText);
        PickFormula(dialog, "RSI");
        ClickAt(dialog, IDOK);
        if (IndicatorSelection() == &dialog)
            ClickAt(dialog, IDCANCEL);
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "指标选股"}));
    ASSERT_TRUE(selection.Acted()) << "指标选股 did not open";
    EXPECT_NE(rangeText.find("上海Ａ股,深圳Ａ股"), std::string::npos) << rangeText;
    KxPumpMessagesFor(500);
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), std::string("股票范围里没有股票列表，不能选股！")), 0);
}

// After 数据安装, 指标选股 with RSI and its range as it opens: 执行 closes
// the dialog and, once the run has ended, the page in front is the
// 条件选股 block of the run's hits.
TEST_F(SelectionDialogsJourney, AnIndicatorSelectionShowsItsHitsWhenItsRunEnds)
{
    ASSERT_TRUE(InstallDayPackage(program.Market())) << "数据安装 installed no day bars";
    kx::DeleteFilePath(GetSysPath(SysPathBlock) + kSelectionBlock + ".blk");
    HWND shown = HWND();
    kxtest::ModalLoopDriver selection([] { return IndicatorSelection() != nullptr; }, [&] {
        CWnd& dialog = *IndicatorSelection();
        shown = dialog.m_hWnd;
        PickFormula(dialog, "RSI");
        ClickAt(dialog, IDOK);
        if (IndicatorSelection() == &dialog)
            ClickAt(dialog, IDCANCEL);
    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "指标选股"}));
    ASSERT_TRUE(selection.Acted()) << "指标选股 did not open";
    EXPECT_FALSE(::IsWindow(shown) && ::IsWindowVisible(shown)) << "执行 left the dialog open";
    std::set<std::string> hits;
    EXPECT_TRUE(KxPumpMessagesUntil(
        [&hits] {
            hits = BlockCodes(kSelectionBlock);
            return !hits.empty() && ShowsTheBlock(kSelectionBlock, hits);
        },
        60000))
        << "the page in front is not the block of the run's " << hits.size() << " hits";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace selectiondialogsjourney
