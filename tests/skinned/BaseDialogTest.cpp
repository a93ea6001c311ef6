// The skinned base dialog: painted caption, its hit test and clicks, the
// skinned push buttons, the help keys and the own modal loop.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

#include "ModalLoopDriver.h"
#include "QuorShadeButton.h"
#include "RegisteredMessages.h"
#include "SkinBitmap.h"
#include "SkinnedTestSupport.h"
#include "kxplat/DataExchange.h"
#include "kxplat/DynamicLibrary.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageLoop.h"
#include "kxplat/Picture.h"
#include "kxplat/SystemMetrics.h"

using namespace skinnedtest;

namespace {

// Registers the templates before each test and offers helpers that open a dialog and turn
// positions in its painted caption into points for clicks and hit tests. Points are passed in
// client coordinates, where the caption above the client area has a negative y.
class BaseDialogTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTemplates(); }

    // A modeless dialog of the template, shown.
    std::unique_ptr<RecordingDialog> Open(UINT id)
    {
        // The caller owns the dialog object. A failed Create is reported but the object is still
        // returned, so the test goes on.
        auto dialog = std::make_unique<RecordingDialog>(id);
        EXPECT_TRUE(dialog->Create(id));
        dialog->ShowWindow(SW_SHOW);
        // Handles the messages queued by the creation and the showing, so a test starts from a
        // settled window.
        KxPumpPendingMessages();
        return dialog;
    }

    static CPoint ToScreen(CWnd& wnd, CPoint client)
    {
        wnd.ClientToScreen(&client);
        return client;
    }

    // The centre of a caption picture, in client coordinates.
    static CPoint CentreOf(RecordingDialog& dialog, UINT kind)
    {
        CRect window;
        dialog.GetWindowRect(&window);
        // The window's screen rectangle goes in; the result is a pointer, read without a null
        // check, so `kind` must be one the dialog has a rectangle for.
        return dialog.GetCaptionButtonRect(window, kind)->CenterPoint();
    }

    static LRESULT HitTest(RecordingDialog& dialog, CPoint client)
    {
        // WM_NCHITTEST carries screen coordinates in its lParam, so the client point is converted
        // before it is packed.
        const CPoint screen = ToScreen(dialog, client);
        return dialog.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
    }
};

// Reads the expected colour from the picture file itself, so the tests hold no colour constants
// for the caption pictures. x and y count from the picture's own top left corner.
COLORREF PictureColour(const char* name, int x, int y)
{
    CBitmap bitmap;
    EXPECT_TRUE(LoadBitmapFile(&bitmap, GetFaceImagePath(name, 4), nullptr)) << name;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    const COLORREF colour = dc.GetPixel(x, y);
    dc.SelectObject(old);
    return colour;
}

TEST_F(BaseDialogTest, PaintsTheCaptionFromTheFacePicturesAndSkinsOnlyPushButtons)
{
    auto dialog = Open(kChooseStock);
    CRect window;
    dialog->GetWindowRect(&window);
    CRect client;
    dialog->GetClientRect(&client);
    // What the window has beyond its client area: the height of the painted caption band.
    const int band = window.Height() - client.Height();
    EXPECT_EQ(band, 55 - GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYDLGFRAME));
    // The system's own caption and boxes must be gone from the window style, although the caption
    // and its three pictures are checked as painted below.
    EXPECT_EQ(dialog->GetStyle() & (WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0u);
    // The close picture starts 31 pixels from the right edge. It is 12 high, so starting 6 above
    // the middle centres it in the band.
    EXPECT_EQ(dialog->m_ptClose, CPoint(window.Width() - 31, band / 2 - 6));

    const auto picture = kxtest::CaptureWindow(dialog->m_hWnd);
    SaveBesideProgram(*picture, "base-dialog.png");
    // The captured image covers the whole window and m_ptClose counts from the window's corner, so
    // it indexes the image directly. Each sample lies near a picture's middle.
    const CPoint close = dialog->m_ptClose;
    // Close, maximise (26 px left) and minimise (52 px left), each 21 x 12.
    EXPECT_EQ(picture->Pixel(close.x + 10, close.y + 6), PictureColour("关闭.bmp", 10, 6));
    EXPECT_EQ(picture->Pixel(close.x - 26 + 10, close.y + 8), PictureColour("最大.bmp", 10, 8));
    EXPECT_EQ(picture->Pixel(close.x - 52 + 10, close.y + 8), PictureColour("最小.bmp", 10, 8));
    // Counts pixels in the caption's text colour instead of comparing glyphs, so the check does
    // not depend on the shape of the font.
    EXPECT_GT(picture->CountColor(RGB(0xC8, 0xC8, 0xC8)), 10) << "caption text";

    for (UINT id : {kOk, kCancel})
        EXPECT_NE(dialog->m_buttonMap.Find(::GetDlgItem(dialog->m_hWnd, int(id))), nullptr) << id;
    for (UINT id : {kCheck, kRadio1, kRadio2, kGroup})
        EXPECT_EQ(dialog->m_buttonMap.Find(::GetDlgItem(dialog->m_hWnd, int(id))), nullptr) << id;
    dialog->DestroyWindow();
}

// A caption changed while the dialog is shown is painted at once, as the
// alarm manager's running count is.
TEST_F(BaseDialogTest, ANewCaptionTextIsPaintedAtOnce)
{
    auto dialog = Open(kChooseStock);
    dialog->SetWindowText("A");
    KxPumpPendingMessages();
    // One letter sets the base count; twenty-four of the same letter must leave more pixels of the
    // text colour if the caption was repainted.
    const int before = kxtest::CaptureWindow(dialog->m_hWnd)->CountColor(RGB(0xC8, 0xC8, 0xC8));
    dialog->SetWindowText("AAAAAAAAAAAAAAAAAAAAAAAA");
    KxPumpPendingMessages();
    EXPECT_GT(kxtest::CaptureWindow(dialog->m_hWnd)->CountColor(RGB(0xC8, 0xC8, 0xC8)), before)
        << "the caption kept its old text";
    dialog->DestroyWindow();
}

TEST_F(BaseDialogTest, SkinsPlainAndDefaultPushButtonsOnly)
{
    auto dialog = Open(kButtonsOnly);
    struct Case {
        UINT id;
        bool skinned;
    };
    const Case cases[] = {{kOk, true},       {kCancel, true},     {kTypeEight, true}, {kCheck, false},
                          {kRadio1, false},  {kRadio2, false},    {kGroup, false},    {kOwnerDraw, false},
                          {kFlat, false}};
    for (const Case& c : cases) {
        const HWND button = ::GetDlgItem(dialog->m_hWnd, int(c.id));
        EXPECT_EQ(dialog->m_buttonMap.Find(button) != nullptr, c.skinned) << c.id;
        if (c.skinned) {
            // Skinning overwrites the button's type bits with BS_OWNERDRAW, so the original type
            // can no longer be read from the style. The map is what tells which buttons the dialog
            // skinned.
            EXPECT_EQ(DWORD(::GetWindowLong(button, GWL_STYLE)) & BS_TYPEMASK, DWORD(BS_OWNERDRAW)) << c.id;
        }
    }
    // A nested dialog's buttons are not the outer dialog's to skin.
    RecordingDialog nested(kButtonsOnly, dialog.get());
    // A copy, so the registered template keeps its style. As a visible child the page sits inside
    // the outer dialog and its controls become descendants of it.
    KxDialogResource page = *KxFindDialog(kButtonsOnly);
    page.style = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(nested.CreateIndirect(page, dialog.get()));
    // A new map walks the outer dialog's children. Both dialogs have a button with the id kOk, so
    // the lookup goes by window handle and must not find the nested one.
    CShadeButtonMap map;
    map.SubclassChildButtons(dialog->m_hWnd);
    EXPECT_EQ(map.Find(::GetDlgItem(nested.m_hWnd, kOk)), nullptr);
    EXPECT_FALSE(map.SubclassButton(::GetDlgItem(dialog->m_hWnd, kOk), "Button")) << "already skinned";
    // The second argument is the window class name; with "Edit" the call is refused.
    EXPECT_FALSE(map.SubclassButton(::GetDlgItem(nested.m_hWnd, kOk), "Edit"));
    nested.DestroyWindow();
    dialog->DestroyWindow();
}

TEST_F(BaseDialogTest, CaptionHitTestFollowsTheTemplateStyles)
{
    auto boxed = Open(kChooseStock);
    auto plain = Open(kNoCaption);
    // Five pixels above the client area, thus in the caption band, and far left of the pictures at
    // the right end.
    const CPoint strip(40, -5);
    EXPECT_EQ(HitTest(*boxed, strip), LRESULT(HTCAPTION));
    EXPECT_NE(HitTest(*plain, strip), LRESULT(HTCAPTION)) << "no caption: the strip does not drag";
    // Even without a caption style the close picture answers HTCAPTION, so this dialog can still
    // be closed by it.
    EXPECT_EQ(HitTest(*plain, CentreOf(*plain, kCaptionClose)), LRESULT(HTCAPTION)) << "the close picture reacts";
    for (UINT kind : {kCaptionMinimize, kCaptionMaximize}) {
        EXPECT_EQ(HitTest(*boxed, CentreOf(*boxed, kind)), LRESULT(HTCAPTION)) << kind;
        EXPECT_NE(HitTest(*plain, CentreOf(*plain, kind)), LRESULT(HTCAPTION)) << kind;
    }
    // Without the box styles the pictures are not drawn either.
    const auto picture = kxtest::CaptureWindow(plain->m_hWnd);
    const CPoint close = plain->m_ptClose;
    EXPECT_NE(picture->Pixel(close.x - 26 + 10, close.y + 8), PictureColour("最大.bmp", 10, 8));

    // A click on the minimise or maximise picture without its box does nothing.
    kxtest::Click(plain->m_hWnd, CentreOf(*plain, kCaptionMaximize));
    kxtest::Click(plain->m_hWnd, CentreOf(*plain, kCaptionMinimize));
    KxPumpPendingMessages();
    // The recording dialog keeps the system commands it gets; an empty list shows that neither
    // click sent one.
    EXPECT_TRUE(plain->sysCommands.empty());
    plain->DestroyWindow();
    boxed->DestroyWindow();
}

TEST_F(BaseDialogTest, MaximisePictureRestoresAMaximisedDialog)
{
    auto dialog = Open(kChooseStock);
    // The centre is worked out anew for each click, because the picture moves with the right edge
    // when the dialog changes size.
    const auto clickMaximise = [&] {
        kxtest::Click(dialog->m_hWnd, CentreOf(*dialog, kCaptionMaximize));
        KxPumpPendingMessages();
    };
    clickMaximise();
    // Stops the test before element 0 is read from an empty list.
    ASSERT_EQ(dialog->sysCommands.size(), 1u);
    EXPECT_EQ(dialog->sysCommands[0], WPARAM(SC_MAXIMIZE));
    ASSERT_TRUE(dialog->IsZoomed());
    // Emptied so that the second click's command is again the only element.
    dialog->sysCommands.clear();
    clickMaximise();
    ASSERT_EQ(dialog->sysCommands.size(), 1u);
    EXPECT_EQ(dialog->sysCommands[0], WPARAM(SC_RESTORE));
    EXPECT_FALSE(dialog->IsZoomed());
    dialog->DestroyWindow();
}

TEST_F(BaseDialogTest, ShiftF1AsksForHelpAndF1AloneDoesNothing)
{
    auto dialog = Open(kChooseStock);
    const HWND ok = ::GetDlgItem(dialog->m_hWnd, kOk);
    ::SetFocus(ok);
    // Pressed alone first, so the count still has to be 0 when the combination follows.
    kxtest::PressKey(ok, VK_F1);
    EXPECT_EQ(dialog->helpRequests, 0);
    // Shift stays down across the whole F1 press and is released afterwards, so no later key is
    // taken as shifted.
    kxtest::KeyDown(ok, VK_SHIFT);
    kxtest::PressKey(ok, VK_F1);
    kxtest::KeyUp(ok, VK_SHIFT);
    EXPECT_EQ(dialog->helpRequests, 1);
    dialog->DestroyWindow();
}

TEST_F(BaseDialogTest, HelpKeyNamesTheModuleThatHoldsTheDialog)
{
    RecordingDialog dialog(kChooseStock);
    const std::string program = kx::GetProgramFilePath();
    // The part after the last backslash. Without one, rfind gives npos, and npos + 1 wraps to 0,
    // which keeps the whole path.
    const std::string programName = program.substr(program.rfind('\\') + 1);
    EXPECT_EQ(dialog.GetHelpKey(), programName + "-1234");

    auto dialogWindow = Open(kChooseStock);
    std::string key;
    // SendMessage returns only after the dialog has handled the message, so the address of the
    // local string stays valid while the dialog writes the key into it.
    dialogWindow->SendMessage(g_msgOpenDataTip, 0, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(key, programName + "-1234");
    dialogWindow->DestroyWindow();

    // This dialog lives in a library of its own, so its key must begin with the library's file
    // name and not with the program's. `module` stays in scope until the call through `helpKey` is
    // over.
    const kx::DynamicLibrary module("libSkinnedTestModule.so");
    ASSERT_TRUE(module.IsLoaded()) << kx::GetLastLoadError();
    int (*helpKey)(char*, int) = nullptr;
    ASSERT_TRUE(module.Bind("SkinnedModuleHelpKey", helpKey));
    char buffer[300] = {};
    ASSERT_GT(helpKey(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "libSkinnedTestModule.so-1234");
}

TEST_F(BaseDialogTest, ModalLoopShowsOnIdleAndEndsWithTheResult)
{
    struct Case {
        UINT id;
        int command;  // ShowDialog's argument that ends the loop
        int expected;
        bool shownOnIdle;  // a WS_VISIBLE template shows by its creation
    };
    for (const Case c : {Case{kChooseStock, kShowDialogClose, IDCANCEL, true},
                         Case{kVisible, kShowDialogCommand, IDOK, false}}) {
        // The driver is set up before DoModal because DoModal blocks. It waits until the loop has
        // been idle once, then has ShowDialog end it with this case's command.
        RecordingDialog dialog(c.id);
        kxtest::ModalLoopDriver end([&dialog] { return dialog.kickIdles > 0; },
                                    [&dialog, &c] { dialog.ShowDialog(c.command); });
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.id;
        EXPECT_TRUE(dialog.visibleAtFirstIdle) << c.id;
        EXPECT_EQ(dialog.shownByTheLoop, c.shownOnIdle) << c.id;
        EXPECT_GT(dialog.kickIdles, 0);
        // Neither modal flag may outlast the loop, and the window must be gone, whichever command
        // ended it.
        EXPECT_EQ(dialog.m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL), 0u);
        EXPECT_FALSE(::IsWindow(dialog.m_hWnd));
    }
}

TEST_F(BaseDialogTest, DoModalRefusesADialogThatIsOpenAlready)
{
    auto dialog = Open(kChooseStock);
    // The refusal is the result -1, and the window that was open must survive it.
    EXPECT_EQ(dialog->DoModal(), -1);
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    dialog->DestroyWindow();
}

TEST_F(BaseDialogTest, StopModalLoopEndsTheLoopWithoutResult)
{
    RecordingDialog dialog(kChooseStock);
    // The loop gives -1 although StopModalLoop was passed 0, so a stopped dialog can be told from
    // one closed with IDOK or IDCANCEL.
    kxtest::ModalLoopDriver stop([&dialog] { return dialog.kickIdles > 0; }, [&dialog] { dialog.StopModalLoop(0); });
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(stop.Acted());
}

// A dialog whose members attach to its controls in the data exchange.
class ExchangeDialog : public RecordingDialog {
public:
    // The test picks both control ids, so it can also give the two members the same control.
    ExchangeDialog(UINT first, UINT second) : RecordingDialog(kButtonsOnly), m_first(first), m_second(second) {}
    CQuorShadeButton m_button;
    CQuorShadeButton m_other;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The order matters when both ids are equal: m_button takes the control and m_other comes
        // too late.
        DDX_SkinControl(pDX, int(m_first), m_button);
        DDX_SkinControl(pDX, int(m_second), m_other);
    }

private:
    UINT m_first, m_second;
};

TEST_F(BaseDialogTest, SkinControlExchangeAttachesOnceAndFailsOnATakenControl)
{
    // kCheck is a control the dialog does not skin by itself, kOk one that it does, so both kinds
    // are tried on members.
    ExchangeDialog fresh(kCheck, kOk);
    ASSERT_TRUE(fresh.Create(kButtonsOnly));
    EXPECT_EQ(fresh.m_button.m_hWnd, ::GetDlgItem(fresh.m_hWnd, kCheck));
    EXPECT_EQ(DWORD(fresh.m_button.GetStyle()) & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_EQ(fresh.m_buttonMap.Find(fresh.m_other.m_hWnd), nullptr) << "a member's button is not the map's";
    // UpdateData runs DoDataExchange again on members that already have their windows, and that
    // must succeed and change nothing.
    EXPECT_TRUE(fresh.UpdateData(TRUE)) << "attached already: nothing to do";
    fresh.DestroyWindow();

    ExchangeDialog twice(kCheck, kCheck);
    // The second attachment fails while the dialog is being created, yet Create succeeds. The
    // failure shows in m_other having no window and in UpdateData returning FALSE.
    ASSERT_TRUE(twice.Create(kButtonsOnly));
    EXPECT_TRUE(twice.m_button.m_hWnd);
    EXPECT_FALSE(twice.m_other.m_hWnd);
    EXPECT_FALSE(twice.UpdateData(TRUE));
    twice.DestroyWindow();
}

TEST_F(BaseDialogTest, ModelessSelfDeletingDialogClearsItsOwnersPointer)
{
    // There is no delete in this test: the dialog deletes itself when it closes.
    CQuorBaseDialog* owned = new RecordingDialog(kChooseStock);
    ASSERT_TRUE(owned->Create(kChooseStock));
    // Gives the dialog the address of the local pointer, which it sets to null on its way out.
    // After the message `owned` may only be compared, not followed.
    owned->m_ppOwnerRef = &owned;
    owned->SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(owned, nullptr);
}

}  // namespace
