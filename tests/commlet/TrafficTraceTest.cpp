#include "SessionFixture.h"

#include "CommletApp.h"

#include <kxplat/File.h>
#include <kxplat/Profile.h>

#include <cstdio>
#include <sys/stat.h>

using namespace commtest;
using commlet::CommManager;

namespace {

// Turns the trace on in the library's settings for the sessions made meanwhile.
class TraceSettings {
public:
    TraceSettings(const std::string& file, int traceSwitch) : m_settings(commlet::CommletApp().GetProfileFileName())
    {
        WritePrivateProfileString("行情站点信息", "写通信", std::to_string(traceSwitch).c_str(), m_settings.c_str());
        WritePrivateProfileString("行情站点信息", "写通信文件", file.c_str(), m_settings.c_str());
    }
    ~TraceSettings()
    {
        WritePrivateProfileString("行情站点信息", "写通信", nullptr, m_settings.c_str());
        WritePrivateProfileString("行情站点信息", "写通信文件", nullptr, m_settings.c_str());
    }

private:
    std::string m_settings;
};

} // namespace

TEST_F(SessionTest, TraceShowsLoginPacketsByTheirHeadOnly)
{
    const std::string path = ::testing::TempDir() + "commlet_trace.dat";
    std::remove(path.c_str());
    TraceSettings settings(path, 1);
    kxtest::QuoteServer server([](kxtest::QuoteConnection& c) {
        c.readLogin(5s);
        c.answerLogin();
        c.readFrame(5s);
        c.sendFrame("pong");
        c.raw().waitForPeerClose(5s);
    });
    const uint32_t handle = Open(server, kGivenLogin);
    ASSERT_TRUE(WaitLoggedIn(handle));
    ASSERT_EQ(Send(handle, "request-bytes-of-twenty"), 1);
    ASSERT_TRUE(owner.WaitForCount(kNotifyReceived, kEventComplete, 1));
    CommManager().DeleteSession(handle);  // closes the trace file

    const std::string trace = commtest::ReadWholeFile(path);
    const std::string end(8, '\xFF');
    // Login record: 8-byte head + 148 bytes, shown without a byte.
    const size_t loginEnd = trace.find(" : 156 :" + end);
    ASSERT_EQ(trace.compare(0, 3, "S: "), 0);
    ASSERT_NE(loginEnd, std::string::npos);
    EXPECT_EQ(trace.find("secret"), std::string::npos);
    EXPECT_EQ(trace.find("0F651E4C"), std::string::npos);
    // Other packets show their first 13 bytes, sent ones with their frame head.
    EXPECT_NE(trace.find(" : 31 :" + std::string("2010") + kxtest::QuoteInt32(23) + "reque" + end), std::string::npos);
    EXPECT_NE(trace.find("R: "), std::string::npos);
    EXPECT_NE(trace.find(" : 4 :pong" + end), std::string::npos);

    struct stat status{};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}
