// Connects the chart tool dialogs to the page frames: their services and the
// frame commands that open them.
#pragma once

#include <kxplat/Types.h>

class CKxChildFrame;

void ConnectChartToolServices();

// "Compile Data" 70 of the period ranking dialog: the frame keeps the
// settings for the report and opens the period ranking page (26024) with the
// settings' ranking command. False for other codes.
bool AnswerPeriodRankingRequest(CKxChildFrame& frame, WPARAM code, LPARAM settings);
