/*
 * Turns finished run results into list-control rows: the trades of a run, its stock summaries and
 * the optimisation runs. Each list has a setup step that empties the control and adds its columns,
 * and a fill step that writes rows into those columns by position, so the setup must come first
 * and the two column orders must agree. The fill functions only read the results. Rows carry icon
 * 0 or 1, taken from one image list that is built on first use. Trade rows also carry their date
 * as row data, and run rows their combination index.
 */
#include "ExchResultLists.h"

#include "ExchCalcMain.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/Dc.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/WindowDc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace exch_lists {
// Upper bound for the delete loop in ResetResultList, which normally ends earlier, at the first
// failed DeleteColumn.
constexpr int kMostColumns = 300;
constexpr UINT kImagesBitmap = 7121;
constexpr int kIconSize = 16;
constexpr COLORREF kMaskColour = 0xFFFFFF;
constexpr int kTradeDateWidth = 80;

std::string Format(const char* format, ...)
{
    // Longer results are cut to 127 characters, which is ample for the single numbers formatted
    // here.
    char text[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

struct Column {
    const char* title;
    int width;
};

void AddColumns(CListCtrl& list, std::initializer_list<Column> columns)
{
    int index = 0;
    for (const Column& column : columns)
        list.InsertColumn(index++, column.title, LVCFMT_LEFT, column.width);
}

// Column 0 is left out because InsertItem has already given the row its first text; the texts go
// to columns 1, 2 and so on.
void SetRowTexts(CListCtrl& list, int row, std::initializer_list<std::string> texts)
{
    int column = 1;
    for (const std::string& text : texts)
        list.SetItemText(row, column++, text.c_str());
}

// Profit rate, annual return, win rate, trades and success rate as the lists show them.
void SetCriteriaTexts(CListCtrl& list, int row, int firstColumn, const ExchSummary& s)
{
    // The rates are already percentages, so 12.5 is shown as "12.50%" without any scaling. The
    // order must match the column titles set for the summary list and the run list.
    const std::string texts[] = {Format("%.2f%%", s.profitRate), Format("%.2f%%", s.annualReturn),
                                 Format("%.2f%%", s.winRate), Format("%d次", s.trades), Format("%.2f%%", s.successRate)};
    for (int i = 0; i < 5; ++i)
        list.SetItemText(row, firstColumn + i, texts[i].c_str());
}

// A per-stock summary's head holds the stock's code after its market type.
std::string SummaryCode(const ExchSummary& summary)
{
    // Rebuilds the eight bytes that ComputeStockSummary split over two integers: bytes 0 and 1 are
    // the market type, bytes 2 to 7 the code. A code shorter than six characters keeps its NUL
    // padding in the string, and c_str() then ends the shown text at the first NUL.
    char head[8];
    std::memcpy(head, &summary.stock, 4);
    std::memcpy(head + 4, &summary.stockRest, 4);
    return std::string(head + 2, 6);
}

// The icon here tells a buy (1) from every kind of close (0); it says nothing about profit. A buy
// leaves the profit column empty, since its record holds no result yet.
void AddTradeRow(CListCtrl& list, const ExchStockResult& stock, const ExchTradeRecord& trade)
{
    const bool buy = trade.kind == kTradeBuy;
    const int row = list.InsertItem(list.GetItemCount(), Format("%d", trade.date).c_str(), buy ? 1 : 0);
    SetRowTexts(list, row, {stock.name, TradeKindName(trade.kind), Format("%.2f", trade.price),
                            Format("%d", trade.shares), buy ? std::string() : Format("%.2f", trade.profit)});
    // Going through uint32_t keeps the value from being sign-extended where DWORD_PTR has 64 bits.
    list.SetItemData(row, DWORD_PTR(uint32_t(trade.date)));
}

// A date beside its mark is wider than the column's 80 pixels in some
// fonts: the column grows to show the whole date, never below 80.
void WidenDateColumn(CListCtrl& list)
{
    // One 16-pixel icon plus 16 pixels of margin. A date 60 pixels wide needs 60 + 32 = 92, so the
    // column grows; one of 40 needs 72 and the column stays at 80.
    constexpr int kMarkAndMargins = 16 + 16;
    int widest = kTradeDateWidth;
    if (list.GetSafeHwnd()) {
        CClientDC dc(&list);
        // Text has to be measured in the list's own font, as a new device context starts with the
        // system font.
        CFont* old = dc.SelectObject(list.GetFont());
        for (int row = 0; row < list.GetItemCount(); ++row)
            widest = std::max(widest, int(dc.GetTextExtent(list.GetItemText(row, 0)).cx) + kMarkAndMargins);
        // The previous font goes back before the device context is released at the end of this
        // block.
        dc.SelectObject(old);
    }
    list.SetColumnWidth(0, widest);
}

// Two 16-pixel marks drawn when the bitmap resource is missing: a green
// falling and a red rising triangle.
void DrawFallbackImages(CImageList& images)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    // One strip of 32 by 16 pixels holds both icons side by side; the image list cuts it into two
    // by the icon width.
    bitmap.CreateBitmap(kIconSize * 2, kIconSize, 1, 32, nullptr);
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, kIconSize * 2, kIconSize, kMaskColour);
    // The y axis points down, so the first triangle, with its tip at y 12, falls and the second,
    // with its tip at y 4, rises. Their order gives the image indexes: green is 0, red is 1.
    const struct {
        COLORREF colour;
        POINT points[3];
    } marks[] = {{RGB(0, 150, 0), {{3, 4}, {13, 4}, {8, 12}}}, {RGB(220, 0, 0), {{19, 12}, {29, 12}, {24, 4}}}};
    for (const auto& mark : marks) {
        CBrush brush(mark.colour);
        CPen pen(PS_SOLID, 1, mark.colour);
        CBrush* oldBrush = dc.SelectObject(&brush);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.Polygon(mark.points, 3);
        // Pen and brush are taken out of the device context before their destructors delete them
        // at the end of this pass.
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    // The bitmap must be out of the device context before the image list reads it.
    dc.SelectObject(old);
    images.Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2, 2);
    images.Add(&bitmap, kMaskColour);
}
}  // namespace exch_lists

void ResetResultList(CListCtrl& list)
{
    list.DeleteAllItems();
    // Deleting column 0 moves the others down, so the same index is used until no column is left.
    for (int i = 0; i < exch_lists::kMostColumns && list.DeleteColumn(0); ++i) {
    }
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
}

// The list is shared by all callers and lives until the program ends. The handle is tested on each
// call, so the images are made once: from the bitmap resource or, if that fails, by drawing them.
CImageList& ExchResultImages()
{
    static CImageList images;
    if (!images.GetSafeHandle() &&
        !images.Create(exch_lists::kImagesBitmap, exch_lists::kIconSize, 2, exch_lists::kMaskColour))
        exch_lists::DrawFallbackImages(images);
    return images;
}

void SetupTradeListColumns(CListCtrl& list)
{
    ResetResultList(list);
    exch_lists::AddColumns(list, {{"成交日期", exch_lists::kTradeDateWidth}, {"股票代码", 80}, {"交易类型", 70}, {"成交价", 70}, {"成交量", 70},
                                  {"收益(元)", 80}});
}

void FillTradeList(CListCtrl& list, const ExchRunResults& results, int32_t stockIndex)
{
    list.DeleteAllItems();
    // An index past the last stock leaves the list empty but still sets the width of the date
    // column.
    if (stockIndex >= 0) {
        if (size_t(stockIndex) < results.stocks.size()) {
            const ExchStockResult& stock = results.stocks[size_t(stockIndex)];
            for (const ExchTradeRecord& trade : stock.trades)
                exch_lists::AddTradeRow(list, stock, trade);
        }
        exch_lists::WidenDateColumn(list);
        return;
    }
    // The rows only point into the results, which therefore must not change during this call.
    struct Row {
        const ExchStockResult* stock;
        const ExchTradeRecord* trade;
    };
    std::vector<Row> rows;
    for (const ExchStockResult& stock : results.stocks)
        for (const ExchTradeRecord& trade : stock.trades)
            rows.push_back({&stock, &trade});
    // A stable sort keeps trades of the same date in stock order, and those of one stock in
    // booking order, so a buy and a later sale on one day are not swapped.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.trade->date < b.trade->date; });
    for (const Row& row : rows)
        exch_lists::AddTradeRow(list, *row.stock, *row.trade);
    exch_lists::WidenDateColumn(list);
}

void SetupStockSummaryListColumns(CListCtrl& list)
{
    ResetResultList(list);
    exch_lists::AddColumns(list, {{"股票代码", 80}, {"利润率", 80}, {"年回报", 80}, {"胜率", 80}, {"交易数", 80},
                                  {"成功率", 80}});
}

void FillStockSummaryList(CListCtrl& list, const ExchRunResults& results)
{
    list.DeleteAllItems();
    auto add = [&](const std::string& head, const ExchSummary& summary) {
        // A net profit of exactly 0 gets the winning icon.
        const int row = list.InsertItem(list.GetItemCount(), head.c_str(), summary.netProfit >= 0 ? 1 : 0);
        exch_lists::SetCriteriaTexts(list, row, 1, summary);
    };
    add("全市场", results.summary);
    for (const ExchSummary& summary : results.stockSummaries)
        add(exch_lists::SummaryCode(summary), summary);
    list.SetFocus();
    list.SetSelectionMark(0);
}

void CExchCalcMain::SetupRunListColumns(CListCtrl& list, CImageList* images) const
{
    ResetResultList(list);
    // A null image list selects the shared one. It is set as the small list, from which report
    // rows take their icons.
    list.SetImageList(images ? images : &ExchResultImages(), LVSIL_SMALL);
    exch_lists::AddColumns(list, {{"参数", 100}, {"利润率", 60}, {"年回报", 60}, {"胜率", 60}, {"交易数", 60},
                                  {"成功率", 60}});
}

int CExchCalcMain::FillRunList(CListCtrl& list) const
{
    // In any other run state nothing is added and 0 tells the caller so.
    if (!ExchRunState::Is(-1))
        return 0;
    for (const auto& run : m_runs) {
        const ExchSummary& summary = run->results.summary;
        const int row = list.InsertItem(list.GetItemCount(), RunValueText(run.get()).c_str(), summary.netProfit >= 0 ? 1 : 0);
        exch_lists::SetCriteriaTexts(list, row, 1, summary);
        // The combination index ties the row to its run independently of the row's position.
        list.SetItemData(row, DWORD_PTR(uint32_t(run->combinationIndex)));
    }
    return 1;
}
