// The information dialogs' numbered items (grades, departments, services,
// categories): a hash map of 32-bit codes whose entries carry their insertion
// index, the display order. It walks in bucket order, as the stored lists
// and combos were always filled.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <string>

namespace infoservice {

struct CodeMapEntry {
    CodeMapEntry() = default;
    CodeMapEntry(int32_t entryIndex, std::string entryName, int32_t entryValue = 0, std::string entryText = {})
        : index(entryIndex), name(std::move(entryName)), value(entryValue), text(std::move(entryText))
    {
    }
    void SetValueText(int32_t newValue, std::string newText)
    {
        value = newValue;
        text = std::move(newText);
    }

    int32_t index = 0;
    std::string name;
    int32_t value = 0;
    std::string text;
};

class CodeMap {
public:
    struct Association {
        int32_t code;
        CodeMapEntry entry;
    };

    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    const CodeMapEntry* Lookup(int32_t code) const;
    CodeMapEntry& operator[](int32_t code);
    void RemoveAll();

    const Association* CodeMapFirst() const;
    const Association* CodeMapNext(const Association* association) const;
    // 1 and the code of the entry with that index; 0 (code -1) when none.
    int CodeMapFindByIndex(int32_t index, int32_t& code) const;
    int CodeMapRemove(int32_t code);

private:
    static constexpr size_t kBuckets = 17;
    static size_t BucketOf(int32_t code) { return (uint32_t(code) >> 4) % kBuckets; }
    const Association* FirstFrom(size_t bucket) const;

    std::array<std::list<Association>, kBuckets> m_buckets;
    int m_count = 0;
};

}  // namespace infoservice
