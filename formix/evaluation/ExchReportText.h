// The text of the system-test report: settings, summary, details and the
// closing notice, written as coloured runs to a sink (the report's rich edit,
// or a recorder in tests).
#pragma once

#include "ExchResults.h"

#include <cstdint>
#include <string>

class CExchCalcMain;
struct ExchOptParams;

// Colours of the report (0x00BBGGRR).
enum ExchReportColour : uint32_t {
    kReportBlack = 0x000000, kReportBlue = 0xFF0000, kReportRed = 0x0000FF, kReportWhite = 0xFFFFFF,
};

class ExchReportSink {
public:
    virtual ~ExchReportSink() = default;
    virtual void ClearAll() = 0;
    virtual void AppendText(const std::string& text, uint32_t colour) = 0;
    // Puts the caret at the start of the text.
    virtual void ShowFromStart() {}

    void AppendLine(const std::string& text, uint32_t colour) { AppendText(text + "\r\n", colour); }
    void AppendPair(const std::string& label, const std::string& value, uint32_t labelColour, uint32_t valueColour,
                    bool newLine);
    void AppendPairRow(const std::string& label1, const std::string& value1, const std::string& label2,
                       const std::string& value2, uint32_t labelColour, uint32_t valueColour, bool newLine);

    int WriteSettings(const CExchCalcMain* calc, bool mark, int32_t runIndex, const ExchOptParams* params);
    int WriteSummary(const ExchSummary* summary, const CExchCalcMain* calc);
    int WriteDetails(const ExchSummary* summary, const CExchCalcMain* calc);
    void WriteNotice();
    int ShowRunResult(const CExchCalcMain* calc, int32_t stockIndex, int32_t runIndex, bool summary);
};

// The buy condition as the settings show it.
std::string BuyConditionText(const CExchCalcMain& calc);
// (P - |L|) / (P + |L|) for P >= 0; a zero denominator counts as 1.
double ProfitFactor(double totalProfit, double totalLoss);
