// The add-account form end to end: the record its submission makes reaches
// the loopback quote server through the page frame and the real
// communication library.
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <KxHtmlDlg.h>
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

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "HtmlTestSupport.h"

using namespace std::chrono_literals;

namespace {

// Looks at INPUT elements only and returns null when none has the name; the test dereferences the
// result directly.
kx::html::Node* FieldByName(kx::html::Document& document, const std::string& name)
{
    for (kx::html::Node* field : document.GetElementsByTagName("INPUT"))
        if (field->GetAttribute("name") == name)
            return field;
    return nullptr;
}

TEST(AddAccountEndToEnd, TheRecordReachesTheServer)
{
    // The market, site and client startup state is shared by the whole process. It is reset, and
    // the settings are pointed at the loopback server's port, before the program starts and reads
    // them.
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<std::string> frames;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        // The short 50 ms read lets the loop notice done soon even when no frame arrives. The
        // frames are also read by the test body, hence the lock.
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
    // The program gets three seconds to log in by itself; only then is the connect command sent,
    // and the longer wait covers either way.
    if (!KxPumpMessagesUntil(loggedIn, 3000))
        page->SendMessage(WM_COMMAND, ID_CONNECT_SERVER);
    ASSERT_TRUE(KxPumpMessagesUntil(loggedIn, 20000));

    ASSERT_NE(ShowHtmlDlg(SW_SHOW), nullptr);
    CKxHtmlView* view = GetHtmlDlg()->GetView();
    ASSERT_TRUE(kxtest::WaitForPage(*view));
    kx::html::Document* form = view->GetHtmlDocument();
    view->SetFieldValue(*FieldByName(*form, "user"), "a");
    view->SetFieldValue(*FieldByName(*form, "password"), "b");
    view->ClickElement(*form->GetElementById("add"));

    std::string record;
    // Called repeatedly while messages are pumped. Each call scans all frames so far under the
    // lock, since other traffic can arrive before or after the record.
    const auto received = [&] {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& frame : frames) {
            std::vector<uint8_t> expanded;
            const auto* bytes = reinterpret_cast<const uint8_t*>(frame.data());
            // A frame may come compressed or plain. If it does not expand, its own bytes are taken
            // as the packet.
            const std::string packet = ExpandCompressedPacket(bytes, frame.size(), expanded)
                                           ? std::string(expanded.begin(), expanded.end())
                                           : frame;
            // The size test comes first because reading the 16-bit number needs two bytes.
            if (packet.size() >= 2 && kx::ReadAt<uint16_t>(packet.data(), 0) == 0x0B30)
                record = packet;
        }
        return !record.empty();
    };
    ASSERT_TRUE(KxPumpMessagesUntil(received, 10000));
    // The record contains zero bytes, but the string keeps its full length of 190; c_str() plus an
    // offset then reads the single texts up to their own zeros.
    ASSERT_EQ(record.size(), 190u);
    EXPECT_EQ(record[18], 1);
    EXPECT_STREQ(record.c_str() + 23, "a");
    EXPECT_STREQ(record.c_str() + 39, "b");
    EXPECT_EQ(record[56], 1);
    EXPECT_EQ(record[57], 5);

    GetHtmlDlg()->DestroyWindow();
    // Set before the program closes, so the server's handler can leave its loop even if the
    // connection is still open.
    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    program.App().Run();  // the close ends the program's loop
    // Removes the folders this run leaves behind, so the loopback settings do not carry over to
    // later tests.
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
