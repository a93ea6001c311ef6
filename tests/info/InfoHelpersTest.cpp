/*
 * Tests the helpers behind information requests: finding records in index data, turning vendor,
 * key and stock code into paths, keeping record files, grouping answers by date and building
 * request packets. IndexData and MakeRecord supply raw bytes. The path tests write an ini file in
 * the settings folder and then resolve against it. The vendor set by SetInfoVendor is shared
 * state, so a test that depends on it sets it first.
 */
#include "InfoTestSupport.h"

#include <DownloadConfig.h>
#include <InfoHelpers.h>
#include <InfoPath.h>
#include <InfoRecords.h>
#include <SysPath.h>

#include <commlet/Commlet.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

namespace {

std::string IndexData(const char* magic, size_t head, size_t records)
{
    // Without a magic the head stays zeroed, which lets the cases below vary length and magic
    // separately.
    std::string data(head + records * kInfoRecordSize, '\0');
    if (magic)
        PutText(data, 0, magic);
    return data;
}

InfoRecord MakeRecord(int32_t date, int32_t second, const std::string& title)
{
    InfoRecord record{};
    record.SetInt32(3, date);
    record.SetInt32(7, second);
    std::memcpy(record.TitleField(), title.data(), title.size());
    return record;
}

TEST(InfoRecords, LocateDecidesByMagicAndLength)
{
    // With whole records behind it, a remainder of 16 bytes means a head to skip and a remainder
    // of 0 means no head, even without a magic. A remainder of 5 is refused, and so is the magic
    // "kxinfo", although its length fits three records exactly.
    struct Case {
        const char* magic;
        size_t head;
        size_t records;
        bool found;
        int32_t count;
        size_t start;
    } cases[] = {
        {"TESSELON", 16, 2, true, 2, 16},
        {nullptr, 16, 2, true, 2, 16},
        {"kxinfo", 0, 3, false, 0, 0},
        {nullptr, 0, 3, true, 3, 0},
        {nullptr, 5, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string data = IndexData(c.magic, c.head, c.records);
        // Starting at -1 shows that the count is set to 0 on refusal and not left alone.
        int32_t count = -1;
        const InfoRecord* first = LocateInfoRecords(data.data(), static_cast<int64_t>(data.size()), count);
        EXPECT_EQ(first != nullptr, c.found) << (c.magic ? c.magic : "none") << " " << data.size();
        EXPECT_EQ(count, c.count);
        if (first) {
            EXPECT_EQ(reinterpret_cast<const char*>(first) - data.data(), static_cast<ptrdiff_t>(c.start));
        }
    }
}

TEST(InfoPath, MarketNamesDependOnTheVendor)
{
    struct Case {
        const char* vendor;
        uint16_t type;
        const char* name;
    } cases[] = {
        {"巨潮资讯", 0x1203, "深证债券"}, {"其他", 0x1203, "深证"},     {"巨潮资讯", 0x1204, "上证基金"},
        {"其他", 0x8001, "外汇"},          {"巨潮资讯", 0x8001, "外汇"}, {"其他", 0x3000, "未知"},
    };
    for (const Case& c : cases) {
        // The name is looked up for the current vendor: 0x1203 gives "深证债券" for 巨潮资讯 and "深证" for
        // another vendor.
        SetInfoVendor(c.vendor, false);
        EXPECT_EQ(GetInfoMarketName(c.type), c.name) << c.vendor << std::hex << c.type;
    }
}

TEST(InfoPath, TemplatesExpandInAnyCase)
{
    const StockCode shenzhen = Code(0x1201, "000001");
    EXPECT_EQ(ExpandCodeTemplate("F10/$JYS/$CODE.TXT", &shenzhen), "f10/sznse/000001.txt");
    EXPECT_EQ(ExpandCodeTemplate("F10/$jys/$code.txt", &shenzhen), "f10/sznse/000001.txt");
    // Without a code the placeholder stays, but the text is still lowered.
    EXPECT_EQ(ExpandCodeTemplate("ABC/$CODE", nullptr), "abc/$code");
}

TEST(InfoPath, MissingKeyIsAddedEmptyAndFails)
{
    const std::string ini = GetSysPath(SysPathSetting) + "infopath.ini";
    // The value has parts split by semicolons: the first is the index path, the third comes back
    // as extra. The key begins with 上证, the market name for type 0x1101.
    WritePrivateProfileString("V", "上证分时资讯路径", "idx/$code.txt;c/%s;html", ini.c_str());
    std::string remote;
    std::string extra;
    const StockCode code = Code(0x1101, "600000");
    SetInfoVendor("V", false);
    // Both name arguments are empty, so section V comes from SetInfoVendor above.
    ASSERT_TRUE(ResolveInfoIndexPath(&code, kTrendKeyFormat, &remote, nullptr, "", "", "infopath.ini", &extra));
    EXPECT_EQ(remote, "idx/600000.txt");
    EXPECT_EQ(extra, "html");

    EXPECT_FALSE(ResolveInfoIndexPath(&code, kF10KeyFormat, &remote, nullptr, "V", "", "infopath.ini"));
    char value[16] = "unset";
    // The default "unset" tells a missing key from an empty one; reading "" proves that the failed
    // lookup added the key.
    GetPrivateProfileString("V", "上证F10资讯路径", "unset", value, sizeof value, ini.c_str());
    EXPECT_STREQ(value, "");
}

TEST(InfoPath, KeyTextRoundTripsAndUnsafeNamesBecomeOneComponent)
{
    // The %s must survive the round trip unexpanded, since the market name is filled in later.
    const InfoKey key = ParseInfoPath(JoinInfoKey("%s分时资讯路径", "", "V", "secrettree.ini"));
    EXPECT_EQ(key.format, "%s分时资讯路径");
    EXPECT_EQ(key.keyName, "");
    EXPECT_EQ(key.vendor, "V");
    EXPECT_EQ(key.iniFile, "secrettree.ini");
    // With no settings file in the text, infopath.ini is assumed.
    EXPECT_EQ(ParseInfoPath("a;b").iniFile, "infopath.ini");
    EXPECT_EQ(ToSafeFileComponent("..\\..\\x"), ".._.._x");
    // Replacing separators is not enough for a bare "..", which holds none and would still name
    // the parent folder, so it becomes "_".
    EXPECT_EQ(ToSafeFileComponent(".."), "_");
    EXPECT_FALSE(IsKnownInfoSettingsFile("..\\JovixStar.ini"));
}

TEST(InfoRecords, RecordFilesKeepOneCopyAndRefuseBadLengths)
{
    const std::string folder = GetSearchPath();
    const std::string path = folder + "marks.dat";
    const InfoRecord record = MakeRecord(20240102, 7, "Title");
    ASSERT_TRUE(AppendInfoRecordToFile(&record, nullptr, kSpecialKeyFormat, "K", "V", "", path));
    const std::string before = ReadBytes(path);
    InfoRecord sameInOtherCase = MakeRecord(20240102, 7, "TITLE");
    // Date, time and title are compared, the title without regard to case, so this append is
    // refused and the file stays byte for byte the same.
    EXPECT_FALSE(AppendInfoRecordToFile(&sameInOtherCase, nullptr, kSpecialKeyFormat, "K", "V", "", path));
    EXPECT_EQ(ReadBytes(path), before);
    ASSERT_EQ(LoadRecordFile520(path).size(), 1u);

    const std::string odd = folder + "odd.dat";
    // 1000 is not a multiple of the 520-byte record. Such a file yields no records but is kept,
    // while the empty file below is deleted on loading.
    WriteBytes(odd, std::string(1000, 'x'));
    EXPECT_TRUE(LoadRecordFile520(odd).empty());
    EXPECT_TRUE(kx::PathExists(odd));

    const std::string empty = folder + "empty.dat";
    WriteBytes(empty, "");
    EXPECT_TRUE(LoadRecordFile520(empty).empty());
    EXPECT_FALSE(kx::PathExists(empty));

    // With false the file is emptied but stays; with true it is deleted.
    EXPECT_TRUE(ClearOrRemoveFile(odd, false));
    EXPECT_EQ(ReadBytes(odd).size(), 0u);
    EXPECT_TRUE(ClearOrRemoveFile(odd, true));
    EXPECT_FALSE(ClearOrRemoveFile(odd, true));  // nothing left to delete
}

TEST(InfoRecords, DateGroupsCutTitlesThatTheListKeepsWhole)
{
    std::string answer(420, '\0');
    Put<uint16_t>(answer, 0, 0x0501);
    PutText(answer, 32, JoinInfoKey(kAfterCloseKeyFormat, "K", "V", "infopath.ini"));
    const std::string title(70, 'T');
    std::string data;
    for (int32_t date : {20240101, 20240101, 20240102}) {
        // Each title fills 64 bytes. The plain list returns all 64, the date groups cut it to 62.
        const InfoRecord record = MakeRecord(date, 0, title.substr(0, 64));
        data.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    Put<int32_t>(answer, 416, static_cast<int32_t>(data.size()));
    answer += data;
    CommNotify notify{};
    notify.event = 4;
    notify.totalLength = static_cast<int32_t>(answer.size());
    // The pointer is taken after the data has been appended, because appending may move the
    // string's buffer.
    notify.data = answer.data();

    InfoRecordList records;
    InfoIndexList groups;
    // These kinds are refused for the same answer that kind 105 accepts below.
    for (int kind : {80, 96, 101, 130})
        EXPECT_FALSE(OnInfoPathAnswer(kind, &notify, &records, &groups)) << kind;
    ASSERT_TRUE(OnInfoPathAnswer(105, &notify, &records, &groups));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->Title().size(), 64u);
    // Two records of 20240101 and one of 20240102 make two groups, the first holding two.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].records.size(), 2u);
    EXPECT_EQ(groups[0].records[0].Title().size(), 62u);
}

TEST(InfoRequests, DownloadRequestCarriesTheStoredState)
{
    const std::string folder = GetSysPath(SysPathDownloadTemp);
    EnsureDirectory(folder, true);
    WriteBytes(folder + "data.bin", "x");
    uint8_t state[kFileStateSize];
    // Rising values from 1 make a shifted or missing byte show up in the comparison below.
    for (size_t i = 0; i < sizeof state; ++i)
        state[i] = static_cast<uint8_t>(i + 1);
    ASSERT_TRUE(WriteDownloadState(state, folder, "data.bin"));
    const std::vector<uint8_t> request = BuildDownloadRequest(folder + "data.bin", 9, false, 0);
    ASSERT_EQ(request.size(), kDownloadRequestSize);
    EXPECT_EQ(request[2], 9);
    // The stored state's first 12 bytes travel at offset 20, followed at 32 by a 1 that marks them
    // as present.
    EXPECT_EQ(std::memcmp(request.data() + 20, state, 12), 0);
    int32_t marked;
    std::memcpy(&marked, request.data() + 32, sizeof marked);
    EXPECT_EQ(marked, 1);
    // The name is sent without the local download folder.
    EXPECT_STREQ(reinterpret_cast<const char*>(request.data() + 228), "data.bin");
    EXPECT_TRUE(BuildDownloadRequest("", 0, false, 0).empty());
}

TEST(InfoRequests, IndexRequestOnTheInformationServer)
{
    const std::string ini = GetSysPath(SysPathSetting) + "secrettree.ini";
    WritePrivateProfileString("V", "K", "tree/$code.idx", ini.c_str());
    const StockCode code = Code(0x1101, "600000");
    const std::vector<uint8_t> request = BuildInfoRequest(&code, 1, 0x0501, kF10KeyFormat, 77, nullptr, "K", "V",
                                                          "secrettree.ini");
    ASSERT_EQ(request.size(), kInfoRequestSize);
    // The 3 sits above the two low bits, so the byte is 12.
    EXPECT_EQ(request[3], 3 << 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(request.data() + 228), "tree/600000.idx");
    // The same arguments with type 0x0601 build no request.
    EXPECT_TRUE(BuildInfoRequest(&code, 1, 0x0601, kF10KeyFormat, 0, nullptr, "K", "V", "secrettree.ini").empty());
}

}  // namespace
