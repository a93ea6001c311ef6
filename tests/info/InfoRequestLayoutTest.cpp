// The information request, download request, answer, index entry and
// favourite layouts as the builders and parsers write and read them, and the
// key texts that name a settings section before its key.
#include "InfoTestSupport.h"

#include <InfoHelpers.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <MarketRecords.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Stops at the first zero byte or at the field's full width, so a field filled to its last byte
// without a terminator still reads back whole. The offset and width must lie inside the packet,
// which is why the tests assert the request size before calling this.
std::string Field(const std::vector<uint8_t>& packet, size_t at, size_t size)
{
    const char* text = reinterpret_cast<const char*>(packet.data() + at);
    return std::string(text, strnlen(text, size));
}

// The range is half open: byte `to` is not looked at, so adjoining fields can be checked with
// shared bounds such as 164 and 228.
bool AllZero(const std::vector<uint8_t>& packet, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (packet[i] != 0)
            return false;
    return true;
}

// Builds an index entry as a parser would have stored it. The title is cut to its 64 bytes, but
// the file name is copied at full length, so callers must pass one that fits its field.
InfoRecord Entry(const std::string& title, const std::string& file, int32_t start, int32_t length)
{
    InfoRecord entry{};
    std::memcpy(entry.TitleField(), title.data(), std::min<size_t>(title.size(), 64));
    std::memcpy(entry.FileField(), file.data(), file.size());
    entry.SetInt32(155, start);
    entry.SetInt32(159, length);
    return entry;
}

// Gives the request tests one section, F, holding an index pattern and a content pattern separated
// by a semicolon. Index requests take the first and content requests the second.
class InfoRequestLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string ini = GetSysPath(SysPathSetting) + "infopath.ini";
        WritePrivateProfileString("F", "上证F10资讯路径", "f10/%s.idx;f10/%s.txt", ini.c_str());
        // The tests pass an empty vendor to the builder and still get paths from section F, so
        // this setting is what selects the section. It is global state, hence the reset in
        // TearDown.
        SetInfoVendor("F", false);
    }
    void TearDown() override { SetInfoVendor("", false); }
    const StockCode code = Code(0x1101, "600000");
};

// The arguments put the key name before the vendor, while the text puts the vendor first. An empty
// part is written as a single space, so the text keeps four parts, and parsing turns that space
// back into an empty string.
TEST(InfoKeyText, SectionComesBeforeKeyAndRoundTrips)
{
    const struct {
        const char* format;
        const char* keyName;
        const char* vendor;
        const char* iniFile;
        const char* text;
    } cases[] = {
        {"%s特色资讯路径", "最新资讯", "公司新闻", "InfoTree.ini", "%s特色资讯路径;公司新闻;最新资讯;InfoTree.ini"},
        {"%sF10资讯路径", "早评", kCommentaryKeyName, "", "%sF10资讯路径;实时解盘;早评; "},
        {"%sF10资讯路径", "", "", "infopath.ini", "%sF10资讯路径; ; ;infopath.ini"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinInfoKey(c.format, c.keyName, c.vendor, c.iniFile), c.text);
        const InfoKey key = ParseInfoPath(c.text);
        EXPECT_EQ(key.format, c.format);
        EXPECT_EQ(key.vendor, c.vendor) << c.text;
        EXPECT_EQ(key.keyName, c.keyName) << c.text;
    }
}

TEST(InfoKeyText, TreeItemResolvesItsSectionAndKey)
{
    const std::string tree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString("公司新闻", "最新资讯", "news/%s.idx;news/%s.txt", tree.c_str());
    const InfoKey key = ParseInfoPath(JoinInfoKey("%s特色资讯路径", "最新资讯", "公司新闻", "InfoTree.ini"));
    const StockCode code = Code(0x1101, "600000");
    std::string remote;
    // Here the vendor comes before the key name, the reverse of JoinInfoKey. Both are strings, so
    // a swap would compile and look up the wrong entry.
    ASSERT_TRUE(ResolveInfoIndexPath(&code, key.format, &remote, nullptr, key.vendor, key.keyName, key.iniFile));
    EXPECT_EQ(remote, "news/600000.idx");
}

TEST_F(InfoRequestLayout, IndexRequestOfTheF10Page)
{
    const std::vector<uint8_t> request =
        BuildInfoRequest(&code, 7, 0x0502, kF10KeyFormat, 0x1234, nullptr, "", "", "infopath.ini");
    ASSERT_EQ(request.size(), kInfoRequestSize);
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 0), 0x0502);
    EXPECT_EQ(request[2], 7);
    // The market key sits above the two low bits of this byte: 1 << 2 is 4.
    EXPECT_EQ(request[3], 4) << "quote server, market key 1";
    EXPECT_EQ(kx::ReadAt<uint32_t>(request.data(), 4), 0x1234u);
    EXPECT_EQ(kx::ReadAt<StockCode>(request.data(), 8), code);
    // Length in units of eight bytes after a 20-byte head: the last field ends at 228 + 192 = 420,
    // and (420 - 20) / 8 is 50.
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 16), 50);
    // This gap includes offsets 24 and 28, which a content request fills with the entry's start
    // and end; an index request has no entry and leaves them zero.
    EXPECT_TRUE(AllZero(request, 18, 36));
    EXPECT_EQ(Field(request, 36, 128), "%sF10资讯路径; ; ;infopath.ini");
    EXPECT_TRUE(AllZero(request, 164, 228));
    EXPECT_EQ(Field(request, 228, 192), "f10/600000.idx");
}

TEST_F(InfoRequestLayout, ContentRequestCarriesTheEntry)
{
    const InfoRecord entry = Entry(std::string(70, 'T'), "dir/a.txt", 1000, 200);
    const std::vector<uint8_t> request =
        BuildInfoRequest(&code, 1, 0x0503, kF10KeyFormat, 9, &entry, "", "", "infopath.ini");
    ASSERT_EQ(request.size(), kInfoRequestSize);
    EXPECT_EQ(kx::ReadAt<int32_t>(request.data(), 24), 1000);
    // The request holds an end position, not a length: start 1000 plus length 200 gives 1200.
    EXPECT_EQ(kx::ReadAt<int32_t>(request.data(), 28), 1200);
    EXPECT_EQ(Field(request, 164, 64), std::string(64, 'T')) << "a 70-byte title is cut to its field";
    // The folder part of "dir/a.txt" is dropped and its extension kept, so "f10/%s.txt" becomes
    // "f10/a.txt.txt".
    EXPECT_EQ(Field(request, 228, 192), "f10/a.txt.txt") << "the entry's file name in place of %s";
}

// For type 0x0504 the format argument is not looked up as a key: "abc" goes unchanged into the
// path field. A null code is accepted and leaves its eight bytes zero.
TEST_F(InfoRequestLayout, CustomTextWithAndWithoutEntry)
{
    const std::vector<uint8_t> bare = BuildInfoRequest(nullptr, 1, 0x0504, "abc", 9, nullptr, "", "", "infopath.ini");
    ASSERT_EQ(bare.size(), kInfoRequestSize);
    EXPECT_EQ(Field(bare, 228, 192), "abc");
    EXPECT_TRUE(AllZero(bare, 8, 16));
    EXPECT_TRUE(AllZero(bare, 36, 228)) << "no key text and no title without an entry";
    const InfoRecord entry = Entry("标题", "", 0, 0);
    const std::vector<uint8_t> titled = BuildInfoRequest(nullptr, 1, 0x0504, "abc", 9, &entry, "", "", "infopath.ini");
    EXPECT_EQ(Field(titled, 164, 64), "标题");
}

// The settings file is written in lower case but named in capitals in the request. The server
// choice ignores that difference, while the key text keeps the caller's spelling.
TEST_F(InfoRequestLayout, ServerChoiceAndRefusedTypes)
{
    const std::string tree = GetSysPath(SysPathSetting) + "baseinfotree.ini";
    WritePrivateProfileString("S", "K", "t/%s.idx", tree.c_str());
    const std::vector<uint8_t> request = BuildInfoRequest(&code, 1, 0x0501, kF10KeyFormat, 0, nullptr, "K", "S",
                                                          "BASEINFOTREE.INI");
    ASSERT_EQ(request.size(), kInfoRequestSize);
    EXPECT_EQ(request[3], 3 << 2) << "information server";
    EXPECT_EQ(Field(request, 36, 128), "%sF10资讯路径;S;K;BASEINFOTREE.INI");
    // A refused type gives an empty vector rather than a partly filled packet, so callers must
    // test for empty before sending.
    for (const uint16_t type : {0x0601, 0x0508, 0x0505})
        EXPECT_TRUE(BuildInfoRequest(&code, 1, type, kF10KeyFormat, 0, nullptr, "", "", "infopath.ini").empty())
            << std::hex << type;
}

TEST_F(InfoRequestLayout, CommentaryContentTakesItsConnectionsMarketKey)
{
    InfoRecord entry = Entry("早评", "20240102.cnt", 0, 10);
    const uint16_t kind = 2;
    entry.SetUInt16(254, kind);
    const std::vector<uint8_t> request =
        BuildInfoRequest(&code, 1, 0x0503, kF10KeyFormat, 0, &entry, "早评", kCommentaryKeyName, "");
    ASSERT_EQ(request.size(), kInfoRequestSize);
    EXPECT_EQ(Field(request, 36, 128), "%sF10资讯路径;实时解盘;早评; ");
    // The expected byte comes from SetPacketMarket itself, so the test ties the request to the
    // entry's connection kind without fixing which market key that kind maps to.
    std::vector<uint8_t> expected(request.size(), 0);
    SetPacketMarket(expected.data(), expected.size(), kind);
    EXPECT_EQ(request[3], expected[3]);
}

TEST(InfoLayouts, EntryAndFavouriteOffsets)
{
    EXPECT_EQ(offsetof(InfoMarkRecord, code), 256u);
    EXPECT_EQ(offsetof(InfoMarkRecord, key), 264u);
    InfoRecord entry{};
    // Setting only the first byte of each number proves both its offset and its little-endian
    // order. The numbers start at odd offsets such as 3 and 155, so they have to be read bytewise
    // and not through an aligned pointer.
    entry.bytes[3] = 0x01;
    entry.bytes[7] = 0x02;
    entry.bytes[155] = 0x03;
    entry.bytes[159] = 0x04;
    entry.bytes[254] = 0x05;
    std::memcpy(entry.bytes + 11, "title", 5);
    std::memcpy(entry.bytes + 75, "path", 4);
    EXPECT_EQ(entry.Date(), 1);
    EXPECT_EQ(entry.SecondKey(), 2);
    EXPECT_EQ(entry.Start(), 3);
    EXPECT_EQ(entry.Length(), 4);
    EXPECT_EQ(entry.ConnectionKind(), 5);
    EXPECT_EQ(entry.Title(), "title");
    EXPECT_EQ(entry.FileName(), "path");
}

TEST(InfoLayouts, IndexAnswerReadsKeyAtThirtyTwoAndLengthAtFourHundredSixteen)
{
    std::string answer(420, '\0');
    Put<uint16_t>(answer, 0, 0x0502);
    PutText(answer, 32, "%sF10资讯路径; ; ;infopath.ini");
    // Sixteen bytes precede the records in the data, so three records of payload must yield
    // exactly three entries.
    std::string data(16 + 3 * kInfoRecordSize, '\0');
    Put<int32_t>(answer, 416, int32_t(data.size()));
    answer += data;
    CommNotify notify{};
    notify.event = 4;
    // Taken only after the data has been appended, because appending may move the string's buffer
    // and leave an earlier pointer dangling.
    notify.data = answer.data();
    notify.totalLength = int32_t(answer.size());
    InfoRecordList entries;
    ASSERT_TRUE(OnInfoPathAnswer(80, &notify, &entries, nullptr));
    EXPECT_EQ(entries.size(), 3u);
    // The same answer is refused when the first argument is 96 instead of 80: the key text at
    // offset 32 must match the kind the caller asks for.
    EXPECT_FALSE(OnInfoPathAnswer(96, &notify, &entries, nullptr)) << "another kind's key";
}

}  // namespace
