// The page frame's data jobs: "QUOR_DOWNLOADDATA_MSG" starts a job on a
// worker thread of its own, the job reports its progress with the same
// message, and a wait dialog shows it. One job runs at a time.
#pragma once

#include <DataJobs.h>

#include <atomic>
#include <cstdint>

class CWaitProgressDlg;

using JobProgress = DataJobProgress;

enum JobProgressCode : int32_t {
    kJobStarted = 0,
    kJobRunning = 1,
    kJobEnded = 2,
    kJobProgressA = 4,
    kJobProgressB = 5,
    kJobUpdateReady = 9,
};

// 1 while a job may run on; 0 asks it to stop and means that none runs. The
// job runner polls it through the address code 0 answers.
JobRunFlag& JobContinueFlag();
JobRunFlag* JobContinueFlagAddress();
void StopDataJob();

// The wait dialog of the running job, null when none.
CWaitProgressDlg* DataJobProgressDialog();

// The worker: copies the job, clears its hand-over bit and runs it.
UINT DataJobThreadProc(void* job);
