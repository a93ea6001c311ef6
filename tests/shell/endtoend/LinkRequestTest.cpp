// A text link of the information tree end to end: the page is asked to show
// the text, and the information request for the item reaches the loopback
// quote server through the real communication library.
#include "ShellTestSupport.h"

#include <ConfiguredLinks.h>
#include <KxChildFrame.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <CompressedPacket.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace std::chrono_literals;

namespace {

TEST(LinkRequest, ATextLinkAsksTheQuoteServerForItsItem)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<std::string> frames;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The 50 ms read limit returns control to the loop while the client is silent, so the
        // connection stays served and a change of done is still noticed between frames.
        while (!done && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms)) {
                std::lock_guard<std::mutex> guard(lock);
                frames.push_back(*frame);
            }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    const auto loggedIn = [] {
        CCommConnection* quote = GetCommDataManager().GetConnection(1);
        return quote && IsLiveConnection(quote);
    };
    // GetConnection(1) may give null while the client is still connecting, so the condition tests
    // the pointer before asking whether the connection is live. The link is opened only after
    // this, as its request needs a logged-in connection.
    ASSERT_TRUE(KxPumpMessagesUntil(loggedIn, 20000));

    const std::string tree = GetSysPath(SysPathSetting) + "InfoTree.ini";
    WritePrivateProfileString("券商资讯", "公司新闻", "news\\today.txt;txt", tree.c_str());
    OpenConfiguredLink(page, "news\\today.txt;txt", "公司新闻", "券商资讯");
    const auto askedForItem = [&] {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& received : frames) {
            std::vector<uint8_t> expanded;
            const auto* bytes = reinterpret_cast<const uint8_t*>(received.data());
            // The script stores frames just as they arrive, so a packed one is expanded here
            // before it is searched. When the expansion returns false, the received bytes are
            // searched as they are.
            const std::string frame = ExpandCompressedPacket(bytes, received.size(), expanded)
                                          ? std::string(expanded.begin(), expanded.end())
                                          : received;
            // The length is tested first because the type is read from the first two bytes. Frames
            // of other kinds also collect in the list, so both the type and the item's name must
            // match.
            if (frame.size() >= 2 && kx::ReadAt<uint16_t>(frame.data(), 0) == 0x0502 &&
                frame.find("news\\today.txt") != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(askedForItem, 10000));

    // The script's loop is released before the program is told to close. WM_CLOSE is posted, not
    // sent, so that Run() takes it from the queue and ends with 0; the folders go only after that.
    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
