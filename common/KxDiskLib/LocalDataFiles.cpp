/*
 * Turns a security code, data type and period into a file path below the after-close root, and
 * reads those files for charts and data requests. InstallLocalStore is the starting point: it
 * resolves the roots, registers the answer builders and fills hooks that are still empty. A K-line
 * request then runs through BuildKLineAnswer, ReadLocalHistory, GetLocalDataPath and
 * ReadLocalDataFile, which copies the records into a buffer of the calling thread. The builders
 * return an empty vector when there is nothing to send. Roots and hooks are shared by the whole
 * process, the result buffers are not.
 */
#include "LocalDataFiles.h"

#include "DataJobRunner.h"
#include "HistoryFiles.h"
#include "InfoFiles.h"
#include "KxDiskWriteData.h"
#include "LocalDataFile.h"
#include "LocalDataRequest.h"
#include "SnapshotFile.h"

#include <ApplicationProfile.h>
#include <ExRights.h>
#include <FinanceData.h>
#include <MarketHelpers.h>
#include <RunLog.h>
#include <ServerSettings.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <bit>
#include <cstring>
#include <mutex>

namespace {

// Read at the moment of use, so a hook set later takes effect at the next call. SetLocalStoreHooks
// replaces the struct whole, so a partial change has to start from a copy of the current one.
LocalStoreHooks g_hooks;

// Both paths end in a separator once filled, because the path functions append names to them
// directly.
struct DataRoots {
    std::string afterClose;
    std::string intraday;
};

// Filled by InitLocalDataRoots; GetAfterCloseRoot and GetIntradayRoot run that first, so outside
// of it the roots are read through those two.
DataRoots& Roots()
{
    static DataRoots roots;
    return roots;
}

constexpr const char* kRootsSection = "数据读取路径";

// A root from the application profile: empty values are written back as
// empty entries and give the default; others end in "\".
std::string ReadRoot(const char* key, const std::string& fallback)
{
    ApplicationProfile* profile = GetApplicationProfile();
    std::string value = profile ? profile->GetProfileString(kRootsSection, key, "") : std::string();
    if (value.empty()) {
        WritePrivateProfileString(kRootsSection, key, "", GetApplicationProfilePath().c_str());
        return fallback;
    }
    return kx::WithTrailingSeparator(value);
}

// How a data type shapes its path. With withCode false the path ends at the folder and names no
// file.
struct PathPart {
    const char* folder;
    const char* extension;
    bool withCode;
};

// The period counts days per bar; one without a folder of its own, such as 0 or 1, falls to the
// daily files.
PathPart DayPart(int period)
{
    switch (period) {
    case 7: return {"week\\", ".week", true};
    case 30: return {"month\\", ".month", true};
    case 90: return {"season\\", ".season", true};
    case 360: return {"year\\", ".year", true};
    default: return {"day\\", ".day", true};
    }
}

// The period counts five-minute units: 3 is 3 x 5 = 15 minutes and 24 is 120. Other values fall to
// the min folder.
PathPart MinutePart(int period)
{
    switch (period) {
    case 3: return {"min15\\", ".15", true};
    case 6: return {"min30\\", ".30", true};
    case 12: return {"min60\\", ".60", true};
    case 24: return {"min120\\", ".120", true};
    default: return {"min\\", ".nmn", true};
    }
}

PathPart PartOf(uint16_t dataType, const int16_t* period)
{
    // Without a period the K-line types resolve to their default folders, day and min.
    const int p = period ? *period : 0;
    switch (dataType) {
    case kDayKLine: return DayPart(p);
    case kMinuteKLine: return MinutePart(p);
    case kOneMinuteKLine: return {"min1\\", ".nmn", true};
    case kRankingData:
    case kMassData: return {"OTHER\\", "", false};
    case kHistoryMinute:
    case kHistoryMinute2: return {"tend\\", ".ten", true};
    case kTickData: return {"TICK\\", ".tik", true};
    case kOrderBookData: return {"tend\\", ".bso", true};
    case kFinanceData: return {"FINANCE\\", ".fin", true};
    case kBaseInfo: return {"BASE\\", ".txt", true};
    default: return {"", "", true};
    }
}

// Files that sit in the after-close root under a fixed name.
const char* FixedFileOf(uint16_t dataType)
{
    switch (dataType) {
    case kNoticeData: return "notice.txt";
    case 0x0B01: return "shNew.txt";
    case 0x0B02: return "szNew.txt";
    case 0x0B03: return "kxNew.txt";
    case 0x0B04: return "qsNew.txt";
    case 0x0B06: return "qtNew.txt";
    default: return nullptr;
    }
}

std::string CodeTextForPath(const StockCode& code, int mode)
{
    const std::string text = code.GetCodeString();
    // Mode 1 shortens a Shenzhen code to the four characters after the first two, so 000001
    // becomes 0001. The mask leaves bits 4 to 7 of the market type out of the comparison.
    if (mode == 1 && (code.marketType & 0xFF0F) == MarketType::Shenzhen)
        return text.size() > 2 ? text.substr(2, 4) : std::string();
    return text;
}

std::string TrimTrailingWhite(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return text;
}

// The code under which a security's history is filed.
StockCode HistoryCodeOf(const StockCode& code)
{
    // The hook writes into a copy, so a conversion that returns anything but 1 leaves the code as
    // it came.
    StockCode converted = code;
    if (g_hooks.convertFuturesCode && g_hooks.convertFuturesCode(&code, &converted) == 1)
        return converted;
    return code;
}

// The records of a K-line file, or none when the file is missing or not a
// whole number of records.
std::vector<DayRecord> ReadKLineFile(const std::string& path)
{
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes) || bytes.empty() || bytes.size() % sizeof(DayRecord) != 0)
        return {};
    std::vector<DayRecord> records(bytes.size() / sizeof(DayRecord));
    std::memcpy(records.data(), bytes.data(), bytes.size());
    return records;
}

// Both tests are needed: a count of 0 passes CheckRequestSize, so the length itself must reach 20
// + 20 = 40 bytes before the body may be copied out.
bool CarriesHistoryBody(const uint8_t* request, size_t length)
{
    return length >= kHistoryBodyAt + sizeof(HistoryBody) &&
           CheckRequestSize(request, static_cast<int32_t>(length), sizeof(HistoryBody), 0);
}


}  // namespace

void SetLocalStoreHooks(const LocalStoreHooks& hooks) { g_hooks = hooks; }

const LocalStoreHooks& GetLocalStoreHooks() { return g_hooks; }

std::string FormatMarketName(uint16_t marketType)
{
    // Types that differ only in the low four bits share a name; without a hook, a type 0x5203
    // outside the two stock markets becomes 5200. The result serves as a folder name, so a
    // different hook changes where existing files are looked for.
    const uint16_t type = marketType & 0xFFF0;
    if (g_hooks.formatMarketName)
        return g_hooks.formatMarketName(type);
    if (type == MarketType::Shanghai)
        return "国内股票-上证证券";
    if (type == MarketType::Shenzhen)
        return "国内股票-深证证券";
    return kx::Format("%04X", type);
}

void InitLocalDataRoots()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string& program = GetAppPath();
        // The roots are used through this reference because GetAfterCloseRoot would enter the same
        // call_once from within itself.
        DataRoots& roots = Roots();
        roots.afterClose = ReadRoot("盘后数据", program + "data\\");
        roots.intraday = ReadRoot("盘中数据", program + "LOND\\dat\\");
        for (const std::string& folder : {roots.afterClose + "qsinfo\\", roots.afterClose + "OTHER\\", roots.intraday})
            EnsureDirectory(folder, true);

        ApplicationProfile* profile = GetApplicationProfile();
        std::string info = profile ? profile->GetProfileString(kRootsSection, "当前缺省资讯数据路径", "") : "";
        if (info.empty())
            info = "wsat";
        const std::string infoRoot = GetSysPath(SysPathInfoData) + info + "\\";
        for (const char* sub : {"SHASE\\", "SHASE\\INFO2\\", "SHASE\\INFO1\\", "SHASE\\F10\\", "SZNSE\\",
                                "SZNSE\\INFO2\\", "SZNSE\\INFO1\\", "SZNSE\\F10\\", "spec\\"})
            EnsureDirectory(infoRoot + sub, true);
    });
}

const std::string& GetAfterCloseRoot()
{
    InitLocalDataRoots();
    return Roots().afterClose;
}

const std::string& GetIntradayRoot()
{
    InitLocalDataRoots();
    return Roots().intraday;
}

// A fixed file lies directly in the after-close root, whatever the code. A K-line type with a base
// folder, outside mode 2, gives base plus code with no folder or extension added. Otherwise the
// path is built from base or market folder, type folder, code and extension: code 600000 with the
// day type, period 7 and no base gives the market folder plus week\600000.week. A given base gets
// the type folder in mode 2 only.
std::string GetLocalDataPath(const StockCode* code, uint16_t dataType, int mode, const std::string& baseFolder,
                             const int16_t* period)
{
    if (const char* fixed = FixedFileOf(dataType))
        return GetAfterCloseRoot() + fixed;
    // A code comes from a request or an answer: one that could leave the
    // folder gives no path.
    const std::string codeText = code ? CodeTextForPath(*code, mode) : std::string();
    // OpenLocalDataFile and WriteLocalDataFile both refuse the empty path returned here.
    if (!codeText.empty() && !IsSafeFileName(codeText))
        return {};
    const PathPart part = PartOf(dataType, period);
    const bool klineType = dataType == kDayKLine || dataType == kMinuteKLine;
    // The base folder must bring its own trailing separator, since the code is appended directly.
    if (klineType && mode != 2 && !baseFolder.empty())
        return TrimTrailingWhite(baseFolder + codeText);

    std::string path = baseFolder;
    if (path.empty() && code)
        path = kx::Format("%s%s\\", GetAfterCloseRoot().c_str(), FormatMarketName(code->marketType).c_str());
    if (!path.empty() && (mode == 2 || baseFolder.empty()) && *part.folder) {
        path += part.folder;
        // The folder is created even when the caller wants the path only for reading.
        EnsureDirectory(path, true);
    }
    if (part.withCode)
        path += codeText;
    // Trimming comes before the extension, so that blanks at the end of a code do not end up
    // inside the file name.
    return TrimTrailingWhite(path) + part.extension;
}

std::string GetRankingFilePath(uint16_t marketType, int rankingNumber)
{
    // The folder name ignores the low four bits of the type while the file name keeps them: type
    // 0x1101 with ranking 3 ends in 1101.GEN3. Trailing blanks and separators go because the
    // format below adds its own.
    std::string folder = GetAfterCloseRoot() + FormatMarketName(marketType);
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    return kx::Format("%s\\OTHER\\%X.GEN%d", folder.c_str(), marketType, rankingNumber);
}

int64_t GetLocalFileSize(const std::string& path)
{
    // A missing file and an empty one both count as 0.
    CFileStatus status;
    return CFile::GetStatus(path.c_str(), status) ? static_cast<int64_t>(status.m_size) : 0;
}

std::unique_ptr<CFile> OpenLocalDataFile(const std::string& path, bool existing)
{
    auto file = std::make_unique<CFile>();
    const UINT flags = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;
    if (path.empty() || !file->Open(path.c_str(), existing ? flags : flags | CFile::modeCreate))
        return nullptr;
    return file;
}

bool WriteLocalDataFile(const std::string& path, const void* data, size_t size)
{
    if (path.empty())
        return false;
    EnsureDirectory(kx::FolderOf(path), true);
    return kx::ReplaceFileAtomically(path, std::string_view(static_cast<const char*>(data), size));
}

// ---- History reader ----------------------------------------------------

namespace {

// One result buffer for modes 0 and 2 and one for mode 1, per thread: the
// calculation threads and the GUI thread never share them.
DataBuffer& ResultBuffer(int mode)
{
    thread_local DataBuffer recent;
    thread_local DataBuffer whole;
    return mode == HistoryWhole ? whole : recent;
}

}  // namespace

const DataBuffer* ReadLocalDataFile(const DayRecord* records, int count, const HistoryBody& body, int mode,
                                    int exRightsMode)
{
    if (mode != HistoryRecent && mode != HistoryWhole && mode != HistoryWholeNoSkip)
        return nullptr;
    DataBuffer& buffer = ResultBuffer(mode);
    // The records and count are tested before the buffer is touched, so a call refused for lack of
    // records leaves the thread's previous result in place.
    if (!records || count <= 0 || !buffer.AllocRecords(count))
        return nullptr;
    auto* out = reinterpret_cast<DayRecord*>(buffer.Data());
    std::memcpy(out, records, sizeof(DayRecord) * static_cast<size_t>(count));
    // The adjustment works on the copy, so the caller's records stay raw. It applies to the day
    // type with whatever period, week and month included, and not to minute records.
    if (exRightsMode != 0 && body.dataType == kDayKLine && g_hooks.applyExRights)
        g_hooks.applyExRights(out, count, &body.code, exRightsMode);
    return &buffer;
}

const DataBuffer* ReadLocalHistory(const uint8_t* request, size_t length, const HistoryBody& body, int mode,
                                   int exRightsMode)
{
    // The request is used only for its size check; period, skip, wanted, type and code come from
    // body, which the caller must have filled.
    if (!request || length < kHistoryBodyAt || !CheckRequestSize(request, static_cast<int32_t>(length), 20, 0))
        return nullptr;
    // Mode 2 refuses a skip, whereas mode 1 ignores it; neither of them looks at wanted.
    if (mode == HistoryWholeNoSkip && body.skip != 0)
        return nullptr;
    // The converted code only selects the file; the ex-rights hook still gets the code in body.
    const StockCode code = HistoryCodeOf(body.code);
    const std::vector<DayRecord> all =
        ReadKLineFile(GetLocalDataPath(&code, body.dataType, 0, {}, &body.period));
    const size_t n = all.size();
    if (n == 0)
        return nullptr;
    // With skip below n, the unsigned n - skip further down cannot wrap and leaves at least one
    // record.
    if (mode != HistoryWhole && body.skip >= n)
        return nullptr;

    size_t first = 0, count = n;
    if (mode == HistoryRecent) {
        // The newest records lie at the end of the file. With n = 500, skip = 10 and wanted = 100,
        // w is 110 and records 390 to 489 are taken. With n = 50 the window would start before the
        // file, so the first 50 - 10 = 40 records are taken. Adding in size_t keeps the two 16-bit
        // values from overflowing.
        const size_t w = static_cast<size_t>(body.skip) + body.wanted;
        count = w > n ? n - body.skip : body.wanted;
        first = w > n ? 0 : n - w;
    }
    // Reached in mode 0 when wanted is 0.
    if (count == 0)
        return nullptr;
    return ReadLocalDataFile(all.data() + first, static_cast<int>(count), body, mode, exRightsMode);
}

const DataBuffer* RequestHistoryData(const StockCode& code)
{
    uint8_t request[kHistoryBodyAt + sizeof(HistoryBody)]{};
    // A count of 3 declares 3 x 8 = 24 bytes, enough for the 20 that ReadLocalHistory demands; 2
    // would declare 16 and be refused.
    const int16_t count = 3;
    std::memcpy(request + 16, &count, sizeof count);
    HistoryBody body{};
    body.period = 1;
    body.dataType = kDayKLine;
    body.code = code;
    std::memcpy(request + kHistoryBodyAt, &body, sizeof body);
    // Mode 1 returns the whole daily file, so skip and wanted can stay 0 in the body.
    return ReadLocalHistory(request, sizeof request, body, HistoryWhole, 0);
}

void ScaleDayVolumes(DayRecord* records, int count, double divisor)
{
    // Scales in place and drops the fraction: a volume of 1250 with divisor 100 becomes 12. A
    // second call scales the same records again.
    for (int i = 0; records && i < count; ++i)
        records[i].volume = static_cast<uint32_t>(records[i].volume * (1.0 / divisor));
}

// ---- Answers -----------------------------------------------------------

std::vector<uint8_t> BuildKLineAnswer(const uint8_t* request, size_t length)
{
    if (!CarriesHistoryBody(request, length))
        return {};
    HistoryBody body;
    std::memcpy(&body, request + kHistoryBodyAt, sizeof body);
    // Here wanted is only a yes or no: a nonzero value gets the whole file. A request with a skip
    // gets nothing, since one without it already yields all the records.
    if (body.wanted == 0 || body.skip != 0)
        return {};
    // With this option bit set, only periods accepted by IsLocalPeriod are answered; without it
    // the period is not tested.
    if ((GetLoginOptionWord() & 0x2000) && !IsLocalPeriod(body.period))
        return {};
    const DataBuffer* records = ReadLocalHistory(request, length, body, HistoryWholeNoSkip, 0);
    if (!records || records->IsEmpty())
        return {};
    const auto* day = reinterpret_cast<const DayRecord*>(records->Data());
    const int32_t n = records->Size();
    // A 20-byte head is followed by 32 bytes per record, so 3 records take 116 bytes. The copy
    // goes record by record because only the first 32 bytes of each DayRecord are sent.
    std::vector<uint8_t> answer(20 + kKLineAnswerRecord * n);
    std::memcpy(answer.data(), request, sizeof(PacketHeader));
    // Must follow the header copy, which would otherwise put the request's own type back.
    kx::WriteAt<uint16_t>(answer, 0, 0x0402);
    kx::WriteAt<int32_t>(answer, 16, n);
    for (int32_t i = 0; i < n; ++i)
        std::memcpy(answer.data() + 20 + kKLineAnswerRecord * i, &day[i], kKLineAnswerRecord);
    return answer;
}

std::vector<uint8_t> BuildFinanceAnswer(const uint8_t* request, size_t length)
{
    if (!request || length < sizeof(PacketHeader) || kx::ReadAt<uint16_t>(request, 0) != kFinanceData)
        return {};
    const StockCode code = kx::ReadAt<StockCode>(request, 8);
    std::string bytes;
    if (!kx::ReadWholeFile(GetLocalDataPath(&code, kFinanceData, 0, {}, nullptr), bytes))
        return {};
    // A trailing partial record is dropped: 400 bytes hold 2 records and give an answer of 20 +
    // 320 = 340 bytes. A file below 160 bytes gets no answer.
    const int16_t n = static_cast<int16_t>(bytes.size() / kFinanceRecord);
    if (n <= 0)
        return {};
    std::vector<uint8_t> answer(20 + kFinanceRecord * n);
    std::memcpy(answer.data(), request, sizeof(PacketHeader));
    kx::WriteAt<int16_t>(answer, 16, n);
    std::memcpy(answer.data() + 20, bytes.data(), kFinanceRecord * n);
    return answer;
}

std::vector<uint8_t> BuildRankingFileAnswer(const uint8_t* request, size_t length)
{
    if (!request || length < 28)
        return {};
    const int16_t count = kx::ReadAt<int16_t>(request, 16);
    // The count must cover the 8 bytes of fields at +20 to +27, either as one or more 8-byte codes
    // or as a negative byte length of at least 8. Zero is refused here, although CheckRequestSize
    // lets it pass.
    if (!(count >= 1 || count < -7) || kx::ReadAt<int16_t>(request, 22) <= 0 || kx::ReadAt<int16_t>(request, 24) == 0)
        return {};
    const uint16_t market = kx::ReadAt<uint16_t>(request, 20);
    const std::string path = GetRankingFilePath(market, kx::ReadAt<int16_t>(request, 26));

    constexpr const char* kModule = "KxDiskLib";
    constexpr const char* kSource = "KxDisk";
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        ReportError(kModule, kSource, 2853, kx::Format("打开81文件:%s失败", path.c_str()));
        return {};
    }
    const ULONGLONG size = file.GetLength();
    if (size == 0) {
        ReportError(kModule, kSource, 2861, kx::Format("81文件长度<=于0:%s失败", path.c_str()));
        return {};
    }
    // A 24-byte head with 16 bytes per record leaves remainder 8, as in 24 + 10 x 16 = 184. The
    // upper limit keeps the size within the UINT that Read takes.
    if (size % kRankingRecord != 8 || size > (1u << 30)) {
        ReportError(kModule, kSource, 2877, kx::Format("81文件长度不合法:%s失败", path.c_str()));
        return {};
    }
    std::vector<uint8_t> answer(size);
    if (file.Read(answer.data(), static_cast<UINT>(size)) != size) {
        ReportError(kModule, kSource, 2892, kx::Format("读入81文件:%s失败", path.c_str()));
        return {};
    }
    // The file already has the layout of an answer, so only its header gives way to that of the
    // request.
    std::memcpy(answer.data(), request, sizeof(PacketHeader));
    return answer;
}

void RegisterLocalFileAnswerers()
{
    InstallLocalAnswerer(0x0402, &AnswerWithBuilt<BuildKLineAnswer>);
    InstallLocalAnswerer(kFinanceData, &AnswerWithBuilt<BuildFinanceAnswer>);
    InstallLocalAnswerer(kRankingData, &AnswerWithBuilt<BuildRankingFileAnswer>);
}

void InstallLocalAnswerer(uint16_t type, LocalAnswerer answerer)
{
    // A later call for the same type changes nothing, whereas SetLocalAnswerer on its own replaces
    // the answerer.
    if (!FindLocalAnswerer(type))
        SetLocalAnswerer(type, answerer);
}

namespace {

// A finance value as the snapshot answers want it: 0 when invalid.
double ValidOrZero(double value) { return value == kMissingFinanceValue ? 0 : value; }

void InstallTableHooks()
{
    // Starts from the current hooks and fills only empty ones, so those set before the store is
    // installed survive. The futures and market-name hooks get no default here; their absence is
    // handled where they are called.
    LocalStoreHooks hooks = GetLocalStoreHooks();
    if (!hooks.applyExRights)
        hooks.applyExRights = &ApplyExRights;
    if (!hooks.stockInfoPercent)
        hooks.stockInfoPercent = [](const StockCode* code) {
            return ValidOrZero(GetStockInfoPercent(GetFinanceData(code), code));
        };
    if (!hooks.financeField)
        hooks.financeField = [](const StockCode* code, int column) {
            return ValidOrZero(GetFinanceField(GetFinanceData(code), column));
        };
    SetLocalStoreHooks(hooks);
}

}  // namespace

void InstallLocalStore()
{
    static std::once_flag once;
    // A second thread arriving during the first call waits until the block is done, so it does not
    // go on with only part of the answerers registered.
    std::call_once(once, [] {
        InitLocalDataRoots();
        RegisterLocalFileAnswerers();
        RegisterSnapshotAnswerers();
        RegisterHistoryAnswerers();
        if (!GetLocalStoreWriter())
            SetLocalStoreWriter(&SaveAnswerToStore);
        InstallTableHooks();
        InstallInformationStore();
        InstallDataJobHooks();
    });
}
