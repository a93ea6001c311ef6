// The quote site of the end-to-end tests: one loopback quote server in
// Communication.ini, and the initialisation answer of one Shanghai market.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kxtest {

// The market's trading date in every initialisation answer built here.
constexpr int32_t kInitAnswerDate = 20240102;

// Writes Setting\Communication.ini with the common account "tester" and one
// quote server "行情-一" on the loopback address at the given port.
bool WriteSingleQuoteServerSettings(uint16_t port);
// The same server record under the given name and the same site record
// (common account, automatic login), written into the file as it is.
bool WriteQuoteServerSettings(uint16_t port, const std::string& serverName);

// The connection kinds the program opens: markets 1-6 (the information
// server is market 3) and market 7.
constexpr int kConnectionKinds = 7;
// Names the server "<market word>-<name>" at the loopback address and port as
// the current server of every connection kind whose settings name no server
// other than one of that name; the site record is made when missing. Gives
// the kinds it took, or -1 when the file cannot be written.
int WriteFixtureServerSettings(uint16_t port, const std::string& name);

// A market of an initialisation answer: one sub-market trading 570..690.
struct InitMarketSpec {
    std::string name;
    uint16_t marketType = 0;
    std::string subName;
    uint16_t subMarketType = 0;
    std::vector<std::string> codes;
    std::vector<std::string> names;  // per code; "股票<code>" where missing
    int32_t prevClose = 1000;
};
std::string InitAnswer(const std::vector<InitMarketSpec>& markets);

// A market group of several sub-markets (two trading sessions, 09:30-11:30
// and 13:00-15:00), each listing its stock records.
struct InitSubMarket {
    std::string name;
    uint16_t marketType = 0;
    std::vector<InitStockRecord> stocks;
    std::vector<std::pair<int16_t, int16_t>> sessions = {{570, 690}, {780, 900}};  // minutes after midnight
    int16_t totalMinutes = 240;
    int16_t priceUnit = 0;  // prices are this many units per yuan; 0 reads as 1
    int16_t elapsedMinutes = 0;  // trading minutes elapsed so far today
};
struct InitMarketGroup {
    std::string name;
    uint16_t marketType = 0;
    int32_t date = kInitAnswerDate;
    std::vector<InitSubMarket> subMarkets;
};
std::string InitAnswer(const std::vector<InitMarketGroup>& groups);

// An initialisation answer: the market 0x1100 with the sub-market 0x1101
// (570..690) holding the given six-character codes, each previous close 1000.
std::string ShanghaiInitAnswer(const std::vector<std::string>& codes);

}  // namespace kxtest
