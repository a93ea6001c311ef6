// The driver's end of the probe's socket: a ping through the program's event
// loop, and the scene it shows.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "Scene.h"

namespace kxrealx {

class ProbeClient {
public:
    explicit ProbeClient(std::string path) : path_(std::move(path)) {}
    ~ProbeClient();
    ProbeClient(const ProbeClient&) = delete;
    ProbeClient& operator=(const ProbeClient&) = delete;

    // Whether the event loop answered within the time.
    bool Ping(std::chrono::milliseconds timeout);
    std::optional<Scene> Look(std::chrono::milliseconds timeout);

private:
    // One request, one line of answer; the connection is made (again) as needed.
    std::optional<std::string> Ask(const std::string& request, std::chrono::milliseconds timeout);
    bool Connect();
    void Drop();

    std::string path_;
    int fd_ = -1;
    std::string pending_;  // bytes read past the last answer
};

}  // namespace kxrealx
