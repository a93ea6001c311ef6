// What a chart page hands its root object for data dropped on it: a formula
// from the formula manager or the indicator chooser (kind 14), a stock
// (kind 13), or a formula the K-line page turned into a pane drop (11, 12).
// The K-line region and the minute region read the same record.
#pragma once

#include <kxplat/Types.h>

#include <cstdint>

struct DropRecord {
    // The page view's own drops carry 14, the size of the record the
    // 32-bit program built, which its readers take as the formula kind.
    static constexpr int32_t kFormula = 14;

    int32_t kind = 0;
    // Kinds 4, 11, 12 and 13 name the view window they were dropped on.
    HWND window{};
    // The whole pointer: a CExpression for formulas, a StockCodeInfo for stocks.
    void* object = nullptr;
    int16_t rest = 0;
};

// The record of a formula dropped on a page from the formula side.
inline DropRecord MakeFormulaDrop(void* formula)
{
    return DropRecord{DropRecord::kFormula, {}, formula, 0};
}
