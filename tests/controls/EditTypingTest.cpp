// Keys typed into an edit whose window holds the keyboard (a focus given with
// SetFocus): the widget layer delivers them as key and character messages
// and the edit's default handling types them, as the system's edit does.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "GuiTestSupport.h"
#include "kxplat/Edit.h"
#include "kxplat/MessageLoop.h"
#include "WidgetBackend.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <string>

namespace {

using kxtest::ControlParent;

// An edit that takes its key-down messages before anyone else, as grid and
// drawing-tool edits do; with translate set it still asks for their characters.
class KeyTakingEdit : public CEdit {
public:
    bool translate = true;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message != WM_KEYDOWN)
            return CEdit::PreTranslateMessage(msg);
        if (translate)
            TranslateMessage(msg);
        DispatchMessage(msg);
        return TRUE;
    }
};

// Letters and digits as the keyboard sends them; '\b' is Backspace.
void Type(HWND edit, const std::string& text)
{
    for (const char ch : text) {
        const char typed[] = {ch, 0};
        kxtest::PressKey(edit, ch == '\b' ? UINT(VK_BACK) : UINT(std::toupper(static_cast<unsigned char>(ch))), typed);
    }
}

std::string EditText(CWnd& edit)
{
    std::string text;
    edit.GetWindowText(text);
    return text;
}

TEST(EditTyping, TypedKeysReachTheEditThatHoldsTheKeyboard)
{
    struct Case {
        const char* name;
        DWORD style;
        bool takesKeys;
        bool translates;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"plain", 0, false, false, "ab12", "ab12"},
        {"upper case", ES_UPPERCASE, false, false, "lyny", "LYNY"},
        {"backspace", 0, false, false, "abc\b\bd", "ad"},
        {"within the limit", 0, false, false, "12345678", "123456"},
        {"taken and translated", 0, true, true, "600001", "600001"},
        {"taken untranslated", 0, true, false, "600001", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlParent parent;
        ASSERT_TRUE(parent.Make());
        KeyTakingEdit taking;
        taking.translate = c.translates;
        CEdit plain;
        CEdit& edit = c.takesKeys ? taking : plain;
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | c.style, CRect(10, 10, 200, 32), &parent, 31));
        edit.LimitText(6);
        edit.SetFocus();
        Type(edit.m_hWnd, c.typed);
        KxPumpPendingMessages();
        EXPECT_EQ(EditText(edit), c.shown);
    }
}

TEST(EditTyping, CaretKeys)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &parent, 31));
    edit.SetFocus();
    Type(edit.m_hWnd, "ab");
    kxtest::PressKey(edit.m_hWnd, VK_LEFT);
    Type(edit.m_hWnd, "x");
    KxPumpPendingMessages();
    EXPECT_EQ(EditText(edit), "axb");
}

// A click on an edit gives it the focus, as on the desktop: text the
// keyboard then types lands in the clicked edit, not in the one before.
TEST(EditTyping, AClickGivesTheEditTheKeyboard)
{
    const struct {
        const char* className;
        DWORD style;
    } cases[] = {{"Edit", ES_AUTOHSCROLL},
                 {"Edit", ES_MULTILINE | ES_AUTOVSCROLL},
                 {"RichEdit20A", ES_MULTILINE},
                 {"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.className << " " << c.style);
        ControlParent parent;
        ASSERT_TRUE(parent.Make());
        parent.ShowWindow(SW_SHOW);
        CEdit first;
        CControlWnd clicked;
        ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &parent, 31));
        ASSERT_TRUE(clicked.CreateControl(c.className, "", WS_CHILD | WS_VISIBLE | c.style, CRect(10, 50, 200, 90),
                                          &parent, 32, 0));
        first.SetFocus();
        kxtest::Click(clicked.m_hWnd, CPoint(8, 6));  // in the text, at its left end
        EXPECT_EQ(CWnd::GetFocus(), &clicked);
        kxtest::CommitTextToKeyboard("C:\\data\\a.qix");
        KxPumpPendingMessages();
        EXPECT_EQ(EditText(clicked), "C:\\data\\a.qix");
        EXPECT_EQ(EditText(first), "");
    }
}

}  // namespace

namespace {

// A key with no key code of its own that types a character, as a keyboard
// layout or a typing tool sends a Chinese character: the character arrives.
TEST(EditTyping, ACharacterWithoutAKeyCodeIsTyped)
{
    ControlParent parent;
    ASSERT_TRUE(parent.Make());
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 200, 32), &parent, 31));
    edit.SetFocus();
    for (const char8_t* typed : {u8"测", u8"试"}) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(typed));
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, int(text.at(0).unicode()), Qt::NoModifier, text);
            QCoreApplication::sendEvent(KxWidgetOf(edit.m_hWnd), &event);
        }
    }
    KxPumpPendingMessages();
    EXPECT_EQ(EditText(edit), "测试");  // the program's own code page
}

}  // namespace
