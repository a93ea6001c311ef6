/*
 * Derives zoom steps, the average-line rule and slot times from the market type, masking off its
 * low four bits where a sub type decides.
 */
#include "TrendMarket.h"

#include <MarketRecords.h>
#include <TradingSessions.h>

int32_t GetTradeZoomBlock(const uint16_t* marketType)
{
    if (!marketType)
        return 30;
    const uint16_t type = *marketType;
    const uint16_t marketClass = MarketType::ClassOf(type);
    const bool futuresSubType = (type & 0xFFF0) == 0x4700;
    const bool foreignSubType = (type & 0xFFF0) == 0x5900;
    // Tested before the class, so a type such as 0x5901 gets 120 even where its class is Foreign.
    if (futuresSubType || foreignSubType)
        return 120;
    if (marketClass == MarketType::Foreign || marketClass == MarketType::QuoteClass6 ||
        marketClass == MarketType::QuoteClass7 || marketClass == MarketType::Forex)
        return 240;
    return 30;
}

bool HasNoAverageLine(uint16_t marketType)
{
    const uint16_t marketClass = MarketType::ClassOf(marketType);
    if (marketClass == MarketType::QuoteClass7 || marketClass == MarketType::Forex)
        return true;
    const uint16_t group = marketType & 0xFFF0;
    return marketClass == MarketType::Foreign && group != 0x5900 && group != 0x5B00 && group != 0x5C00;
}

int32_t SessionSlotOf(uint16_t marketType, int32_t hhmm)
{
    if (hhmm < 0)
        return -1;
    const int32_t slot = TimeToMinuteIndex(marketType, hhmm);
    // The slot is mapped back to its minute of the day and must match: 930 stands for 9 * 60 + 30
    // = 570. A time outside the sessions got slot 0, whose minute differs, and so gives -1.
    return MapTradeMinute(marketType, slot, nullptr) == hhmm / 100 * 60 + hhmm % 100 ? slot : -1;
}

int32_t SlotClockTime(uint16_t marketType, int32_t slot)
{
    const int32_t minute = MapTradeMinute(marketType, slot, nullptr);
    return minute / 60 * 100 + minute % 60;
}
