// The quote fixture's site: every connection is logged in; the quote
// connection is told every market and sent its information pushes,
// answered from the request-type table and sent pushes
// of the securities it subscribed to on the trading clock. Options for tests
// and diagnosis log requests, answer slowly, send damaged answers or drop
// the connection.
#pragma once

#include "MarketAnswers.h"
#include "QuoteServer.h"
#include "SyntheticMarket.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kxtest {

struct FixtureOptions {
    SyntheticMarketOptions market;
    int clockMinute = 9 * 60 + 30;
    double speed = 1.0;
    double pushInterval = 3.0;  // seconds
    FILE* requestLog = nullptr;  // one line per request when set
    int dropAfter = 0;          // answers per connection; 0 = never
    int slowMs = 0;             // delay before each answer
    int damageEvery = 0;        // every n-th answer is cut short; 0 = never
    bool offerDataUpdate = false;  // the version file offers the data files
    bool messageCentre = false;    // a message-centre peer beside the site, as quote-fixture runs one
};

class FixtureSite {
public:
    explicit FixtureSite(const FixtureOptions& options);

    const SyntheticMarket& market() const { return m_market; }
    // The minute of the trading day that answers and pushes are made at now.
    int MinuteNow() const { return m_clock.MinuteIndex(); }
    // Runs one connection until it closes, the server stops or the options
    // drop it.
    void Serve(QuoteConnection& connection);
    // The trading clock runs on by the minutes at once.
    void MoveClockOn(int minutes) { m_clock.MoveOn(minutes); }
    // The address of the page server that holds the headlines' pages; set
    // before the first connection is served.
    void SetPageAddress(const std::string& address) { m_pageAddress = address; }

private:
    std::vector<std::string> AnswersOf(const std::string& request, int marketKey) const;
    struct PushedCodes {
        std::vector<StockCode> codeList;
        std::vector<StockCode> quoteTable;
        std::vector<StockCode> compact;  // the status window's, one request per market
        std::vector<StockCode> All() const;
    };
    static void Subscribe(std::string_view request, PushedCodes& pushed);

    FixtureOptions m_options;
    SyntheticMarket m_market;
    MarketAnswers m_answers;
    TradingClock m_clock;
    std::string m_pageAddress;
};

}  // namespace kxtest
