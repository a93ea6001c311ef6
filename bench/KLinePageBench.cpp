// A K-line page of "KLINE,MA;VOL;MACD;KDJ;" over 10,000 day bars of
// 600000, its panes computing their formulas (MA 5/10/20/60, VOL with MAVOL
// 5/10, MACD 12/26/9, KDJ 9/3/3) with the technical-analysis objects:
// (1) a day-data answer merged into the page and applied, every pane's
// indicator recomputed over all bars; (2) the whole page painted into a
// 1280 x 800 offscreen back buffer.
#include "ChartBench.h"
#include "BuiltinLibrary.h"
#include "BuiltinTable.h"
#include "ChartDC.h"
#include "CutTechAnalysis.h"
#include "Expression.h"
#include "ExpressionMap.h"
#include "FigurePainter.h"
#include "KxView.h"
#include "MainDataManager.h"
#include "PublicData.h"
#include "RequestBatch.h"
#include "SharedObjects.h"
#include "StockManager.h"
#include "TextTools.h"
#include "TypedHooks.h"

#include <commlet/Commlet.h>
#include <kxplat/Text.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bar count of the generated history; the benchmarks also compare the page's merged bars and its
// indicators' data counts with it.
constexpr int kBars = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The formulas of the page, compiled by the engine into the program's
// formula map, with the built-in functions of the formula library.
class Formulas {
public:
    Formulas()
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* functions = &m_functions;
        RegisterBuiltinFunctions(&functions);
        RegisterFormixBuiltins(&functions);
        CPublicData& data = *GetPublicData();
        // The formula map belongs to the public data and is made only when missing, while the
        // other two maps are members of this object.
        if (!data.m_pFormulaMap)
            data.m_pFormulaMap = std::make_unique<CExpressionMap>();
        SetSharedMaps({data.m_pFormulaMap.get(), &m_namedValues, &m_functions});
        Add("MA", "MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);MA60:MA(CLOSE,60);")->GetExp()->SetFlag(8);
        Add("VOL", "VOLUME:VOL,VOLSTICK;MAVOL1:MA(VOLUME,5);MAVOL2:MA(VOLUME,10);");
        Add("MACD", "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;");
        Add("KDJ", "RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;");
        SetDefaultDataSource(&data.m_dataSource);
    }
    ~Formulas()
    {
        // The data source and the shared maps are global pointers, so they are cleared before the
        // maps are freed; m_namedValues and m_functions go with this object and would otherwise
        // leave dangling pointers.
        SetDefaultDataSource(nullptr);
        SetSharedMaps({});
        FreeExpressionMap(GetPublicData()->m_pFormulaMap.get(), false);
        FreeExpressionMap(&m_namedValues, false);
        FreeExpressionMap(&m_functions, false);
    }

private:
    // Files a formula under the key it derives itself, so the name and kind are set before
    // GetKeyName is asked. The returned value lets the caller set flags on the compiled formula's
    // expression, as is done for MA.
    static CExpValue* Add(const std::string& name, const std::string& source)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(1);
        formula->SetSource(source);
        auto* value = new CExpValue(formula);
        GetPublicData()->m_pFormulaMap->SetAt(formula->GetKeyName(), value);
        return value;
    }

    CExpressionMap m_namedValues, m_functions;
};

// Builds the same weekday bars on each run, with no random source, so timings of different runs
// compare.
std::vector<DayRecord> GenerateBars()
{
    std::vector<DayRecord> bars(kBars);
    std::tm day{};
    day.tm_year = 1990 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 2;
    int32_t close = 10000;
    for (int i = 0; i < kBars; ++i) {
        // mktime carries an overflowing day into the next month (32 January becomes 1 February)
        // and sets tm_wday, which the step at the end of the loop reads.
        std::mktime(&day);
        DayRecord& bar = bars[size_t(i)];
        bar.date = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        // Taken before close is moved on, so a bar opens at the previous bar's close.
        bar.open = close;
        // Two waves move the price by at most 160 a bar, with a floor of 1000. Bar 0 opens at
        // 10000 and moves by 40 to close at 10040; its high is 10070 and its low 9970.
        close = std::max(1000, close + int32_t(std::lround(120 * std::sin(i / 7.0) + 40 * std::cos(i / 2.3))));
        bar.close = close;
        bar.high = std::max(bar.open, close) + 30 + i % 50;
        // High and low lie at least 60 apart, so the divisor of RSV in the KDJ formula is never
        // zero.
        bar.low = std::min(bar.open, close) - 30 - i % 40;
        bar.amount = 1000000 + i;
        bar.volume = uint32_t(200000 + (i * 7919) % 300000);
        // After a Friday the date jumps three days to Monday: 5 January 1990 is followed by 8
        // January.
        day.tm_mday += day.tm_wday == 5 ? 3 : 1;
    }
    return bars;
}

// The page and a day-data answer of all its bars to the page's request.
struct KLinePage {
    KLinePage()
    {
        bars = GenerateBars();
        InstallBenchMarket(bars.back().date, {{"600000", "蒲帆银行"}});
        PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;MACD;KDJ;");
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, kWidth, kHeight}, &page, nullptr, 3, 6, 0, 0, &panes);
        StockCode code{};
        code.marketType = 0x1101;
        std::memcpy(code.code, "600000", 6);
        cut->ChangeStock(GetStock(&code, false));
        // Layout: the packet header, the bar count at offset 16, then 32 bytes a bar from offset
        // 20, which makes 320,020 bytes for 10,000 bars.
        answer.assign(20 + 32 * bars.size(), 0);
        PacketHeader header{};
        header.type = 0x0402;
        // Read after ChangeStock, so the answer carries the serial as it stands then. The field
        // holds only the low byte: serial 300 would go as 44.
        header.index = uint8_t(GetRequestSerial());
        header.requester = cut->GetRequesterKey();
        header.code = code;
        std::memcpy(answer.data(), &header, sizeof header);
        const int32_t n = int32_t(bars.size());
        std::memcpy(answer.data() + 16, &n, sizeof n);
        for (size_t i = 0; i < bars.size(); ++i)
            std::memcpy(answer.data() + 20 + 32 * i, &bars[i], 32);
    }

    void Answer() { DeliverCompleteAnswer(*cut, page, answer); }

    // Draws the layout's children first and the panes' figures after them, so the figures lie on
    // top.
    void Paint(CChartDC& dc)
    {
        for (CKxBase* child : cut->LayoutChildren())
            static_cast<CKxDrawObj*>(child)->Draw(&dc, nullptr);
        for (const CObjectGroup* group : cut->PaneGroups())
            for (int32_t id : group->Members())
                cut->FindFigure(id)->Draw(&dc, nullptr);
    }

    // Declared first, so the formulas are in place before the page is built and are released only
    // after cut and page are gone.
    Formulas formulas;
    CMainDataManager manager;
    BenchPage page{"kline", kWidth, kHeight};
    std::vector<DayRecord> bars;
    std::vector<uint8_t> answer;
    std::unique_ptr<CCutTechAnalysis> cut;
};

std::unique_ptr<KLinePage> g_page;

// Both benchmarks share one page, so bars applied by one are still there for the other.
KLinePage& Page()
{
    if (!g_page)
        g_page = std::make_unique<KLinePage>();
    return *g_page;
}

void BM_AnswerMergedAndApplied(benchmark::State& state)
{
    KLinePage& page = Page();
    OverlayStock& main = *page.cut->Stocks().front();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied outside the timing, so each round merges into a stock without bars and not onto
        // those of the round before.
        main.FreeBlocks();
        state.ResumeTiming();
        page.Answer();
    }
    if (main.backupCount != kBars)
        state.SkipWithError("the answer was not taken");
    for (CKxBase* child : page.cut->Figures())
        if (IKLineIndicator* indicator = static_cast<CDrawTechKLine*>(child)->GetIndicator())
            if (!indicator->IsMainChart() && indicator->GetDataCount() != kBars)
                state.SkipWithError(("no lines computed: " + indicator->GetName()).c_str());
}
BENCHMARK(BM_AnswerMergedAndApplied)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PagePainted(benchmark::State& state)
{
    KLinePage& page = Page();
    // When this benchmark runs alone, no answer has been applied yet and there would be no bars to
    // paint.
    if (page.cut->Stocks().front()->count != kBars)
        page.Answer();
    RECT own{0, 0, kWidth, kHeight};
    page.cut->MoveTo(&own, &page.page);
    BenchBackBuffer buffer(kWidth, kHeight);
    for (auto _ : state)
        page.Paint(buffer.Cleared());
}
BENCHMARK(BM_PagePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // Drops the global page through the callback, because its destructor still uses the public
    // data and should not wait for static destruction.
    return RunChartBenchmarks(argc, argv, "kline_bench", [] { g_page.reset(); });
}
