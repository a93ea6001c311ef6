#include "GridSettings.h"
#include "GridTestFolder.h"
#include "ReportTableSupport.h"

#include <kxplat/Text.h>

#include <algorithm>

namespace {

using namespace gridsettings;

const char* const kNames[] = {"恒祥银行", "东丰电气", "春江电力", "恒砾水泥", "众信证券", "博冈股份", "昭山轮船",
                              "宁丰航空", "清达啤酒", "松禾机场"};

// The direction of the small triangle drawn in a colour at the left (or the
// right) end of a cell: the first run of inked pixel columns from that end,
// a point at its top and a base at its bottom (+1, pointing up) or the
// other way round (-1, pointing down); 0 for anything else.
int TriangleAt(GridCanvas& canvas, const RECT& cell, COLORREF color, bool fromRight)
{
    const int step = fromRight ? -1 : 1;
    const int first = fromRight ? cell.right - 1 : cell.left;
    auto inked = [&](int x, int y) { return canvas.Pixel(x, y) == color; };
    auto columnInked = [&](int x) {
        for (int y = cell.top; y < cell.bottom; ++y)
            if (inked(x, y))
                return true;
        return false;
    };
    int x = first;
    while (x >= cell.left && x < cell.right && !columnInked(x))
        x += step;
    const int runStart = x;
    while (x >= cell.left && x < cell.right && columnInked(x))
        x += step;
    const int runLeft = std::min(runStart, x - step), runRight = std::max(runStart, x - step);
    auto rowWidth = [&](int y) {
        int n = 0;
        for (int c = runLeft; c <= runRight; ++c)
            n += inked(c, y);
        return n;
    };
    int top = cell.top, bottom = cell.bottom - 1;
    while (top <= bottom && rowWidth(top) == 0)
        ++top;
    while (bottom >= top && rowWidth(bottom) == 0)
        --bottom;
    if (top > bottom)
        return 0;
    const auto isPoint = [](int width) { return width <= 2; };
    const auto isBase = [](int width) { return width >= 5; };
    return isPoint(rowWidth(top)) && isBase(rowWidth(bottom))   ? 1
           : isBase(rowWidth(top)) && isPoint(rowWidth(bottom)) ? -1
                                                                : 0;
}

TEST(ReportTablePictureTest, ShanghaiReportSortedByChangeDescending)
{
    ResetReportFieldDictionary();
    constexpr int kRows = 40;
    TableWindow w(kRows, kRows, {kFieldRowNumber, kFieldCode, kFieldName, 10049, 10050, 10057, 10051});
    w.table.MoveWindow(0, 0, 640, 20 * (kRows + 1) + 8, FALSE);
    for (int i = 0; i < kRows; ++i)
        kx::CopyTruncated(w.stocks[i]->name, sizeof w.stocks[i]->name,
                          std::string(kNames[i % 10]) + (i >= 10 ? kx::Format("%c", 'A' + i / 10) : ""));
    w.table.ApplyTableState(TableStateInfo{});
    w.table.OnTimer(kRowCountTimer);
    w.table.SetRowHeights(20);
    w.table.Relayout(FALSE);

    // Rows 0-2 mod 4: a rise, a fall, flat; every fourth row has not traded.
    for (int i = 0; i < kRows; ++i) {
        StockRealtime body{};
        const int kind = i % 4;
        body.now = kind == 0 ? 1000 + 10 * i : kind == 1 ? 1000 - 5 * i : kind == 2 ? 1000 : 0;
        body.volume = kind == 3 ? 0 : 12300 + 100 * i;
        RealtimeCommon common{};
        int row = -1;
        ASSERT_TRUE(w.table.FindRowByStock(w.stocks[i]->code, row));
        const StockCodeInfo* stock = w.table.GetStockCell(row);
        std::vector<uint8_t> bytes(sizeof body);
        std::memcpy(bytes.data(), &body, sizeof body);
        w.table.UpdateRowByMarket(FillerArgs{row, stock, 100, 2, 1000, bytes.data(), &common, nullptr, kWriteAnswer});
    }
    const int change = w.table.FindColumnById(10057);
    w.table.m_nGridStyle |= kGridSortMark;
    w.table.m_nSortColumn = static_cast<int16_t>(change);
    w.table.m_bSortAscending = 0;
    w.table.SortColumn(change, FALSE, TRUE);
    w.table.RenumberRows();
    w.table.AutoSizeTableColumns();

    GridCanvas canvas(640, 20 * (kRows + 1) + 8);
    w.table.OnDraw(&canvas.dc);
    const std::string png = canvas.SavePng("report-table.png");
    SCOPED_TRACE(png);

    auto inkOf = [&](int row, int col, COLORREF color) {
        RECT cell{};
        EXPECT_TRUE(w.table.GetCellRect(row, col, &cell));
        ::InflateRect(&cell, -2, -2);
        return canvas.CountColor(cell, color);
    };
    // Descending: the largest rise first, the largest fall last; flat and
    // untraded rows (no change either) between them.
    EXPECT_EQ(w.table.GetItemText(1, change), "+36.00");
    EXPECT_GT(inkOf(1, change, Color(kRise)), 5);
    EXPECT_EQ(inkOf(1, change, Color(kFall)), 0);
    const int last = w.table.GetRowCount() - 1;
    EXPECT_EQ(w.table.GetItemText(last, change), "-18.50");
    EXPECT_GT(inkOf(last, change, Color(kFall)), 5);
    int untradedRow = -1, flatRow = -1;
    const int price = w.table.FindColumnById(10049);
    for (int row = 1; row <= last; ++row) {
        const std::string text = w.table.GetItemText(row, price);
        if (text == " －" && untradedRow < 0)
            untradedRow = row;
        if (text == " 10.00" && flatRow < 0)
            flatRow = row;
    }
    ASSERT_GT(untradedRow, 0);
    ASSERT_GT(flatRow, 0);
    EXPECT_EQ(inkOf(untradedRow, change, Color(kRise)) + inkOf(untradedRow, change, Color(kFall)), 0);
    EXPECT_GT(inkOf(flatRow, price, Color(kFlat)), 5);
    // 涨跌 shows no sign: an arrow in the row's colour stands before the number.
    const int difference = w.table.FindColumnById(10050);
    auto cellRect = [&](int row, int col) {
        RECT cell{};
        EXPECT_TRUE(w.table.GetCellRect(row, col, &cell));
        return cell;
    };
    EXPECT_EQ(w.table.GetItemText(last, difference), "-1.85");
    EXPECT_EQ(TriangleAt(canvas, cellRect(last, difference), Color(kFall), false), -1);
    EXPECT_EQ(TriangleAt(canvas, cellRect(1, difference), Color(kRise), false), 1);
    EXPECT_EQ(TriangleAt(canvas, cellRect(untradedRow, difference), Color(kRise), false) +
                  TriangleAt(canvas, cellRect(untradedRow, difference), Color(kFall), false),
              0);
    // The sorted heading: its title in the inverse of the (black) descending
    // highlight and a downward sort mark after it; the other titles plain.
    const COLORREF inverse = RGB(255, 255, 255);
    EXPECT_EQ(TriangleAt(canvas, cellRect(0, change), inverse, true), -1);
    EXPECT_EQ(canvas.CountColor(cellRect(0, difference), inverse), 0);
    EXPECT_EQ(Color(kRise), RGB(0xFF, 0x3C, 0x3C));
    EXPECT_EQ(Color(kFall), RGB(0x00, 0xE6, 0x00));
}

}  // namespace
