// A program started in a process group of its own, with its output in files;
// ended (the whole group) when the object goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kxrealx {

struct ProcessSpec {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string workingFolder;      // empty: the caller's
    std::map<std::string, std::string> environment;  // set over the caller's
    std::string outputFile;         // stdout; empty: /dev/null
    std::string errorFile;          // stderr; empty: with stdout
    int extraFd = -1;               // kept open in the child under its own number
};

// The file a program name stands for (a name without a slash is looked up
// on PATH); empty when there is none.
std::string FindProgram(const std::string& name);

class ChildProcess {
public:
    // Starts the program; Running() is false when it could not be started.
    explicit ChildProcess(const ProcessSpec& spec);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // How it ended ("exit 1", "signal 11 (Segmentation fault)"), once it has.
    std::optional<std::string> Ended();
    // SIGTERM to the group, SIGKILL to what is left after the grace time.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    void Reap(bool wait);

    pid_t pid_ = -1;
    std::optional<int> status_;  // waitpid's status once reaped
    bool stopped_ = false;
};

}  // namespace kxrealx
