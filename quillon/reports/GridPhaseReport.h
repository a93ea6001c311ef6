// The interval report: what happened to every security of the range
// between a begin and an end date (prices, volume, amount, rise, turnover,
// swing, share, strength, volume ratio, first and last trading day), ranked
// by one of its figures or by the first output of a formula.
#pragma once

#include "GridReportAnalysisBase.h"

#include <string>

// Ranking commands; the link code holds the one that opened or last
// re-ranked the report.
enum PhaseRankCommand : int32_t {
    kRankByRise = 30123,
    kRankByTurnover = 30124,
    kRankByVolumeRatio = 30125,
    kRankBySwing = 30126,
    kRankByFormula = 30127,
};

// What the period ranking dialog hands over with a ranking command.
struct IntervalRecord {
    int32_t endDate = 0;    // -1: the weekday before the trading date of market 0x1100
    int32_t beginDate = 0;
    int32_t command = 0;    // 30123 ... 30127
    int32_t preciseExRights = 0;
    const RangeList* securities = nullptr;
    const CalcItem* formula = nullptr;  // the formula to rank by (30127)
};

class CGridPhaseReport : public CGridReportAnalysisBase {
    DECLARE_DYNCREATE(CGridPhaseReport)
public:
    enum : UINT { kCmdPeriodAndStocks = 30130 };
    // The argument of a ranking command that re-ranks an open report.
    static constexpr LPARAM kReRank = -2;

    CGridPhaseReport();
    std::string GetTableName() override { return "[区间分析报表]"; }

    LRESULT OnCompileData(WPARAM wParam, LPARAM lParam) override;
    void DefineColumns() override;
    void RefreshReport() override { RequestRunFromFrame(static_cast<WPARAM>(m_nLinkCode)); }
    void SortByField(int field) override;
    void ApplyDefaultSort(int argument) override;
    int OnReportCommand(UINT command) override;
    void SetupValueKinds() override;
    uint32_t GetColumnFormatFlags(const std::string& title) override;
    int GetColumnColorId(const std::string& title) override;

    int ApplyIntervalRequest(const IntervalRecord* record);
    int GetRankingField();

private:
    static bool IsRankCommand(WPARAM code) { return code >= kRankByRise && code <= kRankByFormula; }
    // "name.OUTPUT" of the first output of the first listed formula; empty
    // when there is none.
    std::string FormulaRankingTitle();
    bool IsTextSortField(int field);
};
