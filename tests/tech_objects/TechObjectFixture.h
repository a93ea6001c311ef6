// Formulas compiled by the real engine in the program's formula map, over a
// day data source of the given closes, with two pen entries.
#pragma once

#include <BuiltinTestSupport.h>
#include <PublicData.h>
#include <TechAnalysisObj.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TechObjectTest : public BuiltinTest {
protected:
    void SetUp() override
    {
        BuiltinTest::SetUp();
        m_savedFormulas = std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_formulas));
        m_savedPens = std::exchange(GetPublicData()->m_indicatorLineColors, {});
        for (COLORREF colour : {0x0000ffu, 0x00ff00u})
            GetPublicData()->m_indicatorLineColors.push_back(std::make_unique<ColorItem>(colour, 1, 1));
    }
    void TearDown() override
    {
        GetPublicData()->m_indicatorLineColors = std::move(m_savedPens);
        m_formulas = std::exchange(GetPublicData()->m_pFormulaMap, std::move(m_savedFormulas));
        BuiltinTest::TearDown();
    }

    // The formula map moved to the settings object: formulas go there.
    CExpValue* AddFormula(const std::string& name, uint8_t kind, const std::string& source)
    {
        std::swap(m_formulas, GetPublicData()->m_pFormulaMap);
        CExpValue* value = AddSharedFormula(name, kind, source);
        std::swap(m_formulas, GetPublicData()->m_pFormulaMap);
        return value;
    }

    void UseCloses(const std::vector<double>& closes)
    {
        m_source = Closes(closes);
        SetDefaultDataSource(m_source.get());
    }

    // Binds, sizes and calculates all bars.
    void BindAndCalculate(CTechAnalysisObj& object, const std::string& name, int bars)
    {
        ASSERT_EQ(object.SetFormula(name, 1), 1);
        object.AllocOutputLines(bars);
        object.Calculate(TechCalcRequest{nullptr, 0, bars, nullptr, nullptr});
    }

    std::unique_ptr<CExpressionMap> m_savedFormulas;
    std::vector<std::unique_ptr<ColorItem>> m_savedPens;
    std::unique_ptr<CKxDataSource> m_source;
};
