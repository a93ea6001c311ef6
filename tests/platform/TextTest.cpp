#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// u8 literals stay UTF-8 whatever the execution character set; plain literals are GBK.
std::string Utf8Text(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// 昞 is GBK 95 5C: its trail byte is a backslash.
const std::string kTextTrail5C = "\x95\x5C";

TEST(Text, GbkAndUtf8ConvertBothWays) {
    EXPECT_EQ(kx::GbkToUtf8("用户名不能为空!"), Utf8Text(u8"用户名不能为空!"));
    EXPECT_EQ(kx::Utf8ToGbk(Utf8Text(u8"用户名不能为空!")), "用户名不能为空!");
    EXPECT_EQ(kx::GbkToUtf8(kTextTrail5C + "\\"), Utf8Text(u8"昞\\"));
    EXPECT_EQ(kx::GbkToUtf8("plain ascii"), "plain ascii");
    EXPECT_EQ(kx::GbkToUtf8(""), "");
}

TEST(Text, ToGbkReplacesWhatGbkCannotHold) {
    EXPECT_EQ(kx::Utf8ToGbk(Utf8Text(u8"a😀b")), "a?b");
    EXPECT_EQ(kx::Utf16ToGbk(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(kx::Utf16ToGbk(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x?y");  // lone surrogate
    EXPECT_EQ(kx::Utf8ToGbk("a\xFF" "b"), "a?b");                                       // not UTF-8
}

TEST(Text, UndecodableGbkBecomesReplacementCharacter) {
    EXPECT_EQ(kx::GbkToUtf8("a\x81"), "a\xEF\xBF\xBD");  // lead byte cut off at the end
    EXPECT_EQ(kx::GbkToUtf16("a\x81"), u"a\uFFFD");
}

TEST(Text, GbkAndUtf16ConvertBothWays) {
    EXPECT_EQ(kx::GbkToUtf16("用户名"), u"用户名");
    EXPECT_EQ(kx::Utf16ToGbk(u"数据ab"), "数据ab");
    EXPECT_EQ(kx::GbkToUtf16(kTextTrail5C), u"昞");
}

TEST(Text, LeadBytes) {
    EXPECT_FALSE(kx::IsLeadByte('\x80'));
    EXPECT_TRUE(kx::IsLeadByte('\x81'));
    EXPECT_TRUE(kx::IsLeadByte('\xFE'));
    EXPECT_FALSE(kx::IsLeadByte('\xFF'));
    EXPECT_FALSE(kx::IsLeadByte('\\'));
    EXPECT_TRUE(IsDBCSLeadByte(0xD3));
}

TEST(Text, TruncationNeverSplitsACharacter) {
    struct Case {
        std::string text;
        size_t max;
        size_t expected;
    } cases[] = {
        {"ab用户", 0, 0}, {"ab用户", 2, 2}, {"ab用户", 3, 2}, {"ab用户", 4, 4},
        {"ab用户", 5, 4}, {"ab用户", 6, 6}, {"ab用户", 99, 6}, {"用a", 1, 0},
        {"a\x81", 2, 2},  // a lead byte alone at the end counts as one byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(kx::TruncatedLength(c.text, c.max), c.expected) << c.text << " max " << c.max;
    EXPECT_EQ(kx::Truncate("用户名", 5), "用户");

    char buffer[4];
    EXPECT_EQ(kx::CopyTruncated(buffer, sizeof buffer, "a用户"), 3u);
    EXPECT_STREQ(buffer, "a用");
    EXPECT_EQ(kx::CopyTruncated(buffer, sizeof buffer, "ab用"), 2u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(kx::CopyTruncated(buffer, 0, "x"), 0u);
}

TEST(Text, SeparatorSearchSkipsTrailBytes) {
    std::string path = "C:\\" + kTextTrail5C + "\\a/b";
    //                  0 1 2  3 4         5 6 7 8
    EXPECT_EQ(kx::FindSeparator(path), 2u);
    EXPECT_EQ(kx::FindSeparator(path, 3), 5u);
    EXPECT_EQ(kx::FindSeparator(path, 4), 5u);  // a start inside a character does not match its trail
    EXPECT_EQ(kx::ReverseFindSeparator(path), 7u);
    EXPECT_EQ(kx::ReverseFindSeparator(kTextTrail5C), std::string::npos);
    EXPECT_EQ(kx::ReverseFindChar(kTextTrail5C + "x", '\\'), std::string::npos);
    EXPECT_EQ(kx::FindChar(kTextTrail5C + "\\", '\\'), 2u);
    EXPECT_EQ(kx::FindChar("abc", 'z'), std::string::npos);
}

TEST(Text, CaseInsensitiveComparisonFoldsAsciiOnly) {
    EXPECT_EQ(kx::CompareNoCase("Setting", "SETTING"), 0);
    EXPECT_LT(kx::CompareNoCase("abc", "ABD"), 0);
    EXPECT_GT(kx::CompareNoCase("abcd", "ABC"), 0);
    EXPECT_TRUE(kx::EqualsNoCase("用户A", "用户a"));
    // GBK 81 61 and 81 41 are different characters: their trail bytes are not letters.
    EXPECT_FALSE(kx::EqualsNoCase("\x81\x61", "\x81\x41"));
    EXPECT_EQ(kx::ToUpperAscii("ab\x81\x61z"), "AB\x81\x61Z");
    EXPECT_EQ(kx::ToLowerAscii("AB\x81\x41Z"), "ab\x81\x41z");
}

TEST(Text, FormatPrintsIntoAString) {
    EXPECT_EQ(kx::Format("%04d-%02d %s", 2024, 5, "用户"), "2024-05 用户");
    std::string longText(1000, 'x');
    EXPECT_EQ(kx::Format("[%s]", longText.c_str()), "[" + longText + "]");
    EXPECT_EQ(kx::Format("%s", ""), "");
}

}  // namespace
