#include "KxDiskWriteData.h"

#include "HistoryFiles.h"
#include "MassDataFile.h"
#include "SnapshotFile.h"
#include "ZipBinding.h"

#include <ExRights.h>
#include <FinanceData.h>
#include <MarketHelpers.h>
#include <RegisteredMessages.h>
#include <RunLog.h>
#include <StockManager.h>
#include <SysPath.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Messages.h>
#include <kxplat/Text.h>
#include <kxplat/WinApp.h>
#include <kxplat/Window.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

InformationSaver g_informationSaver = nullptr;
BlockConversionRunner g_blockConversion = nullptr;
ExchangeReaderFactory g_exchangeReaders = nullptr;

bool IsSnapshotType(uint16_t type)
{
    switch (type) {
    case 0x0301: case 0x0302: case 0x0303: case 0x0305: case 0x0603: case 0x060B:
    case 0x0702: case 0x0703: case 0x0704: case 0x0705: case 0x0706: return true;
    default: return false;
    }
}

void SaveRankingFile(const uint8_t* answer, size_t length, const StockCode& code)
{
    if (length < 24)
        return;
    const int16_t rows = kx::ReadAt<int16_t>(answer, 18);
    const int16_t fields = kx::ReadAt<int16_t>(answer, 16);
    if (rows <= 0 || fields <= 0)
        return;
    const size_t body = static_cast<size_t>(rows) * std::popcount(static_cast<uint16_t>(fields)) * kRankingRecord;
    if (24 + body > length)
        return;
    const std::string path = GetRankingFilePath(code.marketType, kx::ReadAt<int16_t>(answer, 22));
    if (!WriteLocalDataFile(path, answer, 24 + body))
        ReportError("KxDiskLib", "KxDiskWriteData", 489, "打开81文件失败");
}

void SaveFinanceAnswer(const uint8_t* answer, size_t length, const StockCode& code)
{
    if (length < 20)
        return;
    const int16_t count = kx::ReadAt<int16_t>(answer, 16);
    if (count <= 0 || 20 + kFinanceRecord * static_cast<size_t>(count) > length)
        return;
    WriteLocalDataFile(GetLocalDataPath(&code, kFinanceData, 0, {}, nullptr), answer + 20,
                       kFinanceRecord * static_cast<size_t>(count));
}

void SaveMassAnswer(const uint8_t* answer, size_t length)
{
    if (length < 148)
        return;
    const uint16_t count = kx::ReadAt<uint16_t>(answer, 144);
    const size_t fit = (length - 148) / kMassRecordBytes;
    WriteMassData(answer + 148, static_cast<int16_t>(std::min<size_t>({count, fit, INT16_MAX})));
}

// ---- Finance and ex-rights files --------------------------------------

constexpr size_t kReceivedFinanceHeader = 16;
constexpr size_t kReceivedFinanceRecord = 168;

void InstallFinance(const uint8_t* data, size_t length)
{
    std::vector<std::pair<std::string, FinanceBlock>> blocks;
    for (size_t at = kReceivedFinanceHeader; at + kReceivedFinanceRecord <= length; at += kReceivedFinanceRecord) {
        const StockCode code = kx::ReadAt<StockCode>(data, at);
        FinanceBlock block;
        std::memcpy(block.values, data + at + 12, sizeof block.values);
        blocks.emplace_back(code.GetCodeString(), block);
    }
    ReplaceFinanceTable(blocks);
    LoadFinanceFile(DefaultFinancePath());
}

int32_t UnpackDate(uint32_t packed)
{
    return static_cast<int32_t>((packed >> 20) * 10000 + ((packed >> 16) & 0xF) * 100 + ((packed >> 11) & 0x1F));
}

void InstallExRights(const uint8_t* data, size_t length)
{
    std::vector<std::pair<std::string, std::vector<ExRightRecord>>> lists;
    size_t at = 0;
    while (at + 4 <= length && kx::ReadAt<int32_t>(data, at) != -1 && at + 16 <= length) {
        const StockCode code = kx::ReadAt<StockCode>(data, at);
        at += 16;
        std::vector<ExRightRecord> records;
        while (at + 4 <= length && kx::ReadAt<int32_t>(data, at) != -1 && at + sizeof(ExRightFileEntry) <= length) {
            const uint32_t packed = kx::ReadAt<uint32_t>(data, at);
            records.push_back(MakeExRightRecord(UnpackDate(packed), kx::ReadAt<float>(data, at + 4),
                                                kx::ReadAt<float>(data, at + 8), kx::ReadAt<float>(data, at + 12),
                                                kx::ReadAt<float>(data, at + 16)));
            at += sizeof(ExRightFileEntry);
        }
        at += 4;
        lists.emplace_back(code.GetCodeString(), std::move(records));
    }
    ReplaceExRightTable(std::move(lists));
    LoadExRightFile(DefaultExRightPath());
}

// ---- Received files ---------------------------------------------------

constexpr size_t kFileNameAt = 224;

std::string ReceivedFileName(const uint8_t* answer, size_t length)
{
    if (!answer || length <= kFileNameAt)
        return {};
    const char* text = reinterpret_cast<const char*>(answer + kFileNameAt);
    return std::string(text, strnlen(text, length - kFileNameAt));
}

struct SysBlockArrivals {
    bool ini = false;
    bool other = false;
};

SysBlockArrivals& Arrivals()
{
    static SysBlockArrivals arrivals;
    return arrivals;
}

std::string& PackageFolder()
{
    static std::string folder;
    return folder;
}

}  // namespace

void SetInformationSaver(InformationSaver saver) { g_informationSaver = saver; }
void SetBlockConversionRunner(BlockConversionRunner runner) { g_blockConversion = runner; }
void SetExchangeReaderFactory(ExchangeReaderFactory factory) { g_exchangeReaders = factory; }

StockCodeInfo* GetAnswerStock(const uint8_t* answer, size_t length)
{
    if (!answer || length < sizeof(PacketHeader)) {
        WriteRunLog("实时数据保存:数据头错误");
        return nullptr;
    }
    const StockCode code = kx::ReadAt<StockCode>(answer, 8);
    if (code.marketType == 0)
        return nullptr;
    // An unknown code is never filed under the default record: its data
    // would land in another security's files.
    StockCodeInfo* stock = GetStock(&code, false);
    if (!stock)
        WriteRunLog(kx::Format("实时数据保存:代码不存在 %04X %s", code.marketType, code.GetCodeString().c_str()));
    return stock;
}

void SaveAnswerToStore(CLocalDataFile&, const uint8_t* answer, int32_t length, int32_t)
{
    if (!answer || length < static_cast<int32_t>(sizeof(PacketHeader)))
        return;
    const size_t size = static_cast<size_t>(length);
    const uint16_t type = kx::ReadAt<uint16_t>(answer, 0);
    if ((type >= 0x0501 && type <= 0x0505) || type == kCommentaryPushType) {
        if (g_informationSaver)
            g_informationSaver(answer, size);
        return;
    }
    if (IsQuoteRecordAnswer(type)) {
        SaveSnapshotAnswer(answer, size);  // checks each record's code
        return;
    }
    if (type == kMassData) {
        SaveMassAnswer(answer, size);  // each record names its own market
        return;
    }
    if (type == kRankingData) {
        // A ranking concerns a market: its code text names no security.
        const StockCode code = kx::ReadAt<StockCode>(answer, 8);
        if (code.marketType != 0)
            SaveRankingFile(answer, size, code);
        return;
    }
    auto lock = LockStockTables();
    const StockCodeInfo* stock = GetAnswerStock(answer, size);
    if (!stock)
        return;
    const StockCode code = stock->code;
    if (IsSnapshotType(type))
        SaveSnapshotAnswer(answer, size);
    if (type == kFinanceData)
        SaveFinanceAnswer(answer, size, code);
    else
        SaveHistoryAnswer(answer, size);
}

int SaveAfterCloseData(const HistoryBody* body, const DayRecord* records, int count)
{
    if (!body || !records || count <= 0) {
        WriteRunLog("盘后数据保存:数据为空");
        return 0;
    }
    const bool periodFilter = GetLoginOptionWord() & 0x2000;
    const bool typeOk = periodFilter ? IsLocalPeriod(body->period)
                                     : (body->dataType == kDayKLine || body->dataType == kMinuteKLine ||
                                        body->dataType == kOneMinuteKLine);
    if (!typeOk) {
        WriteRunLog("盘后数据保存:类型错误");
        return 0;
    }
    StockCode code = body->code;
    if (const auto convert = GetLocalStoreHooks().convertFuturesCode) {
        StockCode converted = code;
        if (convert(&body->code, &converted) == 1)
            code = converted;
    }
    const std::string path = GetLocalDataPath(&code, body->dataType, 0, {}, &body->period);
    if (path.empty()) {
        WriteRunLog("盘后数据保存:行情数据没有初始化或代码不存在");
        return 0;
    }
    if (!WriteLocalDataFile(path, records, sizeof(DayRecord) * static_cast<size_t>(count))) {
        WriteRunLog("盘后数据保存:文件不能打开" + path);
        return 0;
    }
    return 1;
}

void InstallFinanceOrExRights(const uint8_t* data, size_t length, const std::string& name)
{
    if (!data)
        return;
    if (kx::CompareNoCase(name, "curfinance.fin") == 0)
        InstallFinance(data, length);
    else if (kx::CompareNoCase(name, "exright.dat") == 0)
        InstallExRights(data, length);
    else
        return;
    auto lock = LockStockTables();
    if (const MarketRecord* shanghai = GetMarketInfo(MarketType::Shanghai); shanghai && shanghai->date != 0)
        WriteProfileIntTo("LastUpdated", name.c_str(), shanghai->date,
                          (GetSysPath(SysPathSetting) + "JovixStar.ini").c_str());
}

void AfterFileSaved(const uint8_t* answer, size_t length)
{
    const std::string name = ReceivedFileName(answer, length);
    const std::string extension = kx::ExtensionOf(name);
    const std::string base = extension.empty() ? name : name.substr(0, name.size() - extension.size() - 1);
    if (kx::CompareNoCase(base, "sysblock") == 0) {
        SysBlockArrivals& arrivals = Arrivals();
        (kx::CompareNoCase(extension, "ini") == 0 ? arrivals.ini : arrivals.other) = true;
        if (!arrivals.ini || !arrivals.other)
            return;
        arrivals = {};
        const std::string setting = GetSysPath(SysPathSetting);
        if (g_blockConversion)
            g_blockConversion(setting + "sysblock.ini", setting + "sysblock.dat", GetSysPath(SysPathBlock));
    } else if (kx::CompareNoCase(name, "clientversion.ini") == 0) {
        if (CWnd* main = AfxGetMainWnd())
            PostMessage(main->GetSafeHwnd(), g_msgDownloadData, 9, 0);
    }
}

bool IsZipFile(const std::string& path)
{
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    uint8_t head[4]{};
    file.Read(head, sizeof head);
    return kx::ReadAt<uint32_t>(head, 0) == 0x04034B50u;
}

bool HasExtension(const std::string& path, const std::string& extension)
{
    std::string text = kx::ExtensionOf(path);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return kx::CompareNoCase(text, extension) == 0;
}

int UnzipFile(const std::string& archive, const std::string& destination)
{
    if (archive.empty() || destination.empty() || !kx::FileExists(archive) || !kx::DirectoryExists(destination))
        return 0;
    return GetZipDll()->UnZip(archive.c_str(), destination.c_str());
}

int UnzipPackage(const std::string& zipPath, std::vector<std::string>& list)
{
    ReleaseZipLibrary();
    char pattern[] = "/tmp/quillon_packageXXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return static_cast<int>(list.size());
    PackageFolder() = kx::WithTrailingSeparator(kx::FromNativePath(made));
    if (UnzipFile(zipPath, PackageFolder())) {
        CFileFind find;
        for (BOOL more = find.FindFile((PackageFolder() + "*").c_str()); more;) {
            more = find.FindNextFile();
            if (!find.IsDirectory() && !find.IsDots())
                list.push_back(find.GetFilePath());
        }
    }
    return static_cast<int>(list.size());
}

CDayRecordReader* ClassifyPackage(CLocalDataFile& session, const std::string& path, int& kind,
                                  std::vector<std::string>* list)
{
    kind = kDayKLine;
    const std::string extension = kx::ExtensionOf(path);
    if (!extension.empty()) {
        const bool zip = kx::CompareNoCase(extension, "zip") == 0 || IsZipFile(path);
        if (list) {
            if (zip)
                UnzipPackage(path, *list);
            else
                list->push_back(path);
            return nullptr;
        }
        if (kx::CompareNoCase(extension, "dad") == 0 || kx::CompareNoCase(extension, "qix") == 0)
            return g_exchangeReaders ? g_exchangeReaders(extension) : nullptr;
        if (!zip)
            kind |= 0x6000;
        return nullptr;
    }
    if (!list) {
        kind |= 0x2000;
        return &session;
    }
    const std::string folder = kx::WithTrailingSeparator(path);
    if (folder.size() >= 5 && kx::CompareNoCase(folder.substr(folder.size() - 5, 4), "DATA") == 0) {
        list->push_back(folder + "shase\\DAY\\");
        list->push_back(folder + "sznse\\DAY\\");
    } else {
        list->push_back(folder);
    }
    return nullptr;
}

void ReleaseZipLibrary()
{
    if (!PackageFolder().empty())
        kx::RemoveFolderTree(PackageFolder());
    PackageFolder().clear();
}
