// The wait dialog: what each stop mode does, the progress reports and the
// details box.
#include "DialogResources.h"
#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "LongJobState.h"
#include "WaitProgressDlg.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using dialogtest::MessageBoxRecorder;

namespace {

class WaitProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LongJobFlag().store(0);
        FormulaCalcState() = kFormulaCalcStopped;
        ActivePageFrameCommand() = [this](UINT command) { commands.push_back(command); };
    }
    void TearDown() override
    {
        if (dialog)
            dialog->DestroyWindow();
        ActivePageFrameCommand() = nullptr;
        LongJobFlag().store(0);
    }

    CWaitProgressDlg* Open(int stopMode, signed char details = 1)
    {
        dialog = new CWaitProgressDlg(&dialog, nullptr, details);
        dialog->m_nStopMode = stopMode;
        return dialog;
    }
    CRect WindowRect() const
    {
        CRect rect;
        dialog->GetWindowRect(&rect);
        return rect;
    }
    CRect ItemRect(UINT id) const
    {
        CRect rect;
        dialog->GetDlgItem(int(id))->GetWindowRect(&rect);
        return rect;
    }
    std::string Details() const
    {
        std::string text;
        dialog->GetDlgItem(IDC_WAIT_DETAILS)->GetWindowText(text);
        return text;
    }

    CWaitProgressDlg* dialog = nullptr;
    std::vector<UINT> commands;
};

TEST_F(WaitProgressTest, StopModesCloseHideOrAskAsTheJobNeeds)
{
    struct Case {
        int mode;
        int32_t jobFlag;
        BOOL noConfirm;
        int answer;
        size_t questions;
        bool closed;
        bool visible;  // when not closed
        std::vector<UINT> commands;
        int32_t jobFlagAfter;
    } cases[] = {
        {kStopLongJob, 0, FALSE, IDYES, 0, true, false, {}, 0},
        {kStopLongJob, 1, FALSE, IDNO, 1, false, true, {}, 1},
        {kStopLongJob, 1, FALSE, IDYES, 1, true, false, {}, 0},
        {kStopPartialCalc, 0, TRUE, IDNO, 0, true, false, {}, 0},
        {kStopPartialCalc, 0, FALSE, IDNO, 1, false, true, {}, 0},
        {kStopPlain, 1, FALSE, IDNO, 0, true, false, {}, 0},  // the destructor clears the flag
        {kStopHideForReuse, 0, FALSE, IDNO, 0, false, false, {}, 0},
        {kStopConnection, 0, FALSE, IDNO, 0, true, false, {kLoginSheetCommand}, 0},
        {2, 0, FALSE, IDNO, 0, true, false, {kLoginSheetCommand}, 0},
    };
    for (const Case& c : cases) {
        commands.clear();
        Open(c.mode);
        dialog->m_bNoConfirm = c.noConfirm;
        LongJobFlag().store(c.jobFlag);
        MessageBoxRecorder boxes(c.answer);
        kxtest::KeyDown(dialog->m_hWnd, VK_ESCAPE);  // the release may find no window
        KxPumpPendingMessages();
        EXPECT_EQ(boxes.texts.size(), c.questions) << c.mode;
        EXPECT_EQ(dialog == nullptr, c.closed) << c.mode;
        if (dialog)
            EXPECT_EQ(dialog->IsWindowVisible() != FALSE, c.visible) << c.mode;
        EXPECT_EQ(commands, c.commands) << c.mode;
        EXPECT_EQ(LongJobFlag().load(), c.jobFlagAfter) << c.mode;
        if (c.questions && c.mode == kStopLongJob)
            EXPECT_EQ(boxes.texts[0], "当前正在处理，是否终止？");
        if (dialog)
            dialog->DestroyWindow();
    }
}

TEST_F(WaitProgressTest, CalculationStopsAreAcknowledged)
{
    for (const int mode : {int(kStopFormulaCalc), int(kStopPartialCalc)}) {
        Open(mode);
        FormulaCalcState() = kFormulaCalcStopAsked;
        MessageBoxRecorder boxes(IDYES);
        dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(dialog, nullptr) << mode;
        EXPECT_EQ(FormulaCalcState().load(), kFormulaCalcStopped) << mode;
    }
}

TEST_F(WaitProgressTest, AHiddenStopButtonRefusesEscape)
{
    Open(kStopPlain);
    dialog->ShowStopButton(FALSE);
    EXPECT_FALSE(dialog->GetDlgItem(IDCANCEL)->IsWindowVisible());
    kxtest::PressKey(dialog->m_hWnd, VK_ESCAPE);
    dialog->SendMessage(WM_CLOSE, 0, 0);
    KxPumpPendingMessages();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsWindowVisible());
}

TEST_F(WaitProgressTest, ReportsMoveTheBarAndAddOneDetailLineEach)
{
    Open(kStopPlain);
    EXPECT_TRUE(dialog->ReportProgress(3, 4, FALSE, "第一步"));
    EXPECT_FLOAT_EQ(dialog->m_progress.m_fPosition, 0.75f);
    EXPECT_TRUE(dialog->ReportProgress(1, 0, FALSE, ""));  // no total: unchanged
    EXPECT_FLOAT_EQ(dialog->m_progress.m_fPosition, 0.75f);
    EXPECT_TRUE(dialog->ReportProgress(4294967295u, 4294967295u, FALSE, nullptr));  // unsigned
    EXPECT_FLOAT_EQ(dialog->m_progress.m_fPosition, 1.0f);
    EXPECT_TRUE(dialog->ReportProgress(2, 4, TRUE, "完成"));
    EXPECT_FLOAT_EQ(dialog->m_progress.m_fPosition, 0.0f);
    // The box is folded away and still collects every line.
    EXPECT_LT(WindowRect().bottom, ItemRect(IDC_WAIT_DETAILS).top);
    EXPECT_EQ(Details(), "第一步\r\n完成\r\n");
    std::string status;
    dialog->GetDlgItemText(IDC_WAIT_STATUS, status);
    EXPECT_EQ(status, "完成");
}

TEST_F(WaitProgressTest, ProgressFromAWorkerThreadLandsOnTheWindowsThread)
{
    Open(kStopPlain);
    std::thread worker([d = dialog] { EXPECT_TRUE(d->SetProgress(0.25f)); });
    worker.join();
    EXPECT_TRUE(KxPumpMessagesUntil([this] { return dialog->m_progress.m_fPosition == 0.25f; }, 5000));
}

// A worker's report neither touches the child windows from its thread nor
// waits for the window's thread: it returns while that thread is busy.
TEST_F(WaitProgressTest, AWorkersReportReturnsAtOnceAndShowsOnTheWindowsThread)
{
    Open(kStopPlain);
    std::atomic<bool> returned{false};
    std::thread worker([d = dialog, &returned] {
        EXPECT_TRUE(d->ReportProgress(3, 4, FALSE, "第一步"));
        EXPECT_TRUE(d->ReportProgress(1, 2, FALSE, "第二步"));
        returned = true;
    });
    for (int i = 0; i < 400 && !returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(returned.load()) << "the worker waited for the busy window thread";
    KxPumpMessagesUntil([&returned] { return returned.load(); }, 5000);
    worker.join();
    EXPECT_TRUE(KxPumpMessagesUntil([this] { return dialog->m_progress.m_fPosition == 0.5f; }, 5000));
    EXPECT_EQ(Details(), "第一步\r\n第二步\r\n");
}

TEST_F(WaitProgressTest, TheDetailsButtonFoldsTheBoxInAndOut)
{
    Open(kStopPlain);
    const CRect button = ItemRect(IDC_WAIT_DETAILS_BUTTON);
    const CRect box = ItemRect(IDC_WAIT_DETAILS);
    EXPECT_EQ(WindowRect().bottom, button.bottom + 10);
    const int top = WindowRect().top;
    dialog->SendMessage(WM_COMMAND, IDC_WAIT_DETAILS_BUTTON, 0);
    EXPECT_EQ(WindowRect().bottom, box.bottom + 5);
    dialog->SendMessage(WM_COMMAND, IDC_WAIT_DETAILS_BUTTON, 0);
    EXPECT_EQ(WindowRect().bottom, box.top - 5);
    EXPECT_EQ(WindowRect().top, top);

    Open(kStopPlain, 0);
    EXPECT_FALSE(dialog->GetDlgItem(IDC_WAIT_DETAILS_BUTTON)->IsWindowVisible());
}

TEST_F(WaitProgressTest, Picture)
{
    Open(kStopLongJob);
    dialog->SetDlgItemText(IDC_WAIT_STATUS, "正在下载日线数据...");
    for (const char* line : {"上证A股 1/5", "深证A股 2/5", "上证指数 3/5"})
        dialog->AddDetailText(line);
    dialog->SetProgress(0.6f);
    dialog->SendMessage(WM_COMMAND, IDC_WAIT_DETAILS_BUTTON, 0);
    const auto picture = dialogtest::SaveWindowPicture(dialog->m_hWnd, "wait-progress.png");
    ASSERT_TRUE(picture);
    // The bar filled to 60 %: its left part differs from the empty right part.
    const CRect bar = kxtest::ChildRectInPicture(dialog->m_hWnd, dialog->GetDlgItem(IDC_WAIT_PROGRESS)->m_hWnd);
    const int y = bar.top + 3;
    const auto at = [&](int percent) { return picture->Pixel(bar.left + bar.Width() * percent / 100, y); };
    const COLORREF empty = at(90);
    EXPECT_NE(at(10), empty);
    EXPECT_NE(at(55), empty);
    EXPECT_EQ(at(65), empty);
    // The detail lines are written in the box below.
    EXPECT_GT(dialogtest::DarkPixelsInChild(*picture, dialog->m_hWnd, dialog->GetDlgItem(IDC_WAIT_DETAILS)->m_hWnd),
              50);
}

// A dialog object that outlives its window, as a holder may see it.
class KeptWaitDialog : public CWaitProgressDlg {
public:
    KeptWaitDialog() : CWaitProgressDlg(nullptr, nullptr, 0) {}

protected:
    void PostNcDestroy() override {}
};

TEST(WaitDialogOpenTest, OnlyALiveWindowCounts)
{
    EXPECT_FALSE(IsWaitDialogOpen(nullptr));
    KeptWaitDialog dialog;
    EXPECT_TRUE(IsWaitDialogOpen(&dialog));
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWaitDialogOpen(&dialog));
}

}  // namespace
