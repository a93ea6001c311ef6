// The information bar: its tabs from the fixed pages and the profile, the
// split view's pages, and tabs switched by clicks.
#include "ShellTestSupport.h"

#include <BarServices.h>
#include <ControlBarFactory.h>
#include <InfoBar.h>
#include <InfoTreeDisp.h>
#include <KxHtmlView.h>
#include <ViewInfo.h>

#include <ChildFrame.h>
#include <KxDocTemplate.h>
#include <ShellIds.h>

#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Picture.h>
#include <kxplat/ScreenCapture.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>

#include "GuiTestSupport.h"

namespace {

// Builds the information bar inside a running program, with the tabs' profile section written
// beforehand. Each test gets a new program, a new bar and its split view.
class InfoBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClientStartupForTests();
        // The start-up services are global, so the current ones are kept here and put back in
        // TearDown once the program has ended.
        m_saved = CurrentStartupServices();
        CurrentStartupServices() = kxshelltest::RecordingStartupServices(m_record);
        m_program = std::make_unique<kxshelltest::ProgramUnderTest>([](CKxControlApp& app) {
            app.GetDocManager().AddDocTemplate(new CKxMultiDocTemplate(kInfoTreePageType, IDR_MENU_REPORT,
                                                                       RUNTIME_CLASS(CKxDoc), RUNTIME_CLASS(CChildFrame),
                                                                       RUNTIME_CLASS(CInfoTreeDisp)));
        });
        CWinApp* app = AfxGetApp();
        // A fresh program folder has no settings folder for the profile yet.
        kx::CreateFolderChain(kx::GetProgramFolder() + "Setting\\");
        // A null key removes the whole section, so tabs written by an earlier run cannot add to
        // the expected three.
        app->WriteProfileString("InfoTabPage", nullptr, nullptr);
        // Of the two entries only this one becomes a tab, named after its first part 研究报告. The
        // entry 其他 below, with 2 in its second part and no %s in its address, makes none.
        app->WriteProfileString("InfoTabPage", "研报", "研究报告;3;http://127.0.0.1:1/%s.htm");
        app->WriteProfileString("InfoTabPage", "其他", "其他;2;http://127.0.0.1:1/x.htm");
        // The services and the profile entries must be in place before the bar is created, since
        // the tabs are already expected when SetUp ends.
        ConnectInfoTreeServices();
        auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        ASSERT_NE(main, nullptr);
        bar = dynamic_cast<CDialogBarBaseEx*>(CreateDialogToolBar(&bars, main, nullptr, kBarKindInformation));
        ASSERT_NE(bar, nullptr);
        split = bar->GetSplitView();
        ASSERT_NE(split, nullptr);
    }
    void TearDown() override
    {
        // The bar goes first, while the program and its main window still exist. After this call
        // bar and split no longer point at anything usable.
        RemoveControlBarFromMap(&bars, kBarKindInformation, true);
        AfxGetApp()->WriteProfileString("InfoTabPage", nullptr, nullptr);
        m_program.reset();
        CurrentStartupServices() = m_saved;
    }
    // Reads the tab texts from left to right, so one comparison checks number, order and naming.
    std::vector<std::string> TabTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < split->GetTabCount(); ++i)
            texts.push_back(split->GetTabText(i));
        return texts;
    }

    // The map through which the bar is created and removed; bar and split are plain pointers that
    // the fixture does not delete.
    ControlBarMap bars;
    CDialogBarBaseEx* bar = nullptr;
    CQuorSplitViewInfo* split = nullptr;
    kxshelltest::StartupRecord m_record;
    StartupServices m_saved;
    std::unique_ptr<kxshelltest::ProgramUnderTest> m_program;
};

TEST_F(InfoBar, FixedPagesThenConfiguredBrowserPages)
{
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"信息地雷", "分类资料", "研究报告"}));
    EXPECT_EQ(split->GetCurrentTab(), 0);
    // Gives null for a tab whose view is not an information page, so the checks can tell page tabs
    // from others.
    const auto pageOf = [this](int index) { return dynamic_cast<CViewInfo*>(split->GetTabView(index)); };
    ASSERT_NE(pageOf(0), nullptr);
    EXPECT_EQ(pageOf(0)->GetPageItem()->value0, 80);
    EXPECT_EQ(pageOf(0)->GetPageItem()->value1, 101);
    EXPECT_EQ(pageOf(1)->GetPageItem()->value1, 96);
    EXPECT_EQ(pageOf(2)->GetPageItem()->value1, kInfoBrowserSubPage);

    // A page needs both a view class and a title. Each descriptor lacks one of them, AddPage
    // returns null for both, and the tab count stays 3.
    InfoTabPageDescriptor classless;
    classless.title = "无类";
    EXPECT_EQ(split->AddPage(classless, TRUE), nullptr);
    InfoTabPageDescriptor untitled;
    untitled.viewClass = RUNTIME_CLASS(CViewInfo);
    EXPECT_EQ(split->AddPage(untitled, TRUE), nullptr);
    EXPECT_EQ(split->GetTabCount(), 3);

    // A tab without a page view only becomes the active tab.
    CWnd* web = split->CreateTabView(RUNTIME_CLASS(CKxHtmlView), "网页", TRUE);
    ASSERT_NE(web, nullptr);
    // A copy, not the pointer: the comparison after the switch needs the item as it was before.
    // The new tab has index 3 because three tabs stood before it.
    const PageItem before = *split->GetPageItem();
    split->OnTabChosen(3);
    EXPECT_EQ(split->GetCurrentTab(), 3);
    EXPECT_EQ(std::memcmp(&before, split->GetPageItem(), sizeof before), 0);
}

// The split view's own strip: a tab per page, the list and configure
// buttons, and a click on a tab shows its page.
TEST_F(InfoBar, TabsSwitchByClicksOnTheSplitViewsStrip)
{
    // The strip's item rectangles and the page's place depend on the layout, so the bar gets a
    // fixed size and is laid out before anything is measured.
    bar->SetWindowPos(nullptr, 0, 0, 360, 300, SWP_NOZORDER);
    bar->LayoutChildren();
    CQuorCoolTab* strip = split->GetTabStrip();
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->GetItemCount(), 3);
    EXPECT_EQ(strip->GetItem(2)->Text, "研究报告");
    EXPECT_NE(strip->GetButton(kTabMenuButtonId), nullptr) << "no list button";
    EXPECT_NE(strip->GetButton(kTabSettingButtonId), nullptr) << "no configure button";
    // The page's rectangle comes in screen coordinates and must be turned into the split view's
    // own before its top can be compared with the strip's height.
    CRect page;
    split->GetTabView(0)->GetWindowRect(&page);
    split->ScreenToClient(&page);
    EXPECT_EQ(page.top, strip->GetBarSize()) << "the page lies below the strip";

    // Tab 0 is current at the start, so in the order 1, 2, 0 each click changes the tab. Ending on
    // 0 also leaves tab 1 inactive for the colour check below.
    for (const int index : {1, 2, 0}) {
        // Painting and pending messages are finished before the item's rectangle is read for the
        // click.
        split->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        KxPumpPendingMessages();
        kxtest::Click(strip->GetSafeHwnd(), CRect(strip->GetItem(index)->Rect).CenterPoint());
        KxPumpPendingMessages();
        EXPECT_EQ(split->GetCurrentTab(), index);
        EXPECT_EQ(strip->GetCurSel(), index);
    }
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    KxPumpPendingMessages();
    // The light texts of the inactive tabs stand on the strip's dark ground.
    const std::unique_ptr<kxtest::TestCanvas> drawn = kxtest::CaptureWindow(strip->GetSafeHwnd());
    const CRect inactive(strip->GetItem(1)->Rect);
    // Not one pure white pixel is allowed in the inactive tab, while the dark ground must cover
    // more than half of its area; the rest is left for text and edges.
    EXPECT_EQ(drawn->CountColor(inactive, RGB(255, 255, 255)), 0) << "white ground behind a light text";
    EXPECT_GT(drawn->CountColor(inactive, RGB(0x48, 0x48, 0x48)), inactive.Width() * inactive.Height() / 2);
    CBitmap shot;
    // Attach hands the captured bitmap to shot, which frees it when the test ends.
    ASSERT_TRUE(shot.Attach(KxCaptureWindow(bar->GetSafeHwnd())));
    const std::string picture = kx::GetProgramFolder() + "info-bar.png";
    EXPECT_TRUE(KxSavePictureFile(shot, picture.c_str(), KxPictureFormat::Png));
}

}  // namespace
