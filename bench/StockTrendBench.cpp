// The stock minute chart of a full day (241 minutes, the volume-ratio pane,
// three overlaid securities) at 1024 x 600: (1) the whole chart painted into
// an offscreen back buffer; (2) one mouse move mapped to the cursor: the hit
// test, the cross cursor and the texts of its tips.
#include "ChartBench.h"
#include "ChartDC.h"
#include "CutStockTrend.h"
#include "KxView.h"
#include "MainDataManager.h"
#include "PublicData.h"
#include "RequestBatch.h"
#include "StockManager.h"
#include "TextTools.h"

#include <commlet/Commlet.h>
#include <kxplat/Text.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kMinutes = 241;
constexpr int kVolumeRatioKind = 50;
const char* const kCodes[] = {"600000", "600001", "600002", "600003"};

const StockCodeInfo* Listed(const char* text)
{
    StockCode code{};
    code.marketType = 0x1101;
    std::memcpy(code.code, text, 6);
    return GetStock(&code, false);
}

// A 0x0301 (own) or 0x0302 (overlay) answer of a whole day.
std::vector<uint8_t> DayAnswer(uint16_t type, uint32_t requester, const StockCodeInfo& stock, double phase)
{
    std::vector<uint8_t> bytes(156 + kMinutes * 8);
    PacketHeader header{};
    header.type = type;
    header.index = uint8_t(GetRequestSerial());
    header.requester = requester;
    header.code = stock.code;
    std::memcpy(bytes.data(), &header, sizeof header);
    const auto count = int16_t(kMinutes);
    std::memcpy(bytes.data() + 16, &count, sizeof count);
    uint32_t cumulative = 0;
    for (int slot = 0; slot < kMinutes; ++slot) {
        const auto price = int32_t(stock.prevClose * (1 + 0.012 * std::sin(slot / 40.0 + phase)));
        cumulative += 5000 + uint32_t(3000 * std::fabs(std::sin(slot * 0.9)));
        std::memcpy(bytes.data() + 156 + slot * 8, &price, 4);
        std::memcpy(bytes.data() + 156 + slot * 8 + 4, &cumulative, 4);
    }
    return bytes;
}

struct TrendPage {
    TrendPage()
    {
        InstallBenchMarket(20241216, {{"600000", "浦江实业", 10000, 3000000},
                                      {"600001", "东岭股份", 12000, 3000000},
                                      {"600002", "南湖科技", 14000, 3000000},
                                      {"600003", "北川能源", 16000, 3000000}});
        PageItem item{};
        item.value0 = kVolumeRatioKind;
        page.SetPageItem(&item);
        region = std::make_unique<CCutStockTrend>(RECT{0, 0, kWidth, kHeight}, &page, Listed(kCodes[0]), 0);
        auto own = DayAnswer(0x0301, region->GetRequesterKey(), *Listed(kCodes[0]), 0);
        DeliverCompleteAnswer(*region, page, own);
        for (size_t i = 1; i < std::size(kCodes); ++i) {
            const StockCodeInfo* stock = Listed(kCodes[i]);
            CDrawTOverlay* overlay = region->AddOverlay(stock, &page);
            auto answer = DayAnswer(0x0302, overlay->GetRequesterKey(), *stock, double(i));
            DeliverCompleteAnswer(*region, page, answer);
        }
        RECT area{0, 0, kWidth, kHeight};
        region->Layout(&area, &page, 0);
        region->CreateAxisTips(&page);
    }

    void Paint(CChartDC& dc)
    {
        for (CKxBase* child : region->LayoutChildren())
            if (auto* drawable = dynamic_cast<CKxDrawObj*>(child); drawable && drawable->GetState() != 0)
                drawable->Draw(&dc, nullptr);
    }

    CMainDataManager manager;
    BenchPage page{"trend", kWidth, kHeight};
    std::unique_ptr<CCutStockTrend> region;
};

std::unique_ptr<TrendPage> g_page;

TrendPage& Page()
{
    if (!g_page)
        g_page = std::make_unique<TrendPage>();
    return *g_page;
}

void BM_FullDayRepainted(benchmark::State& state)
{
    TrendPage& page = Page();
    if (page.region->Series().filled != kMinutes || page.region->Overlays().size() != 3)
        state.SkipWithError("the day or the overlays did not arrive");
    BenchBackBuffer buffer(kWidth, kHeight);
    for (auto _ : state)
        page.Paint(buffer.Cleared());
}
BENCHMARK(BM_FullDayRepainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MouseMoveToCursor(benchmark::State& state)
{
    TrendPage& page = Page();
    const RECT plot = page.region->Figure(CCutStockTrend::kPriceFigure)->GetPainter()->GetPlotRect();
    const int y = (plot.top + plot.bottom) / 2;
    int x = plot.left + 1;
    for (auto _ : state) {
        page.region->HitTest(x, y, &page.page, TRUE, 0);
        x = x + 7 < plot.right ? x + 7 : plot.left + 1;
    }
    if (page.region->GetCursorMinute() < 0)
        state.SkipWithError("the cursor did not follow");
}
BENCHMARK(BM_MouseMoveToCursor)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunChartBenchmarks(argc, argv, "trend_bench", [] { g_page.reset(); });
}
