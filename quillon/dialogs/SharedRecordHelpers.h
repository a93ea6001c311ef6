// Small records several parts share: the header that temporary-file saves
// write ahead of an object, and the block report's saved data with its
// per-block entries.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>

class CArchive;

// Written as 0, 1, 0, 0 ahead of the object; read back unexamined.
struct ArchiveFileHeader {
    int32_t first = 0;
    int32_t second = 1;
    int32_t further[2] = {0, 0};

    // 16 bytes, little-endian; fewer left when loading throw end-of-file.
    void SerializeFourInts(CArchive& ar);
};

// The block report's saved data: kind 1001 and the moment of its last save.
struct BlockReportData {
    static constexpr int32_t kCurrentKind = 1001;
    int32_t kind = kCurrentKind;
    int32_t date = 0;  // yyyymmdd
    int32_t time = 0;  // hhmmss
    int32_t further[2] = {0, 0};

    BlockReportData();
    // TRUE when the save is older than the minutes, or of another day. The
    // two hhmmss readings are compared digit-wise, which is exact for whole
    // hours (the report asks with 60).
    BOOL IsTimeElapsed(int minutes) const;
    BOOL IsTimeElapsedAt(int minutes, int today, int now) const;
};

// One block of the report's saved data; the block's data object belongs to
// the report.
struct BlockReportEntry {
    StockCode code{};
    std::string name;
    void* blockData = nullptr;

    BlockReportEntry() = default;
    ~BlockReportEntry();
    BlockReportEntry(const BlockReportEntry&) = delete;
    BlockReportEntry& operator=(const BlockReportEntry&) = delete;
};
