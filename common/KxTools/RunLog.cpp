/*
 * Appends time-stamped lines to a log that several threads and processes may write to. WriteRunLog
 * builds the whole line first, then opens, locks, trims and writes; leaving the function closes
 * the descriptor, which also releases the lock. A file that cannot be opened or locked drops the
 * entry silently.
 */
#include "RunLog.h"

#include "SysPath.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An open descriptor that closes itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copying is barred because two owners would close the same descriptor number twice, the
    // second time perhaps another file's.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

RunLogClock g_clock = nullptr;

std::string TimeStamp()
{
    SYSTEMTIME t{};
    if (g_clock)
        t = g_clock();
    else
        GetLocalTime(&t);
    return kx::Format("%04d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

}  // namespace

const std::string& GetRunLogPath()
{
    // Composed at the first call and kept for the life of the process.
    static const std::string path = GetSysPath(SysPathSetting) + "runlog.dat";
    return path;
}

void SetRunLogClock(RunLogClock clock) { g_clock = clock; }

void WriteRunLog(const std::string& text)
{
    const std::string line = TimeStamp() + "\t" + text + "\r\n";
    // O_APPEND puts the write at the current end, also after the file was emptied, so no seek is
    // needed.
    const FileDescriptor file(::open(kx::ResolveNativePath(GetRunLogPath()).c_str(),
                                     O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (file.get() < 0)
        return;
    // The lock is taken per open file, so it orders threads of this module,
    // the other modules of the process (each has its own copy of this code)
    // and other processes alike.
    if (::flock(file.get(), LOCK_EX) != 0)
        return;
    // Checked under the lock, so one writer cannot wipe a line another has just added to the
    // emptied file. A size of 10485761 empties it.
    struct stat status{};
    if (::fstat(file.get(), &status) == 0 && status.st_size > kRunLogLimit && ::ftruncate(file.get(), 0) != 0)
        return;
    [[maybe_unused]] const ssize_t written = ::write(file.get(), line.data(), line.size());
}

std::string FormatErrorReport(const char* module, const char* file, int line, const std::string& description)
{
    return kx::Format("模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", module, file, line, description.c_str());
}

void ReportError(const char* module, const char* file, int line, const std::string& description)
{
    WriteRunLog(FormatErrorReport(module, file, line, description));
}

std::string FormatFileError(const std::string& fileName, int cause, int osError)
{
    return kx::Format("File:%s, cause:%d, Oserror:%d", fileName.c_str(), cause, osError);
}
