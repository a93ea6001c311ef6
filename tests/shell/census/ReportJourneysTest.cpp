// The analysis reports and the right-hand panel through the program's own
// start-up against the synthetic market: what a user reaches from the menus
// and keys, with nothing of the program replaced.
#include "MarketProgram.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageInfo.h>
#include <QuorMainRequests.h>

#include <CutRCost.h>
#include <DlgDisplayFields.h>
#include <GridReportAnalysisBase.h>
#include <KxBaseView.h>
#include <KxGridTable.h>
#include <ModalLoopDriver.h>
#include <MoveCost.h>
#include <QuorMessageBox.h>
#include <RegisteredMessages.h>
#include <ServerSession.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* TableOf(CViewCutPage* page)
{
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

class ReportJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    // The menu command as the user chooses it from the main window's menu bar.
    void Choose(UINT command)
    {
        program.Program().Main()->SendMessage(WM_COMMAND, command);
        KxPumpMessagesFor(300);
    }

    // The user ticked "下次不再提示!" on the ranking reports' history-data notices.
    static void SilenceHistoryNotices()
    {
        const std::string again = GetSysPath(SysPathSetting) + "again.ini";
        const std::string entry = std::to_string(QMB_CHECK_NOTIFY);
        for (const char* key : {"指标排序报价分析", "强弱排序报价分析", "阶段排序报价分析"})
            WritePrivateProfileString(key, entry.c_str(), "0", again.c_str());
    }

    kxshelltest::MarketProgram program;
};

// The text of a caption of the report page's tool bar.
std::string BarCaption(UINT id)
{
    auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
    CViewBar* bar = view ? view->GetToolBar() : nullptr;
    CWnd* item = bar && bar->Window() ? bar->Window()->GetDlgItem(int(id)) : nullptr;
    std::string text;
    if (item)
        item->GetWindowText(text);
    return text;
}

TEST_F(ReportJourney, EveryAnalysisReportRowShowsItsReport)
{
    SilenceHistoryNotices();
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    for (UINT command : {30080u, 30106u, 30107u, 30123u, 30124u, 30125u, 30126u}) {
        Choose(command);
        EXPECT_NE(TableOf(ActiveCutPage()), nullptr) << "command " << command << " shows no report table";
        // The strength report runs at once over its range and period; the
        // others wait for their indicator, interval or blocks.
        if (command == 30107) {
            auto* view = dynamic_cast<CKxBaseView*>(ActiveCutPage());
            CViewBar* bar = view ? view->GetToolBar() : nullptr;
            EXPECT_TRUE(bar && bar->Window()->IsWindowVisible()) << "the tool bar is hidden";
            EXPECT_EQ(BarCaption(kBarRangeCaption), "股票:上证A股,深证A股");
            EXPECT_EQ(BarCaption(kBarPeriodCaption).rfind("时间：", 0), 0u) << BarCaption(kBarPeriodCaption);
        }
    }
    // The synthetic market serves no hot-block definitions (UsrDefHot.def),
    // which the block report says.
    for (const std::string& box : boxes)
        if (box.find("没有板块定义文件") == std::string::npos)
            ADD_FAILURE() << "a message: " << box;
}

// A start page arriving while a ranking report's page is built (a login of
// another server, say) closes that page; the page must not be used after.
TEST_F(ReportJourney, AStartPageArrivingWhileAReportPageIsBuiltClosesItSafely)
{
    StartPageAwaitsMarkets() = true;
    program.Program().Main()->PostMessage(g_msgGetQuorMain, g_msgGetQuorMain + kQuorMainPageMenu, 0);
    Choose(30080);
    EXPECT_FALSE(StartPageAwaitsMarkets());
    EXPECT_EQ(GetActiveChildFrame(nullptr)->GetPageType(), kPageTypeReport) << "the start page is in front";
    SilenceHistoryNotices();
    Choose(30080);
    EXPECT_NE(TableOf(ActiveCutPage()), nullptr);
}

// The page frame's field commands open the display-fields dialog: the
// ranking menu's items (27220) and the star field's axes (29442).
TEST_F(ReportJourney, TheFieldCommandsOpenTheDisplayFieldsDialog)
{
    for (UINT command : {27220u, 29442u}) {
        const auto dialog = [] { return dynamic_cast<CDlgDisplayFields*>(CWnd::GetActiveWindow()); };
        bool shown = false;
        kxtest::ModalLoopDriver close([&] { return dialog() != nullptr; },
                                      [&] {
                                          shown = true;
                                          dialog()->SendMessage(WM_COMMAND, IDCANCEL);
                                      });
        program.StartPage()->SendMessage(WM_COMMAND, command);
        EXPECT_TRUE(shown) << "command " << command;
    }
}

// The cost distribution's level colours follow the display settings once the
// program has started: the start-up installs the recolouring.
TEST_F(ReportJourney, TheStartUpInstallsTheCostLevelColouring)
{
    const LevelColorsBuilder installed = SetLevelColorsBuilder(nullptr);
    SetLevelColorsBuilder(installed);
    EXPECT_EQ(installed, &InitLevelColors);
}

}  // namespace
