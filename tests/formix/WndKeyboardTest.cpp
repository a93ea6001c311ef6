// The keyboard wizard's popup: characters typed into it reach the input line
// upper-cased and at most six, arrows move between line and list, Esc and
// focus loss close it unless pinned; the pin and close buttons.
#include "FormixTestSupport.h"

#include <WndKeyboard.h>

#include <ControlResources.h>
#include <GuiTestSupport.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>

namespace {

// The popup is built on the inherited host window and shown before a test body starts. The tests
// call its handlers directly instead of queuing keyboard input, so a result can be checked on the
// next line, except where the list has to fill.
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
        // The popup was created on the host, so it has to go before the base fixture tears down.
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
        // The list is passed as the window that received the key, yet the text lands in the input
        // line. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended into a
        // huge UINT.
        for (const char* c = text; *c; ++c)
            wizard->OnWizardChar(UINT(uint8_t(*c)), &wizard->List());
    }
    std::unique_ptr<CWndKeyboard> wizard;
};

TEST_F(WndKeyboardTest, TypedCharactersAreUpperCasedAndLimitedToSix)
{
    TypeIntoList("pf");
    EXPECT_EQ(Input(), "PF");
    // "PF" plus five digits would make seven characters, so the last zero is dropped and "PF6000"
    // stays.
    TypeIntoList("60000");
    EXPECT_EQ(Input(), "PF6000");
    // Backspace sent through the list shortens the input line too. It leaves five bytes, so there
    // is room for one more byte but not for the pair that follows.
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
    // The rows do not have to be there when typing returns, so messages are pumped for up to three
    // seconds. Down needs at least one row to move to.
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return wizard->List().GetCount() > 0; }, 3000));
    EXPECT_EQ(wizard->OnWizardChar(VK_DOWN, &wizard->InputLine()), 1);
    EXPECT_EQ(::GetFocus(), wizard->List().m_hWnd);
    // The return value does not tell whether the focus moved: Left answers 0 here and still takes
    // the focus back to the input line, while Down answered 1.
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
    // Esc hides the popup and empties its line but keeps the window, which is why ShowKeyboard can
    // bring the same object back below.
    wizard->OnWizardChar(VK_ESCAPE, &wizard->InputLine());
    EXPECT_FALSE(wizard->IsWindowVisible());
    EXPECT_EQ(Input(), "");

    wizard->ShowKeyboard(SW_SHOW);
    wizard->SetAlwaysShow(true);
    host->SetFocus();
    // The focus check is called by hand, so the test does not wait for a timer. The focus stays on
    // the host for both calls, and the pin alone decides whether the popup survives.
    wizard->OnFocusTimer();
    EXPECT_TRUE(wizard->IsWindowVisible());
    wizard->SetAlwaysShow(false);
    wizard->OnFocusTimer();
    EXPECT_FALSE(wizard->IsWindowVisible());
}

// The pixels of a button's picture, to tell pinned from unpinned.
std::vector<uint32_t> PicturePixels(HBITMAP bitmap)
{
    BITMAP size{};
    ::GetObject(bitmap, sizeof(size), &size);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.bmWidth;
    // A negative height asks for the rows from top to bottom.
    info.bmiHeader.biHeight = -size.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // At 32 bits a pixel fills one uint32_t and rows need no padding, so width times height is the
    // exact size: 15 by 15 pixels would take 225 values.
    std::vector<uint32_t> bits(size_t(size.bmWidth) * size.bmHeight);
    ::GetDIBits(HDC(), bitmap, 0, size.bmHeight, bits.data(), &info, DIB_RGB_COLORS);
    return bits;
}

// Pictures are compared by content because a bitmap loaded here has a different handle from the
// one the button holds. The local CBitmap owns the loaded handle and frees it on return.
std::vector<uint32_t> ResourcePixels(UINT id)
{
    CBitmap bitmap;
    bitmap.Attach(KxLoadBitmapResource(id));
    return PicturePixels(HBITMAP(bitmap.GetSafeHandle()));
}

TEST_F(WndKeyboardTest, PinButtonTogglesAlwaysShowAndItsPicture)
{
    CQuorButton& pin = wizard->PinButton();
    ASSERT_TRUE(pin.IsWindowVisible());  // a missing picture would hide it
    EXPECT_EQ(PicturePixels(pin.m_hBitmapIn), ResourcePixels(kTipUnlockedBitmapId));

    TypeIntoList("60");
    // BM_CLICK is sent, not posted, so the click has been handled before the next line reads the
    // flag.
    pin.SendMessage(BM_CLICK);
    EXPECT_TRUE(wizard->Flags() & CWndKeyboard::kAlwaysShow);
    EXPECT_EQ(PicturePixels(pin.m_hBitmapIn), ResourcePixels(kTipLockedBitmapId));
    // Pinning must not interrupt typing: the focus goes back to the input line and its text is
    // kept.
    EXPECT_EQ(::GetFocus(), wizard->InputLine().m_hWnd);
    EXPECT_EQ(Input(), "60");
    // Pinned: neither focus elsewhere nor Esc closes it.
    host->SetFocus();
    wizard->OnFocusTimer();
    wizard->OnWizardChar(VK_ESCAPE, &wizard->InputLine());
    EXPECT_TRUE(wizard->IsWindowVisible());

    // Typing once more makes sure there is text to lose, so the empty line below shows that
    // unpinning cleared it.
    TypeIntoList("6");
    pin.SendMessage(BM_CLICK);  // unpinning closes it
    EXPECT_FALSE(wizard->Flags() & CWndKeyboard::kAlwaysShow);
    EXPECT_FALSE(wizard->IsWindowVisible());
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(PicturePixels(pin.m_hBitmapIn), ResourcePixels(kTipUnlockedBitmapId));
}

TEST_F(WndKeyboardTest, CloseButtonHidesUnpinsAndGivesTheFocusBack)
{
    CQuorButton& close = wizard->CloseButton();
    ASSERT_TRUE(close.IsWindowVisible());
    CRect client, button;
    wizard->GetClientRect(&client);
    close.GetWindowRect(&button);
    // GetWindowRect gives screen coordinates, so they are converted before the comparison. The
    // button is a 15-pixel square flush with the top right corner: in a client area 200 wide it
    // would span 185 to 200.
    wizard->ScreenToClient(&button);
    EXPECT_EQ(button, CRect(client.right - 15, 0, client.right, 15));

    // A focused button still counts as the popup.
    close.SetFocus();
    wizard->OnFocusTimer();
    EXPECT_TRUE(wizard->IsWindowVisible());

    // The popup is pinned and filled first, so that closing has a pin to undo and a text to clear
    // as well as a window to hide.
    wizard->PinButton().SendMessage(BM_CLICK);
    TypeIntoList("PF");
    close.SendMessage(BM_CLICK);
    EXPECT_FALSE(wizard->IsWindowVisible());
    EXPECT_FALSE(wizard->Flags() & CWndKeyboard::kAlwaysShow);
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(::GetFocus(), host->m_hWnd);
    EXPECT_EQ(PicturePixels(wizard->PinButton().m_hBitmapIn), ResourcePixels(kTipUnlockedBitmapId));
}

}  // namespace
