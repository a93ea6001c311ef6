// Sorting and searching plain arrays of fixed-size records by one key field,
// driven by a descriptor instead of a comparison callback.
#pragma once

#include <cstdint>

// Key types of CompareSortKey; a positive type is a text of that many bytes.
enum SortKeyType : int16_t {
    SortKeyInt32 = -1,
    SortKeyUInt32 = -2,
    SortKeyInt32B = -3,
    SortKeyUInt32B = -4,
    SortKeyInt16 = -5,
    SortKeyUInt16 = -6,
    SortKeyFloat = -7,
    SortKeyDouble = -8,
};

struct RecordSortDesc {
    void* base = nullptr;   // first record of the array
    int16_t recordSize = 0;
    int16_t keyOffset = 0;
    int16_t keyType = 0;
    int32_t first = 0;      // inclusive range
    int32_t last = 0;
};

// -1, 0 or 1. Text keys stop at the first NUL of either key (after the first
// byte), so a prefix compares equal; a NaN compares below anything. Type 0 and
// types below -8 compare everything equal.
int CompareSortKey(const void* a, const void* b, int keyType);
void SortRecordsAscending(const RecordSortDesc* desc);
void SortRecordsDescending(const RecordSortDesc* desc);
// Index of a record whose key equals the value, or -1; ascending 1 or 0.
int32_t BinarySearchRecords(const RecordSortDesc* desc, const void* key, int ascending);
