// Little-endian field access for the fixture's answers, and the five-level
// book every order-book form is drawn from.
#pragma once

#include <RealtimeRecords.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace kxtest {

// Every packet starts with a header of this size; answers echo the request's.
constexpr size_t kHeaderSize = 16;

template <class T>
void Append(std::string& bytes, const T& value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void Put(std::string& bytes, size_t offset, const T& value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Zero when the field lies past the bytes there.
template <class T>
T ReadAt(std::string_view bytes, size_t offset)
{
    T value{};
    if (offset + sizeof value <= bytes.size())
        std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A well-spread hash: the fixture's draws that follow from a seed.
inline uint32_t Mix(uint32_t value)
{
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    return value ^ (value >> 16);
}

// A contract's open interest once the day has traded a volume.
inline int32_t OpenInterestAt(uint32_t dayVolume) { return int32_t(dayVolume / 3 + 50000); }

// Five price levels a tick apart around the latest price, with volumes in
// lots that thin out away from it; each side draws its volumes from bits
// of its own, so that the book leans one way or the other.
inline void FillBook(PriceVolume (&bid)[5], PriceVolume (&ask)[5], int32_t now, int32_t tick, uint32_t seed)
{
    const auto volume = [](uint32_t bits, int level) { return int32_t((bits & 0x3F) + 5) * (5 - level); };
    for (int level = 0; level < 5; ++level) {
        bid[level] = {std::max(now - tick * (level + 1), tick), volume(seed >> (level * 3), level)};
        ask[level] = {now + tick * (level + 1), volume((seed * 0x9E3779B1u) >> (level * 3 + 8), level)};
    }
}

}  // namespace kxtest
