// The Hong Kong static file (Setting\hkstatic.dat): an index of codes and one
// record per code, of which the board lot (int32 at +124) is read.
#pragma once

#include "MarketRecords.h"

#include <kxplat/File.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct HkStaticHeader {
    int32_t magic;
    int32_t unused1;
    int32_t unused2;
    int32_t count;
};
static_assert(sizeof(HkStaticHeader) == 16);

struct HkStaticEntry {
    StockCode code;
    int32_t offset;
    int32_t length;
};
static_assert(sizeof(HkStaticEntry) == 16);
#pragma pack(pop)

constexpr int32_t kHkStaticMagic = 12344321;
constexpr size_t kHkBoardLotAt = 124;

class CHKStaticFile {
public:
    // 1 after loading, the entry count when already loaded, -1 on failure
    // (reported to the run log). An empty path means Setting\hkstatic.dat.
    int Open(const std::string& path = {});
    // The record of the code, valid until the next call; null without one.
    // Its length in bytes goes to length when given.
    const uint8_t* GetRecord(const StockCode* code, size_t* length = nullptr);
    // The board lot of the code: cached, else from its record; 1 without one.
    int32_t GetValue(const StockCode* code);
    void SetValue(const StockCode* code, int32_t value);

private:
    std::vector<HkStaticEntry> m_entries;
    std::map<std::string, size_t> m_index;  // code text -> entry
    bool m_loaded = false;
    std::unique_ptr<CFile> m_file;
    std::vector<uint8_t> m_record;
    std::map<std::string, int32_t> m_values;
};

// The process-wide instance, opened with the default path on first use.
CHKStaticFile* GetHKStaticFile();
const uint8_t* GetHKStaticRecord(const StockCode* code, size_t* length = nullptr);
int32_t GetHKStaticValue(const StockCode* code);
void SetHKStaticValue(const StockCode* code, int32_t value);
