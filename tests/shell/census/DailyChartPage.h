// The daily chart of a security on the technical-analysis page of a program
// logged in to the synthetic market after the close, so that its bars stand
// still.
#pragma once

#include <FixtureSite.h>

class CCutTechAnalysis;
class CKxChildFrame;
class CViewCutPage;

namespace kxshelltest {

// The synthetic market of the daily-chart journeys, its clock after the close.
kxtest::FixtureOptions AfterTheCloseMarket();

struct DailyChart {
    CKxChildFrame* frame = nullptr;
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* chart = nullptr;
};

// Opens the daily chart of the Shanghai security and waits until more than
// ten bars arrived; false (with a test failure) when it does not come.
bool OpenDailyChart(const char* code, DailyChart& out);

}  // namespace kxshelltest
