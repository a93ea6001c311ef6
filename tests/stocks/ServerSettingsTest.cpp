/*
 * Packs INI-style texts into login answers, passes them to ApplyServerSettings and checks where
 * each section ends up: in an ini file, in one of the output variables or in the shared set of
 * excluded markets. The return value is 1 for an answer that was taken, even if parts of it were
 * skipped, and 0 for a malformed one. The fixture deletes four ini files first, because they would
 * carry settings from one test to the next.
 */
#include "StocksTestSupport.h"

#include <IniProfile.h>
#include <MarketHelpers.h>
#include <ServerSettings.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The text starts at offset 24 and its length stands at offset 20. The extra zero byte after the
// text is not included in that length.
std::vector<uint8_t> LoginAnswer(const std::string& text, uint16_t type = kQuoteLoginAnswer)
{
    std::vector<uint8_t> answer(24 + text.size() + 1, 0);
    std::memcpy(answer.data(), &type, 2);
    const int32_t n = static_cast<int32_t>(text.size());
    std::memcpy(answer.data() + 20, &n, 4);
    std::memcpy(answer.data() + 24, text.data(), text.size());
    return answer;
}

std::string Setting(const char* name) { return GetSysPath(SysPathSetting) + name; }

std::string ProfileValue(const std::string& file, const char* section, const char* key)
{
    char buffer[512];
    const DWORD n = GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, file.c_str());
    return std::string(buffer, n);
}

class ServerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"Communication.ini", "InfoTree.ini", "infopath.ini", "serversetting.ini"})
            kx::DeleteFilePath(Setting(name));
    }

    // The output variables are members, so they keep their values over several calls within one
    // test.
    int Apply(const std::string& text, bool accepted = true, uint16_t type = kQuoteLoginAnswer)
    {
        const std::vector<uint8_t> answer = LoginAnswer(text, type);
        return ApplyServerSettings(answer.data(), answer.size(), &m_home, &m_express, &m_groups, &m_class, accepted);
    }

    std::string m_home;
    std::vector<std::string> m_express, m_groups;
    int m_class = 0;
};

TEST_F(ServerSettingsTest, SectionsGoToTheirFiles)
{
    WriteBytes(Setting("InfoTree.ini"), "[旧]\nx=1\n");
    ASSERT_EQ(Apply("[首页超文本]\n首页超文本=http://home/\n"
                    "[实时解盘]\n间隔=5\n"
                    "[资讯路径-公告]\n路径=notice\n"
                    "[栏目]\n一=1\n"
                    "[用户权限]\n限制查看=market=1100;2100|express= 快讯 ;要闻|group=甲|class=3|empty=\n"),
              1);
    EXPECT_EQ(m_home, "http://home/");
    EXPECT_EQ(ProfileValue(GetApplicationProfilePath(), "首页超文本", "首页超文本"), "http://home/");
    // This section is stored under its name with -258 added, while the next one loses its prefix
    // and is stored as 公告 alone.
    EXPECT_EQ(ProfileValue(Setting("serversetting.ini"), "实时解盘-258", "间隔"), "5");
    EXPECT_EQ(ProfileValue(Setting("infopath.ini"), "公告", "路径"), "notice");
    EXPECT_EQ(ProfileValue(Setting("InfoTree.ini"), "栏目", "一"), "1");
    EXPECT_EQ(ProfileValue(Setting("InfoTree.ini"), "旧", "x"), "<none>");  // rebuilt from nothing
    // The list is split at the semicolon and the blanks around 快讯 are removed.
    EXPECT_EQ(m_express, (std::vector<std::string>{"快讯", "要闻"}));
    EXPECT_EQ(m_groups, std::vector<std::string>{"甲"});
    EXPECT_EQ(m_class, 3);
    // The text says 1100;2100 and the numbers are read as hexadecimal.
    EXPECT_TRUE(IsExcludedMarket(0x1100));
    EXPECT_TRUE(IsExcludedMarket(0x2100));

    // A text without viewing restrictions leaves them as they were.
    ASSERT_EQ(Apply("[栏目]\n二=2\n"), 1);
    EXPECT_TRUE(IsExcludedMarket(0x1100));
    // The excluded markets outlive the fixture, so they are cleared for the tests that follow.
    SetExcludedMarkets({});
}

TEST_F(ServerSettingsTest, ServerListsNeedAnAcceptedLoginAndAUsablePort)
{
    const std::string text = "[行情服务器地址]\n"
                             "行情-主站=10.0.0.1:7709,1,user,secret\n"
                             "行情-备站=10.0.0.2:7710\n"
                             "行情X-坏=10.0.0.3:7711\n"   // the "-" is not after the market word
                             "行情-零端口=10.0.0.4:0\n"
                             "行情-无端口=10.0.0.5\n";
    // A login that was not accepted still returns 1; only the server list is ignored.
    ASSERT_EQ(Apply(text, false), 1);
    EXPECT_FALSE(kx::FileExists(Setting("Communication.ini")));

    CIniProfile profile;
    profile.WriteSiteCommon(SiteCommonRecord{});
    ASSERT_EQ(Apply(text, true), 1);
    ServerRecord server{};
    ASSERT_TRUE(profile.ReadServerRecord("行情-主站", server, 1));
    EXPECT_STREQ(server.address, "10.0.0.1");
    EXPECT_EQ(+server.port, 7709);
    EXPECT_STREQ(server.user, "user");
    EXPECT_STREQ(server.password, "secret");
    // The same record is read into again, so an entry without a user must clear the earlier value.
    ASSERT_TRUE(profile.ReadServerRecord("行情-备站", server, 1));
    EXPECT_STREQ(server.user, "");
    std::vector<std::string> names;
    profile.GetServerNames(names, 1);
    // Of the five entries only two remain: the others have a wrong prefix, port 0 or no port.
    EXPECT_EQ(names, (std::vector<std::string>{"行情-主站", "行情-备站"}));
    SiteCommonRecord site{};
    profile.ReadSiteCommon(site);
    // The first usable entry also becomes the current server.
    EXPECT_EQ(CIniProfile::GetCurrentServerName(site, 1), "行情-主站");

    // The reset keeps only the site record and backs the old file up.
    ASSERT_EQ(Apply("[行情服务器地址]\n行情-客户端所有地址和服务器同步=1\n行情-新站=10.0.0.9:80\n"), 1);
    names.clear();
    profile.GetServerNames(names, 1);
    // The synchronising key stands among the servers but is a switch, so it must not appear as a
    // name.
    EXPECT_EQ(names, std::vector<std::string>{"行情-新站"});
    const std::string backup = ReadBytes(Setting("Communication.ini.bak"));
    EXPECT_FALSE(backup.empty());
    EXPECT_NE(backup, ReadBytes(Setting("Communication.ini")));
}

TEST_F(ServerSettingsTest, MalformedAnswersChangeNothing)
{
    WriteBytes(Setting("InfoTree.ini"), "[旧]\nx=1\n");
    std::vector<uint8_t> answer = LoginAnswer("[栏目]\n一=1\n");
    // The claimed length is far beyond the short text. The answer must be refused before
    // InfoTree.ini is rebuilt, or the old section checked below would be gone.
    const int32_t tooLong = 4096;
    std::memcpy(answer.data() + 20, &tooLong, 4);
    EXPECT_EQ(ApplyServerSettings(answer.data(), answer.size(), nullptr, nullptr, nullptr, nullptr, true), 0);
    // A negative value at offset 16 refuses the answer even though its text is well formed.
    const int16_t negative = -1;
    std::vector<uint8_t> refused = LoginAnswer("[栏目]\n一=1\n");
    std::memcpy(refused.data() + 16, &negative, 2);
    EXPECT_EQ(ApplyServerSettings(refused.data(), refused.size(), nullptr, nullptr, nullptr, nullptr, true), 0);
    EXPECT_EQ(ApplyServerSettings(nullptr, 0, nullptr, nullptr, nullptr, nullptr, true), 0);
    EXPECT_EQ(ProfileValue(Setting("InfoTree.ini"), "旧", "x"), "1");
    EXPECT_EQ(Apply(""), 1);  // no text: nothing to do
    EXPECT_EQ(ProfileValue(Setting("InfoTree.ini"), "旧", "x"), "1");
}

}  // namespace
