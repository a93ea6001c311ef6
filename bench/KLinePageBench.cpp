// A K-line page of "KLINE,MA;VOL;MACD;KDJ;" over 10,000 day bars of
// 600000: (1) a day-data answer merged into the page and applied, every
// pane's indicator recomputed over all bars; (2) the whole page painted into
// a 1280 x 800 offscreen back buffer. The panes' indicators are computed
// natively here (MA 5/10/20/60 over the candles, VOL with MAVOL 5/10, MACD
// 12/26/9, KDJ 9/3/3), as the formula indicators compute the same lines.
#include "ApplicationProfile.h"
#include "ChartDC.h"
#include "CurvePainter.h"
#include "CutTechAnalysis.h"
#include "KxView.h"
#include "MainDataManager.h"
#include "PublicData.h"
#include "RequestBatch.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "StockManager.h"
#include "SysPath.h"
#include "TextTools.h"

#include <commlet/Commlet.h>
#include <kxplat/Dc.h>
#include <kxplat/FileSystem.h>
#include <kxplat/GdiObjects.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kBars = 10000;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

using Series = std::vector<double>;

Series MovingAverage(const Series& in, int n)
{
    Series out(in.size(), NAN);
    double sum = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        sum += in[i];
        if (i >= size_t(n))
            sum -= in[i - size_t(n)];
        if (i + 1 >= size_t(n))
            out[i] = sum / n;
    }
    return out;
}

Series Ema(const Series& in, int n)
{
    Series out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = i == 0 ? in[0] : out[i - 1] + (in[i] - out[i - 1]) * 2 / (n + 1);
    return out;
}

// The lines of one pane, computed over every bar.
class NativeIndicator : public IKLineIndicator {
public:
    explicit NativeIndicator(std::string name) : m_name(std::move(name)) {}

    uint32_t GetTechFlags() const override { return 0; }
    void AddTechFlags(uint32_t) override {}
    int32_t GetOutputLineCount() const override { return int32_t(m_lines.size()); }
    ValuePoint GetExtremePoint(int) override { return ValuePoint{}; }
    void SetFigure(CDrawTechKLine* figure) override { m_figure = figure; }
    std::string GetName() const override { return m_name; }
    int GetKind() const override { return IsMainChart() ? kMainChartKind : 1; }
    bool IsMainChart() const override { return m_name == "KLINE" || m_name == "MA"; }
    bool UsesFormula(const void*) const override { return false; }
    void CopyFrom(const void*) override {}
    bool SetFormulaName(const char*) override { return true; }
    void SetPeriodText(const std::string&) override {}
    int GetRowCount() const override { return 4; }
    int GetLargestParameter() const override { return 60; }
    void SetDataCount(int n) override { m_count = n; }
    int GetDataCount() const override { return m_count; }
    bool HasData() const override { return m_count > 0; }
    void SetHasData(bool) override {}
    void SetVisibleRange(int, int) override {}
    int GetShowMode() const override { return 1; }
    void SetShowMode(int) override {}
    void SetTitleColour(COLORREF) override {}
    SeriesValue GetLow() const override { return SeriesValue{m_low}; }
    SeriesValue GetHigh() const override { return SeriesValue{m_high}; }
    int DrawTitleValues(CChartDC*, CDrawTechKLine*, int, int, int, int) override { return 0; }

    void Calculate(int, int to, int*) override
    {
        const DayRecord* records = m_figure ? m_figure->GetRecords() : nullptr;
        const int n = std::min(to, m_figure ? m_figure->GetTotalCount() : 0);
        m_lines.clear();
        if (!records || n <= 0)
            return;
        const size_t bars = static_cast<size_t>(n);
        Series close(bars), high(bars), low(bars), volume(bars);
        for (int i = 0; i < n; ++i) {
            close[size_t(i)] = records[i].close;
            high[size_t(i)] = records[i].high;
            low[size_t(i)] = records[i].low;
            volume[size_t(i)] = records[i].volume;
        }
        if (m_name == "KLINE") {
            for (int period : {5, 10, 20, 60})
                m_lines.push_back(MovingAverage(close, period));
        } else if (m_name == "VOL") {
            m_lines = {volume, MovingAverage(volume, 5), MovingAverage(volume, 10)};
        } else if (m_name == "MACD") {
            const Series fast = Ema(close, 12), slow = Ema(close, 26);
            Series dif(bars), bar(bars);
            for (size_t i = 0; i < size_t(n); ++i)
                dif[i] = fast[i] - slow[i];
            const Series dea = Ema(dif, 9);
            for (size_t i = 0; i < size_t(n); ++i)
                bar[i] = 2 * (dif[i] - dea[i]);
            m_lines = {dif, dea, bar};
        } else if (m_name == "KDJ") {
            Series k(bars), d(bars), j(bars);
            for (size_t i = 0; i < size_t(n); ++i) {
                const size_t first = i >= 8 ? i - 8 : 0;
                const double hh = *std::max_element(high.begin() + long(first), high.begin() + long(i) + 1);
                const double ll = *std::min_element(low.begin() + long(first), low.begin() + long(i) + 1);
                const double rsv = hh > ll ? (close[i] - ll) / (hh - ll) * 100 : 50;
                k[i] = i == 0 ? rsv : (2 * k[i - 1] + rsv) / 3;
                d[i] = i == 0 ? k[i] : (2 * d[i - 1] + k[i]) / 3;
                j[i] = 3 * k[i] - 2 * d[i];
            }
            m_lines = {k, d, j};
        }
    }

    void CalcValueRange(int from, int to, int) override
    {
        m_low = 1e300;
        m_high = -1e300;
        const DayRecord* records = m_figure ? m_figure->GetRecords() : nullptr;
        for (int i = std::max(from, 0); records && i < to; ++i) {
            if (m_name == "KLINE") {
                m_low = std::min(m_low, double(records[i].low));
                m_high = std::max(m_high, double(records[i].high));
            }
            for (const Series& line : m_lines)
                if (size_t(i) < line.size() && !std::isnan(line[size_t(i)])) {
                    m_low = std::min(m_low, line[size_t(i)]);
                    m_high = std::max(m_high, line[size_t(i)]);
                }
        }
        if (m_name == "VOL")
            m_low = 0;
        if (m_low > m_high)
            m_low = m_high = 0;
    }

    void Draw(CChartDC* dc, CKxView*, CDrawTechKLine* figure, int first, int count) override
    {
        auto* painter = dynamic_cast<CCurvePainter*>(figure->GetPainter());
        if (!painter || count <= 0)
            return;
        if (m_name == "KLINE")
            figure->DrawCandles(dc, first, count, 0);
        static const ColorItem kColours[4] = {ColorItem(0xFFFFFF, 0, 1), ColorItem(0x00FFFF, 0, 1),
                                              ColorItem(0xFF00FF, 0, 1), ColorItem(0x00FF00, 0, 1)};
        painter->BeginDraw(dc);
        const size_t shownMost = static_cast<size_t>(count);
        std::vector<BarPosition> positions(shownMost);
        std::vector<int32_t> values(shownMost);
        for (size_t k = 0; k < m_lines.size(); ++k) {
            int32_t shown = 0;
            for (int i = first; i < first + count && size_t(i) < m_lines[k].size(); ++i) {
                const double value = m_lines[k][size_t(i)];
                if (std::isnan(value))
                    continue;
                positions[size_t(shown)] = BarPosition{float(figure->GetIndexX(i)), i - first};
                values[size_t(shown++)] = int32_t(value);
            }
            CurveArgs curve;
            curve.positions = positions.data();
            curve.values = values.data();
            curve.count = shown;
            curve.max = int32_t(figure->m_valueMax.value);
            curve.min = int32_t(figure->m_valueMin.value);
            curve.line = &kColours[k % 4];
            painter->DrawCurve(curve);
        }
        painter->EndDraw();
    }

private:
    std::string m_name;
    CDrawTechKLine* m_figure = nullptr;
    std::vector<Series> m_lines;
    int m_count = 0;
    double m_low = 0;
    double m_high = 0;
};

std::unique_ptr<IKLineIndicator> MakeNativeIndicator(const char* name, const void*)
{
    return std::make_unique<NativeIndicator>(name ? name : "");
}

class BenchPage : public CWnd, public CKxView {
public:
    BenchPage() { CreateEx(0, nullptr, "kline", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), 0); }
    ~BenchPage() override
    {
        ClearObjectLists();
        DestroyWindow();
    }
    CWnd* GetWnd() override { return this; }
    void GetClientArea(RECT* out) override { CWnd::GetClientRect(out); }
};

void InstallMarket(int32_t date)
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
        sub.sessions[0][0] = 570;
        sub.sessions[0][1] = 690;
        sub.sessions[1][0] = 780;
        sub.sessions[1][1] = 900;
    }
    market->ResizeStockList(1);
    StockCodeInfo& stock = *market->stocks[0];
    stock.code.marketType = 0x1101;
    std::memcpy(stock.code.code, "600000", 6);
    kx::CopyTruncated(stock.name, sizeof stock.name, "浦发银行");
    market->AddStockToIndexes("600000", "浦发银行", "", 0);
    market->stockCount = 1;
    AddMarketInfo(std::move(market));
}

std::vector<DayRecord> GenerateBars()
{
    std::vector<DayRecord> bars(kBars);
    std::tm day{};
    day.tm_year = 1990 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 2;
    int32_t close = 10000;
    for (int i = 0; i < kBars; ++i) {
        std::mktime(&day);
        DayRecord& bar = bars[size_t(i)];
        bar.date = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
        bar.open = close;
        close = std::max(1000, close + int32_t(std::lround(120 * std::sin(i / 7.0) + 40 * std::cos(i / 2.3))));
        bar.close = close;
        bar.high = std::max(bar.open, close) + 30 + i % 50;
        bar.low = std::min(bar.open, close) - 30 - i % 40;
        bar.amount = 1000000 + i;
        bar.volume = uint32_t(200000 + (i * 7919) % 300000);
        day.tm_mday += day.tm_wday == 5 ? 3 : 1;
    }
    return bars;
}

// The page and a day-data answer of all its bars to the page's request.
struct KLinePage {
    KLinePage()
    {
        bars = GenerateBars();
        InstallMarket(bars.back().date);
        SetKLineIndicatorFactory(&MakeNativeIndicator);
        PaneDescriptions panes = ParsePaneLayout("KLINE,MA;VOL;MACD;KDJ;");
        cut = std::make_unique<CCutTechAnalysis>(RECT{0, 0, kWidth, kHeight}, &page, nullptr, 3, 6, 0, 0, &panes);
        StockCode code{};
        code.marketType = 0x1101;
        std::memcpy(code.code, "600000", 6);
        cut->ChangeStock(GetStock(&code, false));
        answer.assign(20 + 32 * bars.size(), 0);
        PacketHeader header{};
        header.type = 0x0402;
        header.index = uint8_t(GetRequestSerial());
        header.requester = cut->GetRequesterKey();
        header.code = code;
        std::memcpy(answer.data(), &header, sizeof header);
        const int32_t n = int32_t(bars.size());
        std::memcpy(answer.data() + 16, &n, sizeof n);
        for (size_t i = 0; i < bars.size(); ++i)
            std::memcpy(answer.data() + 20 + 32 * i, &bars[i], 32);
    }

    void Answer()
    {
        CommNotify notify{};
        notify.size = 36;
        notify.handle = 1;
        notify.kind = kNotifyReceived;
        notify.event = kEventComplete;
        notify.totalLength = notify.currentLength = int32_t(answer.size());
        notify.data = answer.data();
        cut->OnCommData(&notify, &page);
    }

    void Paint(CChartDC& dc)
    {
        for (CKxBase* child : cut->LayoutChildren())
            static_cast<CKxDrawObj*>(child)->Draw(&dc, nullptr);
        for (const CObjectGroup* group : cut->PaneGroups())
            for (int32_t id : group->Members())
                cut->FindFigure(id)->Draw(&dc, nullptr);
    }

    CMainDataManager manager;
    BenchPage page;
    std::vector<DayRecord> bars;
    std::vector<uint8_t> answer;
    std::unique_ptr<CCutTechAnalysis> cut;
};

std::unique_ptr<KLinePage> g_page;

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
        main.FreeBlocks();
        state.ResumeTiming();
        page.Answer();
    }
    if (main.backupCount != kBars)
        state.SkipWithError("the answer was not taken");
}
BENCHMARK(BM_AnswerMergedAndApplied)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PagePainted(benchmark::State& state)
{
    KLinePage& page = Page();
    if (page.cut->Stocks().front()->count != kBars)
        page.Answer();
    RECT own{0, 0, kWidth, kHeight};
    page.cut->MoveTo(&own, &page.page);
    CChartDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(&dc, kWidth, kHeight);
    CBitmap* old = dc.SelectObject(&buffer);
    for (auto _ : state) {
        dc.FillSolidRect(0, 0, kWidth, kHeight, GetChartColorItem(4)->m_color);
        page.Paint(dc);
    }
    dc.SelectObject(old);
}
BENCHMARK(BM_PagePainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The settings the chart draws with, in a scratch program folder.
void PrepareSettings()
{
    char pattern[] = "/tmp/kline_bench_XXXXXX";
    const std::string folder = kx::WithTrailingSeparator(kx::FromNativePath(mkdtemp(pattern)));
    InitAppPath(folder);
    kx::CreateFolderChain(folder + "Setting\\");
    InitMainSettingsFile();
    SetApplicationProfile(&GetMainSettingsProfile());
    RegisterSettingsResources();
    GetPublicData()->InitSettingsSchema();
}

}  // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    PrepareSettings();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_page.reset();
    SetKLineIndicatorFactory(nullptr);
    return 0;
}
