// The computed content of one K-line pane: an indicator formula of the
// program's formula map with all of its output lines, bound by name and
// kind and looked up again whenever it is needed.
#pragma once

#include "NativeLines.h"

#include <FormulaLine.h>
#include <SeriesValue.h>

#include <kxplat/Geometry.h>
#include <kxplat/Object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CChartDC;
class CDrawTechKLine;
class CExpression;
class CValue;
struct DayRecord;

// Formula kinds an object binds to; each is also its bit in the title flags.
enum FormulaKind : int32_t {
    kFormulaIndicator = 1,
    kFormulaCondition = 2,
    kFormulaTrading = 4,
    kFormulaColourKLine = 8,
};

// Title flag bits above the kind byte.
enum TitleFlag : int16_t {
    kTitleActive = 0x400,
    kTitleHasOwnName = 0x800,
    kTitleRebind = 0x1000,
};

// Style bits of an output line.
constexpr int32_t kLineDrawn = 0x200000;
constexpr int32_t kLineHiddenByAttribute = 0x100000;
constexpr int32_t kLineOutsideRange = 0x40000000;

// The five words the pane hands to Calculate.
struct TechCalcRequest {
    const DayRecord* records = nullptr;
    int32_t begin = 0;
    int32_t end = 0;
    int32_t* status = nullptr;  // 1 in: only the lines that need the plot geometry
    CDrawTechKLine* pane = nullptr;
};

class CTechAnalysisObj : public CObject {
    DECLARE_DYNCREATE(CTechAnalysisObj)
public:
    CTechAnalysisObj();
    ~CTechAnalysisObj() override;
    CTechAnalysisObj(const CTechAnalysisObj&) = delete;
    CTechAnalysisObj& operator=(const CTechAnalysisObj&) = delete;

    // name null or no main-chart name: a plain object unless strict, then null.
    static std::unique_ptr<CTechAnalysisObj> CreateByName(const char* name, int strict);

    // Binding: 1 when bound, 0 when refused or the formula has no output.
    int SetFormula(const std::string& name, int kind);
    int SetFormulaFromExpression(const CExpression* formula);
    static std::string FormatParamText(const CExpression* formula);
    CExpression* FindOwnExpression() const;

    void AllocOutputLines(int count);
    virtual void Calculate(const TechCalcRequest& request);
    // reset non-zero starts from the reset values.
    virtual void CalcValueRange(CDrawTechKLine* pane, int begin, int end, int reset);

    FormulaLine* GetLine(int i) const;
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    void TrimLines(int n);
    void DeleteLines();

    void GetValueRange(double& low, double& high) const;
    SeriesValue GetLow() const { return m_low; }
    SeriesValue GetHigh() const { return m_high; }
    // The pane's axis ends: shared with the figures of the pane's group, else
    // the object's own, 0 while still at their reset values.
    double GetRangeLow() const;
    double GetRangeHigh() const;
    // The ends of a percentage axis: percent above the first visible open.
    double GetRangeLowAtPercent(CDrawTechKLine* pane, double percent) const;
    double GetRangeHighAtPercent(CDrawTechKLine* pane, double percent) const;

    // Draws the drawn output lines over bars [begin, begin + count) of the
    // pane; formulas that are not indicators draw nothing here.
    virtual void DrawLines(CChartDC* dc, CDrawTechKLine* pane, int begin, int count);
    // The pane's title bar; 0 without a pane.
    virtual int DrawTitle(CChartDC* dc, CDrawTechKLine* pane, int cursor, int active, int offset, int decimals);
    int GetTitleFlags() const { return m_titleSwitch ? 2048 : 0; }

    // The bar under the point on the first drawn line that passes through
    // it, -1 when none; hitLine receives that line. Conditions, systems and
    // colour K-lines are hit on the whole bar.
    virtual int HitTestLine(CDrawTechKLine* pane, POINT point, int begin, int count, uint32_t flags,
                            FormulaLine** hitLine = nullptr);
    // 1 on a text of the title bar, which becomes the hot text; else -1.
    int HitTestTitle(CDrawTechKLine* pane, POINT point) const;
    std::string GetHotTitleText(CDrawTechKLine* pane) const;
    void SetTitleSwitch(int on) { m_titleSwitch = on; }
    int GetTitleSwitch() const { return m_titleSwitch; }
    void SetTitleColour(COLORREF colour) { m_title.colour = colour; }

    // Horizontal reference values of "REFLINE" outputs; they widen the range.
    const std::vector<double>& GetReferenceValues() const { return m_referenceValues; }

    // Every bar with all line values (or the prices when there are no
    // lines) as tab-separated text; 1 on success.
    virtual int CopyAllToClipboard(int id, int value);
    std::string BuildAllDataText(const DayRecord* records) const;
    // The bars of the pane's selected interval, cut at its visible end, with
    // their prices in the stock's unit; 1 on success.
    virtual int CopyRangeToClipboard(CDrawTechKLine* pane);
    std::string BuildRangeDataText(const DayRecord* records, int first, int rows, int unit, int decimals) const;
    std::string ExportHeader(const std::string& separator) const;
    std::string ExportValues(int index, const std::string& separator) const;

    virtual int HasNativeLines() const { return 0; }
    virtual int IsPriceChart() const { return 0; }
    virtual int32_t GetChartType() const { return -1; }
    virtual void SetChartType(int32_t) {}
    virtual int IsChartType(int32_t) const { return 0; }
    virtual int GetMaxParam() const;

    // Reads the parameters of a natively computed indicator from the
    // settings' ';'-separated list under the object's section and key.
    virtual void LoadParams(const std::string& key);
    // Indicator commands go to the page frame with the title record; 0
    // without a data manager. The data copy (28719) runs here.
    virtual int AdjustParams();
    virtual int RunCommand(int id, int value);
    const std::string& GetParamKey() const { return m_paramKey; }

    void SetPane(CDrawTechKLine* pane) { m_pane = pane; }
    CDrawTechKLine* GetPane() const { return m_pane; }
    int GetFormulaKind() const { return m_formulaKind; }
    int GetAxisDivisions() const { return m_axisDivisions; }
    int GetDataCount() const { return m_dataCount; }
    const FigureTextSet& GetTitle() const { return m_title; }
    const std::string& GetFormulaName() const { return m_title.text1; }
    bool IsFinanceOutput() const { return m_financeOutput; }
    bool IsShown() const { return m_shown; }
    void SetShown(bool on) { m_shown = on; }
    int GetLineCounter() const { return m_lineCounter; }
    const NativeLineSet& GetNativeLines() const { return m_nativeLines; }

protected:
    CTechAnalysisObj(int nativeLineCount, std::vector<int32_t> params);
    void ResetRange();
    void SetRange(double low, double high)
    {
        m_low = SeriesValue(low);
        m_high = SeriesValue(high);
    }
    NativeLineSet& NativeLines() { return m_nativeLines; }
    const std::vector<int32_t>& Params() const { return m_params; }

    int32_t m_axisDivisions = 3;
    std::string m_settingsSection;
    std::string m_paramKey;
    std::string m_nativeName;
    FigureTextSet m_title;

private:
    bool IsNotIndicator() const { return (m_formulaKind & ~kFormulaIndicator) != 0; }
    const std::vector<CValue*>* FindVariables() const;
    void BindVariable(CValue* variable, int index, int& penCounter, const CExpression* formula);
    void ApplyLineAttributes(FormulaLine& line, const std::vector<CValue*>& attributes, int& penCounter);
    static void ApplyDefaultColour(FormulaLine& line, int& penCounter);
    void RangeOfFormulaLines(int begin, int end);
    void RangeOfNativeLines(int begin, int end);
    bool IsDrawnOverMainChart() const;
    double SharedRangeEnd(bool high) const;
    double RangeAtPercent(CDrawTechKLine* pane, double percent, double fallback) const;
    int HitTestOneLine(CDrawTechKLine* pane, POINT point, const FormulaLine& line, uint32_t style, int begin,
                       int count, int index) const;
    void AppendLineHeads(std::string& text) const;
    void AppendLineValues(std::string& text, int bar) const;

    int32_t m_formulaKind = 0;
    std::vector<std::unique_ptr<FormulaLine>> m_lines;
    int32_t m_dataCount = 0;
    SeriesValue m_high;
    SeriesValue m_low;
    std::vector<int32_t> m_params;
    NativeLineSet m_nativeLines;
    std::vector<double> m_referenceValues;
    bool m_shown = true;
    int32_t m_titleSwitch = 0;
    bool m_financeOutput = false;
    CDrawTechKLine* m_pane = nullptr;
    int16_t m_lineCounter = 0;
};
