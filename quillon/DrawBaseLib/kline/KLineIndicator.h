// The pane's indicator object as a K-line pane drives it: the formula lines
// or main-chart lines it calculates over the pane's records, its value range
// and its own drawing. The indicator library implements it and installs a
// factory; a pane without one has no indicator.
#pragma once

#include <KxMinuteFigure.h>
#include <SeriesValue.h>

#include <kxplat/Types.h>

#include <cstdint>
#include <memory>
#include <string>

class CChartDC;
class CDrawTechKLine;
class CKxView;
struct FormulaLine;

// The chart type of the K-line main chart.
constexpr int kMainChartKind = 28724;

class IKLineIndicator : public CTechObjectLink {
public:
    virtual void SetFigure(CDrawTechKLine* figure) = 0;
    virtual std::string GetName() const = 0;
    virtual int GetKind() const = 0;
    virtual bool IsMainChart() const = 0;
    // formula: the formula library's expression the indicator evaluates.
    virtual bool UsesFormula(const void* formula) const = 0;
    virtual void CopyFrom(const void* formula) = 0;
    virtual bool SetFormulaName(const char* name) = 0;
    virtual void SetPeriodText(const std::string& text) = 0;
    virtual int GetRowCount() const = 0;
    // The largest current value below 360 of the formula's parameters.
    virtual int GetLargestParameter() const = 0;

    virtual void SetDataCount(int n) = 0;
    virtual int GetDataCount() const = 0;
    virtual bool HasData() const = 0;
    virtual void SetHasData(bool on) = 0;
    // flag in: 1 asks whether a redraw is due; it comes back -1 when it is.
    virtual void Calculate(int from, int to, int* flag) = 0;
    // mode 0 visible, 1 all records, 2 a formula update.
    virtual void CalcValueRange(int from, int to, int mode) = 0;
    virtual SeriesValue GetLow() const = 0;
    virtual SeriesValue GetHigh() const = 0;
    // The ends of a percentage axis: the figure's own base moved by percent,
    // in the indicator's unit. One that knows no base keeps its own range.
    virtual SeriesValue GetLowAtPercent(CDrawTechKLine* figure, double percent) const
    {
        (void)figure, (void)percent;
        return GetLow();
    }
    virtual SeriesValue GetHighAtPercent(CDrawTechKLine* figure, double percent) const
    {
        (void)figure, (void)percent;
        return GetHigh();
    }
    virtual void SetVisibleRange(int first, int end) = 0;
    virtual int GetShowMode() const = 0;
    virtual void SetShowMode(int mode) = 0;
    virtual void SetTitleColour(COLORREF colour) = 0;
    // The formula's description, shown as the pane's smart tip.
    virtual std::string GetDescription() const { return {}; }
    // A main chart can be hidden while the lines drawn over it stay.
    virtual bool IsChartHidden() const { return false; }
    virtual void SetChartHidden(bool hidden) { (void)hidden; }

    virtual void Draw(CChartDC* dc, CKxView* view, CDrawTechKLine* figure, int first, int count) = 0;
    // Returns the x where the title values end.
    virtual int DrawTitleValues(CChartDC* dc, CDrawTechKLine* figure, int cursor, int divisor, int decimals,
                                int offset) = 0;

    // The output line drawn through the point over bars [begin, begin +
    // count) of the figure, or null.
    virtual const FormulaLine* HitTestOutputLine(CDrawTechKLine* figure, POINT point, int begin, int count,
                                                 uint32_t flags)
    {
        (void)figure, (void)point, (void)begin, (void)count, (void)flags;
        return nullptr;
    }
    // 1 over a web link of the formula's drawings, whose address goes to
    // target; -1 elsewhere.
    virtual int GetLinkAt(CDrawTechKLine* figure, POINT point, std::string& target)
    {
        (void)figure, (void)point, (void)target;
        return -1;
    }
    // The pane's indicator commands; 0 when not handled.
    virtual int RunCommand(CDrawTechKLine* figure, int id, int value)
    {
        (void)figure, (void)id, (void)value;
        return 0;
    }
    // Copies the values of the figure's selected range; 1 on success.
    virtual int CopyRange(CDrawTechKLine* figure)
    {
        (void)figure;
        return 0;
    }
};

// formula null: by name.
using KLineIndicatorFactory = std::unique_ptr<IKLineIndicator> (*)(const char* name, const void* formula);
void SetKLineIndicatorFactory(KLineIndicatorFactory factory);
KLineIndicatorFactory GetKLineIndicatorFactory();
std::unique_ptr<IKLineIndicator> CreateKLineIndicator(const char* name, const void* formula);
