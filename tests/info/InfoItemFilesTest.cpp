// The browser's files (favourites, read marks, content and grade pages,
// received attachments), the item body, the reading record and the module
// message.
#include "InfoBrowserTestSupport.h"
#include "InfoTestSupport.h"

#include <CompressedPacket.h>
#include <InfoBrowserServices.h>
#include <InfoItemFiles.h>
#include <InfoModuleMessage.h>
#include <InfoPath.h>
#include <InfoServiceRequest.h>
#include <InfoUserRights.h>
#include <SysPath.h>

#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageMap.h>
#include <kxplat/ShellOpen.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

namespace {

bool Exists(const std::string& path) { return kx::FileExists(path); }

TEST(InfoFavorites, SameItemOnceAndOtherTimeTwiceAndRecordFileSizesRule)
{
    const std::string path = RecentFavoritesPath();
    // The file outlives a test, so marks left by earlier code would spoil the sizes checked below.
    CFile::Remove(path.c_str());
    const InfoRecord first = MineEntry({.time = 93000, .title = "Abc"});
    InfoRecord again = first;
    std::memcpy(again.TitleField(), "ABC", 3);  // the title compares without case
    const InfoRecord later = MineEntry({.time = 100000, .title = "Abc"});
    // Both entries share date, time and title apart from case, so the second append adds nothing
    // and one 520-byte record remains.
    for (const InfoRecord* entry : std::vector<const InfoRecord*>{&first, &again})
        AppendInfoRecordToFile(entry, nullptr, "%s分时资讯路径", "a", "b", "infopath.ini", path);
    EXPECT_EQ(ReadBytes(path).size(), 520u);
    // Another time makes it another item, although date and title are the same.
    AppendInfoRecordToFile(&later, nullptr, "%s分时资讯路径", "a", "b", "infopath.ini", path);
    EXPECT_EQ(ReadBytes(path).size(), 1040u);
    EXPECT_EQ(LoadRecordFile520(path).size(), 2u);

    // One byte too many gives 1041, which is no multiple of 520, so no record is read and the file
    // is left alone.
    WriteBytes(path, ReadBytes(path) + "x");
    EXPECT_TRUE(LoadRecordFile520(path).empty());
    EXPECT_EQ(ReadBytes(path).size(), 1041u) << "a broken file stays as it is";
    WriteBytes(path, "");
    EXPECT_TRUE(LoadRecordFile520(path).empty());
    EXPECT_FALSE(Exists(path)) << "an empty file is deleted";
}

TEST(InfoFavorites, SaveNamesAndClearableFiles)
{
    EXPECT_EQ(MakeValidFileName("a/b:c"), "a-b-c");
    // Each character that a file name may not hold becomes one dash, so the six after 格 give six
    // dashes.
    EXPECT_EQ(MakeValidFileName("表\\格*?\"<>|"), "表-格------");
    // The extension is added to the full name and does not replace the one already there.
    EXPECT_EQ(SavedItemPath("x.doc", false), "x.doc.txt");
    EXPECT_EQ(SavedItemPath("x.doc", true), "x.doc.htm");
    EXPECT_TRUE(IsClearableFavoritesFile(RecentFavoritesPath()));
    EXPECT_TRUE(IsClearableFavoritesFile(GetInfoDataPath() + "Search\\my.fav"));
    EXPECT_FALSE(IsClearableFavoritesFile(GetSysPath(SysPathSetting) + "JovixStar.ini"));
    // The path starts with the data folder and ends in .fav, but its parent step leads out of that
    // folder. The next one stays inside and fails by its extension.
    EXPECT_FALSE(IsClearableFavoritesFile(GetInfoDataPath() + "..\\Setting\\x.fav"));
    EXPECT_FALSE(IsClearableFavoritesFile(GetInfoDataPath() + "Favorites\\list.txt"));
}

TEST(InfoReadMarks, ListingCreatesNothingFirstReadCreatesTheFileAndMarksStayOnce)
{
    // The user name becomes part of a path, so its slashes turn into underscores and it stays a
    // single folder. The name is shared state and remains set after this test.
    GetInfoUserRights().userName = "reader/../x";
    const std::string folder = GetAppPath() + "Temp\\reader_.._x\\";
    ReadMarkMap marks;
    // Loading gives -1 when there is no file and must not create one, since merely listing items
    // is not reading them.
    EXPECT_EQ(LoadReadMarks(marks, 31, ""), -1);
    EXPECT_FALSE(Exists(folder + "31\\31.dat"));
    EXPECT_EQ(AddReadMark("", 31, ""), 0);
    // The mark is the entry title as FormatInfoEntryTitle writes it: date, time, two spaces,
    // title. Adding it again still returns 1 and writes no second line.
    EXPECT_EQ(AddReadMark("2024年01月02日09:30:00  新闻", 31, ""), 1);
    EXPECT_EQ(AddReadMark("2024年01月02日09:30:00  新闻", 31, ""), 1);
    EXPECT_EQ(ReadBytes(folder + "31\\31.dat"), "2024年01月02日09:30:00  新闻\r\n");
    EXPECT_EQ(LoadReadMarks(marks, 31, ""), 1);
    EXPECT_EQ(marks.count("2024年01月02日09:30:00  新闻"), 1u);
    // Kind 0 is refused with -1, whatever the text.
    EXPECT_EQ(AddReadMark("x", 0, ""), -1);
}

TEST(InfoItemTempFolder, NumberAndNameRules)
{
    const std::string before = GetAppPath() + "Temp\\site\\";
    // Both a number of 0 and an empty name give an empty path. The folder check has to come before
    // the valid call, which creates site\2.
    EXPECT_EQ(GetItemTempFolder(0, "site"), "");
    EXPECT_FALSE(kx::PathExists(before)) << "number 0 creates nothing";
    EXPECT_EQ(GetItemTempFolder(2, ""), "");
    EXPECT_EQ(GetItemTempFolder(2, "site"), before + "2\\");
    EXPECT_TRUE(kx::DirectoryExists(before + "2\\"));
}

TEST(InfoContentFiles, NumberedPerRunAndGradePageFromItsSettingsFile)
{
    // The counter is shared by the whole run, so without the reset the file names would depend on
    // which tests ran before. Both kinds of page draw from it: 0.htm is followed by 1.mht.
    ResetContentFileCounter();
    EXPECT_EQ(WriteContentCacheFile("<p>一</p>", false), GetSysPath(SysPathHtml) + "0.htm");
    EXPECT_EQ(WriteContentCacheFile("二", true), GetSysPath(SysPathHtml) + "1.mht");
    EXPECT_EQ(ReadBytes(GetSysPath(SysPathHtml) + "0.htm"), "<p>一</p>");

    const std::string settings = GetSysPath(SysPathSetting) + "Send_UpdateGrade.ini";
    // Removing the settings file forces the default case, in which writing the page also creates
    // the file from InfoLinkTemplate.
    CFile::Remove(settings.c_str());
    const std::string page = WriteGradePromptPage();
    EXPECT_EQ(ReadBytes(settings), InfoLinkTemplate);
    const std::string text = ReadBytes(page);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // page begins with the text.
    EXPECT_EQ(text.rfind(NoRightText, 0), 0u);
    EXPECT_NE(text.find("href=\"&KXINFOQUICKUPDATE&,-1\""), std::string::npos) << text;
    EXPECT_NE(text.find("<font color=\"red\">马上升级</font>"), std::string::npos);

    // Lines starting with a semicolon, plain or full-width, are left out, and the others are
    // joined without their line breaks. The placeholder is replaced by the link text 马上升级.
    WriteBytes(settings, ";注释\r\n；注释\r\n<b>升级</b>\r\n<i>TMKHTML_Replace_Info</i>\r\n");
    const std::string custom = ReadBytes(WriteGradePromptPage());
    EXPECT_NE(custom.find("<b>升级</b><i>马上升级</i>"), std::string::npos) << custom;
    EXPECT_EQ(custom.find("注释"), std::string::npos);
}

TEST(InfoAttachmentFiles, WrittenUnderAFreshNameAndOpenedOnlyForDocuments)
{
    std::vector<std::string> opened;
    // The handler stands in for the desktop and records what would be opened. It holds a reference
    // to a local vector, so it has to be taken out again before the test ends.
    KxSetDesktopOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string script = OpenDataAsTempFile("echo hi", 7, "..\\..\\x.sh");
    const std::string pdf = OpenDataAsTempFile("%PDF", 4, "folder/a.pdf");
    const std::string odd = OpenDataAsTempFile("?", 1, "name.p$f");
    KxSetDesktopOpenHandler(nullptr);

    ASSERT_FALSE(script.empty());
    // The received name supplies nothing but the extension. The file gets a fresh name starting
    // with "attach", so the parent steps in "..\..\x.sh" have no effect.
    EXPECT_NE(FileNamePart(script).rfind("attach", 0), std::string::npos);
    EXPECT_EQ(script.substr(script.size() - 3), ".sh");
    EXPECT_EQ(ReadBytes(script), "echo hi");
    struct stat status{};
    ASSERT_EQ(stat(kx::ToNativePath(script).c_str(), &status), 0);
    // The mask 0111 covers the execute bits of owner, group and others.
    EXPECT_EQ(status.st_mode & 0111, 0u) << "never executable";
    EXPECT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
    // The extension "p$f" holds a character that is not accepted, so the file has no extension at
    // all.
    EXPECT_EQ(FileNamePart(odd).find('.'), std::string::npos) << "an odd extension is dropped";
    // Three files are written, but the script and the one without an extension are not handed to
    // the desktop.
    ASSERT_EQ(opened.size(), 1u) << "only the document is opened";
    EXPECT_NE(opened[0].find(FileNamePart(pdf)), std::string::npos);
    for (const std::string& path : {script, pdf, odd})
        CFile::Remove(path.c_str());
}

TEST(InfoItemBody, KeysAndAttachmentNamesSplitOff)
{
    InfoItemKey author;
    author.Reset();
    author.kind = 1;
    std::memcpy(author.id, "作者", 4);
    std::memcpy(author.text, "王五", 4);
    // The body is the text, the raw bytes of a key, a line break and then the attachment names.
    // Parsing has to strip all but the text.
    std::string body = "<p>正文</p>" + std::string(reinterpret_cast<const char*>(&author), sizeof author) + "\r\n";
    // Two rows of 82 bytes, each an 80-byte name field and a line break, so the second name starts
    // at 82 and the breaks lie at 80 and 162.
    std::string names(164, '\0');
    std::memcpy(names.data(), "a.pdf", 5);
    std::memcpy(names.data() + 82, "b.doc", 5);
    names[80] = '\r', names[81] = '\n', names[162] = '\r', names[163] = '\n';
    body += names;
    // Two stamps announce two names, and they pair up by position: 11 with a.pdf, 22 with b.doc.
    const InfoRecord entry = MineEntry({.stamps = {11, 22}});
    InfoAttachments attachments;
    InfoItemKey authorOut, linkedOut;
    authorOut.Reset();
    linkedOut.Reset();
    std::string text;
    EXPECT_EQ(ParseInfoItemBody(&entry, reinterpret_cast<const uint8_t*>(body.data()), int32_t(body.size()), text,
                                &attachments, &authorOut, &linkedOut),
              1);
    EXPECT_EQ(text, "<p>正文</p>");
    EXPECT_EQ(std::memcmp(&authorOut, &author, sizeof author), 0);
    // The body holds one key, of kind 1, which goes to the author; the linked key therefore still
    // shows kind 255.
    EXPECT_EQ(linkedOut.kind, 255);
    ASSERT_EQ(attachments.size(), 2u);
    EXPECT_EQ(attachments[1]->name, "b.doc");
    EXPECT_EQ(attachments[1]->stamp, 22);
    EXPECT_EQ(attachments[1]->flags, 0x82);

    // A server count beyond the bytes there names no attachment.
    InfoRecord forged = MineEntry({.indexNumber = 7});
    // With an index number set, the first stamp slot is taken as the count of attachments. A
    // million rows cannot fit in this body, so no names are split off.
    forged.SetInt32(mineentry::kAttachmentStamps, 1000000);
    EXPECT_EQ(ParseInfoItemBody(&forged, reinterpret_cast<const uint8_t*>(body.data()), int32_t(body.size()), text,
                                &attachments, nullptr, nullptr),
              1);
    EXPECT_TRUE(attachments.empty());
    // With no attachments and no key outputs, everything stays in the text except the final line
    // break of two bytes.
    EXPECT_EQ(text.size(), body.size() - 2);
}

TEST(InfoItemBody, EntryTitlesAndAttachmentCounts)
{
    // The time is a number of the form HHMMSS without leading zeros, so 93005 becomes 09:30:05. A
    // time of 0 is shown as 00:00:01, and a date of 0 leaves just the two spaces before the title.
    EXPECT_EQ(FormatInfoEntryTitle(MineEntry({.date = 20240102, .time = 93005, .title = "T"})),
              "2024年01月02日09:30:05  T");
    EXPECT_EQ(FormatInfoEntryTitle(MineEntry({.date = 20240102, .time = 0, .title = "T"})),
              "2024年01月02日00:00:01  T");
    EXPECT_EQ(FormatInfoEntryTitle(MineEntry({.date = 0, .title = "T"})), "  T");
    // Stamps that are 0 do not count, so 1, 0, 3 gives two. With state 1 the stamps are not
    // counted as attachments.
    EXPECT_EQ(MineAttachmentCount(MineEntry({.stamps = {1, 0, 3}})), 2);
    EXPECT_EQ(MineAttachmentCount(MineEntry({.stamps = {1, 2}, .state = 1})), 0);
}

TEST(InfoReadingRecord, TextRecordAndPacket)
{
    const std::string text = FormatReadLogRequest(7, "20240102", 12, "标题,甲");
    // Fields end with the byte 1: first 4 and 1, then the four column names, then their four
    // values. The literals are split because a hex escape would swallow a following digit. The
    // comma in the title becomes a full-width one.
    EXPECT_EQ(text, "4\x01" "1\x01l_index_no\x01l_send_date\x01l_service_no\x01vc_zx_title\x01" "7\x01" "20240102\x01"
                    "12\x01标题，甲\x01");
    const std::vector<uint8_t> record = MakeInfoServiceRequest(text, kReadLogFunction, 0);
    // A 19-byte head stands before the text, with the function number at 4 and the text length at
    // 11. That offset is not aligned, hence ReadAt.
    ASSERT_EQ(record.size(), 19 + text.size());
    EXPECT_EQ(record[0], 1);
    EXPECT_EQ(kx::ReadAt<uint16_t>(record.data(), 2), 1);
    EXPECT_EQ(kx::ReadAt<int16_t>(record.data(), 4), 20096);
    EXPECT_EQ(kx::ReadAt<int32_t>(record.data(), 11), int32_t(text.size()));
    const std::vector<uint8_t> packet = MakeUserCenterRequest(record, 0);
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 0), 0x0C0A);
    // The packet counts the record twice: with 24 bytes added at 16, and alone at 20.
    EXPECT_EQ(kx::ReadAt<uint16_t>(packet.data(), 16), uint16_t(24 + record.size()));
    EXPECT_EQ(kx::ReadAt<int32_t>(packet.data(), 20), int32_t(record.size()));
    // An empty text gives no record, not a head with length 0.
    EXPECT_TRUE(MakeInfoServiceRequest("", kReadLogFunction, 0).empty());
}

TEST(InfoCompressedAnswer, ExpandedOrRefused)
{
    const std::string original(3000, 'q');
    std::vector<uint8_t> packed(compressBound(uLong(original.size())));
    // This goes in as the room available and comes out as the bytes used, so it must be the size
    // of the buffer before the call and is the true length after it.
    uLongf packedLength = uLongf(packed.size());
    ASSERT_EQ(compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(original.data()), original.size()),
              Z_OK);
    // The 12-byte head holds the type at 0, the packed length at 4 and the expanded length at 8.
    // The packed data follows, then one zero byte that the packed length does not count.
    std::vector<uint8_t> packet(12 + packedLength + 1, 0);
    kx::WriteAt(packet.data(), 0, kCompressedPacketType);
    kx::WriteAt(packet.data(), 4, int32_t(packedLength));
    kx::WriteAt(packet.data(), 8, int32_t(original.size()));
    std::memcpy(packet.data() + 12, packed.data(), packedLength);

    CommNotify notify = CompleteNotify(packet);
    std::vector<uint8_t> buffer;
    const uint8_t* expanded = UnpackCompressedPacket(packet.data(), notify, buffer);
    ASSERT_NE(expanded, nullptr);
    // Unpacking also changes the notice, which now gives the expanded length. For that reason a
    // new notice is made before each further call.
    EXPECT_EQ(notify.currentLength, 3000);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expanded), 3000), original);

    std::vector<uint8_t> forged = packet;
    kx::WriteAt(forged.data(), 4, int32_t(packedLength + 5000));  // more than the bytes there
    notify = CompleteNotify(forged);
    EXPECT_EQ(UnpackCompressedPacket(forged.data(), notify, buffer), nullptr);
    // The packed length is put right again so that the next refusal can come only from the
    // expanded length, one byte over the limit.
    kx::WriteAt(forged.data(), 4, int32_t(packedLength));
    kx::WriteAt(forged.data(), 8, int32_t(kMaxExpandedPacket + 1));
    notify = CompleteNotify(forged);
    EXPECT_EQ(UnpackCompressedPacket(forged.data(), notify, buffer), nullptr);

    const std::vector<uint8_t> plain = InfoAnswerBytes(0x0503, 1, 2, "x");
    notify = CompleteNotify(plain);
    // A packet of another type is not copied; the very pointer passed in comes back.
    EXPECT_EQ(UnpackCompressedPacket(plain.data(), notify, buffer), plain.data());
}

// A page frame that records what reaches it.
class SpyFrame : public CWnd {
public:
    // The notice is copied by value next to the record. The record's data pointer belongs to the
    // sender and may be invalid once the message has returned.
    struct Seen {
        InfoModuleRecord record;
        InfoListNotice notice;
    };
    std::vector<Seen> seen;
    // Decides whether the frame offers itself as the answer or replies with none, so one class
    // covers both outcomes of a query.
    bool handle = true;

protected:
    LRESULT OnModule(WPARAM, LPARAM lParam)
    {
        const auto* record = reinterpret_cast<const InfoModuleRecord*>(lParam);
        Seen one{*record, {}};
        // The kind is checked before the cast, because data points to a list notice for that kind
        // alone; a query leaves the copied notice empty.
        if (record->dataKind == kInfoModuleListNotice)
            one.notice = *static_cast<const InfoListNotice*>(record->data);
        seen.push_back(one);
        return AnswerInfoModuleMessage(record, handle ? this : nullptr, {});
    }
    DECLARE_MESSAGE_MAP()
};

// The message number is known only at run time, so it is kept in a variable that the message map
// below can name.
UINT g_moduleMessage = InfoModuleOperateMessage();

BEGIN_MESSAGE_MAP(SpyFrame, CWnd)
    ON_REGISTERED_MESSAGE(g_moduleMessage, &SpyFrame::OnModule)
END_MESSAGE_MAP()

TEST(InfoModuleMessageTest, ThreeNoticesThenTheQueryAnswersTheView)
{
    SpyFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const InfoListNotice notice{"我的收藏", "最近收藏", 5, RecentFavoritesPath(), 0, 0};
    // The notices are sent, not posted: all three have already reached the frame when the call
    // returns, so no message loop is needed here.
    SendInfoListNotices(&frame, HWND{}, notice);
    ASSERT_EQ(frame.seen.size(), 3u);
    const int32_t targets[] = {30966, 30967, 30968};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.seen[i].record.operation, 1);
        EXPECT_EQ(frame.seen[i].record.targetId, targets[i]);
        EXPECT_EQ(frame.seen[i].record.value, 1);
        EXPECT_EQ(frame.seen[i].record.messageId, int32_t(InfoModuleOperateMessage()));
        EXPECT_EQ(frame.seen[i].record.dataKind, 2);
        EXPECT_EQ(frame.seen[i].notice.listName, "最近收藏");
        EXPECT_EQ(frame.seen[i].notice.kind, 5);
    }
    // The query travels as the same registered message, to target 30996, and its result is the
    // pointer that OnModule answered with.
    EXPECT_EQ(QueryInfoBrowseView(&frame, 1), &frame);
    EXPECT_EQ(frame.seen.back().record.targetId, 30996);
    frame.handle = false;
    EXPECT_EQ(QueryInfoBrowseView(&frame, 1), nullptr);
    EXPECT_EQ(QueryInfoBrowseView(nullptr, 1), nullptr) << "no frame, no query";
    frame.DestroyWindow();
}

TEST(InfoModuleMessageTest, UnhandledNoticesReturnZero)
{
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "plain", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // The record asks target 30966, as the first list notice does, but carries no data. A plain
    // window has no handler for the message, so the default result 0 comes back and a sender can
    // take it as no answer.
    InfoModuleRecord record{HWND{}, 1, 30966, 1, int32_t(InfoModuleOperateMessage()), 0, nullptr};
    EXPECT_EQ(plain.SendMessage(InfoModuleOperateMessage(), 0, LPARAM(&record)), 0);
    plain.DestroyWindow();
}

}  // namespace
