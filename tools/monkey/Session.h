// Runs of the monkey: a seeded run that records every failure, the replay of
// a recorded log, and the shrink that cuts a failing log to the shortest
// sequence that still fails the same way.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "ActionLog.h"
#include "ProgramUnderX.h"

namespace kxmonkey {

struct Settings {
    kxrealx::ProgramOptions program;  // its runFolder is set for each run
    std::string outFolder = "monkey-runs";
    // After each action, before the watchers look: the program's turn.
    std::chrono::milliseconds pause{150};
};

struct Limits {
    std::chrono::minutes minutes{0};  // 0: no limit
    size_t actions = 0;               // 0: no limit
    bool keepGoing = false;           // after a failure, record it, start the program again and go on
};

// What a run, replay or trial came to.
struct Outcome {
    std::optional<kxrealx::Failure> failure;
    size_t performed = 0;  // actions sent (skipped ones not counted)
    size_t skipped = 0;
    size_t failedAfter = 0;  // how many of the log's actions had run when the failure showed
    std::string record;      // the folder holding the failure's record
    std::string startError;  // the program could not be started
    bool noXServer = false;
    std::map<std::string, size_t> verbs;  // actions performed, by verb
};

// The first line of a failure, without the numbers that differ from run to
// run (addresses, thread ids): two failures alike have the same signature.
std::string SignatureOf(const kxrealx::Failure& failure);

Outcome RunSeed(const Settings& settings, uint64_t seed, const Limits& limits);
Outcome Replay(const Settings& settings, const RunLog& log, const std::string& folder);
// The shortest log found within the time that fails as the given one does;
// empty when the given one does not fail again.
std::optional<RunLog> Shrink(const Settings& settings, const RunLog& log, std::chrono::minutes budget);

// Starts the program, replays the log (if any) and prints what shows: the
// windows with their classes, the menus and dialogs, for writing journeys.
Outcome Show(const Settings& settings, const RunLog& log);

// Set from a signal handler: runs end after their current action.
void RequestStop();

}  // namespace kxmonkey
