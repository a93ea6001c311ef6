// The technical-analysis objects that stand for prices or compute their
// lines natively: the main-chart types and MIKE.
#pragma once

#include "TechAnalysisObj.h"

#include <cstdint>

#pragma pack(push, 1)
// Handed to the pane's main-chart routines, which fill and read it.
struct KLineStyleRecord {
    int32_t word = 0;
    int32_t chartType = -1;
    double visibleVolume = 0.0;
    int32_t indexes[3] = {-1, -1, -1};
    int32_t words[2] = {0, 0};
    float marginRatio = 0.05f;
};
static_assert(sizeof(KLineStyleRecord) == 40);
#pragma pack(pop)

// An index and a value on the pane's bars.
struct KLinePoint {
    int32_t index = -1;
    double value = -1.0;
};

class CTechAnalysisKLine : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisKLine)
public:
    CTechAnalysisKLine();

    void CalcValueRange(CDrawTechKLine* pane, int begin, int end, int reset) override;
    void Calculate(const TechCalcRequest&) override {}
    // The prices in the chart type's style.
    void DrawLines(CChartDC* dc, CDrawTechKLine* pane, int begin, int count) override;
    // The bars first, then the lines.
    int HitTestLine(CDrawTechKLine* pane, POINT point, int begin, int count, uint32_t flags,
                    FormulaLine** hitLine = nullptr) override;
    int IsPriceChart() const override { return 1; }
    int32_t GetChartType() const override { return m_style.chartType; }
    void SetChartType(int32_t code) override { m_style.chartType = code; }
    int IsChartType(int32_t code) const override;

    KLineStyleRecord& GetStyleRecord() { return m_style; }
    const KLinePoint& GetHighPoint() const { return m_highPoint; }
    const KLinePoint& GetLowPoint() const { return m_lowPoint; }
    // Resets both points, then finds the highest high and lowest low of [begin, end).
    void CalcExtremes(const DayRecord* records, int begin, int end);

private:
    KLinePoint m_highPoint;
    KLinePoint m_lowPoint;
    KLineStyleRecord m_style;
};

class CTechAnalysisMIKE : public CTechAnalysisObj {
    DECLARE_DYNCREATE(CTechAnalysisMIKE)
public:
    CTechAnalysisMIKE();

    void Calculate(const TechCalcRequest& request) override;
    void CalcValueRange(CDrawTechKLine*, int, int, int) override {}
    int HasNativeLines() const override { return 1; }
};
