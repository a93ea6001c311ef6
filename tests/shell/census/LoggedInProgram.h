// The program as a user starts it: its own start-up, logged in to a loopback
// quote server. The plain server answers the login and one market and keeps
// every request it receives; the synthetic market's site answers what the
// program asks of it (and keeps no requests). Nothing of the program is
// replaced.
#pragma once

#include "ShellTestSupport.h"

#include <FixtureSite.h>
#include <QuoteServer.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CKxChildFrame;
class CViewCutPage;
struct StockCode;

namespace kxshelltest {

class LoggedInProgram {
public:
    LoggedInProgram();
    explicit LoggedInProgram(const kxtest::FixtureOptions& market);
    ~LoggedInProgram();
    LoggedInProgram(const LoggedInProgram&) = delete;
    LoggedInProgram& operator=(const LoggedInProgram&) = delete;

    // The start page frame after the login and the market tables arrived; null on failure.
    CKxChildFrame* StartPage() const { return m_startPage; }
    ProgramUnderTest& Program() { return *m_program; }
    // The synthetic market's site; null for the plain server.
    const kxtest::FixtureSite* Site() const { return m_site.get(); }
    kxtest::FixtureSite* Site() { return m_site.get(); }
    // The requests received so far, expanded.
    std::vector<std::string> Requests();
    // Waits until a request satisfies the test; false after the timeout.
    bool WaitForRequest(const std::function<bool(const std::string&)>& test, uint32_t timeoutMs = 10000);
    void ForgetRequests();
    // The settings folder outlives this program, as it does when the user
    // closes the program and starts it again.
    void KeepSettingsAfterClose() { m_keepSettings = true; }

private:
    void Start();

    std::atomic<bool> m_done{false};
    std::mutex m_lock;
    std::vector<std::string> m_requests;
    std::unique_ptr<kxtest::FixtureSite> m_site;
    std::unique_ptr<kxtest::QuoteServer> m_server;
    std::unique_ptr<ProgramUnderTest> m_program;
    CKxChildFrame* m_startPage = nullptr;
    bool m_keepSettings = false;
};

// The formula library's default trees as a fresh install has them beside
// the program, from the copy the build wrote for the tests; false when they
// could not be copied. Before the program starts.
bool InstallFreshFormulaTrees();
// A user page of an earlier run left neither in the registry nor as a file.
void ForgetUserPage(const std::string& name);
// A page command whose page dialog the user answers with a name: New Page
// (40502) or Save As (40505).
void RunNamedPageCommand(CKxChildFrame& frame, UINT command, const std::string& name);
void MakeNewPage(CKxChildFrame& startPage, const std::string& name);
// A new chart page of the type showing the Shanghai security; null when
// the page or the security is missing.
CViewCutPage* OpenChartPage(int pageType, const char* code);
// The same for any security.
CViewCutPage* OpenChartPage(int pageType, const StockCode& code);

}  // namespace kxshelltest
