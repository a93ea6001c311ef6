// The page frame's answers to the formula library's stock-selection dialogs
// ("Compile Data"): stock lookup, the selection result grid inside a
// dialog, adding its stocks to a block, and the quote update of a range.
#pragma once

#include <SelectionRecords.h>
#include <kxplat/Types.h>

#include <functional>
#include <vector>

class StockCodeInfo;

// The securities of a stock range: every stock of each market type named.
std::vector<StockCodeInfo*> StocksOfRange(const RangeList& ranges);

// What the quote update needs of the session: sending a request packet on
// the quote connection (1 when a server took it), and letting a window
// receive the answers until it closes.
struct SelectionHostServices {
    std::function<int(const void* packet, int length)> sendQuoteRequest;
    std::function<void(HWND window)> receiveAnswers;
    std::function<void(HWND window)> stopAnswers;
};

// Answers codes 8, 19, 20, 21, 37 and 30077; false for any other code.
// `requester` is the current selection dialog (the quote update's key);
// its closing (20) ends its quote answers.
bool AnswerSelectionRequest(WPARAM code, LPARAM argument, HWND requester, const SelectionHostServices& services,
                            LRESULT& answer);
