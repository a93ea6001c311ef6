// What the chart-page benchmarks share: a page window for the regions, a
// Shanghai market of a few stocks, answers handed over as complete, an
// offscreen back buffer and the program's start.
#pragma once

#include "ChartDC.h"
#include "KxView.h"

#include <kxplat/GdiObjects.h>
#include <kxplat/Window.h>

#include <cstdint>
#include <vector>

class CKxBase;

class BenchPage : public CWnd, public CKxView {
public:
    BenchPage(const char* title, int width, int height);
    ~BenchPage() override;
    CWnd* GetWnd() override { return this; }
    void GetClientArea(RECT* out) override { CWnd::GetClientRect(out); }
};

struct BenchStock {
    const char* code;
    const char* name;
    int32_t prevClose = 0;
    int32_t extra = 0;
};

// Two Shanghai sub-markets of a 240-minute day holding the stocks.
void InstallBenchMarket(int32_t date, const std::vector<BenchStock>& stocks);

// Hands the answer to the region as a complete answer of the page.
void DeliverCompleteAnswer(CKxBase& region, CKxView& page, std::vector<uint8_t>& answer);

// A chart DC drawing into an offscreen bitmap of the page's size.
class BenchBackBuffer {
public:
    BenchBackBuffer(int width, int height);
    ~BenchBackBuffer();
    BenchBackBuffer(const BenchBackBuffer&) = delete;
    BenchBackBuffer& operator=(const BenchBackBuffer&) = delete;
    // Filled with the chart background.
    CChartDC& Cleared();

private:
    int width_;
    int height_;
    CChartDC dc_;
    CBitmap bitmap_;
    CBitmap* old_ = nullptr;
};

// Runs the registered benchmarks offscreen over scratch display settings;
// teardown runs before the application goes.
int RunChartBenchmarks(int argc, char** argv, const char* prefix, void (*teardown)());
