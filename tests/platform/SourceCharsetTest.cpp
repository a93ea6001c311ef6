#include <gtest/gtest.h>

#include <cstring>

// The program's literals are GBK bytes although the sources are UTF-8.
TEST(SourceCharset, ChineseLiteralIsGbk) {
    const char* text = "用户名不能为空!";
    ASSERT_EQ(std::strlen(text), 15u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xD3);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xC3);
    EXPECT_EQ(text[14], '!');
}
