/*
 * Runs data jobs on a worker thread and shows their progress in the frame. StartDataJob passes the
 * caller's record to DataJobThreadProc and waits until the thread has copied what it needs.
 * Progress comes back as messages to OnDownloadDataMsg, which drives one shared wait dialog. A
 * shared continue flag links the two sides: it is raised when a job reports its start and cleared
 * by StopDataJob.
 */
#include "DataJobWorker.h"

#include "KxChildFrame.h"
#include "PromptWnd.h"

#include <DataJobRunner.h>
#include <LocalSessionHandle.h>
#include <RunLog.h>
#include <WaitProgressDlg.h>

#include <kxplat/MessageBox.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>

#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

namespace {

constexpr WPARAM kJobProgressMessage = 2;
constexpr WPARAM kInstallJobMessage = 4;
constexpr WPARAM kBuildJobMessage = 5;
constexpr WPARAM kJobTextMessage = 8;
constexpr WPARAM kUpdateInstallMessage = 9;
constexpr WPARAM kFileListJobMessage = 10;
constexpr UINT kUpdateInstallCommand = 30226;
constexpr int kAnimatedShow = 5;

// Non-zero makes StartDataJob treat a job as running. It is reached from the worker and the frame,
// hence the load and store calls.
JobRunFlag g_jobContinueFlag{0};

// The dialog deletes itself when its window goes and clears this slot.
CWaitProgressDlg* g_progressDialog = nullptr;

void DestroyProgressDialog()
{
    if (IsWaitDialogOpen(g_progressDialog))
        g_progressDialog->DestroyWindow();
}

void SetProgressStatus(const std::string& text)
{
    // Callers must have checked that the dialog is open; the pointer itself is not tested here.
    if (g_progressDialog->m_status.m_hWnd)
        g_progressDialog->m_status.SetWindowText(text.c_str());
}

// The record the runner gets for one file of a job.
DataJobRecord SingleFileJob(const DataJobRecord& job, const std::string& path)
{
    DataJobRecord copy;
    // The hand-over mark concerns the caller's record only, so the copy is made without it.
    copy.flags = static_cast<int16_t>(job.flags & ~kJobHandOver);
    copy.progressWindow = job.progressWindow;
    copy.path = path;
    copy.options = job.options;
    copy.optionValues = job.optionValues;
    return copy;
}

DataJobRecord BuildJob(const DataJobRecord& job)
{
    DataJobRecord copy;
    copy.flags = static_cast<int16_t>(job.flags & ~kJobHandOver);
    copy.progressWindow = job.progressWindow;
    copy.startDate = job.startDate;
    copy.span = job.span;
    copy.outputPath = job.outputPath;
    copy.unused = job.unused;
    copy.minuteFlag = job.minuteFlag;
    return copy;
}

LRESULT ReportJobProgress(const JobProgress* progress)
{
    switch (progress->kind) {
    case kJobStarted:
        // A dialog still open from an earlier job is used again.
        if (!IsWaitDialogOpen(g_progressDialog)) {
            // It shows itself once the first progress arrives.
            g_progressDialog = new CWaitProgressDlg(&g_progressDialog, nullptr, 0);
            if (IsWaitDialogOpen(g_progressDialog))
                g_progressDialog->ShowWindow(SW_HIDE);
        }
        if (IsWaitDialogOpen(g_progressDialog)) {
            SetProgressStatus("准备...");
            g_progressDialog->m_nStopMode = kStopLongJob;
        }
        JobContinueFlag().store(1);
        // The address travels back as the message result, giving the runner the same flag that
        // StopDataJob clears.
        return reinterpret_cast<LRESULT>(JobContinueFlagAddress());
    case kJobRunning:
        if (IsWaitDialogOpen(g_progressDialog))
            SetProgressStatus("进行中...");
        break;
    case kJobEnded:
        DestroyProgressDialog();
        break;
    case kJobProgressA:
    case kJobProgressB: {
        const auto total = static_cast<uint32_t>(progress->total);
        const auto done = static_cast<uint32_t>(progress->position);
        // A total of 0 gives 0 instead of a division by zero; 25 of 200 gives 0.125.
        const float ratio = total ? float(done) / float(total) : 0.0f;
        if (!IsWaitDialogOpen(g_progressDialog))
            break;
        if (!g_progressDialog->IsWindowVisible())
            g_progressDialog->AnimateShowWindow(kAnimatedShow);
        SetProgressStatus(kx::Format("进行中: %i / %i", int(done), int(total)));
        g_progressDialog->SetProgress(ratio);
        break;
    }
    case kJobUpdateReady:
        // Downloaded programs are never started: the installation updates them.
        WriteRunLog("升级文件已下载,程序需由安装程序升级");
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

JobRunFlag& JobContinueFlag() { return g_jobContinueFlag; }
JobRunFlag* JobContinueFlagAddress() { return &g_jobContinueFlag; }
void StopDataJob() { JobContinueFlag().store(0); }

CWaitProgressDlg* DataJobProgressDialog() { return g_progressDialog; }

// The record belongs to the waiting caller and may be gone once ClearJobHandOver has run. Each
// branch therefore copies what it needs first, clears the mark, and only then runs the job. The
// early return clears it too, or the caller would wait forever.
UINT DataJobThreadProc(void* argument)
{
    auto& job = *static_cast<DataJobRecord*>(argument);
    if (LocalSessionHandle() == 0) {
        ClearJobHandOver(job);
        return 0;
    }
    // The runner keeps the window it reported to first; the owner of an
    // earlier job may have closed since.
    SetJobProgressWindow(job.progressWindow);
    // The flags are tested in this order, so an install flag wins over the others.
    if (job.flags & kJobInstall) {
        const DataJobRecord copy = SingleFileJob(job, kx::Format("%s", job.path.c_str()));
        ClearJobHandOver(job);
        RunDataJob(&copy);
    } else if (job.flags & kJobSeveralFiles) {
        // A full copy of the list, since the loop runs long after the caller has been released.
        const std::vector<std::string> files = job.files;
        DataJobRecord each;
        each.flags = kJobInstall;
        each.progressWindow = job.progressWindow;
        each.options = {0, 0, 0, 0};
        ClearJobHandOver(job);
        // A stop ends the whole list, not only the file being installed.
        for (const std::string& file : files) {
            each.path = file;
            if (!RunDataJob(&each))
                break;
        }
    } else if (job.flags & kJobGenerate) {
        DataJobRecord copy = BuildJob(job);
        copy.outputPath = kx::Format("%s", job.outputPath.c_str());
        ClearJobHandOver(job);
        RunDataJob(&copy);
    } else {
        ClearJobHandOver(job);
        RunDataJob(nullptr);
    }
    return 0;
}

void CKxChildFrame::StartDataJob(DataJobRecord* job)
{
    if (!job)
        return;
    // Answering yes only asks the running job to stop. The new job is not started in either case
    // and has to be requested again.
    if (JobContinueFlag().load() != 0) {
        CWnd* main = AfxGetMainWnd();
        const int answer = MessageBox(main ? main->m_hWnd : m_hWnd, "当前正在处理...，是否终止？", "提示：",
                                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        if (answer == IDYES)
            StopDataJob();
        return;
    }
    // Must be set before the thread starts; otherwise the wait below could end before the record
    // has been copied.
    SetJobHandOver(*job);
    if (!::IsWindow(job->progressWindow))
        job->progressWindow = m_hWnd;
    try {
        std::thread(DataJobThreadProc, job).detach();
    } catch (const std::system_error&) {
        // No thread exists to clear the mark, so waiting for it would never end.
        return;
    }
    // This wait handles no messages. The worker has to clear the mark before it runs the job,
    // because a message sent to this thread earlier would leave both sides waiting.
    while (IsJobHandOverPending(*job))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LRESULT CKxChildFrame::OnDownloadDataMsg(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kJobProgressMessage:
        // The result must be passed through, as it carries the flag's address when a job starts.
        return lParam ? ReportJobProgress(reinterpret_cast<const JobProgress*>(lParam)) : 0;
    case kInstallJobMessage:
    case kBuildJobMessage:
        StartDataJob(reinterpret_cast<DataJobRecord*>(lParam));
        return 0;
    case kJobTextMessage:
        if (lParam)
            ShowPromptText(0, reinterpret_cast<const TextNotice*>(lParam)->text);
        return 0;
    case kUpdateInstallMessage:
        SendMessage(WM_COMMAND, kUpdateInstallCommand, 0);
        return 1;
    case kFileListJobMessage:
        if (auto* job = reinterpret_cast<DataJobRecord*>(lParam)) {
            // Replaces whatever flags the sender set, so the thread takes the file-list branch. It
            // has to come before StartDataJob, which adds the hand-over mark to the same field.
            job->flags = kJobSeveralFiles;
            if (!job->progressWindow)
                job->progressWindow = m_hWnd;
            StartDataJob(job);
        }
        return 0;
    default:
        return 0;
    }
}
