#include "TrafficTrace.h"

#include "LibraryTime.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace commlet {

namespace {

constexpr int kShortTraceBytes = 13;
constexpr int kFullTraceSwitch = 2;
constexpr int kTraceSwitchLimit = 5;

void WriteAll(int fd, const void* data, size_t length)
{
    [[maybe_unused]] const ssize_t written = ::write(fd, data, length);
}

} // namespace

CTrafficTrace::~CTrafficTrace()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CTrafficTrace::Open()
{
    if (m_fd < 0)
        m_fd = ::open(kx::ResolveNativePath(m_fileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    return m_fd >= 0;
}

void CTrafficTrace::Write(const char* direction, const uint8_t* data, int length, int traceSwitch, TraceContent content)
{
    if (!data || length <= 0 || traceSwitch >= kTraceSwitchLimit || !Open())
        return;
    const SYSTEMTIME now = LibraryNow();
    std::string head = kx::Format("%s: %d-%d : %d : ", direction, now.wYear * 10000 + now.wMonth * 100 + now.wDay,
                                  now.wHour * 10000 + now.wMinute * 100 + now.wSecond, length);
    head.pop_back();
    int shown = 0;
    if (content == TraceContent::Packet)
        shown = traceSwitch == kFullTraceSwitch ? length : std::min(length, kShortTraceBytes);
    static constexpr uint8_t kRecordEnd[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ::lseek(m_fd, 0, SEEK_END);
    WriteAll(m_fd, head.data(), head.size());
    WriteAll(m_fd, data, static_cast<size_t>(shown));
    WriteAll(m_fd, kRecordEnd, sizeof kRecordEnd);
}

void AppendHostDataFile(const std::string& path, const uint8_t* data, size_t length)
{
    const int fd = ::open(kx::ResolveNativePath(path).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    WriteAll(fd, data, length);
    ::close(fd);
}

} // namespace commlet
