/*
 * Prepares what an end-to-end test needs to reach a loopback quote server: the records in
 * Communication.ini, and the bytes of the initialisation answer the server sends. The settings
 * functions fill a site record, which names the current server per connection kind, and server
 * records, whose key must match that name. The answers are built as raw record bytes in one
 * string; the short forms for simple markets and for Shanghai fill in defaults and end in the
 * overload that takes market groups, where the layout is decided.
 */
#include "QuoteSiteFixture.h"

#include "QuoteServer.h"

#include <CommRecords.h>
#include <IniProfile.h>
#include <MarketRecords.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace kxtest {
namespace {

// Copies the value's memory as it stands, padding included, so it suits plain records without
// pointers.
template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

bool WriteSingleQuoteServerSettings(uint16_t port)
{
    // Removes the old file first, so that server records left by an earlier test do not remain
    // beside the new one.
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "Communication.ini");
    return WriteQuoteServerSettings(port, "行情-一");
}

bool WriteQuoteServerSettings(uint16_t port, const std::string& serverName)
{
    const std::string file = GetSysPath(SysPathSetting) + "Communication.ini";
    SiteCommonRecord site{};
    // Slot 0 belongs to connection kind 1. The same name is used as the server's key below, which
    // ties the two records together.
    kx::CopyTruncated(site.currentServer[0], sizeof site.currentServer[0], serverName);
    site.mainLogin[0] = 1;
    site.autoConnect = 1;
    site.commonAccount = 1;
    site.commonSavePassword = 1;
    kx::CopyTruncated(site.commonUser, sizeof site.commonUser, "tester");
    kx::CopyTruncated(site.commonPassword, sizeof site.commonPassword, "secret");
    CIniProfile profile;
    if (!profile.WriteSiteCommon(site, file.c_str()))
        return false;
    ServerRecord server{};
    kx::CopyTruncated(server.key, sizeof server.key, serverName);
    kx::CopyTruncated(server.address, sizeof server.address, QuoteServer::address());
    server.port = port;
    server.savePassword = 1;
    return profile.WriteServerRecord(server.key, server, file.c_str());
}

namespace {

// Indexed by kind - 1, so the order matters: kind 2 with the name "x" gives the key "期货-x".
constexpr const char* kMarketWords[kConnectionKinds] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};

// Kind 7 has a field of its own; kinds 1 to 6 use slots 0 to 5.
void SetCurrentServer(SiteCommonRecord& site, int kind, const std::string& key)
{
    if (kind == 7)
        kx::CopyTruncated(site.currentServer7, sizeof site.currentServer7, key);
    else
        kx::CopyTruncated(site.currentServer[kind - 1], sizeof site.currentServer[kind - 1], key);
}

}  // namespace

int WriteFixtureServerSettings(uint16_t port, const std::string& name)
{
    const std::string file = GetSysPath(SysPathSetting) + "Communication.ini";
    CIniProfile profile;
    SiteCommonRecord site{};
    if (!kx::FileExists(file) || !profile.ReadSiteCommon(site, file.c_str())) {
        // Starts again from an empty record, since a failed read may have filled part of it. When
        // the read succeeds, the current servers of the kinds skipped below are kept.
        site = SiteCommonRecord{};
        site.mainLogin[0] = 1;
        site.autoConnect = 1;
        site.commonAccount = 1;
        site.commonSavePassword = 1;
        kx::CopyTruncated(site.commonUser, sizeof site.commonUser, "tester");
        kx::CopyTruncated(site.commonPassword, sizeof site.commonPassword, "secret");
    }
    int taken = 0;
    for (int kind = 1; kind <= kConnectionKinds; ++kind) {
        const std::string key = std::string(kMarketWords[kind - 1]) + "-" + name;
        std::vector<std::string> names;
        profile.GetServerNames(names, kind, file.c_str());
        // An empty list passes too, so a kind without servers is taken. With the name "a", a kind
        // listing just "行情-a" is taken again and gets the new port, while one that lists "行情-b" is
        // left alone.
        if (!std::all_of(names.begin(), names.end(), [&](const std::string& other) { return other == key; }))
            continue;
        ServerRecord server{};
        kx::CopyTruncated(server.key, sizeof server.key, key);
        kx::CopyTruncated(server.address, sizeof server.address, QuoteServer::address());
        server.port = port;
        server.savePassword = 1;
        if (!profile.WriteServerRecord(server.key, server, file.c_str()))
            return -1;
        SetCurrentServer(site, kind, key);
        ++taken;
    }
    // Written after the loop, when the server records it names are already in the file.
    return profile.WriteSiteCommon(site, file.c_str()) ? taken : -1;
}

// The answer is a 16-byte head, two 16-bit numbers, then the groups one after another. Within a
// group come its head, the sub-market records, the total number of stocks, a zero, and last the
// stock records. Counts are stored in 16 signed bits, so a list should not exceed 32767 entries.
std::string InitAnswer(const std::vector<InitMarketGroup>& groups)
{
    std::string bytes(16, '\0');
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    Append<int16_t>(bytes, static_cast<int16_t>(groups.size()));
    Append<int16_t>(bytes, 1);  // pushed
    for (const InitMarketGroup& group : groups) {
        MarketBlockHead head{};
        kx::CopyTruncated(head.name, sizeof head.name, group.name);
        head.marketType = group.marketType;
        head.subMarketCount = static_cast<int16_t>(group.subMarkets.size());
        head.date = group.date;
        Append(bytes, head);
        // Running index of a sub-market's first stock within its group. Sub-markets of 3 and 2
        // stocks get 0 and 3, and the total ends at 5.
        int16_t firstStock = 0;
        for (const InitSubMarket& market : group.subMarkets) {
            SubMarketInfo sub{};
            kx::CopyTruncated(sub.name, sizeof sub.name, market.name);
            sub.marketType = market.marketType;
            sub.stockCount = static_cast<int16_t>(market.stocks.size());
            sub.firstStock = firstStock;
            sub.totalMinutes = market.totalMinutes;
            sub.priceUnit = market.priceUnit;
            sub.elapsedMinutes = market.elapsedMinutes;
            // Fills the slots without a session with set bits, which read as -1 in a signed field,
            // so they differ from a session that starts at minute 0. Sessions beyond the record's
            // slots are dropped by the loop below.
            std::memset(sub.sessions, 0xFF, sizeof sub.sessions);
            for (size_t i = 0; i < std::min(market.sessions.size(), std::size(sub.sessions)); ++i) {
                sub.sessions[i][0] = market.sessions[i].first;
                sub.sessions[i][1] = market.sessions[i].second;
            }
            Append(bytes, sub);
            firstStock = static_cast<int16_t>(firstStock + sub.stockCount);
        }
        Append<int16_t>(bytes, firstStock);
        Append<int16_t>(bytes, 0);
        // The records follow in the order of the sub-markets above; another order would make the
        // firstStock indexes point at the wrong stocks.
        for (const InitSubMarket& market : group.subMarkets)
            for (const InitStockRecord& record : market.stocks)
                Append(bytes, record);
    }
    return bytes;
}

std::string InitAnswer(const std::vector<InitMarketSpec>& markets)
{
    std::vector<InitMarketGroup> groups;
    for (const InitMarketSpec& market : markets) {
        // One session, 09:30 to 11:30 in minutes after midnight, with 240 total minutes and a
        // price unit of 0; the elapsed minutes keep their default.
        InitSubMarket sub{market.subName, market.subMarketType, {}, {{570, 690}}, 240, 0};
        for (size_t i = 0; i < market.codes.size(); ++i) {
            const std::string& code = market.codes[i];
            InitStockRecord record{};
            // Names pair with codes by position. With two codes and one name, the second stock is
            // called "股票" followed by its code.
            const std::string name = i < market.names.size() ? market.names[i] : "股票" + code;
            kx::CopyTruncated(record.name, sizeof record.name, name);
            record.code.marketType = market.subMarketType;
            // Copied without a terminator, so a code may fill the whole field. A longer one is
            // cut, and a shorter one is followed by the zeros of the fresh record.
            std::memcpy(record.code.code, code.data(), std::min<size_t>(code.size(), sizeof record.code.code));
            record.prevClose = market.prevClose;
            sub.stocks.push_back(record);
        }
        groups.push_back({market.name, market.marketType, kInitAnswerDate, {std::move(sub)}});
    }
    return InitAnswer(groups);
}

// Leaves names and prevClose at their defaults, so the code "600000" becomes a stock named
// "股票600000" with a previous close of 1000.
std::string ShanghaiInitAnswer(const std::vector<std::string>& codes)
{
    InitMarketSpec shanghai;
    shanghai.name = "上海";
    shanghai.marketType = 0x1100;
    shanghai.subName = "上证A股";
    shanghai.subMarketType = 0x1101;
    shanghai.codes = codes;
    return InitAnswer({shanghai});
}

}  // namespace kxtest
