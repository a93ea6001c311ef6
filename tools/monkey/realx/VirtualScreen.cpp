/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The server writes
 * the number once it is ready, so a VirtualScreen exists only after that line has arrived, and it
 * then owns the server process.
 */
#include "VirtualScreen.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace kxrealx {
namespace {

constexpr int kReadyTimeoutMs = 30000;

// The display number the server writes to its -displayfd once it accepts
// connections, or -1 when it ended or said nothing in time.
int ReadDisplayNumber(int fd, ChildProcess& server)
{
    std::string digits;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadyTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline && server.Running()) {
        pollfd p{fd, POLLIN, 0};
        // The short wait brings the loop back to check that the server still runs and that time is
        // left.
        if (poll(&p, 1, 200) <= 0)
            continue;
        char c = 0;
        const ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            break;
        // The number counts only once its newline is there: "31\n" gives 31, while a lone "3" cut
        // off by end of file gives -1.
        if (c == '\n')
            return digits.empty() ? -1 : std::atoi(digits.c_str());
        digits += c;
    }
    return -1;
}

}  // namespace

bool CanStartXServer() { return !FindProgram("Xvfb").empty(); }

std::unique_ptr<VirtualScreen> VirtualScreen::Start(int number, const std::string& logFile, std::string* error)
{
    if (!CanStartXServer()) {
        *error = "Xvfb is not installed";
        return nullptr;
    }
    int ready[2];
    if (pipe(ready) != 0) {
        *error = "no pipe";
        return nullptr;
    }
    ProcessSpec spec;
    spec.argv = {"Xvfb"};
    if (number >= 0)
        spec.argv.push_back(":" + std::to_string(number));
    const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
    // The 3 after -displayfd must be the descriptor under which the child sees extraFd. -noreset
    // keeps the server from resetting when its last client disconnects.
    spec.argv.insert(spec.argv.end(), {"-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    spec.outputFile = logFile;
    spec.extraFd = ready[1];
    auto server = std::make_unique<ChildProcess>(spec);
    // While this process held a write end too, the read could not report end of file after the
    // server's exit.
    close(ready[1]);
    const int shown = ReadDisplayNumber(ready[0], *server);
    close(ready[0]);
    if (shown < 0) {
        *error = "Xvfb did not start (see " + logFile + ")";
        return nullptr;
    }
    return std::unique_ptr<VirtualScreen>(new VirtualScreen(std::move(server), ":" + std::to_string(shown)));
}

}  // namespace kxrealx
