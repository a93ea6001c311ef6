// What the K-line tests share: generated bars, a page owner with the period
// and simple mode the test sets, and an indicator that draws the bars and
// moving averages of its pane and reports the value range the test gives.
#pragma once

#include <BarTime.h>
#include <CurvePainter.h>
#include <DrawTechKLine.h>
#include <KLineCut.h>
#include <KLineIndicator.h>
#include <OverlayStock.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kxklinetest {

DayRecord Bar(int32_t date, int32_t open, int32_t close);
// count day bars from 2024-01-02 on weekdays, a wave around base.
std::vector<DayRecord> GenerateBars(int count, int32_t base);
void LoadBars(OverlayStock& stock, const std::vector<DayRecord>& bars);

class TestCut : public IKLineCut {
public:
    BarPeriod GetPeriod() const override { return period; }
    bool IsSimpleMode() const override { return simple; }
    int NextPeriodBoundary(int index) override;
    CKxBase* GetMainFigure() override { return mainFigure; }
    void LoadOverlayRecords(OverlayStock& stock, const DayRecord* records, int count) override;
    uint32_t GetSourceOptions() const override { return 0; }
    uint32_t GetGlobalDataOptions() const override { return 0; }
    const StockCodeInfo* GetStock() const override { return nullptr; }
    uint16_t GetStockKind() const override { return 0; }
    double GetTradableCapital() const override { return capital; }

    BarPeriod period;
    double capital = 0;
    bool simple = false;
    CKxBase* mainFigure = nullptr;
    OverlayStock* mainStock = nullptr;
    int loadedCount = -1;
};

// Lines it can draw over the pane's records.
enum class TestLines { None, MovingAverages, Volume, Macd };

class TestIndicator : public IKLineIndicator {
public:
    explicit TestIndicator(std::string indicatorName, int kind = 0) : name(std::move(indicatorName)), kind(kind) {}

    uint32_t GetTechFlags() const override { return 0; }
    void AddTechFlags(uint32_t) override {}
    int32_t GetOutputLineCount() const override { return outputLine ? 1 : 0; }
    const FormulaLine* GetOutputLine(int index) const override { return index == 0 ? outputLine : nullptr; }
    ValuePoint GetExtremePoint(int) override { return ValuePoint{}; }
    void SetFigure(CDrawTechKLine* pane) override { figure = pane; }
    std::string GetName() const override { return name; }
    int GetKind() const override { return kind; }
    bool IsMainChart() const override { return kind == kMainChartKind; }
    bool UsesFormula(const void* formula) const override { return formula == usedFormula; }
    void CopyFrom(const void* formula) override { usedFormula = formula; }
    bool SetFormulaName(const char* text) override
    {
        name = text ? text : "";
        return true;
    }
    void SetPeriodText(const std::string&) override {}
    int GetRowCount() const override { return rows; }
    int GetLargestParameter() const override { return largestParameter; }
    void SetDataCount(int n) override { dataCount = n; }
    int GetDataCount() const override { return dataCount; }
    bool HasData() const override { return hasData; }
    void SetHasData(bool on) override { hasData = on; }
    void Calculate(int, int, int*) override { ++calculations; }
    void CalcValueRange(int from, int to, int mode) override;
    SeriesValue GetLow() const override { return SeriesValue{low}; }
    SeriesValue GetHigh() const override { return SeriesValue{high}; }
    void SetVisibleRange(int, int) override {}
    int GetShowMode() const override { return showMode; }
    void SetShowMode(int mode) override { showMode = mode; }
    void SetTitleColour(COLORREF) override {}
    std::string GetDescription() const override { return description; }
    bool IsChartHidden() const override { return chartHidden; }
    void SetChartHidden(bool hidden) override { chartHidden = hidden; }
    void Draw(CChartDC* dc, CKxView* view, CDrawTechKLine* pane, int first, int count) override;
    int DrawTitleValues(CChartDC* dc, CDrawTechKLine* pane, int cursor, int divisor, int decimals,
                        int offset) override;

    std::string name;
    int kind = 0;
    const void* usedFormula = nullptr;
    int rows = 4;
    int largestParameter = 0;
    int dataCount = 0;
    bool hasData = true;
    int showMode = 1;
    bool chartHidden = false;
    std::string description;
    int calculations = 0;
    double low = 0;
    double high = 0;
    // With lines, CalcValueRange finds the range over the records.
    TestLines lines = TestLines::None;
    std::vector<std::string> titleTexts;
    int drawnFirst = -1;
    int drawnCount = 0;
    CDrawTechKLine* figure = nullptr;
    const FormulaLine* outputLine = nullptr;  // not owned
};

// The moving average of the closes ending at index, or -1 before n bars.
double MovingAverage(const DayRecord* records, int index, int n);
// DIF (EMA 12 - EMA 26 of the closes) and DEA (its EMA 9) of every bar.
void MacdLines(const DayRecord* records, int count, std::vector<double>& dif, std::vector<double>& dea);

}  // namespace kxklinetest
