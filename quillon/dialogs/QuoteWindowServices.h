// What the quote windows of the dialogs and blocks (server stock picks, A/H
// comparison) ask of the page frame beyond the bar services, and the walks
// over the price records of the quote answers they read.
#pragma once

#include <KxBase.h>
#include <MarketRecords.h>

#include <kxplat/Messages.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

// How the quote windows' requests are sent: without a code-list
// subscription (0x800), and heard by the local data session too (1).
inline constexpr uint32_t kQuoteWindowSendFlags = 0x801;

struct QuoteWindowServices {
    // The page frame's request sender (SendServerRequest): the packet,
    // its length, the send flags and the connection kind; 1 when sent.
    std::function<int(const void* packet, int length, int flags, int kind)> sendServerRequest;
    // Appends the page frame's push requests for the status-bar indices;
    // their number.
    std::function<int(PacketArray& packets, LengthArray& lengths)> statusIndexRequests;

    static QuoteWindowServices& Get();
};

// The prices a quote record carries, in the security's price unit.
struct QuotePrices {
    StockCode code{};
    int32_t last = 0;
    std::optional<int32_t> open;  // not in the compact pushed records
};

// The records of a real-time quote answer (type 513): the 16-bit count at
// offset 16, records from offset 20, each 32 bytes and the body of its
// code's class. The walk ends at the first record that would run past the
// packet or whose class has no body.
void ForEachRealtimePrice(const void* packet, size_t length, const std::function<void(const QuotePrices&)>& visit);

// The records of a pushed compact answer (type 0x0A02): the 16-bit count at
// offset 16, 32-byte records from offset 20 (the code, then the latest
// price); only the records inside the packet.
void ForEachPushedPrice(const void* packet, size_t length, const std::function<void(const QuotePrices&)>& visit);
