// The records of the information service: the 256-byte record of a vendor
// index, the index data that holds them, the 520-byte record files of
// favourites, read marks and search results, and the filters and the search
// over them.
#pragma once

#include "MarketRecords.h"

#include <kxplat/Types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct CommNotify;

#pragma pack(push, 1)
// A record of a vendor index file; bytes not named are the servers' and are
// carried unchanged.
struct InfoRecord {
    uint8_t bytes[256];

    int32_t Date() const { return Int32At(3); }
    int32_t SecondKey() const { return Int32At(7); }
    int32_t Start() const { return Int32At(155); }
    int32_t Length() const { return Int32At(159); }
    uint16_t ConnectionKind() const;
    std::string Title() const;     // at most 64 bytes from 11
    std::string FileName() const;  // at most 80 bytes from 75
    char* TitleField() { return reinterpret_cast<char*>(bytes + 11); }
    char* FileField() { return reinterpret_cast<char*>(bytes + 75); }
    void SetInt32(size_t at, int32_t value);
    void SetUInt16(size_t at, uint16_t value);

private:
    int32_t Int32At(size_t at) const;
};
static_assert(sizeof(InfoRecord) == 256);

// A record of a record file.
struct InfoMarkRecord {
    InfoRecord record;
    StockCode code;   // zero when none
    char key[256];    // information key text, zero-terminated
};
static_assert(sizeof(InfoMarkRecord) == 520);
#pragma pack(pop)

constexpr size_t kInfoRecordSize = sizeof(InfoRecord);
constexpr size_t kInfoMarkRecordSize = sizeof(InfoMarkRecord);
constexpr size_t kInfoIndexHead = 16;

// The records of vendor index data: after a 16-byte head (with or without a
// vendor magic) or from byte 0; null when the length fits neither.
const InfoRecord* LocateInfoRecords(const void* data, int64_t length, int32_t& outCount);

struct InfoDateGroup {
    int32_t date = 0;
    std::vector<InfoRecord> records;
};
using InfoIndexList = std::vector<InfoDateGroup>;
using InfoRecordList = std::vector<std::unique_ptr<InfoRecord>>;

// Takes a complete index answer (0x0501/0x0502) of the kind's key format
// into records and/or date groups (titles cut to 62 bytes there). flag only
// counts as one more wanted output.
bool OnInfoPathAnswer(int kind, const CommNotify* notify, InfoRecordList* records, InfoIndexList* groups,
                      const void* flag = nullptr);

// The caller stops a filter or a search by setting *stopFlag to 3 (or 4).
using InfoStopFlag = const volatile int32_t*;
int FilterInfoRecordsByDate(const InfoRecord* records, int32_t count, std::vector<const InfoRecord*>& out,
                            int32_t from, int32_t to, InfoStopFlag stopFlag = nullptr);
// Titles that contain every keyword.
int FilterInfoRecordsByKeywords(const InfoRecord* records, int32_t count, std::vector<const InfoRecord*>& out,
                                const std::vector<std::string>& keywords, InfoStopFlag stopFlag = nullptr);

// Record files. A file that is not a whole number of records gives none and
// is kept; an empty one is deleted.
std::vector<InfoMarkRecord> LoadRecordFile520(const std::string& path);
bool IsInfoRecordInFile(const InfoRecord& record, const std::string& path);
bool AppendInfoRecordToFile(const InfoRecord* record, const StockCode* code, const std::string& format,
                            const std::string& keyName, const std::string& vendor, const std::string& iniFile,
                            const std::string& path);
// Deletes the file, or empties it; false when that failed.
bool ClearOrRemoveFile(const std::string& path, bool remove);

// Each "\r\n"-separated line of the text as a key of the set (value 0);
// 130, or 0 without text or set.
int LoadLineSet(const char* text, int32_t length, std::map<std::string, int32_t>* set);

// Searches the index files of the extension under the folder, recursively,
// and appends every hit to the result record file.
void SearchInfoFiles(const std::string& folder, const std::vector<std::string>& keywords, int32_t from, int32_t to,
                     const std::string& keyName, const std::string& vendor, const std::string& iniFile,
                     const std::string& resultPath, const std::string& extension, HWND statusWindow,
                     InfoStopFlag stopFlag);
