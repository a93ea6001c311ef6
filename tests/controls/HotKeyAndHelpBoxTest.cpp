// The hot-key control (keys taken from the keyboard, shown and reported) and
// the help box in the caption of a context-help window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

#include "ControlPeer.h"
#include "GuiTestSupport.h"
#include "kxplat/HotKeyCtrl.h"
#include "kxplat/Input.h"
#include "kxplat/Picture.h"
#include "kxplat/FileSystem.h"

using kxtest::LoggingWnd;

namespace {

constexpr UINT kHotKeyId = 26228;

std::string TextOf(CWnd& control)
{
    std::string text;
    control.GetWindowText(text);
    return text;
}

TEST(HotKeyCtrl, ShowsSetKeysAndTakesPressedOnes)
{
    LoggingWnd parent;
    parent.watch = {WM_COMMAND};
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 60)));
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 190, 32), &parent, kHotKeyId));
    EXPECT_EQ(TextOf(hotKey), "None");
    hotKey.SetHotKey(VK_F11, HOTKEYF_CONTROL);
    WORD key = 0, modifiers = 0;
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, VK_F11);
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL);
    EXPECT_EQ(TextOf(hotKey), "Ctrl + F11");
    EXPECT_TRUE(parent.log.empty()) << "set by the program: no notice";

    // Keys go straight to the widget that shows the field. sendEvent returns only after the event
    // is handled, so the control can be read right after each press without pumping messages.
    QWidget* field = kx::controls::ControlPeer::Of(hotKey.m_hWnd)->view();
    const auto press = [field](Qt::Key k, Qt::KeyboardModifiers held) {
        QKeyEvent event(QEvent::KeyPress, k, held);
        QCoreApplication::sendEvent(field, &event);
    };
    press(Qt::Key_Shift, Qt::ShiftModifier);  // a modifier alone sets nothing
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, VK_F11);
    // The new press replaces the whole setting: Ctrl from the earlier Ctrl + F11 does not linger
    // beside Shift and Alt.
    press(Qt::Key_Q, Qt::ShiftModifier | Qt::AltModifier);
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 'Q');
    EXPECT_EQ(modifiers, HOTKEYF_SHIFT | HOTKEYF_ALT);
    EXPECT_EQ(TextOf(hotKey), "Shift + Alt + Q");
    // One entry for the whole test: neither SetHotKey nor the lone Shift added one. ASSERT stops
    // the test before log[0] could be read from an empty log.
    ASSERT_EQ(parent.log.size(), 1u);
    EXPECT_EQ(parent.log[0].wParam, MAKEWPARAM(kHotKeyId, EN_CHANGE));
}

TEST(CaptionHelpBox, AContextHelpWindowAnswersHelpLeftOfTheCloseBox)
{
    for (const bool help : {false, true}) {
        LoggingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(help ? WS_EX_CONTEXTHELP : 0, nullptr, "帮助",
                                 WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CRect(100, 100, 300, 200), nullptr, 0));
        CRect window;
        wnd.GetWindowRect(&window);
        CPoint origin(0, 0);
        wnd.ClientToScreen(&origin);
        // The client origin in screen coordinates marks where the caption ends, so this is the
        // middle of the strip above it. With the window top at 100 and a client top at 124 it
        // would be 112.
        const int captionMiddle = (window.top + origin.y) / 2;
        // Walk the caption from the right: close box first, then help (or caption).
        std::vector<LRESULT> hits;
        // With the right edge at 300 the probes run 297, 293 and so on down to 241. Repeats of the
        // last answer are dropped and HTBORDER is skipped, so hits holds the order of the parts
        // and not their widths.
        for (int x = window.right - 3; x > window.right - 60; x -= 4) {
            const LRESULT hit = wnd.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(x, captionMiddle));
            if (hit != HTBORDER && (hits.empty() || hits.back() != hit))
                hits.push_back(hit);
        }
        // The comparison is exact, so without the style a help box must not appear at all, and
        // with it the box must lie between the close box and the caption.
        const std::vector<LRESULT> expected =
            help ? std::vector<LRESULT>{HTCLOSE, HTHELP, HTCAPTION} : std::vector<LRESULT>{HTCLOSE, HTCAPTION};
        EXPECT_EQ(hits, expected) << help;
        if (help) {
            const auto picture = kxtest::CaptureWindow(wnd.m_hWnd);
            picture->SavePng("caption-help-box");
        }
    }
}

}  // namespace
