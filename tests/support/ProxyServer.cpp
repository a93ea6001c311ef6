/*
 * Runs an installed proxy program as a child process for the lifetime of one object. The
 * constructor makes a temporary folder, picks a port, builds the command line, forks, then polls
 * the port until a connection succeeds; a step that fails leaves its reason in m_failure, and an
 * empty m_failure is what running() reports as success. m_pid is positive just while there is a
 * child to signal and reap, so stop() can be called again without effect. The child writes its
 * output to a file in the folder, which is why the process is stopped before the folder is
 * removed.
 */
#include "ProxyServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace kxtest {

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 10s;
constexpr auto kStopLimit = 3s;
constexpr auto kPollPause = 20ms;
constexpr const char* kOutputFile = "output.log";

// The program's file: on the search path or in the system folders, which a
// test's search path may lack.
std::string FindProgram(const std::string& name)
{
    // The name itself when it is nowhere: starting it then fails and says so.
    std::string folders = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Added after the caller's folders, so a program found on PATH wins. With PATH unset the list
    // starts with an empty entry, which the loop skips.
    folders += ":/usr/sbin:/usr/bin:/sbin:/bin";
    std::istringstream list(folders);
    for (std::string folder; std::getline(list, folder, ':');) {
        const std::string path = folder + "/" + name;
        if (!folder.empty() && ::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return name;
}

sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port of 127.0.0.1 that nothing listens on just now.
uint16_t FreePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel choose; getsockname then reads the chosen port back. If either call
    // fails, the result stays 0.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    uint16_t port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// Tries a real connection and closes it at once, so the proxy sees a short-lived client that sends
// nothing.
bool Accepts(uint16_t port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
}

std::string DanteConfig(uint16_t port, const ProxyOptions& options)
{
    std::string config = "logoutput: stderr\n"
                         "internal: 127.0.0.1 port = " + std::to_string(port) + "\n"
                         "external: 127.0.0.1\n"
                         "clientmethod: none\n"
                         "socksmethod: none\n";
    // Run as root it must be told whom to work as.
    if (::geteuid() == 0)
        config += "user.privileged: root\nuser.unprivileged: nobody\n";
    config += "client pass {\n from: 127.0.0.0/8 to: 0.0.0.0/0\n}\n";
    if (options.blockedPort != 0)
        config += "socks block {\n from: 0.0.0.0/0 to: 127.0.0.1/32 port = " + std::to_string(options.blockedPort) +
                  "\n}\n";
    config += "socks pass {\n from: 127.0.0.0/8 to: 127.0.0.1/32\n protocol: tcp\n command: connect\n}\n";
    return config;
}

std::string TinyProxyConfig(uint16_t port, const ProxyOptions& options)
{
    return "Port " + std::to_string(port) +
           "\n"
           "Listen 127.0.0.1\n"
           "Allow 127.0.0.1\n"
           "Timeout 30\n"
           "MaxClients 20\n"
           "LogLevel Info\n"
           "ConnectPort " + std::to_string(options.connectPort) + "\n";
}

} // namespace

ProxyServer::ProxyServer(ProxyProgram program, ProxyOptions options)
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char folder[] = "/tmp/kxproxy.XXXXXX";
    if (!::mkdtemp(folder)) {
        m_failure = "no temporary folder";
        return;
    }
    m_folder = folder;
    m_port = FreePort();
    const std::vector<std::string> arguments = prepare(program, options);
    if (!launch(arguments))
        return;
    if (!waitUntilAccepting()) {
        // The output is read before stop() and while the folder still exists, so the message
        // carries what the program itself complained about.
        m_failure += ": " + output();
        stop();
    }
}

ProxyServer::~ProxyServer()
{
    stop();
    if (!m_folder.empty()) {
        // The overload with an error code reports a failed removal without throwing, which a
        // destructor must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

std::string ProxyServer::writeFile(const std::string& name, const std::string& text) const
{
    const std::string path = m_folder + "/" + name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the child can be started to read it.
    std::ofstream(path) << text;
    return path;
}

// Gives the program's path followed by its arguments, and writes the configuration file on the way
// where the program takes one. It needs m_folder and m_port to be set already.
std::vector<std::string> ProxyServer::prepare(ProxyProgram program, const ProxyOptions& options)
{
    const std::string port = std::to_string(m_port);
    switch (program) {
    case ProxyProgram::Dante:
        return {FindProgram("danted"), "-f", writeFile("danted.conf", DanteConfig(m_port, options)), "-p",
                m_folder + "/danted.pid"};
    case ProxyProgram::MicroSocks: {
        std::vector<std::string> arguments = {FindProgram("microsocks"), "-i", address(), "-p", port, "-b", address()};
        if (!options.user.empty())
            arguments.insert(arguments.end(), {"-u", options.user, "-P", options.password});
        return arguments;
    }
    case ProxyProgram::TinyProxy:
        return {FindProgram("tinyproxy"), "-d", "-c", writeFile("tinyproxy.conf", TinyProxyConfig(m_port, options))};
    }
    // Reached for a value outside the enum. launch() finds no such executable and turns the text
    // into the failure message.
    return {"unknown proxy program"};
}

// The child gets a process group of its own, so that stopping reaches the
// processes it starts, and dies with the thread that started it.
bool ProxyServer::launch(const std::vector<std::string>& arguments)
{
    // Checked before forking, since a failed execv in the child would show up here as no more than
    // an exit with code 127.
    if (::access(arguments.front().c_str(), X_OK) != 0) {
        m_failure = "proxy program not installed: " + arguments.front();
        return false;
    }
    // The pointers refer to the strings in arguments, which outlive the fork. The array is built
    // beforehand because a child forked from a threaded process should not allocate memory before
    // execv.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string outputPath = m_folder + "/" + kOutputFile;
    // Close-on-exec applies to this descriptor but not to the copies dup2 makes, so the program
    // keeps just its standard streams.
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the death signal was requested, in which case it would
        // never come; a changed parent id reveals that.
        if (::getppid() != parent)
            ::_exit(127);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(output);
    ::close(nothing);
    if (m_pid < 0) {
        m_failure = "cannot start " + arguments.front();
        return false;
    }
    ::setpgid(m_pid, m_pid);
    // Parent and child both set the group, so it exists whichever of them runs first and stop()
    // can signal it straight away.
    return true;
}

bool ProxyServer::waitUntilAccepting()
{
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // Looking at the child first reports an early exit at once instead of after the full ten
        // seconds. The call also reaps it, so m_pid is cleared to keep stop() from signalling an
        // id that may be reused.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            m_failure = "the proxy ended at start";
            return false;
        }
        if (Accepts(m_port))
            return true;
        std::this_thread::sleep_for(kPollPause);
    }
    m_failure = "the proxy did not start accepting";
    return false;
}

void ProxyServer::stop()
{
    // Without this guard an m_pid of -1 would turn -m_pid into 1 and signal process 1, and 0 would
    // signal the caller's own group.
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopLimit;
    int status = 0;
    // A result of 0 means the child is still alive. After three seconds SIGTERM gives way to
    // SIGKILL, and the blocking waitpid then reaps it.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(kPollPause);
    }
    // Workers the program started and left behind.
    ::kill(-m_pid, SIGKILL);
    m_pid = -1;
}

std::string ProxyServer::output() const
{
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(m_folder + "/" + kOutputFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace kxtest
