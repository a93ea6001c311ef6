// A new user's first steps with formulas, alarms and blocks, through the
// program's own start-up against the synthetic market with a fresh
// installation's formula set: the menus, keys, clicks and typed text of a
// user, on the windows the program and the formula library open.
#include "FormulaJourney.h"
#include "FrameTestSupport.h"
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <GuiTestSupport.h>
#include <WidgetBackend.h>

#include <BlockResources.h>
#include <DayPackage.h>
#include <DownloadData.h>
#include <FinanceData.h>
#include <LocalDataFiles.h>
#include <KxGridTable.h>
#include <MainCommands.h>
#include <ModalLoopDriver.h>
#include <PublicData.h>
#include <SysPath.h>
#include <UpdateThread.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/Edit.h>
#include <kxplat/GridCtrl.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>
#include <kxplat/TreeCtrl.h>

#include <QApplication>
#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace newuserjourney {

using namespace formulajourney;

// The window lies on the screen's work area.
void ExpectOnWorkArea(CWnd* window, const char* what)
{
    ASSERT_NE(window, nullptr) << what;
    CRect rect;
    window->GetWindowRect(&rect);
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(QRect(rect.left, rect.top, rect.Width(), rect.Height())))
        << what << " lies at " << rect.left << "," << rect.top << " " << rect.Width() << "x" << rect.Height();
}

// A key as the keyboard sends it to the label edit that holds the focus.
void PressInLabelEdit(Qt::Key key, const char* text)
{
    QWidget* edit = QApplication::focusWidget();
    ASSERT_NE(edit, nullptr) << "nothing holds the keyboard";
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(edit, &event);
    }
}

CKxGridTable* StartTable() { return kxshelltest::TableOf(kxshelltest::ActiveCutPage()); }

// A click on the start page's first row, which highlights it; its code,
// empty without one.
std::string HighlightFirstRow()
{
    CKxGridTable* grid = nullptr;
    const bool listed = KxPumpMessagesUntil(
        [&] {
            grid = StartTable();
            return grid && grid->GetRowCount() > grid->GetFixedRowCount() &&
                   grid->GetStockCell(grid->GetFixedRowCount());
        },
        20000);
    RECT cell{};
    if (!listed || !grid->GetCellRect(grid->GetFixedRowCount(), grid->GetFixedColumnCount(), &cell))
        return {};
    kxshelltest::Click(grid, cell);
    return grid->GetStockCell(grid->GetFixedRowCount())->code.GetCodeString();
}

// Ctrl and a letter, as the keyboard sends them to the start page's table.
void PressWithControl(UINT letter)
{
    const HWND focus = StartTable()->m_hWnd;
    kxtest::KeyDown(focus, VK_CONTROL);
    kxtest::PressKey(focus, letter);
    kxtest::KeyUp(focus, VK_CONTROL);
}

// The user's blocks of a run go with it, as they came.
struct BlockFolderCleared {
    BlockFolderCleared() { kx::RemoveFolderTree(GetSysPath(SysPathBlock)); }
    ~BlockFolderCleared() { kx::RemoveFolderTree(GetSysPath(SysPathBlock)); }
};

class NewUserJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installed);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    }

    kxshelltest::ProgramFolderReset folder;
    const BlockFolderCleared blocks;
    const bool installed = InstallFreshFormulaSet();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers{[this](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return (request.style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    }};
    kxshelltest::MarketProgram program{kxshelltest::MarketProgram::Folder::Callers};
};

CWnd* BlockDialog()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(IDC_NEW_BLOCK) && active->GetDlgItem(IDC_BLOCK_LIST) ? active : nullptr;
}

CWnd* NewNameDialog()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(IDC_NEW_NAME_EDIT) && !active->GetDlgItem(IDC_NEW_BLOCK) ? active : nullptr;
}

int BlockRow(CListCtrl& blocks, const std::string& name)
{
    for (int row = 0; row < blocks.GetItemCount(); ++row)
        if (blocks.GetItemText(row, 0) == name)
            return row;
    return -1;
}

void ClickBlockRow(CListCtrl& blocks, int row)
{
    CRect rect;
    ASSERT_TRUE(blocks.GetItemRect(row, &rect, LVIR_LABEL));
    kxtest::Click(blocks.m_hWnd, rect.CenterPoint());
    KxPumpMessagesFor(50);
}

std::vector<std::string> BlockCodes(const std::string& block)
{
    std::vector<StockCodeInfo*> stocks;
    GetPublicData()->LoadBlockFile(&stocks, block.c_str(), false, nullptr, nullptr, nullptr);
    std::vector<std::string> codes;
    for (const StockCodeInfo* stock : stocks)
        if (stock)
            codes.push_back(stock->code.GetCodeString());
    return codes;
}

// Ctrl+Z on a highlighted row: 新建板块 asks for the name with the block
// table's own prompt, preset and selected, and takes typed Chinese; the new
// block MYBLK, chosen with 确定, receives the row. Then 板块改名 ended with
// Enter renames the block and leaves the dialog open.
TEST_F(NewUserJourney, CtrlZPutsTheHighlightedRowIntoANewBlockThatEnterRenames)
{
    const std::string code = HighlightFirstRow();
    ASSERT_FALSE(code.empty()) << "the start page lists nothing";
    struct Prompt {
        std::string caption, text, preset, typed;
        int selectedFrom = -1, selectedTo = -1;
    } prompt;
    {
        kxtest::ModalLoopDriver blocks(
            [] { return BlockDialog() != nullptr; },
            [&] {
                CWnd& dialog = *BlockDialog();
                ExpectOnWorkArea(&dialog, "添加到板块");
                kxtest::ModalLoopDriver name(
                    [] { return NewNameDialog() != nullptr; },
                    [&] {
                        CWnd& asked = *NewNameDialog();
                        ExpectOnWorkArea(&asked, "新建板块");
                        asked.GetWindowText(prompt.caption);
                        for (CWnd* child = asked.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
                            std::string text;
                            child->GetWindowText(text);
                            if (text.find("名称") != std::string::npos)
                                prompt.text = text;
                        }
                        auto* edit = static_cast<CEdit*>(asked.GetDlgItem(IDC_NEW_NAME_EDIT));
                        edit->GetWindowText(prompt.preset);
                        edit->GetSel(prompt.selectedFrom, prompt.selectedTo);
                        kxtest::CommitText(edit->m_hWnd, reinterpret_cast<const char*>(u8"测试"));
                        edit->GetWindowText(prompt.typed);
                        kxshelltest::SaveWindowPicture(asked.m_hWnd, "new-block-name.png");
                        edit->SetSel(0, -1);
                        kxshelltest::Type("MYBLK");
                        ClickAt(asked, IDOK);
                    });
                ClickAt(dialog, IDC_NEW_BLOCK);
                EXPECT_TRUE(name.Acted()) << "新建板块 asked for no name";
                auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_BLOCK_LIST));
                const int row = BlockRow(list, "MYBLK");
                ASSERT_GE(row, 0) << "the new block is not listed";
                // The new block stands selected: 确定 puts the row into it.
                EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), row);
                ClickAt(dialog, IDOK);
            });
        PressWithControl('Z');
        ASSERT_TRUE(blocks.Acted()) << "Ctrl+Z opened no block dialog";
    }
    EXPECT_EQ(prompt.caption, "新建板块");
    EXPECT_EQ(prompt.text, "请输入新的名称：");
    EXPECT_EQ(prompt.preset, "板块");
    EXPECT_EQ(prompt.selectedFrom, 0);
    EXPECT_EQ(prompt.selectedTo, int(std::string("板块").size()));
    EXPECT_EQ(prompt.typed, "测试");
    EXPECT_TRUE(KxPumpMessagesUntil([&code] { return BlockCodes("MYBLK") == std::vector<std::string>{code}; }, 3000))
        << "MYBLK did not receive the row";
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    bool stayed = false;
    std::vector<std::string> names;
    kxtest::ModalLoopDriver rename(
        [] { return BlockDialog() != nullptr; },
        [&] {
            CWnd& dialog = *BlockDialog();
            auto& list = *static_cast<CListCtrl*>(dialog.GetDlgItem(IDC_BLOCK_LIST));
            const int row = BlockRow(list, "MYBLK");
            ASSERT_GE(row, 0);
            ClickBlockRow(list, row);
            ClickAt(dialog, IDC_RENAME_BLOCK);
            ASSERT_TRUE(KxPumpMessagesUntil([&list] { return list.GetEditControl() != nullptr; }, 2000))
                << "板块改名 opened no edit";
            for (const auto& [key, text] : {std::pair{Qt::Key_End, ""}, {Qt::Key_2, "2"}, {Qt::Key_Return, "\r"}})
                PressInLabelEdit(key, text);
            KxPumpMessagesFor(100);
            stayed = BlockDialog() == &dialog && dialog.IsWindowVisible();
            for (int i = 0; i < list.GetItemCount(); ++i)
                names.push_back(list.GetItemText(i, 0));
            ClickAt(dialog, IDCANCEL);
        });
    PressWithControl('Z');
    ASSERT_TRUE(rename.Acted()) << "Ctrl+Z opened no block dialog";
    EXPECT_TRUE(stayed) << "Enter closed the dialog";
    EXPECT_NE(std::find(names.begin(), names.end(), "MYBLK2"), names.end());
    EXPECT_EQ(BlockCodes("MYBLK2"), std::vector<std::string>{code});
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// Ctrl+I on the report: the indicator choice opens on the work area, and a
// click on the middle of 确定 closes it.
TEST_F(NewUserJourney, TheIndicatorChoiceClosesOnAClickOnTheMiddleOfItsOkButton)
{
    ASSERT_FALSE(HighlightFirstRow().empty()) << "the start page lists nothing";
    HWND shown = HWND();
    kxtest::ModalLoopDriver choice([] { return kxshelltest::ActivePicker() != nullptr; },
                                   [&] {
                                       CWnd& picker = *kxshelltest::ActivePicker();
                                       shown = picker.m_hWnd;
                                       ExpectOnWorkArea(&picker, "选择指标");
                                       ClickAt(picker, IDOK);
                                       if (::IsWindow(shown) && ::IsWindowVisible(shown))
                                           picker.SendMessage(WM_COMMAND, IDCANCEL);  // only to end the loop
                                   });
    PressWithControl('I');
    ASSERT_TRUE(choice.Acted()) << "Ctrl+I opened no indicator choice";
    EXPECT_FALSE(::IsWindow(shown) && ::IsWindowVisible(shown)) << "确定 did not close it";
}

// The item among the tree's items under `first`, at any depth, whose text
// starts with the text.
HTREEITEM ItemBelow(CTreeCtrl& tree, HTREEITEM first, const std::string& text)
{
    for (HTREEITEM item = first; item; item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item).rfind(text, 0) == 0)
            return item;
        if (const HTREEITEM inner = ItemBelow(tree, tree.GetChildItem(item), text))
            return inner;
    }
    return HTREEITEM();
}

// The formula library's windows, known by their controls: it is loaded
// from the program folder.
constexpr int kManagerNew = 1069, kManagerModify = 1073, kManagerDelete = 1016, kManagerParameters = 1093,
              kManagerFind = 7003;
constexpr int kEditorName = 1074, kEditorDescription = 1075, kEditorSave = 7056, kEditorGrid = 1025,
              kEditorView = 1026;
constexpr int kFindKeyword = 7057, kFindSearch = 7055, kFindResults = 7062, kFindDescriptionColumn = 2;
// The parameter table's columns after the row number: name, min, max, value, step.
constexpr int kFirstParamColumn = 1, kParamColumns = 5;

// The shown top-level window whose caption starts with the text, active or not.
CWnd* ShownWindowTitled(const std::string& caption)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* window = dynamic_cast<kx::gui::Widget*>(widget);
        CWnd* wnd = window && window->isVisible() && window->backend() ? CWnd::FromHandle(window->backend()->hwnd)
                                                                       : nullptr;
        if (wnd && TextOf(*wnd).rfind(caption, 0) == 0)
            return wnd;
    }
    return nullptr;
}

QMessageBox* ShownMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// A click with the left button on the middle of the button.
void ClickButton(QAbstractButton& button)
{
    const QPointF middle = QRectF(button.rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, button.mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&button, &event);
    }
}

CWnd* FormulaEditor()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(kEditorGrid) && active->GetDlgItem(kEditorName) ? active : nullptr;
}

CGridCtrl& ParameterGrid(CWnd& editor) { return *dynamic_cast<CGridCtrl*>(editor.GetDlgItem(kEditorGrid)); }

// The texts of the edits among the window's descendants.
void EditTexts(CWnd& window, std::vector<std::string>& texts)
{
    for (CWnd* child = window.GetWindow(GW_CHILD); child; child = child->GetNextWindow()) {
        if (dynamic_cast<CEdit*>(child) && child->IsWindowVisible())
            texts.push_back(TextOf(*child));
        EditTexts(*child, texts);
    }
}

// A click on the control, then the text typed as the keyboard delivers it.
void TypeInto(CWnd& window, int id, const char* text)
{
    ClickAt(window, id);
    kxtest::CommitTextToKeyboard(text);
    KxPumpMessagesFor(20);
}

// Each cell of the parameter table's first row double clicked and typed into,
// Enter ending each.
void TypeParameterRow(CGridCtrl& grid, const std::vector<std::string>& cells)
{
    for (int col = kFirstParamColumn; col < kFirstParamColumn + kParamColumns; ++col) {
        CRect cell;
        ASSERT_TRUE(grid.GetCellRect(1, col, &cell));
        kxtest::DoubleClick(grid.m_hWnd, cell.CenterPoint());
        CWnd* edit = CWnd::GetFocus();
        ASSERT_TRUE(edit && edit != &grid) << "a double click opened no cell editor";
        for (const char ch : cells[size_t(col - kFirstParamColumn)])
            kxtest::PressKey(edit->m_hWnd, UINT(ch), std::string(1, ch).c_str());
        kxtest::PressKey(edit->m_hWnd, VK_RETURN);
        KxPumpMessagesFor(20);
    }
}

std::vector<std::string> ParameterRow(CGridCtrl& grid)
{
    std::vector<std::string> row;
    for (int col = kFirstParamColumn; col < kFirstParamColumn + kParamColumns; ++col)
        row.push_back(grid.GetItemText(1, col));
    return row;
}

// What the journey through the formula manager saw.
struct WrittenFormula {
    std::vector<std::string> typedRow, modifiedRow, formFields;
    std::string name, source, treeText, keyword, foundDescription, question;
    bool questionOnWorkArea = false;
};

const std::vector<std::string> kTypedRow{"N", "2", "100", "5", "1"};
// Sixty characters: the tree item, and so the 删除公式 question, is wide.
const char* const kParamDescription =
    reinterpret_cast<const char*>(u8"一条带参数的移动平均线一条带参数的移动平均线一条带参数的移动平均线"
                                  u8"一条带参数的移动平均线一条带参数的移动平均线带参数均线");

// In the manager: 新建, the row, name, description and text typed, 保存;
// then 修改, 参数修改 and 查找 on the saved formula.
void WriteParameterFormula(CWnd& manager, WrittenFormula& seen)
{
    ExpectOnWorkArea(&manager, "公式管理");
    ClickAt(manager, kManagerNew);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return FormulaEditor() != nullptr; }, 3000)) << "新建 opened no editor";
    CWnd& editor = *FormulaEditor();
    ExpectOnWorkArea(&editor, "公式编辑");
    TypeParameterRow(ParameterGrid(editor), kTypedRow);
    TypeInto(editor, kEditorName, "PARMA");
    TypeInto(editor, kEditorDescription, kParamDescription);
    TypeInto(editor, kEditorView, "M:MA(CLOSE,N);");
    seen.typedRow = ParameterRow(ParameterGrid(editor));
    seen.name = TextOf(editor, kEditorName);
    seen.source = TextOf(editor, kEditorView);
    kxshelltest::SaveWindowPicture(editor.m_hWnd, "formula-editor-params.png");
    ClickAt(editor, kEditorSave);

    CTreeCtrl* tree = TreeIn(&manager);
    ASSERT_NE(tree, nullptr);
    const HTREEITEM item = ItemBelow(*tree, tree->GetRootItem(), "PARMA");
    ASSERT_TRUE(item) << "the tree does not list the saved formula";
    seen.treeText = tree->GetItemText(item);
    ClickItem(*tree, item);
    ClickAt(manager, kManagerModify);
    ASSERT_TRUE(KxPumpMessagesUntil([] { return FormulaEditor() != nullptr; }, 3000)) << "修改 opened no editor";
    seen.modifiedRow = ParameterRow(ParameterGrid(*FormulaEditor()));
    ClickAt(*FormulaEditor(), kEditorSave);

    ClickItem(*tree, item);
    ClickAt(manager, kManagerParameters);
    CWnd* form = kxshelltest::ActiveWindowTitled("PARMA参数修改");
    ASSERT_NE(form, nullptr) << "参数修改 opened no parameter form";
    ExpectOnWorkArea(form, "参数修改");
    EditTexts(*form, seen.formFields);
    form->SendMessage(WM_SYSCOMMAND, SC_CLOSE);  // its caption's ✕

    ClickAt(manager, kManagerFind);
    CWnd* find = kxshelltest::ActiveWindowTitled("公式查找");
    ASSERT_TRUE(find && find->GetDlgItem(kFindKeyword)) << "查找 opened no search";
    ExpectOnWorkArea(find, "公式查找");
    // Into the keyword box's field, at its left end.
    CWnd& keyword = *find->GetDlgItem(kFindKeyword);
    kxtest::Click(keyword.m_hWnd, CPoint(8, 6));
    kxtest::CommitTextToKeyboard("PARMA");
    seen.keyword = TextOf(keyword);
    ClickAt(*find, kFindSearch);
    auto& results = *static_cast<CListCtrl*>(find->GetDlgItem(kFindResults));
    ASSERT_TRUE(KxPumpMessagesUntil([&results] { return results.GetItemCount() > 0; }, 5000)) << "查找 found nothing";
    seen.foundDescription = results.GetItemText(0, kFindDescriptionColumn);
    find->SendMessage(WM_SYSCOMMAND, SC_CLOSE);

    // 删除 with the manager dragged to the screen's corner: the wide question
    // shows itself (no answer hook) on the work area; 否 keeps the formula.
    manager.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ClickItem(*tree, item);
    const KxCommonDialogHookScope shown(nullptr);
    kxtest::ModalLoopDriver question([] { return ShownMessageBox() != nullptr; }, [&seen, &manager] {
        QMessageBox& box = *ShownMessageBox();
        seen.question = box.text().toStdString();
        seen.questionOnWorkArea =
            QApplication::primaryScreen()->availableGeometry().contains(box.frameGeometry());
        kxshelltest::SaveWindowPicture(manager.m_hWnd, "delete-formula-question.png", &box);
        for (QAbstractButton* button : box.buttons())
            if (button->text().startsWith(QString::fromUtf8(u8"否")))
                ClickButton(*button);
    });
    ClickAt(manager, kManagerDelete);
    EXPECT_TRUE(question.Acted()) << "删除 asked nothing";
}

// 功能→公式管理, 新建: the parameter N typed into the first row's cells, the
// formula's text and description typed, 保存. The tree lists it with its
// description; 修改 shows the row again, 参数修改 offers N, and 查找 finds
// it with its description.
TEST_F(NewUserJourney, AFormulaWrittenWithAParameterKeepsItInTheEditorTheFormAndTheSearch)
{
    WrittenFormula seen;
    // The program gives its main window the keyboard back once the manager
    // is shown; the manager stays in front of it, where the user clicks.
    kxtest::ModalLoopDriver manager([] { return ShownWindowTitled("公式管理") != nullptr; }, [&seen] {
        CWnd& dialog = *ShownWindowTitled("公式管理");
        WriteParameterFormula(dialog, seen);
        ClickAt(dialog, IDCANCEL);
    }, 60000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "公式管理"}));
    ASSERT_TRUE(manager.Acted()) << "公式管理 did not open";
    EXPECT_EQ(seen.typedRow, kTypedRow);
    EXPECT_EQ(seen.name, "PARMA");
    EXPECT_EQ(seen.source, "M:MA(CLOSE,N);");
    // The program keeps typed text in its own code page.
    const std::string description = kx::Utf8ToGbk(kParamDescription);
    EXPECT_EQ(seen.treeText, "PARMA-" + description);
    EXPECT_EQ(seen.modifiedRow, kTypedRow);
    EXPECT_EQ(seen.formFields, std::vector<std::string>{"5"});
    EXPECT_EQ(seen.keyword, "PARMA");
    EXPECT_NE(seen.question.find(kParamDescription), std::string::npos) << seen.question;
    EXPECT_TRUE(seen.questionOnWorkArea) << "the 删除公式 question lies off the work area";
    EXPECT_EQ(seen.foundDescription, description);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

constexpr int kNewCondition = 1014, kConditionList = 1349, kAlarmAnalysis = 1747;
// The condition editor's controls.
constexpr int kAddStock = 1014, kStocks = 1335, kWatchBlock = 1521, kBlocks = 1405;

CWnd* AlarmManager()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(1529) && active->GetDlgItem(kConditionList) ? active : nullptr;
}

CWnd* ConditionEditor() { return kxshelltest::ActiveWindowTitled("预警条件设定"); }

// 预警系统→新增条件: the condition tree holds the shipped conditions and
// trading systems and 组合条件; a condition picked, 加入 opens the keyboard
// wizard empty, a typed code joins the watched stocks and 确定 adds the
// condition. 监控板块 on the empty 自选板块 says nothing. 预警分析 opens on
// the work area.
TEST_F(NewUserJourney, TheAlarmConditionEditorOffersTheShippedConditionsAndAddsATypedStock)
{
    const std::string code = HighlightFirstRow();
    ASSERT_FALSE(code.empty()) << "the start page lists nothing";
    std::vector<std::string> roots, conditions, watched;
    std::string wizardText = "?";
    kxtest::ModalLoopDriver editor(
        [] { return ConditionEditor() != nullptr; },
        [&] {
            CWnd& dialog = *ConditionEditor();
            ExpectOnWorkArea(&dialog, "预警条件设定");
            CTreeCtrl* tree = TreeIn(&dialog);
            ASSERT_NE(tree, nullptr) << "no condition tree";
            roots = ItemTexts(*tree, tree->GetRootItem());
            const HTREEITEM group = ItemStarting(*tree, tree->GetRootItem(), "条件选股");
            ASSERT_TRUE(group);
            conditions = OpenGroup(*tree, group);
            const HTREEITEM cross = ItemStarting(*tree, tree->GetChildItem(group), "JXJC");
            ASSERT_TRUE(cross) << "no JXJC";
            ClickItem(*tree, cross);
            ClickAt(dialog, kAddStock);
            ASSERT_TRUE(KxPumpMessagesUntil([] { return kxshelltest::WizardList() != nullptr; }, 3000))
                << "加入 opened no keyboard wizard";
            CWnd::FromHandle(::GetFocus())->GetWindowText(wizardText);
            kxshelltest::TypeAndConfirm(code);
            auto& stocks = *static_cast<CListCtrl*>(dialog.GetDlgItem(kStocks));
            KxPumpMessagesUntil([&stocks] { return stocks.GetItemCount() > 0; }, 3000);
            for (int row = 0; row < stocks.GetItemCount(); ++row)
                watched.push_back(stocks.GetItemText(row, 0));
            kxshelltest::SaveWindowPicture(dialog.m_hWnd, "alarm-condition-editor.png");
            ClickAt(dialog, IDOK);
        });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "预警系统"}));
    ASSERT_TRUE(KxPumpMessagesUntil([] { return AlarmManager() != nullptr; }, 10000)) << "预警系统 did not open";
    CWnd& manager = *AlarmManager();
    ExpectOnWorkArea(&manager, "预警");
    auto& list = *static_cast<CListCtrl*>(manager.GetDlgItem(kConditionList));
    const int before = list.GetItemCount();
    ClickAt(manager, kNewCondition);
    ASSERT_TRUE(editor.Acted()) << "新增条件 opened no condition editor";
    EXPECT_EQ(roots, (std::vector<std::string>{"条件选股", "交易系统", "组合条件"}));
    EXPECT_EQ(conditions, (std::vector<std::string>{"CXG-创新高", "FLSZ-放量上涨", "JXJC-均线金叉"}));
    EXPECT_EQ(wizardText, "");
    EXPECT_EQ(watched, std::vector<std::string>{code});
    EXPECT_EQ(list.GetItemCount(), before + 1) << "确定 added no condition";

    bool blockShown = false;
    kxtest::ModalLoopDriver block([] { return ConditionEditor() != nullptr; },
                                  [&] {
                                      CWnd& dialog = *ConditionEditor();
                                      ClickAt(dialog, kWatchBlock);
                                      auto& names = *static_cast<CComboBox*>(dialog.GetDlgItem(kBlocks));
                                      blockShown = names.IsWindowEnabled() && names.GetCurSel() >= 0;
                                      ClickAt(dialog, IDCANCEL);
                                  });
    ClickAt(manager, kNewCondition);
    ASSERT_TRUE(block.Acted());
    EXPECT_TRUE(blockShown) << "监控板块 offered no block";

    kxtest::ModalLoopDriver analysis([] { return kxshelltest::ActiveWindowTitled("预警分析") != nullptr; }, [] {
        CWnd& dialog = *Active();
        ExpectOnWorkArea(&dialog, "预警分析");
        ClickAt(dialog, IDCANCEL);
    });
    ClickAt(manager, kAlarmAnalysis);
    EXPECT_TRUE(analysis.Acted()) << "预警分析 did not open";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ClickAt(manager, IDCANCEL);
}

constexpr int kSelectionStatus = 7117, kSelectionQuotes = 1813;

// 确定 starts the dialog's run, which closes it when it has hits: true once
// it has gone; 取消 closes it otherwise.
bool RunsUntilItCloses(CWnd& dialog)
{
    const HWND window = dialog.m_hWnd;
    ClickAt(dialog, IDOK);
    const bool closed =
        KxPumpMessagesUntil([window] { return !::IsWindow(window) || !::IsWindowVisible(window); }, 60000);
    if (!closed)
        ClickAt(dialog, IDCANCEL);
    return closed;
}


CWnd* SelectionDialog()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(kSelectionQuotes) && active->GetDlgItem(kSelectionStatus) ? active : nullptr;
}

// The button as the screen shows it.
std::vector<COLORREF> PictureOf(CWnd& dialog, int id)
{
    const auto canvas = kxtest::CaptureWindow(dialog.GetDlgItem(id)->m_hWnd);
    return canvas ? canvas->Pixels() : std::vector<COLORREF>();
}

// Every row of the result page, once both of its fills ran, shows its code
// and name.
void ExpectEveryRowNamed(CKxGridTable& grid)
{
    KxPumpMessagesFor(500);
    std::vector<int> blank;
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        if (grid.GetItemText(row, 0).empty() || grid.GetItemText(row, 1).empty())
            blank.push_back(row);
    EXPECT_TRUE(blank.empty()) << blank.size() << " of " << grid.GetRowCount() - grid.GetFixedRowCount()
                               << " rows without code or name, the first " << blank.front();
}

// The selection's run button once the run ended: enabled and reading
// 执行选股 again.
bool RunButtonBack(CWnd& dialog)
{
    return KxPumpMessagesUntil(
        [&dialog] { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() && TextOf(dialog, IDOK) == "执行选股&Z"; },
        30000);
}

// After 数据安装, 功能→选股系统 runs a condition. 中止选股 during a run asks
// before it stops; answered 是, and after a run without hits (the default
// finance figure, which the site never sent), the drawn button shows 执行选股
// again, as before the run. A run of a shipped condition with hits closes
// the dialog and shows its result page, every row with its code and name.
TEST_F(NewUserJourney, ASelectionAfterTheDataInstallEndsAndShowsEveryRowOfItsResult)
{
    ASSERT_TRUE(InstallDayPackage(program.Market(), [](CWnd& sheet) { ExpectOnWorkArea(&sheet, "数据管理"); }))
        << "数据安装 installed no day bars";
    std::string abortText, endedStatus;
    std::vector<std::string> asked;
    bool abortedAsBefore = false, endedAsBefore = false;
    kxtest::ModalLoopDriver empty([] { return SelectionDialog() != nullptr; }, [&] {
        CWnd& dialog = *SelectionDialog();
        ExpectOnWorkArea(&dialog, "综合选股");
        const std::vector<COLORREF> before = PictureOf(dialog, IDOK);
        // The second click comes before the run can report its end.
        ClickAt(dialog, IDOK, 0);
        abortText = TextOf(dialog, IDOK);
        ClickAt(dialog, IDOK);
        asked = std::exchange(boxes, {});
        abortedAsBefore = RunButtonBack(dialog) && PictureOf(dialog, IDOK) == before;
        ClickAt(dialog, IDOK);
        KxPumpMessagesUntil([&dialog] { return TextOf(dialog, kSelectionStatus).rfind("选股完成", 0) == 0; }, 30000);
        endedStatus = TextOf(dialog, kSelectionStatus);
        endedAsBefore = RunButtonBack(dialog) && PictureOf(dialog, IDOK) == before;
        kxshelltest::SaveWindowPicture(dialog.m_hWnd, "selection-run-ended.png");
        ClickAt(dialog, IDCANCEL);
    }, 60000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "选股系统"}));
    ASSERT_TRUE(empty.Acted()) << "选股系统 opened no selection";
    EXPECT_EQ(abortText, "中止选股&Z");
    EXPECT_EQ(asked, std::vector<std::string>{"是否中止选股？"});
    EXPECT_TRUE(abortedAsBefore) << "after 中止选股 the button does not show 执行选股";
    EXPECT_EQ(endedStatus.rfind("选股完成!选中数: 0", 0), 0u) << endedStatus;
    EXPECT_TRUE(endedAsBefore) << "after the run the button does not show 执行选股";

    bool closed = false;
    kxtest::ModalLoopDriver hits([] { return SelectionDialog() != nullptr; }, [&] {
        CWnd& dialog = *SelectionDialog();
        PickFormula(dialog, "条件选股", "FLSZ");
        closed = RunsUntilItCloses(dialog);
    }, 90000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "选股系统"}));
    ASSERT_TRUE(hits.Acted());
    ASSERT_TRUE(closed) << "a run with hits left the dialog open";
    // The page in front is the result; its rows come in two fills.
    CKxGridTable* grid = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&grid] {
            grid = StartTable();
            return grid && grid->GetRowCount() > grid->GetFixedRowCount();
        },
        20000))
        << "the result page lists nothing";
    ExpectEveryRowNamed(*grid);
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "selection-result-page.png");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

constexpr int kSheetNext = 12324, kSheetRun = 12325, kSheetClose = 7047, kModelAdd = 1014;
constexpr int kResultStocks = 7089, kResultClose = 7087, kTradeColumn = 4;
constexpr int kOptimise = 1403, kFirstRangeCheck = 7082, kRangeRows = 4;

// 优化参数 on the sheet's settings page: the parameters its ranges offer.
std::vector<std::string> OfferedRanges(CWnd& sheet)
{
    std::vector<std::string> names;
    CWnd* page = PageHolding(&sheet, kOptimise);
    if (!page)
        return {"no 优化参数"};
    kxtest::ModalLoopDriver ranges([] { return Active() && Active()->GetDlgItem(kFirstRangeCheck); }, [&names] {
        CWnd& dialog = *Active();
        ExpectOnWorkArea(&dialog, "优化参数");
        for (int row = 0; row < kRangeRows; ++row)
            if (CWnd* check = dialog.GetDlgItem(kFirstRangeCheck + row); check->IsWindowVisible())
                names.push_back(TextOf(dialog, kFirstRangeCheck + row));
        ClickAt(dialog, IDCANCEL);
    });
    ClickAt(*page, kOptimise);
    return ranges.Acted() ? names : std::vector<std::string>{"优化参数 opened nothing"};
}

CWnd* SystemTestSheet()
{
    CWnd* active = Active();
    return active && active->GetDlgItem(kSheetRun) ? active : nullptr;
}

// After 数据安装, 系统测试平台 with the shipped MA trading system: ④ 加入股票
// opens the keyboard wizard, a typed share joins the test and 执行 trades
// it; the run button shows 执行 again on the screen. 优化参数 offers the
// system's parameters.
TEST_F(NewUserJourney, TheSystemTestTradesATypedShareAfterTheDataInstall)
{
    ASSERT_TRUE(InstallDayPackage(program.Market())) << "数据安装 installed no day bars";
    const std::string code = "600001";
    std::vector<std::string> ranges;
    std::string trades, runText;
    bool drawnAsBefore = false;
    kxtest::ModalLoopDriver test([] { return SystemTestSheet() != nullptr; }, [&] {
        CWnd& sheet = *SystemTestSheet();
        ExpectOnWorkArea(&sheet, "系统评测");
        PickFormula(*PageHolding(&sheet, 1080), "交易系统", "MAJY");
        CWnd* model = nullptr;
        for (int page = 0; page < 4 && !(model = PageHolding(&sheet, kModelAdd)); ++page)
            ClickAt(sheet, kSheetNext);
        ASSERT_NE(model, nullptr) << "no page with 加入股票";
        ClickAt(*model, kModelAdd);
        ASSERT_TRUE(KxPumpMessagesUntil([] { return kxshelltest::WizardList() != nullptr; }, 3000))
            << "加入股票 opened no keyboard wizard";
        kxshelltest::TypeAndConfirm(code);
        while (sheet.GetDlgItem(kSheetNext)->IsWindowEnabled())
            ClickAt(sheet, kSheetNext);
        ranges = OfferedRanges(sheet);
        const std::vector<COLORREF> before = PictureOf(sheet, kSheetRun);
        CWnd* results = nullptr;
        kxtest::ModalLoopDriver shown([&] { return (results = Active()) && results->GetDlgItem(kResultStocks); }, [&] {
            auto& list = *static_cast<CListCtrl*>(results->GetDlgItem(kResultStocks));
            for (int row = 0; row < list.GetItemCount(); ++row)
                if (list.GetItemText(row, 0) == code)
                    trades = list.GetItemText(row, kTradeColumn);
            kxshelltest::SaveWindowPicture(results->m_hWnd, "system-test-result.png");
            ClickAt(*results, kResultClose);
        }, 90000);
        ClickAt(sheet, kSheetRun);
        KxPumpMessagesUntil([&shown] { return shown.Acted(); }, 90000);
        KxPumpMessagesFor(200);
        runText = TextOf(sheet, kSheetRun);
        drawnAsBefore = !before.empty() && PictureOf(sheet, kSheetRun) == before;
        ClickAt(sheet, kSheetClose);
    }, 180000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "系统测试平台"}));
    ASSERT_TRUE(test.Acted()) << "系统测试平台 opened no test";
    ASSERT_FALSE(trades.empty()) << code << " has no result row";
    EXPECT_GT(std::atoi(trades.c_str()), 0) << code << " traded " << trades;
    EXPECT_EQ(runText.substr(0, std::string("执行").size()), "执行");
    EXPECT_TRUE(drawnAsBefore) << "the button does not show 执行";
    EXPECT_EQ(ranges, (std::vector<std::string>{"S", "L"}));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

constexpr int kShareCapitalField = 11151;  // 总股本(万)
constexpr int kSelectionSettings = 1156, kChangeRange = 1654, kRangeList = 1038, kFieldOperand = 1258;

CWnd* ActiveWith(int control)
{
    CWnd* active = Active();
    return active && active->GetDlgItem(control) ? active : nullptr;
}

// 设置→改变范围 of the selection: the names 选择范围 ticks.
std::vector<std::string> TickedRanges(CWnd& selection)
{
    std::vector<std::string> ticked;
    kxtest::ModalLoopDriver settings([] { return ActiveWith(kChangeRange) != nullptr; }, [&ticked] {
        CWnd& dialog = *ActiveWith(kChangeRange);
        kxtest::ModalLoopDriver ranges([] { return ActiveWith(kRangeList) != nullptr; }, [&ticked] {
            CWnd& chooser = *ActiveWith(kRangeList);
            ExpectOnWorkArea(&chooser, "选择范围");
            auto& list = *static_cast<CListCtrl*>(chooser.GetDlgItem(kRangeList));
            for (int row = 0; row < list.GetItemCount(); ++row) {
                LVITEM item{};
                item.mask = LVIF_IMAGE;
                item.iItem = row;
                if (list.GetItem(&item) && item.iImage == 1)
                    ticked.push_back(list.GetItemText(row, 0));
            }
            ClickAt(chooser, IDCANCEL);
        });
        ClickAt(dialog, kChangeRange);
        EXPECT_TRUE(ranges.Acted()) << "改变范围 opened no 选择范围";
        ClickAt(dialog, IDCANCEL);
    });
    ClickAt(selection, kSelectionSettings);
    EXPECT_TRUE(settings.Acted()) << "设置 opened nothing";
    return ticked;
}

// The development site offers the data update, as the fixture does by default.
kxtest::FixtureOptions OfferingSite()
{
    kxtest::FixtureOptions options;
    options.market.securities = 300;
    options.clockMinute = 15 * 60 + 10;
    options.offerDataUpdate = true;
    return options;
}

// On the development site, with the day package installed: 系统→重新初始化
// 数据, the offered update accepted, brings the finance table; 选股系统's
// 选择范围 ticks both exchanges' A shares, and 总股本(万) 大于 0 selects shares.
TEST(DevelopmentSiteJourney, TheAcceptedDataUpdateLetsTheShareCapitalSelectShares)
{
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    // The program checks for an update once a run; this run is a new one
    // even when an earlier journey of the process checked.
    UpdateCheckRunCounter() = 0;
    kxshelltest::MarketProgram program(OfferingSite());
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    ASSERT_TRUE(InstallDayPackage(program.Market())) << "数据安装 installed no day bars";

    const StockCode share{0x1101, {'6', '0', '0', '0', '0', '1'}};
    kxtest::ModalLoopDriver offer([] { return dynamic_cast<CUpdateOfferDlg*>(Active()) != nullptr; },
                                  [] { ClickAt(*Active(), IDOK); }, 60000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"系统", "重新初始化数据"}));
    ASSERT_TRUE(KxPumpMessagesUntil([&share] { return GetFinanceData(&share) != nullptr; }, 60000))
        << "the update brought no finance table";
    EXPECT_TRUE(offer.Acted());

    std::vector<std::string> ranges;
    bool closed = false;
    kxtest::ModalLoopDriver selection([] { return SelectionDialog() != nullptr; }, [&] {
        CWnd& dialog = *SelectionDialog();
        ranges = TickedRanges(dialog);
        TypeInto(dialog, kFieldOperand, "0");
        closed = RunsUntilItCloses(dialog);
    }, 90000);
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "选股系统"}));
    ASSERT_TRUE(selection.Acted()) << "选股系统 opened no selection";
    // The list shows the names in the program's own code page.
    const std::vector<std::string> both{kx::Utf8ToGbk(reinterpret_cast<const char*>(u8"上证Ａ股")),
                                        kx::Utf8ToGbk(reinterpret_cast<const char*>(u8"深证Ａ股"))};
    EXPECT_EQ(ranges, both);
    ASSERT_TRUE(closed) << "总股本(万) 大于 0 selected nothing: " << (boxes.empty() ? "" : boxes.front());
    CKxGridTable* grid = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&grid] { return (grid = StartTable()) && grid->GetRowCount() > grid->GetFixedRowCount(); }, 20000))
        << "the result page lists nothing";
    // Every share has a capital: more rows than the page's first fill.
    EXPECT_GT(grid->GetRowCount() - grid->GetFixedRowCount(), 30);
    ExpectEveryRowNamed(*grid);
    // The page shows the capital the selection compared.
    int capitalColumn = -1;
    for (int col = 0; col < grid->GetColumnCount() && capitalColumn < 0; ++col)
        if (const ReportColumn* column = grid->GetColumnInfo(col); column && column->m_nFieldId == kShareCapitalField)
            capitalColumn = col;
    ASSERT_GE(capitalColumn, 0) << "the result page has no 总股本(万) column";
    std::vector<int> blank;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row)
        if (grid->GetItemText(row, capitalColumn).empty())
            blank.push_back(row);
    EXPECT_TRUE(blank.empty()) << blank.size() << " rows show no capital, the first " << blank.front();
    kxshelltest::SaveWindowPicture(program.Program().Main()->m_hWnd, "share-capital-result-page.png");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace newuserjourney
