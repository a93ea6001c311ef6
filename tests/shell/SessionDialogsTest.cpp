// The session's own dialogs as the frame's commands open them: the
// disclaimer, the feedback and icon dialogs, the daily tip, the data
// management sheet handing its jobs to the frame, the data download dialog
// on its own thread, the download module's request and the ex-rights reload.
#include "FakeModules.h"
#include "PageTestSupport.h"

#include <DailyTip.h>
#include <DataDownload.h>
#include <DlgBrokerList.h>
#include <DownloadData.h>
#include <ExRightsMode.h>
#include <OutsideModules.h>
#include <SessionDialogs.h>

#include <ModalLoopDriver.h>
#include <RegisteredMessages.h>
#include <SysPath.h>

#include <kxplat/CommCtrl.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/ListBox.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/PropertySheet.h>
#include <kxplat/WinApp.h>

#include <gtest/gtest.h>


namespace sessiondialogstest {

using namespace pagetest;

// A page frame that keeps the data jobs it is handed instead of running them.
class JobRecordingFrame : public CChildFrame {
    DECLARE_DYNCREATE(JobRecordingFrame)
public:
    static inline std::vector<std::pair<WPARAM, DataJobRecord>> jobs;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgDownloadData && (wParam == 4 || wParam == 5)) {
            jobs.emplace_back(wParam, *reinterpret_cast<const DataJobRecord*>(lParam));
            return 0;
        }
        return CChildFrame::WindowProc(message, wParam, lParam);
    }
};
IMPLEMENT_DYNCREATE(JobRecordingFrame, CChildFrame)

std::string CaptionOf(CWnd* window)
{
    std::string caption;
    if (window)
        window->GetWindowText(caption);
    return caption;
}

std::string ItemText(CWnd* dialog, UINT id)
{
    std::string text;
    if (CWnd* item = dialog->GetDlgItem(int(id)))
        item->GetWindowText(text);
    return text;
}

void Click(CWnd* dialog, UINT id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// Acts on the active window once it is the dialog of that caption.
class WhenDialogShows {
public:
    WhenDialogShows(const char* caption, std::function<void(CWnd*)> act)
        : m_driver([caption] { return CaptionOf(CWnd::GetActiveWindow()) == caption; },
                   [act] { act(CWnd::GetActiveWindow()); })
    {
    }
    bool Acted() const { return m_driver.Acted(); }

private:
    kxtest::ModalLoopDriver m_driver;
};

class SessionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = shellpages::OpenPageByType(kPageTypeReport, TRUE);
        ASSERT_NE(page, nullptr);
        JobRecordingFrame::jobs.clear();
    }
    void Command(UINT id) { page->SendMessage(WM_COMMAND, id); }

    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(JobRecordingFrame), RUNTIME_CLASS(CViewCutPage)}}};
    CKxChildFrame* page = nullptr;
};

TEST(FeedbackVersion, TheNameThenTheVersionFromItsFourthCharacter)
{
    const struct {
        const char* line;
        const char* shown;
    } cases[] = {
        {"Quillon(quillon)\tE015.14.06.10", "Quillon(quillon)5.14.06.10"},
        {"Quillon(quillon)\tE01", "Quillon(quillon)"},
        {"no tab at all", "no tab at all"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeedbackVersionText(c.line), c.shown) << c.line;
}

TEST_F(SessionDialogsTest, TheSmallModalDialogsShowTheirCaptionsAndCloseWithOk)
{
    const struct {
        UINT command;
        const char* caption;
    } cases[] = {{28857, "免责声明"}, {30144, "更换图标"}};
    for (const auto& c : cases) {
        bool hadOk = false;
        WhenDialogShows closeIt(c.caption, [&](CWnd* dialog) {
            hadOk = dialog->GetDlgItem(IDOK) != nullptr;
            Click(dialog, IDOK);
        });
        Command(c.command);
        EXPECT_TRUE(closeIt.Acted()) << c.caption;
        EXPECT_TRUE(hadOk) << c.caption;
    }
}

TEST_F(SessionDialogsTest, FeedbackIsKeptInItsFileAndTheUserIsToldWhere)
{
    kx::DeleteFilePath(FeedbackFilePath());
    kx::ReplaceFileAtomically(FeedbackFilePath(), "earlier\r\n");
    std::vector<std::string> boxes;
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        boxes.push_back(request.text);
        return IDOK;
    });
    bool stayed = false;
    std::string version;
    WhenDialogShows write("发送反馈意见", [&](CWnd* dialog) {
        version = ItemText(dialog, IDC_ADVANCE_VERSION);
        dialog->GetDlgItem(IDC_ADVANCE_TEXT)->SetWindowText(" \r\n ");
        Click(dialog, IDOK);
        stayed = CaptionOf(CWnd::GetActiveWindow()) == "发送反馈意见";
        dialog->GetDlgItem(IDC_ADVANCE_TEXT)->SetWindowText("行情刷新很快");
        Click(dialog, IDOK);
    });
    Command(29003);
    ASSERT_TRUE(write.Acted());
    EXPECT_TRUE(stayed) << "a blank text keeps the dialog open";
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "请先填写您的意见和建议。");
    EXPECT_EQ(boxes[1], "反馈意见已保存到 " + FeedbackFilePath() + "，谢谢!");
    std::string kept;
    ASSERT_TRUE(kx::ReadWholeFile(FeedbackFilePath(), kept));
    EXPECT_EQ(kept.rfind("earlier\r\n[", 0), 0u) << "the earlier feedback stays first";
    EXPECT_NE(kept.find("] " + version + "\r\n行情刷新很快\r\n\r\n"), std::string::npos) << kept;
    kx::DeleteFilePath(FeedbackFilePath());
}

// ---------------------------------------------------------------- daily tip
class DailyTipTest : public SessionDialogsTest {
protected:
    void SetUp() override
    {
        SessionDialogsTest::SetUp();
        tips = GetSysPath(SysPathSetting) + "Tips.txt";
    }
    void TearDown() override { kx::DeleteFilePath(tips); }
    int Stored(const char* key, int fallback) { return int(AfxGetApp()->GetProfileInt(kDailyTipSection, key, fallback)); }

    std::string tips;
};

TEST_F(DailyTipTest, EachShowingGoesOnWhereTheLastStoppedAndKeepsTheStartChoice)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically(tips, "第一条\r\n\r\n第二条\r\n第三条\r\n"));
    AfxGetApp()->WriteProfileInt(kDailyTipSection, kDailyTipNextKey, 2);
    AfxGetApp()->WriteProfileInt(kDailyTipSection, kDailyTipAtStartKey, 1);
    std::vector<std::string> shown;
    WhenDialogShows browse("每日提示", [&](CWnd* dialog) {
        shown.push_back(ItemText(dialog, IDC_DAILY_TIP_TEXT));
        kxshelltest::SaveWindowPicture(dialog->m_hWnd, "daily-tip.png");
        Click(dialog, IDC_DAILY_TIP_NEXT);
        shown.push_back(ItemText(dialog, IDC_DAILY_TIP_TEXT));
        dialog->GetDlgItem(IDC_DAILY_TIP_AT_START)->SendMessage(BM_SETCHECK, BST_UNCHECKED);
        Click(dialog, IDOK);
    });
    Command(30230);
    ASSERT_TRUE(browse.Acted());
    EXPECT_EQ(shown, (std::vector<std::string>{"第三条", "第一条"})) << "the empty line is no tip";
    EXPECT_EQ(Stored(kDailyTipNextKey, -1), 1);
    EXPECT_EQ(Stored(kDailyTipAtStartKey, -1), 0);
}

TEST_F(DailyTipTest, WithoutTipsTheDialogShowsNothingAndOffersNoNext)
{
    kx::DeleteFilePath(tips);
    AfxGetApp()->WriteProfileInt(kDailyTipSection, kDailyTipNextKey, 7);
    std::string text = "?";
    bool nextEnabled = true;
    WhenDialogShows look("每日提示", [&](CWnd* dialog) {
        text = ItemText(dialog, IDC_DAILY_TIP_TEXT);
        nextEnabled = dialog->GetDlgItem(IDC_DAILY_TIP_NEXT)->IsWindowEnabled();
        Click(dialog, IDCANCEL);
    });
    Command(30230);
    ASSERT_TRUE(look.Acted());
    EXPECT_EQ(text, "");
    EXPECT_FALSE(nextEnabled);
    EXPECT_EQ(Stored(kDailyTipNextKey, -1), 0);
}

// ---------------------------------------------------------------- data management
TEST_F(SessionDialogsTest, TheDataPagesHandTheirJobsToTheFrame)
{
    std::vector<std::string> pageTitles;
    WhenDialogShows fill("数据管理", [&](CWnd* window) {
        auto* sheet = dynamic_cast<CPropertySheet*>(window);
        ASSERT_NE(sheet, nullptr);
        for (int i = 0; i < sheet->GetPageCount(); ++i)
            pageTitles.push_back(sheet->GetPage(i)->GetTitle());
        CPropertyPage* setup = sheet->GetActivePage();
        setup->SetDlgItemText(IDC_SETUP_PATH, "C:\\data\\finance.fin");
        setup->CheckDlgButton(IDC_SETUP_DAY, BST_UNCHECKED);
        setup->CheckDlgButton(IDC_SETUP_FINANCE, BST_CHECKED);
        Click(setup, IDC_SETUP_START);
        sheet->SetActivePage(1);
        CPropertyPage* build = sheet->GetActivePage();
        build->SetDlgItemText(IDC_BUILD_FIRST_DATE, "20240102");
        build->SetDlgItemText(IDC_BUILD_LAST_DATE, "20240131");
        build->SetDlgItemText(IDC_BUILD_TARGET, "C:\\out\\");
        build->CheckDlgButton(IDC_BUILD_MINUTES, BST_CHECKED);
        Click(build, IDC_BUILD_START);
        kxshelltest::SaveWindowPicture(sheet->m_hWnd, "data-management.png");
        Click(sheet, IDCANCEL);
    });
    Command(30236);
    ASSERT_TRUE(fill.Acted());
    EXPECT_EQ(pageTitles, (std::vector<std::string>{"数据安装", "数据生成"}));
    ASSERT_EQ(JobRecordingFrame::jobs.size(), 2u);
    const auto& [setupMessage, setup] = JobRecordingFrame::jobs[0];
    EXPECT_EQ(setupMessage, 4u);
    EXPECT_EQ(setup.flags, kJobInstall);
    EXPECT_EQ(setup.path, "C:\\data\\finance.fin");
    EXPECT_EQ(setup.options, (std::array<uint8_t, 4>{3, 0, 0, 255}));
    const auto& [buildMessage, build] = JobRecordingFrame::jobs[1];
    EXPECT_EQ(buildMessage, 5u);
    EXPECT_EQ(build.flags, kJobGenerate);
    EXPECT_EQ(build.startDate, 20240102);
    EXPECT_EQ(build.span, 20240131) << "a span past 9999999 is the last date";
    EXPECT_EQ(build.outputPath, "C:\\out\\");
    EXPECT_EQ(build.minuteFlag, 1);
}

TEST_F(SessionDialogsTest, AnIncompleteBuildPageSendsNoJob)
{
    const struct {
        const char* first;
        const char* last;
        const char* target;
    } cases[] = {{"20240131", "20240102", "C:\\out\\"}, {"2024", "20240131", "C:\\out\\"}, {"20240102", "20240131", ""}};
    std::vector<std::string> refusals;
    KxCommonDialogHookScope answer([&](KxCommonDialogRequest& request) {
        refusals.push_back(request.text);
        return IDOK;
    });
    for (const auto& c : cases) {
        CDownloadData sheet("数据管理", page, 1);
        sheet.AddPages();
        ASSERT_TRUE(sheet.Create(page));
        CPropertyPage* build = sheet.GetActivePage();
        build->SetDlgItemText(IDC_BUILD_FIRST_DATE, c.first);
        build->SetDlgItemText(IDC_BUILD_LAST_DATE, c.last);
        build->SetDlgItemText(IDC_BUILD_TARGET, c.target);
        Click(build, IDC_BUILD_START);
        sheet.DestroyWindow();
    }
    EXPECT_EQ(refusals, std::vector<std::string>(std::size(cases), "请填写完整的数据设置!"));
    EXPECT_TRUE(JobRecordingFrame::jobs.empty());
}

// ---------------------------------------------------------------- data download
TEST_F(SessionDialogsTest, TheDownloadDialogRunsItsOwnHostModeConnectionsOnItsThread)
{
    auto* dialog = new CDataDownload;
    ASSERT_TRUE(StartDataDownloadThread(dialog));
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return dialog->m_hWnd && dialog->IsWindowVisible(); }, 5000));
    EXPECT_EQ(CaptionOf(dialog), "数据下载");
    EXPECT_NE(dialog->m_threadId, GetCurrentThreadId());
    EXPECT_TRUE(dialog->Connections().IsHostMode());
    EXPECT_FALSE(GetCommDataManager().IsHostMode()) << "the program's own manager is untouched";
    ASSERT_GE(dialog->Connections().EntryCount(), 1u) << "the quote market always opens";
    EXPECT_EQ(dialog->GetMarketTree().GetCount(), UINT(dialog->Connections().EntryCount()));
    const std::string first = dialog->GetMarketLine(0);
    EXPECT_EQ(first, "沪深行情：未连接") << "no server is set up here";

    Click(dialog, IDCANCEL);  // the thread ends and frees the dialog
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 5000));
}

TEST(DataDownloadStates, EachNotificationKindHasItsText)
{
    const struct {
        int key;
        int kind;
        const char* text;
    } cases[] = {
        {1, 0, "沪深行情：未连接"}, {1, 1, "沪深行情：正在连接..."}, {2, 2, "期货：连接失败"},
        {5, 4, "港股：已连接"},    {6, 8, "外盘：已断开"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDataDownload::MarketStateText(c.key, c.kind), c.text);
}

TEST_F(SessionDialogsTest, TheCommandStartsADownloadThreadThatItsCloseEnds)
{
    Command(30235);
    CWnd* shown = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            shown = CWnd::GetActiveWindow();
            return CaptionOf(shown) == "数据下载";
        },
        5000));
    EXPECT_EQ(DataDownloadThreadsRunning(), 1);
    Click(shown, IDCANCEL);
    EXPECT_TRUE(KxPumpMessagesUntil([] { return DataDownloadThreadsRunning() == 0; }, 5000));
}

// ---------------------------------------------------------------- download module
TEST_F(SessionDialogsTest, TheDownloadRequestGoesToTheModuleAfterItsSiteAndNothingWithoutIt)
{
    ReleaseOutsideModules();
    Command(30265);  // no Download.dll: nothing
    EXPECT_EQ(g_downloadModule, nullptr);
    {
        kxshelltest::FakeModule fake("FakeDownload", "libDownload.so");
        Command(30265);
        Command(30265);
        ReleaseOutsideModules();
        EXPECT_EQ(fake.TakeCalls(), (std::vector<std::string>{"loaded", "OperatorA 资讯站点|资讯|0xa0000|no owner",
                                                              "OperatorA ||0x800000|owner",
                                                              "OperatorA ||0x800000|owner", "unloaded"}));
    }
}

// ---------------------------------------------------------------- ex-rights
class RequestCountingView : public RecordingView {
public:
    int requests = 0;
    void RequestAll() override { ++requests; }
};

TEST(ExRightsModeReload, APageAsksForItsDataAgainAndOtherWindowsAreLeftAlone)
{
    RequestCountingView view;
    ApplyExRightsMode(&view, nullptr, 1);
    ApplyExRightsMode(&view, nullptr, 0);
    EXPECT_EQ(view.requests, 2);
    CWnd plain;
    ApplyExRightsMode(&plain, nullptr, 1);  // not a page: nothing
    ApplyExRightsMode(nullptr, nullptr, 1);
}

}  // namespace sessiondialogstest

namespace sessiondialogstest {

// ---------------------------------------------------------------- broker list
TEST_F(SessionDialogsTest, TheBrokerListIsOneDialogThatClearsItsSlotWhenItGoes)
{
    ASSERT_EQ(CDlgBrokerList::Instance(), nullptr);
    Command(30201);
    CDlgBrokerList* first = CDlgBrokerList::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    first->ShowWindow(SW_HIDE);
    Command(30201);
    EXPECT_EQ(CDlgBrokerList::Instance(), first) << "a second command shows the same dialog";
    EXPECT_TRUE(first->IsWindowVisible());
    first->DestroyWindow();  // the dialog deletes itself
    EXPECT_EQ(CDlgBrokerList::Instance(), nullptr);
}

}  // namespace sessiondialogstest
