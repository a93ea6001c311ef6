#include "FinanceStatement.h"

#include "DataJobs.h"
#include "RunLog.h"
#include "ServerSettings.h"
#include "SysPath.h"
#include "WriteReadStandardConfig.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/Text.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr const char* kStatementLogModule = "KxTools";
constexpr const char* kStatementLogSource = ".\\FinanceStatmentFile";

std::string FinanceFolder() { return GetSysPath(SysPathFinancialData); }

void SetLastUpdated(int32_t stamp)
{
    WriteProfileIntTo("LastUpdated", "hisfinance.dat", stamp, GetApplicationProfilePath().c_str());
}

bool IsPlainCode(const std::string& code)
{
    if (code.empty())
        return false;
    for (const char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool HasValue(const FinanceStatementRecord& record)
{
    for (size_t i = 0; i < kFinanceValueCount; ++i) {
        // the packed record's floats may be unaligned
        const float value = kx::ReadAt<float>(reinterpret_cast<const uint8_t*>(record.values), i * sizeof(float));
        if (std::fabs(value) > 0.0005f)
            return true;
    }
    return false;
}

void ReportFileError(int line, const CFile& file)
{
    const CFileException& error = file.GetFileError();
    ReportError(kStatementLogModule, kStatementLogSource, line, FormatFileError(file.GetFilePath(), error.m_cause, error.m_lOsError));
}

}  // namespace

int32_t GetFinanceLastUpdated()
{
    return GetProfileIntFrom("LastUpdated", "hisfinance.dat", 0, GetApplicationProfilePath().c_str());
}

CFile* CFinanceStatmentFile::OpenFinanceFile(const std::string& code)
{
    if (!IsPlainCode(code))
        return nullptr;
    if (const auto found = m_files.find(code); found != m_files.end())
        return found->second.get();
    auto file = std::make_unique<CFile>();
    if (!file->Open((FinanceFolder() + code + ".dat").c_str(),
                    CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate | CFile::shareDenyNone |
                        CFile::typeBinary)) {
        ReportFileError(88, *file);
        return nullptr;
    }
    return m_files.emplace(code, std::move(file)).first->second.get();
}

void CFinanceStatmentFile::CloseAll()
{
    for (auto& entry : m_files)
        entry.second->Close();
    m_files.clear();
}

bool CFinanceStatmentFile::InstallOne(const FinanceStatementRecord& record, int32_t& highestStamp)
{
    const std::string code(record.code, strnlen(record.code, sizeof record.code));
    if (code.empty() || !HasValue(record))
        return true;
    CFile* file = OpenFinanceFile(code);
    if (!file)
        return true;
    const ULONGLONG length = file->GetLength();
    ULONGLONG writeAt = length;
    if (length >= sizeof(FinanceStatementRecord)) {
        const ULONGLONG lastAt = (length / sizeof(FinanceStatementRecord) - 1) * sizeof(FinanceStatementRecord);
        FinanceStatementRecord last{};
        file->Seek(static_cast<LONGLONG>(lastAt), CFile::begin);
        if (file->Read(&last, sizeof last) != sizeof last) {
            ReportFileError(494, *file);
            return false;
        }
        if (last.reportKey == record.reportKey) {
            if (last.stamp >= record.stamp)
                return true;
            writeAt = lastAt;
        } else {
            writeAt = lastAt + sizeof(FinanceStatementRecord);
        }
    }
    file->Seek(static_cast<LONGLONG>(writeAt), CFile::begin);
    if (!file->Write(&record, sizeof record)) {
        ReportFileError(494, *file);
        return false;
    }
    const int32_t stamp = record.stamp;
    highestStamp = std::max(highestStamp, stamp);
    return true;
}

int CFinanceStatmentFile::InstallFinanceRecords(const FinanceStatementRecord* records, int count)
{
    const int32_t before = GetFinanceLastUpdated();
    int32_t highest = before;
    bool ok = true;
    for (int i = 0; i < count && ok; ++i)
        ok = InstallOne(records[i], highest);
    if (highest != before)
        SetLastUpdated(highest);
    return ok ? 1 : 0;
}

std::string CFinanceStatmentFile::InstallFinanceStatementFile(const std::string& path,
                                                              const JobRunFlag* keepRunning)
{
    CFile source;
    if (!source.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return "无法打开指定的文件，请确定文件是否存在或是否有足够的访问权限！";
    FinanceStatementHead head{};
    if (source.Read(&head, sizeof head) != sizeof head)
        head = {};
    if (head.type != kFinanceStatementType && head.version != kFinanceStatementVersion)
        return kx::Format("试图安装错误类型(或版本)的数据文件,\t\t\t\t\t\t\t\t  失败!\r\n文件类型:%d 版本:%d",
                          head.type, head.version);
    const ULONGLONG length = source.GetLength();
    const int64_t count =
        length > sizeof head ? static_cast<int64_t>((length - sizeof head) / sizeof(FinanceStatementRecord)) : 0;
    if (count < 1)
        return "试图安装没有数据的文件,失败!";
    EnsureDirectory(FinanceFolder(), true);
    SetLastUpdated(0);
    const int32_t total = static_cast<int32_t>(count * static_cast<int64_t>(sizeof(FinanceStatementRecord)));
    for (int64_t done = 0; done < count; ++done) {
        SendJobProgress(kProgressStep, total, static_cast<int32_t>(done * sizeof(FinanceStatementRecord)), path);
        if (keepRunning && keepRunning->load() == 0) {
            CloseAll();
            if (done == 0)
                return "被用户强制终止, 没有安装任何数据!";
            return kx::Format("被用户强制终止,但已成功安装了%d个数据,请到%s查看安装结果\r\n\r\n",
                              static_cast<int>(done), FinanceFolder().c_str());
        }
        FinanceStatementRecord record{};
        if (source.Read(&record, sizeof record) != sizeof record || !InstallFinanceRecords(&record, 1)) {
            ReportError(kStatementLogModule, kStatementLogSource, 337,
                        FormatFileError(path, source.GetFileError().m_cause, source.GetFileError().m_lOsError));
            CloseAll();
            return "安装失败！";
        }
    }
    CloseAll();
    SendJobProgress(kProgressStep, total, total, path);
    return kx::Format("成功安装了%d个数据,请到%s查看安装结果", static_cast<int>(count), FinanceFolder().c_str());
}
