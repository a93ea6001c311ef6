// A control whose object is deleted while its window lives: the window and
// everything the layer keeps for it go too.
#include <gtest/gtest.h>

#include "ControlPeer.h"
#include "ControlTestSupport.h"
#include "kxplat/ControlWnd.h"
#include "kxplat/HeaderCtrl.h"
#include "kxplat/ListCtrl.h"

namespace {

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

}  // namespace
