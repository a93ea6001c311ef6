#pragma once

// Reads and writes of fixed-width values at a byte offset of a record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace kx {

// The records are little-endian and so is the machine: the bytes are copied as they are.
template <class T>
T ReadAt(const void* bytes, size_t offset)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(bytes) + offset, sizeof value);
    return value;
}

template <class T>
void WriteAt(void* bytes, size_t offset, const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(static_cast<unsigned char*>(bytes) + offset, &value, sizeof value);
}

// The vector must already hold offset + sizeof(T) bytes.
template <class T>
void WriteAt(std::vector<uint8_t>& bytes, size_t offset, const T& value)
{
    WriteAt<T>(bytes.data(), offset, value);
}

}  // namespace kx
