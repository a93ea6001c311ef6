// The selection settings in the profile: defaults, what a partial entry
// gives, the saved texts and the date check on closing.
#include <SelectionSettings.h>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <kxplat/FileSystem.h>

namespace {

// Deletes the profile before and after each test, so a key that a test does not write is really
// absent. Write and Read use the profile functions directly, which lets a test check what the load
// and save functions do without relying on one to verify the other.
class SelectionSettingsProfile : public ::testing::Test {
protected:
    void SetUp() override { kx::DeleteFilePath(profile); }
    void TearDown() override { SetUp(); }
    void Write(const char* key, const char* value)
    {
        WritePrivateProfileString(kSelectionSettingsSection, key, value, profile.c_str());
    }
    std::string Read(const char* key)
    {
        char text[256] = {};
        // The default text tells a missing key from one saved empty; the last test below relies on
        // this when it expects "" after saving no ranges.
        GetPrivateProfileString(kSelectionSettingsSection, key, "<none>", text, sizeof text, profile.c_str());
        return text;
    }

    const std::string profile = "SelectionSettingsTest.ini";
};

}  // namespace

TEST_F(SelectionSettingsProfile, EmptyRangeAndOnePartTimeFallBackToDefaults)
{
    // One part without a semicolon is not taken as a start date: both dates keep the values the
    // caller put in, 11 and 22.
    Write("时间", "20260105");
    Write("股票范围", "");
    CalcRequest request;
    request.startDate = 11;
    request.endDate = 22;
    RangeList ranges;
    LoadSelectionSettings(profile, request, ranges);

    EXPECT_EQ(request.startDate, 11);
    EXPECT_EQ(request.endDate, 22);
    EXPECT_EQ(request.flags, kCalcMarkHits);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].rangeCode, 0x1101);
    EXPECT_EQ(ranges[0].name, "上证Ａ股");
    EXPECT_EQ(ranges[1].rangeCode, 0x1201);
    EXPECT_EQ(ranges[1].name, "深证Ａ股");
}

TEST_F(SelectionSettingsProfile, ReadsDatesRangesAndFlagsSkippingPartsWithoutAName)
{
    Write("时间", "20250101;20251231");
    // 4353 is 0x1101. The empty part between the semicolons and the bare 777 have no name and are
    // dropped, and the trailing semicolon adds nothing, so two ranges remain.
    Write("股票范围", "4353,上证Ａ股;;777;8193,自选股;");
    // 4128 is 4096 + 32, or 0x1020. The expected flags hold just these bits, so the default
    // kCalcMarkHits is not mixed into a saved value.
    Write("选项", "4128");
    CalcRequest request;
    RangeList ranges;
    LoadSelectionSettings(profile, request, ranges);

    EXPECT_EQ(request.startDate, 20250101);
    EXPECT_EQ(request.endDate, 20251231);
    EXPECT_EQ(request.flags, kCalcHistoryMode | 0x20);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].rangeCode, 8193);
    EXPECT_EQ(ranges[1].name, "自选股");
}

TEST_F(SelectionSettingsProfile, SavesWithoutHistoryAndRefusesAStartAfterTheEnd)
{
    CalcRequest request;
    request.flags = kCalcMarkHits;
    request.startDate = 20240101;
    // Without kCalcHistoryMode the end date is stored but the start becomes 0, replacing both the
    // earlier 20240101 and the 20250101 passed here.
    ASSERT_TRUE(StoreSelectionDates(request, 20250101, 20261217));
    EXPECT_EQ(request.startDate, 0);
    const RangeList ranges = {{"上证Ａ股", 0x1101}, {"深证Ａ股", 0x1201}};
    SaveSelectionSettings(profile, request, ranges);
    EXPECT_EQ(Read("时间"), "0;20261217");
    EXPECT_EQ(Read("股票范围"), "4353,上证Ａ股;4609,深证Ａ股;");
    EXPECT_EQ(Read("选项"), "64");

    // In history mode the two dates are compared: a start one day after the end is refused, while
    // a start equal to the end is accepted.
    request.flags |= kCalcHistoryMode;
    EXPECT_FALSE(StoreSelectionDates(request, 20261218, 20261217));
    EXPECT_EQ(request.endDate, 20261217);  // already stored when the start is refused
    EXPECT_EQ(request.startDate, 0);
    EXPECT_TRUE(StoreSelectionDates(request, 20261217, 20261217));
    EXPECT_EQ(request.startDate, 20261217);

    // No ranges are saved as an empty text, which loads as the two default ranges, so an empty
    // choice does not survive a save and reload.
    SaveSelectionSettings(profile, request, {});
    EXPECT_EQ(Read("股票范围"), "");
    RangeList reloaded;
    LoadSelectionSettings(profile, request, reloaded);
    EXPECT_EQ(reloaded.size(), 2u);
}

TEST(SelectionSettings, RangeNames)
{
    // The text for an empty list is a fixed one; it is not joined from the default ranges' names,
    // which are spelled 上证Ａ股 and 深证Ａ股.
    EXPECT_EQ(RangeNames({}), "上海Ａ股,深圳Ａ股");
    EXPECT_EQ(RangeNames({{"上证Ａ股", 0x1101}, {"自选股", 8193}}), "上证Ａ股,自选股");
}
