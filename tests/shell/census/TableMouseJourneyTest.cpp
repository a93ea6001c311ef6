// The report table under the mouse, in the program logged in to the
// synthetic market while it trades: the wheel moves through the rows, a
// heading click sorts without changing the column widths, and the chosen
// security stays chosen while live prices re-sort the table.
#include "JourneyInput.h"
#include "MarketProgram.h"

#include <KxGridTable.h>
#include <ViewCutPage.h>

#include <GuiTestSupport.h>

#include <kxplat/MessageLoop.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace tablemousejourney {

using kxshelltest::ActiveCutPage;
using kxshelltest::TableOf;

constexpr int kWheelNotch = 120;
constexpr int kPriceField = 10049;   // 现价
constexpr int kVolumeField = 10051;  // 总手

// The number a cell shows, NaN for an empty one; its first character is
// the colour mark, not a sign.
double CellNumber(CKxGridTable& table, int row, int col)
{
    const std::string text = table.GetItemText(row, col);
    const size_t digit = text.find_first_of("0123456789");
    return digit == std::string::npos ? std::nan("") : std::atof(text.c_str() + digit);
}

class TableMouseJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(program.StartPage(), nullptr) << "the program did not log in";
        report = TableOf(ActiveCutPage());
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(KxPumpMessagesUntil([&] { return report->GetStockCell(report->GetFixedRowCount()) != nullptr; }, 10000));
    }

    CPoint CellCentre(int row, int col)
    {
        RECT cell{};
        EXPECT_TRUE(report->GetCellRect(row, col, &cell)) << row << "," << col;
        return CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }

    void ClickRow(int row) { kxtest::Click(report->m_hWnd, CellCentre(row, report->GetFixedColumnCount())); }

    int FocusRow() const { return report->GetFocusCell().row; }
    bool Selected(int row) const { return report->GetCellState(row, report->GetFixedColumnCount()) & kCellSelected; }

    // The press on a heading runs the grid's column-drag loop, which takes
    // the release from the queue.
    void ClickAt(CPoint at)
    {
        report->PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        report->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        KxPumpMessagesFor(50);
    }
    CPoint HeadingOf(int field) { return CellCentre(0, report->FindColumnById(field)); }
    void ClickHeading(int field) { ClickAt(HeadingOf(field)); }

    // The column widths, the sort column's left out: it may grow by the room
    // of its sort mark.
    std::vector<int> OtherColumnWidths()
    {
        std::vector<int> widths;
        for (int col = 0; col < report->GetColumnCount(); ++col)
            widths.push_back(col == report->m_nSortColumn ? 0 : report->GetColumnWidth(col));
        return widths;
    }
    static std::vector<int> Without(std::vector<int> widths, int col)
    {
        widths[size_t(col)] = 0;
        return widths;
    }

    // The rows on screen are ordered by the field, largest first or smallest first.
    bool ShowsSortedBy(int field, bool ascending)
    {
        const int col = report->FindColumnById(field);
        const int end = std::min(report->GetRowCount(), report->GetFixedRowCount() + report->GetVisibleRowCount());
        int compared = 0;
        for (int row = report->GetFixedRowCount() + 1; row < end; ++row) {
            const double before = CellNumber(*report, row - 1, col), here = CellNumber(*report, row, col);
            if (std::isnan(before) || std::isnan(here))
                return false;
            if (ascending ? here < before : here > before)
                return false;
            ++compared;
        }
        return report->m_nSortColumn == col && compared >= 10;
    }

    bool WaitForSortBy(int field, bool ascending)
    {
        const bool sorted = KxPumpMessagesUntil([&] { return ShowsSortedBy(field, ascending); }, 10000);
        if (!sorted) {
            const int col = report->FindColumnById(field);
            std::string shown;
            for (int row = 1; row < 12; ++row)
                shown += " " + report->GetItemText(row, col);
            ADD_FAILURE() << "sort column " << report->m_nSortColumn << " of " << col << ":" << shown;
        }
        return sorted;
    }

    std::vector<const StockCodeInfo*> RowOrder()
    {
        std::vector<const StockCodeInfo*> order;
        for (int row = report->GetFixedRowCount(); row < report->GetRowCount(); ++row)
            order.push_back(report->GetStockCell(row));
        return order;
    }

    static kxtest::FixtureOptions StillMarket()
    {
        kxtest::FixtureOptions market = kxshelltest::SmallMarketWhileTrading();
        market.speed = 0;  // prices move only when the test moves the clock
        return market;
    }

    kxshelltest::MarketProgram program{StillMarket()};
    CKxGridTable* report = nullptr;
};

TEST_F(TableMouseJourney, TheWheelMovesThroughTheRows)
{
    const int first = report->GetFixedRowCount();
    ClickRow(first + 2);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return FocusRow() == first + 2; }, 5000));
    const CPoint over = CellCentre(first + 4, report->GetFixedColumnCount() + 2);
    for (int notch = 0; notch < 3; ++notch)
        kxtest::Wheel(report->m_hWnd, over, -kWheelNotch);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return FocusRow() == first + 5; }, 5000))
        << "three notches towards the user moved the row from " << first + 2 << " to " << FocusRow();
    kxtest::Wheel(report->m_hWnd, over, kWheelNotch);
    EXPECT_TRUE(KxPumpMessagesUntil([&] { return FocusRow() == first + 4; }, 5000))
        << "a notch away from the user moved the row to " << FocusRow();
}

// A heading click sorts the rows by that column, smallest first, and a
// second click on the same place largest first: the other columns keep their
// widths, so the headings stay under the pointer.
TEST_F(TableMouseJourney, HeadingClicksSortWithoutMovingTheColumns)
{
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return !std::isnan(CellNumber(*report, 1, report->FindColumnById(kPriceField))); }, 10000));
    KxPumpMessagesFor(200);
    const std::vector<int> widths = OtherColumnWidths();
    const CPoint price = HeadingOf(kPriceField), volume = HeadingOf(kVolumeField);
    ClickAt(price);
    ASSERT_TRUE(WaitForSortBy(kPriceField, true)) << "现价 did not sort smallest first";
    EXPECT_EQ(OtherColumnWidths(), Without(widths, report->m_nSortColumn)) << "the columns changed their widths with the sort";
    ClickAt(price);
    ASSERT_TRUE(WaitForSortBy(kPriceField, false)) << "a second click on the same place did not sort 现价 largest first";
    ClickAt(volume);
    ASSERT_TRUE(WaitForSortBy(kVolumeField, true)) << "总手 did not sort";
    EXPECT_EQ(OtherColumnWidths(), Without(widths, report->m_nSortColumn)) << "the columns changed their widths with the sorts";
    kxshelltest::SaveWindowPicture(report->m_hWnd, "table-sorted-by-volume.png");
}

// The row the user chose stays chosen while live prices re-sort the table:
// the highlight follows the security, not the row number.
TEST_F(TableMouseJourney, TheChosenSecurityStaysSelectedWhileLivePricesReSort)
{
    ClickHeading(kPriceField);
    ASSERT_TRUE(WaitForSortBy(kPriceField, true));
    const int chosenRow = report->GetFixedRowCount() + 3;
    ClickRow(chosenRow);
    const StockCodeInfo* chosen = report->GetStockCell(chosenRow);
    ASSERT_NE(chosen, nullptr);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return Selected(chosenRow); }, 5000));

    const std::vector<const StockCodeInfo*> before = RowOrder();
    program.Site().MoveClockOn(60);
    ASSERT_TRUE(KxPumpMessagesUntil([&] { return RowOrder() != before && ShowsSortedBy(kPriceField, true); }, 20000))
        << "the pushed prices did not re-sort the table";
    const std::vector<const StockCodeInfo*> after = RowOrder();
    const auto shown = std::find(after.begin(), after.end(), chosen);
    if (shown == after.end())
        GTEST_SKIP() << "the chosen security left the page with the new prices";
    const int row = report->GetFixedRowCount() + int(shown - after.begin());
    EXPECT_EQ(report->GetStockCell(FocusRow()), chosen) << "the focus moved off the chosen security";
    EXPECT_TRUE(Selected(row)) << "the chosen security lost its highlight";
    kxshelltest::SaveWindowPicture(report->m_hWnd, "table-resorted-selection.png");
}

}  // namespace tablemousejourney
