// The one-line in-place edit: as a cell editor it ends into an end-of-edit
// notice with the key that ended it; as a keyboard input line it hands its
// keys to the keyboard window.
#include <GridInPlaceEdit.h>

#include <GuiTestSupport.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace {

// Keeps the end-of-edit records and the keys handed up by an input line.
class EditHost : public CWnd {
public:
    std::vector<InPlaceEditEnd> ends;
    std::vector<std::pair<WPARAM, LPARAM>> keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The record is copied, because the pointer in a WM_NOTIFY is good only while the message
        // is being handled.
        if (message == WM_NOTIFY) {
            const auto* end = reinterpret_cast<const InPlaceEditEnd*>(lParam);
            if (int(end->hdr.code) == kInPlaceEditEndCode)
                ends.push_back(*end);
        }
        if (message == kInPlaceEditKeyMessage)
            keys.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::string Text(const CWnd& wnd)
{
    std::string text;
    wnd.GetWindowText(text);
    return text;
}

class InPlaceEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The width of 200 is the limit that the widening test runs into.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 80), nullptr, 0));
    }
    // Opens a cell edit as child 8 for row 2, column 3, holding "12.5"; firstChar is the key or
    // button that opened it. The tests do not delete it: it closes itself after it has ended, by
    // way of queued messages, so the pointer must not be used once those have been pumped.
    CGridInPlaceEdit* OpenCell(UINT firstChar)
    {
        auto* edit = new CGridInPlaceEdit;
        EXPECT_TRUE(edit->Create(&host, CRect(20, 10, 80, 30), 0, 8, 2, 3, "12.5", firstChar));
        return edit;
    }
    EditHost host;
};

TEST_F(InPlaceEditTest, ACellEditStartsByTheWayItWasOpened)
{
    const struct {
        UINT firstChar;
        const char* text;
    } cases[] = {
        {'7', "7"},            // a typed character replaces the text
        {VK_LBUTTON, "12.5"},  // a click keeps it
        {VK_BACK, "12."},      // Backspace deletes its last character
    };
    for (const auto& c : cases) {
        CGridInPlaceEdit* edit = OpenCell(c.firstChar);
        EXPECT_EQ(Text(*edit), c.text) << c.firstChar;
        edit->SendMessage(WM_KEYUP, VK_RETURN, 0);
        // Lets the ended edit go away before the next case opens another with the same id.
        KxPumpPendingMessages();
    }
}

// Ctrl+A selects the text of a cell opened by a click, so typing replaces it.
TEST_F(InPlaceEditTest, CtrlASelectsTheCellsText)
{
    CGridInPlaceEdit* edit = OpenCell(VK_LBUTTON);
    // Ctrl+A reaches an edit as character 1.
    edit->SendMessage(WM_CHAR, 1, 0);
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));
    EXPECT_EQ(Text(*edit), "12.5");
    edit->SendMessage(WM_KEYUP, VK_RETURN, 0);
    KxPumpPendingMessages();
}

TEST_F(InPlaceEditTest, EscRestoresTheTextAndStillNotifiesWithItsKey)
{
    // Opening with '9' has already replaced "12.5", so getting it back shows that Esc returns to
    // the original text.
    CGridInPlaceEdit* edit = OpenCell('9');
    edit->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The notice arrives while the key is being handled, before the edit is gone.
    ASSERT_EQ(host.ends.size(), 1u);
    EXPECT_EQ(host.ends[0].text, "12.5");
    EXPECT_EQ(host.ends[0].lastKey, 27u);
    EXPECT_EQ(host.ends[0].row, 2);
    EXPECT_EQ(host.ends[0].col, 3);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return host.GetDlgItem(8) == nullptr; }, 1000)) << "it closes itself";
}

// The way the edit was opened decides what an arrow does. After a click the user is editing inside
// the text, so Left moves the caret; after a typed character Down ends the edit, and the notice
// carries the key so that the receiver can tell how it ended.
TEST_F(InPlaceEditTest, ArrowsEndATypedEditButMoveTheCaretAfterAClick)
{
    CGridInPlaceEdit* clicked = OpenCell(VK_LBUTTON);
    clicked->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_TRUE(host.ends.empty());
    clicked->SendMessage(WM_KEYUP, VK_TAB, 0);
    KxPumpPendingMessages();
    // Drops the notice from Tab, so the count below covers the second edit alone.
    host.ends.clear();

    OpenCell('5')->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    ASSERT_EQ(host.ends.size(), 1u);
    EXPECT_EQ(host.ends[0].lastKey, UINT(VK_DOWN));
    EXPECT_EQ(host.ends[0].text, "5");
}

TEST_F(InPlaceEditTest, ALongTextWidensTheEditUpToTheParentsEdge)
{
    CGridInPlaceEdit* edit = OpenCell('1');
    edit->SetWindowText("123456789012345678901234567890123456789");
    // The typed character is what makes the edit fit itself to its text. It starts at 20 to 80 in
    // the parent, and 40 digits need more than the 180 left, so its right side stops at 200.
    edit->SendMessage(WM_CHAR, '0', 0);
    CRect place;
    edit->GetWindowRect(&place);
    host.ScreenToClient(&place);
    EXPECT_EQ(place.right, 200);
}

class KeyboardLineTest : public InPlaceEditTest {
protected:
    void SetUp() override
    {
        InPlaceEditTest::SetUp();
        ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP | WS_VISIBLE, CRect(300, 0, 400, 80), nullptr, 0));
        ASSERT_TRUE(line.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 150, 20), &host, 1));
        line.SetTargetWindow(target.m_hWnd);
        line.SetFocus();
    }
    CWnd target;
    // A member here and not made with new: the line has to outlive its closing. It is destroyed
    // before host, which belongs to the base class.
    CGridInPlaceEdit line{CGridInPlaceEdit::kKeyboardMode};
};

TEST_F(KeyboardLineTest, KeysGoToTheKeyboardWindowAndCaretKeysStay)
{
    line.SetWindowText("60");
    // Left, Home and Delete are for the caret and stay in the line; the other three go to the
    // parent, in order, with the line's address as lParam.
    for (UINT key : {UINT(VK_DOWN), UINT('A'), UINT(VK_BACK), UINT(VK_LEFT), UINT(VK_HOME), UINT(VK_DELETE)})
        line.SendMessage(WM_KEYDOWN, key, 0);
    const std::vector<std::pair<WPARAM, LPARAM>> expected{
        {VK_DOWN, reinterpret_cast<LPARAM>(&line)},
        {'A', reinterpret_cast<LPARAM>(&line)},
        {VK_BACK, reinterpret_cast<LPARAM>(&line)},  // Backspace on a text is the keyboard window's
    };
    EXPECT_EQ(host.keys, expected);
    EXPECT_TRUE(host.IsWindowVisible());
    EXPECT_TRUE(host.ends.empty()) << "no end-of-edit notice in keyboard mode";
}

TEST_F(KeyboardLineTest, EnterLeavesNoLineBreak)
{
    line.SetWindowText("600");
    line.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Return comes as a key and then as a character. The key is handed up once, and the character
    // must be swallowed or it would end up in the text.
    line.SendMessage(WM_CHAR, VK_RETURN, 0);
    EXPECT_EQ(Text(line), "600");
    ASSERT_EQ(host.keys.size(), 1u);
    EXPECT_EQ(host.keys[0].first, WPARAM(VK_RETURN));
}

// With text in the line Backspace is handed up like other keys. On an empty line it hides the
// parent and gives the focus to the target window, and no key is passed on.
TEST_F(KeyboardLineTest, BackspaceOnAnEmptyLineClosesTheKeyboardWindow)
{
    line.SetWindowText("");
    line.SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_FALSE(host.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &target);
    EXPECT_TRUE(host.keys.empty());
    EXPECT_TRUE(line.GetSafeHwnd()) << "the keyboard window owns its line";
}

}  // namespace
