// The page frame's commands after a login to the loopback quote server: the
// market sub-menu filled from the server's markets, a menu of main commands
// with its states, and the password request reaching the server through the
// real communication library.
#include "ShellTestSupport.h"

#include <FrameTestSupport.h>
#include <KxChildFrame.h>
#include <MainCommands.h>
#include <ShellIds.h>

#include <CommConnection.h>
#include <CommDataManager.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/CmdUI.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <QMenu>
#include <Qt>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>

using namespace std::chrono_literals;

namespace {

// Shows the menu at the main window's top left, saves its picture and closes it; the texts shown.
std::vector<kxframetest::ShownItem> PictureOfMenu(CMenu& menu, CWnd* owner, const std::string& file)
{
    // The callback is set before TrackPopupMenu because that call does not return while the popup
    // is open. Everything needed from the popup is therefore read inside the callback, and Escape
    // then lets the call return.
    std::vector<kxframetest::ShownItem> shown;
    kxframetest::WhenPopupOpens([&](QMenu* popup) {
        shown = kxframetest::ShownItems(popup);
        kxshelltest::SaveWindowPicture(AfxGetMainWnd()->m_hWnd, file, popup);
        kxframetest::PressMenuKeys({Qt::Key_Escape});
    });
    // TrackPopupMenu takes screen coordinates, which GetWindowRect supplies; the menu opens 40
    // right of and 60 below the owner's corner.
    RECT rect{};
    owner->GetWindowRect(&rect);
    menu.TrackPopupMenu(TPM_LEFTALIGN, rect.left + 40, rect.top + 60, owner);
    KxPumpMessagesFor(50);
    return shown;
}

TEST(MainCommandsEndToEnd, MenusShowTheServersMarketsAndThePasswordRequestReachesTheServer)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    std::mutex lock;
    std::vector<std::string> frames;
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001"}, {}, 1000},
                                            {"深圳", 0x1200, "深证A股", 0x1201, {"000001"}, {}, 1000}}));
        while (!done && !c.raw().peerClosed())
            if (auto frame = c.readFrame(50ms)) {
                std::lock_guard<std::mutex> guard(lock);
                // Frames are expanded before they are stored, so the later search can read the
                // type and fields at fixed offsets.
                frames.push_back(kxtest::QuoteExpanded(*frame));
            }
    });
    struct StopServer {
        std::atomic<bool>& done;
        ~StopServer() { done = true; }
    } stopServer{done};  // an early return must not leave the server's script waiting
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    CKxChildFrame* page = ActiveKxFrame(nullptr);
    ASSERT_NE(page, nullptr);
    const StockCode shenzhen{0x1201, {'0', '0', '0', '0', '0', '1'}};
    // 000001 is the last code of the initialisation answer, in its second market; the market menu
    // below needs both markets.
    const auto loaded = [&] { return GetStock(&shenzhen, false) != nullptr; };
    ASSERT_TRUE(KxPumpMessagesUntil(loaded, 20000));

    // "沪深分类" holds the server's sub-markets, a separator between the markets.
    CMenu markets;
    markets.CreatePopupMenu();
    // This single item is a placeholder: the update through the page puts the sub-markets in its
    // place, taking the count from 1 to 3.
    markets.AppendMenu(MF_STRING, 28763, "沪深分类");
    CCmdUI fill;
    fill.m_nID = 28763;
    fill.m_pMenu = &markets;
    // m_pMenu gives the handler the menu to change. FALSE keeps the item from being disabled when
    // no handler takes the command.
    fill.DoUpdate(page, FALSE);
    const auto marketItems = PictureOfMenu(markets, program.Main(), "market-menu.png");
    EXPECT_EQ(markets.GetMenuItemCount(), 3u) << "two sub-markets and a separator";
    ASSERT_EQ(marketItems.size(), 2u);
    // The u8 prefix fixes the expected bytes as UTF-8 whatever encoding the compiler uses for
    // plain literals; the cast is needed where such literals are char8_t.
    EXPECT_EQ(marketItems[0].text, reinterpret_cast<const char*>(u8"上证A股"));
    EXPECT_EQ(marketItems[1].text, reinterpret_cast<const char*>(u8"深证A股"));

    // A menu of main commands with the states the frame gives them.
    SetExRightsMode(ExRightsMode::Forward);
    CMenu commands;
    commands.CreatePopupMenu();
    commands.AppendMenu(MF_STRING, 30135, "前复权");
    commands.AppendMenu(MF_STRING, 30136, "后复权");
    commands.AppendMenu(MF_STRING, 30011, "十字光标");
    commands.AppendMenu(MF_STRING, 30206, "全屏显示");
    commands.AppendMenu(MF_STRING, 30006, "主工具条(&T)");
    // The update both sets the check marks and rewrites texts: 全屏显示 was appended without its key
    // and is expected with a tab and ALT+ENTER.
    KxUpdateMenuCmdUI(&commands, page, FALSE);
    const auto commandItems = PictureOfMenu(commands, program.Main(), "main-commands-menu.png");
    ASSERT_EQ(commandItems.size(), 5u);
    EXPECT_FALSE(commandItems[1].checked);
    EXPECT_EQ(commandItems[3].text, reinterpret_cast<const char*>(u8"全屏显示\tALT+ENTER"));
    EXPECT_TRUE(commandItems[4].checked) << "the main tool bar shows";
    // The mode outlives the menu, so the Forward set above is changed back to None.
    SetExRightsMode(ExRightsMode::None);

    // The password request travels as the frame built it.
    CurrentMainCommandSeams().runChangePassword = [](const std::string&, uint8_t* block) {
        std::memcpy(block, "tester", 6);
        std::memcpy(block + 64, "old-secret", 10);
        std::memcpy(block + 128, "new-secret", 10);
        return IDOK;
    };
    page->SendMessage(WM_COMMAND, 30267);
    std::string request;
    // The script adds frames while the test pumps messages, so the search takes the same lock. It
    // accepts 228 bytes or more, and the exact length is asserted afterwards, so a longer request
    // fails there with its size shown.
    const auto received = [&] {
        std::lock_guard<std::mutex> guard(lock);
        for (const std::string& frame : frames)
            if (frame.size() >= 228 && kx::ReadAt<uint16_t>(frame.data(), 0) == 0x010C)
                request = frame;
        return !request.empty();
    };
    EXPECT_TRUE(KxPumpMessagesUntil(received, 10000));
    ASSERT_EQ(request.size(), 228u);
    // The block follows a 20-byte head, so the name is at 20 and the new password at 20 + 128 =
    // 148.
    EXPECT_EQ(kx::ReadAt<uint16_t>(request.data(), 16), 25);
    EXPECT_EQ(request.substr(20, 6), "tester");
    EXPECT_EQ(request.substr(20 + 128, 10), "new-secret");
    // A default-constructed set of seams removes the lambda, which would otherwise answer later
    // password commands in this process.
    CurrentMainCommandSeams() = MainCommandSeams();

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
    kx::RemoveFolderTree(GetSysPath(SysPathSetting));
}

}  // namespace
