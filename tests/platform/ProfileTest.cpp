// The private-profile rules, as tables of cases taken from the original
// platform's documented and observed behaviour.
#include "FileTestSupport.h"

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <utime.h>

namespace {

// A list result as text: NULs shown as '|', `count` bytes.
std::string Shown(const char* buffer, size_t count) {
    // The length comes from the caller and not from a terminator, so the copy runs past NULs
    // inside a list and can show the bytes after it.
    std::string out(buffer, count);
    for (char& c : out)
        if (c == '\0')
            c = '|';
    return out;
}

// Googletest builds a new fixture for each test, so each has its own scratch folder and file names
// can repeat between tests.
class Profile : public ::testing::Test {
protected:
    // Makes the file through the native path but hands back the Windows form, which is what the
    // profile calls are given. The name is appended with no separator, so dir.Windows() has to end
    // in one.
    std::string Write(const std::string& name, const std::string& bytes) {
        dir.WriteNative(name, bytes);
        return dir.Windows() + name;
    }
    ScratchFolder dir;
};

// The shape matters to the tables: name3 has no '=' and so is not a key, name2 is quoted, and
// section2 is present but holds no keys.
const char kIni[] =
    "[section1]\r\n"
    "name1=val1\r\n"
    "name2=\"val2\"\r\n"
    "name3\r\n"
    "name4=a\r\n"
    "[section2]\r\n";

// A null section asks for the list of sections and a null key for the list of keys. Each listed
// name counts with its NUL but the closing NUL does not, so "section1|section2||" gives 9 + 9 =
// 18. A cut list returns size-2 and still ends in two NULs: with size 16 that is 14 bytes,
// "section1|secti". A cut single value returns size-1 and ends in one NUL.
TEST_F(Profile, GetStringCases) {
    std::string file = Write("cases.ini", kIni);
    std::string missing = dir.Windows() + "nonexistent.ini";
    char empty[1] = "";
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        // The size told to the call, which may be far less than the real buffer; the bytes beyond
        // it keep their filler.
        DWORD size;
        const char* file;
        DWORD result;
        std::string shown;  // the first result+2 bytes, NULs as '|'
    } cases[] = {
        // lists
        {nullptr, "name1", "default", 260, file.c_str(), 18, "section1|section2||"},
        {"section1", nullptr, "default", 260, file.c_str(), 18, "name1|name2|name4||"},
        {nullptr, "name1", "default", 16, file.c_str(), 14, "section1|secti||"},
        {"section1", nullptr, "default", 16, file.c_str(), 14, "name1|name2|na||"},
        {"section2", nullptr, "default", 260, file.c_str(), 7, "default|"},  // no keys: the default
        // single values
        {"section1", "name1", "default", 260, file.c_str(), 4, "val1|"},
        {"section1", "NaMe1", "default", 260, file.c_str(), 4, "val1|"},
        {"SECTION1", " name1 ", "default", 260, file.c_str(), 4, "val1|"},
        {"section1", "name2", "default", 260, file.c_str(), 4, "val2|"},      // quotes stripped
        {"section1", "name3", "default", 260, file.c_str(), 7, "default|"},   // no '=': no key
        {"section1", "name4", "default", 260, file.c_str(), 1, "a|"},
        {"section1", "name4", "default", 1, file.c_str(), 0, "|"},
        {"section1", "name1", "default", 4, file.c_str(), 3, "val|"},         // cut: size-1
        {"section1", "name1", "default", 5, file.c_str(), 4, "val1|"},
        {"section1", "notakey", "default", 260, file.c_str(), 7, "default|"},
        {"notasection", "name1", "default", 260, file.c_str(), 7, "default|"},
        {empty, "name1", "default", 260, file.c_str(), 7, "default|"},
        {empty, "name1", nullptr, 260, file.c_str(), 0, "|"},
        {"section1", empty, "default  ", 260, file.c_str(), 7, "default|"},  // trailing blanks dropped
        {"section1", empty, "one two  ", 260, file.c_str(), 7, "one two|"},
        {"section1", "name1", "default", 260, missing.c_str(), 7, "default|"},
        {"section1", "name1", "default", 260, nullptr, 7, "default|"},
        {"section1", "name1", "default", 260, "", 7, "default|"},
        {"section2", "DoesntExist", "", 260, file.c_str(), 0, "|"},
    };
    for (const Case& c : cases) {
        char buffer[300];
        // The filler is not NUL, so a terminator the call failed to write shows up as a mismatch
        // instead of passing by luck.
        std::memset(buffer, 0x0C, sizeof buffer);
        DWORD result = GetPrivateProfileString(c.section, c.key, c.def, buffer, c.size, c.file);
        // The rows share the same checks below, so the trace is what tells which one failed. Null
        // names are replaced because streaming a null char pointer is not allowed.
        SCOPED_TRACE(::testing::Message() << (c.section ? c.section : "NULL") << "/" << (c.key ? c.key : "NULL")
                                          << " size " << c.size);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(Shown(buffer, c.shown.size()), c.shown);
    }
    // With size 0 there is no room even for a terminator: the result is 0 and the buffer must keep
    // its text.
    char untouched[8] = "kumquat";
    EXPECT_EQ(GetPrivateProfileString("section1", "name1", "default", untouched, 0, file.c_str()), 0u);
    EXPECT_STREQ(untouched, "kumquat");
}

// The file has no '\n' at all. Were '\r' not taken as a line end, the whole file would be one line
// and neither name2 nor section2 would be found. The list of sections again comes to 9 + 9 = 18.
TEST_F(Profile, ReadsLinesEndingInCrAlone) {
    std::string file = Write("cr.ini", "[section1]\rname1=val1\rname2=\"val2\"\r[section2]\r");
    char buffer[64];
    EXPECT_EQ(GetPrivateProfileString("section1", "name2", "", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "val2");
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()), 18u);
}

// The three names take 27 bytes with their NULs, and the closing NUL makes 28. Size 29 returns the
// true 27, while size 28 holds the same bytes but returns 26, so a caller that sees size-2 must
// assume a cut. At size 2 only the two NULs fit, and at size 1 just one. The blanks inside "[
// section1 ]" are not part of the name.
TEST_F(Profile, SectionNameListTruncation) {
    std::string file = Write("names.ini", "[ section1 ]\r\n[section2]\r\n[section3]\r\n");
    struct Case {
        DWORD size;
        DWORD result;
        std::string shown;
    } cases[] = {
        {29, 27, "section1|section2|section3||"},
        {28, 26, "section1|section2|section3||"},  // exactly full: reported as cut
        {27, 25, "section1|section2|section||"},
        {5, 3, "sec||"},
        {2, 0, "||"},
        {1, 0, "|"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, 0x0C, sizeof buffer);
        EXPECT_EQ(GetPrivateProfileSectionNames(buffer, c.size, file.c_str()), c.result) << c.size;
        EXPECT_EQ(Shown(buffer, c.shown.size()), c.shown) << c.size;
    }
    char buffer[10];
    std::memset(buffer, 0x0C, sizeof buffer);
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, 10, (dir.Windows() + "not_here.ini").c_str()), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], '\x0C');  // a single NUL for the empty list
}

// The whole-section call returns lines and not values, so its rules differ from the single read:
// quotes stay, and name3 is listed though it has no '='. Comments are left out and the blanks
// around '=' are dropped. The full result is 11 + 7 + 6 + 13 = 37 bytes. With size 24 the text is
// cut at 22, which is 18 bytes for the first two lines and then "name".
TEST_F(Profile, SectionLines) {
    std::string file = Write("sections.ini",
                             "[section1]\r\nname1=val1\r\nname2=\r\nname3\r\n; a comment\r\nname4 = \"val4\"\r\n"
                             "[section2]\r\n[section3]\r\n=val5\r\n");
    struct Case {
        const char* section;
        DWORD size;
        DWORD result;
        std::string shown;
    } cases[] = {
        {"section1", 100, 37, "name1=val1|name2=|name3|name4=\"val4\"||"},
        {"section1", 24, 22, "name1=val1|name2=|name||"},
        {"section1", 5, 3, "nam||"},
        {"section2", 100, 0, "|"},
        {"section3", 100, 6, "=val5||"},
        {"missing", 100, 0, "|"},
    };
    for (const Case& c : cases) {
        char buffer[128];
        std::memset(buffer, 0x0C, sizeof buffer);
        EXPECT_EQ(GetPrivateProfileSection(c.section, buffer, c.size, file.c_str()), c.result) << c.section;
        EXPECT_EQ(Shown(buffer, c.shown.size()), c.shown) << c.section << " size " << c.size;
    }
    char buffer[8];
    // A null section does not ask for a list here, as it does in GetPrivateProfileString; the
    // result is just 0.
    EXPECT_EQ(GetPrivateProfileSection(nullptr, buffer, sizeof buffer, file.c_str()), 0u);
    EXPECT_EQ(GetPrivateProfileSection("section1", nullptr, 0, file.c_str()), 0u);
}

// The same key stands before the first header and under "[]". Asking for the section "" must find
// the second one, so lines ahead of any header belong to no section. In the same way the key ""
// finds a line that starts with '='.
TEST_F(Profile, KeysBeforeTheFirstSectionAndEmptyNames) {
    std::string file = Write("empty.ini", "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n");
    char buffer[64];
    EXPECT_EQ(GetPrivateProfileString("", "key", "", buffer, sizeof buffer, file.c_str()), 13u);
    EXPECT_STREQ(buffer, "val_e_section");
    EXPECT_EQ(GetPrivateProfileString("s", "", "", buffer, sizeof buffer, file.c_str()), 10u);
    EXPECT_STREQ(buffer, "val_no_key");
    // The nameless section is not listed.
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_EQ(Shown(buffer, 5), "s|t||");
}

// Row order matters. The two null rows run first, while the file does not exist, and so return the
// default; a default of -1 comes back as 4294967295 because the result is unsigned. The other rows
// each overwrite the same key. Numbers wrap at 32 bits: 4294967297 is 2^32 + 1 and gives 1.
// Reading stops at the first character that is no digit, so "42A94967297" gives 42, and
// "B4294967297" gives 0 and not its default of 1. Only an empty value falls back to the default.
TEST_F(Profile, IntegerCases) {
    std::string file = dir.Windows() + "int.ini";
    struct Case {
        const char* value;  // written first unless null
        INT def;
        UINT result;
    } cases[] = {
        {nullptr, -1, 4294967295u}, {nullptr, 1, 1},         {"-1", 1, 4294967295u},
        {"1", -1, 1},               {"+1", -1, 1},           {"4294967296", 1, 0},
        {"4294967297", -1, 1},      {"-4294967297", 1, 4294967295u},
        {"42A94967297", -1, 42},    {"B4294967297", 1, 0},   {"  17  ", 0, 17},
        {"\"25\"", 0, 25},          {"0x1F", 0, 31},         {"", 5, 5},
    };
    for (const Case& c : cases) {
        if (c.value) {
            // The test stops if a write fails, since the read would otherwise be judged against
            // the value of an earlier row.
            ASSERT_TRUE(WritePrivateProfileString("Test", "ProfileInt", c.value, file.c_str()));
        }
        EXPECT_EQ(GetPrivateProfileInt("Test", "ProfileInt", c.def, file.c_str()), c.result)
            << (c.value ? c.value : "(missing)");
    }
    EXPECT_EQ(GetPrivateProfileInt(nullptr, "ProfileInt", 70, file.c_str()), 70u);
    EXPECT_EQ(GetPrivateProfileInt("Test", nullptr, 70, file.c_str()), 70u);
}

// The steps build on one another: each expected text is the file as left by the calls above it, so
// a step can't be moved or dropped alone.
TEST_F(Profile, WritesBuildTheFileInTheOriginalForm) {
    std::string file = dir.Windows() + "w.ini";
    const char* name = file.c_str();

    EXPECT_FALSE(WritePrivateProfileString(nullptr, "key", "string", name));
    EXPECT_TRUE(WritePrivateProfileString("App", nullptr, "string", name));  // nothing to delete
    EXPECT_TRUE(WritePrivateProfileString("App", "key", nullptr, name));
    EXPECT_FALSE(dir.ExistsNative("w.ini"));  // and no file made for it
    EXPECT_FALSE(WritePrivateProfileString("App", "key", "string", ""));

    // An empty value is stored as "key=", whereas a null value deletes the key.
    EXPECT_TRUE(WritePrivateProfileString("App", "key", "", name));
    EXPECT_EQ(dir.ReadNative("w.ini"), "[App]\r\nkey=\r\n");
    // The next block expects to start with no file; a leftover [App] section would show up in its
    // text.
    std::remove(dir.Native("w.ini").c_str());

    WritePrivateProfileString("App1", "key1", "string1", name);
    WritePrivateProfileString("App1", "key2", "string2", name);
    WritePrivateProfileString("App1", "key3", "string3", name);
    WritePrivateProfileString("App2", "key4", "string4", name);
    EXPECT_TRUE(WritePrivateProfileString("App3", "key5", "string5", name));
    EXPECT_EQ(dir.ReadNative("w.ini"),
              "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n"
              "[App3]\r\nkey5=string5\r\n");

    // The second call finds the key already gone and still succeeds, so deleting can be repeated.
    EXPECT_TRUE(WritePrivateProfileString("App1", "key2", nullptr, name));
    EXPECT_TRUE(WritePrivateProfileString("App1", "key2", nullptr, name));
    EXPECT_EQ(dir.ReadNative("w.ini"),
              "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");
    // A null key removes the whole section, header included, and the value passed with it is
    // ignored.
    EXPECT_TRUE(WritePrivateProfileString("App1", nullptr, "string1", name));
    EXPECT_EQ(dir.ReadNative("w.ini"), "[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n");
    EXPECT_TRUE(WritePrivateProfileString("app2", nullptr, nullptr, name));
    EXPECT_EQ(dir.ReadNative("w.ini"), "[App3]\r\nkey5=string5\r\n");
    // Removing the last key leaves the header in place; only a null key takes the section away.
    EXPECT_TRUE(WritePrivateProfileString("App3", "KEY5", nullptr, name));
    EXPECT_EQ(dir.ReadNative("w.ini"), "[App3]\r\n");
}

// An edit may touch only its own line. The file uses '\n' alone, so added lines must follow that
// and not bring in "\r\n". In "  Back = 0   " the text up to the '=' stays as it was, indent and
// blank included, and what follows is replaced by "255". Size=9 has no line end, so one must be
// put in before Face can be added.
TEST_F(Profile, WritesKeepTheRestOfTheFile) {
    std::string file = Write("keep.ini",
                             "; settings\n"
                             "[Colors]\n"
                             "  Back = 0   \n"
                             "Fore=1\n"
                             "\n"
                             "[Fonts]\n"
                             "Size=9");  // no newline at the end
    const char* name = file.c_str();
    EXPECT_TRUE(WritePrivateProfileString("colors", "back", "255", name));  // keeps its line and spelling
    EXPECT_TRUE(WritePrivateProfileString("Colors", "Grid", "7", name));    // after the last key, before the blank
    EXPECT_TRUE(WritePrivateProfileString("Fonts", "Face", "宋体", name));
    EXPECT_TRUE(WritePrivateProfileString("New", "k", "v", name));
    EXPECT_EQ(dir.ReadNative("keep.ini"),
              "; settings\n"
              "[Colors]\n"
              "  Back =255\n"
              "Fore=1\n"
              "Grid=7\n"
              "\n"
              "[Fonts]\n"
              "Size=9\n"
              "Face=宋体\n"
              "[New]\n"
              "k=v\n");
    char buffer[16];
    // The two characters take two bytes each, so the count of 4 is in bytes.
    EXPECT_EQ(GetPrivateProfileString("FONTS", "face", "", buffer, sizeof buffer, name), 4u);
    EXPECT_STREQ(buffer, "宋体");
}

// The new lines come as a block of NUL-terminated strings closed by one more NUL. The literals
// write the NUL after the last line themselves, and the compiler adds the closing one. The old
// lines x and y go, but the blank line before [b] stays.
TEST_F(Profile, WriteSectionReplacesItsLines) {
    std::string file = Write("sec.ini", "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n");
    const char* name = file.c_str();
    EXPECT_TRUE(WritePrivateProfileSection("A", "p=7\0q=8\0", name));
    EXPECT_TRUE(WritePrivateProfileSection("c", "r=9\0", name));
    EXPECT_EQ(dir.ReadNative("sec.ini"), "[a]\r\np=7\r\nq=8\r\n\r\n[b]\r\nz=3\r\n[c]\r\nr=9\r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("a", "x", "none", buffer, sizeof buffer, name), 4u);
    // Null removes the section with its header, while the empty block in the next call removes the
    // lines of [a] and keeps the header.
    EXPECT_TRUE(WritePrivateProfileSection("b", nullptr, name));
    EXPECT_TRUE(WritePrivateProfileSection("a", "", name));
    EXPECT_EQ(dir.ReadNative("sec.ini"), "[a]\r\n\r\n[c]\r\nr=9\r\n");
}

// Reads after a write must agree with the file's text and not with the arguments of the write,
// whether the write succeeded or failed.
TEST_F(Profile, WhatIsReadAfterAWriteIsWhatTheFileHolds) {
    std::filesystem::create_directory(dir.Native("sub"));
    std::string file = Write("sub/cache.ini", "[a]\r\nk=1\r\n");
    const char* name = file.c_str();
    // A value holding a line break is two lines in the file, and reads so.
    EXPECT_TRUE(WritePrivateProfileString("a", "k", "2\r\nj=3", name));
    EXPECT_EQ(GetPrivateProfileInt("a", "j", 0, name), 3u);
    EXPECT_EQ(GetPrivateProfileInt("a", "k", 0, name), 2u);
    EXPECT_TRUE(WritePrivateProfileString("a", "k", "2", name));  // unchanged: nothing written
    EXPECT_EQ(dir.ReadNative("sub/cache.ini"), "[a]\r\nk=2\r\nj=3\r\n");
    // A write that fails leaves nothing that reads as written.
    std::filesystem::remove_all(dir.Native("sub"));
    // With its folder gone the file can't be written. The later read must give the default 0: not
    // 4 or 5 from the failed calls, nor the 2 that was stored before.
    EXPECT_FALSE(WritePrivateProfileString("a", "k", "4", name));
    EXPECT_FALSE(WritePrivateProfileSection("a", "k=5\0", name));
    EXPECT_EQ(GetPrivateProfileInt("a", "k", 0, name), 0u);
}

// Scanning byte by byte would take the trail byte for the closing bracket and cut the section name
// short. The name is 6 bytes, so the list returns 7 with its NUL.
TEST_F(Profile, GbkNamesAndValues) {
    // A section name ending in a character whose trail byte is ']' (GBK 81 5D).
    std::string section = "设置\x81\x5D";
    std::string file = dir.Windows() + "gbk.ini";
    ASSERT_TRUE(WritePrivateProfileString(section.c_str(), "用户名", "张三", file.c_str()));
    char buffer[32];
    EXPECT_EQ(GetPrivateProfileString(section.c_str(), "用户名", "", buffer, sizeof buffer, file.c_str()), 4u);
    EXPECT_STREQ(buffer, "张三");
    EXPECT_EQ(GetPrivateProfileSectionNames(buffer, sizeof buffer, file.c_str()), 7u);
    EXPECT_EQ(std::string(buffer), section);
    // A cut never leaves half a character.
    EXPECT_EQ(GetPrivateProfileString(section.c_str(), "用户名", "", buffer, 4, file.c_str()), 2u);
    EXPECT_STREQ(buffer, "张");
}

// A write creates a missing file but not a missing folder. When the folder exists in another case
// it is used as it is, so the file lands in "Setting", and the new file keeps the case given in
// the call that made it. The read then differs in case and in the kind of slash.
TEST_F(Profile, MissingFolderFailsAndCaseInsensitivePathsWork) {
    EXPECT_FALSE(WritePrivateProfileString("a", "b", "c", (dir.Windows() + "nofolder\\x.ini").c_str()));
    std::filesystem::create_directory(dir.Native("Setting"));
    EXPECT_TRUE(WritePrivateProfileString("a", "b", "c", (dir.Windows() + "SETTING\\JovixStar.ini").c_str()));
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("a", "b", "", buffer, sizeof buffer,
                                      (dir.Windows() + "setting/jovixstar.INI").c_str()),
              1u);
    EXPECT_TRUE(dir.ExistsNative("Setting/JovixStar.ini"));
}

// The first read gives the library a chance to remember the file. Each later step changes it
// without the profile calls, in a way that a check of size and whole seconds, or of "newer than
// before", could miss.
TEST_F(Profile, SeesChangesMadeBehindItsBack) {
    std::string file = Write("refresh.ini", "[Test]\nKey=123\n");
    EXPECT_EQ(GetPrivateProfileInt("Test", "Key", 0, file.c_str()), 123u);
    // Same size, same second: the new file is still noticed.
    dir.WriteNative("refresh.tmp", "[Test]\nKey=124\n");
    std::rename(dir.Native("refresh.tmp").c_str(), dir.Native("refresh.ini").c_str());
    EXPECT_EQ(GetPrivateProfileInt("Test", "Key", 0, file.c_str()), 124u);
    // Rewritten in place with an older time and the same size.
    dir.WriteNative("refresh.ini", "[Test]\nKey=125\n");
    // Both times, access and modification, are set to 1000 seconds after the epoch, far older than
    // the file read before.
    struct utimbuf old = {1000, 1000};
    ::utime(dir.Native("refresh.ini").c_str(), &old);
    EXPECT_EQ(GetPrivateProfileInt("Test", "Key", 0, file.c_str()), 125u);
    std::remove(dir.Native("refresh.ini").c_str());
    EXPECT_EQ(GetPrivateProfileInt("Test", "Key", 421, file.c_str()), 421u);
}

// Each thread writes a key of its own, but in one shared file, and a write has to keep the other
// lines. If two writes overlapped, one could put back an old copy of the file and lose a key the
// other had just stored, which the second check in the loop would catch.
TEST_F(Profile, ThreadsReadAndWriteTogether) {
    std::string file = dir.Windows() + "threads.ini";
    ASSERT_TRUE(WritePrivateProfileString("S", "fixed", "42", file.c_str()));
    // The threads only count mismatches, and the test judges the total once they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop changes t while the threads run.
        // The rest is captured by reference, so the threads must be joined before these locals go
        // away.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                std::string key = "k" + std::to_string(t);
                WritePrivateProfileString("S", key.c_str(), std::to_string(i).c_str(), file.c_str());
                if (GetPrivateProfileInt("S", "fixed", 0, file.c_str()) != 42)
                    ++wrong;
                if (GetPrivateProfileInt("S", key.c_str(), -1, file.c_str()) != static_cast<UINT>(i))
                    ++wrong;
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    char buffer[64];
    // "fixed" takes 6 bytes with its NUL and the four short keys 3 each: 6 + 12 = 18. A key lost
    // or doubled by the threads would change the sum.
    EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", buffer, sizeof buffer, file.c_str()), 18u);  // fixed, k0..k3
}

}  // namespace
