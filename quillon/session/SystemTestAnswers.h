// The page frame's answers to the formula library's data requests ("Compile
// Data"): the system test's, and those of the formula engine's data source.
#pragma once

#include <kxplat/Types.h>

#include <functional>

struct StockCodeInfo;
struct StockSnapshot;

// Answers codes 29 (a stock's name record: none here), 66 (the formula calculated over a
// stock's bars), 67 (the securities of the test groups), 68 (the price unit
// of a market), 0x10001 (a stock's table record), 0x10002 (the price unit
// of a stock's market) and 0x10007 (its current quote record); false for any
// other code.
// 71 answers the active page's stock (0 when it has none).
bool AnswerSystemTestRequest(WPARAM code, LPARAM argument, LRESULT& answer,
                             const std::function<StockCodeInfo*()>& currentStock = {});

// The formula library's view of the stock record of a code text ("Compile
// Data" 0x10001): its 32-bit field at byte 44 is the base of the day's
// change. Null when no table holds the code. The record is the calling
// thread's and stays valid until its next call.
const void* StockTableRecordOf(const char* codeText);

// The current quote record of a code text ("Compile Data" 0x10007): the
// security's snapshot, which the quote tables and pushes keep current. Null
// when the security's market has no snapshot file. The record is the calling
// thread's and stays valid until its next call.
const StockSnapshot* CurrentQuoteOf(const char* codeText);

// What the program's own formula engine asks its host, on the calculation
// workers as on the charts' thread: 0x10001 (a stock's table record),
// 0x10002 (the price unit of a stock's market), 0x10005 (a stock's finance
// record) and 0x10007 (its current quote record); 0 for a request the
// program has no answer to.
LRESULT AnswerDataSourceRequest(WPARAM code, LPARAM argument);
