// The web text fetch against a loopback HTTP server.
#include <gtest/gtest.h>

#include <RegisteredMessages.h>
#include <WebFetch.h>

#include <kxplat/FileSystem.h>

#include <thread>

#include "DialogTestSupport.h"
#include "GuiTestSupport.h"
#include "HttpTestServer.h"

namespace {

// Keeps the progress notifications {total, received}.
class ProgressWnd : public kxtest::LoggingWnd {
public:
    std::vector<std::pair<int32_t, int32_t>> progress;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == g_msgQuorCommData && wParam == 144) {
            const auto* values = reinterpret_cast<const int32_t*>(lParam);
            progress.emplace_back(values[0], values[1]);
            return 0;
        }
        return kxtest::LoggingWnd::WindowProc(message, wParam, lParam);
    }
};

std::string RawAnswer(const std::string& head, const std::string& body) { return head + "\r\n\r\n" + body; }

class WebFetch : public ::testing::Test {
protected:
    const std::string big = std::string(2500, 'x');
    kxtest::HttpTestServer http{{
        {"/a.txt", kxtest::HttpTestServer::Ok("资讯正文", "text/plain")},
        {"/big.txt", kxtest::HttpTestServer::Ok(big, "text/plain")},
        {"/moved", RawAnswer("HTTP/1.1 302 Found\r\nLocation: /a.txt\r\nContent-Length: 0", "")},
        {"/nolength", RawAnswer("HTTP/1.1 200 OK\r\nConnection: close", "body")},
        {"/longer", RawAnswer("HTTP/1.1 200 OK\r\nContent-Length: 4", "abcdefgh")},
        {"/zero", RawAnswer("HTTP/1.1 200 OK\r\nContent-Length: 5", std::string("ab\0cd", 5))},
        {"/huge", RawAnswer("HTTP/1.1 200 OK\r\nContent-Length: 67108865", "x")},
    }};
};

TEST_F(WebFetch, AddressFormsAndFailures)
{
    EXPECT_EQ(GetFromWeb("URL: " + http.url("/a.txt"), "", 0, nullptr, 1), "资讯正文");
    EXPECT_EQ(GetFromWeb(http.url("/a.txt"), "", 0, nullptr, 1), "资讯正文");

    dialogtest::MessageBoxRecorder boxes;
    EXPECT_EQ(GetFromWeb("URL:" + http.url("/a.txt"), "", 1, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb("https://127.0.0.1/a.txt", "", 1, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb("ftp://127.0.0.1/a.txt", "", 1, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb("abcd", "", 1, nullptr, 1), "");
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"URL出错!", "URL出错!", "URL出错!", "URL格式错误！"}));
    EXPECT_EQ(GetFromWeb("https://127.0.0.1/a.txt", "", 0, nullptr, 1), "");
    EXPECT_EQ(boxes.texts.size(), 4u);  // no box unless asked

    EXPECT_EQ(GetFromWeb(http.url("/moved"), "", 0, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb(http.url("/nolength"), "", 0, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb(http.url("/huge"), "", 0, nullptr, 1), "");
    EXPECT_EQ(GetFromWeb(http.url("/zero"), "", 0, nullptr, 1), "ab");
    const auto requests = http.requests();
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[3], "GET /nolength");  // the redirect was not followed
}

TEST_F(WebFetch, FileTextAndProgress)
{
    const std::string file = kx::GetProgramFolder() + "fetched.txt";
    EXPECT_EQ(GetFromWeb(http.url("/longer"), file, 0, nullptr, 1), "abcd");
    std::string bytes;
    ASSERT_TRUE(kx::ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "abcdefgh");  // the whole body reaches the file

    ProgressWnd window;
    ASSERT_TRUE(window.CreateAt(CRect(0, 0, 10, 10), nullptr));
    EXPECT_EQ(GetFromWeb(http.url("/big.txt"), file, 0, window.m_hWnd, 0), "1");
    ASSERT_TRUE(kx::ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, big);
    ASSERT_GE(window.progress.size(), 4u);  // before the first read, then per chunk of at most 1023
    EXPECT_EQ(window.progress.front(), std::make_pair(2500, 0));
    EXPECT_EQ(window.progress.back(), std::make_pair(2500, 2500));
    for (size_t i = 1; i < window.progress.size(); ++i)
        EXPECT_LE(window.progress[i].second - window.progress[i - 1].second, 1023);
    window.DestroyWindow();
    kx::DeleteFilePath(file);
}

TEST_F(WebFetch, RunsOnAWorkerThread)
{
    std::string text;
    std::thread worker([&] { text = GetFromWeb(http.url("/a.txt"), "", 0, nullptr, 1); });
    worker.join();
    EXPECT_EQ(text, "资讯正文");
}

}  // namespace
