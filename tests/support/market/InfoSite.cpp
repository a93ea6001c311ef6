/*
 * Builds byte strings and texts that play the information side of the quote fixture: settings sent
 * with the login, messages pushed afterwards, index answers and web pages. Messages start as
 * zero-filled strings, and fields are then written at fixed offsets, so whatever is not written
 * stays zero. Index answers copy the request's head and path texts through InfoAnswerHead and
 * append entries chosen by the path. The announcements push takes the same route, with a request
 * made here. Dates come from the market's daily bars and titles from an item number, so repeated
 * calls on an unchanged market give the same content.
 */
#include "InfoSite.h"

#include <HttpTestServer.h>
#include <InfoPath.h>
#include <InfoRecords.h>

#include <kxplat/ByteAccess.h>

#include <algorithm>
#include <cstring>

namespace kxtest {

namespace {

constexpr uint16_t kQuoteLoginAnswerType = 0x0102;
constexpr size_t kHeartbeatOptionAt = 11;
constexpr size_t kLoginTextLengthAt = 20;
constexpr size_t kLoginTextAt = 24;

// The path texts sit four bytes further on in a request than in its answer: what stands at 36
// arrives at 32, and the remote path at 228 arrives at 224. InfoAnswerHead makes that shift, so
// these offsets must change together.
constexpr size_t kRequestHead = 16;
constexpr size_t kRequestPathAt = 36;
constexpr size_t kAnswerPathAt = 32;
constexpr size_t kDataLengthAt = 416;
constexpr size_t kRequestCodeAt = 8;

// Entry fields of an information-mine item.
constexpr uint8_t kMineMark = 127;
constexpr size_t kTimeAt = 7;
constexpr size_t kLengthAt = 159;
constexpr size_t kAuthorAt = 163;
constexpr size_t kSourceAt = 171;
constexpr size_t kServiceAt = 199;
constexpr size_t kDepartmentAt = 231;
constexpr size_t kIndexNumberAt = 247;
constexpr int32_t kNewsService = 61;

constexpr uint16_t kReverseIndexType = 0x0502;
constexpr uint32_t kAnnouncementRequester = 0x0502;
constexpr size_t kRequesterAt = 4;
constexpr size_t kRequestRemoteAt = 228;
constexpr uint16_t kFileTransferType = 0x0505;
constexpr size_t kAnswerRemoteAt = 224;
constexpr uint16_t kCommentaryType = 0x0A08;
constexpr uint8_t kCommentaryLinkKind = 1;
// F10Entries gives each tab one slice of this length, so the five tabs start at 0, 64, 128, 192
// and 256.
constexpr int32_t kTabTextLength = 64;

// The rights: maintain and submit (0xF0000000) and the first star level.
constexpr const char* kRightsSection =
    "[资讯权限]\r\n"
    "账号类型=VIP\r\n"
    "权限列表=1\r\n"
    "权限字=0xF0800000\r\n"
    "部门=1\r\n"
    "用户编号=1001\r\n"
    "用户名=demo\r\n"
    "姓名=演示用户\r\n"
    "星级评定=1\r\n"
    "阅读记录=1\r\n"
    "级别编号=2\r\n"
    "级别名称=金卡\r\n"
    "日均资产模式=1\r\n"
    "会员模式=1\r\n"
    "可申请级别=白金卡|金卡\r\n"
    "服务权限=信息速递:1|本机要闻:1\r\n"
    "级别权限=1:1|2:1\r\n"
    "研报数3=20\r\n";
// The rights text spells the number out as a literal, so changing the constant alone stops the
// build here.
static_assert(kFixtureReportCount == 20, "the rights name the report count");

// Copies at most bytes - 1, so a field in a zeroed entry keeps its closing zero. Longer text is
// cut by bytes, not characters: a 64-byte title field takes up to 63.
void PutText(InfoRecord& entry, size_t at, size_t bytes, const std::string& text)
{
    std::memcpy(entry.bytes + at, text.data(), std::min(text.size(), bytes - 1));
}

std::string RecordBytes(const InfoRecord& entry)
{
    return std::string(reinterpret_cast<const char*>(entry.bytes), sizeof entry.bytes);
}

// The security may be null. The tabs are then still listed, but their file field stays empty.
std::string F10Entries(const SyntheticSecurity* security)
{
    std::string data;
    int32_t start = 0;
    for (const char* tab : kFixtureF10Tabs) {
        InfoRecord entry{};
        entry.SetInt32(3, 20240102);
        PutText(entry, 11, 64, tab);
        if (security)
            PutText(entry, 75, 80, "f10/" + security->code.GetCodeString() + ".txt");
        // The tabs of one security name the same file, and start and length tell them apart.
        entry.SetInt32(155, start);
        entry.SetInt32(kLengthAt, kTabTextLength);
        start += kTabTextLength;
        data += RecordBytes(entry);
    }
    return data;
}

// The last trading days of the market, newest first.
std::vector<int32_t> TradingDays(const SyntheticMarket& market, int count)
{
    std::vector<int32_t> days;
    const auto& securities = market.Securities();
    if (securities.empty())
        return days;
    // The first security's bars serve as the calendar of the whole market. They are walked from
    // the back, and a market with fewer bars than asked for gives a shorter list.
    const std::vector<DayRecord>& bars = market.DailyBars(securities.front());
    for (auto bar = bars.rbegin(); bar != bars.rend() && int(days.size()) < count; ++bar)
        days.push_back(int32_t(bar->date));
    return days;
}

// A null security means the column's own items: the empty name makes MineItemTitle fall back to
// the column's name.
std::string MineEntries(const SyntheticMarket& market, const SyntheticSecurity* security)
{
    const std::string name = security ? security->name : std::string();
    std::string data;
    int n = 0;
    for (const int32_t day : TradingDays(market, kFixtureMineItems)) {
        InfoRecord entry{};
        entry.bytes[0] = kMineMark;
        entry.SetInt32(3, day);
        // The step of 100 moves the time by one minute per item: n = 0 gives 93000 and n = 4 gives
        // 93400. It keeps the HHMMSS form only while n stays below 30.
        entry.SetInt32(kTimeAt, 93000 + 100 * n);
        PutText(entry, 11, 64, MineItemTitle(name, n));
        PutText(entry, 75, 80, "mine/" + std::to_string(day) + "_" + std::to_string(n) + ".htm");
        PutText(entry, kAuthorAt, 8, "演示");
        PutText(entry, kSourceAt, 12, kFixtureInfoVendor);
        entry.SetInt32(kServiceAt, kNewsService);
        entry.SetInt32(kDepartmentAt, -1);
        entry.SetInt32(kIndexNumberAt, 100 + n);
        data += RecordBytes(entry);
        ++n;
    }
    return data;
}

// A file as the site transfers it unasked: the name at 224, int32 length at
// 416, the file from 420 and a closing zero.
std::string FileTransfer(const std::string& name, const std::string& file)
{
    // The name must fit in the 192 bytes between 224 and 416. A longer one would lengthen the
    // string and push the length field out of place.
    std::string answer(kDataLengthAt, '\0');
    kx::WriteAt(answer.data(), 0, kFileTransferType);
    answer.replace(kAnswerRemoteAt, name.size(), name);
    // Counts the file alone, without the closing zero that follows it.
    const int32_t length = int32_t(file.size());
    answer.append(reinterpret_cast<const char*>(&length), sizeof length);
    return answer + file + '\0';
}

std::string ServerSettingsText()
{
    return "[实时解盘-263]\r\n" + std::to_string(kFixtureCommentaryChannel) + "=" + kFixtureCommentarySource + ";1\r\n";
}

// One section per headline; its first two values form the ticker's title,
// the third is its link.
std::string NewsFileText(const std::string& pageAddress)
{
    std::string text;
    for (int n = 0; n < kFixtureHeadlines; ++n)
        text += "[" + std::to_string(n + 1) + "]\r\n栏目=【" + kFixtureNewsColumn + "】\r\n标题=演示头条第" +
                std::to_string(n + 1) + "条\r\n链接=" + HeadlineLink(pageAddress, n) + "\r\n";
    return text;
}

std::string AnnouncementsRequest()
{
    // 420 bytes is the smallest size InfoIndexAnswer accepts as holding paths. A shorter request
    // would get only a head and a zero count.
    std::string request(kDataLengthAt + 4, '\0');
    kx::WriteAt(request.data(), 0, kReverseIndexType);
    // The requester key lies within the first 16 bytes, which InfoAnswerHead copies, so it comes
    // back in the answer.
    kx::WriteAt(request.data(), kRequesterAt, kAnnouncementRequester);
    const std::string key = JoinInfoKey(kTrendKeyFormat, kFixtureNewsColumn, kFixtureInfoVendor, kDefaultInfoSettingsFile);
    request.replace(kRequestPathAt, key.size(), key);
    const std::string remote = "news/index.lst";
    request.replace(kRequestRemoteAt, remote.size(), remote);
    return request;
}

// For an item of the link kind, text holds the page's path instead of the commentary itself.
struct CommentaryItem {
    int32_t time;
    const char* title;
    uint8_t kind;
    std::string text;
};

// The channel at 16, the count at 18, then per item: date, time, title, kind
// at 72, text length at 74 and the text from 76 (one zero byte when empty).
std::string CommentaryPush(int32_t date)
{
    const CommentaryItem items[] = {
        {93500, "开盘快评", 0, "两市小幅高开，成交温和。"},
        {100000, "午前点评", kCommentaryLinkKind, "jiepan/" + std::to_string(date) + "_2.htm"},
    };
    std::string push(20, '\0');
    kx::WriteAt(push.data(), 0, kCommentaryType);
    kx::WriteAt(push.data(), 16, kFixtureCommentaryChannel);
    kx::WriteAt(push.data(), 18, int16_t(std::size(items)));
    for (const CommentaryItem& item : items) {
        // The title starts at 8 and must end before the kind at 72, which leaves it 64 bytes.
        std::string record(76, '\0');
        kx::WriteAt(record.data(), 0, date);
        kx::WriteAt(record.data(), 4, item.time);
        record.replace(8, std::strlen(item.title), item.title);
        record[72] = char(item.kind);
        // An empty text states length 0 although one byte follows, so a reader has to step over
        // that byte itself.
        kx::WriteAt(record.data(), 74, uint16_t(item.text.size()));
        push += record + (item.text.empty() ? std::string(1, '\0') : item.text);
    }
    return push;
}

}  // namespace

std::string ChartInfoPathLines()
{
    return "上证盘后资讯路径=mine/day/%s.idx;mine/day/%s\r\n"
           "深证盘后资讯路径=mine/day/%s.idx;mine/day/%s\r\n"
           "上证分时资讯路径=mine/minute/%s.idx;mine/minute/%s\r\n"
           "深证分时资讯路径=mine/minute/%s.idx;mine/minute/%s\r\n";
}

std::string FixtureSettingsText(const std::string& pageAddress)
{
    return std::string("[资讯路径-") + kFixtureInfoVendor + "]\r\n" +
           "上证F10资讯路径=f10/%s.idx;f10/%s.txt\r\n"
           "深证F10资讯路径=f10/%s.idx;f10/%s.txt\r\n" +
           ChartInfoPathLines() + "[本机资讯]\r\n" +
           kFixtureNewsColumn + "=news/index.lst;news/%s\r\n" + kRightsSection +
           (pageAddress.empty() ? std::string() : "信息服务器=" + pageAddress + "\r\n");
}

std::string FixtureLoginAnswer(int marketKey, const std::string& pageAddress)
{
    // Connections other than the quote connection get the same answer with a text length of 0.
    const std::string text = marketKey == QuoteMarketKey ? FixtureSettingsText(pageAddress) : std::string();
    std::string answer(kLoginTextAt, '\0');
    kx::WriteAt(answer.data(), 0, kQuoteLoginAnswerType);
    answer[kHeartbeatOptionAt] = 1;
    kx::WriteAt(answer.data(), kLoginTextLengthAt, int32_t(text.size()));
    answer += text;
    answer.push_back('\0');
    // The closing zero is not part of the stated length. With no text the answer has 24 + 1 bytes
    // and is padded to 64; a text of 100 bytes gives 125 and no padding.
    answer.resize(std::max<size_t>(answer.size(), 64), '\0');
    return answer;
}

bool IsInfoIndexRequest(std::string_view request)
{
    if (request.size() < 2)
        return false;
    const uint16_t type = kx::ReadAt<uint16_t>(request.data(), 0);
    return type == 0x0501 || type == 0x0502;
}

std::string MineItemTitle(const std::string& securityName, int n)
{
    return (securityName.empty() ? std::string(kFixtureNewsColumn) : securityName) + "：演示资讯第" +
           std::to_string(n + 1) + "条";
}

std::string HeadlineTitle(int n)
{
    return std::string("【") + kFixtureNewsColumn + "】 演示头条第" + std::to_string(n + 1) + "条";
}

std::string HeadlinePath(int n) { return "/news/" + std::to_string(n + 1) + ".htm"; }

std::string HeadlineLink(const std::string& pageAddress, int n)
{
    // HeadlinePath begins with a slash, so the page address must come without one at its end.
    return (pageAddress.empty() ? std::string("http://127.0.0.1") : pageAddress) + HeadlinePath(n);
}

std::string ResearchReportListPath(const SyntheticSecurity& security)
{
    // FixturePages uses this same string as the key of the list's page, query included, so the
    // address and the key cannot drift apart.
    return "/YCPJ/YJBGByCodes.aspx?codes=" + security.code.GetCodeString() +
           "&topcount=" + std::to_string(kFixtureReportCount);
}

std::string ResearchReportTitle(const SyntheticSecurity& security, int n)
{
    return security.name + "：演示研究报告第" + std::to_string(n + 1) + "篇";
}

// The columns the report list of the research-report window reads: file id,
// title, date, source and author.
std::string ResearchReportList(const SyntheticMarket& market, const SyntheticSecurity& security)
{
    std::string list = "WJ,BT,BBRQ,CC,ZZ\r\n";
    int n = 0;
    // Yields up to three lines, fewer when the market has fewer trading days. The newest report
    // has n = 0 and the id suffix _1.
    for (const int32_t day : TradingDays(market, kFixtureReportsPerSecurity)) {
        list += "yb" + security.code.GetCodeString() + "_" + std::to_string(n + 1) + "," +
                ResearchReportTitle(security, n) + "," + std::to_string(day) + "," + kFixtureInfoVendor + ",演示\r\n";
        ++n;
    }
    return list;
}

std::map<std::string, std::string> FixturePages(const SyntheticMarket& market)
{
    std::map<std::string, std::string> pages;
    for (int n = 0; n < kFixtureHeadlines; ++n)
        pages[HeadlinePath(n)] = HttpTestServer::Ok(HeadlinePage(n), "text/html; charset=gbk");
    for (const SyntheticSecurity& security : market.Securities()) {
        const std::string code = security.code.GetCodeString();
        const std::string page = "<html><head><meta charset=\"gbk\"><title>" + security.name +
                                 "</title></head><body><h3>" + security.name + "（" + code +
                                 "）</h3><p>本机演示站点的个股资料，由种子生成，仅供开发与测试。</p></body></html>";
        pages["/f10/" + code + ".html?"] = HttpTestServer::Ok(page, "text/html; charset=gbk");
        pages[ResearchReportListPath(security)] =
            HttpTestServer::Ok(ResearchReportList(market, security), "text/plain; charset=gbk");
    }
    return pages;
}

std::string HeadlinePage(int n)
{
    return "<html><head><meta charset=\"gbk\"><title>" + HeadlineTitle(n) + "</title></head><body><h3>" +
           HeadlineTitle(n) + "</h3><p>本机演示站点的头条，由模板生成。</p></body></html>";
}

std::vector<std::string> InfoPushesAfterLogin(const SyntheticMarket& market, const std::string& pageAddress)
{
    // The list is evaluated and sent in this order. The announcements are made by answering a
    // request nobody sent.
    return {FileTransfer("serversetting.ini", ServerSettingsText()),
            FileTransfer(kFixtureNewsFile, NewsFileText(pageAddress)),
            InfoIndexAnswer(market, AnnouncementsRequest()), CommentaryPush(market.TradingDate())};
}

std::string InfoAnswerHead(std::string_view request)
{
    std::string head(kDataLengthAt, '\0');
    std::memcpy(head.data(), request.data(), kRequestHead);
    // Copies 384 bytes, request bytes 36 to 420, so a request needs 420 bytes here.
    // InfoIndexAnswer and InfoTextAnswer check that size before they call. Answer bytes 16 to 32
    // stay zero.
    std::memcpy(head.data() + kAnswerPathAt, request.data() + kRequestPathAt, kDataLengthAt - kAnswerPathAt);
    return head;
}

std::string InfoIndexAnswer(const SyntheticMarket& market, std::string_view request)
{
    if (request.size() < kDataLengthAt + 4)  // no paths: the head and an empty count
        return std::string(request.substr(0, kRequestHead)) + std::string(4, '\0');
    std::string answer = InfoAnswerHead(request) + std::string(4, '\0');
    // The path ends at its first zero byte, or fills the whole 128-byte field when it has none.
    const std::string_view pathField = request.substr(kRequestPathAt, 128);
    const std::string_view path = pathField.substr(0, pathField.find('\0'));
    const SyntheticSecurity* security = market.Find(kx::ReadAt<StockCode>(request.data(), kRequestCodeAt));
    std::string data(kInfoIndexHead, '\0');
    std::memcpy(data.data(), "kxinfo", 6);
    // The match is case-sensitive and looks only at the path. An F10 path with an unknown code
    // still lists the tabs, and another path with an unknown code lists the column's items.
    data += path.find("F10") != std::string_view::npos ? F10Entries(security) : MineEntries(market, security);
    // The length covers the 16-byte head as well as the entries: five F10 tabs give 16 + 5 * 256 =
    // 1296.
    kx::WriteAt(answer.data(), kDataLengthAt, int32_t(data.size()));
    return answer + data;
}

}  // namespace kxtest
