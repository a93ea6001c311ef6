// The program as a user starts it against the synthetic market: the
// program's own start-up, logged in to the development quote fixture's site
// on the loopback address, with the default settings and the site's block
// files installed. Nothing of the program is replaced.
#pragma once

#include "ShellTestSupport.h"

#include <FixtureSite.h>
#include <HttpTestServer.h>
#include <MessageSite.h>
#include <MsgCenterSession.h>
#include <QuoteServer.h>

#include <memory>
#include <optional>

class CKxChildFrame;

namespace kxshelltest {

// A small market (300 securities) at 10:30 of its trading day, for journeys
// that need pushes and a morning of minutes.
kxtest::FixtureOptions SmallMarketWhileTrading();

class MarketProgram {
public:
    // Who keeps the program folder: each run starts and ends with a clean one,
    // or the caller does, to start the program again over what a run left.
    enum class Folder { PerRun, Callers };
    explicit MarketProgram(Folder folder = Folder::PerRun);
    // The same against a market of the caller's (its clock, its size).
    explicit MarketProgram(const kxtest::FixtureOptions& market, Folder folder = Folder::PerRun);
    ~MarketProgram();
    MarketProgram(const MarketProgram&) = delete;
    MarketProgram& operator=(const MarketProgram&) = delete;

    // The start page frame once both exchanges' tables arrived; null on failure.
    CKxChildFrame* StartPage() const { return m_startPage; }
    ProgramUnderTest& Program() { return *m_program; }
    const kxtest::SyntheticMarket& Market() const { return m_site.market(); }
    // The site itself, to move its trading clock on.
    kxtest::FixtureSite& Site() { return m_site; }
    // The site goes away (its connections drop), and comes back on a port of
    // its own, which the settings name again, as a restarted site does.
    void StopServer() { m_server.reset(); }
    bool StartServer();

private:
    bool StartMessageSite();

    std::optional<ProgramFolderReset> m_reset;
    kxtest::FixtureSite m_site;
    // The site's page server: headlines, F10 pages and research-report lists.
    kxtest::HttpTestServer m_pages;
    // The message-centre peer, when the market's options ask for one.
    std::optional<kxtest::MessageSite> m_messages;
    MsgCenterPorts m_keptMessagePorts;
    std::unique_ptr<kxtest::QuoteServer> m_server;
    std::unique_ptr<ProgramUnderTest> m_program;
    CKxChildFrame* m_startPage = nullptr;
};

}  // namespace kxshelltest
