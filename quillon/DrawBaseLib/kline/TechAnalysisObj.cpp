/*
 * Binds a formula to a pane object, keeps one output line per formula variable, and calculates,
 * ranges, draws, hit-tests and exports those lines. SetFormula sets up names, colours and styles,
 * AllocOutputLines sizes the lines, Calculate fills them, and CalcValueRange derives the vertical
 * range that drawing and hit tests depend on. Formulas are looked up by name and kind on each use,
 * so no pointer to one is kept. Objects with native lines share the same calls but store integers
 * instead.
 */
#include "TechAnalysisObj.h"

#include "CutTechAnalysis.h"
#include "DrawTechKLine.h"
#include "MainChartTypes.h"
#include "OverlayStock.h"
#include "TechAnalysisIndicator.h"

#include <CharClass.h>
#include <ChartDC.h>
#include <CurvePainter.h>
#include <DayRecord.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <FigurePainter.h>
#include <FormulaLookups.h>
#include <MainDataManager.h>
#include <ObjectGroup.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <TradingSessions.h>
#include <Value.h>
#include <ValueText.h>

#include <kxplat/Clipboard.h>
#include <kxplat/MessageBox.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <strings.h>

IMPLEMENT_DYNCREATE(CTechAnalysisObj, CObject)

namespace {

// The reset range is inverted, with the high at the bottom and the low at the top, so the first
// valid value replaces both.
constexpr double kHighReset = -2147483648.0;  // 0x80000000
// The same number marks an invalid value, so a low still equal to it after a scan proves that no
// valid value was found.
constexpr double kLowReset = kInvalidValue;   // 0x7fffffff
constexpr int32_t kFormulaOverMainChart = 8;
constexpr uint32_t kFormulaFinanceOutput = 0x10000000;
constexpr int32_t kMaxPenStyle = 5;
constexpr int32_t kMaxPenWidth = 10;
constexpr int kCopyDataCommand = 28719;
constexpr int kAdjustParamsCommand = 28721;
constexpr int kDefaultPriceUnit = 1000;
constexpr int kDefaultPriceDecimals = 2;
constexpr uint16_t kNeedsPlotGeometry = 1;     // line attribute bit
constexpr int32_t kOnlyPlotGeometryLines = 1;  // request status in
constexpr uint32_t kHitWholeBar = 0x40000;
constexpr char kDateHead[] = " 时  间  \t";
constexpr char kPriceHeads[] = "开盘价\t最高价\t最低价\t收盘价\t成交量\t成交额\t";

// SetFormula turns down every other kind before it changes anything.
bool IsBindableKind(int kind)
{
    return kind == kFormulaIndicator || kind == kFormulaCondition || kind == kFormulaTrading
           || kind == kFormulaColourKLine;
}


// Null entries don't count. A result of zero makes the callers drop all lines, as the formula has
// nothing to show.
int CountOutputs(const std::vector<CValue*>& variables)
{
    return static_cast<int>(std::count_if(variables.begin(), variables.end(), [](const CValue* variable) {
        return variable && variable->TestFlag(CValue::kOutputLine);
    }));
}

// Hands text to the clipboard as one zero-terminated CF_TEXT block; the
// clipboard is closed on every path and a failure answers 0.
int PutTextOnClipboard(const std::string& text)
{
    if (!OpenClipboard(HWND()))
        return 0;
    // Declared only after the clipboard was opened, so its destructor never closes one that this
    // function failed to open.
    struct ClipboardCloser {
        ~ClipboardCloser() { CloseClipboard(); }
    } closer;
    if (!EmptyClipboard())
        return 0;
    // SetClipboardData needs movable memory, and the extra byte holds the terminating zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!block)
        return 0;
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return 0;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // On success the system owns the block and it must not be freed here; only a refused block is
    // still ours.
    if (!SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return 0;
    }
    return 1;
}

void AppendField(std::string& text, const char* format, auto value)
{
    // Text beyond 63 characters is cut off. The format has to match the type of the value, as
    // nothing checks it.
    char field[64];
    std::snprintf(field, sizeof(field), format, value);
    text += field;
}

// A price as the value formatter writes it, without its sign character.
std::string PriceFieldText(int32_t price, int unit, int decimals)
{
    // Dropping the first character relies on the formatter writing at least one.
    return FormatIntValueText(price, 0, unit, static_cast<int16_t>(decimals), 0).substr(1);
}

// Drawing functions of formulas place their marks by the plot of the pane
// the object draws on and by the window of the pane that asked.
void PreparePlotGeometry(CDrawTechKLine& own, CDrawTechKLine& asking)
{
    const CFigurePainter* painter = own.GetPainter();
    // Exclusive end, cut at the last bar: 100 bars with a window of 50 from bar 80 give 100, not
    // 130.
    const int visibleEnd =
        std::min(asking.GetTotalCount(), asking.GetFirstVisible() + asking.GetVisibleCount());
    GetPublicData()->m_dataSource.SetDrawContext(painter ? painter->GetPlotRect() : RECT{}, asking.GetFirstVisible(),
                                                 visibleEnd, asking.m_nCursorIndex);
}

int32_t TruncatedValue(CValue* value)
{
    // Cuts toward zero, so an attribute of 2.9 counts as 2.
    return static_cast<int32_t>(value->GetValue(nullptr));
}

} // namespace

CTechAnalysisObj::CTechAnalysisObj() : CTechAnalysisObj(0, {}) {}

CTechAnalysisObj::CTechAnalysisObj(int nativeLineCount, std::vector<int32_t> params)
    : m_params(std::move(params)), m_nativeLines(nativeLineCount)
{
    ResetRange();
    // The title takes its font and colour data from this item, with the inverse colour for
    // contrast. Without the item the title keeps its defaults.
    const ColorItem* background = GetPublicData()->GetColorItem(4);
    if (background) {
        m_title.nIndex = background->m_id;
        m_title.nParam1 = background->m_value1;
        m_title.nParam2 = background->m_value2;
        m_title.text4 = background->m_name;
        m_title.colour = background->GetInverseColor();
    }
}

CTechAnalysisObj::~CTechAnalysisObj() = default;

void CTechAnalysisObj::ResetRange()
{
    m_high = SeriesValue(kHighReset);
    m_low = SeriesValue(kLowReset);
}

// ---- Binding ----

CExpression* CTechAnalysisObj::FindOwnExpression() const
{
    // Searched afresh on each call, so a formula that is no longer registered shows up as null
    // rather than as a stale pointer.
    return FindExpression(m_title.text1, m_formulaKind);
}

const std::vector<CValue*>* CTechAnalysisObj::FindVariables() const
{
    // Null means there is no compiled formula or it has no variables; callers treat both alike.
    const CExpression* formula = FindCompiledExpression(m_title.text1, m_formulaKind);
    return formula && formula->GetVariables() ? formula->GetVariables()->GetOrder() : nullptr;
}

int CTechAnalysisObj::SetFormulaFromExpression(const CExpression* formula)
{
    return formula ? SetFormula(formula->GetName(), formula->GetKind()) : 0;
}

int CTechAnalysisObj::SetFormula(const std::string& name, int kind)
{
    // An object bound to MA refuses KDJ, but accepts "ma" of the same kind again. Calculate
    // depends on this to repeat a binding that was put off.
    if (name.empty() || !IsBindableKind(kind))
        return 0;
    // Bound once: another formula needs another object.
    if (!m_title.text1.empty()
        && (strcasecmp(m_title.text1.c_str(), name.c_str()) != 0 || (m_title.nValue & kind) == 0))
        return 0;

    m_financeOutput = false;
    // Cleared first and set again below if the formula has no compiled variables yet. In that case
    // the name is still stored and the answer is 1, and Calculate tries again.
    m_title.nValue = static_cast<int16_t>(m_title.nValue & ~kTitleRebind);
    m_formulaKind = kind;
    m_title.nValue = static_cast<int16_t>(m_title.nValue | kind);
    // Only indicators bring a full name into the title.
    if (const CExpression* formula = FindExpression(name, kind); formula && formula->GetKind() == kFormulaIndicator) {
        m_title.text2 = formula->GetFullName();
        m_title.nValue = static_cast<int16_t>(m_title.nValue | kTitleHasOwnName);
    }
    // BindVariable appends to this list, so a second binding without the clear would hold each
    // reference value twice.
    m_referenceValues.clear();

    CExpression* compiled = FindCompiledExpression(name, kind);
    const std::vector<CValue*>* variables =
        compiled && compiled->GetVariables() ? compiled->GetVariables()->GetOrder() : nullptr;
    if (!variables) {
        m_title.nValue = static_cast<int16_t>(m_title.nValue | kTitleRebind);
    } else {
        // The name is stored even though the answer is 0, so the object counts as bound to this
        // formula from now on.
        if (CountOutputs(*variables) == 0) {
            DeleteLines();
            m_title.text1 = name;
            return 0;
        }
        // Line i belongs to variable i. Surplus lines go here, and BindVariable appends the ones
        // still missing.
        TrimLines(static_cast<int>(variables->size()));
        // If there is no pen for the last variable, some lines may get random colours, so the
        // generator is seeded.
        if (GetPublicData()->GetPenByIndex(static_cast<int>(variables->size()) - 1) == nullptr)
            std::srand(static_cast<unsigned>(std::time(nullptr)));
        // Shared by all variables, so each line without a colour of its own takes the next pen.
        int penCounter = 0;
        for (size_t i = 0; i < variables->size(); ++i) {
            if ((*variables)[i])
                BindVariable((*variables)[i], static_cast<int>(i), penCounter, compiled);
        }
    }
    m_title.text1 = name;
    // Read from the registered formula, so the flag is known even when the compiled variables are
    // not.
    if (const CExpression* formula = FindExpression(name, kind))
        m_financeOutput = (formula->GetFlags() & kFormulaFinanceOutput) != 0;
    return 1;
}

void CTechAnalysisObj::BindVariable(CValue* variable, int index, int& penCounter, const CExpression* formula)
{
    // The first variable leads to the formula whose parameters appear in the title. An empty
    // parameter text leaves out the brackets as well.
    if (index == 0) {
        if (const CExpression* own = variable->GetExp()) {
            const std::string params = FormatParamText(own);
            m_title.text3 = params.empty() ? std::string() : "(" + params + ")";
        }
    }
    FormulaLine* line = GetLine(index);
    if (!line) {
        m_lines.push_back(std::make_unique<FormulaLine>());
        line = m_lines.back().get();
    }
    // Intermediate variables keep their line, only undrawn. Removing it would shift every later
    // line away from its variable.
    if (!variable->TestFlag(CValue::kOutputLine)) {
        line->RemoveStyle(kLineDrawn);
        return;
    }
    line->SetStyle(kLineDrawn);
    line->name = variable->TestFlag(CValue::kUnnamedOutput) ? std::string() : formula->GetVariables()->GetKeyOf(variable);

    const auto* withAttributes = dynamic_cast<const CExpValue*>(variable);
    const CExpressionMap* attributeMap = withAttributes ? withAttributes->GetParamValues() : nullptr;
    const std::vector<CValue*>* attributes = attributeMap ? attributeMap->GetOrder() : nullptr;
    if (attributes && strcasecmp(line->name.c_str(), "REFLINE") == 0) {
        // Horizontal reference values, not a drawn line.
        line->RemoveStyle(kLineDrawn);
        // The variable's own value comes first, then its attributes: a REFLINE of 0 with
        // attributes 20 and 80 stores 0, 20 and 80, which makes the range reach at least from 0 to
        // 80. Formulas drawn over the main chart add none, as they follow the price axis.
        if ((formula->GetFlags() & kFormulaOverMainChart) == 0) {
            m_referenceValues.push_back(variable->GetValue(nullptr));
            for (CValue* attribute : *attributes)
                if (attribute)
                    m_referenceValues.push_back(attribute->GetValue(nullptr));
        }
    } else if (attributes) {
        ApplyLineAttributes(*line, *attributes, penCounter);
    }
    // The colour is the second attribute, so with fewer than two none was given. With two or more,
    // ApplyLineAttributes settles the colour.
    if (!attributes || attributes->size() < 2)
        ApplyDefaultColour(*line, penCounter);
}

void CTechAnalysisObj::ApplyLineAttributes(FormulaLine& line, const std::vector<CValue*>& attributes, int& penCounter)
{
    // The position gives the meaning: style bits, colour, pen style, pen width, then calculation
    // flags. Further attributes are ignored. In the first four positions -1 stands for "not
    // given".
    const size_t count = std::min<size_t>(attributes.size(), 5);
    for (size_t j = 0; j < count; ++j) {
        if (!attributes[j])
            continue;
        int32_t value = TruncatedValue(attributes[j]);
        switch (j) {
        case 0:
            if (value == -1)
                break;
            // The drawn bit is also taken out of the value itself, or AddStyle below would switch
            // the line on again.
            if (value & kLineHiddenByAttribute) {
                line.RemoveStyle(kLineDrawn);
                value &= ~kLineDrawn;
            }
            line.AddStyle(value);
            break;
        case 1:
            if (value == -1)
                ApplyDefaultColour(line, penCounter);
            else
                line.colour = value;
            break;
        case 2:
            if (value != -1)
                line.nParam1 = value > kMaxPenStyle ? 0 : value;
            break;
        case 3:
            if (value != -1)
                line.nParam2 = value > kMaxPenWidth ? 0 : value;
            break;
        case 4:
            // Kept to 16 bits. Calculate tests these bits to find lines that depend on the plot.
            line.wReserved = static_cast<uint16_t>(value);
            break;
        }
    }
}

void CTechAnalysisObj::ApplyDefaultColour(FormulaLine& line, int& penCounter)
{
    // The counter advances even when no pen is found, so later lines don't ask for the same index
    // again.
    if (const ColorItem* pen = GetPublicData()->GetPenByIndex(penCounter++)) {
        line.index = pen->m_id;
        line.colour = static_cast<int32_t>(pen->m_color);
        line.nParam1 = pen->m_value1;
        line.nParam2 = pen->m_value2;
        line.text = pen->m_name;
        return;
    }
    line.nParam1 = 0;
    const int blue = std::rand() & 0xff;
    const int green = std::rand() & 0xff;
    const int red = std::rand() & 0xff;
    // Red sits in the lowest byte: red 16, green 32 and blue 48 give 0x302010.
    line.colour = red | (green << 8) | (blue << 16);
}

std::string CTechAnalysisObj::FormatParamText(const CExpression* formula)
{
    return CExpression::FormatParamTitle(formula);
}

// ---- Lines ----

FormulaLine* CTechAnalysisObj::GetLine(int i) const
{
    // Callers use the null answer for an index out of range to tell that a line has yet to be
    // created.
    return i >= 0 && i < GetLineCount() ? m_lines[static_cast<size_t>(i)].get() : nullptr;
}

void CTechAnalysisObj::TrimLines(int n)
{
    // Removes from the end, so the remaining lines keep their indexes. A negative n counts as 0.
    while (GetLineCount() > std::max(n, 0))
        m_lines.pop_back();
}

void CTechAnalysisObj::DeleteLines()
{
    m_lines.clear();
}

// Sets the data count, which is the upper limit for the ranges accepted by calculating, drawing
// and hit-testing. It has to run whenever the number of bars changes, before any of them.
void CTechAnalysisObj::AllocOutputLines(int count)
{
    const int newCount = std::max(count, 0);
    if (HasNativeLines()) {
        // Native storage is resized only when the count really changes.
        if (newCount != m_dataCount)
            m_nativeLines.Resize(newCount);
        m_dataCount = newCount;
        return;
    }
    const std::vector<CValue*>* variables = FindVariables();
    // Without compiled variables the count is recorded but no line is sized.
    if (!variables) {
        m_dataCount = count;
        return;
    }
    if (CountOutputs(*variables) == 0) {
        DeleteLines();
        m_dataCount = 0;
        return;
    }
    TrimLines(static_cast<int>(variables->size()));
    for (size_t i = 0; i < variables->size(); ++i) {
        if (!(*variables)[i])
            continue;
        FormulaLine* line = GetLine(static_cast<int>(i));
        if (!line) {
            m_lines.push_back(std::make_unique<FormulaLine>());
            line = m_lines.back().get();
        }
        // SetSize gets the new and the previous count, so m_dataCount may change only after the
        // loop. Undrawn lines are sized too, since their variables are calculated as well.
        line->SetSize(count, m_dataCount);
    }
    m_dataCount = newCount;
}

// ---- Calculation ----

void CTechAnalysisObj::Calculate(const TechCalcRequest& request)
{
    // Finance output needs no bars. Null records with the range 0, 0 ask for it, a request the
    // range check below would otherwise turn away.
    const bool financeRefresh =
        m_financeOutput && request.records == nullptr && request.begin == 0 && request.end == 0;
    if (financeRefresh)
        m_lineCounter = 0;
    else if (request.begin < 0 || request.begin >= request.end || request.end > m_dataCount)
        return;
    // Completes a binding that found no compiled formula earlier. SetFormula accepts it because
    // name and kind are unchanged.
    if (m_title.nValue & kTitleRebind)
        SetFormula(m_title.text1, m_formulaKind);
    const std::vector<CValue*>* variables = FindVariables();
    if (!variables)
        return;
    // The formula may have lost its outputs since it was bound, so the lines go as well.
    if (CountOutputs(*variables) == 0) {
        DeleteLines();
        return;
    }
    int32_t status = 0;
    for (size_t i = 0; i < variables->size(); ++i) {
        CValue* variable = (*variables)[i];
        FormulaLine* line = GetLine(static_cast<int>(i));
        if (!variable || !line)
            continue;
        // The plot and window are stored in the shared data source right before this line's
        // calculation, because its drawing functions read them from there. The status -1 tells the
        // caller that such a line was met.
        if ((line->wReserved & kNeedsPlotGeometry) && m_pane) {
            PreparePlotGeometry(*m_pane, request.pane ? *request.pane : *m_pane);
            status = -1;
        } else if (request.status && *request.status == kOnlyPlotGeometryLines) {
            continue;
        }
        // An unsized line has no room for values, so it is skipped; finance output is calculated
        // even then.
        if (!m_financeOutput && line->IsEmpty())
            continue;
        // Runs from bar 0 whatever request.begin says; begin matters only for the range check
        // above.
        variable->Calc(line, 0, request.end, nullptr);
    }
    if (request.status)
        *request.status = status;
}

// ---- Value range ----

void CTechAnalysisObj::CalcValueRange(CDrawTechKLine* /*pane*/, int begin, int end, int reset)
{
    // Counts the lines that take part in the range, starting anew on each call.
    m_lineCounter = 0;
    if (m_dataCount == 0) {
        ResetRange();
        return;
    }
    // The end is exclusive. An invalid range keeps the old values.
    if (begin < 0 || begin >= end || end > m_dataCount)
        return;
    // Without a reset the new bars can only widen the range, never narrow it.
    if (reset)
        ResetRange();
    if (!m_lines.empty())
        RangeOfFormulaLines(begin, end);
    else
        RangeOfNativeLines(begin, end);
}

void CTechAnalysisObj::RangeOfFormulaLines(int begin, int end)
{
    // Reference values start the range afresh even when the caller asked for no reset, so it
    // always includes them.
    if (!m_referenceValues.empty()) {
        ResetRange();
        for (double value : m_referenceValues) {
            m_high.value = std::max(m_high.value, value);
            m_low.value = std::min(m_low.value, value);
        }
    }
    for (const auto& line : m_lines) {
        if (line->IsEmpty() || !line->HasStyle(kLineDrawn) || line->HasStyle(kLineOutsideRange))
            continue;
        // Counted before the scan, so a line whose values are all invalid is included.
        ++m_lineCounter;
        line->ResetRange();
        double high = kHighReset;
        double low = kLowReset;
        // The line may hold fewer values than the pane has bars, hence the second limit.
        for (int i = begin; i < std::min(end, line->count); ++i) {
            const double value = line->values[i].value;
            if (value == kInvalidValue)
                continue;
            high = std::max(high, value);
            low = std::min(low, value);
        }
        if (low == kLowReset)
            continue;  // no valid value: nothing to contribute
        // A flat line at the very start still shows where 0 lies.
        if (high == low && end == 1) {
            // This case covers bar 0 alone: a value of 5 gives the range 0 to 5, a value of -3
            // gives -3 to 0, and 0 gives -1 to 1. Otherwise the range would have no height, and
            // HitTestLine rejects such a range.
            if (high > 0)
                low = 0;
            else if (high == 0)
                high = 1.0, low = -1.0;
            else
                high = 0;
        }
        line->highest = SeriesValue(high);
        line->lowest = SeriesValue(low);
        m_high.value = std::max(m_high.value, high);
        m_low.value = std::min(m_low.value, low);
    }
}

void CTechAnalysisObj::RangeOfNativeLines(int begin, int end)
{
    // Native lines hold 32-bit integers, so the invalid marker is compared as an integer. A
    // missing line is passed over by the loop condition.
    const int last = std::min(end, m_nativeLines.GetCount());
    for (int line = 0; line < m_nativeLines.GetLineCount(); ++line) {
        const int32_t* values = m_nativeLines.GetLine(line);
        for (int i = begin; values && i < last; ++i) {
            if (values[i] == static_cast<int32_t>(kInvalidValue))
                continue;
            m_high.value = std::max(m_high.value, static_cast<double>(values[i]));
            m_low.value = std::min(m_low.value, static_cast<double>(values[i]));
        }
    }
}

void CTechAnalysisObj::GetValueRange(double& low, double& high) const
{
    low = m_low.value;
    high = m_high.value;
}

double CTechAnalysisObj::GetRangeLow() const
{
    return SharedRangeEnd(false);
}

double CTechAnalysisObj::GetRangeHigh() const
{
    return SharedRangeEnd(true);
}

bool CTechAnalysisObj::IsDrawnOverMainChart() const
{
    // False when the formula can't be found, which makes the object keep its own scale.
    const CExpression* formula = FindOwnExpression();
    return formula && (formula->GetFlags() & kFormulaOverMainChart);
}

// The figures of one pane share its axis: the prices in their own unit and
// the formulas drawn over them. A formula of its own scale keeps its range.
double CTechAnalysisObj::SharedRangeEnd(bool high) const
{
    const auto endOf = [high](const CTechAnalysisObj& object) {
        return high ? object.m_high.value : object.m_low.value;
    };
    const double reset = high ? kHighReset : kLowReset;
    // A range never filled is reported as 0, not as the huge reset number.
    const double own = endOf(*this) == reset ? 0.0 : endOf(*this);
    CFigurePainter* painter = m_pane ? m_pane->GetPainter() : nullptr;
    // A figure that shares its pane with no other needs no merging.
    const CObjectGroup* group = painter ? painter->FindGroupOf(nullptr) : nullptr;
    if (!group || group->Members().size() < 2)
        return own;

    double running = reset;
    double unit = 1.0;
    const auto widen = [&](double value) { running = high ? std::max(running, value) : std::min(running, value); };
    // Collects the widest end in formula units. Prices are divided by their unit, so a high of
    // 12500 at unit 1000 counts as 12.5. If a formula over it reaches 12.8, both figures get that
    // end: the formula as 12.8 and the price chart as 12800.
    for (int32_t id : group->Members()) {
        const CTechAnalysisObj* member = FindTechAnalysisObject(painter->FindContextObject(id));
        if (!member)
            continue;
        if (member->IsPriceChart()) {
            const CDrawTechKLine* figure = member->GetPane();
            unit = figure && figure->m_nVolumeUnit != 0 ? figure->m_nVolumeUnit : 1.0;
            widen(endOf(*member) / unit);
        } else if (member == this) {
            // Without a formula the object has nothing to add to the shared axis.
            if (!FindOwnExpression())
                continue;
            // Leaves at once and drops whatever was collected from other members.
            if (!IsDrawnOverMainChart())
                return own;
            widen(endOf(*this));
        } else if (member->IsDrawnOverMainChart()) {
            widen(endOf(*member));
        }
    }
    // Undoes the division by the unit to recognise the marker: a price chart with no range leaves
    // -2147483.648 at unit 1000, which multiplies back to the reset high and answers 0.
    if (static_cast<int64_t>(running * unit) == static_cast<int64_t>(reset))
        return 0.0;
    // Price charts work in raw price units, so the merged end is scaled back for them.
    return IsPriceChart() ? running * unit : running;
}

double CTechAnalysisObj::GetRangeLowAtPercent(CDrawTechKLine* pane, double percent) const
{
    const CFigurePainter* painter = pane ? pane->GetPainter() : nullptr;
    // In normal coordinates the percent plays no part.
    if (!painter || (painter->m_dwStyle & kPaneNormalCoordinates))
        return GetRangeLow();
    return RangeAtPercent(pane, percent, GetRangeLow());
}

double CTechAnalysisObj::GetRangeHighAtPercent(CDrawTechKLine* pane, double percent) const
{
    const CFigurePainter* painter = pane ? pane->GetPainter() : nullptr;
    // Unlike the low end, the high end follows the percent only while the current figure is
    // grouped.
    if (!painter || (painter->m_dwStyle & kPaneNormalCoordinates) || !painter->IsCurrentFigureGrouped())
        return GetRangeHigh();
    return RangeAtPercent(pane, percent, GetRangeHigh());
}

// Percent above the first visible open, in the object's own unit.
double CTechAnalysisObj::RangeAtPercent(CDrawTechKLine* pane, double percent, double fallback) const
{
    // An open of 12000 and 10 percent give 13200 for a price chart. A formula at unit 1000 first
    // turns the open into 12 and gets 13.2. The pane must not be null; both callers ensure this
    // through its painter.
    double base = pane->GetFirstVisibleOpen();
    if (base == kInvalidValue)
        return fallback;
    if (!IsPriceChart()) {
        const OverlayStock* stock = pane->GetDataList();
        const int unit = stock ? GetStockPriceUnit(&stock->code) : 0;
        // A missing stock or a unit of 0 falls back to 1000, which also prevents a division by
        // zero.
        base /= unit != 0 ? unit : kDefaultPriceUnit;
    }
    return base * (percent * 0.01 + 1.0);
}

int CTechAnalysisObj::GetMaxParam() const
{
    const auto largest = std::max_element(m_params.begin(), m_params.end());
    // An empty list or one without a positive parameter answers 0.
    return largest == m_params.end() || *largest <= 0 ? 0 : *largest;
}

// ---- Text export ----

std::string CTechAnalysisObj::ExportHeader(const std::string& separator) const
{
    std::string text;
    // One field per line, hidden lines included, so the columns match ExportValues. A line MA5 of
    // formula MA is headed MA.MA5, and an unnamed line just MA.
    for (const auto& line : m_lines)
        text += (line->name.empty() ? m_title.text1 : m_title.text1 + "." + line->name) + separator;
    return text;
}

std::string CTechAnalysisObj::ExportValues(int index, const std::string& separator) const
{
    if (index < 0 || index >= m_dataCount)
        return {};
    std::string text;
    for (const auto& line : m_lines) {
        // A missing value leaves its field empty but keeps the separator. With a comma, an invalid
        // first line and 3.14159 in the second give ",3.142,".
        if (!line->IsEmpty() && index < line->count && line->values[index].IsValid()) {
            char number[64];
            std::snprintf(number, sizeof(number), "%.3f", line->values[index].value);
            text += number;
        }
        text += separator;
    }
    return text;
}

// ---- Clipboard ----

void CTechAnalysisObj::AppendLineHeads(std::string& text) const
{
    // An unnamed line is headed with the formula's name.
    for (const auto& line : m_lines)
        text += (line->name.empty() ? m_title.text1 : line->name) + "\t";
}

void CTechAnalysisObj::AppendLineValues(std::string& text, int bar) const
{
    for (const auto& line : m_lines) {
        // The tab is written even without a value, so later columns stay under their heads.
        if (!line->IsEmpty() && bar < line->count && line->values[bar].IsValid())
            AppendField(text, "%f", line->values[bar].value);
        text += "\t";
    }
}

std::string CTechAnalysisObj::BuildAllDataText(const DayRecord* records) const
{
    std::string text = kDateHead;
    // Price columns appear only when the object has no formula lines. The same test in the loop
    // below has to agree with this one, or heads and values would drift apart.
    if (m_lines.empty())
        text += kPriceHeads;
    AppendLineHeads(text);
    text += "\r\n";
    // The records must cover the whole data count, as no other limit is checked here.
    for (int i = 0; i < m_dataCount; ++i) {
        const DayRecord& bar = records[i];
        AppendField(text, "%d\t", bar.date);
        if (m_lines.empty()) {
            for (int32_t field : {bar.open, bar.high, bar.low, bar.close, static_cast<int32_t>(bar.volume), bar.amount})
                AppendField(text, "%d\t", field);
        }
        AppendLineValues(text, i);
        text += "\r\n";
    }
    return text;
}

std::string CTechAnalysisObj::BuildRangeDataText(const DayRecord* records, int first, int rows, int unit,
                                                 int decimals) const
{
    // Always includes the prices, written in the stock's unit and decimals, whereas
    // BuildAllDataText writes raw integers.
    std::string text = std::string(kDateHead) + kPriceHeads;
    AppendLineHeads(text);
    text += "\r\n";
    // The caller has to keep first and rows within the records.
    for (int i = first; i < first + rows; ++i) {
        const DayRecord& bar = records[i];
        AppendField(text, "%d\t", bar.date);
        for (int32_t price : {bar.open, bar.high, bar.low, bar.close})
            text += PriceFieldText(price, unit, decimals) + "\t";
        AppendField(text, "%d\t", static_cast<int32_t>(bar.volume));
        AppendField(text, "%d\t", bar.amount);
        AppendLineValues(text, i);
        text += "\r\n";
    }
    return text;
}

int CTechAnalysisObj::CopyAllToClipboard(int /*id*/, int /*value*/)
{
    const DayRecord* records = m_pane ? m_pane->GetRecords() : nullptr;
    // The success message appears only after the text has reached the clipboard.
    if (!records || !PutTextOnClipboard(BuildAllDataText(records)))
        return 0;
    AfxMessageBox("数据已复制到剪贴板上！", MB_OK);
    return 1;
}

int CTechAnalysisObj::CopyRangeToClipboard(CDrawTechKLine* pane)
{
    if (!pane)
        return 0;
    const int visibleEnd = std::min(pane->GetTotalCount(), pane->GetFirstVisible() + pane->GetVisibleCount());
    const RangeSelection& selection = pane->GetSelection();
    // The selection holds a width in bars and a position. A position of 9 and a width of 5 give
    // last 11 and first 6, so bars 6 to 10 are copied. With a visible end of 10, last drops to 9
    // and only bars 6 to 9 remain.
    int last = static_cast<int>(selection.second + 2.0f);
    const int bars = static_cast<int>(selection.first);
    // A selection narrower than one bar copies nothing.
    if (bars < 1)
        return 0;
    int first = last - bars;
    if (first >= visibleEnd)
        return 0;
    first = std::max(first, 0);
    if (last >= visibleEnd)
        last = visibleEnd - 1;
    // The width caps the rows, as last can lie one bar beyond the selection.
    const int rows = std::min(bars, last - first + 1);
    const DayRecord* records = pane->GetRecords();
    if (!records || rows < 1)
        return 0;

    const OverlayStock* stock = pane->GetDataList();
    int unit = kDefaultPriceUnit;
    int decimals = kDefaultPriceDecimals;
    if (stock) {
        unit = GetStockPriceUnit(&stock->code);
        // A stock without a price unit is treated like no stock.
        unit = unit == 0 ? kDefaultPriceUnit : unit;
        decimals = GetCodeDecimals(&stock->code);
    }
    if (!PutTextOnClipboard(BuildRangeDataText(records, first, rows, unit, decimals)))
        return 0;
    // Names the dates of the first and last row actually copied, after all clipping.
    const std::string message =
        kx::Format("已复制%d至%d数据到剪贴板上!", records[first].date, records[first + rows - 1].date);
    AfxMessageBox(message.c_str(), MB_OK);
    return 1;
}

// ---- Parameters and commands ----

void CTechAnalysisObj::LoadParams(const std::string& key)
{
    std::vector<int> values;
    if (m_settingsSection.empty() || ReadIniIntList(m_settingsSection.c_str(), key.c_str(), values) <= 0
        || values.empty())
        return;
    // Only as many values as both lists hold are copied: stored 5 and 10 over defaults 12, 26 and
    // 9 give 5, 10 and 9. The key is recorded only when values were read.
    std::copy_n(values.begin(), std::min(values.size(), m_params.size()), m_params.begin());
    m_paramKey = key;
}

int CTechAnalysisObj::AdjustParams()
{
    CMainDataManager* manager = GetMainDataManager();
    // The title travels as a raw address in the LPARAM, so it must stay in place while the command
    // runs.
    return manager ? manager->RunPageCommand(kAdjustParamsCommand, reinterpret_cast<LPARAM>(&m_title)) : 0;
}

int CTechAnalysisObj::RunCommand(int id, int value)
{
    // Copying needs this object's lines, so it is handled here; other commands go to the page.
    if (id == kCopyDataCommand)
        return CopyAllToClipboard(id, value);
    CMainDataManager* manager = GetMainDataManager();
    return manager ? manager->RunPageCommand(static_cast<UINT>(id), reinterpret_cast<LPARAM>(&m_title)) : 0;
}

// ---- Drawing ----

void CTechAnalysisObj::DrawLines(CChartDC* dc, CDrawTechKLine* pane, int begin, int count)
{
    // A window that reaches past the data count is rejected as a whole, not clipped.
    if (!pane || IsNotIndicator() || begin < 0 || count < 0 || begin + count > m_dataCount)
        return;
    CFigurePainter* painter = pane->GetPainter();
    if (!painter)
        return;
    // Paired with EndDraw below, so nothing in between may return early.
    painter->BeginDraw(dc);
    int drawn = 0;
    for (const auto& line : m_lines) {
        if (line->IsEmpty() || !line->HasStyle(kLineDrawn))
            continue;
        // Lives on the stack and is passed by address, so it is valid only during this one call.
        const ColorItem colour(static_cast<COLORREF>(line->colour), line->nParam1, line->nParam2);
        IndicatorLineRequest request;
        request.dc = dc;
        request.line = line.get();
        request.style = static_cast<uint32_t>(line->style);
        request.colour = &colour;
        // Counts only the lines drawn, so empty and hidden ones leave no gap in the numbering.
        request.lineIndex = drawn++;
        pane->DrawIndicatorShape(request);
    }
    painter->EndDraw();
}

int CTechAnalysisObj::DrawTitle(CChartDC* dc, CDrawTechKLine* pane, int cursor, int active, int offset,
                                int decimals)
{
    CFigurePainter* painter = pane ? pane->GetPainter() : nullptr;
    if (!painter)
        return 0;
    painter->BeginDraw(dc);
    // The title record keeps this bit after the call, so it is set or cleared on every drawing.
    m_title.nValue = static_cast<int16_t>(active ? m_title.nValue | kTitleActive : m_title.nValue & ~kTitleActive);
    std::vector<FormulaLine*> lines;
    // Plain pointers to lines the object still owns; they serve only this call.
    for (const auto& line : m_lines)
        lines.push_back(line.get());
    TitleBarArgs args;
    args.figure = pane;
    args.title = &m_title;
    args.lines = IsNotIndicator() ? nullptr : &lines;  // conditions and systems show their name only
    args.index = cursor;
    args.decimals = decimals;
    args.frameFlags = static_cast<uint32_t>(GetTitleFlags());
    args.iconBits = static_cast<uint32_t>(m_formulaKind);
    args.offset = offset;
    const int end = painter->DrawTitleBar(args);
    painter->EndDraw();
    return end;
}

// ---- Hit tests ----

int CTechAnalysisObj::HitTestLine(CDrawTechKLine* pane, POINT point, int begin, int count, uint32_t flags,
                                  FormulaLine** hitLine)
{
    // A range without height can't place a value on the plot, so nothing can be hit.
    if (!pane || begin < 0 || count <= 0 || begin + count > m_dataCount || m_high.value == m_low.value)
        return -1;
    if (IsNotIndicator())
        flags |= kHitWholeBar;
    int tested = 0;
    for (int i = 0; i < GetLineCount(); ++i) {
        FormulaLine& line = *m_lines[static_cast<size_t>(i)];
        if (line.IsEmpty() || !line.HasStyle(kLineDrawn))
            continue;
        // Finance output numbers only the tested lines, while other formulas use the line's own
        // index.
        const int index = m_financeOutput ? tested++ : i;
        const uint32_t style = static_cast<uint32_t>(line.style) | flags;
        const int bar = HitTestOneLine(pane, point, line, style, begin, count, index);
        // The first line hit in line order wins, even if a later one passes through the same
        // point. On a miss hitLine is left as it was.
        if (bar != -1) {
            if (hitLine)
                *hitLine = &line;
            return bar;
        }
    }
    return -1;
}

int CTechAnalysisObj::HitTestOneLine(CDrawTechKLine* pane, POINT point, const FormulaLine& line, uint32_t style,
                                     int begin, int count, int index) const
{
    // Only a curve painter can test curves; any other painter means no hit.
    auto* painter = dynamic_cast<CCurvePainter*>(pane->GetPainter());
    if (!painter)
        return -1;
    // Positions and values are both taken relative to begin, up to the end of the line's own data.
    const int end = std::min(count, line.count - begin);
    std::vector<BarPosition> positions;
    for (int i = 0; i < end; ++i) {
        const int32_t x = pane->GetIndexX(begin + i);
        // A bar without a position on the plot is moved far to the right, where no point comes
        // near it, so the array keeps one entry per bar.
        positions.push_back(BarPosition{x < 0 ? static_cast<float>(INT32_MAX) : static_cast<float>(x), i});
    }
    CurveHitArgs args;
    args.style = style;
    args.point = point;
    args.positions = positions.data();
    args.values = line.values + begin;
    args.first = 0;
    args.count = end;
    args.days = pane->GetRecords() ? pane->GetRecords() + begin : nullptr;
    // At least 1 pixel, so very narrow bars can still be hit.
    args.barWidth = std::max(1, static_cast<int>(pane->GetBodyWidth()));
    args.lineIndex = index;
    const int hit = painter->HitTestCurve(args);
    // Turns the relative result back into a bar index: a hit at 3 with begin 40 answers 43.
    return hit < 0 ? -1 : begin + hit;
}

int CTechAnalysisObj::HitTestTitle(CDrawTechKLine* pane, POINT point) const
{
    CFigurePainter* painter = pane ? pane->GetPainter() : nullptr;
    // The answer is 1 for a hit and -1 for none, not an item or bar index.
    return painter && painter->HitTestTitleItem(point.x, point.y) ? 1 : -1;
}

std::string CTechAnalysisObj::GetHotTitleText(CDrawTechKLine* pane) const
{
    const CFigurePainter* painter = pane ? pane->GetPainter() : nullptr;
    return painter ? painter->GetHotTitleText() : std::string();
}
