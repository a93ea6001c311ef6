// Reading what the server sends the star field: the 0x0202 quote-table reply
// to its request, and pushed 0x0A01 quotes that keep the stars current.
#pragma once

#include <MarketRecords.h>
#include <QuoteRecord.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// One record of a masked quote table: the code, then one int32 per mask bit
// of the quote fields and of the extra block. Fields not in the masks stay 0.
// Returns the position after the record; null for absent inputs.
const uint8_t* ParseQuoteRecord(const uint8_t* data, uint32_t mask, uint32_t extraMask, RealTimeQuote* quote,
                                QuoteExtra* extra, StockCode* code);

// Securities that get a star: the securities class, but no index.
bool IsStarFieldSecurity(uint16_t marketType);

struct StarQuoteEntry {
    StockCode code{};
    RealTimeQuote quote{};
    QuoteExtra extra{};
};

// The accepted entries of a 0x0202 reply, at most maxEntries, in reply order.
// False (and nothing read) when the reply is not for this requester or its
// header does not fit the packet; records past the packet's end are not read.
bool ReadStarFieldReply(const uint8_t* packet, size_t length, uint32_t requester, size_t maxEntries,
                        std::vector<StarQuoteEntry>* entries);

struct PushedQuote {
    StockCode code{};
    const QuoteExtra* extra = nullptr;
    const RealTimeQuote* quote = nullptr;  // the market's real-time body
};

// The entries of a 0x0A01 push that lie wholly within the packet. An entry
// whose market has no body length is taken and ends the walk.
std::vector<PushedQuote> ReadPushedQuotes(const uint8_t* packet, size_t length);
