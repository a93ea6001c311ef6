// The text tool: the prompt, the in-place edit, the 255-byte limit and keys.
#include "ToolTestSupport.h"

#include <TextTool.h>

#include <kxplat/Input.h>
#include <kxplat/Messages.h>

namespace {

using namespace kxtooltest;

// Drives CDrawTextTool with key presses and with messages sent to its edit control, then checks
// the stored text, the edit's visibility and the tool's rectangle. A character key opens the edit;
// Enter, Esc or loss of focus ends it. The length test skips the edit and calls EndEdit directly.
// The counter is global and the fixture does not reset it, so the test that reads it sets it to
// zero first.
int g_swallowed = 0;
void CountSwallow() { ++g_swallowed; }

class TextTool : public ToolFixture {
protected:
    // The destructor clears the hook again, so it does not outlive the test.
    TextTool() { SetSwallowNextCharacterHook(CountSwallow); }
    ~TextTool() override { SetSwallowNextCharacterHook(nullptr); }
};

std::string EditText(CDrawTextTool& tool)
{
    std::string text;
    tool.GetEdit()->GetWindowText(text);
    return text;
}

TEST_F(TextTool, ANewToolPromptsAndItsEditOpensEmptySwallowingTheKey)
{
    auto& tool = Add<CDrawTextTool>(30308, CRect(50, 50, 150, 70));
    EXPECT_EQ(tool.GetText(), "请输入文本");
    g_swallowed = 0;
    EXPECT_EQ(tool.OnKeyDown(VK_F5, 1, 0, &page), 1);  // function keys open nothing
    EXPECT_EQ(tool.GetEdit(), nullptr);
    EXPECT_EQ(tool.OnKeyDown('A', 1, 0, &page), 1);
    ASSERT_NE(tool.GetEdit(), nullptr);
    EXPECT_EQ(tool.GetEdit()->GetDlgCtrlID(), 101);
    EXPECT_TRUE(tool.GetEdit()->IsWindowVisible());
    EXPECT_EQ(EditText(tool), "");
    EXPECT_EQ(g_swallowed, 1);
}

TEST_F(TextTool, EnterAndEscKeepTheTypedTextAndAnEmptyEditChangesNothing)
{
    auto& tool = Add<CDrawTextTool>(30308, CRect(50, 50, 150, 70));
    for (UINT key : {UINT(VK_ESCAPE), UINT(VK_RETURN)}) {
        tool.OnKeyDown('A', 1, 0, &page);
        const std::string typed = key == VK_ESCAPE ? "支撑位" : "阻力位";
        tool.GetEdit()->SetWindowText(typed.c_str());
        // The edit receives the key as WM_CHAR. Esc keeps the text just as Enter does; it is no
        // cancel.
        tool.GetEdit()->SendMessage(WM_CHAR, key, 1);
        EXPECT_EQ(tool.GetText(), typed);
        EXPECT_FALSE(tool.GetEdit()->IsWindowVisible());
    }
    tool.OnKeyDown('A', 1, 0, &page);
    EXPECT_EQ(EditText(tool), "阻力位");  // the stored text, not the prompt
    tool.GetEdit()->SetWindowText("");
    tool.GetEdit()->SendMessage(WM_KILLFOCUS);
    EXPECT_EQ(tool.GetText(), "阻力位");
}

TEST_F(TextTool, ALongTextKeepsAtMost255BytesOfWholeCharacters)
{
    auto& tool = Add<CDrawTextTool>(30308, CRect(50, 50, 150, 70));
    std::string chinese;
    for (int i = 0; i < 150; ++i)
        chinese += "涨";
    ASSERT_EQ(chinese.size(), 300u);  // GBK: two bytes each
    tool.EndEdit(chinese, &page);
    // The limit is odd and each character takes two bytes, so the cut falls at 254 bytes, or 127
    // characters; byte 255 would be half a character.
    EXPECT_EQ(tool.GetText(), chinese.substr(0, 254));
    EXPECT_GT(tool.Rect().Width(), 200);  // sized to the text
}

TEST_F(TextTool, ArrowsMoveTheToolWhileTheEditIsHidden)
{
    auto& tool = Add<CDrawTextTool>(30308, CRect(50, 50, 150, 70));
    tool.OnKeyDown('A', 1, 0, &page);
    tool.GetEdit()->SendMessage(WM_CHAR, VK_RETURN, 1);
    EXPECT_EQ(tool.OnKeyDown(VK_RIGHT, 1, 0, &page), 1);
    EXPECT_EQ(tool.OnKeyDown(VK_DOWN, 1, 0, &page), 1);
    // Each arrow press moves the tool by 4 pixels: left 50 + 4 = 54, bottom 70 + 4 = 74.
    EXPECT_EQ(tool.Rect(), CRect(54, 54, 154, 74));
    EXPECT_EQ(tool.HitTest(60, 60, &page, TRUE, 0), -1);
}

}  // namespace
