// The quote site a journey through the real program logs in to: a loopback
// quote server named in Setting\Communication.ini, the program's default
// settings beside it, and the client's start-up state of an earlier program
// cleared, so that the program under test starts as a fresh install does.
#pragma once

#include <FixtureSite.h>
#include <QuoteServer.h>

#include <memory>

namespace kxshelltest {

class JourneySite {
public:
    // The server runs the script for each connection; the script should
    // return once its connection's raw().stopping() holds.
    explicit JourneySite(kxtest::QuoteServer::Script script);
    // The synthetic market (a small one, after the close so that prices
    // stand still) answers every request, as the quote fixture does; its
    // pinyin table and ex-rights file are written beside the program.
    JourneySite();
    // The same with a market of the test's own.
    explicit JourneySite(const kxtest::FixtureOptions& market);
    ~JourneySite();
    JourneySite(const JourneySite&) = delete;
    JourneySite& operator=(const JourneySite&) = delete;

    // False when a settings file could not be written.
    bool Ready() const { return m_ready; }
    const kxtest::SyntheticMarket& Market() const { return m_site->market(); }
    // The market's minute of the trading day now, as its clock runs.
    int MarketMinute() const { return m_site->MinuteNow(); }

private:
    std::unique_ptr<kxtest::FixtureSite> m_site;
    std::unique_ptr<kxtest::QuoteServer> m_server;
    bool m_ready = false;
};

}  // namespace kxshelltest
