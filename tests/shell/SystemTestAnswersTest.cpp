/*
 * Checks what requests answer by code: first a table of cases with neither markets nor a page
 * supplied, then the page stock, which a callback hands over and the answer returns as a pointer.
 */
#include "SystemTestAnswers.h"

#include <MarketRecords.h>

#include <gtest/gtest.h>

TEST(SystemTestAnswers, NameRecordCalculationAndPriceUnitsWithoutMarkets)
{
    struct Case {
        WPARAM code;
        LPARAM argument;
        bool handled;
        LRESULT answer;
    };
    const StockCode unknown{0x7F00, {'9', '9', '9', '9', '9', '9'}};
    const Case cases[] = {
        {29, reinterpret_cast<LPARAM>(&unknown), true, 0},
        {68, 0x7F00, true, 1},
        {0x10002, reinterpret_cast<LPARAM>(&unknown), true, 1},
        {0x10002, 0, true, 1},
        {66, 0, true, 101},  // no request
        {71, 0, true, 0},    // no page stock
        {7, 0, false, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Starts at -5, which no handled case expects, so the row for code 7 proves that an
        // unhandled request leaves the answer untouched.
        LRESULT answer = -5;
        EXPECT_EQ(AnswerSystemTestRequest(c.code, c.argument, answer), c.handled);
        EXPECT_EQ(answer, c.answer);
    }
}

TEST(SystemTestAnswers, PageStockComesFromTheActivePage)
{
    StockCodeInfo stock{};
    LRESULT answer = 0;
    EXPECT_TRUE(AnswerSystemTestRequest(71, 0, answer, [&] { return &stock; }));
    EXPECT_EQ(answer, reinterpret_cast<LRESULT>(&stock));
}
