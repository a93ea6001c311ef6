/*
 * Runs real modal message boxes and answers them from a timer, since the call under test does not
 * return while its box is open. A test first creates a helper holding the action for the box, then
 * makes the blocking call, and afterwards checks the result and the small ini file in which a "do
 * not show again" answer is kept. That file is deleted before and after each test, so no
 * remembered answer silences a box in another one. The case that ends in the platform's own box is
 * caught by a hook instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GuiTestSupport.h"
#include "QuorMessageBox.h"
#include "SysPath.h"
#include "kxplat/CommCtrl.h"
#include "kxplat/CommonDialog.h"
#include "kxplat/FileSystem.h"
#include "kxplat/MessageBox.h"
#include "kxplat/Picture.h"
#include "kxplat/Profile.h"
#include "kxplat/SystemMetrics.h"
#include "kxplat/WidgetWindow.h"

namespace {

constexpr UINT kNotifyType = 0x2000030;  // exclamation, OK, "下次不再提示!"
const char* const kKey = "切换到全屏状态";

// Runs the action once on the box as soon as it is the active window.
class WhenBoxShows {
public:
    // The action and the count are static because the timer callback receives no object pointer. A
    // second helper in the same test replaces the action and restarts the count; if the older
    // timer is still alive it polls for the new action too, and the count keeps that to a single
    // run.
    explicit WhenBoxShows(std::function<void(CWnd&)> action)
    {
        s_action = std::move(action);
        s_shown = 0;
        // Without a window handle the timer is served by whatever message loop is running, here
        // the one inside the modal box.
        m_timer = ::SetTimer(HWND(), 0, 10, &WhenBoxShows::Poll);
    }
    ~WhenBoxShows() { ::KillTimer(HWND(), m_timer); }
    static int Shown() { return s_shown; }

private:
    static void Poll(HWND, UINT, UINT_PTR, DWORD)
    {
        CWnd* box = CWnd::GetActiveWindow();
        // The box is recognised by its text control, so ticks are ignored while another window, or
        // none, is active.
        if (s_shown || !box || !box->GetDlgItem(QMB_ID_TEXT))
            return;
        // Counted before the action runs, because the action may process messages and a further
        // tick must not start it again.
        ++s_shown;
        s_action(*box);
    }
    static inline std::function<void(CWnd&)> s_action;
    static inline int s_shown = 0;
    UINT_PTR m_timer;
};

class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { kx::DeleteFilePath(AgainFile()); }
    void TearDown() override { kx::DeleteFilePath(AgainFile()); }
    static std::string AgainFile() { return GetSysPath(SysPathSetting) + "again.ini"; }
    // The section is the caller's key and the entry name is the check box flag in decimal,
    // 0x02000000 = 33554432. The default of 1 stands for "nothing stored"; a stored 0 silences the
    // box.
    static int StoredAnswer() { return int(GetPrivateProfileInt(kKey, "33554432", 1, AgainFile().c_str())); }
    // Posts the click instead of sending it, so the box closes after the action has returned and
    // not in the middle of it.
    static void Press(CWnd& box, int id) { box.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

TEST_F(MessageBoxTest, ATickedNoticeIsRememberedAndSilencesTheNextCall)
{
    WhenBoxShows tick([](CWnd& box) {
        ASSERT_TRUE(box.GetDlgItem(QMB_ID_CHECK));
        box.GetDlgItem(QMB_ID_CHECK)->SendMessage(BM_SETCHECK, BST_CHECKED);
        Press(box, IDOK);
    });
    // The result combines the check box flag with the button pressed: 0x02000000 + IDOK (1) =
    // 0x02000001.
    EXPECT_EQ(QuorMessageBox(HWND(), "切换到全屏状态后按Esc返回", "提示", kNotifyType, 0, FALSE, kKey), 0x02000001);
    EXPECT_EQ(StoredAnswer(), 0);
    char stored[16] = {};
    // Read once more as text, because the integer read also gives 0 for an entry that is not a
    // number.
    GetPrivateProfileString(kKey, "33554432", "", stored, sizeof(stored), AgainFile().c_str());
    EXPECT_STREQ(stored, "0");

    WhenBoxShows never([](CWnd& box) { Press(box, IDOK); });
    // A silenced question answers IDCANCEL, not the button pressed when the box was ticked, so a
    // caller cannot take it for a new OK.
    EXPECT_EQ(QuorMessageBox(HWND(), "x", "提示", kNotifyType, 0, FALSE, kKey), IDCANCEL);
    EXPECT_EQ(WhenBoxShows::Shown(), 0) << "no window for a silenced question";
}

TEST_F(MessageBoxTest, WithoutKeyTheCheckBoxShowsButTheFileIsNeverTouched)
{
    // This entry would silence the box if a key were passed; with a null key it must be ignored.
    WritePrivateProfileString(kKey, "33554432", "0", AgainFile().c_str());
    WhenBoxShows tick([](CWnd& box) {
        box.GetDlgItem(QMB_ID_CHECK)->SendMessage(BM_SETCHECK, BST_CHECKED);
        Press(box, IDOK);
    });
    EXPECT_EQ(QuorMessageBox(HWND(), "x", "提示", kNotifyType, 0, FALSE, nullptr), 0x02000001);
    EXPECT_EQ(WhenBoxShows::Shown(), 1);
    // The first half shows that the file is not read. Removing it and ticking the box again shows
    // that it is not written either.
    kx::DeleteFilePath(AgainFile());
    WhenBoxShows again([](CWnd& box) {
        box.GetDlgItem(QMB_ID_CHECK)->SendMessage(BM_SETCHECK, BST_CHECKED);
        Press(box, IDOK);
    });
    QuorMessageBox(HWND(), "x", "提示", kNotifyType, 0, FALSE, nullptr);
    EXPECT_FALSE(kx::FileExists(AgainFile()));
}

TEST_F(MessageBoxTest, StopIconWithSystemModalGoesToThePlatformBoxAfterTheFileTest)
{
    // These are the icon bits of the stop and the exclamation box; both must take the same path
    // when combined with MB_SYSTEMMODAL.
    for (UINT icon : {0x10u, 0x30u}) {
        kx::DeleteFilePath(AgainFile());
        int asked = 0;
        // The hook answers in place of the platform's box, so no window opens and no helper is
        // needed to close one.
        KxCommonDialogHookScope hook([&](KxCommonDialogRequest& request) {
            ++asked;
            // The check box flag lies above the low 16 bits and is masked off: for the first icon
            // 0x10 + 0x1000 = 0x1010 remains.
            EXPECT_EQ(request.style & 0xFFFFu, icon | MB_SYSTEMMODAL);
            return IDOK;
        });
        EXPECT_EQ(QuorMessageBox(HWND(), "x", "提示", 0x2000000 | icon | MB_SYSTEMMODAL, 0, FALSE, kKey), IDOK);
        EXPECT_EQ(asked, 1) << icon;
        EXPECT_FALSE(kx::FileExists(AgainFile())) << "nothing written";

        // With a stored 0 the count of platform requests must stay at 1, so the remembered answer
        // is looked up before the platform box is chosen.
        WritePrivateProfileString(kKey, "33554432", "0", AgainFile().c_str());
        EXPECT_EQ(QuorMessageBox(HWND(), "x", "提示", 0x2000000 | icon | MB_SYSTEMMODAL, 0, FALSE, kKey), IDCANCEL);
        EXPECT_EQ(asked, 1) << "the file test comes first";
    }
}

TEST_F(MessageBoxTest, DefaultButtonAndTheButtonsThatIgnoreEscape)
{
    const struct {
        UINT type;
        int expectedDefault;
        bool escapeCloses;
    } cases[] = {
        {MB_OKCANCEL | 0x300, IDOK, true},  // a fourth button of two falls back to the first
        {MB_YESNO | MB_DEFBUTTON2, IDNO, false},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, true},
        {MB_OK, IDOK, false},
    };
    for (const auto& c : cases) {
        int focused = 0;  // the one button styled as default
        bool stillOpen = false;
        WhenBoxShows act([&](CWnd& box) {
            // Walks all standard button ids from IDOK (1) to IDNO (7), skips those the box does
            // not have, and compares the button type held in the low four style bits.
            for (int id = IDOK; id <= IDNO; ++id)
                if (CWnd* button = box.GetDlgItem(id); button && (button->GetStyle() & 0xF) == BS_DEFPUSHBUTTON)
                    focused = id;
            kxtest::PressKey(box.m_hWnd, VK_ESCAPE);
            // Escape has ended this box, so it must not be used any further.
            if (c.escapeCloses)
                return;
            // Without a cancel button the box must survive the close message as well as Escape;
            // Return then presses the default button, so the blocking call can end.
            box.SendMessage(WM_CLOSE);
            stillOpen = ::IsWindow(box.m_hWnd);
            kxtest::PressKey(box.m_hWnd, VK_RETURN);
        });
        const int result = QuorMessageBox(HWND(), "x", "提示", c.type);
        EXPECT_EQ(focused, c.expectedDefault) << std::hex << c.type;
        // Escape yields IDCANCEL where it closes the box. Elsewhere the result is the default
        // button, which proves that Return reached it.
        EXPECT_EQ(result, c.escapeCloses ? IDCANCEL : c.expectedDefault) << std::hex << c.type;
        if (!c.escapeCloses)
            EXPECT_TRUE(stillOpen) << std::hex << c.type;
    }
}

TEST_F(MessageBoxTest, LongTextWrapsAtHalfTheScreenAndTheBoxGrows)
{
    std::string text;
    // Builds 240 characters without a space, so the wrapping cannot depend on word breaks.
    for (int i = 0; i < 120; ++i)
        text += "行情";
    CRect shortBox, longBox;
    for (auto [message, rect] : {std::pair{std::string("短"), &shortBox}, std::pair{text, &longBox}}) {
        WhenBoxShows measure([rect](CWnd& box) {
            // Measures the text control, not the whole box, so icon and buttons do not affect the
            // comparison.
            box.GetDlgItem(QMB_ID_TEXT)->GetWindowRect(rect);
            Press(box, IDOK);
        });
        QuorMessageBox(HWND(), message.c_str(), "提示", MB_OK);
    }
    // On a screen 1920 wide the text wraps at 960 + 50 = 1010, and the control may be at most 1030
    // wide.
    const int wrap = GetSystemMetrics(SM_CXSCREEN) / 2 + 50;
    EXPECT_LE(longBox.Width(), wrap + 12 + 8);
    EXPECT_GT(longBox.Width(), wrap / 2);
    EXPECT_GT(longBox.Height(), 3 * shortBox.Height()) << "several lines";
}

TEST_F(MessageBoxTest, RendersTheNoticeWithItsCheckBox)
{
    std::string path;
    WhenBoxShows capture([&](CWnd& box) {
        const auto canvas = kxtest::CaptureWindow(box.m_hWnd);
        path = kx::GetProgramFolder() + "message-box.png";
        KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png);
        EXPECT_TRUE(box.GetDlgItem(QMB_ID_ICON));
        Press(box, IDOK);
    });
    // The box is not ticked this time, so the result is the plain button without the check box
    // flag.
    EXPECT_EQ(QuorMessageBox(HWND(), "系统将切换到全屏状态，按Esc键可以返回。", "提示", kNotifyType, 0, FALSE, kKey), IDOK);
    EXPECT_TRUE(kx::FileExists(path));
}

TEST_F(MessageBoxTest, TimedBoxClosesItselfOrReportsTheUser)
{
    int answered = -1;
    std::string firstText;
    // Only reads the text and leaves the box open, so it has to close through its own timeout.
    WhenBoxShows read([&](CWnd& box) { box.GetDlgItem(QMB_ID_TEXT)->GetWindowText(firstText); });
    // The 1500 ms are shown as 1 whole second. When the time runs out the given answer IDYES is
    // returned and the last argument is set to 0.
    EXPECT_EQ(TimedMessageBox(32, "系统快速隐藏", "等待", 1500, IDYES, "\n等待时间: %i 秒", HWND(), &answered), IDYES);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(firstText, "系统快速隐藏\n等待时间: 1 秒");

    WhenBoxShows close([](CWnd& box) { Press(box, IDOK); });
    // Here OK is pressed long before the 5 seconds are over, so the result is the user's button
    // and the flag becomes 1.
    EXPECT_EQ(TimedMessageBox(32, "系统快速隐藏", "等待", 5000, IDYES, "\n等待时间: %i 秒", HWND(), &answered), IDOK);
    EXPECT_EQ(answered, 1);
}

}  // namespace
