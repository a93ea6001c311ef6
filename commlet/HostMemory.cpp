#include "HostMemory.h"

#include <kxplat/GlobalMemory.h>

#include <cstring>

namespace commlet {

namespace {

// Locks a block for a scope.
class LockedBlock {
public:
    explicit LockedBlock(uint32_t slot) : m_block(slot), m_data(slot ? GlobalLock(m_block) : nullptr) {}
    ~LockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    // The memory when the block holds at least length bytes, else null.
    uint8_t* Bytes(size_t length) const
    {
        return m_data && GlobalSize(m_block) >= length ? static_cast<uint8_t*>(m_data) : nullptr;
    }

private:
    HGLOBAL m_block;
    void* m_data;
};

} // namespace

void StoreHostHandle(uint32_t slot, uint32_t handle)
{
    const LockedBlock block(slot);
    if (uint8_t* bytes = block.Bytes(sizeof handle))
        std::memcpy(bytes, &handle, sizeof handle);
}

bool ReadHostInt32(uint32_t slot, int32_t& value)
{
    const LockedBlock block(slot);
    const uint8_t* bytes = block.Bytes(sizeof value);
    if (bytes)
        std::memcpy(&value, bytes, sizeof value);
    return bytes != nullptr;
}

bool CopyHostBytes(uint32_t slot, size_t length, std::vector<uint8_t>& bytes)
{
    const LockedBlock block(slot);
    const uint8_t* data = block.Bytes(length);
    if (!data)
        return false;
    bytes.assign(data, data + length);
    return true;
}

} // namespace commlet
