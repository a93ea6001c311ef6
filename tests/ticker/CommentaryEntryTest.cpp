/*
 * Checks how pushed commentary is parsed into records, turned into display text, filtered by
 * channel and given a file path. The builder produces an answer as bytes, ParseCommentaryPush
 * splits it into records, and MakeCommentaryEntry turns a record into a head line and a body. The
 * channel test goes through the real settings file and removes its section at the end.
 */
#include "TickerTestSupport.h"

#include <CommentaryEntry.h>
#include <SettingsFiles.h>

#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(CommentaryEntryTest, RecordsTakeTheirStatedLengths)
{
    CommentaryBuilder builder;
    builder.Add(20261217, 93000, "t0", 0, "").Add(20261217, 93100, "t1", 0, "0123456789");
    const std::vector<uint8_t> answer = builder.Answer(3);
    // The records differ in size, 77 and 86 bytes after the first 20, so the second is found only
    // by following the length of the first.
    EXPECT_EQ(answer.size(), 20u + 77 + 86);
    const std::vector<CommentaryRecord> records = ParseCommentaryPush(answer.data(), answer.size());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(MakeCommentaryEntry(records[1]).body, "0123456789\r\n");
}

TEST(CommentaryEntryTest, TruncatedAnswerKeepsItsWholeRecords)
{
    CommentaryBuilder builder;
    builder.Add(20261217, 93000, "t0", 0, "whole").Add(20261217, 93100, "t1", 0, "cut short");
    std::vector<uint8_t> answer = builder.Answer(3);
    // Cuts into the second record's end. Shrinking a vector keeps its old capacity, so the missing
    // bytes would still be readable memory in this one.
    answer.resize(answer.size() - 4);
    // Held in a buffer of its own size so reading past it trips the sanitizer.
    const std::vector<uint8_t> exact(answer);
    const std::vector<CommentaryRecord> records = ParseCommentaryPush(exact.data(), exact.size());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "whole");
}

TEST(CommentaryEntryTest, EntryTexts)
{
    const struct {
        int32_t date, time;
        uint16_t more;
        const char* head;
        const char* body;
    } cases[] = {
        {20261217, 93005, 0, "2026年12月17日09:30:05\r\n", "正文\r\n"},
        {19700101, 93005, 0, "09:30:05\r\n", "正文\r\n"},
        {20261217, -1, 0, "2026年12月17日\r\n", "正文\r\n"},
        {20261217, 93005, 1, "2026年12月17日09:30:05\r\n", "标题...\r\n(点击查看更多)\r\n"},
    };
    for (const auto& c : cases) {
        const CommentaryEntry entry =
            MakeCommentaryEntry(CommentaryRecord{c.date, c.time, "标题", uint8_t(c.more), "正文"});
        EXPECT_EQ(entry.head, c.head) << c.date;
        EXPECT_EQ(entry.body, c.body) << c.date;
        EXPECT_EQ(entry.more, c.more);
    }
}

TEST(CommentaryEntryTest, ChannelSwitches)
{
    const char* file = GetMainSettingsFile().c_str();
    WritePrivateProfileString("UserData", "实时解盘", "3; 12", file);
    WritePrivateProfileString("UserData", "RealtimeInfoOpen", "1", file);
    // The list names the channels to hide, and the space before 12 does no harm. Channel 4 is not
    // listed and stays visible.
    EXPECT_FALSE(IsCommentaryChannelShown(3, false));
    EXPECT_FALSE(IsCommentaryChannelShown(12, false));
    EXPECT_TRUE(IsCommentaryChannelShown(4, false));
    WritePrivateProfileString("UserData", "RealtimeInfoOpen", "0", file);
    EXPECT_FALSE(IsCommentaryChannelShown(4, false));
    // With the main switch off, a true second argument still shows an unlisted channel.
    EXPECT_TRUE(IsCommentaryChannelShown(4, true));
    // A null key deletes the whole section, so later tests do not inherit these switches.
    WritePrivateProfileString("UserData", nullptr, nullptr, file);
}

TEST(CommentaryEntryTest, ChannelNameBecomesOneFileName)
{
    EXPECT_NE(CommentaryIndexPath("早盘").find("实时解盘\\早盘.fav"), std::string::npos);
    // Backslashes become underscores, so the channel name cannot add folders to the path. An empty
    // name is replaced by "none".
    EXPECT_NE(CommentaryIndexPath("..\\..\\x").find("实时解盘\\.._.._x.fav"), std::string::npos);
    EXPECT_NE(CommentaryIndexPath("").find("实时解盘\\none.fav"), std::string::npos);
}

}  // namespace
