// Holder of one movable global memory block, released with the holder.
#pragma once

#include <kxplat/GlobalMemory.h>

#include <cstddef>

class GlobalBlock {
public:
    GlobalBlock() = default;
    ~GlobalBlock() { Free(); }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;

    // Releases what is held; for bytes > 0 a new zero-filled block, returned
    // locked (null when it cannot be had or for 0 bytes).
    void* Alloc(size_t bytes);
    // True when a held block was released.
    bool Free();

    void* Data() const { return m_data; }
    size_t Size() const { return m_memory ? GlobalSize(m_memory) : 0; }
    // The block's id, for the 32-bit slots of records that name host memory.
    HGLOBAL Handle() const { return m_memory; }

private:
    HGLOBAL m_memory;
    void* m_data = nullptr;
};
