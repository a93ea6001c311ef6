// What is dropped on a minute trend region: a formula for one of its
// figures, or a security to overlay.
#pragma once

#include <MarketRecords.h>

#include <cstdint>

class CExpression;

enum TrendDropCode : int32_t {
    kTrendDropAskAccepted = 4096,
    kTrendDropRefused = 4116,
    kTrendDropRestoreFormula = -9999,  // a formula of a saved page, on a given figure
    kTrendDropSecurity = 13,
};

struct TrendDropRecord {
    int32_t code = 0;  // a TrendDropCode
    int32_t figure = 0;  // restore: the figure slot
    CExpression* formula = nullptr;
    StockCode stock{};  // a dropped security
};

// Finds a formula by name and kind; the formula library installs it.
using TrendFormulaLookup = CExpression* (*)(const char* name, int kind);
void SetTrendFormulaLookup(TrendFormulaLookup lookup);
