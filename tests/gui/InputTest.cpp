// Simulated input reaches windows as the original messages with their
// parameters: buttons and double clicks, keys with virtual-key codes, flags,
// characters and key state, the wheel, capture, leave tracking, the context
// menu, focus, pre-translation and dropped files.
#include <QApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "GuiTestSupport.h"
#include "WidgetBackend.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Text.h"

using kxtest::LoggingWnd;

namespace {

// UTF-8 text for the Qt side (plain literals here are GBK).
const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Moves, paints and the like stay out of the log, so a test can compare the whole recorded list.
const std::vector<UINT> kButtonMessages = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                           WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_CONTEXTMENU};

// Both windows get the same four Qt events; the class style alone decides whether the second press
// arrives as WM_LBUTTONDBLCLK or as another WM_LBUTTONDOWN.
TEST(InputMouse, DoubleClickArrivesAsDownUpDoubleClickUpWhenTheClassAsksForIt)
{
    const struct {
        UINT classStyle;
        std::vector<UINT> expected;
    } cases[] = {
        {CS_DBLCLKS, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {0, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const auto& c : cases) {
        LoggingWnd wnd;
        wnd.watch = kButtonMessages;
        ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(c.classStyle), "w", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                 CRect(100, 100, 300, 200), nullptr, 0));
        kxtest::DoubleClick(wnd.m_hWnd, CPoint(30, 40));
        EXPECT_EQ(wnd.Messages(), c.expected) << c.classStyle;
        // The border shifts the client area from the window's corner, so a position counted from
        // that corner would not be (30, 40).
        EXPECT_EQ(wnd.log[0].lParam, MAKELPARAM(30, 40));  // client coordinates
        EXPECT_EQ(wnd.log[0].wParam, WPARAM(MK_LBUTTON));
        EXPECT_EQ(wnd.log[1].wParam, WPARAM(0));
    }
}

// Neither window handles WM_CONTEXTMENU, so the base class passes it from the child to the parent,
// while the button messages stay with the child.
TEST(InputMouse, RightClickOnAChildEndsInTheParentsContextMenu)
{
    LoggingWnd parent, child;
    parent.watch = child.watch = kButtonMessages;
    ASSERT_TRUE(parent.CreateAt(CRect(100, 100, 300, 200)));
    ASSERT_TRUE(child.CreateAt(CRect(10, 10, 60, 60), &parent));
    // The parent's (20, 30) lies in the child, which starts at (10, 10), so the child reads (10,
    // 20). The parent starts at (100, 100), which makes it (120, 130) on the screen.
    kxtest::Click(parent.m_hWnd, CPoint(20, 30), MK_RBUTTON);
    EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU}));
    EXPECT_EQ(child.Last(WM_RBUTTONDOWN).lParam, MAKELPARAM(10, 20));
    ASSERT_EQ(parent.Messages(), (std::vector<UINT>{WM_CONTEXTMENU}));
    EXPECT_EQ(parent.log[0].wParam, WPARAM(child.m_hWnd.id));
    EXPECT_EQ(parent.log[0].lParam, MAKELPARAM(120, 130));  // screen coordinates
}

TEST(InputMouse, WheelStepIs120AndGoesUpToAParentThatTakesIt)
{
    LoggingWnd parent, child;
    parent.watch = child.watch = {WM_MOUSEWHEEL};
    ASSERT_TRUE(parent.CreateAt(CRect(100, 100, 300, 200)));
    ASSERT_TRUE(child.CreateAt(CRect(10, 10, 60, 60), &parent));
    kxtest::KeyDown(parent.m_hWnd, VK_CONTROL);
    kxtest::Wheel(parent.m_hWnd, CPoint(20, 30), -WHEEL_DELTA);
    kxtest::KeyUp(parent.m_hWnd, VK_CONTROL);
    ASSERT_EQ(child.log.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(child.log[0].wParam), -120);
    EXPECT_EQ(GET_KEYSTATE_WPARAM(child.log[0].wParam), MK_CONTROL);
    // Unlike the button messages, the wheel carries screen coordinates: 100 + 20 and 100 + 30.
    EXPECT_EQ(child.log[0].lParam, MAKELPARAM(120, 130));
    // The child only logs the wheel, and the message goes on to the parent with the same delta and
    // keys. Exactly one record also rules out a second delivery, such as Qt passing an ignored
    // wheel event to the parent widget.
    ASSERT_EQ(parent.log.size(), 1u);
    EXPECT_EQ(parent.log[0].wParam, child.log[0].wParam);

    // This point is right of the child, which ends at 60, so the parent is hit directly. Its log
    // already holds the first wheel, hence Last.
    kxtest::Wheel(parent.m_hWnd, CPoint(150, 80), WHEEL_DELTA);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(parent.Last(WM_MOUSEWHEEL).wParam), 120);
}

TEST(InputMouse, CaptureTakesEveryMouseMessageInItsClientCoordinates)
{
    LoggingWnd left, right;
    left.watch = right.watch = {WM_MOUSEMOVE, WM_LBUTTONUP, WM_CAPTURECHANGED};
    ASSERT_TRUE(left.CreateAt(CRect(0, 0, 100, 100)));
    ASSERT_TRUE(right.CreateAt(CRect(200, 0, 300, 100)));
    left.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &left);
    // Aimed at the right window, yet the left one has to get it. Right starts at x 200 and left at
    // 0, so (5, 6) becomes (205, 6), beyond left's own width of 100.
    kxtest::MouseMove(right.m_hWnd, CPoint(5, 6));
    kxtest::MouseUp(right.m_hWnd, CPoint(5, 6));
    EXPECT_TRUE(right.log.empty());
    EXPECT_EQ(left.Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONUP}));
    EXPECT_EQ(left.Last(WM_MOUSEMOVE).lParam, MAKELPARAM(205, 6));

    ReleaseCapture();
    EXPECT_EQ(left.Messages().back(), UINT(WM_CAPTURECHANGED));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    kxtest::MouseMove(right.m_hWnd, CPoint(5, 6));
    EXPECT_EQ(right.Last(WM_MOUSEMOVE).lParam, MAKELPARAM(5, 6));
}

TEST(InputMouse, LeaveTrackingReportsOnceWhenTheMouseLeavesTheClientArea)
{
    LoggingWnd parent, child;
    parent.watch = {WM_MOUSELEAVE};
    ASSERT_TRUE(parent.CreateAt(CRect(100, 100, 300, 200)));
    ASSERT_TRUE(child.CreateAt(CRect(10, 10, 60, 60), &parent));
    // The mouse has to be inside first: Win32 answers a leave request for a window the mouse isn't
    // over with a leave at once.
    kxtest::MouseMove(parent.m_hWnd, CPoint(100, 80));
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, parent.m_hWnd, 0};
    ASSERT_TRUE(TrackMouseEvent(&track));
    kxtest::MouseMove(parent.m_hWnd, CPoint(110, 80));
    EXPECT_TRUE(parent.log.empty());
    kxtest::MouseMove(parent.m_hWnd, CPoint(20, 20));  // into the child
    // The mouse departs twice, into the child and then out of the program, but one request yields
    // one WM_MOUSELEAVE; another would need a new TrackMouseEvent call.
    kxtest::MouseLeave(parent.m_hWnd);
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_MOUSELEAVE}));
}

TEST(InputMouse, DisabledWindowsGetNoInput)
{
    LoggingWnd wnd;
    wnd.watch = kButtonMessages;
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 100, 100)));
    // EnableWindow returns whether the window was disabled before: FALSE on this call, TRUE on the
    // next.
    EXPECT_FALSE(wnd.EnableWindow(FALSE));
    kxtest::Click(wnd.m_hWnd, CPoint(5, 5));
    EXPECT_TRUE(wnd.log.empty());
    EXPECT_TRUE(wnd.EnableWindow(TRUE));
    kxtest::Click(wnd.m_hWnd, CPoint(5, 5));
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

// As a modal dialog leaves its owner: the tool windows the owner owns (the
// keyboard wizard) still take input, unless they were disabled themselves.
TEST(InputMouse, WindowsOwnedByADisabledWindowKeepTheirOwnState)
{
    // The child shares the owner's disabled state, while the two popups are only owned and go by
    // their own flag. The windows start at x 0, 300 and 500 without overlapping, so a click can't
    // land in the wrong one.
    LoggingWnd owner, child, tool, disabledTool;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 200, 100)));
    child.watch = tool.watch = disabledTool.watch = kButtonMessages;
    ASSERT_TRUE(child.CreateAt(CRect(0, 0, 50, 50), &owner));
    ASSERT_TRUE(tool.CreateEx(0, nullptr, "tool", WS_POPUP | WS_VISIBLE, CRect(300, 0, 400, 100), &owner, 0));
    ASSERT_TRUE(disabledTool.CreateEx(0, nullptr, "off", WS_POPUP | WS_VISIBLE, CRect(500, 0, 600, 100), &owner, 0));
    disabledTool.EnableWindow(FALSE);
    owner.EnableWindow(FALSE);
    for (LoggingWnd* wnd : {&child, &tool, &disabledTool})
        kxtest::Click(wnd->m_hWnd, CPoint(5, 5));
    EXPECT_TRUE(child.log.empty());
    EXPECT_EQ(tool.Messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_TRUE(disabledTool.log.empty());
    owner.EnableWindow(TRUE);
    kxtest::Click(child.m_hWnd, CPoint(5, 5));
    EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST(InputMouse, TheClassCursorShowsAndTheClipKeepsTheMouseInside)
{
    LoggingWnd wnd;
    wnd.watch = {WM_MOUSEMOVE, WM_SETCURSOR};
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, KxLoadStandardCursor(IDC_CROSS)), "w",
                             WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 200), nullptr, 0));
    kxtest::MouseMove(wnd.m_hWnd, CPoint(10, 10));
    // WM_SETCURSOR comes first, so the cursor is settled before the move is handled. Its lParam
    // has the hit code in the low word and the message that caused it in the high word.
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_SETCURSOR, WM_MOUSEMOVE}));
    EXPECT_EQ(wnd.log[0].lParam, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), KxLoadStandardCursor(IDC_CROSS));
    EXPECT_EQ(KxWidgetOf(wnd.m_hWnd)->cursor().shape(), Qt::CrossCursor);

    // The right and bottom edges are exclusive, so the screen point (190, 105) is pulled to (149,
    // 110). Less the window's corner (100, 100), that is client (49, 10).
    const RECT clip{110, 110, 150, 150};
    ClipCursor(&clip);
    kxtest::MouseMove(wnd.m_hWnd, CPoint(90, 5));  // screen (190, 105)
    // The clip belongs to no single window; left on, it would still hold the mouse in later tests.
    // Lifting it doesn't move the mouse back, as the last check shows.
    ClipCursor(nullptr);
    EXPECT_EQ(wnd.Last(WM_MOUSEMOVE).lParam, MAKELPARAM(49, 10));
    POINT pos{};
    GetCursorPos(&pos);
    EXPECT_EQ(CPoint(pos), CPoint(149, 110));
}

// Records the control key's state as the key messages arrive.
class KeyWnd : public LoggingWnd {
public:
    std::vector<bool> controlDown;

protected:
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        // A negative value means the high bit is set, so the key is down; the low bit is only the
        // toggle state.
        controlDown.push_back(GetKeyState(VK_CONTROL) < 0);
        LoggingWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
};

TEST(InputKeys, CtrlF5ArrivesAsKeyDownWithControlHeld)
{
    KeyWnd wnd;
    wnd.watch = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN};
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 100, 100)));
    wnd.SetFocus();
    kxtest::KeyDown(wnd.m_hWnd, VK_CONTROL);
    kxtest::PressKey(wnd.m_hWnd, VK_F5);
    kxtest::KeyUp(wnd.m_hWnd, VK_CONTROL);

    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_KEYDOWN, WM_KEYUP, WM_KEYUP}));
    EXPECT_EQ(wnd.log[1].wParam, WPARAM(VK_F5));
    // One entry for each WM_KEYDOWN: control already counts as down in its own message, then again
    // in that of F5.
    EXPECT_EQ(wnd.controlDown, (std::vector<bool>{true, true}));
    EXPECT_EQ(wnd.log[0].wParam, WPARAM(VK_CONTROL));
    // Repeat count 1; key-up messages carry the previous-state and transition bits.
    EXPECT_EQ(LOWORD(wnd.log[1].lParam), 1);
    EXPECT_EQ(HIWORD(wnd.log[1].lParam) & (KF_UP | KF_REPEAT), 0u);
    EXPECT_EQ(HIWORD(wnd.log[2].lParam) & (KF_UP | KF_REPEAT), UINT(KF_UP | KF_REPEAT));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetAsyncKeyState(VK_F5), 0);
}

TEST(InputKeys, TypedTextComesAsGbkCharactersAndAltMakesTheSystemForms)
{
    LoggingWnd wnd;
    wnd.watch = {WM_KEYDOWN, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR};
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 100, 100)));
    wnd.SetFocus();
    kxtest::PressKey(wnd.m_hWnd, 'A', "a");
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR}));
    EXPECT_EQ(wnd.log[0].wParam, WPARAM('A'));
    EXPECT_EQ(wnd.log[1].wParam, WPARAM('a'));

    wnd.log.clear();
    kxtest::CommitText(wnd.m_hWnd, Utf8(u8"中"));
    const std::string gbk = "中";
    ASSERT_EQ(wnd.Messages(), (std::vector<UINT>{WM_CHAR, WM_CHAR}));  // lead byte, then trail byte
    // The cast to BYTE matters where char is signed: the lead byte 0xD6 would be -42 and widen to
    // a huge WPARAM that doesn't equal 0xD6.
    EXPECT_EQ(wnd.log[0].wParam, WPARAM(BYTE(gbk[0])));
    EXPECT_EQ(wnd.log[1].wParam, WPARAM(BYTE(gbk[1])));

    wnd.log.clear();
    kxtest::KeyDown(wnd.m_hWnd, VK_MENU);
    kxtest::PressKey(wnd.m_hWnd, 'X', "x");
    kxtest::KeyUp(wnd.m_hWnd, VK_MENU);
    // Alt itself already comes as WM_SYSKEYDOWN, then X as key and character. Key-up messages
    // aren't in the watch list, so the releases leave no record.
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR}));
    EXPECT_TRUE(HIWORD(wnd.Last(WM_SYSCHAR).lParam) & KF_ALTDOWN);

    wnd.log.clear();
    // Qt gives Delete the text 0x7F, but Windows sends no character for this key, so the text has
    // to be dropped. KF_EXTENDED tells it from the Delete on the number pad.
    kxtest::PressKey(wnd.m_hWnd, VK_DELETE, "\x7f");
    EXPECT_EQ(wnd.Messages(), (std::vector<UINT>{WM_KEYDOWN}));
    EXPECT_TRUE(HIWORD(wnd.log[0].lParam) & KF_EXTENDED);
}

TEST(InputKeys, FocusMovesWithKillThenSetAndKeysGoToTheFocus)
{
    LoggingWnd parent, a, b;
    parent.watch = a.watch = b.watch = {WM_SETFOCUS, WM_KILLFOCUS, WM_KEYDOWN};
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 100)));
    ASSERT_TRUE(a.CreateAt(CRect(0, 0, 50, 50), &parent));
    ASSERT_TRUE(b.CreateAt(CRect(60, 0, 110, 50), &parent));
    a.SetFocus();
    parent.log.clear();
    a.log.clear();
    // SetFocus returns the previous holder. In the messages, each window's wParam names the other
    // one: a is told of b, and b of a.
    EXPECT_EQ(b.SetFocus(), &a);
    EXPECT_EQ(a.Messages(), (std::vector<UINT>{WM_KILLFOCUS}));
    EXPECT_EQ(a.log[0].wParam, WPARAM(b.m_hWnd.id));
    EXPECT_EQ(b.Messages(), (std::vector<UINT>{WM_SETFOCUS}));
    EXPECT_EQ(b.log[0].wParam, WPARAM(a.m_hWnd.id));
    EXPECT_EQ(CWnd::GetFocus(), &b);

    // Addressed to the parent's widget, but b holds the focus and has to get the key.
    kxtest::PressKey(parent.m_hWnd, VK_RETURN);
    EXPECT_EQ(b.Last(WM_KEYDOWN).wParam, WPARAM(VK_RETURN));
    EXPECT_TRUE(parent.log.empty());
    b.DestroyWindow();
    EXPECT_EQ(CWnd::GetFocus(), nullptr);

    // Showing another top-level window moves the activation.
    LoggingWnd other;
    other.watch = {WM_ACTIVATE};
    parent.watch = {WM_ACTIVATE};
    parent.log.clear();
    ASSERT_TRUE(other.CreateAt(CRect(300, 0, 400, 100)));
    EXPECT_EQ(CWnd::GetActiveWindow(), &other);
    ASSERT_EQ(parent.Messages(), (std::vector<UINT>{WM_ACTIVATE}));
    EXPECT_EQ(parent.log[0].wParam, WPARAM(WA_INACTIVE));
    EXPECT_EQ(LOWORD(other.Last(WM_ACTIVATE).wParam), WA_ACTIVE);
    EXPECT_EQ(other.Last(WM_ACTIVATE).lParam, LPARAM(parent.m_hWnd.id));
    // What the platform later reports of these activations changes nothing.
    KxPumpMessagesFor(100);
    EXPECT_EQ(CWnd::GetActiveWindow(), &other);
    EXPECT_EQ(parent.Messages(), (std::vector<UINT>{WM_ACTIVATE}));
}

TEST(InputKeys, ALateActivationReportOfADisabledOwnerChangesNothing)
{
    LoggingWnd owner, dialog;
    ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 200, 100)));
    ASSERT_TRUE(dialog.CreateAt(CRect(300, 0, 400, 100)));
    owner.EnableWindow(FALSE);  // as a modal loop leaves its owner
    ASSERT_EQ(CWnd::GetActiveWindow(), &dialog);
    // Without the wait the report could be turned down for coming too early, and the test wouldn't
    // show that the owner's disabled state decides.
    KxPumpMessagesFor(600);  // past the time our own requests are trusted
    QEvent late(QEvent::WindowActivate);
    QApplication::sendEvent(KxWidgetOf(owner.m_hWnd), &late);
    EXPECT_EQ(CWnd::GetActiveWindow(), &dialog);
}

// The main window, active, and a hidden notice beside it, for the desktop's
// activation reports that a loaded machine brings late.
class LateActivationReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(main.CreateAt(CRect(0, 0, 200, 100)));
        // CreateEx instead of CreateAt, which would add WS_VISIBLE: the notice has to start hidden
        // so that each test can choose how it is shown.
        ASSERT_TRUE(notice.CreateEx(0, nullptr, "notice", WS_POPUP | WS_CAPTION, CRect(300, 0, 400, 100), nullptr, 0));
        KxPumpMessagesFor(100);  // the platform reported the main window's activation
    }
    // A report that the notice took the activation, past the time our own requests are trusted.
    void ReportNoticeActivatedLate()
    {
        KxPumpMessagesFor(600);
        QEvent late(QEvent::WindowActivate);
        QApplication::sendEvent(KxWidgetOf(notice.m_hWnd), &late);
    }

    LoggingWnd main, notice;
};

TEST_F(LateActivationReports, AWindowShownWithoutActivationTakesItOnlyFromTheProgram)
{
    notice.ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_EQ(CWnd::GetActiveWindow(), &main);
    ReportNoticeActivatedLate();  // the desktop's report of the showing
    EXPECT_EQ(CWnd::GetActiveWindow(), &main);

    // Once the program activated it, the desktop's reports count again.
    notice.SetActiveWindow();
    // With main active again, only the report can bring the notice forward. The same late event
    // that was refused above now counts.
    main.SetActiveWindow();
    ReportNoticeActivatedLate();
    EXPECT_EQ(CWnd::GetActiveWindow(), &notice);
}

TEST_F(LateActivationReports, AReportOfAnEarlierActivationChangesNothingHoweverLateItComes)
{
    notice.ShowWindow(SW_SHOWNORMAL);  // a notice takes the activation as it shows
    main.SetActiveWindow();            // and the program gives it back at once
    // On a loaded machine the platform's reports of both come after any moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    // The sleep runs no event loop, so waiting reports reach the layer only in this pump, at least
    // 600 ms after the calls. The program's last choice, main, has to stand.
    KxPumpMessagesFor(100);
    EXPECT_EQ(CWnd::GetActiveWindow(), &main);
}

// Takes Esc before it becomes a message, as dialogs and accelerators do.
class FilteringWnd : public LoggingWnd {
public:
    BOOL PreTranslateMessage(MSG* msg) override
    {
        // TRUE ends the message here: it isn't dispatched and makes no WM_CHAR. WM_KEYUP doesn't
        // match, so the release of Esc still gets through.
        return msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
    }
};

TEST(InputKeys, PreTranslateMessageOfAParentSwallowsTheKeyAndItsCharacter)
{
    FilteringWnd parent;
    LoggingWnd child;
    child.watch = {WM_KEYDOWN, WM_CHAR, WM_KEYUP};
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 100)));
    ASSERT_TRUE(child.CreateAt(CRect(0, 0, 50, 50), &parent));
    child.SetFocus();
    kxtest::PressKey(child.m_hWnd, VK_ESCAPE, "\x1b");
    EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_KEYUP}));
    kxtest::PressKey(child.m_hWnd, VK_RETURN, "\r");
    // The log wasn't cleared, so it starts with the WM_KEYUP of Esc; Return passes the filter and
    // adds the other three.
    EXPECT_EQ(child.Messages(), (std::vector<UINT>{WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

class DropWnd : public LoggingWnd {
public:
    std::vector<std::string> files;
    CPoint point;

protected:
    void OnDropFiles(HDROP drop) override
    {
        const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length comes back without the closing zero, so one more byte is reserved for it
            // and the resize cuts it off again: 11 bytes for a path of 10, then 10.
            std::string name(DragQueryFile(drop, i, nullptr, 0) + 1, '\0');
            name.resize(DragQueryFile(drop, i, name.data(), UINT(name.size())));
            files.push_back(name);
        }
        DragQueryPoint(drop, &point);
        // Six bytes hold five characters and the closing zero, so this check needs a first path of
        // at least five characters.
        char small[6];
        EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 5u);  // cut to the buffer
        DragFinish(drop);
        // DragFinish ends the handle, which then reports no files; names and point have to be read
        // before it.
        EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 0u);
    }
};

TEST(InputDrop, DroppedFilesArriveAsGbkPathsWhenTheWindowAcceptsThem)
{
    DropWnd wnd;
    ASSERT_TRUE(wnd.CreateAt(CRect(0, 0, 200, 100)));
    const std::string folder = std::filesystem::temp_directory_path().string();
    kxtest::DropFiles(wnd.m_hWnd, CPoint(10, 20), {folder + Utf8(u8"/行情.txt")});
    EXPECT_TRUE(wnd.files.empty()) << "not accepted yet";

    wnd.DragAcceptFiles();
    // Nothing creates these files, as only their names travel. They go in as UTF-8 and have to
    // come out as GBK, in the order given.
    kxtest::DropFiles(wnd.m_hWnd, CPoint(10, 20), {folder + Utf8(u8"/行情.txt"), folder + "/b.ini"});
    ASSERT_EQ(wnd.files.size(), 2u);
    EXPECT_NE(wnd.files[0].find("行情.txt"), std::string::npos);  // GBK
    EXPECT_EQ(wnd.point, CPoint(10, 20));
}

}  // namespace
