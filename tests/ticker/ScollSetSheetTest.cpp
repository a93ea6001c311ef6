/*
 * Opens the real settings sheet in its modal loop and checks that its page shows the ticker
 * settings and changes them at once, so that cancelling the sheet takes nothing back. RunSheet
 * carries the tests: it runs a callback while the page is visible and then cancels.
 */
#include "TickerTestSupport.h"

#include <DynNewsWnd.h>
#include <GuiTestSupport.h>
#include <ModalLoopDriver.h>
#include <ScollSetSheet.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>

#include <gtest/gtest.h>

namespace {

// Above position 0 the interval is 101 minus the position: 101 - 21 = 80 and 101 - 100 = 1.
// Position 0 means stopped. The way back is not exact there, since interval 0 shows as 101 - 51 =
// 50.
TEST(TickerSpeedTest, SliderPositionsAndIntervals)
{
    EXPECT_EQ(TickerIntervalOfPosition(0), 0);
    EXPECT_EQ(TickerIntervalOfPosition(100), 1);
    EXPECT_EQ(TickerIntervalOfPosition(21), 80);
    EXPECT_EQ(TickerSpeedPosition(80), 21);
    EXPECT_EQ(TickerSpeedPosition(0), 50);  // stopped shows as interval 51
}

class ScollSetSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetDynNewsSetting().SetDefaults();
        ASSERT_TRUE(owner.CreateAt(CRect(0, 0, 400, 300)));
    }
    // Runs the sheet; act sees its page once it shows, then the sheet is cancelled.
    void RunSheet(const std::function<void(CScollSetSheet&)>& act)
    {
        CScollSetSheet sheet("设置", &owner);
        // The driver must exist before DoModal, which does not return until the sheet closes.
        kxtest::ModalLoopDriver driver([&] { return sheet.m_page.m_hWnd && sheet.m_page.IsWindowVisible(); },
                                       [&] {
                                           act(sheet);
                                           sheet.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                       });
        sheet.DoModal();
        // Without this check a page that did not show would skip the callback, and its
        // expectations would pass unseen.
        EXPECT_TRUE(driver.Acted());
    }
    // SetPos moves the slider without telling the page, so the message that ends a real drag is
    // sent by hand.
    void ReleaseSliderAt(CSetProperty& page, int position)
    {
        page.m_speed.SetPos(position);
        page.SendMessage(WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), LPARAM(page.m_speed.m_hWnd.id));
    }

    kxtest::LoggingWnd owner;
};

TEST_F(ScollSetSheetTest, PageShowsTheRecordAndPicture)
{
    RunSheet([&](CScollSetSheet& sheet) {
        CSetProperty& page = sheet.m_page;
        // The default interval of 80 gives 101 - 80 = 21.
        EXPECT_EQ(page.m_speed.GetPos(), 21);
        std::string caption;
        page.GetDlgItem(1008)->GetWindowText(caption);
        EXPECT_EQ(caption, "宋体,14");
        EXPECT_EQ(page.IsDlgButtonChecked(1011), 1u);
        // There is no Apply button.
        EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
        const auto canvas = kxtest::CaptureWindow(sheet.m_hWnd);
        const std::string path = kx::GetProgramFolder() + "ticker-settings.png";
        EXPECT_TRUE(KxSavePictureFile(canvas->bitmap, path.c_str(), KxPictureFormat::Png));
    });
}

TEST_F(ScollSetSheetTest, SliderEndsChangeTheIntervalAtOnce)
{
    RunSheet([&](CScollSetSheet& sheet) {
        ReleaseSliderAt(sheet.m_page, 0);
        EXPECT_EQ(GetDynNewsSetting().interval, 0);
        ReleaseSliderAt(sheet.m_page, 100);
        EXPECT_EQ(GetDynNewsSetting().interval, 1);
        ReleaseSliderAt(sheet.m_page, 0);
    });
    // Reopened after stopping: the middle position.
    RunSheet([&](CScollSetSheet& sheet) { EXPECT_EQ(sheet.m_page.m_speed.GetPos(), 50); });
    // Showing position 50 and cancelling must not write 51 back over the stopped state.
    EXPECT_EQ(GetDynNewsSetting().interval, 0);
}

TEST_F(ScollSetSheetTest, ColourChosenBeforeCancelIsKept)
{
    // Answers the colour dialog in place of a user and cancels other kinds. The scope object has
    // to live until the sheet has closed.
    KxCommonDialogHookScope dialogs([](KxCommonDialogRequest& request) {
        if (request.kind != KxCommonDialogKind::Color)
            return IDCANCEL;
        request.color = RGB(10, 20, 30);
        return IDOK;
    });
    RunSheet([&](CScollSetSheet& sheet) {
        CRect swatch;
        sheet.m_page.GetDlgItem(1004)->GetWindowRect(&swatch);
        // The press goes to the page itself, so the swatch's screen rectangle is converted to the
        // page's client coordinates.
        sheet.m_page.ScreenToClient(&swatch);
        sheet.m_page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(swatch.CenterPoint().x, swatch.CenterPoint().y));
        sheet.m_page.SendMessage(WM_COMMAND, 1012, 0);
    });
    EXPECT_EQ(GetDynNewsSetting().backColor, RGB(10, 20, 30));
    EXPECT_EQ(GetDynNewsSetting().singleClickOpens, 0);
}

}  // namespace
