// "截图" as a user meets it: 工具 → 截图..., a selection dragged over the
// frozen screen, a double click inside it, a title typed and "确定" or
// Return; Esc at the keyboard; and the terminal taking clicks afterwards.
// Mouse and keys arrive as the window system delivers them, so the
// tracker's loop and the keyboard's owner are the program's own.
#include "JourneyInput.h"
#include "LoggedInProgram.h"
#include "MarketProgram.h"

#include <CatchScreenDlg.h>
#include <KxGridTable.h>

#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QMenu>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace capturejourney {

const CPoint kDragFrom(300, 200);
const CPoint kDragTo(500, 360);
const CPoint kInside(400, 280);

CCatchScreenDlg* ActiveCapture()
{
    auto* dialog = dynamic_cast<CCatchScreenDlg*>(CWnd::FromHandle(GetActiveWindow()));
    return dialog && dialog->IsWindowVisible() ? dialog : nullptr;
}

CPoint MiddleOf(CWnd& window)
{
    RECT rect{};
    window.GetClientRect(&rect);
    return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The key as the keyboard delivers it: to the window that holds it.
void PressAtTheKeyboard(UINT key)
{
    const HWND keyboard = ::GetFocus() ? ::GetFocus() : ::GetActiveWindow();
    ASSERT_TRUE(keyboard) << "no window takes the keyboard";
    kxtest::PressKey(keyboard, key);
    KxPumpMessagesFor(50);
}

// Drags the selection, then double-clicks inside it: its first press runs
// the tracker's loop, which the button's release ends.
CRect SelectAndAskForTitle(CCatchScreenDlg& dialog)
{
    const HWND hwnd = dialog.m_hWnd;
    kxtest::MouseDown(hwnd, kDragFrom);
    kxtest::MouseMove(hwnd, kDragTo);
    kxtest::MouseUp(hwnd, kDragTo);
    const CRect selection = dialog.Selection();
    kxtest::ModalLoopDriver release([hwnd] { return ::GetCapture() == hwnd; },
                                    [hwnd] { kxtest::MouseUp(hwnd, kInside); }, 3000);
    kxtest::DoubleClick(hwnd, kInside);
    return selection;
}

// The title typed into its edit as an input method commits it, to the
// widget that holds the keyboard after the click (the window system gives
// the clicked edit the keyboard; a click the test sends does not).
void TypeTitle(CCatchScreenDlg& dialog, const char* utf8)
{
    CWnd* title = dialog.GetDlgItem(IDC_CATCH_TITLE);
    ASSERT_TRUE(title && title->IsWindowVisible()) << "the double click asked for no title";
    kxtest::Click(title->m_hWnd, MiddleOf(*title));
    title->SetFocus();
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr) << "the title took no keyboard";
    QInputMethodEvent typed;
    typed.setCommitString(QString::fromUtf8(utf8));
    QCoreApplication::sendEvent(keyboard, &typed);
}

class ScreenCaptureJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        kx::DeleteFilePath(path);
        // The screen as the window system shows it, with a pop-up still
        // open counted: the offscreen platform itself shows nothing.
        previousSource = ScreenPictureSource();
        ScreenPictureSource() = [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                menusAtGrab += qobject_cast<QMenu*>(window) && window->isVisible() ? 1 : 0;
            return KxCaptureWindow(AfxGetMainWnd()->m_hWnd);
        };
    }
    void TearDown() override
    {
        ScreenPictureSource() = previousSource;
        kx::DeleteFilePath(path);
    }

    // 工具 → 截图... with the act run inside the capture; false when none opened.
    bool Capture(const std::function<void(CCatchScreenDlg&)>& act)
    {
        KxCommonDialogHookScope answers([this](KxCommonDialogRequest& request) {
            if (request.kind == KxCommonDialogKind::FileSave) {
                request.path = path;
                return IDOK;
            }
            boxes.push_back(request.text);
            return IDOK;
        });
        kxtest::ModalLoopDriver capture([] { return ActiveCapture() != nullptr; },
                                        [&act] {
                                            CCatchScreenDlg& dialog = *ActiveCapture();
                                            act(dialog);
                                            // A capture the act left open fails here, not by the deadline.
                                            if (ActiveCapture() == &dialog)
                                                dialog.EndDialog(IDCANCEL);
                                        });
        EXPECT_TRUE(kxshelltest::ChooseFromMenuBar({"工具", "截图..."}));
        KxPumpMessagesUntil([&capture] { return capture.Acted() && !ActiveCapture(); }, 10000);
        return capture.Acted();
    }

    kxshelltest::MarketProgram program;
    const std::string path = kx::GetProgramFolder() + "journey-capture.bmp";
    std::function<HBITMAP()> previousSource;
    int menusAtGrab = 0;
    std::vector<std::string> boxes;
};

TEST_F(ScreenCaptureJourney, TheTitledSelectionIsSavedAndTheTableTakesTheNextClick)
{
    CRect selection;
    std::string title;
    bool ended = false;
    ASSERT_TRUE(Capture([&](CCatchScreenDlg& dialog) {
        selection = SelectAndAskForTitle(dialog);
        TypeTitle(dialog, reinterpret_cast<const char*>(u8"测试"));
        dialog.GetDlgItemText(IDC_CATCH_TITLE, title);
        CWnd* ok = dialog.GetDlgItem(IDC_CATCH_OK);
        ASSERT_TRUE(ok && ok->IsWindowVisible()) << "no 确定 beside the selection";
        kxtest::Click(ok->m_hWnd, MiddleOf(*ok));
        ended = ActiveCapture() != &dialog;
    })) << "工具 → 截图 opened no capture";
    EXPECT_EQ(selection, CRect(kDragFrom.x + 1, kDragFrom.y + 1, kDragTo.x, kDragTo.y));
    EXPECT_EQ(title, "测试");
    EXPECT_TRUE(ended) << "确定 left the capture open";
    EXPECT_EQ(menusAtGrab, 0) << "the screen was taken with the 工具 menu still open";
    EXPECT_EQ(boxes, std::vector<std::string>{"保存完毕！"});
    const HBITMAP saved = KxLoadPictureFile(path.c_str());
    ASSERT_NE(saved, HBITMAP()) << "no picture was saved";
    BITMAP picture{};
    ::GetObject(saved, sizeof picture, &picture);
    ::DeleteObject(saved);
    EXPECT_EQ(picture.bmWidth, selection.Width());
    EXPECT_EQ(picture.bmHeight, 25 + selection.Height() + 25) << "the title and source bands around it";

    EXPECT_EQ(::GetCapture(), HWND()) << "the mouse is still held after the capture";
    CKxGridTable* table = nullptr;
    const auto listed = [&table] {
        table = kxshelltest::TableOf(kxshelltest::ActiveCutPage());
        return table && table->GetRowCount() > table->GetFixedRowCount() + 3;
    };
    ASSERT_TRUE(KxPumpMessagesUntil(listed, 10000)) << "the start page shows no table rows";
    const int row = table->GetFixedRowCount() + 3;
    RECT cell{};
    table->GetCellRect(row, 1, &cell);
    kxtest::Click(table->m_hWnd, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    KxPumpMessagesFor(100);
    EXPECT_EQ(table->SelectedRows(), std::vector<int>{row}) << "the table did not take the click after the capture";
}

// Esc at the keyboard: without a selection it leaves at once; with the
// title asked for, the first drops the selection and the second leaves.
TEST_F(ScreenCaptureJourney, EscAtTheKeyboardDropsTheSelectionThenLeaves)
{
    struct Case {
        const char* what;
        bool select;
        std::vector<bool> openAfterEachEsc;
    } cases[] = {
        {"no selection", false, {false}},
        {"the title asked for", true, {true, false}},
    };
    for (const Case& test : cases) {
        std::vector<bool> open;
        bool dropped = false;
        ASSERT_TRUE(Capture([&](CCatchScreenDlg& dialog) {
            if (test.select)
                SelectAndAskForTitle(dialog);
            for (size_t i = 0; i < test.openAfterEachEsc.size() && ActiveCapture(); ++i) {
                PressAtTheKeyboard(VK_ESCAPE);
                open.push_back(ActiveCapture() == &dialog);
                if (i == 0 && test.select)
                    dropped = !dialog.HasSelection() && !dialog.GetDlgItem(IDC_CATCH_TITLE)->IsWindowVisible();
            }
        })) << test.what;
        EXPECT_EQ(open, test.openAfterEachEsc) << test.what;
        EXPECT_EQ(dropped, test.select) << test.what;
        EXPECT_EQ(::GetCapture(), HWND()) << test.what;
    }
    EXPECT_FALSE(kx::FileExists(path));
}

// Return in the title edit saves as 确定 does.
TEST_F(ScreenCaptureJourney, ReturnInTheTitleSavesThePicture)
{
    ASSERT_TRUE(Capture([](CCatchScreenDlg& dialog) {
        SelectAndAskForTitle(dialog);
        TypeTitle(dialog, "600000");
        PressAtTheKeyboard(VK_RETURN);
    }));
    EXPECT_EQ(boxes, std::vector<std::string>{"保存完毕！"});
    EXPECT_TRUE(kx::FileExists(path)) << "Return wrote no picture";
}

}  // namespace capturejourney
