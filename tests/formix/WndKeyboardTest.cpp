// The keyboard wizard's popup: characters typed into it reach the input line
// upper-cased and at most six, arrows move between line and list, Esc and
// focus loss close it unless pinned.
#include "FormixTestSupport.h"

#include <WndKeyboard.h>

#include <GuiTestSupport.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

namespace {

class WndKeyboardTest : public FormixCoreTest {
protected:
    void SetUp() override
    {
        FormixCoreTest::SetUp();
        TakeSharedObjects();
        wizard = std::make_unique<CWndKeyboard>(CWndKeyboard::kManagerFlags, "/nonexistent/");
        ASSERT_TRUE(wizard->Create(host.get(), 0, 0, 0, 0));
        wizard->ShowKeyboard(SW_SHOW);
    }
    void TearDown() override
    {
        wizard.reset();
        FormixCoreTest::TearDown();
    }
    std::string Input() const
    {
        std::string text;
        wizard->InputLine().GetWindowText(text);
        return text;
    }
    void TypeIntoList(const char* text)
    {
        for (const char* c = text; *c; ++c)
            wizard->OnWizardChar(UINT(uint8_t(*c)), &wizard->List());
    }
    std::unique_ptr<CWndKeyboard> wizard;
};

TEST_F(WndKeyboardTest, TypedCharactersAreUpperCasedAndLimitedToSix)
{
    TypeIntoList("pf");
    EXPECT_EQ(Input(), "PF");
    TypeIntoList("60000");
    EXPECT_EQ(Input(), "PF6000");
    wizard->OnWizardChar(VK_BACK, &wizard->List());
    EXPECT_EQ(Input(), "PF600");
    // A double-byte character waits for its second byte.
    wizard->OnWizardChar(0xC6, &wizard->List());
    EXPECT_EQ(Input(), "PF600");
    wizard->OnWizardChar(0xD6, &wizard->List());
    EXPECT_EQ(Input(), "PF600");  // would be seven bytes: refused
}

TEST_F(WndKeyboardTest, ArrowsMoveBetweenInputLineAndList)
{
    // An empty list leaves Down to the input line.
    EXPECT_EQ(wizard->OnWizardChar(VK_DOWN, &wizard->InputLine()), 0);
    TypeIntoList("6");
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return wizard->List().GetCount() > 0; }, 3000));
    EXPECT_EQ(wizard->OnWizardChar(VK_DOWN, &wizard->InputLine()), 1);
    EXPECT_EQ(::GetFocus(), wizard->List().m_hWnd);
    EXPECT_EQ(wizard->OnWizardChar(VK_LEFT, &wizard->List()), 0);
    EXPECT_EQ(::GetFocus(), wizard->InputLine().m_hWnd);
    KxPumpMessagesFor(200);
    const auto canvas = kxtest::CaptureWindow(wizard->m_hWnd);
    ASSERT_TRUE(canvas);
    KxSavePictureFile(canvas->bitmap, (kx::GetProgramFolder() + "keyboard-wizard-window.png").c_str(),
                      KxPictureFormat::Png);
}

TEST_F(WndKeyboardTest, EscAndFocusLossCloseUnlessPinned)
{
    TypeIntoList("6");
    wizard->OnWizardChar(VK_ESCAPE, &wizard->InputLine());
    EXPECT_FALSE(wizard->IsWindowVisible());
    EXPECT_EQ(Input(), "");

    wizard->ShowKeyboard(SW_SHOW);
    wizard->SetAlwaysShow(true);
    host->SetFocus();
    wizard->OnFocusTimer();
    EXPECT_TRUE(wizard->IsWindowVisible());
    wizard->SetAlwaysShow(false);
    wizard->OnFocusTimer();
    EXPECT_FALSE(wizard->IsWindowVisible());
}

}  // namespace
