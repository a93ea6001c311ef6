// Stored formula passwords: the current Argon2id form, the older forms still
// read, and damaged forms.
#include <PasswordHash.h>

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace std::string_literals;

const std::string kArgonPrefix = "\x01kxpw2$argon2id$";
// Stored by the earlier iterated SHA-256 form for "pass" (salt hex, "$", digest hex).
const std::string kIteratedPass =
    "\x01kxpw1$00112233445566778899aabbccddeeff$930eba4c367351d0e12bfa1f82fd235c60a59dbe3f3da07a16f08d0387be1d9c";
// Argon2id of "pass" under the library's smallest limits, not today's.
const std::string kWeakArgonPass =
    "\x01kxpw2$argon2id$v=19$m=8,t=1,p=1$jUQcLpw5rWpC291aVs8eFw$p8SfGATefuVDkum2HS48SMWT5kX+SZLNlP2MfW6ETbc";

TEST(FormulaPassword, HashVerifiesOnlyItsPasswordWithFreshSalt)
{
    const std::string password = "开门 sesame\0x"s;  // GBK bytes and a NUL: every byte counts
    const std::string stored = HashFormulaPassword(password);
    EXPECT_EQ(stored.compare(0, kArgonPrefix.size(), kArgonPrefix), 0);
    EXPECT_EQ(stored.find("sesame"), std::string::npos);
    EXPECT_TRUE(IsHashedFormulaPassword(stored));
    EXPECT_FALSE(FormulaPasswordNeedsRehash(stored));

    EXPECT_TRUE(VerifyFormulaPassword(stored, password));
    for (const std::string& wrong : {"开门 sesame"s, "开门 sesame\0y"s, "开门 Sesame\0x"s, ""s, stored})
        EXPECT_FALSE(VerifyFormulaPassword(stored, wrong)) << wrong;

    const std::string again = HashFormulaPassword(password);
    EXPECT_NE(again, stored);
    EXPECT_TRUE(VerifyFormulaPassword(again, password));
}

TEST(FormulaPassword, OlderFormsVerifyAndAskToBeHashedAgain)
{
    for (const std::string& stored : {"pass"s, kIteratedPass, kWeakArgonPass}) {
        EXPECT_TRUE(VerifyFormulaPassword(stored, "pass")) << stored;
        EXPECT_FALSE(VerifyFormulaPassword(stored, "Pass")) << stored;
        EXPECT_FALSE(VerifyFormulaPassword(stored, "pass ")) << stored;
        EXPECT_TRUE(FormulaPasswordNeedsRehash(stored)) << stored;
    }
    EXPECT_FALSE(IsHashedFormulaPassword("pass"));
    EXPECT_FALSE(FormulaPasswordNeedsRehash(""));
}

TEST(FormulaPassword, DamagedFormsRefuseEveryPassword)
{
    const std::string current = HashFormulaPassword("pass");
    std::vector<std::string> damaged = {
        "\x01",
        "\x01kxpw2",
        "\x01kxpw1$",
        "\x01kxpw1$00112233",                         // no digest
        "\x02" + current.substr(1),                   // other control byte
        "\x01kxpw3" + current.substr(6),              // unknown kind
        kIteratedPass.substr(0, kIteratedPass.size() - 1) + "0",
        current + std::string(200, 'A'),              // beyond the library's length
        current.substr(0, 20) + '\0' + current.substr(21),
    };
    for (const std::string& whole : {kIteratedPass, current})
        for (size_t cut = 1; cut < whole.size(); cut += 7)
            damaged.push_back(whole.substr(0, cut));

    for (const std::string& stored : damaged) {
        EXPECT_TRUE(IsHashedFormulaPassword(stored)) << stored;
        for (const std::string& typed : {"pass"s, ""s, stored})
            EXPECT_FALSE(VerifyFormulaPassword(stored, typed)) << stored;
    }
}
}  // namespace
