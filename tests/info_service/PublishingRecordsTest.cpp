// The publishing side's text answers and column file, its packets and
// records, and the saved titles.
#include <GuiTestSupport.h>
#include <InfoBrowserServices.h>
#include <InfoPublishing.h>
#include <SavedTitles.h>
#include <ServiceTextAnswer.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/ComboBox.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

std::string TreePath() { return GetSysPath(SysPathSetting) + "ServiceTree.ini"; }

std::string ReadTreeKey(const char* key)
{
    char value[64] = {};
    // A missing key gives the empty default, so an empty value in a check means that the key is
    // gone.
    GetPrivateProfileString("资讯类别", key, "", value, sizeof value, TreePath().c_str());
    return value;
}

// The data line holds records ended by \x02, with fields parted by | and the column number first,
// here 5 and 12.
const std::string kServiceDetail =
    "Action=getservicedetail\r\nerrorno=2\r\n\r\nmessage=ok\n"
    "getservicedetail=5|早间快讯|51|晨报,0|每日早间\x02" "12|研究报告|121|个股研究,0|深度\x02";

class ServiceTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateAt(CRect(0, 0, 300, 200)));
        ASSERT_TRUE(columns.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 150, 100), &parent, 10042));
        kx::DeleteFilePath(TreePath());
        // Column 7 isn't in the answer above, so its fate tells whether the file was rewritten or
        // left alone.
        WritePrivateProfileString("资讯类别", "7", "7\\7;7\\%s", TreePath().c_str());
    }
    void TearDown() override { kx::DeleteFilePath(TreePath()); }

    kxtest::LoggingWnd parent;
    CComboBox columns;
    ServiceTextTargets targets;
};

}  // namespace

TEST_F(ServiceTextTest, ServiceDetailRewritesTheColumnFile)
{
    ASSERT_EQ(ReadServiceTextAnswer(kServiceDetail, targets, nullptr, 0, &columns),
              ServiceTextAction::kServiceDetail);
    EXPECT_EQ(ReadTreeKey("5"), "5\\5;5\\%s");
    EXPECT_EQ(ReadTreeKey("12"), "12\\12;12\\%s");
    EXPECT_EQ(ReadTreeKey("7"), "");
    ASSERT_EQ(columns.GetCount(), 2);
    EXPECT_EQ(columns.GetCurSel(), 0);
    EXPECT_EQ(columns.GetItemData(1), 12u);
}

TEST_F(ServiceTextTest, AnswersThatChangeNothing)
{
    // The three fail for different reasons: error number 0 in front of good records, no data line
    // at all, and an action that isn't known. A refusal must leave the old file as it was, or the
    // stored columns would be lost.
    const std::string refused[] = {
        "Action=getservicedetail\r\nerrorno=0\r\nx\r\n" + kServiceDetail.substr(kServiceDetail.find("getservicedetail=")),
        "Action=getservicedetail\r\nerrorno=2",
        "Action=getsomething\r\nerrorno=2\r\nx\r\ny=1|2",
    };
    for (const std::string& text : refused)
        EXPECT_EQ(ReadServiceTextAnswer(text, targets, nullptr, 0, &columns), ServiceTextAction::kNone) << text;
    EXPECT_EQ(ReadTreeKey("7"), "7\\7;7\\%s");
    EXPECT_EQ(columns.GetCount(), 0);

    // Action and key are matched without regard to case, and the last record needs no \x02.
    // Department 9 is passed as the one to select, which is the second row.
    const std::string lowerCase = "action=GETDEPARTMENT\r\nerrorno=1\r\nmessage\r\ngetdepartment=3|总部|x\x02" "9|分部";
    CComboBox departments;
    ASSERT_TRUE(departments.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 150, 100), &parent, 10043));
    EXPECT_EQ(ReadServiceTextAnswer(lowerCase, targets, &departments, 9, nullptr), ServiceTextAction::kDepartment);
    EXPECT_EQ(departments.GetCount(), 2);
    EXPECT_EQ(departments.GetCurSel(), 1);
}

TEST(PublishingPackets, EnvelopeRoundsToEightBytes)
{
    // 20 bytes of head plus the record are rounded up to a multiple of 8: 20 + 101 = 121 gives
    // 128, while 120 and 128 stay. The length field keeps the unrounded size, which tells padding
    // from data.
    for (const auto& [length, size] : {std::pair{100u, 120u}, {101u, 128u}, {108u, 128u}}) {
        const std::vector<uint8_t> packet = MakeInfoServicePacket(kSubmitItemType, std::vector<uint8_t>(length, 7));
        ASSERT_EQ(packet.size(), size) << length;
        EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 0), 0x0C06);
        EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 4), int32_t(length));
        EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 16), 0xFFFF);
        EXPECT_EQ(packet[20], 7);
        // A remainder of 4 makes length + 20 divisible by 8, so the last byte is data; otherwise
        // it's a zero of padding.
        EXPECT_EQ(packet.back(), length % 8 == 4 ? 7 : 0);
    }
    EXPECT_TRUE(MakeInfoServicePacket(kVoidItemType, {}).empty());
}

TEST(PublishingPackets, SubmissionRecordLayout)
{
    InfoAttachment first, second;
    first.name = "a.txt";
    first.stamp = 111;
    first.data = {'a', 'b', 'c'};
    second.name = "b.doc";
    second.stamp = 222;
    second.data = {'x', 'y'};
    SubmissionItem item;
    item.clock = {20240105, 3000, 1704415800};
    item.title = "[晨报] " + std::string(70, 't');
    item.starFlag = 0x1000000;
    item.userNumber = 4321;
    item.body = "<p>正文</p>";
    item.attachments = {&first, &second};

    const std::vector<uint8_t> record = BuildSubmissionRecord(item);
    const size_t c = item.body.size();
    // The body starts at 284. Its line end adds 2, the two names 82 each (80 bytes and a line
    // end), the data 5 and the closing zero 1, which sums to 287 + c + 164 + 5.
    ASSERT_EQ(record.size(), 287 + c + 164 + 5);
    const InfoRecord* entry = reinterpret_cast<const InfoRecord*>(record.data() + 4);
    EXPECT_EQ(entry->Date(), 20240105);
    EXPECT_EQ(entry->SecondKey(), 3000);
    // The title has 77 bytes and fills its 64-byte field completely, so there's no terminating
    // zero to rely on.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry->bytes + 11), 64), item.title.substr(0, 64));
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 199), 1);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 207), 0x1000000);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 211), 111);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 215), 222);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 219), 0);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 231), 1);
    EXPECT_EQ(kx::ReadAt<int32_t>(entry->bytes, 235), 4321);
    // This counts the body with its line end and the names, but not the data. The data has no
    // separators, so the sizes 3 and 2 that follow are what splits abcxy again.
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 260), int32_t(c + 2 + 164));
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 264), 3);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 268), 2);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 272), 0);
    const std::string bytes(record.begin(), record.end());
    EXPECT_EQ(bytes.substr(284, c + 2), item.body + "\r\n");
    EXPECT_EQ(bytes.substr(286 + c, 5), "a.txt");
    EXPECT_EQ(bytes.substr(286 + c + 80, 2), "\r\n");
    EXPECT_EQ(bytes.substr(286 + c + 82, 5), "b.doc");
    EXPECT_EQ(bytes.substr(286 + c + 164, 5), "abcxy");
    EXPECT_EQ(record.back(), 0);
    EXPECT_TRUE(IsReturnReasonFile("资讯退回信息.TXT"));
}

std::unique_ptr<InfoAttachment> Held(const char* name, size_t size, uint8_t flags = 0)
{
    auto attachment = std::make_unique<InfoAttachment>();
    attachment->name = name;
    attachment->size = int32_t(size);
    attachment->flags = flags;
    attachment->data.assign(size, 'd');
    return attachment;
}

TEST(PublishingPackets, SubmittedAttachmentsLeaveTheReasonHome)
{
    InfoAttachments held;
    held.push_back(Held("a.txt", 3));
    held.push_back(Held("资讯退回信息.txt", 9));
    held.push_back(Held("b.doc", 4));
    bool notHeld = true;
    // The reason file is left out and b.doc, third in held, moves up to second. The item below
    // points into sent, so sent mustn't grow or go away before the record is built.
    std::vector<InfoAttachment> sent = SubmittedAttachments(held, 77, notHeld);
    EXPECT_FALSE(notHeld);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, "b.doc");
    EXPECT_EQ(sent[1].stamp, 77);
    SubmissionItem item;
    for (const InfoAttachment& each : sent)
        item.attachments.push_back(&each);
    EXPECT_EQ(BuildSubmissionRecord(item).size(), 287u + 164 + 7);  // no body text

    // Only the first five are looked at: a sixth never goes.
    for (const char* name : {"c", "d", "e"})
        held.push_back(Held(name, 1));
    // These are a.txt, b.doc, c and d: the reason file takes up one of the five places although it
    // isn't sent.
    EXPECT_EQ(SubmittedAttachments(held, 77, notHeld).size(), 4u);

    held.push_back(Held("f", 0, 0x86));
    // At the back the new entry would lie outside the first five; moved to the front it counts.
    // One attachment whose data isn't held stops the whole submission.
    std::swap(held[0], held.back());
    EXPECT_TRUE(SubmittedAttachments(held, 77, notHeld).empty());
    EXPECT_TRUE(notHeld);
}

TEST(PublishingPackets, SubmissionClockIsTheUtcClockTakenAsLocal)
{
    const char* old = getenv("TZ");
    // Copied at once, since setenv may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    // POSIX signs run backwards: CST-8 is eight hours ahead of UTC.
    setenv("TZ", "CST-8", 1);
    tzset();
    const time_t before = time(nullptr);
    const SubmissionClock clock = SubmissionClockNow();
    tm utc{};
    gmtime_r(&before, &utc);
    EXPECT_EQ(clock.date, (utc.tm_year + 1900) * 10000 + (utc.tm_mon + 1) * 100 + utc.tm_mday);
    EXPECT_NEAR(clock.time, utc.tm_hour * 10000 + utc.tm_min * 100 + utc.tm_sec, 100);
    // The UTC fields are read back as local time, so 10:15:30 UTC becomes 02:15:30 UTC, eight
    // hours early.
    EXPECT_NEAR(double(clock.stamp), double(before - 8 * 3600), 2.0);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(PublishingPackets, VoidRecordGoesOutWholeOrNotAtAll)
{
    std::vector<std::string> sent;
    // This hook refers to the local vector sent, so the hooks are reset before the test ends.
    GetInfoBrowserHooks().sendServerRequest = [&sent](const void* packet, int length, int flags, int kind) {
        EXPECT_EQ(flags, 0);
        EXPECT_EQ(kind, 1);
        sent.emplace_back(static_cast<const char*>(packet), size_t(length));
        return 1;
    };
    InfoRecord entry{};
    entry.bytes[0] = 127;
    SendVoidItemRequest(&entry, 3, 0);
    SendVoidItemRequest(&entry, -1, 0);
    SendVoidItemRequest(nullptr, 1, 0);
    GetInfoBrowserHooks() = {};
    ASSERT_EQ(sent.size(), 1u);
    // The record has 264 bytes: 20 + 264 = 284, rounded up to 288. The entry starts 8 bytes into
    // the record, at packet offset 28.
    ASSERT_EQ(sent[0].size(), 288u);
    EXPECT_EQ(kx::ReadAt<uint16_t>(sent[0].data(), 0), 0x0C08);
    EXPECT_EQ(kx::ReadAt<int32_t>(sent[0].data(), 4), 264);
    EXPECT_EQ(kx::ReadAt<int32_t>(sent[0].data(), 24), 3);
    EXPECT_EQ(uint8_t(sent[0][28]), 127);
}

TEST(SavedTitlesTest, QuotedTitlesKeepTheirSeparators)
{
    EXPECT_EQ(ParseSavedTitles(";,?.\"x\";,?."), std::vector<std::string>{"x"});
    // Inside quotes a comma is part of the title, while spaces at the ends are trimmed.
    EXPECT_EQ(ParseSavedTitles(";,?.\"a,b\";,?.\" c \";,?."), (std::vector<std::string>{"a,b", "c"}));
    EXPECT_EQ(ParseSavedTitles("a;b"), (std::vector<std::string>{"a", "b"}));  // written before quotes
    const std::vector<std::string> saved = AddSavedTitle({}, "a,b");
    EXPECT_EQ(ParseSavedTitles(FormatSavedTitles(saved)), std::vector<std::string>{"a,b"});

    std::string many;
    for (int i = 0; i < 25; ++i)
        many += "\"t" + std::to_string(i) + "\";,?.";
    std::vector<std::string> titles = ParseSavedTitles(many);
    ASSERT_EQ(titles.size(), 20u);
    // t5 survives the cut to 20 whichever end is dropped, as it lies in both t0 to t19 and t5 to
    // t24. Adding it again brings it to the front, and a new title then pushes it to second place
    // with the size still 20.
    titles = AddSavedTitle(titles, "t5");
    EXPECT_EQ(titles.front(), "t5");
    EXPECT_EQ(titles.size(), 20u);
    titles = AddSavedTitle(titles, "new");
    EXPECT_EQ(titles.size(), 20u);
    EXPECT_EQ(titles[1], "t5");
}
