// Connects the chart tool dialogs to the page frames: their services and the
// frame commands that open them.
#pragma once

void ConnectChartToolServices();
