// The quote fixture's information side: the account's settings text that
// comes with the quote login (the information paths of the vendor, the
// information tree's columns and the account's information rights), and the
// information indexes (F10 tabs of a security, information-mine items of a
// column or a security, dated on the market's trading days).
#pragma once

#include "SyntheticMarket.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kxtest {

inline constexpr const char* kFixtureInfoVendor = "本机演示";
inline constexpr const char* kFixtureNewsColumn = "本机要闻";
inline constexpr const char* kFixtureInfoUser = "demo";
// The F10 tabs every security has.
inline constexpr const char* kFixtureF10Tabs[] = {"最新提示", "公司概况", "财务分析", "股东研究", "分红扩股"};
inline constexpr int kFixtureMineItems = 5;
// The real-time commentary channel the site pushes, and its name in the
// server settings it transfers.
inline constexpr uint16_t kFixtureCommentaryChannel = 7;
inline constexpr const char* kFixtureCommentarySource = "本机解盘";
// The ticker's news file the site transfers, and how many headlines it holds.
inline constexpr const char* kFixtureNewsFile = "dynnews.ini";
inline constexpr int kFixtureHeadlines = 3;

// The index paths of the charts' information (after-close items of the
// daily chart, minute items of the minute chart) for both exchanges, as
// lines of the vendor's section; the items are the site's mine items.
std::string ChartInfoPathLines();
// The account's settings text ("[section]" and "key=value" lines, CR LF);
// with a page address it names that server as the information server.
std::string FixtureSettingsText(const std::string& pageAddress = std::string());
// The login answer of a connection kind: accepted with heartbeat; the quote
// connection's carries the settings text (int32 length at 20, text from 24).
std::string FixtureLoginAnswer(int marketKey, const std::string& pageAddress = std::string());

// The research reports the information server lists for each security, as
// many as the account's report count asks for at most.
inline constexpr int kFixtureReportCount = 20;
inline constexpr int kFixtureReportsPerSecurity = 3;
// The report search's list address of one security under the server.
std::string ResearchReportListPath(const SyntheticSecurity& security);
// Its list: a line of column codes, then one line per report, newest first.
std::string ResearchReportList(const SyntheticMarket& market, const SyntheticSecurity& security);
// The n-th newest report's title of the security.
std::string ResearchReportTitle(const SyntheticSecurity& security, int n);
// The page server's answers: the headlines' pages, every security's F10
// page and research-report list.
std::map<std::string, std::string> FixturePages(const SyntheticMarket& market);

// The first 416 bytes of an information answer: the request's head, and its
// path and file texts (request bytes 36 to 416) at 32, so that the key text
// lands at 32, the title at 160 and the remote path at 224. The request must
// hold 416 bytes.
std::string InfoAnswerHead(std::string_view request);
// True for the index requests (0x0501, 0x0502).
bool IsInfoIndexRequest(std::string_view request);
// The request's head and its path and file texts (request bytes 36 to 420
// at 32), int32 data length at 416, from 420 a 16-byte "kxinfo" head and
// 256-byte entries: the F10 tabs for an F10 path, otherwise information-mine
// items of the security at 8 (or of the column), one per trading day, newest
// first. A request too short to hold its paths gets its head and a zero count.
std::string InfoIndexAnswer(const SyntheticMarket& market, std::string_view request);
// What the site pushes on the quote connection once it is logged in, in
// order: the commentary sources ("serversetting.ini") and the ticker's news
// ("dynnews.ini", each headline with its link under the page address) as
// file transfers, the column's latest items as the
// announcements (a reverse index answer of the intraday path with requester
// key 0x0502), and a commentary push of two items on the trading date, the
// second a link that the commentary window offers to open.
std::vector<std::string> InfoPushesAfterLogin(const SyntheticMarket& market, const std::string& pageAddress);
// The n-th headline of the news file, its link and its page: under the
// address of the site's page server, or of the loopback host where no page
// server runs.
std::string HeadlineTitle(int n);
std::string HeadlineLink(const std::string& pageAddress, int n);
std::string HeadlinePath(int n);
std::string HeadlinePage(int n);
// The title of the n-th newest mine item of a security (empty name: the column).
std::string MineItemTitle(const std::string& securityName, int n);

}  // namespace kxtest
