// What a window with its own frame and a dialog with its own loop rely on:
// WM_NCCALCSIZE and WM_NCACTIVATE, the thread input hooks, F1 and WM_HELP,
// class names, style changes that controls follow, notifications reflected
// to controls, and the file of the module holding an address.
#include <gtest/gtest.h>

#include "GuiTestSupport.h"
#include "kxplat/Button.h"
#include "kxplat/Dialog.h"
#include "kxplat/DynamicLibrary.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Resources.h"
#include "kxplat/Thread.h"

using kxtest::LoggingWnd;

namespace {

// A top-level window whose caption band of 30 px it paints itself.
class OwnFrameWnd : public LoggingWnd {
protected:
    // A nonzero wParam means lParam points to NCCALCSIZE_PARAMS, whose rgrc[0] holds the proposed
    // window rectangle and is edited in place. The message still goes on to the base class, so its
    // handling is kept.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE && wParam)
            reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0].top += 30;
        return LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(NonClient, CalcSizeMakesTheClientAreaAndTheBandIsNoCaption)
{
    OwnFrameWnd wnd;
    // The window is 200 wide and 150 high. Taking 30 off the top leaves a 200 x 120 client area
    // whose top lies at 100 + 30 = 130 on the screen.
    ASSERT_TRUE(wnd.CreateAt(CRect(100, 100, 300, 250)));
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 200, 120));
    CPoint origin(0, 0);
    wnd.ClientToScreen(&origin);
    EXPECT_EQ(origin, CPoint(100, 130));
    // The band without WS_CAPTION is no caption to drag.
    EXPECT_NE(wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(150, 110)), LRESULT(HTCAPTION));
    // The new height of 200 gives 200 - 30 = 170, so the band has to be taken off again on a
    // resize and not just at creation.
    wnd.MoveWindow(100, 100, 220, 200);
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 220, 170)) << "kept on resizing";
}

TEST(NonClient, ActivationTellsBothWindowsFrames)
{
    LoggingWnd first, second;
    first.watch = second.watch = {WM_NCACTIVATE};
    ASSERT_TRUE(first.CreateAt(CRect(10, 10, 100, 100)));
    ASSERT_TRUE(second.CreateAt(CRect(200, 10, 300, 100)));
    first.SetActiveWindow();
    // Both logs are emptied after the first activation, so what they hold below comes from the
    // switch alone: FALSE for the window that loses activation, TRUE for the one that gains it.
    first.log.clear(), second.log.clear();
    second.SetActiveWindow();
    ASSERT_EQ(first.Messages(), std::vector<UINT>{WM_NCACTIVATE});
    EXPECT_EQ(first.log[0].wParam, WPARAM(FALSE));
    ASSERT_EQ(second.Messages(), std::vector<UINT>{WM_NCACTIVATE});
    EXPECT_EQ(second.log[0].wParam, WPARAM(TRUE));
}

// Hook procedures are plain functions that get no context pointer, so what they record and the
// handles they pass on are static. The values outlive a test, so swallowKeys has to be set back
// after use.
struct HookLog {
    static inline std::vector<std::pair<WPARAM, UINT>> keys;  // virtual key, key-up bit
    static inline std::vector<UINT> mice;
    static inline POINT lastPoint;
    static inline HHOOK keyboard, mouse;
    static inline bool swallowKeys = false;
};

// Bit 31 of lParam is the transition state, 0 for a press and 1 for a release. A nonzero return
// without CallNextHookEx swallows the key, so the window gets no message for it.
LRESULT CALLBACK RecordKey(int code, WPARAM wParam, LPARAM lParam)
{
    HookLog::keys.emplace_back(wParam, UINT((uintptr_t(lParam) >> 31) & 1));
    if (HookLog::swallowKeys)
        return 1;
    return CallNextHookEx(HookLog::keyboard, code, wParam, lParam);
}

// For a mouse hook wParam is the message number and lParam points to a MOUSEHOOKSTRUCT. The point
// is copied out because the structure belongs to the caller.
LRESULT CALLBACK RecordMouse(int code, WPARAM wParam, LPARAM lParam)
{
    HookLog::mice.push_back(UINT(wParam));
    HookLog::lastPoint = reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)->pt;
    return CallNextHookEx(HookLog::mouse, code, wParam, lParam);
}

TEST(InputHooks, SeeEveryKeyAndMouseMessageFirstAndCanSwallowThem)
{
    LoggingWnd wnd;
    wnd.watch = {WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN};
    ASSERT_TRUE(wnd.CreateAt(CRect(100, 100, 300, 200)));
    EXPECT_FALSE(SetWindowsHookEx(WH_KEYBOARD, RecordKey, nullptr, GetCurrentThreadId() + 1)) << "no other thread";
    HookLog::keyboard = SetWindowsHookEx(WH_KEYBOARD, RecordKey, nullptr, GetCurrentThreadId());
    HookLog::mouse = SetWindowsHookEx(WH_MOUSE, RecordMouse, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(HookLog::keyboard && HookLog::mouse);

    kxtest::PressKey(wnd.m_hWnd, 'Q', "q");
    kxtest::Click(wnd.m_hWnd, CPoint(10, 20));
    EXPECT_EQ(HookLog::keys, (std::vector<std::pair<WPARAM, UINT>>{{'Q', 0}, {'Q', 1}}));
    EXPECT_EQ(HookLog::mice, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(CPoint(HookLog::lastPoint), CPoint(110, 120)) << "screen coordinates";
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_LBUTTONDOWN}));

    wnd.log.clear();
    HookLog::swallowKeys = true;
    kxtest::PressKey(wnd.m_hWnd, 'W', "w");
    EXPECT_TRUE(wnd.Messages().empty());
    HookLog::swallowKeys = false;

    EXPECT_TRUE(UnhookWindowsHookEx(HookLog::keyboard));
    EXPECT_TRUE(UnhookWindowsHookEx(HookLog::mouse));
    EXPECT_FALSE(UnhookWindowsHookEx(HookLog::mouse));
    // The entries for Q and W are still in the list, since the hook records a key even when it
    // swallows it. They would make the last check fail.
    HookLog::keys.clear();
    kxtest::PressKey(wnd.m_hWnd, 'E', "e");
    EXPECT_TRUE(HookLog::keys.empty());
}

TEST(InputHelp, F1OnAChildAsksTheTopLevelWindowForHelp)
{
    LoggingWnd parent, child;
    parent.watch = {WM_HELP};
    ASSERT_TRUE(parent.CreateAt(CRect(100, 100, 300, 200)));
    ASSERT_TRUE(child.CreateAt(CRect(10, 10, 60, 60), &parent, 0, 55));
    child.SetFocus();
    kxtest::PressKey(child.m_hWnd, VK_F1);
    ASSERT_EQ(parent.Messages(), std::vector<UINT>{WM_HELP});
    EXPECT_NE(parent.log[0].lParam, 0);
}

// A button object that takes over a template's button and draws it.
class DrawnButton : public CButton {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++draws; }
};

class NotifiedButton : public CButton {
public:
    int reflected = 0;

protected:
    // The value stored in result becomes the return value of the WM_NOTIFY sent to the dialog, so
    // the test below gets 7 from SendMessage.
    void OnReflectedClick(NMHDR*, LRESULT* result)
    {
        ++reflected;
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NotifiedButton, CButton)
    ON_NOTIFY_REFLECT(NM_CLICK, &NotifiedButton::OnReflectedClick)
END_MESSAGE_MAP()

TEST(ControlsNonClient, ClassNamesStyleChangesAndReflectedNotifications)
{
    KxDialogResource page;
    page.style = WS_POPUP | WS_CAPTION;
    page.cx = 120, page.cy = 60;
    page.fontFace = "宋体";
    page.items = {{"Button", 10, "画", 5, 5, 40, 14, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON},
                  {"Button", 11, "报", 50, 5, 40, 14, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON}};
    CDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(page));
    dialog.ShowWindow(SW_SHOW);
    char name[16] = {};
    EXPECT_GT(GetClassName(dialog.m_hWnd, name, sizeof name), 0);
    EXPECT_STREQ(name, "#32770");
    GetClassName(dialog.GetDlgItem(10)->m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "Button");

    DrawnButton drawn;
    ASSERT_TRUE(drawn.SubclassDlgItem(10, &dialog));
    // Button types are numbered values within BS_TYPEMASK, not separate flags, so the old type is
    // removed as a whole before the new one is added.
    drawn.ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    kxtest::CaptureWindow(dialog.m_hWnd);
    EXPECT_GT(drawn.draws, 0) << "the subclassing object draws the now owner-drawn button";
    // Painting what is pending leaves the update region empty. Otherwise the check after
    // SetWindowText could pass on an earlier invalidation.
    drawn.UpdateWindow();
    ASSERT_FALSE(drawn.GetUpdateRect(nullptr));
    drawn.SetWindowText("停");
    EXPECT_TRUE(drawn.GetUpdateRect(nullptr)) << "a new caption is drawn without the mouse passing";

    NotifiedButton notified;
    ASSERT_TRUE(notified.SubclassDlgItem(11, &dialog));
    NMHDR click{notified.m_hWnd, 11, UINT(NM_CLICK)};
    EXPECT_EQ(dialog.SendMessage(WM_NOTIFY, 11, reinterpret_cast<LPARAM>(&click)), 7);
    EXPECT_EQ(notified.reflected, 1);
    // Both objects let go of their buttons while the windows still exist, before the dialog
    // destroys its children.
    drawn.UnsubclassWindow();
    notified.UnsubclassWindow();
    dialog.DestroyWindow();
}

TEST(DynamicLibraryModules, AnAddressNamesTheModuleThatHoldsIt)
{
    // A static object lies in the program's own image, whereas a local would be on the stack and
    // in no module's file.
    static const int inProgram = 0;
    EXPECT_EQ(kx::ModuleFilePathOf(&inProgram), kx::GetProgramFilePath());
    const std::string platform = kx::ModuleFilePathOf(reinterpret_cast<const void*>(&::IsWindow));
    EXPECT_EQ(platform.substr(platform.rfind('\\') + 1), "libkxplatform.so");
    EXPECT_EQ(kx::ModuleFilePathOf(nullptr), "");
}

}  // namespace
