#include "RunLog.h"

#include "SysPath.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <ctime>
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
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Local time; a time that cannot be converted prints 0 for the date and -1
// for the time of day.
std::string TimeStamp()
{
    const time_t now = std::time(nullptr);
    std::tm t{};
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    if (localtime_r(&now, &t)) {
        year = t.tm_year + 1900;
        month = t.tm_mon + 1;
        day = t.tm_mday;
        hour = t.tm_hour;
        minute = t.tm_min;
        second = t.tm_sec;
    }
    return kx::Format("%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
}

}  // namespace

const std::string& GetRunLogPath()
{
    static const std::string path = GetSysPath(SysPathSetting) + "runlog.dat";
    return path;
}

void WriteRunLog(const std::string& text)
{
    const std::string line = TimeStamp() + "\t" + text + "\r\n";
    const FileDescriptor file(::open(kx::ResolveNativePath(GetRunLogPath()).c_str(),
                                     O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (file.get() < 0)
        return;
    // The lock is taken per open file, so it orders threads of this module,
    // the other modules of the process (each has its own copy of this code)
    // and other processes alike.
    if (::flock(file.get(), LOCK_EX) != 0)
        return;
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
