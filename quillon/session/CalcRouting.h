// The page frame's routing of the background calculations: the "Compile
// Data" codes that start, stop and feed the calculation worker and the
// alarm monitor, each after the host steps it needs (the range turned into
// securities, the progress window, the report-analysis page).
#pragma once

#include <CalcControl.h>
#include <kxplat/Types.h>

#include <functional>

class CWnd;

struct CalcRoutingSeams {
    // The report of the report-analysis page, opened when missing; null
    // when there is none.
    std::function<CWnd*()> analysisReport;
};
CalcRoutingSeams& GetCalcRoutingSeams();

// Starts, stops and alarm codes of the calculations; false for any other
// code. `frame` is the page frame: the alarm monitor's hits come back to it.
bool RouteCalcRequest(CWnd& frame, WPARAM code, LPARAM argument, LRESULT& answer);

// What every start hands the worker besides its request: the display
// settings' shared formula objects and the window the reports go to.
CalcControlInput CalcInputFor(HWND requester);

// The program's progress window of a running calculation, shown over the
// frame; it closes when the calculation ends.
void ShowCalcProgress(CWnd& frame);
