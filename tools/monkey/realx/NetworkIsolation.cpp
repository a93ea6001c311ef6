/*
 * Moves the calling process into a new network namespace and brings its loopback up.
 * IsolateNetwork() tries the plain unshare first and turns to UnshareAsUser() when that is
 * refused, then calls BringUpLoopback(). The text in *why is written only on failure.
 */
#include "NetworkIsolation.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace kxrealx {
namespace {

// A new namespace's loopback starts down.
bool BringUpLoopback()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}

bool Write(const char* path, const std::string& text)
{
    std::ofstream out(path);
    out << text;
    // The kernel judges a /proc map when the bytes reach it, so the flush comes before the
    // stream's state is read.
    return static_cast<bool>(out.flush());
}

// Without the right to make a network namespace, a user namespace gives it:
// the caller is its root, mapped to the caller's own ids.
bool UnshareAsUser()
{
    // Read before the unshare: inside a user namespace without a map both calls would return the
    // overflow id.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return false;
    // An unprivileged process may write gid_map only after setgroups is denied.
    return Write("/proc/self/setgroups", "deny") && Write("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           Write("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace

bool IsolateNetwork(std::string* why)
{
    const int machine = open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (unshare(CLONE_NEWNET) != 0 && !UnshareAsUser()) {
        *why = std::string("no network namespace (") + std::strerror(errno) + "): the machine's network is shared";
        close(machine);
        return false;
    }
    const bool up = BringUpLoopback();
    if (!up) {
        *why = "the new network's loopback did not come up: the machine's network is shared";
        setns(machine, CLONE_NEWNET);
    }
    close(machine);
    return up;
}

}  // namespace kxrealx
