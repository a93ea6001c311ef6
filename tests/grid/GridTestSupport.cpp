/*
 * Helpers that let tests drive a grid control and look at its state, its input handling and its
 * painting. The test grid owns the column descriptors its heading cells point to, and the host
 * window is the parent a grid needs to be created. The canvas keeps a 32-bit bitmap selected in a
 * memory DC, so painted pixels can be counted or saved. Mouse and key messages are sent, not
 * posted, so they have been handled when the helper returns.
 */
#include "GridTestSupport.h"

#include <kxplat/Input.h>
#include <kxplat/Picture.h>

#include <filesystem>

int CountedCell::destroyed = 0;

TestGrid::TestGrid(int rows, int cols, int fixedRows, int fixedCols) : CKxGridCtrl(rows, cols, fixedRows, fixedCols) {}

ReportColumn* TestGrid::SetColumnField(int col, int field, uint32_t columnStyle, int32_t headingFormat)
{
    auto column = std::make_unique<ReportColumn>();
    ReportFieldDef* def = GetReportFieldDef(field);
    column->m_nFieldId = static_cast<ReportFieldId>(field);
    column->m_pFieldDef = def;
    column->strText = GetReportFieldName(field);
    if (def) {
        // The values go into the shared dictionary entry and the column points at them. Two
        // columns on one field therefore share them, and clearing the dictionary leaves these
        // pointers dangling.
        def->ColumnStyle = static_cast<int32_t>(columnStyle);
        def->ColumnFormat = headingFormat;
        column->pStyle = reinterpret_cast<uint32_t*>(&def->ColumnStyle);
        column->pFormat = &def->ColumnFormat;
    }
    // The cell gets a bare pointer, so the grid must already have row 0 and this column. Moving
    // the unique_ptr into m_columns does not move the descriptor, and the pointer stays good.
    GetCellPtr(0, col)->m_pData = column.get();
    m_columns.push_back(std::move(column));
    return m_columns.back().get();
}

void TestGrid::FillColumn(int col, const std::vector<std::string>& texts)
{
    // With one fixed row, texts[0] goes to row 1.
    for (size_t i = 0; i < texts.size(); ++i)
        SetCellText(m_nFixedRows + static_cast<int>(i), col, texts[i]);
}

std::vector<std::string> TestGrid::ColumnTexts(int col)
{
    std::vector<std::string> texts;
    for (int row = m_nFixedRows; row < m_nRows; ++row)
        texts.push_back(GetItemText(row, col));
    return texts;
}

GridHostWnd::GridHostWnd(int width, int height)
{
    EXPECT_TRUE(CreateEx(0, nullptr, "grid host", WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), 0));
}

GridHostWnd::~GridHostWnd()
{
    if (m_hWnd)
        DestroyWindow();
}

void CreateGridIn(CKxGridCtrl& grid, GridHostWnd& host, int width, int height)
{
    ASSERT_NE(grid.Create(CRect(0, 0, width, height), &host, 0, WS_CHILD | WS_VISIBLE), 0);
}

GridCanvas::GridCanvas(int width, int height, bool printing)
{
    dc.CreateCompatibleDC(nullptr);
    m_bitmap.CreateBitmap(width, height, 1, 32, nullptr);
    m_old = dc.SelectObject(&m_bitmap);
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    dc.m_bPrinting = printing;
}

// Members are destroyed in reverse order, the bitmap before the DC, so the bitmap is deselected
// first.
GridCanvas::~GridCanvas() { dc.SelectObject(m_old); }

int GridCanvas::CountColor(const RECT& area, COLORREF color)
{
    int count = 0;
    // Right and bottom are exclusive: {0, 0, 10, 10} covers 100 pixels.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += dc.GetPixel(x, y) == color;
    return count;
}

std::string GridCanvas::SavePng(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string path = (folder / name).string();
    KxSavePictureFile(m_bitmap, path.c_str(), KxPictureFormat::Png);
    return path;
}

LRESULT SendMouse(CWnd& wnd, UINT message, int x, int y, UINT keys)
{
    return wnd.SendMessage(message, keys, MAKELPARAM(x, y));
}

LRESULT SendKey(CWnd& wnd, UINT key) { return wnd.SendMessage(WM_KEYDOWN, key, 0); }
