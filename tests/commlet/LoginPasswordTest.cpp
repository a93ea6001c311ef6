#include "LoginPassword.h"

#include <gtest/gtest.h>

using commlet::DesBlock;

namespace {

DesBlock Block(uint64_t value)
{
    DesBlock block{};
    for (int i = 7; i >= 0; --i, value >>= 8)
        block[i] = static_cast<uint8_t>(value);
    return block;
}

} // namespace

TEST(LoginPassword, DesMatchesPublishedKnownAnswers)
{
    struct Case {
        uint64_t key, plain, cipher;
    };
    const Case cases[] = {
        {0x133457799BBCDFF1, 0x0123456789ABCDEF, 0x85E813540F0AB405},
        {0x0123456789ABCDEF, 0x4E6F772069732074, 0x3FA40E8A984D4815},  // "Now is t"
        {0x0101010101010101, 0x95F8A5E5DD31D900, 0x8000000000000000},  // weak key, parity bits set
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commlet::DesEncipher(Block(c.key), Block(c.plain)), Block(c.cipher)) << std::hex << c.key;
        EXPECT_EQ(commlet::DesDecipher(Block(c.key), Block(c.cipher)), Block(c.plain)) << std::hex << c.key;
    }
}

TEST(LoginPassword, TextIsTripleDecipherOfSevenBytesInterleaved)
{
    // Worked out with an independent DES: K1 "pexumorl", K2 "int     ",
    // block 00 "secret7"; only the first seven bytes of the password count.
    EXPECT_EQ(commlet::EncipherLoginPassword("pexumorlint", "secret7x"), "0F651E4CDF27511B3EC83CD04D2F371D");
    EXPECT_EQ(commlet::EncipherLoginPassword("pexumorlint", "secret7"),
              commlet::EncipherLoginPassword("pexumorlint", "secret7 and more"));
}

TEST(LoginPassword, TextAlwaysHas32UpperCaseHexDigits)
{
    for (const char* password : {"", "a", "abcdefg", "0123456789abcdef0123456789abcdef", "\xD6\xD0\xCE\xC4"}) {
        const std::string text = commlet::EncipherLoginPassword("a key longer than sixteen bytes", password);
        ASSERT_EQ(text.size(), 32u) << password;
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
    }
}
