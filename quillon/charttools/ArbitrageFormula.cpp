/*
 * Turns two instruments, a price field and an operator into formula source text.
 * BuildArbitrageFormula makes its checks before it writes, so out keeps its old content on any
 * result but Ok. It then puts the cleaned names in place of d1 and d2, the same names that label
 * the two instrument lines. Placeholders are searched by whole characters, because the second byte
 * of a GBK character can equal an ASCII letter such as d.
 */
#include "ArbitrageFormula.h"

#include <kxplat/Text.h>

#include <algorithm>

namespace {

// Indexed by ArbitrageInput::field, so the order must follow its values 0 to 3.
constexpr const char* kArbitrageFields[] = {"open", "close", "HIGH", "low"};
// The line option the formula text carries on the lines it draws.
constexpr int kArbitrageLineOption = 1073807360;

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

bool IsSafeFormulaName(const std::string& name)
{
    // A byte search is enough: these characters lie below 0x40, where no GBK second byte falls.
    return !name.empty() && name.find_first_of("\";:$,\r\n") == std::string::npos;
}

// The first match at or after from that starts on a character boundary.
size_t FindGbk(const std::string& text, const std::string& what, size_t from)
{
    for (size_t i = from; i < text.size(); i += kx::CharLength(text, i))
        if (text.compare(i, what.size(), what) == 0)
            return i;
    return std::string::npos;
}

bool ContainsGbk(const std::string& text, const std::string& what) { return FindGbk(text, what, 0) != std::string::npos; }

}  // namespace

std::string ReplaceGbk(const std::string& text, const std::string& what, const std::string& with)
{
    // An empty pattern would match without advancing, and the loop below would not end.
    if (what.empty())
        return text;
    std::string out;
    size_t at = 0;
    // The search resumes behind the match in the source text, so a name that itself contains d1 is
    // not expanded again.
    for (size_t found; (found = FindGbk(text, what, at)) != std::string::npos; at = found + what.size())
        out.append(text, at, found - at).append(with);
    return out.append(text, at, std::string::npos);
}

ArbitrageBuild BuildArbitrageFormula(const ArbitrageInput& input, std::string& out)
{
    const std::string name1 = WithoutBlanks(input.name1);
    const std::string name2 = WithoutBlanks(input.name2);
    if (!IsSafeFormulaName(name1) || !IsSafeFormulaName(name2) || input.op.empty() || input.field < 0 ||
        input.field > 3)
        return ArbitrageBuild::Failed;
    if (!ContainsGbk(input.data1, "d1"))
        return ArbitrageBuild::MissingD1;
    if (!ContainsGbk(input.data2, "d2"))
        return ArbitrageBuild::MissingD2;
    const char* field = kArbitrageFields[input.field];
    const std::string option = kx::Format(",%i", kArbitrageLineOption);
    // Method 0 puts the option on the two instrument lines, method 1 on the result line only. With
    // names A and B and the default data and operator, method 0 ends in 计算结果:A-B;
    const std::string& lineSuffix = input.method == 0 ? option : std::string();
    const std::string data1 = ReplaceGbk(input.data1, "d1", name1);
    const std::string data2 = ReplaceGbk(input.data2, "d2", name2);
    out = kx::Format("%s:\"%s$%s\"%s;\r\n", name1.c_str(), input.code1.c_str(), field, lineSuffix.c_str());
    out += kx::Format("%s:\"%s$%s\"%s;\r\n", name2.c_str(), input.code2.c_str(), field, lineSuffix.c_str());
    if (input.method == 0)
        out += kx::Format("计算结果:%s%s%s;\r\n", data1.c_str(), input.op.c_str(), data2.c_str());
    else
        out += kx::Format("计算结果:%s%s%s,%i;\r\n", data1.c_str(), input.op.c_str(), data2.c_str(), kArbitrageLineOption);
    return ArbitrageBuild::Ok;
}
