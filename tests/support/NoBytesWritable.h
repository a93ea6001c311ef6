#pragma once
// While alive, no file of this process can grow by a byte (as on a full disk;
// unlike a folder's mode, this holds for root too). Writes fail with EFBIG
// instead of raising SIGXFSZ.
#include <sys/resource.h>

#include <csignal>

namespace kxtest {

class NoBytesWritable {
public:
    NoBytesWritable() : m_oldHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoBytesWritable()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    NoBytesWritable(const NoBytesWritable&) = delete;
    NoBytesWritable& operator=(const NoBytesWritable&) = delete;

private:
    void (*m_oldHandler)(int);
    rlimit m_saved{};
};

}  // namespace kxtest
