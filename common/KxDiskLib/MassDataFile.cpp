/*
 * Keeps mass-data records in files below the market folders, behind a header that holds the
 * market's date. Reading and writing both go through OpenMassFile, which empties a file whose
 * header does not match the current date, kind and version. WriteMassData therefore replaces what
 * a file held, and ReadMassData returns only records of the current date. File errors are logged
 * through ReportFileError.
 */
#include "MassDataFile.h"

#include "LocalDataFiles.h"

#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kMassLogModule = "KxDiskLib";
constexpr const char* kMassLogSource = ".\\MassDataFile";
constexpr int kOpenLine = 246;
constexpr int kMassReadLine = 83;
constexpr int kMassWriteLine = 190;

bool ReportFileError(CFile& file, int line)
{
    const CFileException& error = file.GetFileError();
    if (!error.IsError())
        return false;
    ReportError(kMassLogModule, kMassLogSource, line, FormatFileError(file.GetFilePath(), error.m_cause, error.m_lOsError));
    // Clearing the error keeps the next check on this file from reporting it again.
    file.ClearFileError();
    return true;
}

uint16_t MarketOfRecord(const uint8_t* record)
{
    uint16_t type;
    // Copied bytewise because a record in a packed buffer need not be aligned.
    std::memcpy(&type, record + kMassRecordMarketAt, sizeof type);
    return type;
}

}  // namespace

std::string MassDataPath(uint16_t marketType, int16_t answerType)
{
    std::string folder = GetAfterCloseRoot() + FormatMarketName(marketType) + "\\";
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    folder += "\\OTHER\\";
    EnsureDirectory(folder, true);
    // The mass file is named 901.MSS in whichever market folder it lies, while the ranking file
    // carries the market type in its name. Other types get the bare folder.
    switch (answerType) {
    case kRankingData: return folder + kx::Format("%X.GEN", marketType);
    case kMassData: return folder + kx::Format("%X.MSS", kMassData);
    default: return folder;
    }
}

int OpenMassFile(CFile& file, uint16_t marketType, bool reset)
{
    int32_t date = 0;
    {
        // The lock covers only the copy of the date; the market pointer is not used after it, and
        // the file work runs unlocked.
        auto lock = LockStockTables();
        const MarketRecord* market = GetMarketInfoOfType(marketType);
        if (!market)
            return 0;
        date = market->date;
    }
    const std::string path = MassDataPath(marketType, kMassData);
    // Create together with no-truncate opens an existing file with its contents and makes a
    // missing one.
    const UINT flags =
        CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone | CFile::typeBinary;
    if (!file.Open(path.c_str(), flags)) {
        ReportFileError(file, kOpenLine);
        return 0;
    }
    // Zeroed first, so a new or short file is compared as zeros and not as leftover memory.
    MassFileHeader header{};
    file.Read(&header, sizeof header);
    if (reset || header.date != date || header.kind != kMassFileKind || header.version != kMassFileVersion) {
        const MassFileHeader fresh{kMassFileKind, date, kMassFileVersion, 0};
        file.SetLength(0);
        file.SeekToBegin();
        file.Write(&fresh, sizeof fresh);
    }
    return ReportFileError(file, kOpenLine) ? 0 : 1;
}

int ReadMassData(DataBuffer& out, uint16_t marketType)
{
    CFile file;
    if (!OpenMassFile(file, marketType, false))
        return 0;
    const int64_t bytes = static_cast<int64_t>(file.GetLength()) - static_cast<int64_t>(sizeof(MassFileHeader));
    // A file with nothing but its header gives 0, the same result as a failure.
    if (bytes <= 0 || bytes > INT32_MAX || !out.AllocZeroed(static_cast<int32_t>(bytes)))
        return 0;
    file.Seek(sizeof(MassFileHeader), CFile::begin);
    file.Read(out.Data(), static_cast<UINT>(bytes));
    if (ReportFileError(file, kMassReadLine)) {
        // A failed read must not leave partial records with the caller.
        out.Free();
        return 0;
    }
    return out.IsValid() ? 1 : 0;
}

int WriteMassData(const void* records, int16_t count)
{
    if (!records || count <= 0)
        return 0;
    const auto* bytes = static_cast<const uint8_t*>(records);
    // Markets in order of first appearance; each file is emptied once and
    // then receives all of its market's records.
    std::vector<uint16_t> markets;
    for (int16_t i = 0; i < count; ++i) {
        const uint16_t market = MarketOfRecord(bytes + kMassRecordBytes * i);
        if (std::find(markets.begin(), markets.end(), market) == markets.end())
            markets.push_back(market);
    }
    for (const uint16_t market : markets) {
        CFile file;
        // A market whose file does not open is passed over and the others are still written; the
        // result stays 1.
        if (!OpenMassFile(file, market, true))
            continue;
        file.SeekToEnd();
        for (int16_t i = 0; i < count; ++i) {
            const uint8_t* record = bytes + kMassRecordBytes * i;
            // The input order is kept within a market: for markets A, B, A the file of A receives
            // records 0 and 2.
            if (MarketOfRecord(record) == market)
                file.Write(record, kMassRecordBytes);
        }
        ReportFileError(file, kMassWriteLine);
    }
    return 1;
}
