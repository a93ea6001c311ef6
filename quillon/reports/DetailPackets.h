// The records and packets the detail tables share: the tick record of
// answer 1537 and of the Hong Kong tick push, the request that asks for
// them, and bounded look-ups in answers and pushes. Every count read from
// the network is checked against the envelope before a record is read.
#pragma once

#include <KxBase.h>
#include <MarketRecords.h>

#include <kxplat/ByteAccess.h>

#include <cstdint>

struct CommNotify;

#pragma pack(push, 1)
struct TickRecord {
    int16_t minuteIndex;  // 0 = first trading minute
    uint8_t sideFlag;     // nonzero: the buying side's futures action names
    uint8_t seconds;      // 0 = not given
    int32_t price;
    uint32_t volume;  // cumulative in answers of cumulative markets
    int32_t buyPrice;
    int32_t sellPrice;
    int32_t interest;  // futures: open interest; Hong Kong: trade-type letter
};
#pragma pack(pop)
static_assert(sizeof(TickRecord) == 24);

namespace detail_packets {

constexpr uint16_t kTickAnswer = 1537;       // 0x0601
constexpr uint16_t kIndexMinuteAnswer = 1541;  // 0x0605
constexpr uint16_t kHistoryAnswer = 1026;    // 0x0402
constexpr uint16_t kHistoryAnswerOld = 1024;  // 0x0400
constexpr uint16_t kRealtimePush = 0x0A01;
constexpr uint16_t kHongKongTickPush = 0x0A06;
constexpr int kAnswerDataOffset = 20;

// The answer's bytes and length, null when the notification carries none.
struct Answer {
    const uint8_t* data = nullptr;
    int length = 0;
    uint16_t Type() const;
    bool Fits(size_t offset, size_t size) const;
};
// A completed notification's answer that the reply test accepts, else an
// empty one.
Answer AcceptedAnswer(const CommNotify* notify);

// True when count records of recordSize bytes fit from offset; else the
// error report of the caller's file and line goes to the run log.
bool CountFits(const Answer& answer, int64_t count, size_t offset, size_t recordSize, const char* file, int line);

// The 28-byte code-list request of one security.
PacketBuffer BuildSingleCodeRequest(uint16_t type, int serial, uint32_t requester, const StockCode& code);

// The focus security's entry in a real-time push, or null.
const uint8_t* FindRealtimeEntry(const Answer& answer, const StockCode& code, const char* file);
// The focus security's entry in a Hong Kong tick push: its records and
// count; count 0 when absent.
struct TickEntry {
    const TickRecord* records = nullptr;
    int count = 0;
};
TickEntry FindTickEntry(const Answer& answer, const StockCode& code, const char* file);

// A 32-bit field of a real-time push entry, 0 when the body of the entry's
// market class does not reach it.
int32_t ReadPushField(const uint8_t* entry, size_t offset);

using kx::ReadAt;

}  // namespace detail_packets
