// The fixture's information texts against the answer's layout, as the
// program's own reader sees them and as the local store files and serves
// them again: the request's head, its key text at 32, title at 160, remote
// path at 224, the text's length at 416 and the text at 420.
#include <InfoFiles.h>
#include <InfoPath.h>
#include <MarketAnswers.h>
#include <SyntheticMarket.h>
#include <TestMarkets.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct InfoRequestImage {
    uint16_t type;
    StockCode code;
    std::string key;
    std::string title;
    std::string remote;
};

// A 420-byte request: type at 0, serial at 2, requester key at 4, code at 8,
// key text at 36, title at 164, remote path at 228.
std::string RequestBytes(const InfoRequestImage& image)
{
    std::string request(420, '\0');
    kx::WriteAt(request.data(), 0, image.type);
    request[2] = 7;
    kx::WriteAt(request.data(), 4, uint32_t(0xCAFE));
    kx::WriteAt(request.data(), 8, image.code);
    request.replace(36, image.key.size(), image.key);
    request.replace(164, image.title.size(), image.title);
    request.replace(228, image.remote.size(), image.remote);
    return request;
}

std::string Data(const InfoAnswerView& view)
{
    return std::string(reinterpret_cast<const char*>(view.Data()), view.DataLength());
}

const kxtest::SyntheticMarket& Market()
{
    static const kxtest::SyntheticMarket market({.seed = 2, .securities = 300, .tradingDate = 20240105});
    return market;
}

TEST(InfoTextAnswer, CarriesTheRequestsTextsWhereTheReaderLooksAndATextAboutTheSecurity)
{
    const kxtest::SyntheticSecurity& stock = Market().Securities().front();
    const InfoRequestImage image{0x0503, stock.code, JoinInfoKey(kF10KeyFormat, "公司概况", "本机演示", "infopath.ini"),
                                 "公司概况", "f10/600000.txt"};
    const std::string request = RequestBytes(image);

    const std::string answer = kxtest::MarketAnswers(Market()).Answer(request, 0);
    const InfoAnswerView view(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
    ASSERT_TRUE(view.IsValid());
    EXPECT_EQ(answer.compare(0, 16, request, 0, 16), 0);
    EXPECT_EQ(view.Type(), 0x0503);
    EXPECT_EQ(view.KeyText(), image.key);
    EXPECT_EQ(view.Title(), image.title);
    EXPECT_EQ(view.RemotePath(), image.remote);
    ASSERT_TRUE(view.HasData());
    EXPECT_EQ(view.DataLength(), answer.size() - 420);
    const std::string text = Data(view);
    EXPECT_EQ(text.rfind("【公司概况】", 0), 0u);
    EXPECT_NE(text.find(stock.name), std::string::npos);
    EXPECT_NE(text.find(stock.code.GetCodeString()), std::string::npos);
}

// The local store files the fixture's answers and answers the same request
// from its file with the same text: a content item under its security's
// folder, a custom page under the user's folder.
TEST(InfoTextAnswer, IsFiledByTheLocalStoreAndServedFromIt)
{
    constexpr uint16_t kTestGroup = 0x7700, kTestType = 0x7701;
    kxtest::AddTestMarket(kTestGroup, "资讯测试", 1000, {{kTestType, "770001", "资讯样本"}});
    StockCode code{};
    code.marketType = kTestType;
    std::memcpy(code.code, "770001", 6);
    const std::string vendor = "资讯测试商";
    const InfoRequestImage cases[] = {
        {0x0503, code, JoinInfoKey(kTrendKeyFormat, "要闻", vendor, "infopath.ini"), "今日要闻", "news/body.txt"},
        {0x0504, StockCode{}, std::string(), "自定义页", "menu/fixture_custom.txt"},
    };
    for (const InfoRequestImage& image : cases) {
        SCOPED_TRACE(image.type);
        const std::string request = RequestBytes(image);
        const std::string answer = kxtest::MarketAnswers(Market()).Answer(request, 0);
        const InfoAnswerView sent(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
        ASSERT_TRUE(sent.HasData());

        SaveInformationAnswer(reinterpret_cast<const uint8_t*>(answer.data()), answer.size());
        const std::vector<uint8_t> local = BuildInfoAnswer(reinterpret_cast<const uint8_t*>(request.data()), request.size());
        const InfoAnswerView served(local.data(), local.size());
        ASSERT_TRUE(served.IsValid());
        EXPECT_EQ(Data(served), Data(sent));
        EXPECT_EQ(served.Title(), image.title);
    }
    kx::RemoveFolderTree(GetInfoDataPath() + vendor);
    kx::DeleteFilePath(GetUserInfoPath() + "fixture_custom.txt");
}

}  // namespace
