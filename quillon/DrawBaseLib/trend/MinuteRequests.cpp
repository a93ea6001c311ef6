#include "MinuteRequests.h"

#include "MinuteDataPath.h"
#include "TrendLineMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kMinuteRequestSize = 28;
constexpr int kHistoryDayRequestSize = 36;
constexpr int kMultiDayRequestSize = 40;
constexpr size_t kRequestParameterOffset = 28;

// A zeroed packet of `size` bytes with the header, the count at +16 and the
// code again at +20.
PacketBuffer StartMinutePacket(uint16_t type, const MinuteRequestTarget& target, uint16_t count, int size,
                               int16_t* length)
{
    PacketBuffer packet(new uint8_t[size_t(size)]());
    RequestPacket fixed{};
    fixed.header.type = type;
    fixed.header.index = uint8_t(target.serial);
    fixed.header.requester = target.requester;
    fixed.header.code = target.code;
    fixed.count = count;
    fixed.codes[0] = target.code;
    std::memcpy(packet.get(), &fixed, sizeof fixed);
    if (length)
        *length = int16_t(size);
    return packet;
}

template <typename T>
void PutRequestField(uint8_t* packet, size_t offset, T value)
{
    std::memcpy(packet + offset, &value, sizeof value);
}

}  // namespace

PacketBuffer BuildMinuteRequest(uint16_t type, const MinuteRequestTarget& target, int16_t* length)
{
    return StartMinutePacket(type, target, 1, kMinuteRequestSize, length);
}

PacketBuffer BuildHistoryDayRequest(uint16_t type, const MinuteRequestTarget& target, int32_t dateOrOffset,
                                    int16_t* length)
{
    PacketBuffer packet = StartMinutePacket(type, target, 2, kHistoryDayRequestSize, length);
    PutRequestField(packet.get(), kRequestParameterOffset, dateOrOffset);
    return packet;
}

PacketBuffer BuildMultiDayRequest(uint16_t type, const MinuteRequestTarget& target, int32_t dayOffset,
                                  int16_t* length)
{
    PacketBuffer packet = StartMinutePacket(type, target, 2, kMultiDayRequestSize, length);
    PutRequestField(packet.get(), kRequestParameterOffset, dayOffset);
    return packet;
}

PacketBuffer BuildLineListRequest(uint16_t type, const MinuteRequestTarget& target, const TrendLineMap& lines,
                                  int16_t* length)
{
    if (length)
        *length = 0;
    const bool shownKeys = type == kFundShownLineAnswer;
    const int keySlots = shownKeys ? TrendLineMap::kShownKeyCount : lines.Size() + 2;
    if (keySlots <= 0)
        return nullptr;
    const int codeUnits = (2 * keySlots + 10) / 8 + 1;
    PacketBuffer packet = StartMinutePacket(type, target, uint16_t(codeUnits), 20 + 8 * codeUnits, length);
    uint8_t* bytes = packet.get();
    if (shownKeys) {
        int16_t keys[TrendLineMap::kShownKeyCount];
        lines.GetShownKeys(keys);
        PutRequestField<uint16_t>(bytes, 28, TrendLineMap::kShownKeyCount);
        std::memcpy(bytes + 30, keys, sizeof keys);
        return packet;
    }
    std::vector<int16_t> keys(size_t(keySlots - 2));
    const int written = lines.GetKeys(keys.data(), keySlots - 2);
    PutRequestField<uint16_t>(bytes, 28, uint16_t(written + 2));
    PutRequestField<uint16_t>(bytes, 30, 1);
    PutRequestField<uint16_t>(bytes, 32, 0);
    std::memcpy(bytes + 34, keys.data(), size_t(written) * sizeof(int16_t));
    return packet;
}
