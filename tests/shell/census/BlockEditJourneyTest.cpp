// The user's own block through the program's own start-up against the
// synthetic market: securities added from the report's page menu, shown
// with F6, one taken out with "从板块中删除" of the page menu, a row dragged to
// the top by its name and the block exported from the same menu; the next
// start of the program shows the block as the user left it, and
// "从文件导入..." there adds a file's securities to it.
#include "FormulaJourney.h"
#include "FrameTestSupport.h"
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <BlockFile.h>
#include <BlockLists.h>
#include <BlockResources.h>
#include <BlockServices.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <SysPath.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>
#include <WidgetBackend.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Text.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace blockjourney {

using formulajourney::ClickControl;

using kxshelltest::MarketProgram;

constexpr int kNameField = 10047;

// Looked up anew on each call, because F6 puts another page in front. ShowOwnBlock waits on it, as
// it is null until a page with a table shows.
CKxGridTable* ActiveTable() { return kxshelltest::TableOf(kxshelltest::ActiveCutPage()); }

// Null entries are left out, so the result can be shorter than the list given.
std::vector<std::string> Codes(const std::vector<StockCodeInfo*>& stocks)
{
    std::vector<std::string> codes;
    for (const StockCodeInfo* stock : stocks)
        if (stock)
            codes.push_back(stock->code.GetCodeString());
    return codes;
}

// The codes of the rows as the table shows them, top to bottom.
std::vector<std::string> ShownCodes()
{
    // Without a table the loop does not run and the list is empty, which lets the callers poll
    // this while pages change.
    CKxGridTable* table = ActiveTable();
    std::vector<StockCodeInfo*> shown;
    for (int row = table ? table->GetFixedRowCount() : 0; table && row < table->GetRowCount(); ++row)
        shown.push_back(table->GetStockCell(row));
    return Codes(shown);
}

// Asks the program's block loader and not the page, so a change that reached the screen but was
// not saved shows up as a difference.
std::vector<std::string> OwnBlockFile()
{
    std::vector<StockCodeInfo*> stocks;
    GetPublicData()->LoadBlockFile(&stocks, kOwnBlockName, false, nullptr, nullptr, nullptr);
    return Codes(stocks);
}

// The middle of the cell in the table's own coordinates, as the mouse messages need it. The row
// has to be in view, since a click cannot reach one that is scrolled out.
CPoint CentreOf(int row, int col)
{
    RECT cell{};
    EXPECT_TRUE(ActiveTable()->GetCellRect(row, col, &cell)) << "row " << row << " is not on the screen";
    return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
}

// F6 on the report, once the page shows it, brings the own block; true once
// its rows are the expected ones.
bool ShowOwnBlock(const std::vector<std::string>& expected)
{
    // The key needs a table to go to, and after a start the page may still be on its way.
    if (!KxPumpMessagesUntil([] { return ActiveTable() != nullptr; }, 10000))
        return false;
    kxshelltest::Press(ActiveTable(), VK_F6);
    return KxPumpMessagesUntil([&] { return ShownCodes() == expected; }, 10000);
}

// A right click on a row and the first item of the page menu whose text
// begins as given; the texts the menu showed.
std::vector<std::string> ChooseFromRowMenu(int row, const char8_t* item)
{
    std::vector<std::string> shown;
    const QString wanted = QString::fromUtf8(reinterpret_cast<const char*>(item));
    // Set up before the click, because the open menu waits for input and the test could not act on
    // it from outside.
    kxframetest::WhenPopupOpens([&shown, wanted](QMenu* popup) {
        for (const kxframetest::ShownItem& each : kxframetest::ShownItems(popup))
            shown.push_back(each.text);
        // The beginning of the text is enough, as an item may go on after it: the export item
        // carries the page's title.
        for (QAction* action : popup->actions())
            if (action->text().startsWith(wanted)) {
                popup->setActiveAction(action);
                // The item is made current and taken with Enter, the way the keyboard does it.
                kxframetest::PressMenuKeys({Qt::Key_Return});
                return;
            }
        // An item that is not there must still let the menu close. The texts are returned all the
        // same, so a test can ask what was offered without choosing.
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    CKxGridTable* table = ActiveTable();
    // The first column behind the fixed ones, so that the click lands on a plain cell of the row.
    kxtest::Click(table->m_hWnd, CentreOf(row, table->GetFixedColumnCount()), MK_RBUTTON);
    KxPumpMessagesFor(100);
    return shown;
}

// The row's name cell dragged onto another row, as the mouse does it: the
// grid runs its own drag loop on the moves and the release.
void DragRowByName(int from, int to)
{
    CKxGridTable* table = ActiveTable();
    const int name = table->FindColumnById(kNameField);
    ASSERT_GE(name, 0);
    ASSERT_LT(name, table->GetFixedColumnCount()) << "the name is not a fixed column";
    const CPoint source = CentreOf(from, name);
    const CPoint target = CentreOf(to, name);
    // The move and the release are queued before the button goes down. The press is sent and does
    // not return until the grid's drag loop has seen the release, so messages posted after it
    // would come too late.
    table->PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(target.x, target.y));
    table->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(target.x, target.y));
    table->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(source.x, source.y));
    KxPumpMessagesFor(100);
}

// "加入到自选板块" on the report's first rows; their codes.
std::vector<std::string> AddFirstRowsToOwnBlock(int rows)
{
    // The codes come back in the order of adding, which is also the order expected in the block
    // file and on the block's page.
    std::vector<std::string> added;
    CKxGridTable* report = ActiveTable();
    EXPECT_NE(report, nullptr);
    // The count of codes ends the loop, not the table's end, so the report must have at least that
    // many stock rows.
    for (int row = report ? report->GetFixedRowCount() : 0; report && int(added.size()) < rows; ++row) {
        ChooseFromRowMenu(row, u8"加入到自选板块");
        added.push_back(report->GetStockCell(row)->code.GetCodeString());
    }
    return added;
}

// A file that cannot be opened reads as empty, so a missing export fails the comparison with the
// expected lines. The text is cut to the bytes really read.
std::string ReadText(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return {};
    std::string text(static_cast<size_t>(file.GetLength()), '\0');
    text.resize(file.Read(text.data(), static_cast<UINT>(text.size())));
    return text;
}

TEST(BlockEditJourney, RemovedAndMovedSecuritiesOfTheOwnBlockSurviveARestart)
{
    kxshelltest::ProgramFolderReset reset;
    // The folder reset covers the market tables and settings; the blocks are a folder of their own
    // and are cleared here and again at the end.
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
    const std::string exported = GetSysPath(SysPathSetting) + "own-block.txt";
    std::string proposed;
    const std::string imported = GetSysPath(SysPathSetting) + "import-block.txt";
    // Answers the program's file dialogs: opening gets the import file, saving gets the export
    // file, anything else is cancelled.
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::FileOpen) {
            request.path = imported;
            return IDOK;
        }
        if (request.kind != KxCommonDialogKind::FileSave)
            return IDCANCEL;
        // The proposed name has to be kept before the path is replaced, as the test compares it
        // with the page's title.
        proposed = request.path;
        request.path = exported;
        return IDOK;
    });
    std::vector<std::string> added;
    // Kept outside the first program's scope, because the import file written during the second
    // start needs the market type of the removed security.
    uint16_t removedType = 0;
    {
        // The folder is the caller's in both starts, so the block file lasts from one to the next.
        // The braces end this program before the second is made.
        MarketProgram program(MarketProgram::Folder::Callers);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        added = AddFirstRowsToOwnBlock(4);
        // Taken on the report and used on the block's page too, so both tables need the same
        // number of fixed rows.
        const int first = ActiveTable()->GetFixedRowCount();
        ASSERT_EQ(OwnBlockFile(), added) << "加入到自选板块 on the report's rows";
        ASSERT_TRUE(ShowOwnBlock(added)) << "F6 after adding";

        // Read before the removal, after which another security stands in this row.
        removedType = ActiveTable()->GetStockCell(first + 1)->code.marketType;
        const std::vector<std::string> menu = ChooseFromRowMenu(first + 1, u8"从板块中删除");
        EXPECT_NE(std::find(menu.begin(), menu.end(), reinterpret_cast<const char*>(u8"从板块中删除")), menu.end());
        const std::vector<std::string> removed{added[0], added[2], added[3]};
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return ShownCodes() == removed; }, 5000));
        EXPECT_EQ(OwnBlockFile(), removed);

        // The rows a, c, d become d, a, c: the dragged row is inserted at the top and the others
        // move down. An exchange of the two rows would give d, c, a.
        DragRowByName(first + 2, first);
        const std::vector<std::string> moved{added[3], added[0], added[2]};
        EXPECT_EQ(ShownCodes(), moved) << "the dragged row at the top";
        EXPECT_EQ(OwnBlockFile(), moved);

        const std::string exportItem = reinterpret_cast<const char*>(u8"导出");
        std::string title;
        // The export item reads "导出" followed by the page's title. What stands behind the prefix,
        // cut off by its length in bytes, is the title.
        for (const std::string& text : ChooseFromRowMenu(first, u8"导出"))
            if (text.rfind(exportItem, 0) == 0)
                title = text.substr(exportItem.size());
        EXPECT_FALSE(title.empty());
        // The dialog's path is in GBK and the menu text in UTF-8, so one is converted before they
        // are compared.
        EXPECT_EQ(kx::GbkToUtf8(proposed), title) << "the save dialog proposes the page's title";
        std::ostringstream lines;
        for (const std::string& code : moved) {
            // The market type and name come from the row shown, found again by its code, so the
            // expected line holds the program's own data: type in decimal, code, name.
            const StockCodeInfo* stock = nullptr;
            for (int row = first; row < ActiveTable()->GetRowCount(); ++row)
                if (StockCodeInfo* shown = ActiveTable()->GetStockCell(row); shown && shown->code.GetCodeString() == code)
                    stock = shown;
            ASSERT_NE(stock, nullptr);
            lines << stock->code.marketType << ' ' << code << ' ' << stock->GetName() << '\n';
        }
        EXPECT_EQ(ReadText(exported), lines.str()) << "the exported block";
    }
    {
        MarketProgram again(MarketProgram::Folder::Callers);
        ASSERT_NE(again.StartPage(), nullptr) << "the program did not log in again";
        ASSERT_TRUE(ShowOwnBlock({added[3], added[0], added[2]})) << "the own block after the restart";

        // 从文件导入... on the block's report adds the file's securities to
        // that block, not to "自选股".
        ASSERT_TRUE(kx::ReplaceFileAtomically(imported, std::to_string(removedType) + " " + added[1] + "\r\n" +
                                                            std::to_string(0x1201) + " 000001\r\n"));
        // The import file is already written, because the dialog hook hands out its path at once.
        // Its lines hold the type in decimal (0x1201 is 4609) and the code, without the name an
        // export has. Its two securities go behind the three already there, in the order of the
        // file.
        ChooseFromRowMenu(ActiveTable()->GetFixedRowCount(), u8"从文件导入");
        EXPECT_EQ(OwnBlockFile(), (std::vector<std::string>{added[3], added[0], added[2], added[1], "000001"}));
        EXPECT_FALSE(kx::FileExists(GetBlockFilePath("自选股"))) << "the import went to 自选股";
    }
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
}

// Several rows of the own block leave it at once: Ctrl and a click pick the
// rows, "删除所选股票" of the page menu takes them out, and the next start
// shows the rest.
TEST(BlockEditJourney, TheSelectedRowsLeaveTheOwnBlockTogether)
{
    kxshelltest::ProgramFolderReset reset;
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
    std::vector<std::string> added;
    {
        MarketProgram program(MarketProgram::Folder::Callers);
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        added = AddFirstRowsToOwnBlock(5);
        const int first = ActiveTable()->GetFixedRowCount();
        ASSERT_TRUE(ShowOwnBlock(added)) << "F6 after adding";

        const std::string removeSelected = reinterpret_cast<const char*>(u8"删除所选股票");
        // Looks for the whole text of the item, not just its beginning.
        const auto offered = [&](const std::vector<std::string>& menu) {
            return std::find(menu.begin(), menu.end(), removeSelected) != menu.end();
        };
        // No item begins with this character, so the menu is closed with Escape and just its texts
        // come back.
        EXPECT_FALSE(offered(ChooseFromRowMenu(first, u8"\x01"))) << "offered for one row";
        // Ctrl is pressed and released around each click, so the right click that follows comes
        // without it.
        for (const int row : {first, first + 2, first + 3}) {
            kxtest::KeyDown(ActiveTable()->m_hWnd, VK_CONTROL);
            kxtest::Click(ActiveTable()->m_hWnd, CentreOf(row, ActiveTable()->GetFixedColumnCount()));
            kxtest::KeyUp(ActiveTable()->m_hWnd, VK_CONTROL);
        }
        ASSERT_EQ(ActiveTable()->SelectedRows(), (std::vector<int>{first, first + 2, first + 3}));
        // A right click on the last row picked keeps the rows picked.
        EXPECT_TRUE(offered(ChooseFromRowMenu(first + 3, u8"删除所选股票")));
        // Rows 0, 2 and 3 of the five leave, so the second and the fifth security remain in their
        // old order.
        const std::vector<std::string> rest{added[1], added[4]};
        EXPECT_TRUE(KxPumpMessagesUntil([&] { return ShownCodes() == rest; }, 5000)) << ShownCodes().size();
        EXPECT_EQ(OwnBlockFile(), rest);
    }
    {
        MarketProgram again(MarketProgram::Folder::Callers);
        ASSERT_NE(again.StartPage(), nullptr) << "the program did not log in again";
        EXPECT_TRUE(ShowOwnBlock({added[1], added[4]})) << "the own block after the restart";
    }
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
}

}  // namespace blockjourney

namespace blockjourney {

CWnd* ActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }

// Known by two of its controls and not by its caption; null while another window is in front,
// which is what the driver polls for.
CWnd* BlockManager()
{
    CWnd* active = ActiveWindow();
    return active && active->GetDlgItem(IDC_NEW_BLOCK) && active->GetDlgItem(IDC_BLOCK_LIST) ? active : nullptr;
}

// The cast is not checked: the id must be that of a list the dialog has.
CListCtrl& ListOf(CWnd& dialog, int id) { return *static_cast<CListCtrl*>(dialog.GetDlgItem(id)); }

void ClickRow(CListCtrl& list, int row)
{
    CRect rect;
    ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_LABEL)) << "no row " << row;
    // The control's widget may be the item view itself or a frame around it, so the view is looked
    // for in both places.
    QWidget* window = KxWidgetOf(list.m_hWnd);
    auto* view = qobject_cast<QAbstractItemView*>(window) ? static_cast<QAbstractItemView*>(window)
                                                          : window->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    QWidget* area = view->viewport();
    // The row's rectangle is in the control's coordinates, but the view takes the mouse on its
    // viewport. Going through screen coordinates takes out whatever lies between, such as a
    // header.
    const QPointF at = area->mapFromGlobal(window->mapToGlobal(QPointF(rect.CenterPoint().x, rect.CenterPoint().y)));
    // Posted, so that the click passes through the event queue like real input; the queue then
    // owns the events. A release reports no button as still held.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(area, new QMouseEvent(type, at, area->mapToGlobal(at), Qt::LeftButton,
                                                          type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                           : Qt::NoButton,
                                                          Qt::NoModifier));
    // Handling one message can queue others, so the queue is emptied several times over.
    // PeekMessage does not wait, so the loop ends even when nothing comes.
    for (int turn = 0; turn < 20; ++turn) {
        MSG msg;
        while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
            ::DispatchMessage(&msg);
    }
}

// The first row whose first column is exactly the text, or -1.
int RowOf(const CListCtrl& list, const std::string& text)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemText(row, 0) == text)
            return row;
    return -1;
}

// A key as the keyboard sends it to what holds the focus.
void PressInFocus(Qt::Key key, const char* text)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing holds the keyboard";
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Sent and not posted, so the event can live on the stack and the key has been handled
        // when the call returns.
        QKeyEvent event(type, key, Qt::NoModifier, QString::fromLatin1(text));
        QCoreApplication::sendEvent(focus, &event);
    }
}

// The first selected row, or -1 when none is.
int Selected(const CListCtrl& list) { return list.GetNextItem(-1, LVNI_SELECTED); }

std::string Info(CWnd& dialog)
{
    std::string text;
    dialog.GetDlgItem(IDC_BLOCK_INFO)->GetWindowText(text);
    return text;
}

// 加入到板块 as the window system delivers the mouse: a click picks a
// category and then a block other than the first, whose members the line
// above the lists counts; 板块改名 ended with Enter names the renamed block
// there.
TEST(BlockEditJourney, EveryBlockOfTheListsCanBeChosen)
{
    kxshelltest::ProgramFolderReset reset;
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
    MarketProgram program(MarketProgram::Folder::Callers);
    ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
    // The block is made and given one member before the dialog opens, so its lists already hold it
    // and the count to expect is 1.
    blocks::UpdateBlockFile("REN", kCreateBlock, nullptr, kUserBlockSection, false);
    std::vector<StockCodeInfo*> member{ActiveTable()->GetStockCell(ActiveTable()->GetFixedRowCount())};
    blocks::UpdateBlockFile("REN", kSaveStockList, &member, {}, false);

    // Filled while the dialog is open and checked after it has closed. The -1 stays if the driver
    // never gets to act.
    struct Seen {
        int category = -1, block = -1;
        std::string info, renamedInfo;
    } seen;
    // Has to exist before the menu command, since the modal dialog keeps control until something
    // closes it.
    kxtest::ModalLoopDriver manager([] { return BlockManager() != nullptr; },
                                    [&seen] {
                                        CWnd& dialog = *BlockManager();
                                        CListCtrl& categories = ListOf(dialog, IDC_CATEGORY_LIST);
                                        CListCtrl& blocks = ListOf(dialog, IDC_BLOCK_LIST);
                                        // The second category is clicked to see that the click
                                        // selects; the return to the first brings back the list
                                        // that holds REN.
                                        ClickRow(categories, 1);
                                        seen.category = Selected(categories);
                                        ClickRow(categories, 0);
                                        // Looked up after the category clicks, because the block
                                        // list depends on the category chosen.
                                        const int ren = RowOf(blocks, "REN");
                                        ClickRow(blocks, ren);
                                        // Counts only when the row clicked is the one selected. A
                                        // block that was not found gives -1 too and fails the
                                        // check for at least 1.
                                        seen.block = Selected(blocks) == ren ? ren : -1;
                                        seen.info = Info(dialog);
                                        ClickControl(dialog, IDC_RENAME_BLOCK);
                                        // Renaming edits the name in the list itself, and the keys
                                        // go to whatever holds the focus, so the edit field has to
                                        // be there first.
                                        KxPumpMessagesUntil([&blocks] { return blocks.GetEditControl() != nullptr; },
                                                            2000);
                                        // End puts the caret behind the name, so the typed 2 makes
                                        // REN2, and Enter finishes the edit.
                                        for (const auto& [key, text] :
                                             {std::pair{Qt::Key_End, ""}, {Qt::Key_2, "2"}, {Qt::Key_Return, "\r"}})
                                            PressInFocus(key, text);
                                        KxPumpMessagesFor(100);
                                        seen.renamedInfo = Info(dialog);
                                        // Closes the dialog, without which its modal loop would go
                                        // on.
                                        ClickControl(dialog, IDCANCEL);
                                    });
    ASSERT_TRUE(kxshelltest::ChooseFromMenuBar({"功能", "加入到板块..."}));
    ASSERT_TRUE(KxPumpMessagesUntil([&manager] { return manager.Acted(); }, 10000)) << "加入到板块 did not open";
    EXPECT_EQ(seen.category, 1) << "a click on a category";
    EXPECT_GE(seen.block, 1) << "a click on the second block";
    EXPECT_EQ(seen.info, "REN 股票数:   1只");
    EXPECT_EQ(seen.renamedInfo, "REN2 股票数:   1只") << "板块改名 and Enter";
    kx::RemoveFolderTree(GetSysPath(SysPathBlock));
}

}  // namespace blockjourney
