// The process state a formula test needs: the typed hooks, the three shared
// maps with the built-in functions, and an empty compile error list.
// Header-only: it builds on the formula engine, which the support library
// itself does not link.
#pragma once

#include <BuiltinTable.h>
#include <CompileError.h>
#include <Expression.h>
#include <ExpressionMap.h>
#include <SharedObjects.h>
#include <TypedHooks.h>

#include <gtest/gtest.h>

#include <memory>

class FormulaEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallTypedObjectHooks(&AllocTypedObject, &FreeTypedObject);
        CExpressionMap* functions = m_functions.get();
        RegisterBuiltinFunctions(&functions);
        SetSharedMaps({m_formulas.get(), m_namedValues.get(), m_functions.get()});
        FreeCompileErrors();
    }

    void TearDown() override
    {
        FreeCompileErrors();
        SetSharedMaps({});
        SetDefaultDataSource(nullptr);
        FreeExpressionMap(m_formulas.get(), false);
        FreeExpressionMap(m_namedValues.get(), false);
        FreeExpressionMap(m_functions.get(), false);
    }

    // Stores a compiled formula in the shared formula map under its key.
    CExpValue* AddSharedFormula(const std::string& name, uint8_t kind, const std::string& source)
    {
        auto* formula = new CExpression;
        formula->SetName(name);
        formula->SetKind(kind);
        formula->SetSource(source);
        auto* value = new CExpValue(formula);
        m_formulas->SetAt(formula->GetKeyName(), value);
        return value;
    }

    std::unique_ptr<CExpressionMap> m_formulas = std::make_unique<CExpressionMap>();
    std::unique_ptr<CExpressionMap> m_namedValues = std::make_unique<CExpressionMap>();
    std::unique_ptr<CExpressionMap> m_functions = std::make_unique<CExpressionMap>();
};

// The codes of the errors in the list, in order.
inline std::vector<int32_t> CompileErrorCodes()
{
    std::vector<int32_t> codes;
    for (int32_t i = 0; i < GetCompileErrorCount(); ++i)
        codes.push_back(GetCompileError(i)->code);
    return codes;
}
