// Printing the grid: page layout from the printer's page and the print
// title font, then per page a header band, the column headings, the page's
// rows and a footer band.
#include "KxGridCtrl.h"

#include "GridSettings.h"
#include "PrintPageSettings.h"

#include <kxplat/MessageBox.h>
#include <kxplat/Print.h>
#include <kxplat/WinApp.h>

#include <cstdio>
#include <ctime>
#include <vector>

using namespace gridsettings;

namespace {

// Measured at the start of every print job; shared by all grids.
struct GridPrintLayout {
    int charWidth = 8;
    int charHeight = 16;
    int pageWidth = 0;
    int pageHeight = 0;
    int logicalWidth = 0;
    int logicalHeight = 0;
    int rowsHeight = 0;
    std::vector<int> pageFirstRows;  // the first data row of each page, then the end
};

GridPrintLayout& PrintLayout()
{
    static GridPrintLayout layout;
    return layout;
}

class GridPrintClient : public KxPrintClient {
public:
    explicit GridPrintClient(CKxGridCtrl& grid) : m_grid(grid) {}
    void BeginPrinting(CDC* dc, CPrintInfo* info) override { m_grid.OnBeginPrinting(dc, info); }
    BOOL PrintPage(CDC* dc, CPrintInfo* info) override { return m_grid.OnPrint(dc, info); }
    void EndPrinting(CDC* dc, CPrintInfo* info) override { m_grid.OnEndPrinting(dc, info); }

private:
    CKxGridCtrl& m_grid;
};

// The bold form of a font, owned by the caller.
void MakeBoldFont(CFont* font, CFont& bold)
{
    LOGFONT log{};
    if (font)
        font->GetLogFont(&log);
    log.lfWeight = FW_BOLD;
    bold.CreateFontIndirect(&log);
}

void DrawBlackLine(CDC* dc, int x1, int y, int x2)
{
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    GridSelect<CPen> select(dc, &black);
    dc->MoveTo(x1, y);
    dc->LineTo(x2, y);
}

}  // namespace

void CKxGridCtrl::PrintGrid()
{
    GridPrintClient client(*this);
    const LPCSTR title = AfxGetAppName();
    if (KxPrintDocument(m_hWnd, title ? title : "", client) == KxPrintResult::NoPrinter)
        AfxMessageBox("装入打印机失败！", MB_OK | MB_ICONEXCLAMATION);
}

void CKxGridCtrl::OnBeginPrinting(CDC* dc, CPrintInfo* info)
{
    GridPrintLayout& layout = PrintLayout();
    layout.pageFirstRows.clear();
    if (m_nRows <= m_nFixedRows) {
        info->SetMaxPage(0);
        return;
    }
    GridSelect<CFont> select(dc, Font(kPrintTitleFont));
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
    const CSize extent = dc->GetTextExtent(kAlphabet, 52);
    layout.charWidth = std::max<int>(1, extent.cx / 52);
    layout.charHeight = std::max<int>(1, extent.cy);
    layout.pageWidth = info->m_rectDraw.Width();
    layout.pageHeight = info->m_rectDraw.Height();
    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    RECT area;
    GetGridClientRect(&area);
    // The fixed columns print too, so the page spans them as well.
    layout.logicalWidth = visibleRect.right + 8 * layout.charWidth - area.left;
    layout.logicalHeight =
        layout.pageWidth > 0 ? MulDiv(layout.logicalWidth, layout.pageHeight, layout.pageWidth) : 0;
    layout.rowsHeight = layout.logicalHeight - 6 * layout.charHeight - GetFixedRowsHeight();
    int used = 0;
    layout.pageFirstRows.push_back(m_nFixedRows);
    for (int row = m_nFixedRows; row < m_nRows; ++row) {
        const int height = GetRowHeight(row);
        if (used > 0 && used + height > layout.rowsHeight) {
            layout.pageFirstRows.push_back(row);
            used = 0;
        }
        used += height;
    }
    layout.pageFirstRows.push_back(m_nRows);
    info->SetMinPage(1);
    info->SetMaxPage(static_cast<UINT>(layout.pageFirstRows.size() - 1));
}

BOOL CKxGridCtrl::OnPrint(CDC* dc, CPrintInfo* info)
{
    const GridPrintLayout& layout = PrintLayout();
    const int page = static_cast<int>(info->m_nCurPage);
    if (page < 1 || page >= static_cast<int>(layout.pageFirstRows.size()))
        return FALSE;
    const PrintPageSettings& settings = *GetPrintPageSettings();
    GridSelect<CFont> select(dc, Font(kPrintTitleFont));
    dc->SaveDC();
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(layout.logicalWidth, layout.logicalHeight);
    dc->SetViewportExt(layout.pageWidth, layout.pageHeight);
    const int originX = -(settings.leftMargin + 4 * layout.charWidth);
    dc->SetWindowOrg(originX, 0);
    PrintHeader(dc, info);

    int top = settings.topMargin + 3 * layout.charHeight;
    dc->SetWindowOrg(originX, -top);
    PrintColumnHeadings(dc, info);
    top += GetFixedRowsHeight();
    dc->SetWindowOrg(originX, -top);

    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    int y = 0;
    for (int row = layout.pageFirstRows[page - 1]; row < layout.pageFirstRows[page]; ++row) {
        const int height = GetRowHeight(row);
        int x = 0;
        auto printCell = [&](int col, bool fixed) {
            const RECT cell{x, y, x + GetColumnWidth(col), y + height};
            if (fixed)
                DrawCell(dc, row, col, cell, FALSE, 0);
            else
                DrawFixedCell(dc, row, col, cell, FALSE, 0);
            CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
            GridSelect<CPen> selectPen(dc, &pen);
            if (m_nGridStyle & (kGridHorzLines | kGridBothLines)) {
                dc->MoveTo(cell.left, cell.bottom - 1);
                dc->LineTo(cell.right, cell.bottom - 1);
            }
            if (m_nGridStyle & (kGridVertLines | kGridBothLines)) {
                if (col == 0) {
                    dc->MoveTo(cell.left, cell.top);
                    dc->LineTo(cell.left, cell.bottom);
                }
                dc->MoveTo(cell.right - 1, cell.top);
                dc->LineTo(cell.right - 1, cell.bottom);
            }
            x += GetColumnWidth(col);
        };
        for (int col = 0; col < m_nFixedCols; ++col)
            printCell(col, true);
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol && x < layout.logicalWidth; ++col)
            printCell(col, false);
        y += height;
    }
    dc->SetWindowOrg(originX, 0);
    PrintFooter(dc, info);
    dc->RestoreDC(-1);
    return TRUE;
}

void CKxGridCtrl::PrintHeader(CDC* dc, CPrintInfo*)
{
    const GridPrintLayout& layout = PrintLayout();
    const PrintPageSettings& settings = *GetPrintPageSettings();
    RECT band{0, settings.topMargin, layout.logicalWidth - 4 * layout.charWidth,
              settings.topMargin + 2 * layout.charHeight};
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    CFont* titleFont = Font(kPrintTitleFont);
    {
        GridSelect<CFont> select(dc, titleFont);
        const std::string title = settings.title.empty() ? GetTableName() : settings.title;
        RECT rect = band;
        dc->DrawText(title, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    CFont bold;
    MakeBoldFont(titleFont, bold);
    GridSelect<CFont> select(dc, &bold);
    RECT rect = band;
    dc->DrawText(GetTableComment(), &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    DrawBlackLine(dc, band.left, band.bottom - 1, band.right);
}

void CKxGridCtrl::PrintColumnHeadings(CDC* dc, CPrintInfo*)
{
    GridCellRange visible;
    RECT visibleRect{};
    GetVisibleNonFixedCellRange(visible, &visibleRect);
    CFont* font = Font(kPrintTitleFont);
    int y = 0;
    for (int row = 0; row < m_nFixedRows; ++row) {
        const int height = GetRowHeight(row);
        int x = 0;
        auto printHeading = [&](int col) {
            const RECT cell{x, y, x + GetColumnWidth(col), y + height};
            DrawCell(dc, row, col, cell, FALSE, 0, nullptr, nullptr, font);
            CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
            GridSelect<CPen> selectPen(dc, &pen);
            if (m_nGridStyle & (kGridHorzLines | kGridBothLines)) {
                dc->MoveTo(cell.left, cell.bottom - 1);
                dc->LineTo(cell.right, cell.bottom - 1);
            }
            if (m_nGridStyle & (kGridVertLines | kGridBothLines)) {
                dc->MoveTo(cell.right - 1, cell.top);
                dc->LineTo(cell.right - 1, cell.bottom);
            }
            x += GetColumnWidth(col);
        };
        for (int col = 0; col < m_nFixedCols; ++col)
            printHeading(col);
        for (int col = visible.minCol; col >= 0 && col <= visible.maxCol; ++col)
            printHeading(col);
        y += height;
    }
}

void CKxGridCtrl::PrintFooter(CDC* dc, CPrintInfo* info)
{
    const GridPrintLayout& layout = PrintLayout();
    RECT band{0, layout.logicalHeight - 2 * layout.charHeight, layout.logicalWidth - 4 * layout.charWidth,
              layout.logicalHeight};
    DrawBlackLine(dc, band.left, band.top, band.right);
    CFont bold;
    MakeBoldFont(Font(kPrintFooterFont), bold);
    GridSelect<CFont> select(dc, &bold);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    ::OffsetRect(&band, 0, layout.charHeight / 2);
    const int pageCount = static_cast<int>(layout.pageFirstRows.size()) - 1;
    DrawPrintFooterTexts(dc, band, static_cast<int>(info->m_nCurPage), pageCount);
}
