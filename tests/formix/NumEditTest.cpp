/*
 * Checks a numeric edit field, alone and with its spin buttons, against real windows: number text,
 * bounds, key steps and layout. The first tests call static helpers and need no window. The
 * fixture creates a spin field as a child of a popup, and its tests set the range and value before
 * they step or type, because limiting and wrapping depend on them. The last test binds a parameter
 * field to a numeric value and follows one key press into that value and on to the message its
 * parent receives.
 */
#include <QuorNumEdit.h>

#include <GuiTestSupport.h>
#include <kxplat/Input.h>

#include <gtest/gtest.h>

namespace {

TEST(NumEditText, ValuesShowWithoutTrailingZerosAndZeroEmpty)
{
    // With 3 as the second argument, 2.0004 loses its fourth decimal and then the zeros and the
    // point, which leaves "2".
    const struct { double value; const char* text; } cases[] = {
        {12, "12"}, {0.5, "0.5"}, {1.25, "1.25"}, {2.0004, "2"}, {0, ""}, {-3.5, "-3.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuorNumEdit::FormatValue(c.value, 3), c.text) << c.value;
}

TEST(NumEditText, OnlyALeadingSignAndOnePointAfterTheFirstPlace)
{
    // ".5." passes because its first point is in the first place and only the second is counted;
    // ".5.." has two counted points and fails.
    const struct { const char* text; bool valid; } cases[] = {
        {"", true}, {"-12", true}, {"+.5", true}, {"12-", false}, {"1.2.", false},
        {"..5", true},  // a point in the first place is not counted
        {".5.", true}, {".5..", false}, {"a1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQuorNumEdit::IsValidNumber(c.text), c.valid) << c.text;
}

class CountingSpinEdit : public CQuorNumSpinEdit {
public:
    // Counts the report without calling the base handler, so a test can see that a change arrived.
    LRESULT OnValueChanged(WPARAM, LPARAM) override { return ++changes; }
    int changes = 0;
};

class NumSpinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 60), nullptr, 0));
        ASSERT_TRUE(field.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 24), &parent, 5));
    }
    std::string Text() const
    {
        std::string text;
        field.GetEdit()->GetWindowText(text);
        return text;
    }

    CWnd parent;
    CountingSpinEdit field;
};

TEST_F(NumSpinEditTest, StepsClampOrWrapAtTheBounds)
{
    // With wrap 1, a step past 100 lands on 1 and a step below 1 lands on 100. With wrap 0 the
    // value stays at the bound it would have crossed.
    const struct { BYTE wrap; double from; int steps; const char* shown; } cases[] = {
        {1, 100, 1, "1"}, {1, 1, -1, "100"}, {0, 100, 1, "100"}, {0, 1, -1, "1"}, {0, 50, 1, "51"},
    };
    for (const auto& c : cases) {
        field.SetRangeAndValue(1, 100, c.from, c.wrap);
        field.GetSpin()->Step(c.steps);
        EXPECT_EQ(Text(), c.shown) << c.from << " wrap " << int(c.wrap);
    }
}

TEST_F(NumSpinEditTest, PageKeysStepByTenAndTellTheOwner)
{
    field.SetRangeAndValue(2, 250, 12, 0);
    // Taken after the range is set, so a report caused by that call is not credited to the key.
    const int before = field.changes;
    MSG msg{};
    msg.hwnd = field.GetEdit()->m_hWnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_PRIOR;
    EXPECT_TRUE(field.PreTranslateMessage(&msg));
    EXPECT_EQ(Text(), "22");
    EXPECT_GT(field.changes, before);
    msg.wParam = VK_NEXT;
    EXPECT_TRUE(field.PreTranslateMessage(&msg));
    EXPECT_EQ(Text(), "12");
    // Home is not a stepping key here; FALSE leaves the message to normal dispatch.
    msg.wParam = VK_HOME;
    EXPECT_FALSE(field.PreTranslateMessage(&msg));
}

TEST_F(NumSpinEditTest, TypingKeepsTheTextANumberAndLeavingLimitsIt)
{
    field.SetRangeAndValue(1, 100, 12, 0);
    CQuorNumEdit& edit = *field.GetEdit();
    // Typed at the end of "12", the minus would give "12-" and is refused, as is the letter. The
    // first point gives "12." and stays; the second would be one too many.
    for (const char* typed : {"-", "x", ".", "."}) {
        edit.SetSel(-1, -1);
        edit.ReplaceSel(typed);
    }
    EXPECT_EQ(Text(), "12.");
    edit.SetWindowText("12");
    edit.SetSel(-1, -1);
    edit.ReplaceSel("5");
    EXPECT_EQ(Text(), "125");
    EXPECT_EQ(edit.GetValue(), 100);  // reported limited while the typed text stays
    // Losing the focus is what writes the limited value back into the text.
    edit.SendMessage(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(Text(), "100");
}

TEST_F(NumSpinEditTest, NarrowFieldsHaveNoSpin)
{
    const auto spinWidth = [&] {
        CRect rect;
        field.GetSpin()->GetWindowRect(&rect);
        return rect.Width();
    };
    field.MoveWindow(0, 0, 80, 24);
    EXPECT_EQ(spinWidth(), 15);
    field.MoveWindow(0, 0, 59, 24);
    EXPECT_EQ(spinWidth(), 0);
    // MoveControl drops the spin at a smaller width than MoveWindow: it still shows at 30, while
    // MoveWindow already hides it at 59.
    field.MoveControl(0, 0, 30, 24, TRUE);
    EXPECT_EQ(spinWidth(), 15);
    field.MoveControl(0, 0, 19, 24, TRUE);
    EXPECT_EQ(spinWidth(), 0);
}

}  // namespace

#include <ParamSpinEdit.h>
#include <RegisteredMessages.h>
#include <Value.h>

namespace {

TEST(ParamSpinEditTest, ABoundFieldWritesItsParameterAndTellsItsParent)
{
    kxtest::LoggingWnd parent;
    ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 200, 60)));
    parent.watch = {g_msgCompileUpdateData};
    CParamSpinEdit field;
    ASSERT_TRUE(field.Create(&parent, 80, 22, 1));
    EXPECT_FALSE(field.IsWindowVisible());
    EXPECT_EQ(field.GetTextColor(), RGB(255, 0, 0));

    CNumericValue days;
    days.SetMin(2), days.SetMax(250), days.SetValue(12), days.SetStep(1);
    field.Bind(&days);
    // Cleared after binding, so the message looked up below can only come from the key.
    parent.log.clear();
    MSG pageUp{};
    pageUp.hwnd = field.GetEdit()->m_hWnd;
    pageUp.message = WM_KEYDOWN;
    pageUp.wParam = VK_PRIOR;
    EXPECT_TRUE(field.PreTranslateMessage(&pageUp));
    EXPECT_EQ(days.GetValue(), 22);
    const MSG update = parent.Last(g_msgCompileUpdateData);
    EXPECT_EQ(update.message, g_msgCompileUpdateData);
    EXPECT_EQ(update.lParam, 0);

    // Binding a value that is not numeric leaves the field bound to nothing, instead of keeping
    // the earlier parameter.
    CValue notNumeric;
    field.Bind(&notNumeric);
    EXPECT_EQ(field.GetBound(), nullptr);
    // The field was created hidden; placing it is what shows it.
    field.MoveTo(10, 5);
    EXPECT_TRUE(field.IsWindowVisible());
}

}  // namespace
