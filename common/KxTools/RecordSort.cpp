#include "RecordSort.h"

#include <kxplat/ByteAccess.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace {

template <class T>
T LoadKey(const void* p)
{
    return kx::ReadAt<T>(p, 0);
}

template <class T>
int CompareValues(const void* a, const void* b)
{
    const T x = LoadKey<T>(a);
    const T y = LoadKey<T>(b);
    return (x > y) - (x < y);
}

template <class T>
int CompareFloats(const void* a, const void* b)
{
    const T x = LoadKey<T>(a);
    const T y = LoadKey<T>(b);
    if (x == y)
        return 0;
    return (x < y || x != x || y != y) ? -1 : 1;
}

int CompareText(const uint8_t* a, const uint8_t* b, int length)
{
    for (int i = 1; i < length; ++i) {
        if (a[i] == 0 || b[i] == 0) {
            length = i;
            break;
        }
    }
    for (int i = 0; i < length; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// Ranges shorter than this are left to the final insertion pass.
constexpr int32_t kMinPartition = 10;
constexpr size_t kAscendingStackLimit = 2048;
constexpr size_t kDescendingStackLimit = 100;

class RecordSorter {
public:
    RecordSorter(const RecordSortDesc& desc, int direction)
        : m_desc(desc), m_direction(direction), m_temp(desc.recordSize), m_pivot(desc.recordSize)
    {
    }

    void Sort(size_t stackLimit)
    {
        if (m_desc.last - m_desc.first == 1) {
            if (Order(m_desc.first, m_desc.last) > 0)
                Swap(m_desc.first, m_desc.last);
            return;
        }
        Partitions(stackLimit);
        InsertionPass();
    }

private:
    uint8_t* Record(int32_t i) const
    {
        return static_cast<uint8_t*>(m_desc.base) + static_cast<std::ptrdiff_t>(i) * m_desc.recordSize;
    }
    // Positive when record a belongs after record b.
    int Order(const uint8_t* a, const uint8_t* b) const
    {
        return m_direction * CompareSortKey(a + m_desc.keyOffset, b + m_desc.keyOffset, m_desc.keyType);
    }
    int Order(int32_t a, int32_t b) const { return Order(Record(a), Record(b)); }

    void Swap(int32_t a, int32_t b)
    {
        if (a == b)
            return;
        std::memcpy(m_temp.data(), Record(a), m_temp.size());
        std::memcpy(Record(a), Record(b), m_temp.size());
        std::memcpy(Record(b), m_temp.data(), m_temp.size());
    }

    // Hoare partition around the middle record; returns the split point j:
    // [low, j] <= pivot <= [j + 1, high]. The scans are bounded because a NaN
    // key makes the order inconsistent.
    int32_t Partition(int32_t low, int32_t high)
    {
        std::memcpy(m_pivot.data(), Record(low + (high - low) / 2), m_pivot.size());
        const std::vector<uint8_t>& pivot = m_pivot;
        int32_t i = low - 1;
        int32_t j = high + 1;
        for (;;) {
            do ++i; while (i < high && Order(Record(i), pivot.data()) < 0);
            do --j; while (j > low && Order(Record(j), pivot.data()) > 0);
            if (i >= j)
                return j;
            Swap(i, j);
        }
    }

    void Partitions(size_t stackLimit)
    {
        std::vector<std::pair<int32_t, int32_t>> stack;
        stack.reserve(stackLimit);
        stack.emplace_back(m_desc.first, m_desc.last);
        while (!stack.empty()) {
            const auto [low, high] = stack.back();
            stack.pop_back();
            const int32_t split = Partition(low, high);
            for (const auto& side : {std::pair{low, split}, std::pair{split + 1, high}}) {
                const int32_t size = side.second - side.first + 1;
                if (size < kMinPartition || size > high - low)
                    continue;
                if (stack.size() >= stackLimit)
                    return;
                stack.push_back(side);
            }
        }
    }

    void InsertionPass()
    {
        for (int32_t i = m_desc.first + 1; i <= m_desc.last; ++i) {
            std::memcpy(m_temp.data(), Record(i), m_temp.size());
            int32_t j = i;
            while (j > m_desc.first && Order(Record(j - 1), m_temp.data()) > 0)
                --j;
            if (j == i)
                continue;
            std::memmove(Record(j + 1), Record(j), static_cast<size_t>(i - j) * m_desc.recordSize);
            std::memcpy(Record(j), m_temp.data(), m_temp.size());
        }
    }

    const RecordSortDesc& m_desc;
    const int m_direction;
    std::vector<uint8_t> m_temp;
    std::vector<uint8_t> m_pivot;
};

void SortRecords(const RecordSortDesc* desc, int direction, size_t stackLimit)
{
    if (!desc || !desc->base || desc->recordSize <= 0 || desc->last - desc->first < 1)
        return;
    RecordSorter(*desc, direction).Sort(stackLimit);
}

}  // namespace

int CompareSortKey(const void* a, const void* b, int keyType)
{
    if (keyType > 0)
        return CompareText(static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b), keyType);
    switch (keyType) {
    case SortKeyInt32:
    case SortKeyInt32B:
        return CompareValues<int32_t>(a, b);
    case SortKeyUInt32:
    case SortKeyUInt32B:
        return CompareValues<uint32_t>(a, b);
    case SortKeyInt16:
        return CompareValues<int16_t>(a, b);
    case SortKeyUInt16:
        return CompareValues<uint16_t>(a, b);
    case SortKeyFloat:
        return CompareFloats<float>(a, b);
    case SortKeyDouble:
        return CompareFloats<double>(a, b);
    default:
        return 0;
    }
}

void SortRecordsAscending(const RecordSortDesc* desc)
{
    SortRecords(desc, 1, kAscendingStackLimit);
}

void SortRecordsDescending(const RecordSortDesc* desc)
{
    SortRecords(desc, -1, kDescendingStackLimit);
}

int32_t BinarySearchRecords(const RecordSortDesc* desc, const void* key, int ascending)
{
    if (!desc || !key || !desc->base || desc->last < desc->first)
        return -1;
    const int direction = ascending ? 1 : -1;
    int32_t low = desc->first;
    int32_t high = desc->last;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const auto* record = static_cast<const uint8_t*>(desc->base) + static_cast<std::ptrdiff_t>(middle) * desc->recordSize;
        const int order = direction * CompareSortKey(record + desc->keyOffset, key, desc->keyType);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}
