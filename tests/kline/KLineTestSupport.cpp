#include "KLineTestSupport.h"

#include <ChartDC.h>
#include <KxView.h>
#include <PublicData.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cmath>

namespace kxklinetest {

namespace {

// Entry k is drawn and titled in kLineColours[k], so both arrays must keep the same length and
// order.
constexpr int kMovingAverages[4] = {5, 10, 20, 60};
// MA 5, 10, 20, 60: white, yellow, magenta, green.
const ColorItem kLineColours[4] = {ColorItem(0xFFFFFF, 0, 1), ColorItem(0x00FFFF, 0, 1), ColorItem(0xFF00FF, 0, 1),
                                   ColorItem(0x00FF00, 0, 1)};
constexpr int kTitleGap = 8;

}  // namespace

DayRecord Bar(int32_t date, int32_t open, int32_t close)
{
    // Zero initialisation leaves every field not set below at 0, so equal arguments give equal
    // records.
    DayRecord bar{};
    bar.date = date;
    bar.open = open;
    bar.close = close;
    bar.high = std::max(open, close) + 20;
    bar.low = std::min(open, close) - 20;
    bar.volume = 100000;
    bar.amount = 1000000;
    return bar;
}

// Nothing is random: the same count and base give the same bars, which pixel and value checks can
// rely on. With base 10500 the first bar opens at 10500 and closes at 10620, because the cosine
// term is 1 at i = 0.
std::vector<DayRecord> GenerateBars(int count, int32_t base)
{
    std::vector<DayRecord> bars;
    BarCalendarDate day{2024, 1, 2, 0, 0};
    int32_t close = base;
    for (int i = 0; i < count; ++i) {
        // The open is taken from the previous bar's close, at most 30 away, so it must be computed
        // before close is overwritten.
        const int32_t open = close + int32_t(30 * std::sin(i * 1.7));
        close = base + int32_t(400 * std::sin(i / 11.0) + 120 * std::cos(i / 3.0));
        DayRecord bar = Bar(day.year * 10000 + day.month * 100 + day.day, open, close);
        // The margins of 40 to 99 replace the fixed 20 from Bar and keep high and low outside the
        // body. They vary by bar so that wicks differ in length.
        bar.high = std::max(open, close) + 40 + (i * 13) % 60;
        bar.low = std::min(open, close) - 40 - (i * 7) % 60;
        bar.volume = uint32_t(200000 + (i * 7919) % 300000);
        bars.push_back(bar);
        // Steps at least one day before testing, so dates strictly rise; after Friday 2024-01-05
        // the next bar is 2024-01-08.
        do
            day = AddDays(day, 1);
        while (WeekdayOf(day.year, day.month, day.day) >= 5);
    }
    return bars;
}

void LoadBars(OverlayStock& stock, const std::vector<DayRecord>& bars)
{
    // Empties the stock first, so a second load replaces the earlier bars instead of adding to
    // them.
    stock.FreeBlocks();
    for (const DayRecord& bar : bars)
        stock.AppendOrReplaceLast(bar);
}

int TestCut::NextPeriodBoundary(int index)
{
    if (!mainStock)
        return -1;
    std::string label;
    // The label text is required by the call but dropped here; only the index is passed on.
    return NextTimeLabel(mainStock->records.get(), mainStock->count, index, period.code, label);
}

void TestCut::LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count)
{
    // The field starts at -1, so a test can tell a load of 0 records from no load at all. Unlike
    // LoadBars, this does not empty the stock first.
    loadedCount = count;
    for (int i = 0; i < count; ++i)
        stock.AppendOrReplaceLast(records[i]);
}

double MovingAverage(const DayRecord* records, int index, int n)
{
    // For n = 5, index 3 gives -1 and index 4 averages bars 0 to 4. Callers treat a negative
    // result as no value, which works only while closes are not negative.
    if (index + 1 < n)
        return -1;
    double sum = 0;
    for (int i = index - n + 1; i <= index; ++i)
        sum += records[i].close;
    return sum / n;
}

void MacdLines(const DayRecord* records, int count, std::vector<double>& dif, std::vector<double>& dea)
{
    // The clamp matters because a negative count cast to size_t would ask for an enormous vector.
    dif.assign(size_t(std::max(count, 0)), 0);
    dea.assign(dif.size(), 0);
    double fast = 0, slow = 0, signal = 0;
    for (int i = 0; i < count; ++i) {
        const double close = records[i].close;
        // Each average is seeded with the first close, so DIF and DEA are 0 at bar 0. Closes of
        // 100 and 113 then give fast 102, slow about 100.96, DIF about 1.04 and DEA about 0.21.
        // Every value depends on all bars before it, so callers must pass records from bar 0 even
        // when they show only a later part.
        fast = i == 0 ? close : fast + (close - fast) * 2 / 13;
        slow = i == 0 ? close : slow + (close - slow) * 2 / 27;
        dif[size_t(i)] = fast - slow;
        signal = i == 0 ? dif[0] : signal + (dif[size_t(i)] - signal) * 2 / 10;
        dea[size_t(i)] = signal;
    }
}

void TestIndicator::CalcValueRange(int from, int to, int mode)
{
    (void)mode;
    const DayRecord* records = figure ? figure->GetRecords() : nullptr;
    // With TestLines::None the low and high set by the test stay untouched.
    if (lines == TestLines::None || !records || to <= from)
        return;
    if (lines == TestLines::Macd) {
        std::vector<double> dif, dea;
        MacdLines(records, to, dif, dea);
        // The range is symmetric about zero and never narrower than -1 to 1, so a flat series
        // still has a height. DIF 30 and DEA 10 make a bar of 40, giving -40 to 40.
        double extreme = 1;
        for (int i = std::max(from, 0); i < to; ++i)
            extreme = std::max({extreme, std::abs(dif[size_t(i)]), std::abs(dea[size_t(i)]),
                                2 * std::abs(dif[size_t(i)] - dea[size_t(i)])});
        low = -extreme;
        high = extreme;
        return;
    }
    low = 1e18;
    high = -1e18;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (lines == TestLines::Volume) {
            // Volume bars stand on zero, so the range has to start there and not at the smallest
            // volume.
            low = 0;
            high = std::max(high, double(records[i].volume));
        } else {
            low = std::min(low, double(records[i].low));
            high = std::max(high, double(records[i].high));
        }
    }
}

// MACD bars (twice DIF - DEA, red above zero, green below) under the DIF
// and DEA lines.
void DrawMacd(CChartDC* dc, CDrawTechKLine* pane, int first, int count)
{
    const DayRecord* records = pane->GetRecords();
    auto* painter = dynamic_cast<CCurvePainter*>(pane->GetPainter());
    if (!records || !painter || count <= 0)
        return;
    std::vector<double> dif, dea;
    MacdLines(records, first + count, dif, dea);
    const int zero = pane->ValueToPoint(first, 0).y;
    CPen up(PS_SOLID, 1, RGB(255, 60, 60));
    CPen down(PS_SOLID, 1, RGB(0, 200, 80));
    for (int i = first; i < first + count; ++i) {
        const double bar = 2 * (dif[size_t(i)] - dea[size_t(i)]);
        const int x = pane->GetIndexX(i);
        // The old pen goes back before the next turn, so neither local pen is still selected when
        // it is destroyed.
        CPen* old = dc->SelectObject(bar >= 0 ? &up : &down);
        dc->MoveTo(x, zero);
        dc->LineTo(x, pane->ValueToPoint(i, bar).y);
        dc->SelectObject(old);
    }
    painter->BeginDraw(dc);
    const std::vector<double>* series[] = {&dif, &dea};
    for (int k = 0; k < 2; ++k) {
        std::vector<BarPosition> positions;
        std::vector<int32_t> values;
        for (int i = 0; i < count; ++i) {
            // The x comes from the absolute bar index, while the second member counts from the
            // first visible bar.
            positions.push_back(BarPosition{float(pane->GetIndexX(first + i)), i});
            values.push_back(int32_t((*series[k])[size_t(first + i)]));
        }
        CurveArgs curve;
        curve.positions = positions.data();
        curve.values = values.data();
        curve.count = int32_t(values.size());
        // The curves use the pane's own value range, which keeps them on the same scale as the
        // bars placed by ValueToPoint.
        curve.max = int32_t(pane->m_valueMax.value);
        curve.min = int32_t(pane->m_valueMin.value);
        curve.line = &kLineColours[k];
        painter->DrawCurve(curve);
    }
    painter->EndDraw();
}

void TestIndicator::Draw(CChartDC* dc, CKxView*, CDrawTechKLine* pane, int first, int count)
{
    // Recorded before the early return, so a test sees the call even when nothing can be drawn.
    drawnFirst = first;
    drawnCount = count;
    const DayRecord* records = pane->GetRecords();
    auto* painter = dynamic_cast<CCurvePainter*>(pane->GetPainter());
    if (!records || !painter)
        return;
    if (lines == TestLines::MovingAverages) {
        // Candles come first so that the averages lie over them.
        pane->DrawCandles(dc, first, count, 0);
        painter->BeginDraw(dc);
        for (int k = 0; k < 4; ++k) {
            std::vector<BarPosition> positions;
            std::vector<int32_t> values;
            for (int i = 0; i < count; ++i) {
                const double average = MovingAverage(records, first + i, kMovingAverages[k]);
                // Position and value are skipped together to keep both vectors the same length.
                // With 120 bars shown from bar 0, the 60 bar average has 61 points, starting at
                // bar 59.
                if (average < 0)
                    continue;
                positions.push_back(BarPosition{float(pane->GetIndexX(first + i)), i});
                values.push_back(int32_t(average));
            }
            CurveArgs curve;
            curve.positions = positions.data();
            curve.values = values.data();
            curve.count = int32_t(values.size());
            curve.max = int32_t(pane->m_valueMax.value);
            curve.min = int32_t(pane->m_valueMin.value);
            curve.line = &kLineColours[k];
            painter->DrawCurve(curve);
        }
        painter->EndDraw();
    } else if (lines == TestLines::Macd) {
        DrawMacd(dc, pane, first, count);
    } else if (lines == TestLines::Volume) {
        CBrush brush(GetChartColorItem(12)->m_color);
        const RECT chart = pane->m_rcChart;
        for (int i = 0; i < count; ++i) {
            const int x = pane->GetIndexX(first + i);
            const int top = pane->ValueToPoint(first + i, records[first + i].volume).y;
            // At least 1, so a bar is never thinner than 3 pixels: the right edge is exclusive,
            // hence the + 1.
            const int half = std::max(int(pane->GetBodyWidth()) / 2, 1);
            RECT bar{x - half, top, x + half + 1, chart.bottom};
            dc->FillRect(&bar, &brush);
        }
    }
}

int TestIndicator::DrawTitleValues(CChartDC* dc, CDrawTechKLine* pane, int cursor, int divisor, int decimals,
                                   int offset)
{
    (void)decimals;
    // Cleared before the checks, so a call that returns 0 leaves no texts from an earlier cursor.
    titleTexts.clear();
    const DayRecord* records = pane->GetRecords();
    if (!records || cursor < 0 || cursor >= pane->GetTotalCount())
        return 0;
    if (lines == TestLines::Macd) {
        std::vector<double> dif, dea;
        MacdLines(records, cursor + 1, dif, dea);
        // A divisor of 0 or less counts as 1. An average of 10560 with divisor 100 is shown as
        // 105.60.
        const double scale = std::max(divisor, 1);
        titleTexts.push_back(kx::Format("DIF: %.3f", dif[size_t(cursor)] / scale));
        titleTexts.push_back(kx::Format("DEA: %.3f", dea[size_t(cursor)] / scale));
    } else if (lines == TestLines::Volume) {
        titleTexts.push_back(kx::Format("VOL: %u", records[cursor].volume));
    } else if (lines == TestLines::MovingAverages) {
        for (int n : kMovingAverages) {
            const double average = MovingAverage(records, cursor, n);
            titleTexts.push_back(average < 0 ? kx::Format("MA%d: -", n)
                                             : kx::Format("MA%d: %.2f", n, average / std::max(divisor, 1)));
        }
    }
    int x = pane->GetValueTextStart() + 4 + offset;
    const int y = pane->Rect().top + 1;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(GetChartColorItem(5)->m_color);
    dc->TextOut(x, y, name);
    x += dc->GetTextExtent(name).cx + kTitleGap;
    for (size_t k = 0; k < titleTexts.size(); ++k) {
        dc->SetTextColor(lines == TestLines::MovingAverages ? kLineColours[k].m_color : GetChartColorItem(12)->m_color);
        dc->TextOut(x, y, titleTexts[k]);
        x += dc->GetTextExtent(titleTexts[k]).cx + kTitleGap;
    }
    // The end position includes the gap after the last text.
    return x;
}

}  // namespace kxklinetest
