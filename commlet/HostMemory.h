// Host memory named by the 32-bit slots of ConnectParams: each slot holds the
// id of a platform global-memory block (0 = none). Every access checks the
// block's size first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace commlet {

// Writes the session handle into the first int32 of the block; nothing for 0
// or a block shorter than 4 bytes.
void StoreHostHandle(uint32_t slot, uint32_t handle);
// A copy of the first length bytes of the block; false when the block is
// missing or shorter.
// The first int32 of the block; false when the block is missing or shorter.
bool ReadHostInt32(uint32_t slot, int32_t& value);
bool CopyHostBytes(uint32_t slot, size_t length, std::vector<uint8_t>& bytes);

} // namespace commlet
