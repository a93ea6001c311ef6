// Connects the chart tool dialogs to the page frames: their services and the
// frame commands that open them.
#pragma once

#include <kxplat/Types.h>

class CKxBase;
class CKxChildFrame;
class CWnd;

void ConnectChartToolServices();

// The chart's interval popup ("阶段统计"): the interval statistics over the
// sender's selected bars (a K-line region), else over the whole day.
namespace shellpages {
int RunChartIntervalStatistics(CWnd* page, CKxBase* sender);
}

// "Compile Data" 70 of the period ranking dialog: the frame keeps the
// settings for the report and opens the period ranking page (26024) with the
// settings' ranking command. False for other codes.
bool AnswerPeriodRankingRequest(CKxChildFrame& frame, WPARAM code, LPARAM settings);
