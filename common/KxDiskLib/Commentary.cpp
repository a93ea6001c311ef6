/*
 * Stores pushed commentary on disk. SaveCommentaryPush resolves the source id to a name and login
 * kind, ParseCommentaryPush cuts the bytes into records, and SaveCommentaryRecord writes a
 * record's text file where it needs one and then adds a fixed-size entry to the source's index.
 * The index covers one day, since an entry with another date empties it first. Failures to open or
 * write a file are reported, not returned to the caller.
 */
#include "Commentary.h"

#include <InfoPath.h>
#include <InfoRecords.h>
#include <RunLog.h>
#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/ByteAccess.h>
#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>

namespace {

// The order matters: when an id occurs in several sections, LookupCommentarySource takes the first
// one listed here.
constexpr int kCommentaryKinds[] = {263, 264, 265, 258, 267, 266};
// The push head has the source id at byte 16 and the record count at 18. Each record head has the
// date at 0, item at 4, title at 8, kind at 72 and text length at 74; the text starts at 76.
constexpr size_t kPushHead = 20;
constexpr size_t kRecordHead = 76;

std::string ServerSettingFile() { return GetSysPath(SysPathSetting) + "serversetting.ini"; }

std::string FirstPart(const std::string& value)
{
    // Only the part before the first semicolon is the name, so "A;b;c" gives "A".
    std::vector<std::string> parts;
    SplitString(value, ";", parts);
    return TrimBlanks(parts.front());
}

void ReportFileError(const CFile& file)
{
    const CFileException& error = file.GetFileError();
    ReportError("KxDiskLib", "KxDiskWriteData", 3193,
                FormatFileError(file.GetFilePath(), error.m_cause, error.m_lOsError));
}

InfoMarkRecord MakeMark(const CommentaryRecord& record, const std::string& name, int kind)
{
    // Zeroed first, as the copies below add no terminator. A title of 64 bytes or more fills its
    // field completely, so readers must limit the length they scan.
    InfoMarkRecord mark{};
    InfoRecord& info = mark.record;
    info.SetInt32(3, record.date);
    info.SetInt32(7, record.item);
    info.bytes[1] = record.kind;
    // An unknown source has kind -1, which is stored as 65535.
    info.SetUInt16(254, static_cast<uint16_t>(kind));
    if (record.kind == 1) {
        std::memcpy(info.TitleField(), record.title.data(), std::min<size_t>(record.title.size(), 64));
        std::memcpy(info.FileField(), record.text.data(), std::min<size_t>(record.text.size(), 80));
    } else {
        // Without a title, up to 64 bytes of the text take its place. The file name joins date and
        // item: 20240105 and 12 give 2024010512.cnt.
        const std::string& title = record.title.empty() ? record.text : record.title;
        std::memcpy(info.TitleField(), title.data(), std::min<size_t>(title.size(), 64));
        kx::CopyTruncated(info.FileField(), 80, kx::Format("%d%d.cnt", record.date, record.item));
    }
    kx::CopyTruncated(mark.key, sizeof mark.key, JoinInfoKey(kF10KeyFormat, name, kCommentaryKeyName, ""));
    return mark;
}

// A record of a new day starts the index afresh.
void AddToIndex(const InfoMarkRecord& mark, const std::string& indexPath)
{
    // A record that is already listed gets no second entry when the same push arrives again.
    if (IsInfoRecordInFile(mark.record, indexPath))
        return;
    CFile index;
    if (!index.Open(indexPath.c_str(), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                           CFile::shareDenyNone | CFile::typeBinary)) {
        ReportFileError(index);
        return;
    }
    InfoMarkRecord first{};
    // Comparing the first entry is enough, because a change of date empties the file and so all
    // entries share one day. A new, empty index fails the full-size read and is left as it is.
    if (index.Read(&first, sizeof first) == sizeof first && first.record.Date() != mark.record.Date())
        index.SetLength(0);
    index.SeekToEnd();
    if (!index.Write(&mark, sizeof mark))
        ReportFileError(index);
}

}  // namespace

std::string LookupCommentarySource(int id, std::vector<std::string>* list, int& kind)
{
    kind = -1;
    const std::string file = ServerSettingFile();
    std::string found;
    if (list)
        list->clear();
    for (const int loginKind : kCommentaryKinds) {
        const std::string section = kx::Format("%s-%d", kCommentaryKeyName, loginKind);
        // With a list wanted, every section is read, even after the id has been found.
        if (list) {
            std::vector<std::string> values;
            ReadSectionValues(section.c_str(), values, file.c_str());
            for (const std::string& value : values)
                list->push_back(FirstPart(value));
        }
        if (found.empty()) {
            const std::string value =
                ReadProfileStringGrow(section.c_str(), std::to_string(id).c_str(), "", file.c_str());
            if (!value.empty()) {
                found = FirstPart(value);
                kind = loginKind;
            }
        }
    }
    return found;
}

void SaveCommentaryRecord(const CommentaryRecord& record, const std::string& sourceName, int kind)
{
    // A source that could not be resolved has an empty name and is filed under "none".
    const std::string name = ToSafeFileComponent(sourceName.empty() ? std::string("none") : sourceName);
    const std::string favorites = GetFavoritesPath(kCommentaryKeyName);
    const std::string folder = favorites + name + "\\";
    EnsureDirectory(folder, true);
    const InfoMarkRecord mark = MakeMark(record, name, kind);
    if (record.kind != 1) {
        // The file name is taken from the mark, so the index entry and the file on disk agree.
        // Kind 1 needs no file, since its text goes into the entry itself.
        const std::string textPath = folder + mark.record.FileName();
        CFile text;
        if (!text.Open(textPath.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary) ||
            !text.Write(record.text.data(), static_cast<UINT>(record.text.size())))
            ReportFileError(text);
    }
    AddToIndex(mark, favorites + name + ".fav");
}

std::vector<CommentaryRecord> ParseCommentaryPush(const uint8_t* answer, size_t length)
{
    std::vector<CommentaryRecord> records;
    if (!answer || length < kPushHead)
        return records;
    const int16_t count = kx::ReadAt<int16_t>(answer, 18);
    size_t at = kPushHead;
    for (int16_t i = 0; i < count && at + kRecordHead <= length; ++i) {
        const uint8_t* head = answer + at;
        const uint16_t textLength = kx::ReadAt<uint16_t>(head, 74);
        // The head and its text must both fit in the remaining bytes; textLength comes from the
        // push and is not relied on before this test.
        if (at + kRecordHead + textLength > length)
            break;
        CommentaryRecord record;
        record.date = kx::ReadAt<int32_t>(head, 0);
        record.item = kx::ReadAt<int32_t>(head, 4);
        record.title.assign(reinterpret_cast<const char*>(head + 8), strnlen(reinterpret_cast<const char*>(head + 8), 64));
        record.kind = head[72];
        record.text.assign(reinterpret_cast<const char*>(head + kRecordHead), textLength);
        records.push_back(std::move(record));
        // An empty text still takes up one byte: the next record starts 77 bytes on, while a text
        // of 10 bytes moves it on by 86.
        at += kRecordHead + (textLength == 0 ? 1 : textLength);
    }
    return records;
}

void SaveCommentaryPush(const uint8_t* answer, size_t length)
{
    // Tested here as well as in ParseCommentaryPush, because the source id at byte 16 is read
    // before parsing starts.
    if (!answer || length < kPushHead)
        return;
    int kind = -1;
    const std::string name = LookupCommentarySource(kx::ReadAt<uint16_t>(answer, 16), nullptr, kind);
    for (const CommentaryRecord& record : ParseCommentaryPush(answer, length))
        SaveCommentaryRecord(record, name, kind);
}
