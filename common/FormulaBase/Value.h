// Named values: everything a name of the formula language can stand for other
// than a formula of the shared map itself.
#pragma once

#include "FormulaTypes.h"

#include <kxplat/Object.h>

#include <string>

class UnionCondition;

class CValue : public CObject {
    DECLARE_SERIAL(CValue)
public:
    enum ValueFlags : int32_t {
        kOutputLine = 0x200000,
        kUnnamedOutput = 0x400000,
        kExpValue = 0x800000,
        kNumericValue = 0x1000000,
        kFunction = 0x2000000,
        kReferenceArgument = 0x4000000,
        kCondition = 0x8000000,
        kVariableArgs = 0x10000000,
    };

    int32_t flags = 0;

    CValue() = default;
    ~CValue() override = default;

    virtual double GetValue(CalcParam*) { return 0.0; }
    virtual int Calc(FormulaLine*, int32_t /*from*/, int32_t /*to*/, CalcParam* /*out*/) { return 0; }
    virtual void Compile() {}
    virtual CExpression* GetExp() { return nullptr; }
    virtual CExpression* GetCompiledExp() { return nullptr; }
    virtual void ClearData() {}
    virtual void Reset() {}
    virtual std::string GetKeyName() const { return {}; }
    virtual std::string GetHelpText() { return {}; }
    virtual int Find(const std::string& /*text*/, uint32_t /*searchFlags*/, std::string& /*out*/) { return 0; }

    bool TestFlag(int32_t mask) const { return (flags & mask) != 0; }
};

// A value that holds a formula (output line, variable, argument, shared
// formula) or a combination condition.
class CExpValue : public CValue {
    DECLARE_SERIAL(CExpValue)
public:
    struct Range {
        SeriesValue* values = nullptr;
        int32_t first = 0;
        int32_t count = 0;
        bool IsValid() const { return values && count > 0; }
    };

    CExpValue() { flags = kExpValue; }
    explicit CExpValue(CExpression* formula) : CExpValue() { m_formula = formula; }
    ~CExpValue() override;

    void Serialize(CArchive& ar) override;
    double GetValue(CalcParam* param) override;
    int Calc(FormulaLine* line, int32_t from, int32_t to, CalcParam* out) override;
    void Compile() override;
    CExpression* GetExp() override;
    CExpression* GetCompiledExp() override;
    void ClearData() override;
    void Reset() override;
    std::string GetKeyName() const override;
    int Find(const std::string& text, uint32_t searchFlags, std::string& out) override;
    virtual void CopyFormula(const CExpression* source);
    virtual void ImportFormula(const struct ForeignFormulaRecord* record);

    // Takes ownership; the previous object is not freed (as the value's data).
    void SetFormula(CExpression* formula) { m_formula = formula; }
    void SetCondition(UnionCondition* condition);
    UnionCondition* GetCondition() const { return (flags & kCondition) ? m_condition : nullptr; }
    CExpression* GetFormula() const { return (flags & kCondition) ? nullptr : m_formula; }

    const Range& GetRange() const { return m_range; }
    void ClearRange() { m_range = Range{}; }
    CExpressionMap* GetParamValues() const { return m_params; }
    // Adds a parameter value under PARAM<n>, listed first in the order array.
    void AddParam(CValue* value);
    // 0 nothing done, 1 same name, 2 new key present, 4 old key missing,
    // 3 renamed over a key the formula map had, 5 renamed.
    int Rename(const std::string& newName, CExpressionMap* map);

private:
    void DeleteHeld();
    void ClearRangeAndParams();

    CExpression* m_formula = nullptr;
    UnionCondition* m_condition = nullptr;
    Range m_range;
    CExpressionMap* m_params = nullptr;
};

// A numeric parameter with bounds, step and text; unset numbers read as 0.
class CNumericValue : public CValue {
    DECLARE_SERIAL(CNumericValue)
public:
    struct FloatTriple {
        float f0;  // upper bound
        float f1;  // lower bound
        float f2;  // value
    };

    CNumericValue() { flags = kNumericValue; }
    ~CNumericValue() override;

    void Serialize(CArchive& ar) override;
    double GetValue(CalcParam*) override { return Get(m_value); }
    double GetValue() const { return Get(m_value); }
    virtual double GetMin() const { return Get(m_min); }
    virtual double GetMax() const { return Get(m_max); }
    virtual double GetStep() const { return Get(m_step); }
    virtual std::string GetText() const { return m_text ? *m_text : std::string(); }
    virtual void SetValues(const FloatTriple& values);
    virtual void CopyFrom(const CValue* other);

    void SetValue(double v) { Set(m_value, v); }
    void SetMin(double v) { Set(m_min, v); }
    void SetMax(double v) { Set(m_max, v); }
    void SetStep(double v) { Set(m_step, v); }
    void SetText(const std::string& text);
    bool HasStep() const { return m_step != nullptr; }

private:
    static double Get(const double* p) { return p ? *p : 0.0; }
    static void Set(double*& p, double v);

    double* m_value = nullptr;
    double* m_min = nullptr;
    double* m_max = nullptr;
    double* m_step = nullptr;
    std::string* m_text = nullptr;
};
