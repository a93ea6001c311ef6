/*
 * Runs the program under test and feeds it actions, from a seeded chooser or from a log, until a
 * failure, a limit or a stop request. A Drive owns one started program, and each action goes
 * through the same cycle: look at the scene, perform the action on it, pause, check for a failure.
 * RunSeed repeats this over fresh programs and writes the log as it goes. Play does it for a given
 * list of actions and serves both Replay and Shrink, which calls it once for each trial. All of
 * these loops watch one stop flag, while Show replays its log to the end or the first failure.
 */
#include "Session.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Chooser.h"
#include "Performer.h"
#include "kxplat/Text.h"

namespace fs = std::filesystem;

namespace kxmonkey {
namespace {

using namespace std::chrono_literals;
using kxrealx::Failure;
using kxrealx::ProgramUnderX;

// Atomic because a signal handler sets it while the loops read it. Nothing clears it, so one
// request ends the current run and keeps later ones from going on.
std::atomic<bool> g_stop{false};

// The market a log ran against; a log without one runs against the settings'.
const std::vector<std::string>& FixtureArgsOf(const Settings& settings, const RunLog& log)
{
    // Returns a reference into one of the two arguments, so both must outlive its use.
    return log.fixtureArgs.empty() ? settings.program.fixtureArgs : log.fixtureArgs;
}

// The start page's table: the program logged in and shows its first market.
constexpr const char* kStartTable = "CGridTableReport";
// An upper bound: Start goes on as soon as the table shows. When the time runs out it goes on too,
// and Check decides whether that is a failure.
constexpr auto kLoginWait = 120s;
// After a replay's last action, what it caused still has this long to show.
constexpr auto kAftermath = 3s;

// One program started for a run, replay or trial, and the actions sent to it.
class Drive {
public:
    // The options are a copy, so the folder and market set here do not leak into the settings that
    // later runs use.
    Drive(const Settings& settings, const std::string& runFolder, const std::vector<std::string>& fixtureArgs)
        : options_(settings.program), pause_(settings.pause)
    {
        options_.runFolder = runFolder;
        options_.fixtureArgs = fixtureArgs;
    }

    // False with the outcome saying why when the program did not come up.
    bool Start(Outcome& outcome)
    {
        std::string error;
        program_ = ProgramUnderX::Start(options_, &error);
        if (!program_) {
            outcome.startError = error;
            // Tells this case by the start of the error text, so the wording in ProgramUnderX and
            // the prefix here must stay the same.
            outcome.noXServer = error.rfind("no X server", 0) == 0;
            return false;
        }
        // The performer keeps a reference to the program, so it can only be made once the program
        // exists.
        performer_.emplace(*program_);
        program_->WaitFor([](const Scene& s) { return !s.OfType(kStartTable).empty(); }, kLoginWait);
        // Unlike a start error, this leaves a program that came up and then failed, so the caller
        // can still record it.
        if (auto failure = program_->Check()) {
            outcome.failure = failure;
            return false;
        }
        return true;
    }

    // Needs a program that Start has brought up. Without a scene the run and replay loops turn to
    // Aftermath to learn what went wrong.
    std::optional<Scene> Look() { return program_->Look(); }

    // Sends the action; the failure it led to, if any.
    std::optional<Failure> Step(const Action& action, const Scene& scene, Outcome& outcome)
    {
        // A skipped action goes through the pause and the check as well, so a late effect of an
        // earlier action is still noticed.
        if (performer_->Perform(action, scene)) {
            ++outcome.performed;
            ++outcome.verbs[action.verb];
        } else {
            ++outcome.skipped;
        }
        std::this_thread::sleep_for(pause_);
        return program_->Check();
    }

    // Serves two cases: the end of a replay, and a look that gave no scene, where the failure may
    // need a moment before Check can see it.
    std::optional<Failure> Aftermath()
    {
        std::this_thread::sleep_for(kAftermath);
        return program_->Check();
    }

    // The log with its failure, the screen, the program's output and, for a
    // hang, every thread's stack; the program goes afterwards.
    void Record(const std::string& folder, RunLog log, const Failure& failure)
    {
        // The order matters: the screenshot and the stacks need the program, so they come before
        // the reset, and program.log is copied after it. The Drive cannot look or step any more
        // once this has run.
        fs::create_directories(folder);
        log.failureKind = failure.KindName();
        log.failureDetail = kx::Utf8ToGbk(failure.detail);
        log.Write(folder + "/actions.log");
        program_->Screenshot(folder + "/screen.png");
        if (failure.kind == Failure::Kind::Hang)
            program_->WriteStacks(folder + "/stacks.txt");
        program_.reset();
        // With an error code, a missing or locked program.log does not throw, and the rest of the
        // record stands.
        std::error_code ec;
        fs::copy_file(options_.runFolder + "/program.log", folder + "/program.log",
                      fs::copy_options::overwrite_existing, ec);
    }

    ~Drive()
    {
        // The performer refers to the program and so goes first; the program goes before its
        // folder is removed.
        performer_.reset();
        program_.reset();
        // The program's copy goes; the logs stay beside it.
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        fs::remove_all(options_.runFolder + "/program", ec);
    }

private:
    kxrealx::ProgramOptions options_;
    std::chrono::milliseconds pause_;
    std::unique_ptr<ProgramUnderX> program_;
    std::optional<Performer> performer_;
};

void Report(const Outcome& outcome, const std::string& what)
{
    std::printf("%s: %zu actions performed, %zu skipped", what.c_str(), outcome.performed, outcome.skipped);
    // The map is sorted by verb, and its first entry opens the bracket: two clicks and a menu
    // print as "( click 2, menu 1)".
    for (const auto& [verb, count] : outcome.verbs)
        std::printf("%s %s %zu", verb == outcome.verbs.begin()->first ? " (" : ",", verb.c_str(), count);
    std::printf("%s\n", outcome.verbs.empty() ? "" : ")");
    if (outcome.failure)
        std::printf("%s: FAILURE %s: %s\n  record: %s\n", what.c_str(), outcome.failure->KindName().c_str(),
                    outcome.failure->detail.c_str(), outcome.record.c_str());
    std::fflush(stdout);
}

// Replays the actions on a fresh program; stops at the first failure.
Outcome Play(const Settings& settings, const RunLog& log, const std::vector<Action>& actions,
             const std::string& folder, bool record)
{
    Outcome outcome;
    Drive drive(settings, folder + "/run", FixtureArgsOf(settings, log));
    if (!drive.Start(outcome))
        return outcome;
    // Collects the actions as they are sent, so a record ends with the action the failure showed
    // at and leaves out the ones never reached.
    RunLog played = log;
    // The arguments in use are written into the record, so it replays against the same market even
    // when they came from the settings.
    played.fixtureArgs = FixtureArgsOf(settings, log);
    played.actions.clear();
    for (const Action& action : actions) {
        // A stop returns without a failure, so Shrink takes an interrupted trial as passed and
        // does not adopt its actions.
        if (g_stop)
            return outcome;
        const auto scene = drive.Look();
        played.actions.push_back(action);
        // Step reports a skip only through the counter, so the count before is kept to compare
        // with.
        const size_t skipped = outcome.skipped;
        auto failure = scene ? drive.Step(action, *scene, outcome) : drive.Aftermath();
        if (record && outcome.skipped > skipped)
            std::printf("  skipped %zu: %s\n", played.actions.size(), kx::GbkToUtf8(action.Line()).c_str());
        if (failure) {
            outcome.failure = failure;
            break;
        }
    }
    // A failure that shows only now is charged to the whole list, since any of the actions may
    // have caused it.
    if (!outcome.failure)
        outcome.failure = drive.Aftermath();
    // Counts the failing action too: a failure at the third of five gives 3. When Start fails this
    // is never reached, and the 0 tells Shrink that no action was involved.
    outcome.failedAfter = played.actions.size();
    if (outcome.failure && record) {
        outcome.record = folder;
        drive.Record(folder, played, *outcome.failure);
    }
    return outcome;
}

}  // namespace

// Does no more than set the flag, as it runs in a signal handler; the loops notice it before their
// next action.
void RequestStop() { g_stop = true; }

Outcome Show(const Settings& settings, const RunLog& log)
{
    Outcome outcome;
    Drive drive(settings, settings.outFolder + "/show", FixtureArgsOf(settings, log));
    if (!drive.Start(outcome))
        return outcome;
    // An action is left out when no scene can be had. The assignment in the condition keeps the
    // failure in the outcome, and one that is set ends the call before anything is printed.
    for (const Action& action : log.actions)
        if (const auto scene = drive.Look(); scene && (outcome.failure = drive.Step(action, *scene, outcome)))
            return outcome;
    const auto scene = drive.Look();
    if (!scene)
        return outcome;
    for (const Window& w : scene->windows) {
        // NameOf gives the same names that Named resolves, so a printed name can be used as the
        // window argument of an action.
        std::printf("window %s%s \"%s\" at %d,%d %dx%d%s\n", NameOf(*scene, w).c_str(),
                    w.parent ? "" : " (top-level)", kx::GbkToUtf8(w.text).c_str(), w.rect.x, w.rect.y,
                    w.rect.width, w.rect.height, scene->Live(w) ? "" : " disabled");
        for (const Item& item : w.menuBar)
            std::printf("  menu %s\n", kx::GbkToUtf8(item.text).c_str());
        // The number after # is the id that the tool verb accepts in place of the text.
        for (const Item& item : w.toolButtons)
            std::printf("  tool %s (#%u)\n", kx::GbkToUtf8(item.text).c_str(), item.id);
    }
    for (const kxrealx::Menu& menu : scene->menus)
        for (const Item& item : menu.items)
            std::printf("menu item %s%s\n", kx::GbkToUtf8(item.text).c_str(), item.submenu ? " >" : "");
    for (const QtWindow& d : scene->dialogs)
        std::printf("qt %s \"%s\" %s\n", d.type.c_str(), kx::GbkToUtf8(d.title).c_str(),
                    kx::GbkToUtf8(d.text).c_str());
    return outcome;
}

std::string SignatureOf(const Failure& failure)
{
    // Only digits are replaced, so "at 0x7f3a in thread 12" becomes "at N in thread N". The kind
    // stands in front, so the same detail under two kinds gives two signatures.
    std::string signature = failure.KindName() + " ";
    const std::string& detail = failure.detail;
    for (size_t i = 0; i < detail.size();) {
        // The cast is needed because isdigit is undefined for negative values, which bytes of
        // non-ASCII text can have as plain char.
        if (!std::isdigit(static_cast<unsigned char>(detail[i]))) {
            signature += detail[i++];
            continue;
        }
        // A number, decimal or 0x hexadecimal, stands as one N.
        const bool hex = detail.compare(i, 2, "0x") == 0;
        i += hex ? 2 : 0;
        while (i < detail.size() && (hex ? std::isxdigit(static_cast<unsigned char>(detail[i]))
                                         : std::isdigit(static_cast<unsigned char>(detail[i]))))
            ++i;
        signature += 'N';
    }
    return signature;
}

Outcome RunSeed(const Settings& settings, uint64_t seed, const Limits& limits)
{
    const std::string seedFolder = settings.outFolder + "/seed-" + std::to_string(seed);
    fs::create_directories(seedFolder);
    const auto deadline = std::chrono::steady_clock::now() + limits.minutes;
    // With minutes at 0 the deadline has passed from the start, so the limit has to be tested
    // before the clock.
    auto timeUp = [&] { return limits.minutes.count() > 0 && std::chrono::steady_clock::now() >= deadline; };
    // Made once, outside the loop, so that a restart goes on with the sequence of choices instead
    // of repeating the ones that led to the failure.
    Chooser chooser(seed);
    Outcome total;
    for (int start = 1; !g_stop && !timeUp(); ++start) {
        Outcome outcome;
        const std::string logPath = seedFolder + "/actions-" + std::to_string(start) + ".log";
        RunLog log;
        log.seed = seed;
        log.fixtureArgs = settings.program.fixtureArgs;
        LogWriter writer(logPath, seed, log.fixtureArgs);
        Drive drive(settings, seedFolder + "/run", log.fixtureArgs);
        if (drive.Start(outcome)) {
            // The action limit counts performed actions over all starts and is tested between
            // batches, so a batch can overrun it: with a limit of 100, 99 done and a batch of
            // three, the run can end at 102.
            while (!g_stop && !timeUp() && !(limits.actions && total.performed + outcome.performed >= limits.actions) &&
                   !outcome.failure) {
                const auto scene = drive.Look();
                if (!scene) {
                    outcome.failure = drive.Aftermath();
                    break;
                }
                const std::vector<Action> batch = chooser.Next(*scene);
                for (size_t i = 0; i < batch.size() && !outcome.failure; ++i) {
                    // Written before the action is sent, so the log on disk already names the
                    // action during which things went wrong.
                    writer.Append(batch[i]);
                    log.actions.push_back(batch[i]);
                    // A later action of a batch aims at what the earlier ones left.
                    const auto now = i == 0 ? scene : drive.Look();
                    outcome.failure = now ? drive.Step(batch[i], *now, outcome) : drive.Aftermath();
                }
            }
        }
        total.performed += outcome.performed;
        total.skipped += outcome.skipped;
        for (const auto& [verb, count] : outcome.verbs)
            total.verbs[verb] += count;
        // A program that cannot be started ends the whole run, even with keepGoing, as there is
        // nothing to record and no program to go on with.
        if (!outcome.startError.empty()) {
            total.startError = outcome.startError;
            total.noXServer = outcome.noXServer;
            return total;
        }
        if (outcome.failure) {
            // The number is that of the start, so failure-3 belongs to actions-3.log.
            outcome.record = seedFolder + "/failure-" + std::to_string(start);
            drive.Record(outcome.record, log, *outcome.failure);
            Report(outcome, "seed " + std::to_string(seed) + " start " + std::to_string(start));
            // The total keeps the first failure; later ones are found in their own folders and
            // reports.
            if (!total.failure) {
                total.failure = outcome.failure;
                total.record = outcome.record;
            }
            if (!limits.keepGoing)
                break;
        }
        // The outer loop does not test the action limit itself; without this the program would be
        // started again just to do nothing.
        if (limits.actions && total.performed >= limits.actions)
            break;
    }
    Report(total, "seed " + std::to_string(seed));
    return total;
}

Outcome Replay(const Settings& settings, const RunLog& log, const std::string& folder)
{
    Outcome outcome = Play(settings, log, log.actions, folder, true);
    Report(outcome, "replay");
    return outcome;
}

std::optional<RunLog> Shrink(const Settings& settings, const RunLog& log, std::chrono::minutes budget)
{
    const std::string folder = settings.outFolder + "/shrink";
    const auto deadline = std::chrono::steady_clock::now() + budget;
    int trials = 0;
    // Empty until the first trial, which replays the whole log and sets it. Every later trial must
    // fail with this signature, so the shrink does not wander off to another failure.
    std::string signature;
    // Whether the actions still fail the same way; on a failure the actions
    // after the one it showed at are cut.
    auto fails = [&](std::vector<Action>& actions) {
        ++trials;
        const Outcome outcome = Play(settings, log, actions, folder + "/trial", false);
        // A failure before the first action is the start's, not the log's.
        const bool same = outcome.failure && outcome.failedAfter > 0 &&
                          (signature.empty() || SignatureOf(*outcome.failure) == signature);
        if (same) {
            signature = SignatureOf(*outcome.failure);
            actions.resize(std::min(actions.size(), outcome.failedAfter));
        }
        const std::string result = same              ? "fails"
                                   : outcome.failure ? "fails otherwise: " + SignatureOf(*outcome.failure)
                                                     : "passes";
        std::printf("shrink trial %d: %zu actions: %s\n", trials, actions.size(), result.c_str());
        std::fflush(stdout);
        return same;
    };
    // Asked before a trial, never during one, so the last trial can run past the budget. The first
    // trial and the final replay do not ask at all.
    auto timeLeft = [&] { return !g_stop && std::chrono::steady_clock::now() < deadline; };

    std::vector<Action> best = log.actions;
    if (!fails(best))
        return std::nullopt;
    // Most failures need only the last steps before them: the shortest
    // failing tail first, doubling.
    for (size_t tail = 1; tail < best.size() && timeLeft(); tail *= 2) {
        std::vector<Action> candidate(best.end() - static_cast<long>(tail), best.end());
        if (fails(candidate)) {
            best = candidate;
            break;
        }
    }
    // Then single chunks out, halving their size (delta debugging).
    for (size_t chunk = std::max<size_t>(best.size() / 2, 1); chunk >= 1 && timeLeft(); chunk /= 2) {
        // After a successful cut start stays, because the next actions have moved into its place.
        // With 8 actions and chunk 4, dropping the first four leaves four; dropping those too
        // would leave none, so start moves on and chunk becomes 2.
        for (size_t start = 0; start < best.size() && best.size() > 1 && timeLeft();) {
            std::vector<Action> candidate = best;
            // The last chunk may be shorter than the others, so its end is held to the list's end.
            candidate.erase(candidate.begin() + static_cast<long>(start),
                            candidate.begin() + static_cast<long>(std::min(start + chunk, best.size())));
            if (!candidate.empty() && fails(candidate))
                best = candidate;
            else
                start += chunk;
        }
        if (chunk == 1)
            break;
    }
    RunLog shrunk = log;
    shrunk.actions = best;
    // The record of the shrunk log: it fails once more, with its screen and output.
    const Outcome last = Play(settings, shrunk, best, folder + "/shrunk", true);
    // The shrunk log began as a copy of the given one, so when this replay passes it keeps the
    // failure named there.
    if (last.failure) {
        shrunk.failureKind = last.failure->KindName();
        shrunk.failureDetail = kx::Utf8ToGbk(last.failure->detail);
    }
    std::printf("shrunk to %zu actions in %d trials%s\n", best.size(), trials,
                last.failure ? "" : " (the last replay did not fail: the failure depends on timing)");
    return shrunk;
}

}  // namespace kxmonkey
