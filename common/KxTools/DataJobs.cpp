#include "DataJobs.h"

#include "RegisteredMessages.h"

#include <kxplat/Messages.h>

namespace {
HWND g_progressWindow = nullptr;
}

void SetJobProgressWindow(HWND window) { g_progressWindow = window; }
HWND GetJobProgressWindow() { return g_progressWindow; }

JobRunFlag* SendJobProgress(int32_t kind, int32_t total, int32_t position, const std::string& text)
{
    if (!g_progressWindow)
        return nullptr;
    DataJobProgress progress{kind, total, position, text, 2};
    const LRESULT result =
        SendMessage(g_progressWindow, g_msgDownloadData, 2, reinterpret_cast<LPARAM>(&progress));
    return kind == kProgressStart ? reinterpret_cast<JobRunFlag*>(result) : nullptr;
}

void SendJobLog(const std::string& log)
{
    TextNotice notice{0, log};
    if (g_progressWindow)
        SendMessage(g_progressWindow, g_msgDownloadData, 8, reinterpret_cast<LPARAM>(&notice));
}
