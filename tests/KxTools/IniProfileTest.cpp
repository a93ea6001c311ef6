#include "GlobalBlock.h"
#include "IniProfile.h"
#include "LetterCodec.h"
#include "RunLog.h"
#include "SysPath.h"
#include "TextTools.h"
#include "WriteReadStandardConfig.h"

#include "BuildPaths.h"
#include "ScopedRegistryHome.h"
#include "TestFolder.h"

#include <kxplat/FileSystem.h>
#include <optional>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {


// The records the fixture file was made from.
SiteCommonRecord FixtureSite()
{
    SiteCommonRecord site{};
    SetRecordText(site.currentServer[0], "行情-主站");
    site.autoConnect = 1;
    site.mainLogin[0] = 1;
    SetRecordText(site.commonUser, "user");
    SetRecordText(site.commonPassword, "secret");  // not saved: the file holds zeros
    site.proxyBlockMarker = 1;
    SetRecordText(site.defaultProxy.address, "10.0.0.1");
    site.defaultProxy.port = 1080;
    site.defaultProxy.type = 2;
    return site;
}

ServerRecord Server(const char* key, const char* address, uint16_t port)
{
    ServerRecord server{};
    SetRecordText(server.key, key);
    SetRecordText(server.address, address);
    SetRecordText(server.user, "u1");
    server.port = port;
    return server;
}

class CommunicationFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = MakeTestFolder("comm");
        m_file = m_folder + "Communication.ini";
    }
    const char* File() const { return m_file.c_str(); }

    std::string m_folder;
    std::string m_file;
    CIniProfile m_profile;
};

TEST_F(CommunicationFile, WrittenRecordsMatchTheFixture)
{
    ASSERT_TRUE(m_profile.WriteSiteCommon(FixtureSite(), File()));
    ASSERT_TRUE(m_profile.WriteServerRecord("行情-主站", Server("行情-主站", "quote.example", 8001), File()));
    EXPECT_EQ(ReadFileBytes(m_file), ReadFileBytes(kx::FromNativePath(kxtest::BuildPath("tools-fixtures") + "/Communication.ini")));
    struct stat status{};
    ASSERT_EQ(stat(kx::ToNativePath(m_file).c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(CommunicationFile, SiteRecordRepairsAndPasswords)
{
    SiteCommonRecord old = FixtureSite();
    old.mainLogin[0] = 0;
    old.proxyBlockMarker = 0;
    SetRecordText(old.oldProxyUser, "puser");
    SetRecordText(old.oldProxyAddress, "192.168.100.200");
    old.oldProxyPort = 3128;
    old.oldProxyType = 1;
    old.commonSavePassword = 1;  // saved: stored and read back
    ASSERT_TRUE(m_profile.WriteSiteCommon(old, File()));

    SiteCommonRecord read{};
    ASSERT_TRUE(m_profile.ReadSiteCommon(read, File()));
    EXPECT_EQ(read.mainLogin[0], 1);
    EXPECT_EQ(int32_t{read.proxyBlockMarker}, 1);
    EXPECT_STREQ(read.defaultProxy.user, "puser");
    EXPECT_STREQ(read.defaultProxy.address, "192.168.100.200");
    EXPECT_EQ(int32_t{read.defaultProxy.port}, 3128);
    EXPECT_EQ(int32_t{read.defaultProxy.type}, 1);
    EXPECT_STREQ(read.commonPassword, "secret");

    // Not saved: the file holds no password, the record of the run keeps its own.
    read.commonSavePassword = 0;
    ASSERT_TRUE(m_profile.WriteSiteCommon(read, File()));
    EXPECT_EQ(ReadFileBytes(m_file).find(EncodeLetterText("secret", 6)), std::string::npos);
    ASSERT_TRUE(m_profile.ReadSiteCommon(read, File()));
    EXPECT_STREQ(read.commonPassword, "secret");
    SiteCommonRecord fresh{};
    ASSERT_TRUE(m_profile.ReadSiteCommon(fresh, File()));
    EXPECT_STREQ(fresh.commonPassword, "");

    SiteCommonRecord untouched = FixtureSite();
    EXPECT_TRUE(m_profile.ReadSiteCommon(untouched, (m_folder + "missing.ini").c_str()));
    EXPECT_EQ(untouched.autoConnect, 1);
    EXPECT_FALSE(GetRasApi().dial);  // no dial-up module here
}

TEST_F(CommunicationFile, ServerListsByMarket)
{
    const struct {
        const char* key;
        const char* address;
    } entries[] = {
        {"行情-主站", "a1"}, {"期货-一", "f1"}, {"行情-期货备用", "a2"}, {"代理1-公司", "p"}, {"行情-三", "a3"},
    };
    for (const auto& e : entries)
        ASSERT_TRUE(m_profile.WriteServerRecord(e.key, Server(e.key, e.address, 8001), File()));
    m_profile.WriteSiteCommon(FixtureSite(), File());

    std::vector<std::string> names;
    EXPECT_EQ(m_profile.GetServerNames(names, 1, File()), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"行情-主站", "行情-期货备用", "行情-三"}));
    EXPECT_EQ(m_profile.GetServerNames(names, 2, File()), 1);  // the quote entry naming futures is not one
    EXPECT_EQ(m_profile.GetServerNames(names, kAnyServerMarket, File()), 4);
    EXPECT_EQ(m_profile.GetServerNames(names, 8, File()), 0);

    ServerRecord server{};
    ASSERT_TRUE(m_profile.NextServer("行情-三", server, 1, File()));
    EXPECT_STREQ(server.address, "a1");  // wraps to the first
    ASSERT_TRUE(m_profile.NextServer("行情-主站", server, 1, File()));
    EXPECT_STREQ(server.address, "a2");
    EXPECT_FALSE(m_profile.NextServer("行情-没有", server, 1, File()));
    EXPECT_STREQ(server.address, "a2");
    EXPECT_TRUE(m_profile.PickRandomServer(server, 2, File()));
    EXPECT_STREQ(server.address, "f1");

    ASSERT_TRUE(m_profile.SetCurrentServer("行情-三", 1, File()));
    SiteCommonRecord site{};
    ASSERT_TRUE(m_profile.ReadSiteCommon(site, File()));
    EXPECT_EQ(CIniProfile::GetCurrentServerName(site, 1), "行情-三");
    EXPECT_EQ(CIniProfile::GetCurrentServerName(site, 8), "");

    // The common account's password was not saved: the run's own is used.
    site.commonAccount = 1;
    ASSERT_TRUE(m_profile.WriteSiteCommon(site, File()));
    SetRecordText(site.commonPassword, "in-memory");
    ConnectParams params{};
    ASSERT_TRUE(m_profile.LoadCurrentServer(params, 1, &site, File()));
    EXPECT_STREQ(params.address, "a3");
    EXPECT_EQ(uint16_t{params.port}, 8001);
    EXPECT_STREQ(params.user, "user");
    EXPECT_STREQ(params.password, "in-memory");
    EXPECT_FALSE(params.SetServer(nullptr, &site));
}

TEST(PasswordScrambler, LengthsAndRoundTrips)
{
    EXPECT_EQ(ScrambleText("").size(), 2u);
    EXPECT_EQ(ScramblePassword("").size(), 6u);
    for (const char* password : {"", "a", "pass word", "口令密码", "\xFF\x80\x01"}) {
        const std::string stored = ScramblePassword(password);
        EXPECT_EQ(stored.size(), 4 * std::strlen(password) + 6);
        EXPECT_EQ(UnscramblePassword(stored), password);
    }
    EXPECT_EQ(UnscramblePassword(""), "");
}

class KeyedLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        kx::DeleteFilePath(m_profile.GetProfileFileName());
        kx::FlushProfileCache();
    }
    void TearDown() override { kx::DeleteFilePath(m_profile.GetProfileFileName()); }
    void Write(const char* section, const char* key, const std::string& value)
    {
        ASSERT_TRUE(m_profile.WriteProfileString(section, key, value.c_str()));
    }
    CIniProfile m_profile;
};

TEST_F(KeyedLists, EntriesLoginsAndProxy)
{
    EXPECT_EQ(m_profile.GetProfileFileName(), GetSysPath(SysPathSetting) + "Communication.ini");
    Write(kQuoteSiteSection, "Socket/Http/Https_Cur_Server", "列表一");
    Write("列表一", "Socket/Http/Https_Name0", "主站");
    Write("列表一", "Socket/Http/Https_Address0", "10.1.1.1");
    Write("列表一", "Socket/Http/Https_UserID0", "张三");
    Write("列表一", "Socket/Http/Https_SavePwd0", "1");
    Write("列表一", "Socket/Http/Https_Pwd0", ScramblePassword("密码1"));
    Write("列表一", "Socket/Http/Https_UserID1", "李四");
    Write("列表一", "Socket/Http/Https_Pwd1", ScramblePassword("unsaved"));

    ServerEntry entry;
    EXPECT_EQ(m_profile.ReadServerEntry(kQuoteSiteSection, entry, -1), 0);
    EXPECT_EQ(entry.name, "主站");
    EXPECT_EQ(entry.port, 8001);
    EXPECT_EQ(m_profile.ReadServerEntry("列表一", entry, 1), -1);

    UserLogin login;
    EXPECT_TRUE(m_profile.ReadUserLogin(kQuoteSiteSection, login, -1));
    EXPECT_EQ(login.user, "张三");
    EXPECT_EQ(login.password, "密码1");
    EXPECT_TRUE(m_profile.ReadUserLogin("列表一", login, 1));
    EXPECT_EQ(login.user, "李四");
    EXPECT_EQ(login.password, "");

    Write(kQuoteSiteSection, "Socket/Http/Https_UseProxy", "1");
    Write(kQuoteSiteSection, "Socket/Http/Https_ProxyAddr", "proxy.local");
    Write(kQuoteSiteSection, "Socket/Http/Https_ProxyUser", "pu");
    Write(kQuoteSiteSection, "Socket/Http/Https_ProxyPwd", ScramblePassword("pp"));
    ProxySettings proxy;
    EXPECT_EQ(m_profile.ReadProxySettings(kQuoteSiteSection, &proxy), 1);
    EXPECT_EQ(proxy.address, "proxy.local");
    EXPECT_EQ(proxy.port, 1080);
    EXPECT_EQ(proxy.password, "pp");
    EXPECT_EQ(m_profile.ReadProxySettings(kQuoteSiteSection, nullptr), 0);

    std::vector<uint8_t> bytes;
    const uint8_t binary[] = {0x00, 0x80, 0xFF};
    ASSERT_TRUE(m_profile.WriteProfileBinary("二进制", "值", binary, 3));
    EXPECT_EQ(m_profile.GetProfileString("二进制", "值", ""), "AAAIPP");
    ASSERT_TRUE(m_profile.GetProfileBinary("二进制", "值", bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0x80, 0xFF}));
    EXPECT_FALSE(m_profile.GetProfileBinary("二进制", "无", bytes));
}

class BrowserProxy : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = MakeTestFolder("registry");
        m_registryHome.emplace(kx::ToNativePath(folder));
    }
    void TearDown() override { m_registryHome.reset(); }
    std::optional<ScopedRegistryHome> m_registryHome;
    void Set(DWORD enabled, const char* server)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, kBrowserSettingsKey, &key), ERROR_SUCCESS);
        RegSetValueEx(key, "ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enabled), 4);
        RegSetValueEx(key, "ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(server), DWORD(std::strlen(server) + 1));
        RegCloseKey(key);
    }
};

TEST_F(BrowserProxy, ItemsByType)
{
    ProxySettings proxy;
    kx::DeleteFilePath(GetRunLogPath());
    EXPECT_FALSE(ReadBrowserProxy(proxy, kEitherProxyType));
    EXPECT_NE(ReadFileBytes(GetRunLogPath()).find("open regedit HKEY_CURRENT_USER error"), std::string::npos);

    Set(1, "http=web.proxy:8080;ftp=ftp.proxy:21");
    ASSERT_TRUE(ReadBrowserProxy(proxy, kEitherProxyType));
    EXPECT_EQ(proxy.type, 1);
    EXPECT_EQ(proxy.address, "web.proxy");
    EXPECT_EQ(proxy.port, 8080);
    EXPECT_FALSE(ReadBrowserProxy(proxy, 0));  // no socket item

    Set(1, "one.host:3128");
    ASSERT_TRUE(ReadBrowserProxy(proxy, kEitherProxyType));
    EXPECT_EQ(proxy.type, 1);
    EXPECT_EQ(proxy.address, "one.host");
    EXPECT_EQ(proxy.port, 3128);

    Set(1, "a:b:c");
    EXPECT_FALSE(ReadBrowserProxy(proxy, 1));
    Set(0, "one.host:3128");
    EXPECT_FALSE(ReadBrowserProxy(proxy, kEitherProxyType));
}

TEST(GlobalBlock, AllocReplacesAndFrees)
{
    GlobalBlock block;
    EXPECT_FALSE(block.Free());
    auto* bytes = static_cast<uint8_t*>(block.Alloc(16));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(block.Size(), 16u);
    EXPECT_NE(block.Alloc(32), nullptr);
    EXPECT_EQ(block.Size(), 32u);
    EXPECT_EQ(block.Alloc(0), nullptr);
    EXPECT_FALSE(block.Free());
}

}  // namespace
