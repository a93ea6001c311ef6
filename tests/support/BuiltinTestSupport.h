// The process state and data a built-in function test needs: the function
// map bound to the built-in library's handlers, data sources whose series are
// given number by number, and evaluation of one formula expression in a
// whole-series or a one-bar request.
// Header-only: it builds on the formula engine and the built-in library,
// which the shared support library does not link.
#pragma once

#include "FormulaTestSupport.h"

#include <BuiltinLibrary.h>
#include <KxDataSource.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

inline constexpr double kInvalid = kInvalidValue;

class BuiltinTest : public FormulaEngineTest {
protected:
    void SetUp() override
    {
        FormulaEngineTest::SetUp();
        CExpressionMap* functions = m_functions.get();
        RegisterFormixBuiltins(&functions);
    }

    // A day (flag 1) or minute (flag 2) data source with the given series;
    // the bar count is the longest column, and every other value is invalid.
    static std::unique_ptr<CKxDataSource> MakeBars(const std::map<uint16_t, std::vector<double>>& columns,
                                                   int32_t dateFlags = 1)
    {
        size_t bars = 0;
        for (const auto& [type, values] : columns)
            bars = std::max(bars, values.size());
        auto dataSource = std::make_unique<CKxDataSource>(nullptr, dateFlags);
        dataSource->SetData(nullptr, int32_t(bars), 1, 1, 0, 1, 0, kSeriesAll, false);
        for (const auto& [type, values] : columns)
            for (size_t i = 0; i < values.size(); ++i)
                dataSource->GetSeries(type)[i].value = values[i];
        return dataSource;
    }
    static std::unique_ptr<CKxDataSource> Closes(const std::vector<double>& closes)
    {
        return MakeBars({{kSeriesClose, closes}, {kSeriesOpen, closes}});
    }

    struct Evaluation {
        double number = kInvalid;
        bool isSeries = false;
        std::vector<double> series;
    };

    // Evaluates one expression over the data source as a whole series.
    Evaluation Evaluate(const std::string& text, CKxDataSource* dataSource)
    {
        CalcParam param(0u);
        param.pDataSource = dataSource;
        Evaluation evaluation;
        CExpression* line = Compiled(text);
        if (!line)
            return evaluation;
        evaluation.number = line->Calc(line->GetRoot(), &param);
        evaluation.isSeries = param.pResult != nullptr;
        for (int32_t i = 0; i < param.nCount; ++i)
            evaluation.series.push_back(param.pResult[i].value);
        return evaluation;
    }
    std::vector<double> Series(const std::string& text, CKxDataSource* dataSource)
    {
        return Evaluate(text, dataSource).series;
    }

    // Evaluates one expression for one bar.
    double AtBar(const std::string& text, CKxDataSource* dataSource, int32_t index)
    {
        CalcParam param(CalcParam::kOneBar);
        param.pDataSource = dataSource;
        param.nIndex = index;
        CExpression* line = Compiled(text);
        return line ? line->Calc(line->GetRoot(), &param) : kInvalid;
    }

    // The expression compiled as the formula's unnamed output line.
    CExpression* Compiled(const std::string& text)
    {
        m_formula = std::make_unique<CExpression>();
        EXPECT_EQ(m_formula->Compile(text), 0) << text;
        CValue* line = m_formula->GetVariables() ? m_formula->GetVariables()->Lookup("NONE") : nullptr;
        return line ? line->GetExp() : nullptr;
    }

    std::unique_ptr<CExpression> m_formula;
};

// Element-wise equality that reads well in a failure message.
#define EXPECT_SERIES(actual, ...) EXPECT_EQ(actual, (std::vector<double>{__VA_ARGS__}))
