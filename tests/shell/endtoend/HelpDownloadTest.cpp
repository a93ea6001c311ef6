// The help command end to end: a missing help file, answered Yes while
// logged in, asks the loopback quote server for it through the real
// communication library.
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <SessionServices.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WaitProgressDlg.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// The packet a frame carries, expanded when it came compressed (0x8001 head).
std::string Expanded(const std::string& frame)
{
    // A frame shorter than the 12-byte head, or with another first word, is returned as it came,
    // so the caller can test plain and compressed packets alike.
    if (frame.size() < 12 || kx::ReadAt<uint16_t>(frame.data(), 0) != 0x8001)
        return frame;
    const int32_t original = kx::ReadAt<int32_t>(frame.data(), 8);
    // The length is read from the frame, so it is bounded before it sizes a buffer: zero, negative
    // or above 1048576 gives an empty string, which the caller's size test then rejects.
    if (original <= 0 || original > 1 << 20)
        return {};
    std::string expanded(size_t(original), '\0');
    // Goes in as the buffer's capacity and comes back as the number of bytes written, which the
    // resize below trims to.
    uLongf length = uLongf(original);
    if (uncompress(reinterpret_cast<Bytef*>(expanded.data()), &length,
                   reinterpret_cast<const Bytef*>(frame.data() + 12), uLong(frame.size() - 12)) != Z_OK)
        return {};
    expanded.resize(length);
    return expanded;
}

TEST(HelpDownload, AMissingHelpFileIsAskedOfTheQuoteServer)
{
    ReleaseAllMarkets();
    // These three are declared before the server because its script holds references to them:
    // locals are destroyed in reverse order, so the server goes first.
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<std::string> frames;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The short read wait brings the loop back to check for the end of the test even when no
        // frame arrives.
        while (!done && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms)) {
                std::lock_guard<std::mutex> guard(lock);
                frames.push_back(*frame);
            }
    });
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    std::vector<std::string> boxes;
    // Installed before the program starts, so a message box during startup would also land in
    // boxes and fail the exact comparison below.
    KxCommonDialogHookScope answers([&boxes](KxCommonDialogRequest& request) {
        if (request.kind == KxCommonDialogKind::MessageBox)
            boxes.push_back(request.text);
        return IDYES;
    });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    const auto loggedIn = [] {
        CCommConnection* quote = GetCommDataManager().GetConnection(1);
        return quote && IsLiveConnection(quote);
    };
    ASSERT_TRUE(KxPumpMessagesUntil(loggedIn, 20000));

    kx::DeleteFilePath(GetSysPath(SysPathSetting) + "help.chm");
    page->SendMessage(WM_COMMAND, 30658);
    const auto askedForHelp = [&] {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& packet : frames) {
            const std::string frame = Expanded(packet);
            // The size test comes first and keeps both reads in range. The name is compared over 9
            // bytes, 228 to 236: eight characters and the closing zero, so a longer name that
            // merely starts with help.chm does not match.
            if (frame.size() >= 436 && kx::ReadAt<uint16_t>(frame.data(), 0) == 0x0505 &&
                frame.compare(228, 9, std::string("help.chm") + '\0') == 0)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(KxPumpMessagesUntil(askedForHelp, 10000));
    EXPECT_EQ(boxes, std::vector<std::string>{"帮助文件不存在，是否下载？"});
    CWaitProgressDlg* progress = FileDownloadProgressDialog();
    ASSERT_TRUE(IsWaitDialogOpen(progress)) << "the download shows no wait dialog";
    std::string status;
    progress->m_status.GetWindowText(status);
    EXPECT_EQ(status, "正在下载帮助，正常情况下请别退出...");
    EXPECT_EQ(progress->m_nStopMode, kStopLongJob);

    done = true;
    // Posted rather than sent, so the close is handled inside the message loop that Run starts
    // next.
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    EXPECT_EQ(FileDownloadProgressDialog(), nullptr) << "the dialog went with its window and cleared its slot";
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
