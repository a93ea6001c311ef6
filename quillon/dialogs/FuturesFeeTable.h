// The futures contract varieties with their margin rate, fee and lot size,
// and the profit and loss percentages, kept in Setting\FuturesCalc.ini.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FuturesVariety {
    std::string name;
    float marginRate = 0;  // percent of the trade amount
    float fee = 0;         // per mille, or per lot with the unit flag
    float t0Fee = 0;
    int8_t t0FeeUnit = 0;
    float lotSize = 0;     // tons per lot
    int8_t feeUnit = 0;    // 0 per mille, 1 per lot
};

class FuturesFeeTable {
public:
    // Loads the file; the destructor writes it back.
    explicit FuturesFeeTable(std::string path);
    ~FuturesFeeTable();
    FuturesFeeTable(const FuturesFeeTable&) = delete;
    FuturesFeeTable& operator=(const FuturesFeeTable&) = delete;

    static std::string DefaultPath();

    void Load();
    void Save() const;
    FuturesVariety* At(int index) const;
    int Count() const { return int(m_varieties.size()); }
    // The new variety's index.
    int Add(std::unique_ptr<FuturesVariety> variety);
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    FuturesVariety* Find(const std::string& name) const;
    void RemoveAt(int index);
    void RemoveAll() { m_varieties.clear(); }

    float m_minProfit = 0;  // percent
    float m_maxLoss = 0;    // percent
    int32_t m_side = 0;     // 0 long, 1 short
    int32_t m_initialVariety = 0;
    int32_t m_t0 = 0;

private:
    std::string m_path;
    std::vector<std::unique_ptr<FuturesVariety>> m_varieties;
};

// One trade of a variety.
struct FuturesTrade {
    float openPrice = 0, closePrice = 0, lots = 0;
};

struct FuturesResult {
    float openMargin = 0, closeMargin = 0, fee = 0, openAmount = 0, closeAmount = 0;
    float netProfit = 0, profitRate = 0, breakEven = 0, minProfitPrice = 0, maxLossPrice = 0;
};

FuturesResult CalculateFutures(const FuturesVariety& variety, const FuturesTrade& trade, int32_t side,
                               float minProfit, float maxLoss);
