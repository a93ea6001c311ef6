// The quote table of forex and other outer markets (classes 0x7000 and
// 0x8000): the stock basic-information table with a ten-row quote of latest
// price, change, amplitude, bid, ask, previous close and the day's range.
#pragma once

#include "DrawRStockInfo.h"

#include <cstdint>

#pragma pack(push, 1)
// The body of market class 0x7000.
struct OuterQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    uint8_t unused1[8];
    int32_t bidPrice;
    uint8_t unused2[4];
    int32_t askPrice;
    uint8_t unused3[16];
    int32_t previousClose;
};
static_assert(sizeof(OuterQuoteBody) == 56);

// The body of market class 0x8000.
struct ForexQuoteBody {
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t latest;
    int32_t bidPrice;
    int32_t askPrice;
};
static_assert(sizeof(ForexQuoteBody) == 24);
#pragma pack(pop)

class CDrawRForexInfo : public CDrawRStockInfo {
public:
    explicit CDrawRForexInfo(const RECT& rect);

    virtual int BuildQuoteLayout(CKxView* view, uint16_t mode);
    // The reference, when above 0, is the base of forex quotes; a class
    // 0x7000 body's own previous close goes before it.
    void FillValues(const uint8_t* body, const TradeStateRecord& trade, int32_t reference, CKxView* view) override;

    uint16_t Mode() const { return m_mode; }

protected:
    size_t BodyLength() const override;

private:
    uint16_t m_mode = 0;
};
