/*
 * Covers the INI helpers, which read and write one or two named files or else the main settings
 * file, then the application profile addressed by string ids, then the installation of default
 * settings. The fixture rewrites the main file and two overlapping files before each of its tests,
 * so the expected values follow from the texts in SetUp. Tests that swap the global profile or
 * main file name put it back before they end.
 */
#include "SettingsFiles.h"

#include "ApplicationProfile.h"
#include "DefaultSettings.h"
#include "SettingsTestFolder.h"

#include <WriteReadStandardConfig.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeSettingsTestFolder("readers");
        first = folder + "first.ini";
        second = folder + "second.ini";
        // Only the name is set; no file is written, so the tests can tell a missing file from a
        // missing key.
        missing = folder + "missing.ini";
        // The list holds an empty part and a part that is no number, and the key Both is in all
        // three files so that the winner shows in the value.
        WriteTestFile(GetMainSettingsFile(), "[S]\r\nMain=main\r\nBoth=main\r\n[List]\r\nInts=3;;12;x;7\r\n");
        WriteTestFile(first, "[S]\r\nBoth=first\r\nOnlyFirst=one\r\nEmptyFirst=\r\nEmptyBoth=\r\nLong=" +
                                 std::string(200, 'x') + "\r\n");
        WriteTestFile(second, "[S]\r\nBoth=second\r\nEmptyFirst=fromSecond\r\nEmptyBoth=\r\n");
    }

    std::string folder, first, second, missing;
};

TEST_F(SettingsFiles, ReadIniStringFallsBackToAndOverlaysTheSecondFile)
{
    struct Case {
        std::string first, second;
        const char* key;
        int want;
        std::string wantValue;
    };
    // An empty value counts as no value: EmptyFirst comes from the second file, and EmptyBoth
    // returns 0 and leaves the caller's string alone. A named file that is missing does not lead
    // back to the main file, so Both stays "kept" although the main file has it. Long comes back
    // cut to 126 characters.
    const Case cases[] = {
        {"", "", "Main", 1, "main"},
        {"", second, "Both", 1, "second"},           // the second name alone reads as the first
        {first, second, "Both", 1, "second"},        // the second file's value wins
        {first, second, "OnlyFirst", 1, "one"},
        {first, second, "EmptyFirst", 1, "fromSecond"},
        {first, second, "EmptyBoth", 0, "kept"},
        {missing, second, "Both", 1, "second"},
        {missing, "", "Both", 0, "kept"},
        {first, missing, "Both", 1, "first"},
        {first, "", "Long", 1, std::string(126, 'x')},
    };
    for (const Case& c : cases) {
        std::string value = "kept";
        EXPECT_EQ(ReadIniString("S", c.key, value, c.first, c.second), c.want) << c.key << " " << c.first;
        EXPECT_EQ(value, c.wantValue) << c.key << " " << c.first;
    }
}

TEST_F(SettingsFiles, ReadIniKeysAppendsBothFilesAndScansUnlistableSections)
{
    std::vector<std::string> keys{"old"};
    EXPECT_EQ(ReadIniKeys("S", keys, first, second), 1);
    // Keys are added behind what the vector already holds, first file then second, and a key found
    // in both appears twice.
    EXPECT_EQ(keys, (std::vector<std::string>{"old", "Both", "OnlyFirst", "EmptyFirst", "EmptyBoth", "Long", "Both",
                                              "EmptyFirst", "EmptyBoth"}));

    keys.clear();
    // A null section lists the section names instead of keys.
    EXPECT_EQ(ReadIniKeys(nullptr, keys, GetMainSettingsFile()), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"S", "List"}));

    const std::string empty = folder + "empty.ini";
    WriteTestFile(empty, "");
    keys.clear();
    // The result follows the first file alone: it is 0 for the empty file even though the second
    // file's keys were still added.
    EXPECT_EQ(ReadIniKeys("S", keys, empty, second), 0);
    EXPECT_EQ(keys, (std::vector<std::string>{"Both", "EmptyFirst", "EmptyBoth"}));

    keys.clear();
    EXPECT_EQ(ReadIniKeys("S", keys, missing), 0);
    EXPECT_TRUE(keys.empty());

    // Lines without a key name are no keys to the profile functions: the
    // section's lines come whole, blank ones included.
    const std::string raw = folder + "raw.ini";
    WriteTestFile(raw, "[Other]\r\na=1\r\n[raw]\r\n=600000\r\n\r\n=000001\r\n[Next]\r\nk=v\r\n");
    keys.clear();
    // The section name is matched without regard to case, and the scan stops at the next section
    // header.
    EXPECT_EQ(ReadIniKeys("Raw", keys, raw), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"=600000", "", "=000001"}));
    keys.clear();
    // An absent section in a readable file still returns 1, so a caller has to look at the vector
    // to learn that nothing was found.
    EXPECT_EQ(ReadIniKeys("Nope", keys, raw), 1);
    EXPECT_TRUE(keys.empty());
}

TEST_F(SettingsFiles, WriteIniStringNeverCreatesAFile)
{
    const std::string other = folder + "other.ini";
    EXPECT_EQ(WriteIniString("S", "K", "v", missing, other), 0);
    EXPECT_FALSE(kx::PathExists(missing));
    EXPECT_FALSE(kx::PathExists(other));

    // One existing file is enough for success: the value goes to the second, and the missing first
    // is passed over.
    EXPECT_EQ(WriteIniString("S", "K", "v", missing, second), 1);
    EXPECT_FALSE(kx::PathExists(missing));
    std::string value;
    EXPECT_EQ(ReadIniString("S", "K", value, second), 1);
    EXPECT_EQ(value, "v");

    // With both files present the value is written to both, so a later read gives the same answer
    // from either.
    EXPECT_EQ(WriteIniString("S", "Both", "new", first, second), 1);
    for (const std::string& file : {first, second}) {
        EXPECT_EQ(ReadIniString("S", "Both", value, file), 1);
        EXPECT_EQ(value, "new") << file;
    }
}

TEST_F(SettingsFiles, ReadIniIntListAndReadIniInt)
{
    std::vector<int> numbers{9};
    EXPECT_EQ(ReadIniIntList("List", "Ints", numbers), 1);
    // Parts are appended after the 9: the empty part between the two semicolons is dropped, while
    // x is kept as 0.
    EXPECT_EQ(numbers, (std::vector<int>{9, 3, 12, 0, 7}));
    EXPECT_EQ(ReadIniIntList("List", "None", numbers), 0);
    EXPECT_EQ(numbers.size(), 5u);

    int value = 42;
    // A missing file returns 0 and leaves the value untouched. An absent key in an existing file
    // returns 1 and sets it to 0, as the last check shows.
    EXPECT_EQ(ReadIniInt("S", "Main", &value, missing.c_str()), 0);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ReadIniInt("List", "Ints", &value), 1);  // leading digits
    EXPECT_EQ(value, 3);
    EXPECT_EQ(ReadIniInt("S", "Absent", &value, first.c_str()), 1);
    EXPECT_EQ(value, 0);
}

TEST_F(SettingsFiles, ApplicationProfileByStringIds)
{
    WriteTestFile(GetMainSettingsFile(), "[system]\r\nDefBigCode=1A0002\r\n");
    EXPECT_EQ(GetAppProfileStringById(kIdsSystemSection, kIdsDefBigCode, "1A0001"), "1A0002");
    EXPECT_EQ(GetAppProfileString(kIdsSystemSection, "Absent", "dflt"), "dflt");
    // An unknown string id gives an empty text, not the caller's default.
    EXPECT_EQ(GetAppProfileStringById(kIdsSystemSection, 1, "dflt"), "");  // no such string
    EXPECT_EQ(GetAppProfileIntById(kIdsSystemSection, kIdsFontAddSize, 4), 4);
    EXPECT_EQ(WriteAppProfileIntById(kIdsSystemSection, kIdsFontAddSize, 6), 1);
    EXPECT_EQ(GetAppProfileIntById(kIdsSystemSection, kIdsFontAddSize, 4), 6);

    ApplicationProfile* profile = GetApplicationProfile();
    // Without a profile the reader returns an empty text instead of "1A0001", and the writer
    // reports 0. The old pointer must go back, because later code shares it.
    SetApplicationProfile(nullptr);
    EXPECT_EQ(GetAppProfileStringById(kIdsSystemSection, kIdsDefBigCode, "1A0001"), "");
    EXPECT_EQ(WriteAppProfileStringById(kIdsSystemSection, "k", "v"), 0);
    SetApplicationProfile(profile);
}

TEST(SettingsFileNames, NothingHappensWithoutAMainSettingsFile)
{
    // Has to be a copy, since the next line changes the name that is restored at the end.
    const std::string main = GetMainSettingsFile();
    SetMainSettingsFile("");
    std::string value = "kept";
    std::vector<std::string> keys;
    EXPECT_EQ(ReadIniString("S", "Main", value), 0);
    EXPECT_EQ(ReadIniKeys("S", keys), 0);
    EXPECT_EQ(WriteIniString("S", "K", "v"), 0);
    EXPECT_EQ(value, "kept");
    SetMainSettingsFile(main);
}

}  // namespace

namespace {

std::string ProfileValue(const char* section, const char* key, const std::string& file)
{
    return ReadProfileStringGrow(section, key, "", file.c_str());
}

// A fresh installation places the login window's controls beside the labels
// of its picture and carries the template files with their default copies;
// what a user changed survives a reinstall.
TEST(DefaultSettings, LoginPlacesAndTemplateCopiesKeepingTheUsersOwn)
{
    const std::string program = MakeSettingsTestFolder("install");
    const std::string setting = program + "Setting\\";
    ASSERT_TRUE(InstallDefaultSettings(program));
    const std::string star = setting + "JovixStar.ini";
    for (const char* key : {"Address", "User", "PWD", "Connect", "Cancel"}) {
        const std::string place = ProfileValue("LoginPostionSetting", key, star);
        // Three commas mean four numbers. A missing key reads as an empty text with no comma and
        // fails as well.
        EXPECT_EQ(std::count(place.begin(), place.end(), ','), 3) << key << ": x, y, width, height, not " << place;
    }
    for (const char* name : {"ColorTempl.cfg", "FontTempl.cfg"}) {
        EXPECT_TRUE(kx::FileExists(setting + name)) << name;
        EXPECT_TRUE(kx::FileExists(setting + name + ".bak")) << name;
    }

    const std::string advance = setting + "AdvanceFile.cfg";
    EXPECT_EQ(ProfileValue("日线初始指标组合", "日线初始指标组合", advance), "KLINE,MA;VOL;MACD;")
        << "the daily chart's panes name shipped formulas";

    // Stands in for the user's edits, one for each kind of file: the login places, the chart panes
    // and a template.
    WritePrivateProfileString("LoginPostionSetting", "User", "1,2,3,4", star.c_str());
    WritePrivateProfileString("日线初始指标组合", "日线初始指标组合", "KLINE;RSI;", advance.c_str());
    WriteTestFile(setting + "ColorTempl.cfg", "[mine]\r\n");
    ASSERT_TRUE(InstallDefaultSettings(program));
    EXPECT_EQ(ProfileValue("LoginPostionSetting", "User", star), "1,2,3,4");
    EXPECT_EQ(ProfileValue("日线初始指标组合", "日线初始指标组合", advance), "KLINE;RSI;");
    EXPECT_EQ(ReadTestFile(setting + "ColorTempl.cfg"), "[mine]\r\n");
    // The copy is still empty after the second run, so the user's "[mine]" was not carried into
    // it.
    EXPECT_EQ(ReadTestFile(setting + "ColorTempl.cfg.bak"), "") << "the default copy stays the default";
}

}  // namespace
