#include "InfoRecords.h"

#include "CommletInterface.h"
#include "InfoPath.h"
#include "RunLog.h"
#include "TextTools.h"

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>
#include <kxplat/WidgetWindow.h>

#include <cstring>

namespace {

constexpr size_t kGroupTitleLimit = 62;
constexpr UINT kSharedReadWrite = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary;

bool IsStopped(InfoStopFlag stopFlag) { return stopFlag && (*stopFlag == 3 || *stopFlag == 4); }

bool HasVendorMagic(const uint8_t* data, int64_t length)
{
    struct Magic {
        const char* text;
        size_t size;
    };
    for (const Magic& magic : {Magic{"kxinfo", 6}, Magic{"TESSELON", 8}, Magic{"NewsSend", 8}})
        if (length >= static_cast<int64_t>(magic.size) && std::memcmp(data, magic.text, magic.size) == 0)
            return true;
    return false;
}

template <typename Keep>
int FilterRecords(const InfoRecord* records, int32_t count, std::vector<const InfoRecord*>& out,
                  InfoStopFlag stopFlag, Keep keep)
{
    out.clear();
    for (int32_t i = 0; i < count && !(stopFlag && *stopFlag == 3); ++i)
        if (keep(records[i]))
            out.push_back(&records[i]);
    return static_cast<int>(out.size());
}

bool SameRecord(const InfoRecord& a, const InfoRecord& b)
{
    return kx::EqualsNoCase(a.Title(), b.Title()) && a.Date() == b.Date() && a.SecondKey() == b.SecondKey();
}

void SearchOneFile(const std::string& path, const std::vector<std::string>& keywords, int32_t from, int32_t to,
                   const std::string& keyName, const std::string& vendor, const std::string& iniFile,
                   const std::string& resultPath, HWND statusWindow, InfoStopFlag stopFlag)
{
    if (statusWindow)
        SetWindowText(statusWindow, path.c_str());
    std::string bytes;
    if (!kx::ReadWholeFile(path, bytes) || bytes.empty())
        return;
    int32_t count = 0;
    const InfoRecord* records = LocateInfoRecords(bytes.data(), static_cast<int64_t>(bytes.size()), count);
    if (!records)
        return;
    std::vector<const InfoRecord*> hits;
    if (!keywords.empty())
        FilterInfoRecordsByKeywords(records, count, hits, keywords, stopFlag);
    else
        FilterInfoRecordsByDate(records, count, hits, from, to, stopFlag);
    for (const InfoRecord* hit : hits)
        AppendInfoRecordToFile(hit, nullptr, kSpecialKeyFormat, keyName, vendor, iniFile, resultPath);
}

}  // namespace

int32_t InfoRecord::Int32At(size_t at) const { return kx::ReadAt<int32_t>(bytes, at); }

uint16_t InfoRecord::ConnectionKind() const { return kx::ReadAt<uint16_t>(bytes, 254); }

std::string InfoRecord::Title() const
{
    const char* text = reinterpret_cast<const char*>(bytes + 11);
    return std::string(text, strnlen(text, 64));
}

std::string InfoRecord::FileName() const
{
    const char* text = reinterpret_cast<const char*>(bytes + 75);
    return std::string(text, strnlen(text, 80));
}

void InfoRecord::SetInt32(size_t at, int32_t value) { kx::WriteAt(bytes, at, value); }
void InfoRecord::SetUInt16(size_t at, uint16_t value) { kx::WriteAt(bytes, at, value); }

const InfoRecord* LocateInfoRecords(const void* data, int64_t length, int32_t& outCount)
{
    outCount = 0;
    if (!data || length <= 0)
        return nullptr;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const int64_t rest = length % static_cast<int64_t>(kInfoRecordSize);
    size_t start;
    if (rest == static_cast<int64_t>(kInfoIndexHead))
        start = kInfoIndexHead;
    else if (rest == 0 && !HasVendorMagic(bytes, length))
        start = 0;
    else
        return nullptr;
    outCount = static_cast<int32_t>((length - static_cast<int64_t>(start)) / static_cast<int64_t>(kInfoRecordSize));
    return reinterpret_cast<const InfoRecord*>(bytes + start);
}

bool OnInfoPathAnswer(int kind, const CommNotify* notify, InfoRecordList* records, InfoIndexList* groups,
                      const void* flag)
{
    if ((!records && !groups && !flag) || !notify || notify->event != 4 || !notify->data)
        return false;
    const auto* answer = static_cast<const uint8_t*>(notify->data);
    const int64_t length = notify->totalLength;
    if (length < 420)
        return false;
    uint16_t type;
    std::memcpy(&type, answer, sizeof type);
    if (type != 0x0501 && type != 0x0502)
        return false;
    const char* keyText = reinterpret_cast<const char*>(answer + 32);
    const InfoKey key = ParseInfoPath(std::string_view(keyText, strnlen(keyText, 128)));
    const char* wanted = GetInfoKindKeyFormat(kind);
    if (key.format.empty() || !wanted || !kx::EqualsNoCase(key.format, wanted))
        return false;
    int32_t dataLength;
    std::memcpy(&dataLength, answer + 416, sizeof dataLength);
    if (dataLength < 0 || dataLength > length - 420)
        return false;
    int32_t count = 0;
    const InfoRecord* found = LocateInfoRecords(answer + 420, dataLength, count);
    if (!found)
        return false;
    if (records) {
        records->clear();
        for (int32_t i = 0; i < count; ++i)
            records->push_back(std::make_unique<InfoRecord>(found[i]));
    }
    if (groups) {
        InfoDateGroup* current = nullptr;
        for (int32_t i = 0; i < count; ++i) {
            InfoRecord copy = found[i];
            if (copy.Date() == 0)
                continue;
            const size_t cut = kx::TruncatedLength(copy.Title(), kGroupTitleLimit);
            std::memset(copy.TitleField() + cut, 0, 64 - cut);
            if (!current || current->date != copy.Date()) {
                groups->push_back({copy.Date(), {}});
                current = &groups->back();
            }
            current->records.push_back(copy);
        }
    }
    return true;
}

int FilterInfoRecordsByDate(const InfoRecord* records, int32_t count, std::vector<const InfoRecord*>& out,
                            int32_t from, int32_t to, InfoStopFlag stopFlag)
{
    if (!records || count <= 0 || (from == 0 && to == 0))
        return 0;
    return FilterRecords(records, count, out, stopFlag,
                         [&](const InfoRecord& r) { return r.Date() >= from && r.Date() <= to; });
}

int FilterInfoRecordsByKeywords(const InfoRecord* records, int32_t count, std::vector<const InfoRecord*>& out,
                                const std::vector<std::string>& keywords, InfoStopFlag stopFlag)
{
    if (!records || count <= 0 || keywords.empty())
        return 0;
    return FilterRecords(records, count, out, stopFlag, [&](const InfoRecord& r) {
        const std::string title = r.Title();
        // An empty piece (blanks between two "+") is in every title.
        for (const std::string& keyword : keywords)
            if (FindText(title, keyword) == std::string::npos)
                return false;
        return true;
    });
}

std::vector<InfoMarkRecord> LoadRecordFile520(const std::string& path)
{
    std::vector<InfoMarkRecord> records;
    if (path.empty())
        return records;
    CFile file;
    if (!file.Open(path.c_str(), kSharedReadWrite))
        return records;
    const ULONGLONG length = file.GetLength();
    if (length == 0) {
        file.Close();
        kx::DeleteFilePath(path);
        return records;
    }
    if (length % kInfoMarkRecordSize != 0)
        return records;
    records.resize(length / kInfoMarkRecordSize);
    const UINT bytes = static_cast<UINT>(records.size() * kInfoMarkRecordSize);
    if (file.Read(records.data(), bytes) != bytes)
        records.clear();
    return records;
}

bool IsInfoRecordInFile(const InfoRecord& record, const std::string& path)
{
    CFile file;
    if (path.empty() || !file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    InfoMarkRecord mark;
    while (file.Read(&mark, sizeof mark) == sizeof mark)
        if (SameRecord(mark.record, record))
            return true;
    return false;
}

bool AppendInfoRecordToFile(const InfoRecord* record, const StockCode* code, const std::string& format,
                            const std::string& keyName, const std::string& vendor, const std::string& iniFile,
                            const std::string& path)
{
    if (!record || path.empty() || IsInfoRecordInFile(*record, path))
        return false;
    CFile file;
    if (!file.Open(path.c_str(), kSharedReadWrite | CFile::modeCreate | CFile::modeNoTruncate))
        return false;
    InfoMarkRecord mark{};
    mark.record = *record;
    if (code)
        mark.code = *code;
    kx::CopyTruncated(mark.key, sizeof mark.key, JoinInfoKey(format, keyName, vendor, iniFile));
    file.SeekToEnd();
    return file.Write(&mark, sizeof mark);
}

bool ClearOrRemoveFile(const std::string& path, bool remove)
{
    if (path.empty())
        return false;
    if (remove) {
        if (kx::DeleteFilePath(path))
            return true;
        ReportError("KxTools", "InfoRecords", 902, path + "Cann't Remove!");
        return false;
    }
    CFile file;
    if (!file.Open(path.c_str(), kSharedReadWrite))
        return false;
    return file.SetLength(0);
}

int LoadLineSet(const char* text, int32_t length, std::map<std::string, int32_t>* set)
{
    if (!text || !set || length <= 0)
        return 0;
    set->clear();
    std::vector<std::string> lines;
    SplitString(std::string_view(text, strnlen(text, static_cast<size_t>(length))), "\r\n", lines);
    for (const std::string& line : lines)
        set->emplace(line, 0);
    return 130;
}

void SearchInfoFiles(const std::string& folder, const std::vector<std::string>& keywords, int32_t from, int32_t to,
                     const std::string& keyName, const std::string& vendor, const std::string& iniFile,
                     const std::string& resultPath, const std::string& extension, HWND statusWindow,
                     InfoStopFlag stopFlag)
{
    if (IsStopped(stopFlag) || (keywords.empty() && from == 0 && to == 0) || !kx::DirectoryExists(folder))
        return;
    std::string root = folder;
    for (char& c : root)
        if (c == '/')
            c = '\\';
    if (root.back() != '\\')
        root += '\\';
    CFileFind find;
    for (BOOL more = find.FindFile((root + "*.*").c_str()); more && !IsStopped(stopFlag);) {
        more = find.FindNextFile();
        if (find.IsDots())
            continue;
        const std::string path = find.GetFilePath();
        if (find.IsDirectory()) {
            SearchInfoFiles(path, keywords, from, to, keyName, vendor, iniFile, resultPath, extension, statusWindow,
                            stopFlag);
            continue;
        }
        const std::string name = find.GetFileName();
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && kx::EqualsNoCase(name.substr(dot + 1), extension))
            SearchOneFile(path, keywords, from, to, keyName, vendor, iniFile, resultPath, statusWindow, stopFlag);
    }
}
