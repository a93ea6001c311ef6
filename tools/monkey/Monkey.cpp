// monkey: drives the program of its build tree under Xvfb with a seeded
// stream of user actions sent as real X input, and records every failure
// (death, an exception reaching the event loop, a sanitizer report, a hang,
// an error box) as a log that --replay reproduces and --shrink cuts short.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "NetworkIsolation.h"
#include "Session.h"
#include "kxplat/Text.h"

namespace {

// Exit codes; 0 is left for a run that found no failure. A failure found in the program is kept
// apart from one that stopped the run from starting.
constexpr int kFailureFound = 1;
constexpr int kUsage = 2;
constexpr int kCannotStart = 3;
constexpr int kSkipped = 77;  // no X server here: CTest counts the run as skipped

// The defaults for --seed and --budget named here are set in Parse and Command, so change them
// together.
constexpr const char* kUsageText =
    "usage: monkey [--seed N]... [--minutes M] [--actions N] [--keep-going]\n"
    "       monkey --replay LOG\n"
    "       monkey --shrink LOG [--budget MINUTES]\n"
    "       monkey --show [LOG]\n"
    "options: [--out FOLDER] [--display N] [--program FOLDER] [--pause MS] [--under CMD]\n"
    "         [-- FIXTURE-OPTIONS...]\n"
    "  --seed N        a run of the seed (several: one after another); default 1\n"
    "  --minutes M     each seed's run ends after M minutes; --actions N after N actions\n"
    "  --keep-going    after a failure, record it, start the program again and go on\n"
    "  --replay LOG    performs a recorded log on a fresh program; fails as the log did\n"
    "  --shrink LOG    cuts the log to the shortest that fails the same way (default budget 60 minutes)\n"
    "  --show [LOG]    replays the log, then prints the windows, menus and dialogs that show\n"
    "  --out FOLDER    where logs and records go (default monkey-runs)\n"
    "  --display N     the X display to start Xvfb on (default: a free one)\n"
    "  --program DIR   the program folder (default: bin/ beside this program)\n"
    "  --pause MS      after each action, before the watchers look (default 150)\n"
    "  --under CMD     runs the program under a debugger or checker (\"valgrind -q\")\n"
    "  -- ...          options for quote-fixture (default --clock 10:30)\n";

// What the command line asks for. The log path stays empty when --show is given no file, and
// ReadLog turns that into a log without actions.
struct Command {
    enum class Mode { Run, Replay, Shrink, Show } mode = Mode::Run;
    std::vector<uint64_t> seeds;
    kxmonkey::Limits limits;
    std::string log;
    std::chrono::minutes budget{60};
    kxmonkey::Settings settings;
};

// Fills command from the arguments; on false, main prints the usage. An option that needs a value
// fails its test when it is the last argument, and so ends in the same refusal as an unknown one.
bool Parse(int argc, char** argv, Command& command)
{
    namespace fs = std::filesystem;
    // For /build/bin/monkey the two parent steps give /build. The link names the running
    // executable, so the current folder does not matter.
    const fs::path root = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    // Comes before the loop because --display, --program, --under and -- change the settings
    // assigned here.
    command.settings.program = kxrealx::ProgramOptions::ForBuildTree(root.string(), {});
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // Moves i on, so call it once an option and only when hasValue holds.
        auto value = [&] { return std::string(argv[++i]); };
        if (arg == "--seed" && hasValue)
            command.seeds.push_back(std::strtoull(value().c_str(), nullptr, 10));
        else if (arg == "--minutes" && hasValue)
            command.limits.minutes = std::chrono::minutes(std::atoi(value().c_str()));
        else if (arg == "--actions" && hasValue)
            command.limits.actions = std::strtoull(value().c_str(), nullptr, 10);
        else if (arg == "--keep-going")
            command.limits.keepGoing = true;
        else if ((arg == "--replay" || arg == "--shrink") && hasValue) {
            // The modes share one field and one log path, so the last such option wins.
            command.mode = arg == "--replay" ? Command::Mode::Replay : Command::Mode::Shrink;
            command.log = value();
        } else if (arg == "--show") {
            command.mode = Command::Mode::Show;
            // The log is optional, so the next word is taken only when it does not begin like an
            // option: in "--show --pause 50" it is left for the loop.
            if (hasValue && argv[i + 1][0] != '-')
                command.log = value();
        } else if (arg == "--budget" && hasValue)
            command.budget = std::chrono::minutes(std::atoi(value().c_str()));
        else if (arg == "--out" && hasValue)
            command.settings.outFolder = value();
        else if (arg == "--display" && hasValue)
            command.settings.program.display = std::atoi(value().c_str());
        else if (arg == "--program" && hasValue)
            command.settings.program.programFolder = value();
        else if (arg == "--under" && hasValue) {
            // Split at whitespace with no regard to quotes: "valgrind -q" gives two words. A
            // second --under adds its words after the first's.
            std::istringstream words(value());
            for (std::string word; words >> word;)
                command.settings.program.launcher.push_back(word);
        } else if (arg == "--pause" && hasValue)
            command.settings.pause = std::chrono::milliseconds(std::atoi(value().c_str()));
        else if (arg == "--") {
            // Replaces the fixture options held so far and ends the parsing, so the monkey's own
            // options must stand before the "--".
            command.settings.program.fixtureArgs.assign(argv + i + 1, argv + argc);
            break;
        } else
            return false;
    }
    // Done after the loop, so that --seed 5 runs 5 alone and not 1 as well.
    if (command.seeds.empty())
        command.seeds.push_back(1);
    return true;
}

// Exit status of an outcome: skipped without an X server, an error when the
// program did not start, a failure when one was found.
int StatusOf(const kxmonkey::Outcome& outcome)
{
    // Tested first because startError holds the reason here too, and the next test would turn the
    // skip into a failed start.
    if (outcome.noXServer) {
        std::printf("monkey: skipped: %s\n", outcome.startError.c_str());
        return kSkipped;
    }
    if (!outcome.startError.empty()) {
        std::fprintf(stderr, "monkey: %s\n", outcome.startError.c_str());
        return kCannotStart;
    }
    return outcome.failure ? kFailureFound : 0;
}

int RunSeeds(const Command& command)
{
    int status = 0;
    for (const uint64_t seed : command.seeds) {
        const int seedStatus = StatusOf(kxmonkey::RunSeed(command.settings, seed, command.limits));
        // A seed that cannot start ends the sequence and gives its own status, whatever earlier
        // seeds found. Otherwise the maximum keeps a failure: 1 followed by 0 stays 1.
        if (seedStatus == kSkipped || seedStatus == kCannotStart)
            return seedStatus;
        status = std::max(status, seedStatus);
    }
    return status;
}

std::optional<kxmonkey::RunLog> ReadLog(const std::string& path)
{
    if (path.empty())
        return kxmonkey::RunLog{};
    std::string error;
    auto log = kxmonkey::RunLog::Read(path, &error);
    if (!log)
        std::fprintf(stderr, "monkey: %s\n", error.c_str());
    return log;
}

}  // namespace

int main(int argc, char** argv)
{
    Command command;
    if (!Parse(argc, argv, command)) {
        std::fputs(kUsageText, stderr);
        return kUsage;
    }
    // A failure here is only noted, and the run goes on.
    if (std::string why; !kxrealx::IsolateNetwork(&why))
        std::fprintf(stderr, "monkey: note: %s\n", why.c_str());
    // Replaces the default action of the signal, which would end this process at once, with a
    // request to stop. The lambda captures nothing, as std::signal takes a plain function pointer.
    std::signal(SIGINT, [](int) { kxmonkey::RequestStop(); });
    std::signal(SIGTERM, [](int) { kxmonkey::RequestStop(); });
    if (command.mode == Command::Mode::Run)
        return RunSeeds(command);
    const auto log = ReadLog(command.log);
    if (!log)
        return kUsage;
    switch (command.mode) {
    case Command::Mode::Replay: {
        const auto outcome = kxmonkey::Replay(command.settings, *log, command.settings.outFolder + "/replay");
        // Printed for comparison only: the status depends on whether this replay failed, not on
        // whether the kind matches the recorded one.
        if (outcome.failure && !log->failureKind.empty())
            std::printf("replay: the log's failure was: %s %s\n", log->failureKind.c_str(),
                        kx::GbkToUtf8(log->failureDetail).c_str());
        return StatusOf(outcome);
    }
    case Command::Mode::Shrink: {
        const auto shrunk = kxmonkey::Shrink(command.settings, *log, command.budget);
        // Null means that the log did not fail again, which counts as no failure and gives 0.
        if (!shrunk) {
            std::printf("shrink: the log does not fail again\n");
            return 0;
        }
        // A fixed name, so the next shrink into the same folder overwrites this one.
        const std::string path = command.settings.outFolder + "/shrunk.log";
        shrunk->Write(path);
        std::printf("shrink: %s\n", path.c_str());
        return kFailureFound;
    }
    case Command::Mode::Show: return StatusOf(kxmonkey::Show(command.settings, *log));
    // Run has returned before the switch; the case keeps each mode listed.
    case Command::Mode::Run: break;
    }
    return 0;
}
