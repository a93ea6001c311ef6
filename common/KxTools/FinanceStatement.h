// Finance-statement files: a 16-byte head and 486-byte finance records, which
// are installed into one finance file per security (FinancialData\<code>.dat),
// each record compared with the last one of its file only.
#pragma once

#include "DataJobs.h"

#include <kxplat/File.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#pragma pack(push, 1)
struct FinanceStatementHead {
    int32_t type;
    int32_t unused1;
    int32_t version;
    int32_t unused2;
};
static_assert(sizeof(FinanceStatementHead) == 16);

struct FinanceStatementRecord {
    char code[6];  // no terminator
    int32_t reportKey;
    int32_t stamp;
    float values[118];  // may be unaligned: copy, never bind a reference
};
static_assert(sizeof(FinanceStatementRecord) == 486);
#pragma pack(pop)

constexpr int32_t kFinanceStatementType = 20040401;
constexpr int32_t kFinanceStatementVersion = 2;
constexpr size_t kFinanceValueCount = 118;

class CFinanceStatmentFile {
public:
    ~CFinanceStatmentFile() { CloseAll(); }

    // Installs the statement file at path; the result text for the job log.
    std::string InstallFinanceStatementFile(const std::string& path, const JobRunFlag* keepRunning);
    // 1 when done, 0 on a file error.
    int InstallFinanceRecords(const FinanceStatementRecord* records, int count);
    // The open finance file of a plain alphanumeric 6-character code, or null.
    CFile* OpenFinanceFile(const std::string& code);
    void CloseAll();

private:
    bool InstallOne(const FinanceStatementRecord& record, int32_t& highestStamp);

    std::map<std::string, std::unique_ptr<CFile>> m_files;
};

// The application profile value "LastUpdated" / "hisfinance.dat".
int32_t GetFinanceLastUpdated();
