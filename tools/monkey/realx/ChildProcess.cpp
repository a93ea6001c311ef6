/*
 * Starts a program by fork and execve, tells whether and how it ended, and stops it together with
 * its process group. The constructor prepares arguments and environment, then the child sets up
 * its group, folder and descriptors before it becomes the program. Running(), Ended() and Stop()
 * learn of the end through Reap(), which keeps waitpid's status in status_. A failure inside the
 * child reaches the parent only as exit code 127, so a constructed object does not prove that the
 * program started.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace kxrealx {
namespace {

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& overrides)
{
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        if (equals)
            merged[std::string(*entry, static_cast<size_t>(equals - *entry))] = equals + 1;
    }
    for (const auto& [name, value] : overrides)
        merged[name] = value;
    std::vector<std::string> lines;
    for (const auto& [name, value] : merged)
        lines.push_back(name + "=" + value);
    return lines;
}

// The pointers aim into the given strings, so that vector must outlive the result and stay
// unchanged; execve finds the end by the null.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string FindProgram(const std::string& name)
{
    if (name.find('/') != std::string::npos)
        return access(name.c_str(), X_OK) == 0 ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/bin:/bin";
    // With "/a:/b" the turns take 0 to 2 and 3 to 5; start is then 6, past the length 5, and the
    // search ends.
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

ChildProcess::ChildProcess(const ProcessSpec& spec)
{
    // Everything the child needs is made before the fork: after it, only
    // async-signal-safe calls.
    const std::string found = FindProgram(spec.argv.at(0));
    const std::string file = found.empty() ? spec.argv.at(0) : found;
    std::vector<std::string> args = spec.argv;
    std::vector<std::string> env = MergedEnvironment(spec.environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const char* out = spec.outputFile.empty() ? "/dev/null" : spec.outputFile.c_str();
    const char* err = spec.errorFile.empty() ? nullptr : spec.errorFile.c_str();
    const char* cwd = spec.workingFolder.empty() ? nullptr : spec.workingFolder.c_str();

    pid_ = fork();
    if (pid_ != 0)
        return;
    // The group takes the child's pid as its id, which is why Stop() can signal -pid_ and reach
    // grandchildren.
    setpgid(0, 0);
    // A driver that dies leaves no program running on its screen.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (cwd && chdir(cwd) != 0)
        _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int outFd = open(out, O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int errFd = err ? open(err, O_WRONLY | O_CREAT | O_APPEND, 0644) : outFd;
    if (in < 0 || outFd < 0 || errFd < 0)
        _exit(127);
    dup2(in, 0);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (spec.extraFd >= 0)
        dup2(spec.extraFd, 3);
    // Descriptors inherited from the driver would otherwise stay open in the program; the extra
    // one has been copied to 3 by now and is spared.
    close_range(spec.extraFd >= 0 ? 4 : 3, ~0U, 0);
    execve(file.c_str(), argv.data(), envp.data());
    _exit(127);
}

ChildProcess::~ChildProcess() { Stop(); }

void ChildProcess::Reap(bool wait)
{
    // A pid reaped once may be given to another process, so a stored status ends the asking.
    if (pid_ <= 0 || status_)
        return;
    int status = 0;
    if (waitpid(pid_, &status, wait ? 0 : WNOHANG) == pid_)
        status_ = status;
}

bool ChildProcess::Running()
{
    Reap(false);
    return pid_ > 0 && !status_;
}

std::optional<std::string> ChildProcess::Ended()
{
    if (pid_ <= 0)
        return "not started";
    Reap(false);
    if (!status_)
        return std::nullopt;
    if (WIFSIGNALED(*status_))
        return "signal " + std::to_string(WTERMSIG(*status_)) + " (" + strsignal(WTERMSIG(*status_)) + ")";
    return "exit " + std::to_string(WEXITSTATUS(*status_));
}

void ChildProcess::Stop(std::chrono::milliseconds grace)
{
    if (pid_ <= 0 || stopped_)
        return;
    stopped_ = true;
    if (Running()) {
        kill(-pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + grace;
        while (Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // What the group left running (a child of the child) goes too.
    kill(-pid_, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait may block; it leaves no zombie behind.
    Reap(true);
}

}  // namespace kxrealx
