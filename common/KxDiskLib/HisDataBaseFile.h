// The history database: one file per security and data kind holding the
// records of up to a fixed number of days. A 24-byte header, an index area of
// fixed-size day entries sorted by day, and behind it one run of records per
// day. Objects are made, used and dropped within one save or one answer.
#pragma once

#include "DataBuffer.h"

#include <kxplat/File.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#pragma pack(push, 1)

struct HisDataBaseHeader {
    int32_t kind;
    int32_t created;     // seconds since 1970 of the last header rewrite
    int32_t version;
    int32_t entryCount;  // entries in use, never above slotCount
    uint16_t recordSize;
    uint16_t entrySize;
    int32_t slotCount;
};
static_assert(sizeof(HisDataBaseHeader) == 24);

// The part of an index entry every kind shares; kinds with larger entries
// keep their caller data behind it.
struct HisDataBaseEntry {
    int32_t tag;         // copied from the caller's template, never read
    int32_t key;         // YYYYMMDD
    int32_t dataOffset;  // file position of the first record
    uint16_t recordCount;
    uint16_t reservedCount;  // records of room at dataOffset
};
static_assert(sizeof(HisDataBaseEntry) == 16);

#pragma pack(pop)

enum HisDataBaseKind : int32_t {
    kOrderBookKind = 20031001,
    kHistoryMinuteKind = 20031002,
    kTickKind = 20031003,
    kIndexDetailKind = 20031004,
    kSpareKind = 20031006,
};

constexpr int32_t kHisDataBaseVersion = 2003;
constexpr size_t kHistoryMinuteDayHead = 124;  // caller data of a kind 20031002 entry

class CHisDataBaseFile {
public:
    // Opens or creates the file; an empty path or a failed open leaves the
    // object unusable (every call then gives 0).
    CHisDataBaseFile(const std::string& path, int32_t kind);
    ~CHisDataBaseFile();
    CHisDataBaseFile(const CHisDataBaseFile&) = delete;
    CHisDataBaseFile& operator=(const CHisDataBaseFile&) = delete;

    // Reads the header and index; a header of another kind or layout empties
    // the file first.
    int LoadIndex();
    // key < 0: days back from the newest (the reference day itself does not
    // count); 0: the reference day; > 0: that day. Gives the last wanted
    // records before the last skip ones (skip -1: all records).
    int ReadEntry(DataBuffer* out, void* entryOut, int32_t key, int16_t skip, int16_t wanted, int32_t referenceDay);
    // Replaces the day's records; a new day in a full file evicts the oldest.
    int WriteEntry(const void* records, int32_t n, const void* entryTemplate, int32_t key);

    const HisDataBaseHeader& Header() const { return m_header; }

private:
    // Where a sound entry's records and room lie in the file.
    struct Run {
        int64_t offset;
        int64_t roomEnd;
    };

    HisDataBaseEntry* EntryAt(int32_t position) const;
    int32_t FindEntry(int32_t key) const;
    int32_t FindReadPosition(int32_t key, int32_t referenceDay, int64_t fileLength) const;
    int64_t IndexEnd() const;
    int64_t FileLength() const;
    // The one gate from index values to file positions: nothing for an entry
    // a damaged file could have left pointing into the index area, past the
    // end, or at more records than its room.
    std::optional<Run> RunOf(const HisDataBaseEntry& entry, int64_t fileLength) const;
    bool StartsLastRun(const HisDataBaseEntry& entry, int64_t fileLength) const;
    // Gives a run too small for its new records room: in place at the end
    // of the file, else moved there with the later runs closing the gap.
    bool GrowRun(HisDataBaseEntry& entry, int32_t records, int64_t fileLength);
    bool CloseGap(const Run& run, int64_t fileLength);
    void TrimRoomToFileEnd(int64_t fileLength);
    void SortIndex();
    bool WriteIndex();
    bool ReportFileError(int line);

    std::unique_ptr<CFile> m_file;
    DataBuffer m_index;
    HisDataBaseHeader m_header{};
};
