/*
 * Tests how information requests are answered from local files and how received files and
 * commentary pushes are stored. The helpers write packets as byte strings at fixed offsets.
 * Request goes through Answer to BuildInfoAnswer, and AnswerData takes the payload out again.
 * TransferAnswer and CommentaryPush go through Save, after which the tests look at the files on
 * disk. Settings and files are written before the call that reads them.
 */
#include "InfoTestSupport.h"

#include <Commentary.h>
#include <FileTransfer.h>
#include <InfoFiles.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

std::string Request(uint16_t type, const std::string& key, const std::string& remote, int32_t start = 0,
                    int32_t end = 0)
{
    // The zeroed 420 bytes leave unused fields at 0 and end the texts at 36 and 228, as long as
    // these are shorter than their fields.
    std::string request(420, '\0');
    Put<uint16_t>(request, 0, type);
    Put(request, 8, Code(0x1101, "600000"));
    Put<int32_t>(request, 24, start);
    Put<int32_t>(request, 28, end);
    PutText(request, 36, key);
    PutText(request, 228, remote);
    return request;
}

std::string AnswerData(const std::vector<uint8_t>& answer)
{
    // An answer with data has a 420-byte head, n data bytes and one byte more, so "INDEX" makes
    // 426 bytes. A shorter one yields a marker text that no expected payload equals, and the
    // length is not read from it.
    if (answer.size() < 421)
        return "<none>";
    int32_t n;
    std::memcpy(&n, answer.data() + 416, sizeof n);
    EXPECT_EQ(answer.size(), 421u + static_cast<size_t>(n));
    return std::string(reinterpret_cast<const char*>(answer.data()) + 420, static_cast<size_t>(n));
}

std::vector<uint8_t> Answer(const std::string& request)
{
    return BuildInfoAnswer(reinterpret_cast<const uint8_t*>(request.data()), request.size());
}

TEST(InfoAnswers, IndexAndContentFromTheStore)
{
    // The folder is vendor, then key name, matching the V and K joined into the keys below. The
    // "remote/" part of the requested name plays no part in the local path.
    const std::string folder = GetInfoDataPath() + "V\\K\\";
    WriteBytes(folder + "index.dat", "INDEX");
    WriteBytes(folder + "body.txt", "0123456789");
    const std::string trendKey = JoinInfoKey(kTrendKeyFormat, "K", "V", "infopath.ini");

    EXPECT_EQ(AnswerData(Answer(Request(0x0501, trendKey, "remote/index.dat"))), "INDEX");
    const std::string reportKey = JoinInfoKey(kReportKeyFormat, "K", "V", "infopath.ini");
    // The report key names the same vendor and key name, yet gets no answer although the file
    // exists.
    EXPECT_TRUE(Answer(Request(0x0501, reportKey, "remote/index.dat")).empty());
    // A range inside the file, then one that starts beyond its end.
    EXPECT_EQ(AnswerData(Answer(Request(0x0503, trendKey, "body.txt", 2, 5))), "234");
    // Start 50 lies past the 10 bytes, and the answer is then the whole file. In the range above,
    // 2 to 5 gives "234", so the end is exclusive.
    EXPECT_EQ(AnswerData(Answer(Request(0x0503, trendKey, "body.txt", 50, 60))), "0123456789");
    // A key that names another settings file is not served.
    EXPECT_TRUE(Answer(Request(0x0501, JoinInfoKey(kTrendKeyFormat, "K", "V", "..\\x.ini"), "index.dat")).empty());
    // The first 399 bytes hold the same type and key, but a request this short is refused.
    EXPECT_TRUE(Answer(Request(0x0501, trendKey, "index.dat").substr(0, 399)).empty());
}

std::string TransferAnswer(const std::string& name, const std::string& data)
{
    std::string answer(420, '\0');
    Put<uint16_t>(answer, 0, 0x0505);
    PutText(answer, 224, name);
    Put<int32_t>(answer, 416, static_cast<int32_t>(data.size()));
    return answer + data;
}

void Save(const std::string& answer)
{
    SaveInformationAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
}

TEST(FileTransfers, StayInTheirFolderAndOpenNothing)
{
    // The file name decides the folder: help.chm goes to the settings folder, other names to the
    // download folder, and welcome.htm is not put among the settings.
    const std::string setting = GetSysPath(SysPathSetting);
    const std::string download = GetSysPath(SysPathDownloadTemp);
    Save(TransferAnswer("welcome.htm", "hello"));
    EXPECT_FALSE(kx::PathExists(setting + "welcome.htm"));

    Save(TransferAnswer("help.chm", "CHM"));
    EXPECT_EQ(ReadBytes(setting + "help.chm"), "CHM");
    Save(TransferAnswer("sub\\file.bin", "BIN"));
    EXPECT_EQ(ReadBytes(download + "sub\\file.bin"), "BIN");

    Save(TransferAnswer("..\\..\\x.dll", "EVIL"));
    // A name with parent steps is dropped, not shortened: x.dll turns up neither where the steps
    // lead nor in the download folder.
    EXPECT_FALSE(kx::PathExists(InfoProgramFolder() + "x.dll"));
    EXPECT_FALSE(kx::PathExists(download + "x.dll"));
    Save(TransferAnswer("/tmp/abs.bin", "ABS"));
    EXPECT_EQ(ReadBytes(download + "tmp\\abs.bin"), "ABS");  // made relative

    // The length field says 16 while no data follows the head, so nothing is written, not even an
    // empty file.
    std::string cut = TransferAnswer("cut.bin", "");
    Put<int32_t>(cut, 416, 16);  // claims bytes that are not there
    Save(cut);
    EXPECT_FALSE(kx::PathExists(download + "cut.bin"));
    EXPECT_EQ(ConfineReceivedName("C:\\d\\", "C:\\a\\b.txt"), "C:\\d\\a\\b.txt");
    // The parent step is refused even though the path would resolve to C:\d\b.txt, still inside
    // the folder.
    EXPECT_EQ(ConfineReceivedName("C:\\d\\", "a\\..\\b.txt"), "");
}

std::string CommentaryPush(uint16_t source, const std::vector<std::pair<int32_t, std::string>>& items)
{
    // The head is 20 bytes, with the source at 16 and the record count at 18. Each record is a
    // 76-byte head, whose last two bytes give the text length, followed by the text.
    std::string push(20, '\0');
    Put<uint16_t>(push, 0, 0x0A08);
    Put<uint16_t>(push, 16, source);
    Put<int16_t>(push, 18, static_cast<int16_t>(items.size()));
    int32_t number = 1;
    for (const auto& [date, text] : items) {
        std::string record(76, '\0');
        Put<int32_t>(record, 0, date);
        // The number advances here, before the title is made, so the first record has number 1 and
        // title "T2".
        Put<int32_t>(record, 4, number++);
        PutText(record, 8, "T" + std::to_string(number));
        Put<uint16_t>(record, 74, static_cast<uint16_t>(text.size()));
        push += record + text;
    }
    return push;
}

TEST(Commentary, SourcesAndANewDayEmptiesTheIndex)
{
    const std::string ini = GetSysPath(SysPathSetting) + "serversetting.ini";
    // The source name is the trimmed text before the semicolon, here "早评". The number in the
    // section name comes back as the kind.
    WritePrivateProfileString("实时解盘-264", "5", " 早评 ;x", ini.c_str());
    WritePrivateProfileString("实时解盘-263", "6", "../盘中;y", ini.c_str());
    std::vector<std::string> names;
    int kind = 0;
    EXPECT_EQ(LookupCommentarySource(5, &names, kind), "早评");
    EXPECT_EQ(kind, 264);
    EXPECT_EQ(names, (std::vector<std::string>{"../盘中", "早评"}));
    EXPECT_EQ(LookupCommentarySource(9, nullptr, kind), "");
    EXPECT_EQ(kind, -1);

    const std::string favorites = GetFavoritesPath(kCommentaryKeyName);
    Save(CommentaryPush(5, {{20240101, "one"}, {20240101, "two"}}));
    // The content file is named by date and number: 20240101 and 1 give 202401011.cnt.
    EXPECT_EQ(ReadBytes(favorites + "早评\\202401011.cnt"), "one");
    EXPECT_EQ(ReadBytes(favorites + "早评.fav").size(), 2 * kInfoMarkRecordSize);
    // A push with another date empties the index first, so one mark remains instead of three.
    Save(CommentaryPush(5, {{20240102, "three"}}));
    const std::vector<InfoMarkRecord> index = LoadRecordFile520(favorites + "早评.fav");
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0].record.Date(), 20240102);

    Save(CommentaryPush(6, {{20240101, "x"}}));  // the source name stays one folder
    EXPECT_TRUE(kx::PathExists(favorites + ".._盘中\\202401011.cnt"));
}

TEST(Commentary, PushRecordsAreReadWithinTheBytes)
{
    std::string push = CommentaryPush(1, {{20240101, ""}, {20240101, "abc"}});
    // A record with an empty text takes one byte of padding.
    push.insert(20 + 76, 1, '\0');
    auto records = ParseCommentaryPush(reinterpret_cast<const uint8_t*>(push.data()), push.size());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].text, "abc");
    // One byte less cuts "abc" short, so the second record is left out and the first is kept.
    records = ParseCommentaryPush(reinterpret_cast<const uint8_t*>(push.data()), push.size() - 1);
    EXPECT_EQ(records.size(), 1u);
}

}  // namespace
