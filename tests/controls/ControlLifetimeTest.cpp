// A control's state from its creation to its end: ready for the object once
// the default WM_CREATE handling has run, and gone with the window when the
// object is deleted while its window lives.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "ControlPeer.h"
#include "ControlTestSupport.h"
#include "kxplat/ControlWnd.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/ListCtrl.h"

namespace {

// Sets itself up in OnCreate, after the control's default handling.
class SelfFillingList : public CListCtrl {
public:
    int columnAtCreation = -1;

protected:
    int OnCreate(LPCREATESTRUCT create) override
    {
        if (CListCtrl::OnCreate(create) == -1)
            return -1;
        columnAtCreation = InsertColumn(0, "代码", LVCFMT_LEFT, 80);
        SetBkColor(RGB(1, 2, 3));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfFillingList, CListCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(ControlLifetimeTest, AnObjectUsesTheControlInOnCreateAfterTheDefault)
{
    kxtest::ControlParent parent;
    ASSERT_TRUE(parent.Make());
    SelfFillingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 120, 80), &parent, 7));
    EXPECT_EQ(list.columnAtCreation, 0);
    EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 1);
    EXPECT_EQ(list.GetBkColor(), RGB(1, 2, 3));
}

TEST(ControlLifetimeTest, DeletingTheObjectDestroysTheWindowAndDropsItsPeer)
{
    kxtest::ControlParent parent;
    ASSERT_TRUE(parent.Make());
    for (const char* windowClass : {"ListBox", "RichEdit20A", "SysListView32"}) {
        SCOPED_TRACE(windowClass);
        auto* control = new CControlWnd;
        ASSERT_TRUE(control->CreateControl(windowClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &parent, 7));
        const HWND hwnd = control->m_hWnd;
        ASSERT_NE(kx::controls::ControlPeer::Of(hwnd), nullptr);
        delete control;
        EXPECT_FALSE(::IsWindow(hwnd));
        EXPECT_EQ(kx::controls::ControlPeer::Of(hwnd), nullptr);
    }

    // A list's header window goes with the list.
    auto* list = new CListCtrl;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 120, 80), &parent, 8));
    const HWND header = list->GetHeaderCtrl()->m_hWnd;
    delete list;
    EXPECT_FALSE(::IsWindow(header));
    EXPECT_EQ(kx::controls::ControlPeer::Of(header), nullptr);
}

// Enter closes it, as a dialog's Enter closes the dialog around a list.
class ClosingOnEnter : public CControlWnd {
protected:
    void OnKeyDown(UINT key, UINT, UINT) override
    {
        if (key == VK_RETURN)
            DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingOnEnter, CControlWnd)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

TEST(ControlLifetimeTest, AKeyWhoseMessageDestroysTheControlEndsItsInputThere)
{
    kxtest::ControlParent parent;
    ASSERT_TRUE(parent.Make());
    // The lists take their keys in their widgets and pass them to the window.
    for (const char* windowClass : {"ListBox", "SysListView32"}) {
        SCOPED_TRACE(windowClass);
        ClosingOnEnter control;
        ASSERT_TRUE(control.CreateControl(windowClass, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 120, 80), &parent, 7));
        QWidget* view = kx::controls::ControlPeer::Of(control.m_hWnd)->view();
        ASSERT_NE(view, nullptr);
        control.SetFocus();
        // The key reaches the control's widget as a user's does; its
        // WM_KEYDOWN destroys the control while the event is on its way.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &press);
        EXPECT_FALSE(::IsWindow(control.m_hWnd));
    }
}

}  // namespace
