// The formula manager as a user works it from the program's own start-up:
// the editor's parameter table, and 输出 of an export file read back by 引入.
// The user's clicks and keys reach the library's real windows; only the file
// dialog and the message boxes are answered.
#include "FormulaJourney.h"
#include "FrameTestSupport.h"
#include "LoggedInProgram.h"

#include <GuiTestSupport.h>
#include <WidgetBackend.h>

#include <Expression.h>
#include <ModalLoopDriver.h>
#include <Value.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GridCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>
#include <kxplat/TreeCtrl.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using formulajourney::Active;

void ClickControl(CWnd& dialog, int id) { formulajourney::ClickControl(dialog, id, 20); }

// The library's windows, known by their controls.
constexpr int kManagerNew = 1069, kManagerExport = 1084, kManagerImport = 1083;
constexpr int kEditorName = 1074, kEditorSave = 7056, kEditorGrid = 1025, kEditorView = 1026;
constexpr int kSelectionTree = 1557;
// The parameter table's minimum column.
constexpr int kMinColumn = 2;
constexpr UINT kUnchecked = 1;

CWnd* WindowWith(int first, int second)
{
    CWnd* active = Active();
    return active && active->GetDlgItem(first) && active->GetDlgItem(second) ? active : nullptr;
}

// A shown top-level window of the program with both controls, in front or
// not: the program takes the keyboard back once the manager is shown.
CWnd* ShownWith(int first, int second)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* window = dynamic_cast<kx::gui::Widget*>(widget);
        CWnd* wnd = window && window->isVisible() && window->backend() ? CWnd::FromHandle(window->backend()->hwnd)
                                                                       : nullptr;
        if (wnd && wnd->GetDlgItem(first) && wnd->GetDlgItem(second))
            return wnd;
    }
    return nullptr;
}

CWnd* Manager() { return ShownWith(kManagerNew, kManagerExport); }

CWnd* Editor() { return WindowWith(kEditorGrid, kEditorName); }
CWnd* Selection() { return ShownWith(kSelectionTree, IDOK); }

// Typed key by key into the window that holds the keyboard.
void TypeText(const std::string& text)
{
    for (const char ch : text)
        kxtest::PressKey(::GetFocus(), UINT(ch), std::string(1, ch).c_str());
    KxPumpMessagesFor(20);
}

// A click on the control, then letters typed.
void TypeInto(CWnd& dialog, int id, const std::string& text)
{
    ClickControl(dialog, id);
    TypeText(text);
}

// A double click on the cell, then its text typed; Enter ends the edit.
void TypeCell(CGridCtrl& grid, int col, const std::string& text, bool selectAllFirst = false)
{
    CRect cell;
    ASSERT_TRUE(grid.GetCellRect(1, col, &cell));
    kxtest::DoubleClick(grid.m_hWnd, cell.CenterPoint());
    ASSERT_NE(::GetFocus(), grid.m_hWnd) << "a double click opened no cell editor";
    if (selectAllFirst) {
        kxtest::KeyDown(::GetFocus(), VK_CONTROL);
        kxtest::PressKey(::GetFocus(), 'A', "\x01");
        kxtest::KeyUp(::GetFocus(), VK_CONTROL);
    }
    TypeText(text);
    kxtest::PressKey(::GetFocus(), VK_RETURN);
    KxPumpMessagesFor(20);
}

std::vector<std::string> FirstRow(CGridCtrl& grid)
{
    std::vector<std::string> row;
    for (int col = 1; col <= 5; ++col)
        row.push_back(grid.GetItemText(1, col));
    return row;
}

// Every item of a tree, top level first.
std::vector<HTREEITEM> AllItems(CTreeCtrl& tree)
{
    std::vector<HTREEITEM> items;
    for (HTREEITEM top = tree.GetRootItem(); top; top = tree.GetNextSiblingItem(top))
        items.push_back(top);
    for (size_t i = 0; i < items.size(); ++i)
        for (HTREEITEM child = tree.GetChildItem(items[i]); child; child = tree.GetNextSiblingItem(child))
            items.push_back(child);
    return items;
}

HTREEITEM ItemStarting(CTreeCtrl& tree, const std::string& text)
{
    for (HTREEITEM item : AllItems(tree))
        if (tree.GetItemText(item).rfind(text, 0) == 0)
            return item;
    return HTREEITEM();
}

std::vector<std::string> FormulaTexts(CTreeCtrl& tree)
{
    std::vector<std::string> texts;
    for (HTREEITEM item : AllItems(tree))
        if (!tree.GetChildItem(item) && tree.GetParentItem(item))
            texts.push_back(tree.GetItemText(item));
    return texts;
}

// The item made visible, then a click on its check box (left of its text)
// or on its text.
void ClickItem(CTreeCtrl& tree, HTREEITEM item, bool onBox)
{
    for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up))
        tree.Expand(up, TVE_EXPAND);
    tree.EnsureVisible(item);
    KxPumpMessagesFor(20);
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
    kxtest::Click(tree.m_hWnd, CPoint(onBox ? text.left + 8 : text.CenterPoint().x, text.CenterPoint().y));
    KxPumpMessagesFor(20);
}

class FormulaManagerJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(treesInstalled);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        kx::DeleteFilePath(exportPath);
    }
    void TearDown() override { kx::DeleteFilePath(exportPath); }

    // 功能→公式管理, the user's work in it, and its 关闭 (the menu command
    // returns once the manager is closed).
    bool WorkInManager(const std::function<void(CWnd&)>& act)
    {
        kxtest::ModalLoopDriver manager([] { return Manager() != nullptr; }, [&act] {
            CWnd& shown = *Manager();
            act(shown);
            ClickControl(shown, IDCANCEL);
        }, 120000);
        return kxshelltest::ChooseFromMenuBar({"功能", "公式管理"}) && manager.Acted();
    }
    // A button of the manager that runs the selection dialog, which the
    // user then works in.
    bool WorkSelection(CWnd& manager, int button, const std::function<void(CWnd&)>& act)
    {
        kxtest::ModalLoopDriver selection([] { return Selection() != nullptr; }, [&act] {
            CWnd& shown = *Selection();
            act(shown);
            if (Selection() == &shown)
                shown.SendMessage(WM_COMMAND, IDCANCEL);  // only to end the loop after a failure
        }, 30000);
        ClickControl(manager, button);
        return selection.Acted();
    }

    const bool treesInstalled = kxshelltest::InstallFreshFormulaTrees();
    const std::string exportPath = kx::GetProgramFolder() + "journey-export.exp";
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::FileOpen || request.kind == KxCommonDialogKind::FileSave) {
            request.path = exportPath;
            return IDOK;
        }
        boxes.push_back(request.text);
        return (request.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }};
    kxshelltest::LoggedInProgram program;
};

}  // namespace

// 新建 with a minimum above the maximum: 保存 says "请输入有效的数值!" and
// saves nothing. Ctrl+A in the cell selects its text, so the 2 typed then
// replaces it, and 保存 keeps the row.
TEST_F(FormulaManagerJourney, AnImpossibleParameterIsRefusedAndCtrlAReplacesTheCellsText)
{
    std::vector<std::string> firstBoxes, fixedRow;
    bool refusedNotSaved = false;
    ASSERT_TRUE(WorkInManager([&](CWnd& manager) {
        ClickControl(manager, kManagerNew);
        ASSERT_TRUE(KxPumpMessagesUntil([] { return Editor() != nullptr; }, 3000)) << "新建 opened no editor";
        CWnd& editor = *Editor();
        auto& grid = *dynamic_cast<CGridCtrl*>(editor.GetDlgItem(kEditorGrid));
        TypeInto(editor, kEditorName, "JOURNEYP");
        // The formula's text is not what this journey is about; the view takes
        // it as a paste would.
        editor.GetDlgItem(kEditorView)->SetWindowText("M:MA(CLOSE,N);");
        const char* const typed[] = {"N", "2500", "100", "5", "1"};
        for (int col = 1; col <= 5; ++col)
            TypeCell(grid, col, typed[col - 1]);

        ClickControl(editor, kEditorSave);
        firstBoxes = boxes;
        refusedNotSaved = kxshelltest::LibraryFormula("JOURNEYP") == nullptr && Editor() == &editor;

        TypeCell(grid, kMinColumn, "2", true);
        fixedRow = FirstRow(grid);
        ClickControl(editor, kEditorSave);
    })) << "公式管理 did not open";
    EXPECT_EQ(firstBoxes, std::vector<std::string>{"请输入有效的数值!"});
    EXPECT_TRUE(refusedNotSaved) << "saved with a minimum above the maximum";
    EXPECT_EQ(fixedRow, (std::vector<std::string>{"N", "2", "100", "5", "1"}));
    CExpression* saved = kxshelltest::LibraryFormula("JOURNEYP");
    ASSERT_NE(saved, nullptr) << "not saved";
    const auto* n = dynamic_cast<CNumericValue*>(saved->GetOwnParams()->Lookup("N"));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(std::vector<double>({n->GetMin(), n->GetMax(), n->GetValue()}), std::vector<double>({2, 100, 5}));
    EXPECT_EQ(boxes.size(), 1u);
}

// 输出: the tree's boxes start unchecked; with only MA ticked, the file
// offers only MA when it is imported.
TEST_F(FormulaManagerJourney, ExportWritesOnlyTheTickedFormula)
{
    std::vector<UINT> states;
    std::vector<std::string> offered;
    ASSERT_TRUE(WorkInManager([&](CWnd& manager) {
        ASSERT_TRUE(WorkSelection(manager, kManagerExport, [&states](CWnd& selection) {
            auto& tree = *dynamic_cast<CTreeCtrl*>(selection.GetDlgItem(kSelectionTree));
            for (HTREEITEM item : AllItems(tree))
                states.push_back(tree.GetItemState(item, TVIS_STATEIMAGEMASK) >> 12);
            const HTREEITEM ma = ItemStarting(tree, "MA-");
            ASSERT_TRUE(ma) << kx::GbkToUtf8(tree.GetItemText(tree.GetChildItem(tree.GetRootItem())));
            ClickItem(tree, ma, true);
            ClickControl(selection, IDOK);
        })) << "输出 opened no selection";
        ASSERT_TRUE(WorkSelection(manager, kManagerImport, [&offered](CWnd& selection) {
            offered = FormulaTexts(*dynamic_cast<CTreeCtrl*>(selection.GetDlgItem(kSelectionTree)));
            ClickControl(selection, IDCANCEL);
        })) << "引入 opened no selection";
    })) << "公式管理 did not open";
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(std::count(states.begin(), states.end(), kUnchecked), std::ptrdiff_t(states.size()))
        << "a fresh export tree shows ticks";
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].rfind("MA", 0), 0u) << kx::GbkToUtf8(offered[0]);
}
