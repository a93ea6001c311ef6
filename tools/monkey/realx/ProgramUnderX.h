// The program as a user runs it, on a virtual X screen of its own: a copy of
// a build's program folder, the synthetic market (quote-fixture) that it logs
// in to, and the program on the real X platform, taking X input (XInput) and
// watched through the probe inside it. For the monkey and for journeys that
// must see what a user's mouse and keyboard do.
//
//   kxrealx::ProgramOptions options = kxrealx::ProgramOptions::ForBuildTree(buildRoot, runFolder);
//   std::string error;
//   auto program = kxrealx::ProgramUnderX::Start(options, &error);   // null: see error
//   program->Input().Type("600000"); program->Input().Key("Return");
//   program->WaitFor([](const kxrealx::Scene& s) { return !s.OfType("CSomeView").empty(); }, 10s);
//   if (auto failure = program->Check()) ...;   // died, exception, sanitizer report, hang, error box
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "ChildProcess.h"
#include "ProbeClient.h"
#include "VirtualScreen.h"
#include "XInput.h"

namespace kxrealx {

struct ProgramOptions {
    std::string programFolder;  // a build's bin/: quillon, quote-fixture and what the build installs
    std::string probeFolder;    // the Qt plugin folder with generic/libquillon-probe.so
    std::string runFolder;      // made anew: the program's copy, the logs, the probe's socket
    std::vector<std::string> fixtureArgs{"--clock", "10:30"};
    // Put before the program's command line: a debugger or checker to run it under.
    std::vector<std::string> launcher;
    int display = -1;           // -1: a free display the X server picks
    std::chrono::seconds startTimeout{180};

    // The program and probe of the build tree at root (its bin/ and monkey-plugins/).
    static ProgramOptions ForBuildTree(const std::string& root, const std::string& runFolder);
};

// Something a user would call a failure.
struct Failure {
    enum class Kind { Death, Exception, Sanitizer, Hang, ErrorBox };
    Kind kind;
    std::string detail;  // how it died, the report's first lines, the box's text

    // "death", "exception", ...
    std::string KindName() const;
};

class ProgramUnderX {
public:
    // The program hangs when its event loop does not answer for this long.
    static constexpr std::chrono::seconds kHangLimit{10};

    // Null with *error set when something could not start; the error says
    // "no X server" when that was it (callers skip then).
    static std::unique_ptr<ProgramUnderX> Start(const ProgramOptions& options, std::string* error);
    ~ProgramUnderX();

    XInput& Input() { return *input_; }
    const std::string& DisplayName() const { return screen_->Name(); }
    const ProgramOptions& Options() const { return options_; }
    std::string ProgramLog() const { return options_.runFolder + "/program.log"; }

    // What shows now; empty when the probe did not answer in time.
    std::optional<Scene> Look(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The first scene the condition holds for, polled until the time is up.
    std::optional<Scene> WaitFor(const std::function<bool(const Scene&)>& condition, std::chrono::milliseconds timeout);
    // The event loop answered a ping within the hang limit.
    bool Responsive();
    // The first failure seen: the program's end, a report in its output, a
    // hang (the loop did not answer), a message box with the error icon.
    std::optional<Failure> Check();
    // The screen as a PNG file: as it was when the failure showed, if one did.
    bool Screenshot(const std::string& path);
    // The stacks of every thread (gdb), for a hang.
    void WriteStacks(const std::string& path);

private:
    explicit ProgramUnderX(ProgramOptions options) : options_(std::move(options)) {}
    bool Launch(std::string* error);
    std::optional<Failure> FromOutput();

    ProgramOptions options_;
    std::unique_ptr<VirtualScreen> screen_;
    std::unique_ptr<ChildProcess> fixture_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<XInput> input_;
    std::unique_ptr<ProbeClient> probe_;
    size_t logRead_ = 0;  // how far the program's output was scanned
    std::string reportLines_;  // a sanitizer report or exception text seen so far
    std::optional<Failure> seen_;
    QImage failureScreen_;  // taken as a report appears, while the program still shows
};

// A program folder for one run, as a fresh installation has it, from a
// build's bin/: the programs and libraries as hard links (a rebuild writes
// new files, so a long run keeps the build it began with), the shipped
// pictures, and the default settings the build's installers write. Nothing
// an earlier run left in bin/ comes along.
bool FreshProgramFolder(const std::string& from, const std::string& to, std::string* error);

}  // namespace kxrealx
