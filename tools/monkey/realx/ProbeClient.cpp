/*
 * Sends one-line requests over a local stream socket and waits for a one-line answer until a
 * deadline. Ping() and Look() both go through Ask(), which connects on demand, sends, and collects
 * bytes in pending_ until a newline arrives. Drop() closes the socket and empties pending_
 * together, so the next Ask() starts on a new connection with no old bytes.
 */
#include "ProbeClient.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace kxrealx {

ProbeClient::~ProbeClient() { Drop(); }

bool ProbeClient::Connect()
{
    if (fd_ >= 0)
        return true;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero too: one exactly as long as the array is refused.
    if (path_.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0)
        return false;
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        Drop();
        return false;
    }
    return true;
}

void ProbeClient::Drop()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    pending_.clear();
}

std::optional<std::string> ProbeClient::Ask(const std::string& request, std::chrono::milliseconds timeout)
{
    if (!Connect())
        return std::nullopt;
    const std::string line = request + "\n";
    if (send(fd_, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        Drop();
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looked for before any reading, as one recv may bring more than a line; what follows the
        // newline stays in pending_.
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check, which decides.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[65536];
        const ssize_t n = recv(fd_, buffer, sizeof(buffer), 0);
        if (n <= 0)
            break;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    // A late answer would be taken for the next request's: start afresh.
    Drop();
    return std::nullopt;
}

bool ProbeClient::Ping(std::chrono::milliseconds timeout) { return Ask("ping", timeout) == "pong"; }

std::optional<Scene> ProbeClient::Look(std::chrono::milliseconds timeout)
{
    const auto answer = Ask("scene", timeout);
    return answer ? Scene::Parse(*answer) : std::nullopt;
}

}  // namespace kxrealx
