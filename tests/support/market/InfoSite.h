// The quote fixture's information side: the account's settings text that
// comes with the quote login (the information paths of the vendor, the
// information tree's columns and the account's information rights), and the
// information indexes (F10 tabs of a security, information-mine items of a
// column or a security, dated on the market's trading days).
#pragma once

#include "SyntheticMarket.h"

#include <string>
#include <string_view>

namespace kxtest {

inline constexpr const char* kFixtureInfoVendor = "本机演示";
inline constexpr const char* kFixtureNewsColumn = "本机要闻";
inline constexpr const char* kFixtureInfoUser = "demo";
// The F10 tabs every security has.
inline constexpr const char* kFixtureF10Tabs[] = {"最新提示", "公司概况", "财务分析", "股东研究", "分红扩股"};
inline constexpr int kFixtureMineItems = 5;

// The account's settings text ("[section]" and "key=value" lines, CR LF).
std::string FixtureSettingsText();
// The login answer of a connection kind: accepted with heartbeat; the quote
// connection's carries the settings text (int32 length at 20, text from 24).
std::string FixtureLoginAnswer(int marketKey);

// True for the index requests (0x0501, 0x0502).
bool IsInfoIndexRequest(std::string_view request);
// The request's head and its path and file texts (request bytes 36 to 420
// at 32), int32 data length at 416, from 420 a 16-byte "kxinfo" head and
// 256-byte entries: the F10 tabs for an F10 path, otherwise information-mine
// items of the security at 8 (or of the column), one per trading day, newest
// first. A request too short to hold its paths gets its head and a zero count.
std::string InfoIndexAnswer(const SyntheticMarket& market, std::string_view request);
// The title of the n-th newest mine item of a security (empty name: the column).
std::string MineItemTitle(const std::string& securityName, int n);

}  // namespace kxtest
