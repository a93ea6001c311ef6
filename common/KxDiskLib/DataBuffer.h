// The buffer record that every local answerer fills: {data, size}. Heap
// memory up to kHeapLimit bytes, a movable global block above (for answers
// handed on as global memory); released the way it was made.
#pragma once

#include <kxplat/GlobalMemory.h>

#include <cstdint>

class DataBuffer {
public:
    static constexpr int32_t kHeapLimit = 20000;
    static constexpr int32_t kRecordBytes = 40;  // a DayRecord

    DataBuffer() = default;
    ~DataBuffer() { Free(); }
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    // n bytes: heap memory up to kHeapLimit, a locked movable global block
    // above. Null when n <= 0 or the memory cannot be had.
    uint8_t* AllocGlobal(int32_t n);
    // Releases the data the way it was made; size 0.
    void Free();
    // A zero-filled heap buffer of n bytes; null for n <= 0.
    uint8_t* Alloc(int32_t n);
    // The same as Free: a buffer is never released the wrong way.
    void Clear() { Free(); }
    bool IsEmpty() const { return !m_data || m_size <= 0; }
    bool IsValid() const { return !IsEmpty(); }
    // n <= 0 frees; n equal to the size only zero-fills; else n new bytes.
    uint8_t* AllocZeroed(int32_t n);
    // Grows the buffer by n bytes, keeping its contents, and copies data behind them.
    void Append(const void* data, int32_t n);
    // count zero-filled 40-byte records; the size then counts records, not
    // bytes. 0 for count <= 0 (the buffer is freed).
    int AllocRecords(int32_t count);

    uint8_t* Data() const { return m_data; }
    int32_t Size() const { return m_size; }
    // The global block behind the data, or none for heap data.
    HGLOBAL Block() const { return m_block; }

private:
    void Swap(DataBuffer& other) noexcept;

    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int64_t m_bytes = 0;  // what is allocated (the size may count records)
    HGLOBAL m_block;
};
