/*
 * Computes MD5 digests over data that may arrive in pieces. Init must come first, then any number
 * of Update calls, then Final; the State carries the chaining words, the bit count and the partly
 * filled block between them. Update runs Transform whenever 64 bytes are gathered, and Final pads
 * through Update as well. MD5HexDigest runs the whole sequence for one text.
 */
#include "MD5.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must lie in 1..31, as a shift by 32 would be undefined; kShifts holds 4..23.
constexpr uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

void CMD5::Init(State& state)
{
    state.words[0] = 0x67452301;
    state.words[1] = 0xefcdab89;
    state.words[2] = 0x98badcfe;
    state.words[3] = 0x10325476;
    state.bitCount = 0;
    std::memset(state.block, 0, sizeof state.block);
}

void CMD5::Transform(uint32_t words[4], const uint8_t block[64])
{
    uint32_t x[16];
    // Built byte by byte, lowest first, so the result depends on neither the host's byte order nor
    // the block's alignment.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;

    uint32_t a = words[0], b = words[1], c = words[2], d = words[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        uint32_t f;
        int g;
        switch (round) {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
        }
        const uint32_t rotated = RotateLeft(a + f + kSines[i] + x[g], kShifts[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    words[0] += a;
    words[1] += b;
    words[2] += c;
    words[3] += d;
}

void CMD5::Update(State& state, const void* data, size_t length)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // Must be read before bitCount grows: it is the fill level left by earlier calls. After 70
    // bytes it is 6, so the next piece starts at block[6].
    size_t used = (state.bitCount / 8) % 64;
    state.bitCount += uint64_t(length) * 8;
    while (length > 0) {
        const size_t take = length < 64 - used ? length : 64 - used;
        std::memcpy(state.block + used, bytes, take);
        used += take;
        bytes += take;
        length -= take;
        if (used == 64) {
            Transform(state.words, state.block);
            used = 0;
        }
    }
}

void CMD5::Final(State& state, uint8_t digest[16])
{
    // The length is saved first, because the padding below goes through Update and raises
    // bitCount.
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i)
        lengthBytes[i] = static_cast<uint8_t>(state.bitCount >> (8 * i));
    const size_t used = (state.bitCount / 8) % 64;
    static constexpr uint8_t kPadding[64] = {0x80};
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes. With 3 bytes used, 53 are
    // added; with 60 used, 60 are added, which fills this block and 56 bytes of the next.
    Update(state, kPadding, used < 56 ? 56 - used : 120 - used);
    Update(state, lengthBytes, 8);
    for (int i = 0; i < 16; ++i)
        digest[i] = static_cast<uint8_t>(state.words[i / 4] >> (8 * (i % 4)));
}

const char* MD5HexDigest(const char* text)
{
    thread_local char hex[33];
    CMD5::State state;
    CMD5::Init(state);
    // A null text gives the same digest as an empty one.
    if (text)
        CMD5::Update(state, text, std::strlen(text));
    uint8_t digest[16];
    CMD5::Final(state, digest);
    // The NUL of each pair is overwritten by the next pair, and the last one lands in hex[32].
    for (int i = 0; i < 16; ++i)
        std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}
