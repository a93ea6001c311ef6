// The calculation control of the page frame's "Compile Data" handler: the
// codes that start, stop and run the background calculations.
#pragma once

#include <kxplat/Types.h>

#include <vector>

class StockCodeInfo;

// What the page frame supplies with a calculation code.
struct CalcControlInput {
    void* const* sharedObjects = nullptr;  // the display settings' shared object array
    HWND requester{};                      // the window that asked
    std::vector<const StockCodeInfo*> stocks;  // the request's range as a stock list
};

// True for the codes handled here.
bool IsCalcControlCode(WPARAM code);
// Handles one calculation code and returns its answer; a refused start is
// also told to the requester with code 18.
LRESULT OnCalcCompileData(WPARAM code, LPARAM argument, const CalcControlInput& input);
