// The two-column table (field name, value) of the right-hand panel. Under
// the finance header it only holds the rows the header writes; under the
// value header it asks for the security's statistics (1542) and price limits
// (519), keeps the statistics current from pushed quotes and shows the
// price limits and sixteen computed rows.
#pragma once

#include "GridRightBase.h"

#include <MarketRecords.h>

#include <memory>

#pragma pack(push, 1)
struct RightValueData {
    PacketHeader header;
    int32_t minutes;  // minutes traded so far minus one; -1 unknown
    uint32_t totalVolume;
    float totalAmount;
    int32_t price;
    int32_t tradeCount;
    int32_t average10;
    int32_t average20;
    int32_t average50;
    int32_t monthHigh;
    int32_t monthLow;
    int32_t yearHigh;
    int32_t yearLow;
    uint8_t unused[4];
};
#pragma pack(pop)
static_assert(sizeof(RightValueData) == 68);

class CGridFinance : public CGridRightBase {
    DECLARE_DYNCREATE(CGridFinance)
public:
    CGridFinance();
    ~CGridFinance() override;

    // Appends the 519 request to the lists (when both are given) and
    // returns the 1542 request.
    PacketBuffer BuildDataRequest(int* infoLength, int serial, int* length, int mode,
                                  std::vector<StockCodeInfo*>* keep, PacketArray* packets,
                                  LengthArray* lengths) override;
    void OnAnswerRecords(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify) override;
    void OnPushData(const uint8_t* answer, const uint8_t* records, int count, const CommNotify* notify) override;
    void SetupColumns(const std::string& setName) override;
    std::string GetTableName() override { return "财务报表"; }
    void OnChar(UINT, UINT, UINT) override {}
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override { CKxGridTable::OnKeyDown(key, repeat, flags); }

    // Writes a name and its value into a row (columns by field id); a
    // missing row is appended with the name. The row written.
    int WriteNamedRow(int row, const std::string& name, const std::string& value);
    const RightValueData* Values() const { return m_pValues.get(); }

    static constexpr uint16_t kLimitAnswer = 519;
    static constexpr uint16_t kValueAnswer = 1542;

private:
    bool UnderValueHeader() const;
    RightValueData& ValuesRecord();
    void WriteLimitRows();
    void WriteValueRows();

    std::unique_ptr<RightValueData> m_pValues;
};

// The price limits of a previous close by the security's name: "S" and "*S"
// names 5 %, "N" names no limit (100000000 and 10), others 10 %.
struct PriceLimits {
    float upper;
    float lower;
};
PriceLimits ComputePriceLimits(int32_t prevClose, const char* name);
