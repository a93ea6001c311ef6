/*
 * Provides the surroundings in which chart regions draw without a real screen, on stocks and
 * answers handed in from memory. RunChartBenchmarks creates the Qt application, then the scratch
 * settings, and only then runs the registered benchmarks, whose code can create pages, install a
 * market and draw into a back buffer. The back buffer takes its background from the chart colours,
 * so it is cleared only once the settings stand.
 */
#include "ChartBench.h"

#include "BenchSettings.h"
#include "FigurePainter.h"
#include "KxBase.h"
#include "MainDataManager.h"
#include "SettingsFiles.h"
#include "StockManager.h"
#include "TextTools.h"

#include <commlet/Commlet.h>
#include <kxplat/Text.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

BenchPage::BenchPage(const char* title, int width, int height)
{
    CreateEx(0, nullptr, title, WS_POPUP | WS_VISIBLE, 0, 0, width, height, HWND(), 0);
}

BenchPage::~BenchPage()
{
    // The lists are cleared while the window still exists.
    ClearObjectLists();
    DestroyWindow();
}

void InstallBenchMarket(int32_t date, const std::vector<BenchStock>& stocks)
{
    auto market = std::make_unique<MarketRecord>(MarketType::Shanghai);
    kx::CopyTruncated(market->name, sizeof market->name, "上海");
    market->marketType = MarketType::Shanghai;
    market->date = date;
    market->subMarketCount = 2;
    for (int k = 0; k < 2; ++k) {
        SubMarketInfo& sub = market->subMarkets[k];
        kx::CopyTruncated(sub.name, sizeof sub.name, "上证A股");
        sub.marketType = uint16_t(MarketType::Shanghai + k);
        sub.priceUnit = 1000;
        sub.totalMinutes = 240;
        for (auto& session : sub.sessions)
            session[0] = session[1] = -1;
        // The two sessions, 570 to 690 and 780 to 900, give 120 + 120 minutes and must add up to
        // totalMinutes. The other sessions keep -1 at both ends.
        sub.sessions[0][0] = 570;
        sub.sessions[0][1] = 690;
        sub.sessions[1][0] = 780;
        sub.sessions[1][1] = 900;
    }
    market->ResizeStockList(int(stocks.size()));
    for (size_t i = 0; i < stocks.size(); ++i) {
        StockCodeInfo& stock = *market->stocks[i];
        stock.code.marketType = 0x1101;
        // Copies six bytes whatever the string's length, so each code needs at least six
        // characters.
        std::memcpy(stock.code.code, stocks[i].code, 6);
        kx::CopyTruncated(stock.name, sizeof stock.name, stocks[i].name);
        stock.prevClose = stocks[i].prevClose;
        stock.extra = stocks[i].extra;
        market->AddStockToIndexes(stocks[i].code, stocks[i].name, "", int(i));
    }
    market->stockCount = int(stocks.size());
    // Ownership passes on here, so the market has to be filled in completely before this call.
    AddMarketInfo(std::move(market));
}

void DeliverCompleteAnswer(CKxBase& region, CKxView& page, std::vector<uint8_t>& answer)
{
    CommNotify notify{};
    notify.size = 36;
    notify.handle = 1;
    notify.kind = kNotifyReceived;
    notify.event = kEventComplete;
    // Equal lengths present the answer as arrived in one piece. notify only borrows the buffer.
    notify.totalLength = notify.currentLength = int32_t(answer.size());
    notify.data = answer.data();
    region.OnCommData(&notify, &page);
}

BenchBackBuffer::BenchBackBuffer(int width, int height) : width_(width), height_(height)
{
    dc_.CreateCompatibleDC(nullptr);
    bitmap_.CreateCompatibleBitmap(&dc_, width, height);
    old_ = dc_.SelectObject(&bitmap_);
}

BenchBackBuffer::~BenchBackBuffer()
{
    // Members are destroyed in reverse order, bitmap_ before dc_, so the bitmap has to leave the
    // DC here.
    dc_.SelectObject(old_);
}

CChartDC& BenchBackBuffer::Cleared()
{
    // Repaints the whole bitmap, so no frame starts on what the previous one drew.
    dc_.FillSolidRect(0, 0, width_, height_, GetChartColorItem(4)->m_color);
    return dc_;
}

int RunChartBenchmarks(int argc, char** argv, const char* prefix, void (*teardown)())
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    PrepareBenchSettings(prefix);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    teardown();
    return 0;
}
