// The list controls that show system-test results: the trades of a run, the
// stock summaries of a run and the optimisation runs.
#pragma once

#include "ExchResults.h"

#include <cstdint>

class CImageList;
class CListCtrl;

// Empties the list (rows, then up to 300 columns) and sets full-row selection.
void ResetResultList(CListCtrl& list);

// Trades of one stock in booking order, or of every stock (stockIndex -1)
// sorted by date; the date is each row's data.
void SetupTradeListColumns(CListCtrl& list);
void FillTradeList(CListCtrl& list, const ExchRunResults& results, int32_t stockIndex);

// "全市场" first, then one row per stock summary; the list takes the focus.
void SetupStockSummaryListColumns(CListCtrl& list);
void FillStockSummaryList(CListCtrl& list, const ExchRunResults& results);

// The result lists' two icons: 0 a losing row, 1 a winning one.
CImageList& ExchResultImages();
