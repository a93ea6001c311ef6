// The report table's keys through the program's own start-up against the
// synthetic market: "-" turns the report's pages by itself until it is
// pressed again, F3 and F4 show the two exchanges' index lead charts and F2
// the row's price table, and Esc steps back from each to the report.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <KxChildFrame.h>

#include <KxGridTable.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <string>
#include <functional>

namespace tablekeysjourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::Press;
using kxshelltest::TableOf;

std::string CodeOf(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

class TableKeysJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        report = TableOf(ActiveCutPage());
        ASSERT_NE(report, nullptr);
    }

    // The report's row under the mouse: a click on its first data cell.
    void ClickRow(int row)
    {
        RECT cell{};
        ASSERT_TRUE(report->GetCellRect(row, report->GetFixedColumnCount(), &cell));
        kxtest::Click(report->m_hWnd, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    }

    // Esc until the report is in front again.
    void BackToReport()
    {
        for (int presses = 0; presses < 5 && GetActiveChildFrame(nullptr) != program.StartPage(); ++presses) {
            Press(ActiveCutPage(), VK_ESCAPE);
            KxPumpMessagesFor(100);
        }
        ASSERT_EQ(GetActiveChildFrame(nullptr), program.StartPage());
    }

    // A page other than the report came to the front showing a security the test accepts.
    bool OpensPageShowing(const std::function<bool(const StockCodeInfo&)>& wanted)
    {
        return KxPumpMessagesUntil(
            [&] {
                CViewCutPage* page = ActiveCutPage();
                const StockCodeInfo* shown = page ? page->GetCurrentStock() : nullptr;
                return GetActiveChildFrame(nullptr) != program.StartPage() && shown && wanted(*shown);
            },
            10000);
    }

    kxshelltest::MarketProgram program;
    CKxGridTable* report = nullptr;
};

TEST_F(TableKeysJourney, MinusTurnsThePagesAndFunctionKeysOpenPagesThatEscLeaves)
{
    // The report shows its rows a page at a time: the top row's security tells the page.
    const int first = report->GetFixedRowCount();
    ClickRow(first);
    const StockCodeInfo* top = report->GetStockCell(first);
    Press(report, VK_SUBTRACT);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return report->GetStockCell(first) != top; }, 5000))
        << "the report did not turn its page by itself";
    Press(report, VK_SUBTRACT);
    KxPumpMessagesFor(50);
    const StockCodeInfo* stopped = report->GetStockCell(first);
    KxPumpMessagesFor(1500);
    EXPECT_EQ(report->GetStockCell(first), stopped) << "a second \"-\" stops the turning";

    // The exchanges' index lead charts: page kinds 18 and 27.
    const struct {
        UINT key;
        int32_t kind;
    } leads[] = {{VK_F3, 18}, {VK_F4, 27}};
    for (const auto& lead : leads) {
        Press(report, lead.key);
        EXPECT_TRUE(KxPumpMessagesUntil(
            [&] {
                CViewCutPage* page = ActiveCutPage();
                return GetActiveChildFrame(nullptr) != program.StartPage() && page && page->GetPageItem() &&
                       page->GetPageItem()->value0 == lead.kind;
            },
            10000))
            << "key " << lead.key << " showed no index lead chart";
        BackToReport();
    }

    const int row = report->GetTopLeftNonFixedCell().row + 2;
    ClickRow(row);
    const std::string code = CodeOf(report->GetStockCell(row));
    ASSERT_FALSE(code.empty());
    Press(report, VK_F2);
    EXPECT_TRUE(OpensPageShowing([&](const StockCodeInfo& stock) { return CodeOf(&stock) == code; }))
        << "F2 showed no price table of " << code;
    BackToReport();
}

}  // namespace tablekeysjourney
