/*
 * Checks how report fields are named, grouped and defined, and how their properties travel between
 * the dictionary and the column property file. Each test starts with that file deleted and the
 * dictionary rebuilt, so it sees the built-in values until it writes overrides itself. Overrides
 * take effect at the next build, and freeing the dictionary writes the fields out again. Looking
 * up a definition can itself add a placeholder, so the order of lookups matters within a test.
 */
#include "ColumnProperty.h"
#include "GridTestFolder.h"
#include "ReportFieldDictionary.h"

#include <gtest/gtest.h>

#include <kxplat/FileSystem.h>

namespace {

class ReportFieldDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file has to go before the rebuild, or overrides left by an earlier test would be
        // read into the fresh dictionary.
        kx::DeleteFilePath(GetColumnPropertyFile());
        ResetReportFieldDictionary();
    }
    // Clearing, unlike FreeReportFieldDictionary, leaves the property file alone.
    void TearDown() override { GetReportFieldDictionary().Clear(); }
};

TEST_F(ReportFieldDictionaryTest, NamesGroupsAndPlaceholders)
{
    EXPECT_EQ(GetReportFieldName(10049), "现价");
    EXPECT_EQ(GetReportFieldName(10100), "无");
    EXPECT_EQ(GetReportFieldName(11090), "日期");
    EXPECT_EQ(GetReportFieldName(11091), "送股");
    // Put directly: the string table's text is not taken.
    EXPECT_EQ(GetReportFieldName(11081), "11081");
    EXPECT_EQ(GetReportFieldName(10076), "10076");
    EXPECT_EQ(GetReportFieldName(11400), "11400");

    // These two checks come before GetReportFieldDef: asking for the name leaves 11600 unknown,
    // while asking for the definition creates a placeholder and makes it known.
    EXPECT_FALSE(IsReportFieldKnown(11600));
    EXPECT_EQ(GetReportFieldName(11600), "11600");
    const ReportFieldDef* placeholder = GetReportFieldDef(11600);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->Width, 12);
    EXPECT_EQ(placeholder->ColumnStyle, -1);
    EXPECT_TRUE(IsReportFieldKnown(11600));
    EXPECT_EQ(GetReportFieldDef(10200), nullptr);  // in a range, never built

    EXPECT_EQ(GetReportFieldGroupName(11151), "股本数据");
    // The group's range is wider than its fields: 11170 still belongs to it although the last
    // field written back for the group is 11159.
    EXPECT_EQ(GetReportFieldGroupName(11170), "股本数据");
    EXPECT_EQ(GetReportFieldGroupName(11171), "");
    EXPECT_EQ(GetReportFieldGroup(11171), nullptr);
    EXPECT_EQ(GetReportFieldGroup(11726)->GetKind(), ReportFieldGroup::kInformation);
}

TEST_F(ReportFieldDictionaryTest, TellingFieldsAndComposites)
{
    EXPECT_EQ(GetReportFieldDef(10047)->CellFormat, 39);
    EXPECT_EQ(GetReportFieldDef(10075)->ColorItemId, 2);
    EXPECT_EQ(GetReportFieldDef(11068)->Width, 25);
    EXPECT_EQ(GetReportFieldDef(11068)->ColumnFormat, 0);
    EXPECT_EQ(GetReportFieldDef(11081)->CellStyle, 38);
    EXPECT_EQ(*GetReportFieldStyle(11400), 373);
    EXPECT_EQ(*GetReportFieldFormat(11400), 38);
    EXPECT_EQ(GetReportFieldDef(10049)->Width, 8);

    const ReportFieldDef* parent = GetReportFieldDef(10134);
    EXPECT_EQ(parent->CompositeCaption, "增仓天数");
    ASSERT_EQ(parent->SubFields.size(), 2u);
    // Sub-fields are pointers to the dictionary's own entries, not copies, and their order counts:
    // 10133 comes before 10132.
    EXPECT_EQ(parent->SubFields[0], GetReportFieldDef(10133));
    EXPECT_EQ(parent->SubFields[1], GetReportFieldDef(10132));
    EXPECT_EQ(GetReportFieldDef(10129)->SubFields.size(), 1u);
    EXPECT_EQ(FinanceItemNames[1], std::string("应收款"));
    EXPECT_EQ(FinanceItemNames[39], std::string("资产收益率"));
}

TEST_F(ReportFieldDictionaryTest, BuildingTwiceAddsNothing)
{
    const ReportFieldGroup* detail = FindReportFieldGroup("明细表");
    const size_t fields = detail->GetOrderedIds().size();
    EXPECT_EQ(fields, 47u);
    EXPECT_EQ(GetReportFieldDictionary().GetGroups().size(), 10u);
    // Built again without clearing. Both the group's id list and the parent's sub-field list must
    // keep their length, so no entry may be appended twice.
    BuildReportFieldDictionary();
    EXPECT_EQ(detail->GetOrderedIds().size(), fields);
    EXPECT_EQ(GetReportFieldDef(10134)->SubFields.size(), 2u);
}

TEST_F(ReportFieldDictionaryTest, OverridesFromColumnProperties)
{
    // The checks below read the parts in this order: name first, CellStyle second, ColumnStyle
    // fourth, ColumnFormat fifth, ColorItemId sixth and width seventh.
    WriteGridTestFile(GetColumnPropertyFile(),
                      "[股票行情字段]\r\n"
                      "10049=最新价;117;38;373;21;9;10\r\n"
                      "10050=改名;1;2;3\r\n"
                      "10051=总量;x;38;0;21;-1;6\r\n"
                      "[内部使用]\r\n"
                      "11600=别名;1;2;3;4;5;14\r\n");
    ResetReportFieldDictionary();

    const ReportFieldDef* price = GetReportFieldDef(10049);
    EXPECT_EQ(price->name, "最新价");
    EXPECT_EQ(price->Width, 10);
    // The width from the file lands in both Width and SavedWidth.
    EXPECT_EQ(price->SavedWidth, 10);
    EXPECT_EQ(price->ColumnStyle, 373);
    EXPECT_EQ(price->ColorItemId, 9);
    // Six parts or fewer: only the name, from the string table.
    EXPECT_EQ(GetReportFieldName(10050), "涨跌");
    // The line for 10050 has four parts, so its 1, 2 and 3 are dropped and the style stays at -1.
    EXPECT_EQ(GetReportFieldDef(10050)->CellStyle, -1);
    EXPECT_EQ(GetReportFieldDef(10051)->CellStyle, 0);  // not a number

    const ReportFieldDef* internal = GetReportFieldDef(11600);
    // For this internal field the name in the file is ignored and the number stays, while the
    // numeric parts are taken.
    EXPECT_EQ(internal->name, "11600");
    EXPECT_EQ(internal->Width, 14);
    EXPECT_EQ(internal->ColumnFormat, 4);
}

TEST_F(ReportFieldDictionaryTest, FreeingWritesEveryFieldBack)
{
    GetReportFieldDef(11151)->Width = 11;
    // Called for its side effect: the placeholder it creates must be written out too.
    GetReportFieldDef(11600);
    FreeReportFieldDictionary();
    EXPECT_TRUE(GetReportFieldDictionary().IsEmpty());

    const std::string file = ReadGridTestFile(GetColumnPropertyFile());
    const std::string expectedCapital =
        "[股本数据]\r\n"
        "11151=总股本(万);-1;-1;-1;-1;-1;11\r\n"
        "11152=国家股;-1;-1;-1;-1;-1;8\r\n"
        "11153=发起人法人股;-1;-1;-1;-1;-1;8\r\n"
        "11154=法人股;-1;-1;-1;-1;-1;8\r\n"
        "11155=B股;-1;-1;-1;-1;-1;8\r\n"
        "11156=H股;-1;-1;-1;-1;-1;8\r\n"
        "11157=流通A股;-1;-1;-1;-1;-1;8\r\n"
        "11158=职工股;-1;-1;-1;-1;-1;8\r\n"
        "11159=A2转配股;-1;-1;-1;-1;-1;8\r\n";
    // One search for the whole text checks the section heading, the field order and that no other
    // line stands between. Only 11151 has the changed width 11.
    EXPECT_NE(file.find(expectedCapital), std::string::npos);
    EXPECT_NE(file.find("[内部使用]\r\n11600=11600;-1;-1;-1;-1;-1;12\r\n"), std::string::npos);
    EXPECT_NE(file.find("11400=11400;-1;-1;373;38;-1;8\r\n"), std::string::npos);

    // The written widths come back as saved widths.
    BuildReportFieldDictionary();
    EXPECT_EQ(GetReportFieldDef(11151)->SavedWidth, 11);
}

TEST_F(ReportFieldDictionaryTest, RemovingAPropertyDropsTheField)
{
    // Freeing writes the property file that SetUp deleted, so the removal below has a line for
    // 11152 to take out.
    GetReportFieldDef(11600);
    FreeReportFieldDictionary();
    BuildReportFieldDictionary();
    ASSERT_TRUE(IsReportFieldKnown(11152));
    EXPECT_TRUE(RemoveColumnProperty(11152));
    EXPECT_FALSE(IsReportFieldKnown(11152));
    // The line must be gone from the file right after the removal, without freeing the dictionary
    // first.
    EXPECT_EQ(ReadGridTestFile(GetColumnPropertyFile()).find("11152="), std::string::npos);
}

}  // namespace
