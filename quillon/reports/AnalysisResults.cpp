/*
 * Turns numbers into short display texts with a unit and back again. SetNumber scales through
 * ScaleToUnit and formats two decimals; ToNumber undoes the unit, so a value survives only to the
 * shown precision: 12345 becomes "1.23" with 万 and returns as 12300.
 */
#include "AnalysisResults.h"

#include <FormulaTypes.h>

#include <kxplat/Text.h>

#include <cmath>
#include <cstdlib>

ScaledValue ScaleToUnit(double value)
{
    // The size picks the unit, so negatives scale alike: -25000 gives -2.5 in 万. Each divisor is
    // ten times its unit.
    const double size = std::fabs(value);
    if (size >= 100000000)
        return {value * 0.00000001, kUnitHundredMillion, 1000000000};
    if (size >= 10000)
        return {value * 0.0001, kUnitTenThousand, 100000};
    if (size >= 1000)
        return {value * 0.001, kUnitThousand, 10000};
    return {value, "", 10};
}

void ResultText::SetNumber(double value)
{
    isText = 0;
    // Tested before scaling, so the marker never shows as a number; the empty text reads back as
    // 0.
    if (value == kInvalidValue) {
        number.clear();
        unit.clear();
        return;
    }
    const ScaledValue scaled = ScaleToUnit(value);
    number = kx::Format("%.2f", scaled.value);
    unit = scaled.unit;
}

double ResultText::ToNumber() const
{
    if (isText)
        return 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (unit.empty())
        return value;
    static constexpr struct {
        const char* unit;
        double factor;
    } kFactors[] = {{kUnitHundredMillion, 100000000}, {kUnitTenThousand, 10000}, {kUnitThousand, 1000}};
    for (const auto& entry : kFactors)
        if (kx::EqualsNoCase(unit, entry.unit))
            return value * entry.factor;
    return 0;
}

void StockResultMap::SetEntry(int32_t field, const std::string& number, const std::string& unit, bool isText)
{
    ResultText& entry = m_entries[field];
    entry.isText = isText ? 1 : 0;
    entry.number = number;
    entry.unit = unit;
}

const ResultText* StockResultMap::Find(int32_t field) const
{
    const auto found = m_entries.find(field);
    return found == m_entries.end() ? nullptr : &found->second;
}
