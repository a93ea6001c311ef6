// A virtual X screen (Xvfb) for the program to show on and take real X input.
#pragma once

#include <memory>
#include <string>

#include "ChildProcess.h"

namespace kxrealx {

class VirtualScreen {
public:
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1000;

    // Starts Xvfb on display :number, or on a free display of its own choice
    // when number is negative. Null with *error set when no server started
    // (Xvfb missing, the display taken, no answer).
    static std::unique_ptr<VirtualScreen> Start(int number, const std::string& logFile, std::string* error);

    // ":31"
    const std::string& Name() const { return name_; }

private:
    VirtualScreen(std::unique_ptr<ChildProcess> server, std::string name)
        : server_(std::move(server)), name_(std::move(name)) {}

    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

// Whether an X server can be started here at all (Xvfb is installed).
bool CanStartXServer();

}  // namespace kxrealx
