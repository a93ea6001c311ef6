#include "PasswordHash.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>

namespace {
const char kMarker[] = "\x01kxpw1$";
constexpr int kRounds = 4096;
constexpr size_t kSaltBytes = 16;

class Sha256 {
public:
    void Update(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < size; ++i) {
            m_block[m_used++] = data[i];
            m_bits += 8;
            if (m_used == 64) {
                Transform();
                m_used = 0;
            }
        }
    }
    void Update(const std::string& text) { Update(reinterpret_cast<const uint8_t*>(text.data()), text.size()); }

    std::array<uint8_t, 32> Finish()
    {
        const uint64_t bits = m_bits;
        const uint8_t one = 0x80, zero = 0;
        Update(&one, 1);
        while (m_used != 56)
            Update(&zero, 1);
        for (int i = 7; i >= 0; --i) {
            const uint8_t b = uint8_t(bits >> (i * 8));
            Update(&b, 1);
        }
        std::array<uint8_t, 32> digest{};
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                digest[size_t(i * 4 + j)] = uint8_t(m_state[i] >> (24 - j * 8));
        return digest;
    }

private:
    static uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

    void Transform()
    {
        static const uint32_t k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
        };
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(m_block[i * 4]) << 24 | uint32_t(m_block[i * 4 + 1]) << 16 |
                   uint32_t(m_block[i * 4 + 2]) << 8 | uint32_t(m_block[i * 4 + 3]);
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        m_state[0] += a; m_state[1] += b; m_state[2] += c; m_state[3] += d;
        m_state[4] += e; m_state[5] += f; m_state[6] += g; m_state[7] += h;
    }

    uint32_t m_state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                           0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    uint8_t m_block[64] = {};
    size_t m_used = 0;
    uint64_t m_bits = 0;
};

std::string Hex(const uint8_t* data, size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

std::string Derive(const std::string& saltHex, const std::string& password)
{
    Sha256 first;
    first.Update(saltHex);
    first.Update(password);
    auto digest = first.Finish();
    for (int i = 1; i < kRounds; ++i) {
        Sha256 next;
        next.Update(digest.data(), digest.size());
        next.Update(saltHex);
        digest = next.Finish();
    }
    return Hex(digest.data(), digest.size());
}

bool ConstantTimeEqual(const std::string& a, const std::string& b)
{
    // The length of what is compared is not a secret here (fixed for hashes).
    unsigned diff = unsigned(a.size() ^ b.size());
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        diff |= unsigned(uint8_t(i < a.size() ? a[i] : 0) ^ uint8_t(i < b.size() ? b[i] : 0));
    return diff == 0;
}
}  // namespace

bool IsHashedFormulaPassword(const std::string& stored)
{
    return stored.compare(0, sizeof kMarker - 1, kMarker) == 0;
}

std::string HashFormulaPassword(const std::string& password)
{
    uint8_t salt[kSaltBytes];
    std::random_device random;
    for (auto& b : salt)
        b = uint8_t(random());
    const std::string saltHex = Hex(salt, sizeof salt);
    return kMarker + saltHex + "$" + Derive(saltHex, password);
}

bool VerifyFormulaPassword(const std::string& stored, const std::string& password)
{
    if (!IsHashedFormulaPassword(stored))
        return ConstantTimeEqual(stored, password);
    const std::string rest = stored.substr(sizeof kMarker - 1);
    const size_t dollar = rest.find('$');
    if (dollar == std::string::npos)
        return false;
    return ConstantTimeEqual(rest.substr(dollar + 1), Derive(rest.substr(0, dollar), password));
}
