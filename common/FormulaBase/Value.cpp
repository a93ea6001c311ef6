/*
 * Implements the formula or condition value and the numeric value. A CExpValue owns either a
 * formula or a condition, and the kCondition flag decides which: GetFormula returns null under it,
 * so formula operations do nothing there. Evaluation compiles on demand through GetCompiledExp,
 * while ClearData drops the compiled form, range and parameters but keeps the formula.
 * CNumericValue holds each number behind a pointer, so an unset number can be told from 0.
 */
#include "Value.h"

#include "Expression.h"
#include "FormulaLine.h"
#include "SharedObjects.h"
#include "TextScan.h"
#include "UnionCondition.h"

#include <kxplat/Archive.h>
#include <kxplat/Text.h>

#include <memory>


IMPLEMENT_SERIAL(CValue, CObject, 1)
IMPLEMENT_SERIAL(CExpValue, CValue, 1)
IMPLEMENT_SERIAL(CNumericValue, CValue, 1)

// ---- CExpValue ----

CExpValue::~CExpValue()
{
    DeleteHeld();
    FreeExpressionMap(m_params, true);
}

void CExpValue::DeleteHeld()
{
    // The pointers are set to null because the value lives on after Reset and SetCondition, and
    // the destructor deletes them again.
    delete m_formula;
    m_formula = nullptr;
    delete m_condition;
    m_condition = nullptr;
}

void CExpValue::ClearRangeAndParams()
{
    // The range only borrows the series of a FormulaLine, so it is forgotten here, not freed.
    m_range = Range{};
    m_params = FreeExpressionMap(m_params, true);
}

void CExpValue::SetCondition(UnionCondition* condition)
{
    DeleteHeld();
    // The flag is added to those already set, whereas Reset leaves kCondition alone. Test for a
    // condition with the mask, not by comparing the whole of flags.
    flags |= kCondition;
    m_condition = condition;
}

CExpression* CExpValue::GetExp()
{
    return GetFormula();
}

CExpression* CExpValue::GetCompiledExp()
{
    CExpression* formula = GetFormula();
    if (!formula)
        return nullptr;
    // Recompile returns 0 on success, so null means either no formula or one that does not
    // compile.
    return formula->IsCompiled() || formula->Recompile() == 0 ? formula : nullptr;
}

double CExpValue::GetValue(CalcParam* param)
{
    // A condition has no number and answers -1. A missing or uncompilable formula gives
    // kInvalidValue instead.
    if (flags & kCondition)
        return -1.0;
    double value = kInvalidValue;
    if (CExpression* formula = GetCompiledExp())
        formula->CalcRootValue(value, param);
    return value;
}

int CExpValue::Calc(FormulaLine* line, int32_t from, int32_t to, CalcParam* out)
{
    CExpression* formula = GetFormula();
    if (!formula)
        return 0;
    m_range.first = from;
    m_range.count = to;
    const int result = formula->CalcLine(line, from, to, out, &m_range);
    // Taken after CalcLine has run, so that the range names the buffer the line holds once it is
    // calculated.
    m_range.values = line ? line->values : nullptr;
    return result;
}

void CExpValue::Compile()
{
    if (CExpression* formula = GetFormula())
        formula->Parse();
}

void CExpValue::ClearData()
{
    CExpression* formula = GetFormula();
    if (flags & kCondition)
        return;
    if (formula)
        formula->FreeCompiled();
    ClearRangeAndParams();
}

void CExpValue::Reset()
{
    // Read before flags is overwritten. A condition value stays one after Reset, with a null
    // condition until one is set or loaded; other flags, such as kOutputLine, are lost in both
    // cases.
    const bool condition = flags & kCondition;
    DeleteHeld();
    if (condition) {
        flags = kCondition;
        return;
    }
    ClearRangeAndParams();
    flags = kExpValue;
}

std::string CExpValue::GetKeyName() const
{
    if (flags & kCondition)
        return m_condition ? "5" + m_condition->name : std::string();
    return m_formula ? m_formula->GetKeyName() : std::string();
}

int CExpValue::Find(const std::string& text, uint32_t searchFlags, std::string& out)
{
    CExpression* formula = GetFormula();
    return formula && formula->GetSearchText(text, searchFlags, out) ? 1 : 0;
}

void CExpValue::CopyFormula(const CExpression* source)
{
    if ((flags & kCondition) || !source)
        return;
    // An existing formula object is filled in place, so pointers obtained from GetFormula stay
    // valid.
    if (!m_formula)
        m_formula = new CExpression;
    m_formula->Copy(source);
}

void CExpValue::ImportFormula(const ForeignFormulaRecord* record)
{
    if ((flags & kCondition) || !record)
        return;
    if (!m_formula)
        m_formula = new CExpression;
    m_formula->ImportFromRecord(record);
}

void CExpValue::AddParam(CValue* value)
{
    if ((flags & kCondition) || !value)
        return;
    if (!m_params)
        m_params = new CExpressionMap;
    // The count is read before the insertion, so the first value becomes PARAM0 and the next
    // PARAM1.
    m_params->SetAtIndex(kx::ToUpperAscii("Param" + std::to_string(m_params->GetCount())), value, 0);
}

// All checks come before the first change, so results 0, 1, 2 and 4 leave the map and the formula
// as they were.
int CExpValue::Rename(const std::string& newName, CExpressionMap* map)
{
    CExpression* formula = GetFormula();
    if (!formula || newName.empty() || !map)
        return 0;
    if (kx::EqualsNoCase(newName, formula->GetName()))
        return 1;
    const int kind = formula->GetKind();
    CValue* present = nullptr;
    if (map->LookupExpression(kx::ToUpperAscii(newName), kind, present))
        return 2;
    if (!map->LookupExpression(formula->GetName(), kind, present))
        return 4;
    // The entry must go while the formula still has its old name, which is its key in the map.
    map->RemoveExpression(formula->GetName(), kind);
    formula->SetName(kx::ToUpperAscii(newName));
    const SharedFormulaMaps& shared = GetSharedMaps();
    CValue* inShared = nullptr;
    // Looked up before AddNew, because map may be the shared map itself and would then report the
    // entry just added.
    const bool existed = shared.formulas && shared.formulas->LookupExpression(formula->GetName(), kind, inShared);
    map->AddNew(formula->GetName(), this);
    return existed ? 3 : 5;
}

void CExpValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (flags & kCondition) {
            ar << BYTE(m_condition ? 2 : 0);
            if (m_condition)
                m_condition->Serialize(ar);
        } else if (!m_formula || m_formula->TestFlag(0x8000)) {
            // A formula with flag 0x8000 is stored like an empty value, so nothing of it comes
            // back on loading.
            ar << BYTE(0);
        } else {
            ar << BYTE(1);
            m_formula->Serialize(ar);
        }
        return;
    }
    // The value reads its own leading byte: 0 nothing, 1 a formula, 2 a condition.
    BYTE held = 0;
    ar >> held;
    if (held == 0)
        return;
    if (held == 1 && !(flags & kCondition)) {
        if (!m_formula)
            m_formula = new CExpression;
        m_formula->Serialize(ar);
        return;
    }
    if (held == 2 && !m_formula) {
        // Loading a condition replaces what the value held.
        auto condition = std::make_unique<UnionCondition>();
        // The condition is read completely before SetCondition takes it; if reading throws, the
        // value keeps its former state.
        condition->Serialize(ar);
        SetCondition(condition.release());
        return;
    }
    // Reached by a formula meant for a condition value, a condition where a formula is already
    // held, or an unknown leading byte. The bytes that follow cannot be interpreted, so loading
    // stops.
    throw CArchiveException(CArchiveException::badClass);
}

// ---- CNumericValue ----

CNumericValue::~CNumericValue()
{
    delete m_value;
    delete m_min;
    delete m_max;
    delete m_step;
    delete m_text;
}

void CNumericValue::Set(double*& p, double v)
{
    delete p;
    p = new double(v);
}

void CNumericValue::SetText(const std::string& text)
{
    delete m_text;
    m_text = new std::string(text);
}

void CNumericValue::SetValues(const FloatTriple& values)
{
    SetValue(values.f2);
    SetMin(values.f1);
    SetMax(values.f0);
}

// Text is not copied. All four numbers are set, so a step the source never had arrives as 0 and
// HasStep becomes true.
void CNumericValue::CopyFrom(const CValue* other)
{
    const auto* numeric = dynamic_cast<const CNumericValue*>(other);
    if (!numeric || !(other->flags & kNumericValue))
        return;
    SetValue(numeric->GetValue());
    SetMin(numeric->GetMin());
    SetMax(numeric->GetMax());
    SetStep(numeric->GetStep());
}

void CNumericValue::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << GetValue() << GetMin() << GetMax() << GetText() << GetStep();
        return;
    }
    double value = 0, low = 0, high = 0, step = 0;
    std::string text;
    ar >> value >> low >> high >> text >> step;
    SetValue(value);
    SetMin(low);
    SetMax(high);
    SetText(text);
    SetStep(step);
}
