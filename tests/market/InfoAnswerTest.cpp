// The fixture's information texts against the text answer's layout: the
// request's 416 bytes echoed, the text's length at 416 and the text at 420.
#include <MarketAnswers.h>
#include <SyntheticMarket.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(InfoTextAnswer, EchoesTheRequestAndCarriesATextAboutTheSecurity)
{
    const kxtest::SyntheticMarket market({.seed = 2, .securities = 300, .tradingDate = 20240105});
    const kxtest::SyntheticSecurity& stock = market.Securities().front();
    std::string request(420, '\0');
    const uint16_t type = 0x0503;
    std::memcpy(request.data(), &type, 2);
    request[2] = 7;
    const uint32_t requester = 0xCAFE;
    std::memcpy(request.data() + 4, &requester, 4);
    std::memcpy(request.data() + 8, &stock.code, 8);
    const std::string title = "公司概况";
    request.replace(164, title.size(), title);

    const std::string answer = kxtest::MarketAnswers(market).Answer(request, 0);
    ASSERT_GT(answer.size(), 420u);
    EXPECT_EQ(answer.compare(0, 416, request, 0, 416), 0);
    int32_t length = 0;
    std::memcpy(&length, answer.data() + 416, 4);
    ASSERT_EQ(size_t(length), answer.size() - 420);
    const std::string text = answer.substr(420);
    EXPECT_EQ(text.rfind("【公司概况】", 0), 0u);
    EXPECT_NE(text.find(stock.name), std::string::npos);
    EXPECT_NE(text.find(stock.code.GetCodeString()), std::string::npos);
}

}  // namespace
