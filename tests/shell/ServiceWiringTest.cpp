// What the shell hands the bar and dialog libraries at start-up: the frames'
// bar maps, the active page and its view, the data job's flag and the input
// dialog behind the text prompt.
#include "PageTestSupport.h"

#include <ControlBarFactory.h>
#include <DataJobWorker.h>
#include <DialogResources.h>
#include <DlgPublicInput.h>
#include <DlgToolBars.h>
#include <SharedWindows.h>
#include <WaitProgressDlg.h>

#include <ModalLoopDriver.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

namespace {

using namespace pagetest;

class ServiceWiringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = DYNAMIC_DOWNCAST(CommandFrame, shellpages::OpenPageByType(kPageTypeReport, TRUE));
        ASSERT_NE(frame, nullptr);
        frame->MDIActivate();
        CommandFrame::commands.clear();
    }
    void TearDown() override { StopDataJob(); }

    PageProgram program{{{kPageTypeReport, RUNTIME_CLASS(CommandFrame), RUNTIME_CLASS(RecordingView)}}};
    CommandFrame* frame = nullptr;
};

TEST_F(ServiceWiringTest, ThePageBarsKnowTheirFrameAndPassKeysToItsView)
{
    auto* bar = DYNAMIC_DOWNCAST(CDlgToolBarRight, FindControlBarByID(&frame->ControlBars(), kBarKindRight));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(GetBarMap(bar), &frame->ControlBars());
    auto* view = DYNAMIC_DOWNCAST(RecordingView, frame->GetCurrentView());
    ASSERT_NE(view, nullptr);
    view->received.clear();
    for (UINT message : {WM_CHAR, WM_KEYDOWN}) {
        MSG msg{bar->m_hWnd, message, 'A', 0};
        EXPECT_TRUE(bar->PreTranslateMessage(&msg)) << message;
    }
    EXPECT_EQ(view->Messages(), (std::vector<UINT>{WM_CHAR, WM_KEYDOWN}));

    // Without an information bar its toggle is the page frame's command.
    bar->OnBarCommand(kBarToggleInformation);
    EXPECT_EQ(CommandFrame::commands, std::vector<UINT>{30085});
}

TEST_F(ServiceWiringTest, TheWaitDialogsStopIsTheDataJobsAndItsLoginRequestReachesThePage)
{
    std::vector<std::string> questions;
    KxCommonDialogHookScope answers([&](KxCommonDialogRequest& request) {
        questions.push_back(request.text);
        return IDYES;
    });
    CWaitProgressDlg* dialog = nullptr;
    dialog = new CWaitProgressDlg(&dialog, nullptr, 0);
    dialog->m_nStopMode = kStopLongJob;
    JobContinueFlag().store(1);
    dialog->OnCancel();
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(JobContinueFlag().load(), 0) << "Yes stops the running data job";
    EXPECT_EQ(questions, std::vector<std::string>{"当前正在处理，是否终止？"});

    dialog = new CWaitProgressDlg(&dialog, nullptr, 0);
    dialog->m_nStopMode = kStopConnection;
    dialog->OnCancel();
    EXPECT_EQ(CommandFrame::commands, std::vector<UINT>{kLoginSheetCommand});
}

TEST_F(ServiceWiringTest, TheTextPromptIsTheCommonInputDialog)
{
    std::vector<std::string> refusals;
    KxCommonDialogHookScope boxes([&](KxCommonDialogRequest& request) {
        refusals.push_back(request.text);
        return IDOK;
    });
    const auto answerWith = [&refusals](const char* text) {
        return [&refusals, text] {
            const size_t refusedBefore = refusals.size();
            CWnd* dialog = CWnd::GetActiveWindow();
            dialog->GetDlgItem(IDC_PUBLIC_INPUT_EDIT)->SetWindowText(text);
            dialog->SendMessage(WM_COMMAND, IDOK, 0);
            if (refusals.size() != refusedBefore)  // still open
                dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        };
    };
    const auto inputShows = [] {
        auto* dialog = dynamic_cast<CDlgPublicInput*>(CWnd::GetActiveWindow());
        return dialog && dialog->IsWindowVisible();
    };
    KxPumpPendingMessages();  // a quit left by an earlier test's main window would end the prompt's loop
    const std::vector<std::string> names{"自选一"};
    {
        kxtest::ModalLoopDriver driver(inputShows, answerWith("自选二"));
        EXPECT_EQ(PromptInputText("另存为", "名称：", "", &names), "自选二");
    }
    {
        kxtest::ModalLoopDriver driver(inputShows, answerWith("自选一"));
        EXPECT_EQ(PromptInputText("另存为", "名称：", "", &names), "");
    }
    EXPECT_EQ(refusals, std::vector<std::string>{"该命名已经存在，请重新输入"});
}

}  // namespace
