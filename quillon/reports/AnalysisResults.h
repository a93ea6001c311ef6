// The result model of the multi-security analysis reports: one display text
// per result, one map of them per security. Results are kept as ready-made
// texts so a redraw only looks texts up; sorting parses them back.
#pragma once

#include <cstdint>
#include <map>
#include <string>

// The units a large value is shown with.
inline constexpr char kUnitHundredMillion[] = "亿";
inline constexpr char kUnitTenThousand[] = "万";
inline constexpr char kUnitThousand[] = "千";

// A value scaled into the display unit of its size.
struct ScaledValue {
    double value;
    const char* unit;  // empty for values below a thousand
    int32_t referenceDivisor;  // what divides a previous close (thousandths) into the same scale
};
ScaledValue ScaleToUnit(double value);

struct ResultText {
    uint8_t isText = 0;
    std::string number;  // a formatted number (a sign mark first) or a plain text
    std::string unit;    // "亿", "万", "千" or empty

    // Plain "%.2f" in the unit of the value's size; the invalid value
    // leaves both texts empty.
    void SetNumber(double value);
    // The value the texts stand for; 0 for a text result or an unknown unit.
    double ToNumber() const;
    std::string Display() const { return number + unit; }
};

class StockResultMap {
public:
    // Creates or overwrites the field's entry.
    void SetEntry(int32_t field, const std::string& number, const std::string& unit, bool isText);
    void SetNumber(int32_t field, double value) { m_entries[field].SetNumber(value); }
    const ResultText* Find(int32_t field) const;
    void RemoveAll() { m_entries.clear(); }
    const std::map<int32_t, ResultText>& Entries() const { return m_entries; }

private:
    std::map<int32_t, ResultText> m_entries;
};
