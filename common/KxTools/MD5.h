// The published MD5 message digest.
#pragma once

#include <cstddef>
#include <cstdint>

class CMD5 {
public:
    struct State {
        uint32_t words[4];
        uint64_t bitCount;
        uint8_t block[64];
    };

    virtual ~CMD5() = default;

    static void Init(State& state);
    static void Transform(uint32_t words[4], const uint8_t block[64]);
    static void Update(State& state, const void* data, size_t length);
    static void Final(State& state, uint8_t digest[16]);
};

// 32 lower-case hexadecimal digits of the digest of a NUL-terminated text.
// The buffer belongs to the calling thread and holds the result until that
// thread's next call.
const char* MD5HexDigest(const char* text);
