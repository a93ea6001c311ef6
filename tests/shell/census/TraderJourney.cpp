/*
 * Reads codes and numbers out of grid cells and drives a report row to its chart. Cell text passes
 * through ShownNumber, and rows are matched by the code CodeOf gives, which is empty for a null
 * stock.
 */
#include "TraderJourney.h"

#include "JourneyInput.h"

#include <CutStockTrend.h>
#include <KxGridTable.h>
#include <MainFrame.h>
#include <StockManager.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace traderjourney {

std::string CodeOf(const StockCodeInfo* stock) { return stock ? stock->code.GetCodeString() : std::string(); }

double ShownNumber(const std::string& text)
{
    const size_t digits = text.find_first_of("0123456789");
    if (digits == std::string::npos)
        return 0;
    // atof stops at the first character past the number, so "1.23万" gives 1.23 and then 12300.
    double value = std::atof(text.c_str() + digits);
    if (text.find("亿") != std::string::npos)
        value *= 1e8;
    else if (text.find("万") != std::string::npos)
        value *= 1e4;
    return value;
}

int RowOf(CKxGridTable& table, const std::string& code)
{
    for (int row = table.GetFixedRowCount(); row < table.GetRowCount(); ++row)
        if (CodeOf(table.GetStockCell(row)) == code)
            return row;
    return -1;
}

double CellNumber(CKxGridTable& table, int row, int field)
{
    const int column = table.FindColumnById(field);
    // ShownNumber starts at the first digit and is never negative, so -1 can only mean a missing
    // column.
    return column < 0 ? -1 : ShownNumber(table.GetItemText(row, column));
}

void ClickRow(CKxGridTable& table, int row)
{
    RECT cell{};
    // A failed ASSERT_TRUE leaves only this function: no click is sent, yet the caller runs on.
    ASSERT_TRUE(table.GetCellRect(row, table.GetFixedColumnCount(), &cell));
    kxtest::Click(table.m_hWnd, CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
}

CCutStockTrend* TrendOf(CViewCutPage* page)
{
    return page ? dynamic_cast<CCutStockTrend*>(page->GetOwnCut(kCutStockTrend)) : nullptr;
}

CMainFrame& Main(kxshelltest::MarketProgram& program) { return *program.Program().Main(); }

bool OpenRowChart(CKxGridTable& report, int row)
{
    ClickRow(report, row);
    // Kept before Enter, so the wait compares with the picked row even if the table changes
    // meanwhile.
    const std::string code = CodeOf(report.GetStockCell(row));
    kxshelltest::Press(&report, VK_RETURN);
    return KxPumpMessagesUntil(
        [&] {
            CViewCutPage* page = kxshelltest::ActiveCutPage();
            return page && page->GetMainObject() && CodeOf(page->GetCurrentStock()) == code;
        },
        15000);
}

}  // namespace traderjourney
