/*
 * Checks fixed-size records that are read and written as raw bytes: a block of indicator groups, a
 * state record, a text list and a table of page codes. The group tests write the packed table by
 * hand and let BuildGroupList walk it, while the others fill a record, call one operation and look
 * at the bytes or the texts read back. Common themes are zeroing the unused remainder and stopping
 * at the end of a field.
 */
#include <TechRecords.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Writes one group (name first) into the table at offset; returns the new offset.
size_t PutGroup(uint8_t* table, size_t offset, std::initializer_list<const char*> texts)
{
    // The stored count includes the group's name, so a group with no members has a count of 1.
    const int32_t count = static_cast<int32_t>(texts.size());
    std::memcpy(table + offset, &count, sizeof(count));
    offset += sizeof(count);
    for (const char* text : texts) {
        GroupEntry entry{};
        std::strncpy(entry.text, text, sizeof(entry.text));
        // Copied bytewise, so an entry may start at any offset. The caller has to leave enough
        // room in the table.
        std::memcpy(table + offset, &entry, sizeof(entry));
        offset += sizeof(entry);
    }
    return offset;
}

} // namespace

TEST(IndicatorGroupBlock, NameKeepsThirtyTwoCharactersAndReadsTrimmed)
{
    IndicatorGroupBlock block{};
    block.SetName("  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Two spaces, 26 letters and 4 digits make up the 32 characters kept. The leading spaces are
    // stored and use up room; they go only when the name is read.
    EXPECT_EQ(0, std::memcmp(block.name, "  ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 32));
    EXPECT_EQ(block.GetName(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    block.SetName("短");
    EXPECT_EQ(block.GetName(), "短");
    // sizeof counts the ending zero, so this is the byte after it, where the longer name had left
    // a letter.
    EXPECT_EQ(block.name[sizeof("短")], 0) << "the rest of the field is zeroed";
}

TEST(IndicatorGroupBlock, BuildsOneEntryPerGroupWithItsMembers)
{
    IndicatorGroupBlock block{};
    std::vector<GroupListEntry> list;
    EXPECT_EQ(block.BuildGroupList(list), 0);

    size_t offset = PutGroup(block.GetGroupTable(), 0, {" Trend ", "MACD", "  DMI  "});
    PutGroup(block.GetGroupTable(), offset, {"Alone"});
    // PutGroup writes only the table, so the number of groups has to be set separately.
    block.groupCount = 2;
    ASSERT_EQ(block.BuildGroupList(list), 2);
    EXPECT_EQ(list[0].name, "Trend");
    EXPECT_EQ(list[0].members, (std::vector<std::string>{"MACD", "DMI"}));
    EXPECT_EQ(list[1].name, "Alone");
    EXPECT_TRUE(list[1].members.empty());
}

TEST(IndicatorGroupBlock, CountsRunningPastTheTableStopTheWalk)
{
    IndicatorGroupBlock block{};
    PutGroup(block.GetGroupTable(), 0, {"One", "A"});
    const int32_t tooMany = 1000;
    // Lands right behind the first group, on what would be the second group's count: 4 bytes of
    // count plus two entries.
    std::memcpy(block.GetGroupTable() + 4 + 2 * sizeof(GroupEntry), &tooMany, sizeof(tooMany));
    block.groupCount = 500;
    std::vector<GroupListEntry> list;
    // The first group is whole and stays in the list. The oversized count ends the walk, although
    // 500 groups were announced.
    EXPECT_EQ(block.BuildGroupList(list), 1);
}

TEST(CutStateRecord, ClearZeroesTheWholeRecord)
{
    auto record = std::make_unique<CutStateRecord>();
    // Starting from non-zero bytes proves that Clear reaches each one, padding included.
    std::memset(record.get(), 0x5a, sizeof(CutStateRecord));
    record->Clear();
    const auto* bytes = reinterpret_cast<const uint8_t*>(record.get());
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(CutStateRecord), [](uint8_t b) { return b == 0; }));
}

TEST(TextListBuffer, StoresTextsEndedByLineBreaksAndLoadsThemBack)
{
    auto buffer = std::make_unique<TextListBuffer>();
    std::memset(buffer.get(), 0x5a, sizeof(TextListBuffer));
    buffer->Store({});
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer.get());
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(TextListBuffer), [](uint8_t b) { return b == 0; }));

    buffer->Store({"600000", "蒲帆", ""});
    // Each text gets its own line break, the last one too, which is how an empty text at the end
    // survives loading.
    EXPECT_STREQ(buffer->text, "600000\r\n蒲帆\r\n\r\n");
    std::vector<std::string> texts;
    buffer->Load(texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"600000", "蒲帆", ""}));
}

TEST(TextListBuffer, LeavesOutTextsThatDoNotFit)
{
    auto buffer = std::make_unique<TextListBuffer>();
    const std::string nearlyFull(TextListBuffer::kTextBytes - 3, 'x');  // with "\r\n" and the zero: exactly full
    // The middle text is too long and is skipped, but the walk goes on: "b" is still stored.
    buffer->Store({"a", std::string(TextListBuffer::kTextBytes, 'y'), "b"});
    EXPECT_STREQ(buffer->text, "a\r\nb\r\n");
    buffer->Store({nearlyFull, "c"});
    // The long text takes kTextBytes - 3 bytes plus two for the line break, leaving one for the
    // zero and no room for "c".
    EXPECT_EQ(std::strlen(buffer->text), TextListBuffer::kTextBytes - 1);
    std::vector<std::string> texts;
    buffer->Load(texts);
    EXPECT_EQ(texts, std::vector<std::string>{nearlyFull});
}

TEST(PageCodeTable, TestsForAFreeEntryOrACodeAtTheSamePosition)
{
    PageCodeTable full{};
    for (int i = 0; i < 12; ++i)
        full.codes[i] = static_cast<uint16_t>(100 + i);
    // All 12 entries hold a code, so none is free and the result is 0; a single zero entry turns
    // it to 1.
    EXPECT_EQ(full.Test(), 0);
    PageCodeTable oneFree = full;
    oneFree.codes[11] = 0;
    EXPECT_EQ(oneFree.Test(), 1);

    PageCodeTable other{};
    other.codes[3] = 100;  // code of position 0, at another position
    EXPECT_EQ(full.Test(&other), 0);
    const PageCodeTable empty{};
    EXPECT_EQ(empty.Test(&empty), 0) << "free entries never match";
    other.codes[5] = 105;
    // Position 5 holds 105 in both tables. Before that, code 100 was in both but at positions 0
    // and 3, which does not count.
    EXPECT_EQ(full.Test(&other), 1);
}
