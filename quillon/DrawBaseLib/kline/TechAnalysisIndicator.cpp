/*
 * Wraps a technical-analysis object in the indicator interface that K-line panes call. Create
 * builds the object and hands it to the wrapper, which owns it from then on. Calculation, range
 * and extreme calls take their records from the pane the object holds, so the figure has to be set
 * first. FindTechAnalysisObject leads back from a figure to its object, and the installer
 * registers Create as the panes' factory.
 */
#include "TechAnalysisIndicator.h"

#include "DrawTechKLine.h"
#include "TechAnalysisKLine.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <Value.h>

#include <algorithm>

namespace {

// Parameters from this length on are no look-back lengths of the history.
constexpr double kLongestLookBack = 360.0;

// CalcValueRange mode of a formula update; the other modes start afresh.
constexpr int kRangeFormulaUpdate = 2;

} // namespace

CTechAnalysisIndicator::CTechAnalysisIndicator(std::unique_ptr<CTechAnalysisObj> object) : m_object(std::move(object))
{
}

std::unique_ptr<IKLineIndicator> CTechAnalysisIndicator::Create(const char* name, const void* formula)
{
    // With strict 0 an unknown name yields a plain formula object instead of null. Nothing is
    // bound here: CopyFrom or SetFormulaName does that later.
    std::unique_ptr<CTechAnalysisObj> object = CTechAnalysisObj::CreateByName(formula ? nullptr : name, 0);
    if (!object)
        return nullptr;
    return std::make_unique<CTechAnalysisIndicator>(std::move(object));
}

uint32_t CTechAnalysisIndicator::GetTechFlags() const
{
    // The uint16_t step keeps a negative title value from filling the upper half: -32768 gives
    // 0x8000, not 0xFFFF8000.
    return static_cast<uint16_t>(m_object->GetTitle().nValue) | m_addedFlags;
}

ValuePoint CTechAnalysisIndicator::GetExtremePoint(int which)
{
    const auto* chart = dynamic_cast<const CTechAnalysisKLine*>(m_object.get());
    if (!chart)
        return ValuePoint{};
    // Zero asks for the low, and every other value for the high.
    const KLinePoint& point = which == 0 ? chart->GetLowPoint() : chart->GetHighPoint();
    ValuePoint answer;
    answer.index = point.index;
    answer.value = SeriesValue(point.value);
    return answer;
}

int CTechAnalysisIndicator::GetKind() const
{
    return m_object->IsPriceChart() ? m_object->GetChartType() : m_object->GetFormulaKind();
}

bool CTechAnalysisIndicator::UsesFormula(const void* formula) const
{
    return formula && m_object->FindOwnExpression() == formula;
}

void CTechAnalysisIndicator::CopyFrom(const void* formula)
{
    m_object->SetFormulaFromExpression(static_cast<const CExpression*>(formula));
}

bool CTechAnalysisIndicator::SetFormulaName(const char* name)
{
    return name && m_object->SetFormula(name, kFormulaIndicator) != 0;
}

int CTechAnalysisIndicator::GetLargestParameter() const
{
    // The object's own largest parameter is the start value and is not capped; formula parameters
    // count only below 360. Formula parameters 5, 20 and 500 over an own maximum of 0 give 20.
    int largest = m_object->GetMaxParam();
    const CExpression* formula = m_object->FindOwnExpression();
    const CExpressionMap* params = formula ? formula->GetParamMap() : nullptr;
    if (!params || !params->GetOrder())
        return largest;
    for (CValue* param : *params->GetOrder()) {
        const double value = param ? param->GetValue(nullptr) : 0.0;
        if (value < kLongestLookBack)
            largest = std::max(largest, static_cast<int>(value));
    }
    return largest;
}

void CTechAnalysisIndicator::Calculate(int from, int to, int* flag)
{
    // Without a pane the records are null. Together with the range 0, 0 that is how the object
    // recognises a refresh of finance output.
    CDrawTechKLine* pane = m_object->GetPane();
    m_object->Calculate(TechCalcRequest{pane ? pane->GetRecords() : nullptr, from, to, flag, pane});
}

void CTechAnalysisIndicator::CalcValueRange(int from, int to, int mode)
{
    // Every mode but 2 is passed as 1, so the object always resets its range and never widens the
    // old one.
    m_object->CalcValueRange(m_object->GetPane(), from, to, mode == kRangeFormulaUpdate ? kRangeFormulaUpdate : 1);
}

void CTechAnalysisIndicator::SetVisibleRange(int first, int end)
{
    auto* chart = dynamic_cast<CTechAnalysisKLine*>(m_object.get());
    CDrawTechKLine* pane = m_object->GetPane();
    if (chart && pane)
        chart->CalcExtremes(pane->GetRecords(), first, end);
}

std::string CTechAnalysisIndicator::GetDescription() const
{
    const CExpression* formula = m_object->IsPriceChart() ? nullptr : m_object->FindOwnExpression();
    return formula ? formula->GetDescription() : std::string();
}

void CTechAnalysisIndicator::Draw(CChartDC* dc, CKxView*, CDrawTechKLine* figure, int first, int count)
{
    // Hiding affects price charts only; a formula object still draws.
    if (m_chartHidden && IsMainChart())
        return;
    m_object->DrawLines(dc, figure, first, count);
}

int CTechAnalysisIndicator::DrawTitleValues(CChartDC* dc, CDrawTechKLine* figure, int cursor, int, int decimals,
                                            int offset)
{
    // The prices have no title values; the figures drawn over them start
    // the title line.
    if (m_object->IsPriceChart())
        return figure ? figure->GetValueTextStart() : 0;
    // The pane's decimals: none for volumes, the stock's for prices.
    return m_object->DrawTitle(dc, figure, cursor, 0, offset, decimals);
}

// The object answers with a bar, but this call reports a line. A hit on a candle sets no line, so
// the null start value becomes the answer.
const FormulaLine* CTechAnalysisIndicator::HitTestOutputLine(CDrawTechKLine* figure, POINT point, int begin,
                                                             int count, uint32_t flags)
{
    FormulaLine* line = nullptr;
    return m_object->HitTestLine(figure, point, begin, count, flags, &line) == -1 ? nullptr : line;
}

CTechAnalysisObj* FindTechAnalysisObject(CKxBase* figure)
{
    // A cast of null gives null, so a null figure falls through to a null answer.
    auto* pane = dynamic_cast<CKxMinuteFigure*>(figure);
    auto* indicator = pane ? dynamic_cast<CTechAnalysisIndicator*>(pane->GetTechObject()) : nullptr;
    return indicator ? &indicator->GetObject() : nullptr;
}

void InstallTechAnalysisIndicators()
{
    if (!GetKLineIndicatorFactory())
        SetKLineIndicatorFactory(&CTechAnalysisIndicator::Create);
}
