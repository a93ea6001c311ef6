// Fixtures of the grid tests: a grid that counts its cells and data
// requests and carries field descriptors, a host window, and a memory
// canvas whose pixels a test reads and saves.
#pragma once

#include "KxGridCtrl.h"

#include <kxplat/Dc.h>
#include <kxplat/Window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CountedCell : public GridCell {
public:
    ~CountedCell() override { ++destroyed; }
    static int destroyed;
};

class TestGrid : public CKxGridCtrl {
public:
    TestGrid(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);

    GridCell* CreateCell(int, int) override { return new CountedCell; }
    void RefreshData(int, int) override { ++refreshes; }
    StockCodeInfo* GetFocusStock() override { return focusStock; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override
    {
        keys.push_back(key);
        CKxGridCtrl::OnKeyDown(key, repeat, flags);
    }
    void OnFixedRowClick(const GridCellId& cell, int direction) override
    {
        ++headingClicks;
        CKxGridCtrl::OnFixedRowClick(cell, direction);
    }

    // Column col shows the field: its heading cell carries a descriptor
    // whose style and heading format are the field's own words.
    ReportColumn* SetColumnField(int col, int field, uint32_t columnStyle = 0, int32_t headingFormat = 0x15);
    // Fills the data cells of a column, from the first data row.
    void FillColumn(int col, const std::vector<std::string>& texts);
    std::vector<std::string> ColumnTexts(int col);

    int refreshes = 0;
    int headingClicks = 0;
    StockCodeInfo* focusStock = nullptr;
    std::vector<UINT> keys;

private:
    std::vector<std::unique_ptr<ReportColumn>> m_columns;
};

// A visible top-level window the grids are created in.
class GridHostWnd : public CWnd {
public:
    explicit GridHostWnd(int width = 1000, int height = 600);
    ~GridHostWnd() override;
};

// Creates the grid as a child of the host filling the given client size.
void CreateGridIn(CKxGridCtrl& grid, GridHostWnd& host, int width, int height);

class GridCanvas {
public:
    GridCanvas(int width, int height, bool printing = false);
    ~GridCanvas();
    CDC dc;
    COLORREF Pixel(int x, int y) { return dc.GetPixel(x, y); }
    int CountColor(const RECT& area, COLORREF color);
    // Writes the picture into the test program's folder; returns the path.
    std::string SavePng(const std::string& name);

private:
    CBitmap m_bitmap;
    CBitmap* m_old = nullptr;
};

// Sends a mouse or key message to a window as the input layer would.
LRESULT SendMouse(CWnd& wnd, UINT message, int x, int y, UINT keys = 0);
LRESULT SendKey(CWnd& wnd, UINT key);
