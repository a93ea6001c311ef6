// Character classes and text utilities of formula text.
#include <CharClass.h>
#include <TextScan.h>

#include <gtest/gtest.h>

namespace {
TEST(FormulaTextTest, TokenPredicates)
{
    // Each predicate returns the byte width of the match: 2 for a full-width character, 1 for an
    // ASCII one, 0 for none. The literals must therefore be compiled in a two-byte character set.
    std::string text = "＋";
    int32_t pos = 0;
    EXPECT_EQ(TestToken(Token::Plus, text, pos), 2);
    EXPECT_EQ(pos, 1);  // on the second byte
    text = "。";
    pos = 0;
    EXPECT_EQ(TestToken(Token::Point, text, pos), 2);
    EXPECT_EQ(pos, 0);  // the point leaves the position
    text = "》";
    pos = 0;
    EXPECT_EQ(TestToken(Token::Greater, text, pos), 2);
    text = ">";
    pos = 0;
    EXPECT_EQ(TestToken(Token::Greater, text, pos), 1);
    EXPECT_EQ(TestToken(Token::Less, text, pos), 0);
    EXPECT_EQ(IsNumberPoint("３", 0), 2);
    EXPECT_EQ(IsIdentifierDbcs("中", 0), 1);
    EXPECT_EQ(IsIdentifierDbcs("，", 0), 0);
}

TEST(FormulaTextTest, TrimNumberText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"10.500", "10.5"}, {"5.0", "5"}, {"100.000", "100"}, {"-0.50", "-0.5"},
        {"05", "5"},        {"0.000", "0"}, {"0", "0"},       {"12", "12"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimNumberText(in), out) << in;
}

TEST(FormulaTextTest, KeywordsSplitsAndNames)
{
    EXPECT_TRUE(IsPeriodKeyword("min15"));
    EXPECT_FALSE(IsPeriodKeyword("MIN2"));
    std::vector<std::string> tokens;
    // The empty piece between the two commas is dropped, leaving "a" and "b".
    EXPECT_EQ(SplitText("a,,b", ",", tokens), 2);
    EXPECT_EQ(NormalizeName("ｍａ５"), "MA5");
    EXPECT_EQ(NormalizeName("ＭＡ５．"), "MA5.");
    EXPECT_EQ(HalfWidthDigits("３．５"), "3.5");
    EXPECT_EQ(NormalizeTrimmedName("  ab "), "AB");
    EXPECT_EQ(JoinTokens("a;;b;c", ";", "|"), "a|b|c|");
}

TEST(FormulaTextTest, CutTextByLength)
{
    int32_t limit = 3;
    std::string rest;
    // Three bytes would end inside the first Chinese character, which covers bytes 2 and 3. The
    // cut moves on to 4, the limit is updated to match, and the remainder starts on a whole
    // character.
    EXPECT_EQ(CutTextByLength("ab中文", limit, &rest), "ab中");
    EXPECT_EQ(limit, 4);
    EXPECT_EQ(rest, "文");
    limit = 10;
    // The tab is dropped and the text ends at the first zero byte, so "c" is not reached although
    // the limit of 10 allows it.
    EXPECT_EQ(CutTextByLength(std::string("a\tb\0\0c", 6), limit, &rest), "ab");
}

TEST(FormulaTextTest, UnaryMinusPositions)
{
    const std::pair<const char*, int> cases[] = {
        {"-1", 1}, {"(-1", 1}, {"X:=-1", 1}, {"3*-2", 0}, {"A -1", 0}, {"（－1", 2}, {"5--2", 1},
    };
    for (const auto& [text, width] : cases) {
        const std::string s = text;
        // The last minus is the one tested: in "5--2" it follows another operator and counts as
        // unary, while in "A -1" the operand before the space makes it binary.
        const int32_t at = int32_t(s.rfind('-') != std::string::npos ? s.rfind('-') : s.find("－"));
        EXPECT_EQ(IsUnaryMinus(s, at), width) << text;
    }
}
}  // namespace
