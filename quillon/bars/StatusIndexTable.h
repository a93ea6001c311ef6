// The user's set of status-line indices: four columns of six market kinds,
// the kind on display, the rotation interval and whether the third and
// fourth columns show. Kept in UserDefineIndex\UserDefineIndex.dat, the show
// flags in the application profile.
#pragma once

#include <MarketRecords.h>

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

// The 24 bytes after the code of a pushed index record (answer 0x0A02).
#pragma pack(push, 1)
struct PushedIndexQuote {
    int32_t last;  // in the security's price unit
    int32_t kept;
    float turnover;
    int16_t rising;
    int16_t falling;
    int16_t valueA;
    int16_t valueB;
    int16_t valueC;
    int16_t total;
};
// One record of the answer: the code, then the quote.
struct PushedIndexRecord {
    StockCode code;
    PushedIndexQuote quote;
};
#pragma pack(pop)
static_assert(sizeof(PushedIndexQuote) == 24);
static_assert(sizeof(PushedIndexRecord) == 32);

// One index of the set; a market type of 0 marks an empty entry.
struct StatusIndexEntry {
    StockCodeInfo stock;
    PushedIndexQuote quote{};

    bool IsEmpty() const { return stock.code.marketType == 0; }
    void Clear();
};

class StatusIndexTable {
public:
    static constexpr int kColumns = 4;
    static constexpr int kKinds = 6;
    static constexpr int32_t kDefaultInterval = 5000;
    static constexpr const char* kProfileSection = "指数状态条";

    // Cleared, with the defaults, then loaded from the file.
    StatusIndexTable();
    // A table on another file (tests); loaded from it.
    explicit StatusIndexTable(std::string path);

    StatusIndexEntry& Entry(int column, int kind) { return m_entries[column][kind]; }
    const StatusIndexEntry& Entry(int column, int kind) const { return m_entries[column][kind]; }

    // Every non-empty entry, kind by kind, columns 1 to 4, after filling the
    // kind-0 defaults of an empty set; their number.
    int CollectEntries(std::vector<StatusIndexEntry*>& entries);
    // Kind 0 from the built-in indices when its first column is empty.
    void FillDefaults();

    void Serialize(CArchive& ar);
    // The file replaced through a temporary file; the show flags written to
    // the profile. False when the file could not be written.
    bool Save() const;
    // False and the defaults kept when the file is missing or damaged; a
    // damaged file is moved aside as "<name>.bad".
    bool Load();
    const std::string& Path() const { return m_path; }
    static std::string DefaultPath();

    int32_t m_currentKind = 0;
    int32_t m_interval = kDefaultInterval;  // ms between kind switches; 0: none
    uint8_t m_showThird = 0;
    uint8_t m_showFourth = 0;

private:
    StatusIndexEntry m_entries[kColumns][kKinds];
    std::string m_path;
};

// The first entry holding the code, kinds 0 to 5 and in each kind columns 1
// to 4; its column (1 to 4), or -1 when no entry holds the code.
int FindStatusIndexEntry(StatusIndexTable& table, const StockCode& code, StatusIndexEntry** entry);

// The status window's table while the window lives; null otherwise.
StatusIndexTable*& StatusIndexTablePointer();
