// The tunnel request text, its letter pairs and request numbers, the Base64
// credentials, and the reader of the responses.
#include "HttpRequest.h"
#include "HttpTunnel.h"

#include <TunnelServer.h>

#include <kxplat/Base64.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using namespace std::string_literals;
using commlet::CHttpRequest;

ProxySettings TunnelProxy(int32_t type, std::string user = "alice", std::string password = "pw")
{
    ProxySettings proxy;
    proxy.type = type;
    proxy.user = std::move(user);
    proxy.password = std::move(password);
    proxy.address = "10.9.8.7";
    proxy.port = 3128;
    return proxy;
}

std::string Request(const std::string& packet, ProxySettings& proxy)
{
    return commlet::MakeTunnelRequest("quotes.test", 7709, reinterpret_cast<const uint8_t*>(packet.data()),
                                      packet.size(), proxy)
        .text;
}

std::string QueryOf(const std::string& request)
{
    const size_t start = request.find('?') + 1;
    return request.substr(start, request.find(" HTTP/1.1\r\n") - start);
}

TEST(Base64, StandardTextsWithPaddingAndNoLineBreaks)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
        {":", "Og=="}, {"\xFB\xFF\xBF"s, "+/+/"}, {"\0\0"s, "AAA="},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(kx::Base64Encode(bytes), text) << bytes;
    const std::string long_ = kx::Base64Encode(std::string(300, 'x'));
    EXPECT_EQ(long_.size(), 400u);
    EXPECT_EQ(long_.find_first_of("\r\n"), std::string::npos);
}

TEST(HttpTunnel, AuthorizationIsBase64OfUserColonPassword)
{
    EXPECT_EQ(commlet::ProxyAuthorization(TunnelProxy(3, "user", "pw")), kx::Base64Encode("user:pw"));
    EXPECT_EQ(commlet::ProxyAuthorization(TunnelProxy(3, "", "")), "Og==");
}

// The request line names the server, the Host field the proxy; the
// credentials are made once and kept with the proxy.
TEST(HttpTunnel, RequestTextOfTheRawForm)
{
    ProxySettings proxy = TunnelProxy(4);
    const std::string packet = "A\0B\r"s;
    EXPECT_EQ(Request(packet, proxy), "GET http://quotes.test:7709/pkxmr.dll?A\0B\r HTTP/1.1\r\n"s
                                      "Host: 10.9.8.7:3128\r\n"
                                      "Proxy-Connection: Keep-Alive\r\n"
                                      "Proxy-Authorization: Basic YWxpY2U6cHc=\r\n\r\n");
    EXPECT_EQ(proxy.authorization, "YWxpY2U6cHc=");
    proxy.password = "changed";
    EXPECT_NE(Request(packet, proxy).find("Basic YWxpY2U6cHc=\r\n"), std::string::npos);
}

TEST(HttpTunnel, CredentialsStartWhereTheTraceMustStop)
{
    ProxySettings proxy = TunnelProxy(3);
    const auto request = commlet::MakeTunnelRequest("quotes.test", 7709, nullptr, 0, proxy);
    EXPECT_EQ(request.text.substr(request.credentialsAt), "\r\nProxy-Authorization: Basic YWxpY2U6cHc=\r\n\r\n");
}

TEST(HttpTunnel, LetterPairsTwoPerByteBehindTheRequestNumber)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\x41"s, "BE"}, {"\xF0"s, "A@"}, {"\x80"s, "A9"}, {"\x81"s, "2:"}, {"\xFF"s, "@A"},
        {"\x00\x7F"s, "AAPH"},
    };
    ProxySettings proxy = TunnelProxy(3);
    for (const auto& [packet, letters] : cases) {
        const std::string query = QueryOf(Request(packet, proxy));
        ASSERT_EQ(query.size(), 8 + 2 * packet.size());
        EXPECT_EQ(query.substr(8), letters);
        EXPECT_EQ(kxtest::TunnelLetterPairs(packet), letters);
    }
}

// The number is the library's, never reset: each request takes the next.
TEST(HttpTunnel, RequestNumbersFollowOneAnother)
{
    ProxySettings proxy = TunnelProxy(3);
    const int first = std::atoi(QueryOf(Request("x", proxy)).substr(0, 8).c_str());
    const int second = std::atoi(QueryOf(Request("x", proxy)).substr(0, 8).c_str());
    EXPECT_EQ(second, first + 1);
    ProxySettings raw = TunnelProxy(4);
    Request("x", raw);  // the raw form takes no number
    const int third = std::atoi(QueryOf(Request("x", proxy)).substr(0, 8).c_str());
    EXPECT_EQ(third, second + 1);
}

TEST(HttpTunnelDeathTest, FirstRequestOfAProcessCarriesNumberOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ProxySettings proxy = TunnelProxy(3);
            std::exit(QueryOf(Request("\x41"s, proxy)) == "00000001BE" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CHttpRequest, ReadsTheHeadAndWaitsForTheBody)
{
    const std::string head = "HTTP/1.1  200 OK fine\r\nContent-Length: 20\r\nX-Name :  spaced \r\nVia: a:b\r\n\r\n";
    const std::string response = head + std::string(20, 'b');
    CHttpRequest reader;
    EXPECT_FALSE(reader.ParseHeader(head.substr(0, head.size() - 1)));
    EXPECT_FALSE(reader.HeaderParsed());
    EXPECT_FALSE(reader.ParseHeader(response.substr(0, response.size() - 1)));
    EXPECT_TRUE(reader.HeaderParsed());
    EXPECT_TRUE(reader.ParseHeader(response));
    EXPECT_EQ(reader.Part(0), "HTTP/1.1");
    EXPECT_EQ(reader.Part(1), "200");
    EXPECT_EQ(reader.Part(2), "OK fine");
    EXPECT_EQ(reader.ContentLength(), 20);
    EXPECT_EQ(reader.BodyLength(), 12);
    EXPECT_EQ(reader.BodyOffset(), head.size());
    EXPECT_EQ(reader.Header("x-name"), "spaced ");
    EXPECT_EQ(reader.Header("via"), "a:b");
    reader.Reset();
    EXPECT_FALSE(reader.HeaderParsed());
    EXPECT_TRUE(reader.Headers().empty());
}

TEST(CHttpRequest, FirstLinePartsAndQuery)
{
    CHttpRequest reader;
    ASSERT_TRUE(reader.ParseHeader("GET /pkxmr.dll?0001AB HTTP/1.0\n\r\n\r\n"));
    EXPECT_EQ(reader.Part(1), "/pkxmr.dll");
    EXPECT_EQ(reader.Query(), "0001AB");
    EXPECT_EQ(reader.Part(2), "HTTP/1.0");
    ASSERT_TRUE(reader.ParseHeader("HTTP/1.1 204\r\n\r\n"));
    EXPECT_EQ(reader.Part(1), "204");
    EXPECT_EQ(reader.Part(2), "");
    EXPECT_EQ(reader.ContentLength(), 0);
}

TEST(CHttpRequest, ContentLengthThatNoFrameCanHaveIsMarked)
{
    for (const char* value : {"-1", "12x", "", "99999999999"}) {
        CHttpRequest reader;
        EXPECT_TRUE(reader.ParseHeader("HTTP/1.1 200 OK\r\nContent-Length: "s + value + "\r\n\r\n")) << value;
        EXPECT_EQ(reader.ContentLength(), -1) << value;
    }
}

} // namespace
