#include "DataBuffer.h"

#include <cstring>
#include <new>
#include <utility>

uint8_t* DataBuffer::AllocGlobal(int32_t n)
{
    Free();
    if (n <= 0)
        return nullptr;
    if (n <= kHeapLimit) {
        m_data = new (std::nothrow) uint8_t[static_cast<size_t>(n)];
    } else if ((m_block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(n)))) {
        m_data = static_cast<uint8_t*>(GlobalLock(m_block));
        if (!m_data) {
            GlobalFree(m_block);
            m_block = HGLOBAL();
        }
    }
    if (m_data) {
        m_size = n;
        m_bytes = n;
    }
    return m_data;
}

void DataBuffer::Free()
{
    if (m_block) {
        GlobalUnlock(m_block);
        GlobalFree(m_block);
        m_block = HGLOBAL();
    } else {
        delete[] m_data;
    }
    m_data = nullptr;
    m_size = 0;
    m_bytes = 0;
}

uint8_t* DataBuffer::Alloc(int32_t n)
{
    Free();
    if (n <= 0)
        return nullptr;
    m_data = new (std::nothrow) uint8_t[static_cast<size_t>(n)]();
    if (m_data) {
        m_size = n;
        m_bytes = n;
    }
    return m_data;
}

uint8_t* DataBuffer::AllocZeroed(int32_t n)
{
    if (n <= 0) {
        Free();
        return nullptr;
    }
    if (m_data && n == m_size && m_bytes == n) {
        std::memset(m_data, 0, static_cast<size_t>(n));
        return m_data;
    }
    return Alloc(n);
}

void DataBuffer::Append(const void* data, int32_t n)
{
    if (!data || n <= 0 || static_cast<int64_t>(m_size) + n > INT32_MAX)
        return;
    DataBuffer grown;
    if (!grown.Alloc(m_size + n))
        return;
    if (m_size > 0)
        std::memcpy(grown.m_data, m_data, static_cast<size_t>(m_size));
    std::memcpy(grown.m_data + m_size, data, static_cast<size_t>(n));
    Swap(grown);
}

void DataBuffer::Swap(DataBuffer& other) noexcept
{
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_bytes, other.m_bytes);
    std::swap(m_block, other.m_block);
}

int DataBuffer::AllocRecords(int32_t count)
{
    if (count <= 0) {
        Free();
        return 0;
    }
    const int64_t bytes = static_cast<int64_t>(count) * kRecordBytes;
    if (bytes > INT32_MAX)
        return 0;
    if (!m_data || m_block || m_bytes != bytes) {
        if (!Alloc(static_cast<int32_t>(bytes)))
            return 0;
    }
    std::memset(m_data, 0, static_cast<size_t>(bytes));
    m_size = count;
    return 1;
}
