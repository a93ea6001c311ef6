// The main-chart styles of a K-line pane, named as stored and configured and
// coded by the menu command that selects them.
#pragma once

#include <FigurePainter.h>

#include <cstdint>

// The code of a main-chart name, letter case ignored; 0 when the name is
// none (null included).
int32_t FindMainChartCode(const char* name);

// Whether a chart of type chartType answers to code; -1 answers for every
// type.
bool MatchesChartType(int32_t chartType, int32_t code);

// Lets the highest and lowest bars stand off the pane's edges: the high
// grows by ratio of the span, then the low by ratio of the new span. An end
// still at its reset value is left alone.
void AddPriceMargin(double& low, double& high, double ratio, double lowReset, double highReset);
