// The background calculations through the program's own start-up against
// the synthetic market: what a user starts from the menus, computed by the
// program's calculation worker, with nothing of the program replaced.
#include "MarketProgram.h"

#include <KxChildFrame.h>

#include <BlockLists.h>
#include <SharedObjects.h>
#include <KxGridTable.h>
#include <SysPath.h>
#include <TableBaseWnd.h>
#include <ViewCutPage.h>

#include <kxplat/CommonDialog.h>
#include <kxplat/FileSystem.h>
#include <kxplat/MessageLoop.h>
#include <kxplat/Profile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace calculationjourney {

CViewCutPage* ActiveCutPage()
{
    CKxChildFrame* frame = ActiveKxFrame(nullptr);
    return frame ? dynamic_cast<CViewCutPage*>(frame->GetCurrentCutPage()) : nullptr;
}

CKxGridTable* ActiveTable()
{
    CViewCutPage* page = ActiveCutPage();
    auto* table = page ? dynamic_cast<CTableBaseWnd*>(page->GetTableWindow()) : nullptr;
    return table ? table->GetGrid() : nullptr;
}

class CalculationJourney : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in"; }

    // The menu command as the user chooses it from the main window's menu bar.
    void Choose(UINT command) { program.Program().Main()->SendMessage(WM_COMMAND, command); }

    kxshelltest::MarketProgram program;
    std::vector<std::string> boxes;
    KxCommonDialogHookScope boxHook{[this](KxCommonDialogRequest& box) {
        boxes.push_back(box.text);
        return IDOK;
    }};
};

// The column of the table whose title is the text; -1 when none.
int ColumnTitled(CKxGridTable& grid, const std::string& title)
{
    for (int column = 0; column < grid.GetColumnCount(); ++column)
        if (grid.GetItemText(0, column) == title)
            return column;
    return -1;
}

// What the report must show of a block: its member count and, when a member
// rose, the name of the one that rose most since the previous close. The
// statistics find a member's close by its code text alone, so a block with
// a member whose code text another security shares has no sure leader.
struct BlockExpectation {
    size_t members = 0;
    bool leaderKnown = true;
    std::string leader;
};

// Each market block's expectation, by block name.
std::map<std::string, BlockExpectation> ExpectedRows(const kxtest::SyntheticMarket& market)
{
    std::map<std::string, int> codeTexts;
    for (const kxtest::SyntheticSecurity& security : market.Securities())
        ++codeTexts[security.code.GetCodeString()];
    std::map<std::string, BlockExpectation> rows;
    for (const kxtest::SyntheticBlock& block : market.Blocks()) {
        BlockExpectation& expected = rows[block.name];
        expected.members = block.members.size();
        double best = 0;
        for (const uint32_t member : block.members) {
            const kxtest::SyntheticSecurity& security = market.Securities()[member];
            expected.leaderKnown = expected.leaderKnown && codeTexts[security.code.GetCodeString()] == 1;
            const double change =
                double(market.QuoteAt(security, kxtest::kTradingMinutes).now) / security.prevClose - 1.0;
            if (change > best) {
                best = change;
                expected.leader = security.name;
            }
        }
    }
    return rows;
}

// The hot-block report from its menu, the market's blocks defined as hot
// blocks by an earlier block download: the server's quotes of the members
// reach the worker, whose rows fill the report, and the results are kept.
TEST_F(CalculationJourney, TheHotBlockReportFillsFromTheWorker)
{
    // The program's formula engine asks the program's tables: a share's
    // price unit (thousandths), and for no share the unit 1.
    const auto& securities = program.Market().Securities();
    const StockCode share = std::find_if(securities.begin(), securities.end(), [](const auto& security) {
                                return security.kind == kxtest::SecurityKind::AShare;
                            })->code;
    EXPECT_EQ(SendCompileData(0x10002, reinterpret_cast<LPARAM>(&share)), 1000);
    EXPECT_EQ(SendCompileData(0x10002, 0), 1);

    const std::string hotBlocks = GetHotBlockDefPath();
    for (const kxtest::SyntheticBlock& block : program.Market().Blocks())
        ASSERT_TRUE(WritePrivateProfileString("热门板块定义", block.name.c_str(), "", hotBlocks.c_str()));
    const std::string results = GetSysPath(SysPathSetting) + "BlockReport.dat";
    kx::DeleteFilePath(results);

    Choose(30106);
    CKxGridTable* grid = nullptr;
    ASSERT_TRUE(KxPumpMessagesUntil(
        [&] {
            grid = ActiveTable();
            return grid && kx::FileExists(results);
        },
        60000))
        << "the worker's end never came" << (boxes.empty() ? "" : ": " + boxes.front());
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    const int name = ColumnTitled(*grid, "名称"), leader = ColumnTitled(*grid, "领涨股票"),
              count = ColumnTitled(*grid, "股票数"), change = ColumnTitled(*grid, "涨幅(%)");
    ASSERT_TRUE(name >= 0 && leader >= 0 && count >= 0 && change >= 0);

    // The rows the report shows: market blocks, each once, with the values
    // the worker computed from the members' quotes.
    const std::map<std::string, BlockExpectation> expected = ExpectedRows(program.Market());
    std::set<std::string> seen;
    for (int row = grid->GetFixedRowCount(); row < grid->GetRowCount(); ++row) {
        const std::string block = grid->GetItemText(row, name);
        const auto found = expected.find(block);
        ASSERT_NE(found, expected.end()) << "a row of no block: " << block;
        EXPECT_TRUE(seen.insert(block).second) << "two rows of " << block;
        EXPECT_EQ(std::atoi(grid->GetItemText(row, count).c_str()), int(found->second.members)) << block;
        if (found->second.leaderKnown)
            EXPECT_EQ(grid->GetItemText(row, leader), found->second.leader) << block;
        EXPECT_FALSE(grid->GetItemText(row, change).empty()) << block;
    }
    EXPECT_GE(seen.size(), std::min<size_t>(expected.size(), 20)) << "the page is not full";
    kx::DeleteFilePath(hotBlocks);
    kx::DeleteFilePath(results);
}

}  // namespace calculationjourney
