// The page frame's answers to the tickers' "Compile Data" questions that are
// the ticker's own business: the stocks of a block and a stock's decimals.
#pragma once

#include <kxplat/Types.h>

constexpr WPARAM kTickerDecimalsCode = 0x10003;

// Codes 80 and 0x10003; false for any other code.
bool AnswerTickerHostRequest(WPARAM code, LPARAM argument, LRESULT& answer);
