/*
 * Reads finance-statement and block-member files into vectors and answers key and column look-ups
 * on loaded records. ReadStatementFile fills a vector of the kind Load takes; Load sorts it by
 * key, and FindRange and Find search by halving and rely on that order. A missing file counts as
 * no data and is not logged, while one that exists but cannot be read goes to the run log.
 */
#include "StatementDataFile.h"

#include <BlockFile.h>
#include <MarketRecords.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace {
constexpr size_t kBlockHeadBytes = 4;
constexpr int32_t kFileErrorLine = 1191;

// The file of a code; "003xxx" codes share the file of "600xxx".
std::string StatementFileName(std::string code)
{
    // Example: 003123 becomes 600123; the middle 0 stays as it is.
    if (code.rfind("003", 0) == 0) {
        code[0] = '6';
        code[2] = '0';
    }
    return code;
}

bool ReadLoggedFile(const std::string& path, std::string& bytes)
{
    if (!kx::FileExists(path))
        return false;  // a security without statements is no error
    if (kx::ReadWholeFile(path, bytes))
        return true;
    char text[512];
    std::snprintf(text, sizeof text, "File:%s, cause:%d, Oserror:%d", path.c_str(), 0, errno);
    WriteFormulaErrorLog(kFileErrorLine, text);
    return false;
}
}  // namespace

int32_t StatementKey(const FinanceStatementRecord& record)
{
    int32_t key;
    std::memcpy(&key, reinterpret_cast<const char*>(&record) + offsetof(FinanceStatementRecord, reportKey), sizeof key);
    return key;
}

int32_t StatementDataFile::FindId(const std::string& id)
{
    int32_t number = 0;
    // The whole text has to be a number from 1 to 59: "12" gives column 11, while "12a", "0" and
    // "60" give -1.
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), number);
    if (error != std::errc() || end != id.data() + id.size() || number < 1 || number > kStatementColumnCount)
        return -1;
    return number - 1;
}

SeriesValue StatementDataFile::GetValue(const FinanceStatementRecord& record, int32_t column)
{
    if (column < 0 || column >= kStatementColumnCount)
        return SeriesValue();
    // Skips two floats per column, so column 3 is read 24 bytes into values.
    return SeriesValue(kx::ReadAt<float>(&record, offsetof(FinanceStatementRecord, values) +
                                                      sizeof(float) * 2 * size_t(column)));
}

void StatementDataFile::Load(const std::string& owner, std::vector<FinanceStatementRecord> records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return StatementKey(a) < StatementKey(b); });
    m_records = std::move(records);
    m_owner = owner;
}

void StatementDataFile::Clear()
{
    m_records.clear();
    m_owner.clear();
}

std::pair<int32_t, int32_t> StatementDataFile::FindRange(int32_t first, int32_t last) const
{
    // With keys 10, 20, 20, 30 the range 20 to 25 gives {1, 3}. Searching for high from low
    // onwards makes a reversed range, first above last, come out empty.
    const auto low = std::partition_point(m_records.begin(), m_records.end(),
                                          [first](const auto& r) { return StatementKey(r) < first; });
    const auto high =
        std::partition_point(low, m_records.end(), [last](const auto& r) { return StatementKey(r) <= last; });
    if (low == high)
        return {-1, -1};
    return {int32_t(low - m_records.begin()), int32_t(high - m_records.begin())};
}

int32_t StatementDataFile::Find(int32_t key) const
{
    const auto [first, end] = FindRange(key, key);
    return first;
}

const FinanceStatementRecord* StatementDataFile::GetAt(int32_t index) const
{
    // The pointer leads into m_records and is good only until the next Load or Clear.
    return index >= 0 && index < GetCount() ? &m_records[size_t(index)] : nullptr;
}

bool ReadStatementFile(const std::string& code, std::vector<FinanceStatementRecord>& records)
{
    records.clear();
    if (!IsSafeFileName(code))
        return false;
    std::string bytes;
    if (!ReadLoggedFile(GetSysPath(SysPathFinancialData) + StatementFileName(code) + ".dat", bytes))
        return false;
    // The division drops an incomplete record at the end, so the copy never reads past bytes.
    records.resize(bytes.size() / sizeof(FinanceStatementRecord));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(FinanceStatementRecord));
    return true;
}

bool ReadBlockMembers(const std::string& name, std::vector<std::string>& codes)
{
    // Cleared before any test, so each false return leaves the list empty.
    codes.clear();
    const std::string path = GetBlockFilePath(name);
    std::string bytes;
    if (path.empty() || !ReadLoggedFile(path, bytes) || bytes.size() < kBlockHeadBytes)
        return false;
    uint32_t mark;
    std::memcpy(&mark, bytes.data(), sizeof mark);
    if (mark != kBlockFileMark)
        return false;
    // An entry is read only when all its bytes are there; a shorter tail is ignored.
    for (size_t at = kBlockHeadBytes; at + sizeof(StockCode) <= bytes.size(); at += sizeof(StockCode)) {
        StockCode code;
        std::memcpy(&code, bytes.data() + at, sizeof code);
        codes.push_back(code.GetCodeString());
    }
    return true;
}

void WriteFormulaErrorLog(int32_t line, const std::string& description)
{
    char text[1024];
    // A longer text is cut to fit the buffer.
    std::snprintf(text, sizeof text, "模块：%s  文件：%s 行：%d \r\n\t\t\t描述：%s", "FormulaBase", "KxDataSource", line,
                  description.c_str());
    WriteRunLog(text);
}
