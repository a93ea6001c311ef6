// The notice window's text: the size it may begin with, an address in it
// and what it says.
#include <DlgPrompt.h>

#include <gtest/gtest.h>

namespace {

struct NoticeCase {
    const char* notice;
    int width, height;
    const char* address;
    const char* text;
};

TEST(NoticeText, SizeAddressAndTextAreTakenApart)
{
    const NoticeCase cases[] = {
        {";400;300;研报研报", 400, 300, "", "研报研报"},
        {";640;120;研报http://info/r.htm", 640, 120, "http://info/r.htm", "研报"},
        {"https://info/a.htm ", 0, 0, "https://info/a.htm", ""},
        {"只有正文", 0, 0, "", "只有正文"},
        {";-5;x;负的尺寸", 0, 0, "", "负的尺寸"},
        {";400;缺高度", 0, 0, "", ";400;缺高度"},  // no size without both numbers
        {"", 0, 0, "", ""},
    };
    for (const NoticeCase& row : cases) {
        const NoticeText parsed = ParseNoticeText(row.notice);
        EXPECT_EQ(parsed.width, row.width) << row.notice;
        EXPECT_EQ(parsed.height, row.height) << row.notice;
        EXPECT_EQ(parsed.address, row.address) << row.notice;
        EXPECT_EQ(parsed.text, row.text) << row.notice;
    }
}

}  // namespace
