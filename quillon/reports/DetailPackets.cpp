/*
 * Builds a one-security request and finds a security's data inside answers and pushes whose
 * entries vary in length. AcceptedAnswer turns a notification into an Answer, a view that owns
 * nothing; the look-ups walk it entry by entry and test each size before reading. The pointers
 * they return lead into the same bytes and are valid only as long as the notification's buffer.
 */
#include "DetailPackets.h"

#include "RealtimeRecords.h"
#include "RequestBatch.h"

#include <RunLog.h>

#include <commlet/Commlet.h>

#include <kxplat/Text.h>

namespace detail_packets {

uint16_t Answer::Type() const { return Fits(0, 2) ? ReadAt<uint16_t>(data, 0) : 0; }

bool Answer::Fits(size_t offset, size_t size) const
{
    // A negative length is refused before the cast, which would turn it into a huge size.
    return data && length >= 0 && offset + size <= static_cast<size_t>(length);
}

Answer AcceptedAnswer(const CommNotify* notify)
{
    if (!notify || notify->event != kEventComplete || !notify->data)
        return {};
    Answer answer{static_cast<const uint8_t*>(notify->data), notify->totalLength};
    // The header must fit before the reply test gets the bytes.
    if (!answer.Fits(0, sizeof(PacketHeader)) || !IsCurrentReply(answer.data, answer.length))
        return {};
    return answer;
}

namespace {
void ReportMisfit(const Answer& answer, int64_t count, const char* file, int line)
{
    ReportError("Quillon", file, line,
                kx::Format("answer 0x%04X: %lld records do not fit %d bytes", answer.Type(),
                           static_cast<long long>(count), answer.length));
}
}  // namespace

// A negative count is refused first, since the cast would make it enormous. Zero records fit when
// the offset itself is within the answer.
bool CountFits(const Answer& answer, int64_t count, size_t offset, size_t recordSize, const char* file, int line)
{
    if (count >= 0 && answer.Fits(offset, static_cast<size_t>(count) * recordSize))
        return true;
    ReportMisfit(answer, count, file, line);
    return false;
}

PacketBuffer BuildSingleCodeRequest(uint16_t type, int serial, uint32_t requester, const StockCode& code)
{
    PacketBuffer packet(new uint8_t[sizeof(RequestPacket)]());
    RequestPacket request{};
    request.header.type = type;
    // The header keeps one byte of the serial: 300 is sent as 44.
    request.header.index = static_cast<uint8_t>(serial);
    request.header.requester = requester;
    request.header.code = code;
    request.count = 1;
    request.codes[0] = code;
    std::memcpy(packet.get(), &request, sizeof request);
    return packet;
}

// The offset counts from the start of the entry, head included. The entry must already be known to
// lie whole in its packet, as one returned by FindRealtimeEntry does.
int32_t ReadPushField(const uint8_t* entry, size_t offset)
{
    const auto code = ReadAt<StockCode>(entry, 0);
    const size_t size = sizeof(RealtimeRecord) + static_cast<size_t>(GetRealTimeDataLength(&code, 0));
    return offset + 4 <= size ? ReadAt<int32_t>(entry, offset) : 0;
}

const uint8_t* FindRealtimeEntry(const Answer& answer, const StockCode& code, const char* file)
{
    if (!answer.Fits(16, 4))
        return nullptr;
    const int32_t count = ReadAt<int32_t>(answer.data, 16);
    size_t at = kAnswerDataOffset;
    for (int32_t i = 0; i < count; ++i) {
        const bool headFits = answer.Fits(at, sizeof(RealtimeRecord));
        const auto entryCode = headFits ? ReadAt<StockCode>(answer.data, at) : StockCode{};
        // The body length depends on the security's code, so entries can't be indexed and have to
        // be walked. When the head does not fit, an empty code stands in and the test below ends
        // the search.
        const size_t size = sizeof(RealtimeRecord) + static_cast<size_t>(GetRealTimeDataLength(&entryCode, 0));
        if (!headFits || !answer.Fits(at, size)) {
            ReportMisfit(answer, count, file, __LINE__);
            return nullptr;
        }
        if (entryCode == code)
            return answer.data + at;
        at += size;
    }
    return nullptr;
}

TickEntry FindTickEntry(const Answer& answer, const StockCode& code, const char* file)
{
    if (!answer.Fits(16, 4))
        return {};
    const int32_t count = ReadAt<int32_t>(answer.data, 16);
    constexpr size_t kEntryHead = sizeof(StockCode) + 4;
    // A quick first test: each entry needs at least its head. It also refuses a negative count.
    if (!CountFits(answer, count, kAnswerDataOffset, kEntryHead, file, __LINE__))
        return {};
    size_t at = kAnswerDataOffset;
    for (int32_t i = 0; i < count; ++i) {
        if (!CountFits(answer, 1, at, kEntryHead, file, __LINE__))
            return {};
        const int32_t ticks = ReadAt<int32_t>(answer.data, at + sizeof(StockCode));
        // The records are checked before the code is compared, so a returned count is fully
        // readable. A misfit ends the search, because the start of the next entry is then unknown.
        if (!CountFits(answer, ticks, at + kEntryHead, sizeof(TickRecord), file, __LINE__))
            return {};
        if (ReadAt<StockCode>(answer.data, at) == code)
            return {reinterpret_cast<const TickRecord*>(answer.data + at + kEntryHead), ticks};
        at += kEntryHead + static_cast<size_t>(ticks) * sizeof(TickRecord);
    }
    return {};
}

}  // namespace detail_packets
