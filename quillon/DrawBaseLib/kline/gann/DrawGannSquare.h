// The Gann square: the numbers 1 to N x N laid on a grid, as a spiral
// around the centre or column by column, each read as a price from the start
// price and the step; the centre cross and the diagonals stand out.
#pragma once

#include "DrawGannBase.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kGannSquareId = 30284;
constexpr int kGannMaxCells = 25;

class CDrawGannSquare;

struct GannSquareCell {
    int32_t number = 0;
    char priceText[24] = {};
    float degrees = 0;
    float percent = 0;
    RECT rect{};  // in the grid, without the pan offset

    void Draw(CDC* dc, COLORREF border, COLORREF fill, const CDrawGannSquare& square) const;
    std::string GetDescription() const;
};

// What the square's parameter dialog edits.
struct GannSquareParams {
    double startPrice = 0;
    double step = 0;
    int32_t gridCount = 0;
    int32_t arrangement = 0;
    int32_t support = 0;
    int32_t showNumbers = 0;

    bool operator==(const GannSquareParams&) const = default;
};
constexpr int kGannSquareParamsKind = 112;

enum GannArrangement : uint8_t { kGannSpiral = 0, kGannColumns = 1 };

// The process-wide settings of every square: numbers instead of prices, and
// whether the prices fitted their cells at the last drawing.
int& GannShowNumbers();
int& GannPricesFit();

class CDrawGannSquare : public CDrawGannBase {
public:
    explicit CDrawGannSquare(const RECT& rect = RECT{});
    ~CDrawGannSquare() override;

    int GetContextMenuId(int x, int y, LPARAM extra) override;
    int GetTipText(std::string& text, int x, int y) override;
    BOOL EditProperties() override;
    int ClickAt(int flag, int x, int y) override;
    std::string GetTitle() const override;
    int Layout() override;
    void Draw(CChartDC* dc, const RECT* clip) override;

    // The number of every cell, [column][row].
    void FillTable();
    // False when the number is not in the grid.
    bool FindCell(int number, int& column, int& row) const;
    BOOL GetCellRect(int column, int row, RECT* out) const;
    BOOL GetNumberRect(int number, RECT* out) const;
    // The cell under a point of the panned grid; false outside it.
    bool CellAt(int x, int y, int& column, int& row) const;
    const GannSquareCell* CellRecordAt(int x, int y) const;
    // False for a number outside the grid or without a rectangle.
    bool CreateCell(int number);
    void FreeCells() { m_cells.clear(); }
    void DrawCells(CDC* dc);

    void SetGridCount(int n);
    int GetGridCount() const { return m_columns; }
    void SetSupport(bool support) { m_support = support ? 1 : 0; }
    void SetArrangement(GannArrangement arrangement) { m_arrangement = arrangement; }
    int NumberAt(int column, int row) const { return m_table[column][row]; }
    int GetSelected() const { return m_selected; }
    const std::vector<GannSquareCell>& GetCells() const { return m_cells; }

private:
    // The cell after (column, row) in the spiral around the centre.
    void NextCell(int& column, int& row) const;
    float PriceOf(int number) const;
    COLORREF FillOf(int column, int row) const;

    int32_t m_columns = 9;
    int32_t m_rows = 9;
    uint8_t m_support = 0;
    uint8_t m_arrangement = kGannSpiral;
    int32_t m_table[kGannMaxCells][kGannMaxCells] = {};
    std::vector<GannSquareCell> m_cells;  // the cell of number n at n - 1
    int32_t m_selected = -1;
};
