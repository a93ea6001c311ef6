// The page frame's answers to the system test's data requests ("Compile Data").
#pragma once

#include <kxplat/Types.h>

#include <functional>

struct StockCodeInfo;

// Answers codes 29 (a stock's name record: none here), 66 (the formula calculated over a
// stock's bars), 67 (the securities of the test groups), 68 (the price unit
// of a market) and 0x10002 (the price unit of a stock's market); false for
// any other code.
// 71 answers the active page's stock (0 when it has none).
bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock = {});
