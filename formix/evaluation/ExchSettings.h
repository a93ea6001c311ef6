// The five settings records of a system test (formula header, test, buy and
// close settings, optimisation parameters), their defaults, copies and their
// file form, shared by exchsetting.cfg and the *.exh result files.
#pragma once

#include <UnionCondition.h>

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
struct SYSTEMTIME;
class CExpression;
class CExpressionMap;
struct StockCode;
struct StockCodeInfo;

// Values shared by every calculation object of the process.
struct ExchProcessValues {
    int32_t beginDate = 0;  // yyyymmdd
    int32_t endDate = 0;
    double feeRate = 0.0035;  // a fraction per trade side
    double initialCapital = 100000.0;
    double poolCash = 100000.0;
    int32_t countForcedCloses = 1;
    int32_t lastRecordCount = 0;
};
ExchProcessValues& ExchGlobals();

enum ExchRecordKind : uint8_t {
    kExchFormulaHeader = 1, kExchTestSettings = 2, kExchBuySettings = 3, kExchCloseSettings = 4,
    kExchOptParams = 5,
};

// Every record starts with its kind so that one entry point can take any of them.
struct ExchSettingsRecord {
    explicit ExchSettingsRecord(uint8_t recordKind) : kind(recordKind) {}
    virtual ~ExchSettingsRecord() = default;
    uint8_t kind;
};

struct ExchFormulaHeader : ExchSettingsRecord {
    ExchFormulaHeader() : ExchSettingsRecord(kExchFormulaHeader) {}
    CExpression* formula = nullptr;
    int32_t period = 6;
    int32_t dataOption = 1;

    void CopyFrom(const ExchFormulaHeader& other);
    // Loading looks the formula up by kind and name in formulas; without a map
    // or a match the formula is cleared.
    void Serialize(CArchive& ar, const CExpressionMap* formulas);
};

// Turns a stored code into the host's stock entry (null when unknown).
using ExchStockLookup = StockCodeInfo* (*)(const StockCode& code);

struct ExchTestSettings : ExchSettingsRecord {
    ExchTestSettings() : ExchSettingsRecord(kExchTestSettings) {}
    int32_t perStockModel = 1;
    int16_t maxHeldStocks = 30;
    int32_t buyAll = 1;
    int16_t maxBuysPerBar = 10;
    int32_t rankRandomly = 1;
    int32_t rankDescending = 0;
    UnionItem rankIndicator;
    double capital = 100000.0;
    ExchStockLookup lookup = nullptr;
    std::vector<StockCodeInfo*> stocks;  // the host's entries, not owned

    void CopyFrom(const ExchTestSettings& other);
    void Serialize(CArchive& ar);
};

struct ExchBuySettings : ExchSettingsRecord {
    ExchBuySettings();
    int32_t testDays = 0;
    int32_t excludeForcedCloses = 0;
    std::string lineName;
    UnionCompare condition;
    int16_t buyMode = 0;
    float buyAmount = 30.0f;
    int16_t repeatMode = 0;
    float repeatPercent = 50.0f;
    int32_t repeatRule = 0;
    int16_t repeatCount = 10;

    void CopyFrom(const ExchBuySettings& other) { *this = other; }
    void Serialize(CArchive& ar);
};

struct ExchCloseSettings : ExchSettingsRecord {
    ExchCloseSettings() : ExchSettingsRecord(kExchCloseSettings) {}
    int32_t closeAfterBars = 1;
    int32_t takeProfit = 0;
    int32_t stopLoss = 0;
    int32_t fallBack = 0;
    int32_t sideways = 0;
    float barsToClose = 20.0f;
    float takeProfitPercent = 10.0f;
    float stopLossPercent = 4.0f;
    int16_t fallBackPercent = 4;
    int16_t sidewaysPercent = 4;
    int16_t fallBackBars = 10;
    int16_t sidewaysBars = 20;

    void CopyFrom(const ExchCloseSettings& other) { *this = other; }
    void Serialize(CArchive& ar);
};

#pragma pack(push, 1)
struct ExchParamRange {
    char name[64];  // NUL-terminated, at most 63 characters
    double minimum;
    double maximum;
    double step;
};
#pragma pack(pop)
static_assert(sizeof(ExchParamRange) == 88);

struct ExchOptParams : ExchSettingsRecord {
    ExchOptParams() : ExchSettingsRecord(kExchOptParams) {}
    int32_t count = 0;
    std::vector<ExchParamRange> ranges;  // capacity entries
    std::vector<char> selected;          // capacity bytes, 'y' or 'n'

    int32_t Capacity() const { return int32_t(ranges.size()); }
    bool IsValid() const { return Capacity() > 0 && selected.size() == ranges.size() && count >= 0 && count <= Capacity(); }
    void Reallocate(int32_t capacity);
    void Clear();
    int32_t SelectedCount() const;
    // Position of the i-th selected entry; -1 when there is none.
    int32_t SelectedPosition(int32_t i) const;
    const ExchParamRange* SelectedRange(int32_t i) const;
    bool IsSelected(int32_t position) const;
    // The product of the selected entries' value counts, saturating; 0 when none is selected.
    int64_t CombinationCount() const;

    void CopyFrom(const ExchOptParams& other);
    void Serialize(CArchive& ar);
};

// floor((maximum - minimum) / step) + 1, a step of 0 counting as 1; at least 1.
int32_t ValueCount(const ExchParamRange& range);

// A trading system buys on its ENTERLONG line and sells on its EXITLONG line
// ("公式中定义的买入条件").
void TakeSystemsOwnRules(ExchBuySettings& buy);

// Rebuilds the table for the formula's numeric parameters, all 'y' when
// select is 1; without a formula the table is emptied.
void InitParamTable(ExchOptParams& table, const CExpression* formula, int select);

// "技术指标", "条件选股", "交易系统", "五彩Ｋ线" for kinds 1, 2, 4, 8; else empty.
std::string FormulaKindName(const CExpression* formula);

// The five records in their file order.
struct ExchSettingsSet {
    ExchFormulaHeader header;
    ExchTestSettings test;
    ExchBuySettings buy;
    ExchCloseSettings close;
    ExchOptParams params;

    // The whole set in the settings-file order; the buy record carries the
    // process-wide dates and the test record the fee rate.
    void Serialize(CArchive& ar, const CExpressionMap* formulas);
};

// exchsetting.cfg in the settings folder.
std::string ExchSettingsFilePath();
// 1 when the whole file was read and applied; 0 leaves settings and the
// process-wide values untouched.
int LoadTestSettings(ExchSettingsSet& settings, const std::string& path, const CExpressionMap* formulas);
// The test period from begin to end (dates at midnight) becomes the
// process-wide dates and the buy record's test days; the days, 0 or less
// for no period.
int32_t TakeTestPeriod(const SYSTEMTIME& begin, const SYSTEMTIME& end, ExchBuySettings& buy);
// The year before today, the period the buy page offers until one is set.
void DefaultTestPeriod(SYSTEMTIME& begin, SYSTEMTIME& end);
int SaveTestSettings(ExchSettingsSet& settings, const std::string& path);
