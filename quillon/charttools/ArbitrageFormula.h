// The source text of the host formula "TLFX" that the arbitrage dialog
// writes: one line per instrument and a result line, each ending CR LF.
#pragma once

#include <string>

struct ArbitrageInput {
    std::string name1, code1, name2, code2;  // names as the stock tables hold them
    int field = 1;   // 0 open, 1 close, 2 high, 3 low
    int method = 0;  // 0 "套利分析", 1 "叠加显示"
    std::string data1 = "d1";
    std::string data2 = "d2";
    std::string op = "-";  // empty: no operator chosen
};

enum class ArbitrageBuild {
    Ok,
    Failed,     // "解析套利分析公式错误！"
    MissingD1,  // data 1 without "d1"
    MissingD2,  // data 2 without "d2"
};

// The text into out when Ok. A name that is empty, or that holds a character
// the formula language reads as syntax (" ; : $ , or a line break), fails.
ArbitrageBuild BuildArbitrageFormula(const ArbitrageInput& input, std::string& out);

// Every occurrence of what, found on character boundaries, replaced by with.
std::string ReplaceGbk(const std::string& text, const std::string& what, const std::string& with);
