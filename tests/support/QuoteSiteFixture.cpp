#include "QuoteSiteFixture.h"

#include "QuoteServer.h"

#include <CommRecords.h>
#include <IniProfile.h>
#include <MarketRecords.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <cstring>

namespace kxtest {
namespace {

template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

bool WriteSingleQuoteServerSettings(uint16_t port)
{
    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "Communication.ini");
    return WriteQuoteServerSettings(port, "行情-一");
}

bool WriteQuoteServerSettings(uint16_t port, const std::string& serverName)
{
    const std::string file = GetSysPath(SysPathSetting) + "Communication.ini";
    SiteCommonRecord site{};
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

std::string InitAnswer(const std::vector<InitMarketSpec>& markets)
{
    std::string bytes(16, '\0');
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    Append<int16_t>(bytes, static_cast<int16_t>(markets.size()));
    Append<int16_t>(bytes, 1);  // pushed
    for (const InitMarketSpec& market : markets) {
        MarketBlockHead head{};
        kx::CopyTruncated(head.name, sizeof head.name, market.name);
        head.marketType = market.marketType;
        head.subMarketCount = 1;
        head.date = kInitAnswerDate;
        Append(bytes, head);
        SubMarketInfo sub{};
        kx::CopyTruncated(sub.name, sizeof sub.name, market.subName);
        sub.marketType = market.subMarketType;
        sub.stockCount = static_cast<int16_t>(market.codes.size());
        sub.totalMinutes = 240;
        std::memset(sub.sessions, 0xFF, sizeof sub.sessions);
        sub.sessions[0][0] = 570;
        sub.sessions[0][1] = 690;
        Append(bytes, sub);
        Append<int16_t>(bytes, static_cast<int16_t>(market.codes.size()));
        Append<int16_t>(bytes, 0);
        for (size_t i = 0; i < market.codes.size(); ++i) {
            const std::string& code = market.codes[i];
            InitStockRecord record{};
            const std::string name = i < market.names.size() ? market.names[i] : "股票" + code;
            kx::CopyTruncated(record.name, sizeof record.name, name);
            record.code.marketType = market.subMarketType;
            std::memcpy(record.code.code, code.data(), std::min<size_t>(code.size(), sizeof record.code.code));
            record.prevClose = market.prevClose;
            Append(bytes, record);
        }
    }
    return bytes;
}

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
