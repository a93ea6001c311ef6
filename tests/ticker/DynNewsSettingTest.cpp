/*
 * Covers saving and loading the news ticker setting as letters in one profile entry, and the
 * column list kept as text inside it. An in-memory profile takes the place of the real one, so the
 * tests can read the stored entry or overwrite it before loading. The setting is written as raw
 * bytes at two letters each, which makes its exact size part of the format.
 */
#include <ApplicationProfile.h>
#include <DynNewsSetting.h>
#include <LetterCodec.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

// Keeps strings in a map under "section/key". Integers are not stored: reading one gives back the
// caller's default.
class MemoryProfile : public ApplicationProfile {
public:
    int GetProfileInt(const char*, const char*, int defaultValue) override { return defaultValue; }
    std::string GetProfileString(const char* section, const char* key, const char* defaultValue) override
    {
        const auto found = values.find(std::string(section) + "/" + key);
        return found == values.end() ? defaultValue : found->second;
    }
    bool WriteProfileString(const char* section, const char* key, const char* value) override
    {
        values[std::string(section) + "/" + key] = value;
        return true;
    }
    // Indexing the map creates an empty entry when there is none, so calling this changes a
    // profile that has not been written yet.
    std::string& Entry() { return values["QuorDynNews/QuorDynNews"]; }

    std::map<std::string, std::string> values;
};

class DynNewsSettingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetApplicationProfile(&profile);
        setting.SetDefaults();
    }
    // The registered pointer refers to a member of this fixture and must be withdrawn before that
    // member is destroyed.
    void TearDown() override { SetApplicationProfile(nullptr); }

    MemoryProfile profile;
    DynNewsSetting setting;
};

TEST_F(DynNewsSettingTest, DefaultsEncodeToUnsignedLettersAndLoadBack)
{
    // The empty column list leaves the column text as it is, so the bytes loaded back can be
    // compared with the setting itself.
    ASSERT_EQ(SaveDynNewsSetting(setting, {}), 1);
    const std::string& letters = profile.Entry();
    // 632 letters stand for 316 bytes. Adding a field or changing padding would alter this number
    // and make stored entries unreadable.
    ASSERT_EQ(letters.size(), 632u);
    EXPECT_EQ(letters.substr(0, 4), "AAPP");
    EXPECT_EQ(letters.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos);

    DynNewsSetting loaded{};
    ASSERT_EQ(LoadDynNewsSetting(loaded), 1);
    EXPECT_EQ(std::memcmp(&loaded, &setting, sizeof setting), 0);
    EXPECT_EQ(loaded.flags, 0x0902);
    EXPECT_STREQ(loaded.font.lfFaceName, "宋体");
    EXPECT_STREQ(loaded.blockName, "自选板块");
}

TEST_F(DynNewsSettingTest, EntryInTheSignedFormLoadsTheSame)
{
    const std::string signedLetters = EncodeProfileText(&setting, sizeof setting);
    // The signed form uses "@", which lies outside the A to P of the unsigned form. Loading
    // accepts both, while saving writes the unsigned one.
    ASSERT_EQ(signedLetters.substr(0, 4), "AA@A");
    profile.Entry() = signedLetters;
    DynNewsSetting loaded{};
    ASSERT_EQ(LoadDynNewsSetting(loaded), 1);
    EXPECT_EQ(std::memcmp(&loaded, &setting, sizeof setting), 0);
}

TEST_F(DynNewsSettingTest, EntriesOfAnotherLengthAreIgnored)
{
    // One byte less and one byte more than the 316 expected. Both are refused, and the target
    // keeps its values.
    for (const size_t length : {size_t(315), size_t(317)}) {
        std::vector<uint8_t> bytes(length, 0x11);
        profile.Entry() = EncodeUnsignedLetterText(bytes.data(), bytes.size());
        DynNewsSetting kept = setting;
        EXPECT_EQ(LoadDynNewsSetting(kept), 0) << length;
        EXPECT_EQ(std::memcmp(&kept, &setting, sizeof setting), 0) << length;
    }
    // A missing entry is reported with 0, just like one of the wrong length.
    profile.values.clear();
    EXPECT_EQ(LoadDynNewsSetting(setting), 0);
}

TEST_F(DynNewsSettingTest, WithoutProfileNothingIsWritten)
{
    SetApplicationProfile(nullptr);
    EXPECT_EQ(SaveDynNewsSetting(setting, {10047}), 0);
    EXPECT_EQ(LoadDynNewsSetting(setting), 0);
}

TEST(TickerColumnsTest, ColumnTextReadsItsIds)
{
    const struct {
        const char* text;
        std::vector<int32_t> columns;
    } cases[] = {
        {"10047;10049;", {10047, 10049}},
        {"10047;;abc;10050", {10047, 10050}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseTickerColumns(c.text, std::strlen(c.text)), c.columns) << c.text;
}

TEST(TickerColumnsTest, StoresAtMost27EntriesOfSixBytes)
{
    DynNewsSetting setting;
    setting.SetDefaults();
    std::vector<int32_t> columns;
    for (int32_t i = 0; i < 30; ++i)
        columns.push_back(10000 + i);
    // Five digits and a semicolon make six bytes, so 27 entries take 162. Of the 30 ids the first
    // 27 are stored, ending with 10026, and the rest are dropped.
    StoreTickerColumns(setting, columns);
    EXPECT_EQ(std::memcmp(setting.columnText, "10000;10001;", 12), 0);
    // The field's full size is passed as the length, so parsing does not depend on an ending zero.
    const std::vector<int32_t> stored = ParseTickerColumns(setting.columnText, sizeof setting.columnText);
    ASSERT_EQ(stored.size(), 27u);
    EXPECT_EQ(stored.back(), 10026);
}

TEST(TickerColumnsTest, EmptyTextGetsTheDefaultColumns)
{
    DynNewsSetting setting;
    setting.SetDefaults();
    EnsureDefaultTickerColumns(setting);
    EXPECT_EQ(ParseTickerColumns(setting.columnText, sizeof setting.columnText),
              (std::vector<int32_t>{10047, 10049, 10050, 10057, 10052, 10051, 10048}));
    // A list that already has a column is left alone. The exact match also shows that nothing of
    // the longer default text remains behind the new one.
    StoreTickerColumns(setting, {10049});
    EnsureDefaultTickerColumns(setting);
    EXPECT_STREQ(setting.columnText, "10049;");
}

}  // namespace
