/*
 * Runs the program on a virtual X screen in a fresh folder and watches it for failures. Start()
 * calls Launch(), which builds the run folder, then starts the screen, the quote fixture and the
 * program in that order, and waits until the probe reports a menu bar. Afterwards Look() and
 * WaitFor() read scenes through the probe, while Check() combines the program's log, its exit
 * status and the probe's answers into one Failure. The first failure found is kept in seen_ and
 * returned from then on.
 */
#include "ProgramUnderX.h"

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace kxrealx {
namespace {

using namespace std::chrono_literals;

// A fresh installation, as the build makes one beside the program: the
// programs and libraries, the shipped pictures, and what the installers write.
const std::array<const char*, 5> kShippedFiles = {"quillon", "quote-fixture", "libCommlet.so", "libFormix.so",
                                                  "libkxplatform.so"};
const std::array<const char*, 2> kShippedFolders = {"Face", "ExternDll"};
const std::array<const char*, 2> kInstallers = {"quillon-default-settings", "formix-default-trees"};

// Seconds a sanitizer waits between its report and the program's end: the
// window still shows for the screenshot.
constexpr int kDyingPause = 3;

// Lines of the program's output that are failures whatever follows them.
struct OutputMark {
    const char* text;
    Failure::Kind kind;
};
// The order counts: FromOutput() takes the first entry found anywhere in the unread text, even if
// another mark stands earlier in the log.
const std::array<OutputMark, 5> kOutputMarks = {{
    {"ERROR: AddressSanitizer", Failure::Kind::Sanitizer},
    {"ERROR: LeakSanitizer", Failure::Kind::Sanitizer},
    {"runtime error:", Failure::Kind::Sanitizer},
    {"Qt has caught an exception thrown from an event handler", Failure::Kind::Exception},
    {"terminate called after throwing", Failure::Kind::Exception},
}};

// A file that does not exist yet, or has nothing after the offset, gives an empty string, so
// callers can simply ask again.
std::string ReadFrom(const std::string& path, size_t offset)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::ostringstream rest;
    rest << in.rdbuf();
    return rest.str();
}

// Reads the whole file at each turn, so a text written in two pieces is still found. A process
// that ends stops the wait before the limit.
bool WaitForText(const std::string& path, const std::string& text, ChildProcess& process, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline && process.Running()) {
        if (ReadFrom(path, 0).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return false;
}

}  // namespace

ProgramOptions ProgramOptions::ForBuildTree(const std::string& root, const std::string& runFolder)
{
    ProgramOptions options;
    options.programFolder = root + "/bin";
    options.probeFolder = root + "/monkey-plugins";
    options.runFolder = runFolder;
    return options;
}

std::string Failure::KindName() const
{
    switch (kind) {
    case Kind::Death: return "death";
    case Kind::Exception: return "exception";
    case Kind::Sanitizer: return "sanitizer";
    case Kind::Hang: return "hang";
    case Kind::ErrorBox: return "error box";
    }
    return "?";
}

bool FreshProgramFolder(const std::string& from, const std::string& to, std::string* error)
{
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to, ec);
    for (const char* name : kShippedFiles) {
        const fs::path source = fs::path(from) / name;
        const fs::path target = fs::path(to) / name;
        // A link needs no second copy of the data. Where linking fails, as it does between file
        // systems, the file is copied instead.
        if (fs::create_hard_link(source, target, ec); ec) {
            ec.clear();
            fs::copy_file(source, target, ec);
        }
        if (ec) {
            *error = "cannot copy " + source.string() + ": " + ec.message();
            return false;
        }
    }
    for (const char* name : kShippedFolders)
        if (fs::copy(fs::path(from) / name, fs::path(to) / name, fs::copy_options::recursive, ec); ec) {
            *error = "cannot copy " + (fs::path(from) / name).string() + ": " + ec.message();
            return false;
        }
    for (const char* installer : kInstallers) {
        ProcessSpec spec;
        spec.argv = {(fs::path(from) / installer).string(), to};
        spec.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
        ChildProcess install(spec);
        while (install.Running())
            std::this_thread::sleep_for(20ms);
        // An installer that could not be executed shows up here as "exit 127", one that crashed as
        // "signal ...".
        if (install.Ended() != "exit 0") {
            *error = std::string(installer) + " failed: " + install.Ended().value_or("?");
            return false;
        }
    }
    return true;
}

std::unique_ptr<ProgramUnderX> ProgramUnderX::Start(const ProgramOptions& options, std::string* error)
{
    std::unique_ptr<ProgramUnderX> program(new ProgramUnderX(options));
    if (!program->Launch(error))
        return nullptr;
    return program;
}

// The program stops before the fixture that feeds it. The screen is not touched here: members are
// destroyed after this body, so the X server outlives both. Either process may be null when
// Launch() gave up early.
ProgramUnderX::~ProgramUnderX()
{
    probe_.reset();
    input_.reset();
    if (program_)
        program_->Stop();
    if (fixture_)
        fixture_->Stop();
}

bool ProgramUnderX::Launch(std::string* error)
{
    const std::string run = options_.runFolder;
    const std::string folder = run + "/program";
    std::error_code ec;
    // Whatever an earlier run left in this folder, logs included, is deleted here.
    fs::remove_all(run, ec);
    fs::create_directories(run, ec);
    if (!FreshProgramFolder(options_.programFolder, folder, error))
        return false;
    for (const char* sub : {"config", "home", "runtime", "stubs"})
        fs::create_directories(fs::path(run) / sub, ec);
    chmod((run + "/runtime").c_str(), 0700);
    // Outside programs the program may start (the desktop's opener, a
    // calculator) are stand-ins that do nothing: a run changes nothing outside.
    for (const char* name : {"xdg-open", "gnome-calculator", "kcalc", "galculator", "xcalc", "mate-calc"}) {
        const std::string stub = run + "/stubs/" + name;
        std::ofstream(stub) << "#!/bin/sh\nexit 0\n";
        chmod(stub.c_str(), 0755);
    }

    screen_ = VirtualScreen::Start(options_.display, run + "/xvfb.log", error);
    if (!screen_) {
        *error = "no X server: " + *error;
        return false;
    }

    ProcessSpec fixture;
    fixture.argv = {folder + "/quote-fixture"};
    fixture.argv.insert(fixture.argv.end(), options_.fixtureArgs.begin(), options_.fixtureArgs.end());
    fixture.workingFolder = folder;
    fixture.outputFile = run + "/fixture.log";
    fixture.environment = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    fixture_ = std::make_unique<ChildProcess>(fixture);
    // The program is started only after the fixture has written "ready", so it does not meet a
    // fixture that is still starting.
    if (!WaitForText(fixture.outputFile, "ready", *fixture_, std::chrono::seconds(60))) {
        *error = "the quote fixture did not start (see " + fixture.outputFile + ")";
        return false;
    }

    const std::string socket = run + "/probe.socket";
    ProcessSpec spec;
    // The launcher's words, if there are any, come first and the program's path is their last
    // argument; Pid() is then the pid of the launcher's process.
    spec.argv = options_.launcher;
    spec.argv.push_back(folder + "/quillon");
    spec.workingFolder = folder;
    spec.outputFile = ProgramLog();
    const char* path = std::getenv("PATH");
    spec.environment = {
        {"DISPLAY", screen_->Name()},
        {"QT_QPA_PLATFORM", "xcb"},
        {"QT_PLUGIN_PATH", options_.probeFolder},
        {"QT_QPA_GENERIC_PLUGINS", "quillonprobe:" + socket},
        {"XDG_CONFIG_HOME", run + "/config"},
        {"XDG_RUNTIME_DIR", run + "/runtime"},
        {"HOME", run + "/home"},
        {"PATH", run + "/stubs:" + (path ? path : "/usr/bin:/bin")},
        // An abort (an exception that left an event handler) shows its stack too.
        {"ASAN_OPTIONS", "detect_leaks=0:handle_abort=1:sleep_before_dying=" + std::to_string(kDyingPause)},
        {"UBSAN_OPTIONS", "print_stacktrace=1:sleep_before_dying=" + std::to_string(kDyingPause)},
    };
    program_ = std::make_unique<ChildProcess>(spec);
    input_ = XInput::Open(screen_->Name(), error);
    if (!input_)
        return false;
    probe_ = std::make_unique<ProbeClient>(socket);
    // An answering probe is not enough: the event loop may turn before the main window is up, so a
    // window with menu bar items is awaited.
    const auto shown = WaitFor(
        [](const Scene& scene) {
            for (const Window& w : scene.windows)
                if (!w.menuBar.empty())
                    return true;
            return false;
        },
        options_.startTimeout);
    if (!shown) {
        const auto failure = Check();
        *error = "the program did not show its main window" +
                 (failure ? " (" + failure->KindName() + ": " + failure->detail + ")" : std::string()) + "; see " +
                 ProgramLog();
        return false;
    }
    return true;
}

std::optional<Scene> ProgramUnderX::Look(std::chrono::milliseconds timeout)
{
    return program_->Running() ? probe_->Look(timeout) : std::nullopt;
}

// The deadline is checked after a look, so even a zero timeout asks once. One look may take 5 s,
// and the call can overrun its timeout by about that much.
std::optional<Scene> ProgramUnderX::WaitFor(const std::function<bool(const Scene&)>& condition,
                                            std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (program_->Running()) {
        if (auto scene = probe_->Look(5s); scene && condition(*scene))
            return scene;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

bool ProgramUnderX::Responsive() { return program_->Running() && probe_->Ping(kHangLimit); }

std::optional<Failure> ProgramUnderX::FromOutput()
{
    const std::string fresh = ReadFrom(ProgramLog(), logRead_);
    logRead_ += fresh.size();
    // The kept tail joins the new bytes, so a mark cut between two reads, "runtime er" and then
    // "ror:", is still recognised.
    reportLines_ += fresh;
    for (const OutputMark& mark : kOutputMarks) {
        const size_t at = reportLines_.find(mark.text);
        if (at == std::string::npos)
            continue;
        // On the first line rfind gives npos, and npos + 1 wraps to 0. For "ok\nx.cpp:5: runtime
        // error: y\n" the mark is at 12, the line starts at 3 and ends at 28, and 25 characters
        // are returned.
        const size_t lineStart = reportLines_.rfind('\n', at) + 1;
        const size_t lineEnd = reportLines_.find('\n', at);
        return Failure{mark.kind, reportLines_.substr(lineStart, lineEnd == std::string::npos ? std::string::npos
                                                                                                : lineEnd - lineStart)};
    }
    // Only the unfinished last line can still become a mark.
    if (const size_t last = reportLines_.rfind('\n'); last != std::string::npos)
        reportLines_.erase(0, last + 1);
    return std::nullopt;
}

// Goes from the most telling sign to the least: the log's marks, then the exit status, then a
// silent event loop, then a critical message box. A crash with a report is therefore named by its
// report and not as a plain death.
std::optional<Failure> ProgramUnderX::Check()
{
    if (seen_)
        return seen_;
    auto reported = FromOutput();
    if (reported && program_->Running()) {
        // The sanitizers wait a little before the program ends (kDyingPause),
        // so the screen still shows what led to the report.
        failureScreen_ = input_->Grab();
        // Waits at most 100 times 100 ms, about 10 s, for the end.
        for (int i = 0; i < 100 && program_->Running(); ++i)
            std::this_thread::sleep_for(100ms);
    }
    if (reported)
        return seen_ = reported;
    if (const auto ended = program_->Ended()) {
        // The last lines may have been written after the first read above, so the log is read once
        // more before the end counts as a bare death.
        if (auto late = FromOutput())
            return seen_ = late;
        return seen_ = Failure{Failure::Kind::Death, *ended};
    }
    if (!probe_->Ping(kHangLimit)) {
        // The program may end during the ping. Its status is stored by now, so the nested call
        // returns from the log or death branch and does not come back here.
        if (const auto ended = program_->Ended())
            return Check();
        return seen_ = Failure{Failure::Kind::Hang, "no answer through the event loop for " +
                                                        std::to_string(kHangLimit.count()) + " s"};
    }
    if (const auto scene = probe_->Look(kHangLimit))
        for (const QtWindow& d : scene->dialogs)
            if (d.type == "QMessageBox" && d.icon == Scene::kCriticalIcon)
                return seen_ = Failure{Failure::Kind::ErrorBox, d.title + ": " + d.text};
    return std::nullopt;
}

bool ProgramUnderX::Screenshot(const std::string& path)
{
    // The picture taken at the report wins, as the program's windows may be gone by now.
    const QImage screen = failureScreen_.isNull() ? input_->Grab() : failureScreen_;
    return screen.save(QString::fromStdString(path), "PNG");
}

void ProgramUnderX::WriteStacks(const std::string& path)
{
    if (!program_->Running() || FindProgram("gdb").empty())
        return;
    ProcessSpec gdb;
    gdb.argv = {"gdb", "-p", std::to_string(program_->Pid()), "-batch", "-ex", "thread apply all bt"};
    gdb.outputFile = path;
    ChildProcess run(gdb);
    // Gives gdb about 120 s; if it still runs then, the destructor of run stops it.
    for (int i = 0; i < 1200 && run.Running(); ++i)
        std::this_thread::sleep_for(100ms);
}

}  // namespace kxrealx
