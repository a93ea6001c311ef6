// One user action as the log keeps it, and the log of a run: a header (the
// seed, the market's options, the failure) and one action a line.
//
//   # quillon monkey log
//   seed 7
//   fixture --clock 10:30
//   failure sanitizer ERROR: AddressSanitizer: heap-use-after-free ...
//   menu 分析(A)
//   pick 分时走势图
//   sweep CTrendChart 0.02 0.40 0.98 0.40
//
// The file is UTF-8; actions in memory are GBK, as the scene's texts are.
// Arguments are separated by blanks; one with a blank, a quote or a
// backslash in it, or an empty one, is written in double quotes with
// backslash escapes.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kxmonkey {

struct Action {
    std::string verb;
    std::vector<std::string> args;

    std::string Line() const;
    static std::optional<Action> FromLine(const std::string& line);
    const std::string& Arg(size_t i) const;
    double Number(size_t i) const;
};

struct RunLog {
    uint64_t seed = 0;
    std::vector<std::string> fixtureArgs;
    std::string failureKind;    // empty: none recorded
    std::string failureDetail;
    std::vector<Action> actions;

    // Null with *error set when the file cannot be read or a line is not an action.
    static std::optional<RunLog> Read(const std::string& path, std::string* error);
    bool Write(const std::string& path) const;
};

// A log written as the run goes, each action flushed before it is performed,
// so that a crash leaves the action that caused it in the file.
class LogWriter {
public:
    LogWriter(const std::string& path, uint64_t seed, const std::vector<std::string>& fixtureArgs);
    void Append(const Action& action);

private:
    std::ofstream out_;
};

}  // namespace kxmonkey
