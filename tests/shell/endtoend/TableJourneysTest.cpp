// The quote tables of the running program against the synthetic market:
// each way of opening a report row shows that row's security, and the
// right-hand panel of a chart page follows the securities the user steps
// through. Keys and clicks go to the windows as the user's do.
#include "JourneyInput.h"
#include "JourneySite.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>
#include <PageInfo.h>

#include <KxGridTable.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kxshelltest::ActiveCutPage;
using kxshelltest::Click;
using kxshelltest::Press;
using kxshelltest::TableOf;

std::string StockText(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

// The start page's table once it lists securities, else null.
CKxGridTable* StartTable()
{
    CKxGridTable* grid = TableOf(ActiveCutPage());
    const bool rows = grid && grid->GetRowCount() > grid->GetFixedRowCount() + 3 &&
                      grid->GetRowStock(grid->GetFixedRowCount()) != nullptr;
    return rows ? grid : nullptr;
}

// The program logged in to the synthetic market, its start page listing
// the first market; the journey runs on it, then the program closes.
void RunOnStartPage(const std::function<void(CKxChildFrame& start, CKxGridTable& table)>& journey)
{
    kxshelltest::ProgramFolderReset reset;
    kxshelltest::JourneySite site;
    ASSERT_TRUE(site.Ready());
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDCANCEL; });
    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    ASSERT_TRUE(KxPumpMessagesUntil([] { return StartTable() != nullptr; }, 20000));
    journey(*GetActiveChildFrame(nullptr), *StartTable());
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
}

// Esc until the start page is in front again.
void BackTo(CKxChildFrame& start)
{
    for (int presses = 0; presses < 5 && GetActiveChildFrame(nullptr) != &start; ++presses) {
        Press(ActiveCutPage(), VK_ESCAPE);
        KxPumpMessagesFor(100);
    }
}

bool ShowsChartOf(CKxChildFrame& start, const std::string& code)
{
    CViewCutPage* page = ActiveCutPage();
    return GetActiveChildFrame(nullptr) != &start && page && StockText(page->GetCurrentStock()) == code;
}

TEST(TableJourney, EnterF5AndADoubleClickOnAReportRowOpenItsSecurity)
{
    RunOnStartPage([](CKxChildFrame& start, CKxGridTable& table) {
        const int first = table.GetFixedRowCount();
        struct Case {
            const char* how;
            int row;
            std::function<void(CKxGridTable&, const RECT&)> open;
        };
        const Case cases[] = {
            {"Enter", first + 1, [](CKxGridTable& grid, const RECT&) { Press(&grid, VK_RETURN); }},
            {"F5", first + 2, [](CKxGridTable& grid, const RECT&) { Press(&grid, VK_F5); }},
            {"double click", first + 3,
             [](CKxGridTable& grid, const RECT& cell) {
                 const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
                 grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, point);
                 grid.SendMessage(WM_LBUTTONUP, 0, point);
             }},
        };
        for (const Case& each : cases) {
            CKxGridTable* grid = TableOf(ActiveCutPage());
            ASSERT_NE(grid, nullptr) << each.how;
            RECT cell{};
            ASSERT_TRUE(grid->GetCellRect(each.row, 1, &cell));
            Click(grid, cell);
            const std::string code = StockText(grid->GetRowStock(each.row));
            ASSERT_FALSE(code.empty());
            each.open(*grid, cell);
            EXPECT_TRUE(KxPumpMessagesUntil([&] { return ShowsChartOf(start, code); }, 10000))
                << each.how << " did not open " << code;
            BackTo(start);
            ASSERT_EQ(GetActiveChildFrame(nullptr), &start) << "after " << each.how;
        }
    });
}

}  // namespace
