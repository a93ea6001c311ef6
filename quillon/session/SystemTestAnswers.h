// The page frame's answers to the system test's data requests ("Compile Data").
#pragma once

#include <kxplat/Types.h>

#include <functional>

struct StockCodeInfo;

// Answers codes 29 (a stock's name record: none here), 66 (the formula calculated over a
// stock's bars), 67 (the securities of the test groups), 68 (the price unit
// of a market), 0x10001 (a stock's table record) and 0x10002 (the price unit
// of a stock's market); false for any other code.
// 71 answers the active page's stock (0 when it has none).
bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock = {});

// The formula library's view of the stock record of a code text ("Compile
// Data" 0x10001): its 32-bit field at byte 44 is the base of the day's
// change. Null when no table holds the code. The record is the calling
// thread's and stays valid until its next call.
constexpr WPARAM kStockTableRecordRequest = 0x10001;
const void* StockTableRecordOf(const char* codeText);
