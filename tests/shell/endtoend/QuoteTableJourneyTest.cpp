// The report table of the running program against a loopback quote server:
// a security removed from the user's own block and a row moved in it are in
// the block file, and the next start of the program shows the block so; F1
// on a row opens its trade detail. Each run closes with the page requests
// still waiting, as a user's quick exit does.
#include "JourneyInput.h"
#include "ShellTestSupport.h"

#include <KxChildFrame.h>
#include <MainFrame.h>

#include <BlockLists.h>
#include <DefaultSettings.h>
#include <KxGridTable.h>
#include <PublicData.h>
#include <QuoteServer.h>
#include <QuoteSiteFixture.h>
#include <StockManager.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace std::chrono_literals;

namespace {

using kxshelltest::ActiveCutPage;
using kxshelltest::Press;
using kxshelltest::TableOf;

constexpr UINT kRemoveFromBlockCommand = 30254;

CKxGridTable* ActiveGrid() { return TableOf(ActiveCutPage()); }

std::vector<std::string> RowCodes(CKxGridTable* grid)
{
    std::vector<std::string> codes;
    for (int row = grid ? grid->GetFixedRowCount() : 0; grid && row < grid->GetRowCount(); ++row)
        if (const StockCodeInfo* stock = grid->GetRowStock(row))
            codes.push_back(stock->code.GetCodeString());
    return codes;
}

std::vector<std::string> OwnBlockFile()
{
    std::vector<StockCodeInfo*> stocks;
    GetPublicData()->LoadBlockFile(&stocks, kOwnBlockName, false, nullptr, nullptr, nullptr);
    std::vector<std::string> codes;
    for (const StockCodeInfo* stock : stocks)
        codes.push_back(stock->code.GetCodeString());
    return codes;
}

// One run of the program logged in to a server of four Shanghai stocks;
// the journey runs once the start page lists them.
void RunProgram(const std::function<void(CMainFrame&)>& journey)
{
    ReleaseAllMarkets();
    std::atomic<bool> done{false};
    kxtest::QuoteServer server([&](kxtest::QuoteConnection& c) {
        c.readLogin(10s);
        c.answerLogin(kxtest::QuoteHeartbeatAnswer());
        c.sendFrame(kxtest::InitAnswer({{"上海", 0x1100, "上证A股", 0x1101, {"600000", "600001", "600004", "600007"},
                                             {"蒲帆银行", "邯郸钢铁", "碧源机场", "中国国贸"}, 1000}}));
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

    kxshelltest::ProgramUnderTest program;
    ASSERT_NE(program.Main(), nullptr);
    OpenStartPage();
    ASSERT_TRUE(KxPumpMessagesUntil([] { return RowCodes(ActiveGrid()).size() == 4; }, 20000));
    journey(*program.Main());
    done = true;
    program.Main()->PostMessage(WM_CLOSE);
    EXPECT_EQ(program.App().Run(), 0);
}

// F6 on the report shows the own block; true once its rows are the expected ones.
bool ShowOwnBlock(const std::vector<std::string>& expected)
{
    Press(ActiveGrid(), VK_F6);
    return KxPumpMessagesUntil([&] { return RowCodes(ActiveGrid()) == expected; }, 5000);
}

TEST(QuoteTableJourney, BlockEditsSurviveARestart)
{
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDCANCEL; });

    RunProgram([](CMainFrame&) {
        // The user's own block, as adding to it left it.
        std::vector<StockCodeInfo*> members;
        for (const char* code : {"600000", "600001", "600004", "600007"}) {
            const StockCode wanted{0x1101, {}};
            StockCode named = wanted;
            memcpy(named.code, code, 6);
            members.push_back(GetStock(&named, false));
        }
        ASSERT_EQ(GetPublicData()->SaveBlock(kOwnBlockName, kCreateBlock, nullptr, nullptr, "", 0), 1);
        ASSERT_EQ(GetPublicData()->SaveBlock(kOwnBlockName, kSaveStockList, nullptr, &members, "", 0), 4);
        ASSERT_TRUE(ShowOwnBlock({"600000", "600001", "600004", "600007"}));

        // "从板块中删除" on the second row.
        CKxGridTable* grid = ActiveGrid();
        grid->SetFocusCell(grid->GetFixedRowCount() + 1, grid->GetFixedColumnCount());
        GetActiveChildFrame(nullptr)->SendMessage(WM_COMMAND, kRemoveFromBlockCommand);
        EXPECT_EQ(RowCodes(grid), (std::vector<std::string>{"600000", "600004", "600007"}));
        EXPECT_EQ(OwnBlockFile(), (std::vector<std::string>{"600000", "600004", "600007"}));

        // The last row dragged to the top.
        const int first = grid->GetFixedRowCount();
        ASSERT_TRUE(grid->MoveRow(first + 2, first));
        EXPECT_EQ(OwnBlockFile(), (std::vector<std::string>{"600007", "600000", "600004"}));
    });

    RunProgram([](CMainFrame&) {
        EXPECT_TRUE(ShowOwnBlock({"600007", "600000", "600004"})) << "the own block after the restart";
        GetPublicData()->SaveBlock(kOwnBlockName, kCreateBlock, nullptr, nullptr, "", 0);
    });
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
}

// F1 on a report row: the trade detail of the row's security on the detail page.
TEST(QuoteTableJourney, F1OnAReportRowShowsTheRowsTradeDetail)
{
    kxshelltest::ProgramFolderReset reset;
    ASSERT_TRUE(InstallDefaultSettings(kx::GetProgramFolder()));
    KxCommonDialogHookScope answers([](KxCommonDialogRequest&) { return IDCANCEL; });
    RunProgram([](CMainFrame&) {
        CKxChildFrame* report = ActiveKxFrame(nullptr);
        CKxGridTable* grid = ActiveGrid();
        grid->SetFocusCell(grid->GetFixedRowCount() + 2, grid->GetFixedColumnCount());
        Press(grid, VK_F1);
        CKxChildFrame* detail = ActiveKxFrame(nullptr);
        ASSERT_NE(detail, report) << "F1 opened no page";
        EXPECT_EQ(detail->GetPageType(), 26023);
        ASSERT_NE(ActiveCutPage(), nullptr);
        EXPECT_EQ(ActiveCutPage()->GetPageItem()->code.GetCodeString(), "600004");
    });
    kx::RemoveFolderTree(GetSysPath(SysPathInitDat));
}

}  // namespace
