// Operations on byte-packed records that other components own: the K-line
// cut's state record with its indicator groups, the report table's text
// list and the report grid's table of twelve page codes. They keep no state.
#pragma once

#include <SharedRecords.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#pragma pack(push, 1)

// One entry of a stored indicator group: a value and a 32-byte name.
struct GroupEntry {
    int32_t value;
    char text[32];  // not necessarily terminated

    std::string GetText() const;
};
static_assert(sizeof(GroupEntry) == 36);

// The cut's block of indicator groups. The cut's own fields between the name
// and the group count are not reached here.
struct IndicatorGroupBlock {
    uint8_t head[5];
    char name[32];  // not necessarily terminated
    int32_t groupCount;
    // Groups back to back: a 32-bit entry count, then that many entries; the
    // first entry names the group, the others its members.
    uint8_t groupTable[2048];

    void SetName(std::string_view text);
    std::string GetName() const;
    void ClearGroups();
    uint8_t* GetGroupTable() { return groupTable; }
    // Appends one entry per group to list; answers the list's size, or 0
    // when the block holds no groups.
    int BuildGroupList(std::vector<struct GroupListEntry>& list) const;
};

// The whole state record of the K-line cut; only its size and its head are
// fixed here.
struct CutStateRecord {
    int32_t word;
    PageItem page;
    uint8_t rest[16379 - 4 - sizeof(PageItem)];

    void Clear();
};
static_assert(sizeof(CutStateRecord) == 16379);

// The report table's list of texts, each ended by "\r\n".
struct TextListBuffer {
    static constexpr size_t kTextBytes = 14400;
    char text[kTextBytes];
    uint16_t terminator;

    // Texts that do not fit together with the terminating zero are left out.
    void Store(const std::vector<std::string>& texts);
    void Load(std::vector<std::string>& texts) const;
};
static_assert(sizeof(TextListBuffer) == 14402);

// Twelve 16-bit page codes; 0 is a free entry.
struct PageCodeTable {
    uint16_t codes[12];

    // other null: whether a free entry is left. Otherwise whether the other
    // table holds, at some position, the same non-zero code as this one.
    int Test(const PageCodeTable* other = nullptr) const;
};
static_assert(sizeof(PageCodeTable) == 24);

#pragma pack(pop)

struct GroupListEntry {
    std::string name;
    std::vector<std::string> members;
};
