// The fixture's information side read by the program's own readers: the
// login's settings text lands in the information path and tree files (its
// rights section in neither), and the index answers give F10 tabs for an
// F10 path and information-mine items dated on trading days otherwise.
#include <InfoSite.h>
#include <MarketAnswers.h>

#include <InfoRecords.h>
#include <ServerSettings.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs texts and answers made by the fixture through the program's readers and compares the
// outcome with the fixture's own constants. Two tests go by way of the disk: text lands in files
// under the settings folder and is read back key by key through ProfileText, so that folder has to
// exist first. The index test stays in memory: IndexRequest builds the 420-byte question,
// MarketAnswers replies, and EntriesOf cuts the records out of the reply.
std::string ProfileText(const char* section, const char* key, const std::string& file)
{
    char text[260] = {};
    // The empty default makes a missing file, section or key read as "" instead of failing, so a
    // caller can't tell these apart from an empty value.
    GetPrivateProfileString(section, key, "", text, sizeof text, file.c_str());
    return text;
}

TEST(InfoSite, TheLoginTextWritesThePathsAndTheColumnButKeepsTheRightsOut)
{
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    const std::string answer = kxtest::FixtureLoginAnswer(QuoteMarketKey);
    // Offset 20 of a login answer holds the byte length of the settings text. Checking it before
    // the text is applied makes a wrong length show here and not as missing keys further down.
    ASSERT_EQ(kx::ReadAt<int32_t>(answer.data(), 20), int32_t(kxtest::FixtureSettingsText().size()));
    ASSERT_EQ(ApplyServerSettings(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), nullptr, nullptr,
                                  nullptr, nullptr, true),
              1);
    const std::string setting = GetSysPath(SysPathSetting);
    // One key holds two patterns parted by a semicolon, index first and text second; the %s must
    // come back unexpanded.
    EXPECT_EQ(ProfileText(kxtest::kFixtureInfoVendor, "上证F10资讯路径", setting + "infopath.ini"),
              "f10/%s.idx;f10/%s.txt");
    EXPECT_EQ(ProfileText("本机资讯", kxtest::kFixtureNewsColumn, setting + "InfoTree.ini"), "news/index.lst;news/%s");
    EXPECT_EQ(ProfileText("资讯权限", "权限字", setting + "InfoTree.ini"), "");
    // Other connection kinds carry no text.
    EXPECT_EQ(kx::ReadAt<int32_t>(kxtest::FixtureLoginAnswer(FuturesMarketKey).data(), 20), 0);
}

TEST(InfoSite, EveryHeadlineOfTheNewsFileCarriesItsLinkAsItsThirdValue)
{
    const kxtest::SyntheticMarket market({.seed = 3, .securities = 200, .tradingDate = 20240105});
    const std::string address = "http://127.0.0.1:8123";
    std::string file;
    // The news file is known by its remote path at 224. The size test comes first, so a push with
    // no text is skipped and the reads at 224 and 416 stay inside the buffer.
    for (const std::string& push : kxtest::InfoPushesAfterLogin(market, address))
        if (push.size() > 420 && std::strcmp(push.data() + 224, kxtest::kFixtureNewsFile) == 0)
            file = push.substr(420, size_t(kx::ReadAt<int32_t>(push.data(), 416)));
    ASSERT_FALSE(file.empty()) << "the news file is pushed";
    const std::string path = GetSysPath(SysPathSetting) + "dynnews-fixture.ini";
    kx::CreateFolderChain(GetSysPath(SysPathSetting));
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, file));
    // Headlines count from 0 but sections from 1: n = 0 is section "1", whose link ends in
    // /news/1.htm.
    for (int n = 0; n < kxtest::kFixtureHeadlines; ++n) {
        const std::string section = std::to_string(n + 1);
        EXPECT_EQ(ProfileText(section.c_str(), "链接", path), address + "/news/" + section + ".htm");
        EXPECT_EQ(kxtest::HeadlineLink(address, n), address + kxtest::HeadlinePath(n));
    }
    EXPECT_EQ(kxtest::HeadlineLink("", 0), "http://127.0.0.1/news/1.htm") << "no page server: the loopback host";
    kx::DeleteFilePath(path);
}

std::string IndexRequest(const StockCode& code, const std::string& path)
{
    std::string request(420, '\0');
    kx::WriteAt<uint16_t>(request.data(), 0, 0x0502);
    request[2] = 9;
    std::memcpy(request.data() + 8, &code, sizeof code);
    // Taking out as many bytes as are put in keeps the request at 420. A path of up to 127 bytes
    // still leaves a closing zero before offset 164.
    request.replace(36, path.size(), path);
    return request;
}

// Uses EXPECT because gtest's ASSERT macros can't stand in a function that returns a value. The
// records are copied out, so the result stays valid when the answer passed in is a temporary.
std::vector<InfoRecord> EntriesOf(const std::string& answer)
{
    EXPECT_GE(answer.size(), 420u);
    const int32_t length = kx::ReadAt<int32_t>(answer.data(), 416);
    EXPECT_EQ(size_t(length), answer.size() - 420);
    int32_t count = 0;
    const InfoRecord* records = LocateInfoRecords(answer.data() + 420, length, count);
    // A null from the reader becomes an empty list, which the callers' size checks then report.
    return records ? std::vector<InfoRecord>(records, records + count) : std::vector<InfoRecord>{};
}

TEST(InfoSite, IndexAnswersGiveF10TabsOrMineItemsOnTradingDays)
{
    const kxtest::SyntheticMarket market({.seed = 3, .securities = 200, .tradingDate = 20240105});
    const kxtest::MarketAnswers answers(market);
    const kxtest::SyntheticSecurity& stock = market.Securities()[5];

    const std::string f10Request = IndexRequest(stock.code, "%sF10资讯路径; ; ;infopath.ini");
    const std::string f10 = answers.Answer(f10Request, 0);
    EXPECT_EQ(f10.compare(0, 16, f10Request, 0, 16), 0);
    EXPECT_STREQ(f10.data() + 32, "%sF10资讯路径; ; ;infopath.ini") << "the path text comes back 4 bytes earlier";
    const std::vector<InfoRecord> tabs = EntriesOf(f10);
    // Has to be an ASSERT: the loop below uses the same index for the fixture's tab list.
    ASSERT_EQ(tabs.size(), std::size(kxtest::kFixtureF10Tabs));
    for (size_t i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(tabs[i].Title(), kxtest::kFixtureF10Tabs[i]);

    const std::vector<InfoRecord> items = EntriesOf(answers.Answer(IndexRequest(stock.code, "本机要闻; ; ;InfoTree.ini"), 0));
    ASSERT_EQ(items.size(), size_t(kxtest::kFixtureMineItems));
    // The days come from the first security's bars although the question named another one, so
    // both must share their newest trading days. Item 0 is matched with the last bar, item 1 with
    // the one before it.
    const std::vector<DayRecord>& bars = market.DailyBars(market.Securities().front());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].bytes[0], 127) << "an information-mine item";
        EXPECT_EQ(items[i].Date(), bars[bars.size() - 1 - i].date) << "newest trading day first";
        EXPECT_EQ(items[i].Title(), kxtest::MineItemTitle(stock.name, int(i)));
    }
}

}  // namespace
