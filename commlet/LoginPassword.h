// The password text of the login record: the password's first seven bytes
// deciphered three times with DES under a two-part key, written as hex.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace commlet {

using DesBlock = std::array<uint8_t, 8>;

// DES of one 8-byte block (bits numbered from the most significant bit of the
// first byte; the key's parity bits are ignored).
DesBlock DesEncipher(const DesBlock& key, const DesBlock& block);
DesBlock DesDecipher(const DesBlock& key, const DesBlock& block);

// 32 upper-case hexadecimal digits, whatever the password's length.
std::string EncipherLoginPassword(std::string_view keyText, std::string_view password);

} // namespace commlet
