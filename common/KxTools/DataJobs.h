// The job record of the data management sheet and the progress protocol of
// its jobs: progress records sent with "QUOR_DOWNLOADDATA_MSG" (wParam 2) to
// the sheet's progress window, and the job's log text (wParam 8).
#pragma once

#include <kxplat/Types.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

enum DataJobFlags : int16_t {
    kJobInstall = 0x0008,
    kJobGenerate = 0x0800,
    kJobHandOver = 0x0010,  // set by the starter until the worker copied the record
    kJobSeveralFiles = 0x2000,
    kJobFinanceStatement = static_cast<int16_t>(0x8000),
};

struct DataJobRecord {
    int16_t flags = 0;
    HWND progressWindow = nullptr;
    std::string path;  // install: the package file or folder
    // generate
    int32_t startDate = 0;  // YYYYMMDD
    int32_t span = 0;       // 0 collect, 1..9999999 days, above: end date
    std::string outputPath;
    int32_t unused = 0;
    int32_t minuteFlag = 0;
    // install: the kind index first; the fourth byte is 255 unless set
    std::array<uint8_t, 4> options{0, 0, 0, 255};
    std::array<int32_t, 2> optionValues{};
    std::vector<std::string> files;  // file-list job
};

// The hand-over bit is polled by the starter while the worker clears it.
inline bool IsJobHandOverPending(DataJobRecord& job)
{
    return std::atomic_ref<int16_t>(job.flags).load(std::memory_order_acquire) & kJobHandOver;
}
inline void SetJobHandOver(DataJobRecord& job)
{
    std::atomic_ref<int16_t>(job.flags).fetch_or(kJobHandOver, std::memory_order_release);
}
inline void ClearJobHandOver(DataJobRecord& job)
{
    std::atomic_ref<int16_t>(job.flags).fetch_and(int16_t(~kJobHandOver), std::memory_order_release);
}

enum DataJobProgressKind : int32_t {
    kProgressStart = 0,
    kProgressEnd = 2,
    kProgressStep = 5,
    kProgressStoppedOnError = 7,
    kProgressFileFailed = 8,
};

// The keep-running flag a job polls from its worker while the GUI thread
// clears it to stop the job: 1 runs on, 0 stops.
using JobRunFlag = std::atomic<int32_t>;

struct DataJobProgress {
    int32_t kind = 0;
    int32_t total = 0;
    int32_t position = 0;
    std::string text;
    int16_t tag = 2;
};

// A text for the prompt window of the page frame ("QUOR_DOWNLOADDATA_MSG" wParam 8).
struct TextNotice {
    int32_t code = 0;
    std::string text;
};

// The window that receives progress; survives between jobs until an error.
void SetJobProgressWindow(HWND window);
HWND GetJobProgressWindow();
// Sends one record to the progress window; for kind 0 the window's answer,
// the address of its keep-running flag (null without one).
JobRunFlag* SendJobProgress(int32_t kind, int32_t total, int32_t position, const std::string& text = {});
void SendJobLog(const std::string& log);
