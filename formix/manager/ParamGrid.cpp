#include "ParamGrid.h"

#include <CharClass.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <TextScan.h>
#include <TextTools.h>
#include <GridInPlaceEdit.h>
#include <Value.h>

#include <kxplat/Dc.h>
#include <kxplat/WindowDc.h>

#include <cstdio>
#include <cstdlib>

namespace paramgrid {

constexpr UINT kDataFormat = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
const char* const kHeaders[kParamColumnCount] = {"", "参数名", "最小", "最大", "当前值", "步长"};

std::string NumberText(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return TrimNumberText(text);
}

double CellNumber(const CGridCtrl& grid, int row, int col)
{
    return std::atof(HalfWidthDigits(grid.GetItemText(row, col)).c_str());
}

bool IsNumberCell(const CGridCtrl& grid, int row, int col)
{
    const std::string text = TrimBlanks(HalfWidthDigits(grid.GetItemText(row, col)));
    if (text.empty())
        return true;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

int FirstEmptyRow(const CGridCtrl& grid)
{
    int row = 1;
    while (row < grid.GetRowCount() && !grid.GetItemText(row, kParamName).empty())
        ++row;
    return row;
}

}  // namespace paramgrid

BEGIN_MESSAGE_MAP(CParamGridCtrl, CGridCtrl)
    ON_NOTIFY(kInPlaceEditEndCode, 0, &CParamGridCtrl::OnEndEdit)
END_MESSAGE_MAP()

void CParamGridCtrl::EditCell(int row, int col, UINT firstChar)
{
    CRect cell;
    if (!GetCellRect(row, col, &cell))
        return;
    // The editor deletes itself once editing ends.
    auto* editor = new CGridInPlaceEdit;
    if (!editor->Create(this, cell, 0, 0, row, col, GetItemText(row, col), firstChar))
        delete editor;
}

void CParamGridCtrl::OnEndEdit(NMHDR* hdr, LRESULT* result)
{
    const auto* end = reinterpret_cast<const InPlaceEditEnd*>(hdr);
    SetItemText(end->row, end->col, end->text);
    Invalidate();
    *result = 0;
}

bool SetupParamGrid(CGridCtrl& grid, int paramRows)
{
    if (!grid.SetRowCount(paramRows + 1) || !grid.SetColumnCount(kParamColumnCount))
        return false;
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    for (int col = 0; col < kParamColumnCount; ++col) {
        grid.SetItemText(0, col, paramgrid::kHeaders[col]);
        grid.SetItemFormat(0, col, DT_WORDBREAK);
    }
    for (int row = 1; row <= paramRows; ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", row);
        grid.SetItemText(row, 0, number);
        grid.SetItemFormat(row, 0, DT_RIGHT | paramgrid::kDataFormat);
        for (int col = kParamName; col < kParamColumnCount; ++col)
            grid.SetItemFormat(row, col, DT_CENTER | paramgrid::kDataFormat);
    }
    grid.AutoSize();
    int headerHeight = grid.GetRowHeight(0) * 2 / 3;
    if (grid.GetSafeHwnd()) {
        CClientDC dc(&grid);
        headerHeight = dc.GetTextExtent("A").cy;
    }
    grid.SetRowHeight(0, headerHeight);
    return true;
}

void FillParams(CGridCtrl& grid, CExpressionMap* params, bool append)
{
    if (!append)
        for (int row = 1; row < grid.GetRowCount(); ++row)
            for (int col = kParamName; col < kParamColumnCount; ++col)
                grid.SetItemText(row, col, "");
    const std::vector<CValue*>* order = params ? params->GetOrder() : nullptr;
    if (order) {
        int row = append ? paramgrid::FirstEmptyRow(grid) : 1;
        for (CValue* value : *order) {
            const auto* numeric = dynamic_cast<const CNumericValue*>(value);
            if (!numeric || !value->TestFlag(CValue::kNumericValue))
                continue;
            if (row >= grid.GetRowCount())
                break;
            std::string key;
            FindMapKeyOfValue(*params, key, value);
            grid.SetItemText(row, kParamName, key);
            grid.SetItemText(row, kParamMin, paramgrid::NumberText(numeric->GetMin()));
            grid.SetItemText(row, kParamMax, paramgrid::NumberText(numeric->GetMax()));
            grid.SetItemText(row, kParamValue, paramgrid::NumberText(numeric->GetValue()));
            grid.SetItemText(row, kParamStep, paramgrid::NumberText(numeric->GetStep()));
            ++row;
        }
    }
    if (grid.GetSafeHwnd())
        grid.Invalidate();
}

CNumericValue* ReadParamRow(const CGridCtrl& grid, int row, std::string& name)
{
    name = grid.GetItemText(row, kParamName);
    if (name.empty())
        return nullptr;
    auto* value = new CNumericValue;
    value->SetMin(paramgrid::CellNumber(grid, row, kParamMin));
    value->SetMax(paramgrid::CellNumber(grid, row, kParamMax));
    value->SetValue(paramgrid::CellNumber(grid, row, kParamValue));
    value->SetStep(paramgrid::CellNumber(grid, row, kParamStep));
    return value;
}

void ReadParams(const CGridCtrl& grid, CExpression* formula)
{
    if (!formula)
        return;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        std::string name;
        if (CNumericValue* value = ReadParamRow(grid, row, name))
            formula->AddParam(name, value);
    }
}

ParamCell FindInvalidParamCell(const CGridCtrl& grid)
{
    using paramgrid::CellNumber;
    for (int row = 1; row < grid.GetRowCount(); ++row) {
        if (grid.GetItemText(row, kParamName).empty())
            continue;
        for (int col = kParamMin; col < kParamColumnCount; ++col)
            if (!paramgrid::IsNumberCell(grid, row, col))
                return {row, col};
        const double low = CellNumber(grid, row, kParamMin), high = CellNumber(grid, row, kParamMax);
        if (low > high)
            return {row, kParamMin};
        // A value alone, without a range, is a parameter not to be optimised.
        const bool ranged = !grid.GetItemText(row, kParamMin).empty() || !grid.GetItemText(row, kParamMax).empty();
        const double value = CellNumber(grid, row, kParamValue);
        if (ranged && (value < low || value > high))
            return {row, kParamValue};
    }
    return {};
}
