// Action answers, the readers of their records, the code map and the
// helpers of the information dialogs.
#include <GuiTestSupport.h>
#include <InfoActionAnswer.h>
#include <InfoUserRights.h>

#include <kxplat/ComboBox.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

using infoservice::CodeMap;
using infoservice::CodeMapEntry;

namespace {

std::vector<std::string> ComboTexts(const CComboBox& combo)
{
    std::vector<std::string> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        std::string text;
        combo.GetLBText(i, text);
        texts.push_back(text);
    }
    return texts;
}

class ComboFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 200)));
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 10, 200, 150), &parent, 50));
        GetInfoUserRights() = {};
    }
    void TearDown() override { GetInfoUserRights() = {}; }

    kxtest::LoggingWnd parent;
    CComboBox combo;
};

}  // namespace

TEST(InfoActionAnswer, ActionNameAndItems)
{
    std::string action;
    std::vector<std::string> keys{"kept"}, values{"kept"};
    EXPECT_EQ(ParseActionAnswer("getrankinfo=", action, keys, values), 0);
    EXPECT_EQ(action, "Action=getrankinfo\r\n");
    EXPECT_EQ(keys, std::vector<std::string>{"kept"});
    EXPECT_EQ(ParseActionAnswer("getdepartment", action, keys, values), 0);
    EXPECT_EQ(action, "Action=getdepartment\r\n");

    EXPECT_EQ(ParseActionAnswer("x=a|1\x02\x02" "b|2\x02" "c", action, keys, values), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "2", ""}));
}

TEST(InfoActionAnswer, RankRecordsSkipShortOnes)
{
    const std::vector<std::string> keys = {"1", "2", "3"};
    const std::vector<std::string> values = {
        "铜牌|0|10|30|60|100|0.3%|1|x|协议一\x03第二行",
        "银牌|10|50|40|70|120|0.2%|1|x",  // nine fields: skipped
        "金牌|50|100|50|80|150|0.1%||x|不读的协议",
    };
    CodeMap grades;
    CInfoSrvRowArray commissions, fees;
    ASSERT_EQ(ReadRankInfoAnswer(grades, commissions, fees, keys, values), 1);
    ASSERT_EQ(commissions.size(), 4u);
    EXPECT_EQ(commissions[0], (std::vector<std::string>{"等级", "指标类型", "最小值"}));
    EXPECT_EQ(commissions[1], (std::vector<std::string>{"铜牌", "0-10元", "0.3%"}));
    EXPECT_EQ(commissions[2], (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(fees[0], (std::vector<std::string>{"等级", "一月", "季度", "半年"}));
    EXPECT_EQ(fees[3], (std::vector<std::string>{"金牌", "150元", "80元", "50元"}));
    ASSERT_NE(grades.Lookup(1), nullptr);
    EXPECT_EQ(grades.Lookup(1)->text, "协议一\r\n第二行");
    EXPECT_EQ(grades.Lookup(2), nullptr);
    ASSERT_NE(grades.Lookup(3), nullptr);
    EXPECT_EQ(grades.Lookup(3)->index, 1);
    EXPECT_EQ(grades.Lookup(3)->text, "");  // no agreement without field 7

    EXPECT_EQ(ReadRankInfoAnswer(grades, commissions, fees, {"1"}, {"a|b|c"}), 0);
    EXPECT_EQ(ReadRankInfoAnswer(grades, commissions, fees, {"1", "2"}, {values[0]}), 0);
}

TEST(InfoActionAnswer, ServiceDetailKeepsCategories)
{
    CodeMap services, categories;
    categories[9] = CodeMapEntry(0, "旧类别");
    std::map<int32_t, int32_t> serviceCategory{{99, 9}};
    const std::vector<std::string> keys = {"1", "1", "2", "2", "3"};
    const std::vector<std::string> values = {
        "晨报|11|早间快讯,0|每日早间", "晨报|11|重复,0|", "研究|12|停用栏目,1|", "研究|13|深度报告||", "坏|14"};
    ASSERT_EQ(ReadServiceDetailAnswer(serviceCategory, services, categories, keys, values), 1);
    EXPECT_EQ(serviceCategory, (std::map<int32_t, int32_t>{{11, 1}, {13, 2}}));
    ASSERT_EQ(services.GetCount(), 2);
    EXPECT_EQ(services.Lookup(11)->name, "早间快讯");
    EXPECT_EQ(services.Lookup(11)->value, 1);
    EXPECT_EQ(services.Lookup(11)->text, "每日早间");
    EXPECT_EQ(services.Lookup(13)->index, 1);
    EXPECT_EQ(services.Lookup(13)->value, 0);
    EXPECT_EQ(categories.GetCount(), 3);
    EXPECT_EQ(categories.Lookup(2)->index, 2);
}

TEST(InfoCodeMap, WalkFindRemove)
{
    CodeMap map;
    // Codes in several buckets and two in one (0 and 17 << 4 share bucket 0).
    const int32_t codes[] = {5, 100, 0, 17 << 4, 70000};
    for (int i = 0; i < 5; ++i)
        map[codes[i]] = CodeMapEntry(i, "n" + std::to_string(i));
    int walked = 0;
    for (auto* at = map.CodeMapFirst(); at; at = map.CodeMapNext(at))
        ++walked;
    EXPECT_EQ(walked, 5);
    for (int i = 0; i < 5; ++i) {
        int32_t code = 0;
        EXPECT_EQ(map.CodeMapFindByIndex(i, code), 1);
        EXPECT_EQ(code, codes[i]);
    }
    int32_t code = 0;
    EXPECT_EQ(map.CodeMapFindByIndex(9, code), 0);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(map.CodeMapRemove(0), 1);
    EXPECT_EQ(map.CodeMapRemove(0), 0);
    EXPECT_EQ(map.GetCount(), 4);
    EXPECT_EQ(map.Lookup(17 << 4)->name, "n3");
}

TEST_F(ComboFixture, ReverseFillSelectsTheHighestOpenGrade)
{
    CodeMap grades;
    grades[30] = CodeMapEntry(0, "金牌");
    grades[20] = CodeMapEntry(1, "银牌");
    grades[10] = CodeMapEntry(2, "铜牌");
    GetInfoUserRights().gradesOpenToApplication = "金牌\r\n银牌";
    ASSERT_EQ(FillComboFromCodeMap(grades, &combo, 0, true), 1);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"铜牌", "银牌", "金牌"}));
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetItemData(2), 30u);

    ASSERT_EQ(FillComboFromCodeMap(grades, &combo, 1, false), 1);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"金牌", "银牌", "铜牌"}));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(FillComboFromCodeMap(CodeMap(), &combo, 0, false), 0);

    int32_t value = 0;
    EXPECT_EQ(GetComboItemData(&combo, value, -1), 1);
    EXPECT_EQ(value, 20);
}

TEST_F(ComboFixture, DepartmentsFillTheCombo)
{
    CodeMap departments;
    ASSERT_EQ(ReadDepartmentAnswer(departments, {"7", "3"}, {"总部|x|y", "分部"}, &combo, false), 1);
    EXPECT_EQ(ComboTexts(combo), (std::vector<std::string>{"总部", "分部"}));
    EXPECT_EQ(combo.GetItemData(1), 3u);
    EXPECT_EQ(ReadDepartmentAnswer(departments, {}, {}, &combo, false), 0);
}

TEST(InfoActionAnswer, KeyValueLines)
{
    const std::vector<std::string> lines = {"Action=getrankinfo", "message=", "errorno==5", "errorno=6"};
    std::string value;
    EXPECT_EQ(FindKeyValue("ERRORNO", value, lines), 1);
    EXPECT_EQ(value, "5");
    EXPECT_EQ(FindKeyValue("message", value, lines), 0);
    EXPECT_EQ(FindKeyValueInt("errorno", lines), 5);
    EXPECT_EQ(FindKeyValueInt("missing", lines), 0);

    std::vector<int32_t> numbers;
    EXPECT_EQ(ParseUIntList({"12", "x", "7"}, &numbers), 1);
    EXPECT_EQ(numbers, (std::vector<int32_t>{12, -1, 7}));
    EXPECT_EQ(ParseUIntList({}, &numbers), 0);
}

TEST(InfoActionAnswer, CommentedLinesAndTheDefaultFile)
{
    const std::string path = "commented-lines.txt";
    kx::DeleteFilePath(path);
    std::vector<std::string> lines{"old"};
    EXPECT_EQ(ReadCommentedLines(lines, path, ";说明\r\n甲\r\n"), 0);
    EXPECT_TRUE(lines.empty());
    // The default text was written; it reads back without its comment.
    EXPECT_EQ(ReadCommentedLines(lines, path, ""), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"甲"});
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, "；全角注释\r\n;注释\r\n"));
    EXPECT_EQ(ReadCommentedLines(lines, path, "x"), 0);
    kx::DeleteFilePath(path);
}

TEST(InfoUserRightsTest, DeniedUnlessLoadedAndGranted)
{
    InfoUserRights rights;
    rights.rightsWord = int32_t(0xA0000123u);
    EXPECT_EQ(rights.GetRightsHighBits(), 0xA0000000u);
    rights.SetGradeRight(3, 1);
    rights.SetServiceRight("晨报", 1);
    rights.SetServiceRight("停用", 0);
    EXPECT_EQ(rights.IsGradeDenied(3), 1);  // list not loaded
    rights.rightsLoaded = 1;
    EXPECT_EQ(rights.IsGradeDenied(3), 0);
    EXPECT_EQ(rights.IsGradeDenied(4), 1);
    EXPECT_EQ(rights.IsServiceDenied("晨报"), 0);
    EXPECT_EQ(rights.IsServiceDenied("停用"), 1);
}
