// A new user's first minutes through the real program: the start page after
// the login shows the server's first market, Enter on a row opens that
// security's minute chart, F5 switches to its K-line chart, Esc steps back
// to the table. Keys go to the windows as the user's keys do; what the user sees
// is read from the pages and saved as pictures.
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageInfo.h>

#include <DefaultSettings.h>
#include <KxGridTable.h>
#include <KxView.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Input.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = GetActiveChildFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* TableOf(CViewCutPage* page)
{
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

std::string StockText(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

// A click with the left button at a point of the window.
void Click(CWnd* window, const RECT& at)
{
    const LPARAM point = MAKELPARAM((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
    window->SendMessage(WM_LBUTTONUP, 0, point);
}

// The key as the user types it: down to the focused window.
void Press(CWnd* window, UINT key)
{
    window->SendMessage(WM_KEYDOWN, key, 1);
    window->SendMessage(WM_KEYUP, key, 0xC0000001);
}

int PageKind(CViewCutPage* page) { return page ? page->GetPageKind(nullptr) : -1; }

TEST(FirstJourney, StartPageEnterF5AndEscape)
{
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001", "600004"},
                                             {"浦发银行", "邯郸钢铁", "白云机场"}, 1000},
                                            {"深圳", 0x1200, "深证A股", 0x1201, {"000001"}, {"平安银行"}, 1000}}));
        while (!done && !c.raw().peerClosed())
            c.readFrame(50ms);
    });
    struct StopServer {
        std::atomic<bool>& done;
        ~StopServer() { done = true; }
    } stopServer{done};
    ASSERT_TRUE(kxtest::WriteSingleQuoteServerSettings(server.port()));
    ProgramSiteRecord() = SiteCommonRecord{};
    ResetClientStartupForTests();
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDCANCEL; });

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();

    // The start page, logged in, shows the first market the server announced.
    CKxGridTable* grid = nullptr;
    const auto tableShowsRows = [&] {
        grid = TableOf(ActiveCutPage());
        return grid && grid->GetRowCount() > grid->GetFixedRowCount() &&
               StockText(grid->GetRowStock(grid->GetFixedRowCount())) == "600000";
    };
    ASSERT_TRUE(KxPumpMessagesUntil(tableShowsRows, 20000));
    CKxChildFrame* start = GetActiveChildFrame(nullptr);
    EXPECT_EQ(start->GetPageType(), kPageTypeReport);
    EXPECT_EQ(grid->GetRowCount() - grid->GetFixedRowCount(), 3);
    kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "journey-1-start-page.png");

    // Enter on the first row: the minute chart of that security.
    RECT firstRow{};
    ASSERT_TRUE(grid->GetCellRect(grid->GetFixedRowCount(), 1, &firstRow));
    Click(grid, firstRow);
    Press(grid, VK_RETURN);
    const auto chartOf600000 = [&] {
        CViewCutPage* page = ActiveCutPage();
        return GetActiveChildFrame(nullptr) != start && page && StockText(page->GetCurrentStock()) == "600000";
    };
    ASSERT_TRUE(KxPumpMessagesUntil(chartOf600000, 10000));
    CViewCutPage* chart = ActiveCutPage();
    EXPECT_EQ(PageKind(chart), 3) << "a minute chart";
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "journey-2-minute.png");

    // F5: the K-line chart of the same security.
    Press(chart, VK_F5);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return PageKind(ActiveCutPage()) == 4; }, 5000))
        << "page kind " << PageKind(ActiveCutPage());
    EXPECT_EQ(StockText(ActiveCutPage()->GetCurrentStock()), "600000");
    KxPumpMessagesFor(300);
    kxshelltest::SaveWindowPicture(program.Main()->m_hWnd, "journey-3-kline.png");

    // Esc steps back until the table is in front again.
    for (int presses = 0; presses < 3 && GetActiveChildFrame(nullptr) != start; ++presses) {
        Press(ActiveCutPage(), VK_ESCAPE);
        KxPumpMessagesFor(100);
    }
    EXPECT_EQ(GetActiveChildFrame(nullptr), start);

    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
}

}  // namespace
