// The quote site of the end-to-end tests: one loopback quote server in
// Communication.ini, and the initialisation answer of one Shanghai market.
#pragma once

#include <cstdint>
#include <string>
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

// An initialisation answer: the market 0x1100 with the sub-market 0x1101
// (570..690) holding the given six-character codes, each previous close 1000.
std::string ShanghaiInitAnswer(const std::vector<std::string>& codes);

}  // namespace kxtest
