#include "ProxyUser.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace commlet {

namespace {

constexpr size_t kUserNameLimit = 79;

} // namespace

std::string ProxyUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    std::string name = found->pw_name;
    if (name.size() > kUserNameLimit)
        name.resize(kUserNameLimit);
    return name;
}

} // namespace commlet
