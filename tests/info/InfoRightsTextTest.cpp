// The rights section of a login answer's settings text: every key reaches
// its field, the lists split into their maps, and a text without the section
// leaves the rights alone.
#include <InfoRightsText.h>

#include <gtest/gtest.h>

namespace {

// The wanted section stands between two others and has spaces inside its brackets, so the reader
// must trim the name, start at the right header and stop at the next one.
TEST(InfoRightsText, TheSectionFillsEveryField)
{
    const std::string text =
        "[首页超文本]\r\n首页超文本=http://a\r\n"
        "[ 资讯权限 ]\r\n"
        "账号类型=VIP01\r\n权限列表=1\r\n权限字=0xF0800000\r\n部门=12\r\n第二部门=3\r\n"
        "用户编号=1001\r\n用户名=demo\r\n姓名=演示用户\r\n星级评定=1\r\n阅读记录=1\r\n"
        "级别编号=2\r\n级别名称=金卡\r\n日均资产模式=1\r\n会员模式=0\r\n"
        "可申请级别=白金卡|金卡\r\n服务权限=信息速递:1|本机要闻:0\r\n级别权限=1:1|2:1|3:0\r\n"
        "信息服务器=http://127.0.0.1:8080\r\n研报数12=20\r\n研报股票数12=5\r\n研报数3=10\r\n研报股票数3=0\r\n"
        "[用户权限]\r\n限制查看=market=1\r\n";
    InfoRightsAnswer answer;
    ASSERT_TRUE(ReadInfoRightsSection(text, answer));
    const InfoUserRights& rights = answer.rights;
    EXPECT_EQ(answer.accountType, "VIP01");
    EXPECT_EQ(rights.rightsLoaded, 1);
    // The word 0xF0800000 is checked in two parts: its top four bits give 0xF0000000, and the five
    // bits below them keep 0x00800000.
    EXPECT_EQ(rights.GetRightsHighBits(), 0xF0000000u);
    EXPECT_EQ(uint32_t(rights.rightsWord) & 0x0F800000u, 0x00800000u);
    EXPECT_EQ(rights.departmentCode, 12);
    EXPECT_EQ(rights.secondDepartmentCode, 3);
    EXPECT_EQ(rights.userNumber, 1001);
    EXPECT_EQ(rights.userNumberText, "1001");
    EXPECT_EQ(rights.userName, "demo");
    EXPECT_EQ(rights.personalName, "演示用户");
    EXPECT_EQ(rights.starRating, 1);
    EXPECT_EQ(rights.readingRecords, 1);
    EXPECT_EQ(rights.gradeNumberText, "2");
    EXPECT_EQ(rights.gradeName, "金卡");
    EXPECT_EQ(rights.assetsModeOffered, 1);
    EXPECT_EQ(rights.membershipModeOffered, 0);
    // The bars between grades become line breaks in the stored text.
    EXPECT_EQ(rights.gradesOpenToApplication, "白金卡\r\n金卡");
    EXPECT_EQ(rights.IsServiceDenied("信息速递"), 0);
    EXPECT_NE(rights.IsServiceDenied("本机要闻"), 0);
    EXPECT_EQ(rights.IsGradeDenied(2), 0);
    EXPECT_NE(rights.IsGradeDenied(3), 0);
    // Grade 4 is not in the list "1:1|2:1|3:0" at all, and a grade that is not listed counts as
    // denied, just like grade 3 with its 0 flag.
    EXPECT_NE(rights.IsGradeDenied(4), 0);
    EXPECT_EQ(rights.serverBaseUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(rights.reportCount12, 20);
    EXPECT_EQ(rights.securitiesLimit12, 5);
    EXPECT_EQ(rights.reportCount3, 10);
    EXPECT_EQ(rights.securitiesLimit3, 0);
}

// The return value tells only whether the section was found. The last text has the section but no
// usable rights word, so the call succeeds while rightsWord and rightsLoaded stay 0.
TEST(InfoRightsText, TextsWithoutTheSectionOrWithBrokenLinesLeaveDefaults)
{
    InfoRightsAnswer answer;
    EXPECT_FALSE(ReadInfoRightsSection("", answer));
    EXPECT_FALSE(ReadInfoRightsSection("[用户权限]\r\n权限字=1\r\n", answer));
    EXPECT_FALSE(ReadInfoRightsSection("权限字=1\r\n", answer)) << "keys outside any section";
    // Lines without '=', empty keys and list items without a flag are skipped.
    ASSERT_TRUE(ReadInfoRightsSection("[资讯权限]\n\n权限字\n=5\n服务权限=甲|:1|乙:1\n", answer));
    EXPECT_EQ(answer.rights.rightsWord, 0);
    EXPECT_EQ(answer.rights.rightsLoaded, 0);
    // Of the items "甲", ":1" and "乙:1", the first has no flag and the second no name, so one entry
    // is left.
    EXPECT_EQ(answer.rights.serviceRights.size(), 1u);
    EXPECT_EQ(answer.rights.serviceRights.count("乙"), 1u);
}

}  // namespace
