// Typed allocation and release hooks: records that cross module or owner
// boundaries are made and freed through one pair of entry points, so the
// module that made them also frees them. Also the small containers that the
// charts attach to their bars.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum TypedObjectKind : int {
    TypedBytes = 0,        // argument n: n zero bytes (delete[] as uint8_t)
    TypedBlock256 = 1,     // argument std::vector<void*>*: a 256-byte block appended to it
    TypedDateGroup = 2,    // argument std::vector<DateGroup*>*: an empty group appended to it
    TypedSeriesExt = 3,    // argument: source SeriesValueExt or 0; a 24-byte extension record
    TypedSeriesArray = 4,  // argument n: n constructed SeriesValues
    TypedEmptyText = 5,    // a new empty std::string
    TypedTextCopy = 6,     // argument const char* or 0: a std::string copy of it
};

// A date with the records of that date, as information lists keep them.
struct DateGroup {
    int32_t date = 0;
    std::vector<std::vector<uint8_t>> records;  // byte copies of the records
};

// Null for an unknown kind, a count below 1 or a missing array.
void* AllocTypedObject(intptr_t argument, int kind);
// Releases an object made by AllocTypedObject with the same kind; returns 1
// when something was released, 0 for an absent object or an unknown kind.
int FreeTypedObject(void* object, int kind);

// Kinds 3 and 4 are the formula engine's value records; the engine installs
// their makers here (this library carries no formula engine). Until then
// those kinds allocate nothing.
struct FormulaValueAllocators {
    void* (*newSeriesExt)(const void* source);
    void (*deleteSeriesExt)(void* record);
    void* (*newSeriesArray)(int count);
    void (*deleteSeriesArray)(void* array);
};
void InstallFormulaValueAllocators(const FormulaValueAllocators& allocators);

// The process-wide hooks, installed by the main frame when it is created;
// callers that find them absent skip the allocation.
using TypedAllocHook = void* (*)(intptr_t argument, int kind);
using TypedFreeHook = int (*)(void* object, int kind);
void InstallTypedObjectHooks(TypedAllocHook alloc, TypedFreeHook release);
TypedAllocHook GetTypedAllocHook();
TypedFreeHook GetTypedFreeHook();

// A data block with an attached object, as the formula library's data source
// holds them. The attached object is released through the process-wide hook
// with kind 0 when one is installed, else as a kind-0 block.
struct DataSourceBuffer {
    std::unique_ptr<uint8_t[]> data;
    int32_t size = 0;
    void* attached = nullptr;

    DataSourceBuffer() = default;
    DataSourceBuffer(const DataSourceBuffer&) = delete;
    DataSourceBuffer& operator=(const DataSourceBuffer&) = delete;
    ~DataSourceBuffer() { Release(); }

    void Release();
};

// Node of a singly linked chain.
struct LinkedItem {
    void* value = nullptr;
    LinkedItem* next = nullptr;

    // The node n + 1 steps after this one; null when the chain is shorter.
    LinkedItem* GetNext(int n);
};

// Owns chains of four nodes (a head and three more).
class LinkedItemArray {
public:
    LinkedItemArray() = default;
    ~LinkedItemArray();
    LinkedItemArray(const LinkedItemArray&) = delete;
    LinkedItemArray& operator=(const LinkedItemArray&) = delete;

    LinkedItem* AddChain();
    int GetCount() const { return static_cast<int>(m_heads.size()); }
    LinkedItem* GetAt(int index) const;

private:
    std::vector<LinkedItem*> m_heads;
};
