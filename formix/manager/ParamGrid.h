// The formula editor's parameter table on a grid: one row per numeric
// parameter with name, minimum, maximum, current value and step. The grid,
// not the formula, is what a compile takes the parameters from.
#pragma once

#include <kxplat/GridCtrl.h>

#include <string>

class CExpression;
class CExpressionMap;
class CNumericValue;

// The parameter table's grid: its cells are edited in place.
class CParamGridCtrl : public CGridCtrl {
protected:
    void EditCell(int row, int col, UINT firstChar) override;
    void OnEndEdit(NMHDR* hdr, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

// The parameter columns after the row-number column.
enum ParamGridColumn : int { kParamName = 1, kParamMin, kParamMax, kParamValue, kParamStep, kParamColumnCount };

// paramRows data rows under one header row, a row-number column in front.
bool SetupParamGrid(CGridCtrl& grid, int paramRows);
// Writes the numeric parameters of params from row 1 (from the first empty
// row when appending); without params and without append, empties the rows.
void FillParams(CGridCtrl& grid, CExpressionMap* params, bool append);
// Adds every named row to formula as a parameter.
void ReadParams(const CGridCtrl& grid, CExpression* formula);
// The row's parameter (owned by the caller), or null when its name is empty.
CNumericValue* ReadParamRow(const CGridCtrl& grid, int row, std::string& name);

struct ParamCell {
    int row = 0;  // 0: none
    int col = 0;
};
// The first cell of a named row that no parameter can have: a number cell
// that is not a number, a minimum above the maximum, or, when a range is
// given, a current value outside it. An empty number cell reads as 0.
ParamCell FindInvalidParamCell(const CGridCtrl& grid);
