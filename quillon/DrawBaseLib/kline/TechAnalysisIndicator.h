// The technical-analysis objects as the indicators of K-line panes: the
// pane drives the interface of its indicator, the object does the work.
#pragma once

#include "KLineIndicator.h"
#include "TechAnalysisObj.h"

#include <memory>

// Forwards what a pane asks of its indicator to one owned technical-analysis object. The wrapper
// itself adds only two pieces of state: marks combined with the object's title flags, and a switch
// that stops a price chart from being drawn. A pane sets the figure and the data count before it
// calculates, because the object reads records through the figure and rejects ranges beyond the
// count.
class CKxBase;
#include <string>

class CTechAnalysisIndicator : public IKLineIndicator {
public:
    // Takes ownership. The object must not be null, since the methods dereference it unchecked;
    // Create answers null itself rather than wrap a null object.
    explicit CTechAnalysisIndicator(std::unique_ptr<CTechAnalysisObj> object);

    // name: a main-chart or formula name; formula: a dropped formula, which wins.
    static std::unique_ptr<IKLineIndicator> Create(const char* name, const void* formula);

    // The reference is valid only as long as this indicator lives.
    CTechAnalysisObj& GetObject() const { return *m_object; }

    uint32_t GetTechFlags() const override;
    // The marks are kept apart from the title flags, so removing a mask can't clear a bit that the
    // title itself holds.
    void AddTechFlags(uint32_t mask) override { m_addedFlags |= mask; }
    void RemoveTechFlags(uint32_t mask) override { m_addedFlags &= ~mask; }
    int32_t GetOutputLineCount() const override { return m_object->GetLineCount(); }
    ValuePoint GetExtremePoint(int which) override;
    const FormulaLine* GetOutputLine(int index) const override { return m_object->GetLine(index); }

    // A null figure leaves Calculate without records and SetVisibleRange without effect.
    void SetFigure(CDrawTechKLine* figure) override { m_object->SetPane(figure); }
    std::string GetName() const override { return m_object->GetFormulaName(); }
    int GetKind() const override;
    bool IsMainChart() const override { return m_object->IsPriceChart() != 0; }
    bool UsesFormula(const void* formula) const override;
    void CopyFrom(const void* formula) override;
    bool SetFormulaName(const char* name) override;
    // The objects draw no period title.
    void SetPeriodText(const std::string&) override {}
    int GetRowCount() const override { return m_object->GetAxisDivisions(); }
    int GetLargestParameter() const override;

    // For a formula this also sizes the lines. Calculate and CalcValueRange refuse an end above
    // this count, so it has to grow before they run on new bars.
    void SetDataCount(int n) override { m_object->AllocOutputLines(n); }
    int GetDataCount() const override { return m_object->GetDataCount(); }
    bool HasData() const override { return m_object->IsShown(); }
    void SetHasData(bool on) override { m_object->SetShown(on); }
    void Calculate(int from, int to, int* flag) override;
    void CalcValueRange(int from, int to, int mode) override;
    // Not just the object's own minimum: when figures share the pane's axis, the object merges
    // their ranges. GetHigh works the same way.
    SeriesValue GetLow() const override { return SeriesValue(m_object->GetRangeLow()); }
    SeriesValue GetHigh() const override { return SeriesValue(m_object->GetRangeHigh()); }
    SeriesValue GetLowAtPercent(CDrawTechKLine* figure, double percent) const override
    {
        return SeriesValue(m_object->GetRangeLowAtPercent(figure, percent));
    }
    SeriesValue GetHighAtPercent(CDrawTechKLine* figure, double percent) const override
    {
        return SeriesValue(m_object->GetRangeHighAtPercent(figure, percent));
    }
    void SetVisibleRange(int first, int end) override;
    int GetShowMode() const override { return m_object->GetTitleSwitch(); }
    void SetShowMode(int mode) override { m_object->SetTitleSwitch(mode); }
    void SetTitleColour(COLORREF colour) override { m_object->SetTitleColour(colour); }
    std::string GetDescription() const override;
    bool IsChartHidden() const override { return m_chartHidden; }
    void SetChartHidden(bool hidden) override { m_chartHidden = hidden; }

    void Draw(CChartDC* dc, CKxView* view, CDrawTechKLine* figure, int first, int count) override;
    int DrawTitleValues(CChartDC* dc, CDrawTechKLine* figure, int cursor, int divisor, int decimals,
                        int offset) override;
    const FormulaLine* HitTestOutputLine(CDrawTechKLine* figure, POINT point, int begin, int count,
                                         uint32_t flags) override;
    // The figure is ignored, as the object works on the pane it was given. It handles the copy
    // command itself and forwards other ids to the page.
    int RunCommand(CDrawTechKLine*, int id, int value) override { return m_object->RunCommand(id, value); }
    int CopyRange(CDrawTechKLine* figure) override { return m_object->CopyRangeToClipboard(figure); }

private:
    // Never null after construction through Create.
    std::unique_ptr<CTechAnalysisObj> m_object;
    uint32_t m_addedFlags = 0;  // the painter's marks above the title flags
    bool m_chartHidden = false;
};

// The technical-analysis object of a K-line pane figure, or null.
CTechAnalysisObj* FindTechAnalysisObject(CKxBase* figure);

// Makes the K-line panes create technical-analysis objects, unless a
// factory of another kind is installed already.
void InstallTechAnalysisIndicators();
