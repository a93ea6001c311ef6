// A message box stays above the windows it blocks: a window that comes up
// while the box waits for its answer is put under it again, so the user sees
// the window that holds the keyboard.
#include <gtest/gtest.h>

#include <ModalLoopDriver.h>

#include "kxplat/MessageBox.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Window.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

namespace {

QMessageBox* ShownBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

// Counts the times the window is put on top.
class RaiseCount : public QObject {
public:
    explicit RaiseCount(QWidget& window) : m_window(window) { m_window.installEventFilter(this); }
    ~RaiseCount() override { m_window.removeEventFilter(this); }
    int count = 0;

    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::ZOrderChange;
        return false;
    }

private:
    QWidget& m_window;
};

struct Seen {
    int raisedBefore = -1;
    int raisedAfterTheWindow = -1;
};

TEST(ModalStacking, AWindowShownWhileABoxWaitsGoesUnderTheBox)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), 0));
    Seen seen;
    kxtest::ModalLoopDriver answer([] { return ShownBox() != nullptr; }, [&] {
        QMessageBox& box = *ShownBox();
        RaiseCount raises(box);
        KxPumpPendingMessages();
        seen.raisedBefore = raises.count;
        // Like a notice popup that the owner's page opens later.
        CWnd popup;
        popup.CreateEx(0, nullptr, "popup", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, owner.m_hWnd, 0);
        KxPumpMessagesUntil([&] { return raises.count > seen.raisedBefore; }, 5000);
        seen.raisedAfterTheWindow = raises.count;
        box.done(QMessageBox::Ok);
    });
    EXPECT_EQ(MessageBox(owner.m_hWnd, "创建失败!", nullptr, MB_OK), IDOK);
    ASSERT_TRUE(answer.Acted());
    EXPECT_EQ(seen.raisedBefore, 0);
    EXPECT_GT(seen.raisedAfterTheWindow, 0) << "the window came up over the box";
}

}  // namespace
