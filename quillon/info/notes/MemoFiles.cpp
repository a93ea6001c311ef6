/*
 * Stores the memos of one set as an index of fixed-size raw records and one ".cnt" text file per
 * memo, tied together by the creation time in the record. The memorecord functions read and write
 * fields at fixed byte offsets, and MemoSet turns a code text into a folder and does the file
 * access. With an invalid set name the file operations fail or return empty text without touching
 * the disk.
 */
#include "MemoFiles.h"

#include <DataFileHelpers.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>

#include <cstdio>
#include <cstring>

namespace memorecord {

// These offsets are the layout on disk, so moving one makes existing indexes unreadable. The title
// takes bytes 5 to 68, the date 195 to 198 and the creation time 199 to 202; 199 + 4 + 132 gives
// the 335 bytes of a record.
constexpr size_t kStateAt = 2;
constexpr size_t kTitleAt = 5;
constexpr size_t kDateAt = 195;
constexpr size_t kCreatedAt = 199;
static_assert(kCreatedAt + 4 + 132 == sizeof(MemoRecord));

// Lowest byte first, one byte at a time, as the offsets are not aligned for an int. The date
// 20240305 is 0x0134D7B1 and is stored as B1 D7 34 01.
int32_t ReadInt(const MemoRecord& record, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(record.bytes[at + i]) << (8 * i);
    return int32_t(value);
}

void WriteInt(MemoRecord& record, size_t at, int32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        record.bytes[at + i] = uint8_t(uint32_t(value) >> (8 * i));
}

uint8_t State(const MemoRecord& record) { return record.bytes[kStateAt]; }
void SetState(MemoRecord& record, uint8_t state) { record.bytes[kStateAt] = state; }

std::string Title(const MemoRecord& record)
{
    const char* title = reinterpret_cast<const char*>(record.bytes + kTitleAt);
    return std::string(title, strnlen(title, kTitleSize));
}

void SetTitle(MemoRecord& record, const std::string& title)
{
    size_t length = 0;
    // Whole GBK characters only: a lead byte takes its trail byte along.
    while (length < title.size()) {
        // After 63 single bytes a two-byte character would reach 65, so the title ends at 63.
        const size_t step = (uint8_t(title[length]) >= 0x81 && length + 1 < title.size()) ? 2 : 1;
        if (length + step > kTitleSize)
            break;
        length += step;
    }
    // Clears the whole field first, or the tail of a longer old title would follow the new one. A
    // title of exactly 64 bytes has no NUL, which is why Title bounds its scan.
    std::memset(record.bytes + kTitleAt, 0, kTitleSize);
    std::memcpy(record.bytes + kTitleAt, title.data(), length);
}

int32_t Date(const MemoRecord& record) { return ReadInt(record, kDateAt); }
void SetDate(MemoRecord& record, int32_t yyyymmdd) { WriteInt(record, kDateAt, yyyymmdd); }
int32_t Created(const MemoRecord& record) { return ReadInt(record, kCreatedAt); }
void SetCreated(MemoRecord& record, int32_t seconds) { WriteInt(record, kCreatedAt, seconds); }

time_t DateToTime(int32_t yyyymmdd)
{
    const int year = yyyymmdd / 10000, month = yyyymmdd / 100 % 100, day = yyyymmdd % 100;
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // Lets mktime work out whether daylight saving time applies on that day.
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    // mktime rolls impossible days over instead of failing: 20240231 becomes 2 March 2024, reads
    // back as 20240302 and is refused.
    return when < 0 || TimeToYmd(when) != yyyymmdd ? 0 : when;
}

std::string DateText(int32_t yyyymmdd)
{
    const time_t when = DateToTime(yyyymmdd);
    if (!when)
        return std::to_string(yyyymmdd);
    char text[16];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return text;
}

}  // namespace memorecord

std::string MemoSetName(const std::string& codeText)
{
    if (codeText.empty())
        return "default";
    if (codeText == "." || codeText == "..")
        return {};
    for (const char c : codeText)
        if (uint8_t(c) < 0x20 || std::strchr("\\/:*?\"<>|", c))
            return {};
    return codeText;
}

MemoSet::MemoSet(const std::string& codeText) : m_name(MemoSetName(codeText)) {}

std::string MemoSet::Folder() const { return GetSysPath(SysPathMemo) + m_name + "\\"; }
std::string MemoSet::IndexPath() const { return Folder() + m_name + ".idx"; }

std::string MemoSet::ContentPath(const MemoRecord& record) const
{
    const std::string byTime = Folder() + std::to_string(memorecord::Created(record)) + ".cnt";
    if (IsDefault() && !kx::FileExists(byTime) && kx::FileExists(Folder() + "default.cnt"))
        return Folder() + "default.cnt";
    return byTime;
}

bool MemoSet::FolderExists() const { return IsValid() && kx::DirectoryExists(Folder()); }
bool MemoSet::EnsureFolder() const { return IsValid() && EnsureDirectory(Folder(), true); }

bool MemoSet::ReadIndex(std::vector<MemoRecord>& records) const
{
    records.clear();
    if (!FolderExists())
        return false;
    std::string bytes;
    if (!kx::ReadWholeFile(IndexPath(), bytes)) {
        // An index that exists but cannot be read is a failure; one that does not exist is created
        // empty and read as no records.
        if (kx::PathExists(IndexPath()) || !kx::ReplaceFileAtomically(IndexPath(), "", false))
            return false;
    }
    // Some bytes but not one whole record: a damaged index, not an empty one.
    if (!bytes.empty() && bytes.size() < sizeof(MemoRecord))
        return false;
    // A partial record at the end is dropped: 700 bytes give 2 records, and the last 30 bytes are
    // ignored.
    records.resize(bytes.size() / sizeof(MemoRecord));
    if (!records.empty())
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(MemoRecord));
    return true;
}

// Writes exactly the records given, in their order, which is the order ReadIndex returns them in.
bool MemoSet::WriteIndex(const std::vector<const MemoRecord*>& records) const
{
    if (!IsValid())
        return false;
    kx::AtomicFileWriter writer(IndexPath());
    for (const MemoRecord* record : records)
        writer.Append(record->bytes, sizeof(MemoRecord));
    return writer.Commit();
}

bool MemoSet::RemoveFolder() const { return FolderExists() && RemoveFolderTree(Folder()); }

bool MemoSet::WriteContent(const MemoRecord& record, const std::string& text) const
{
    if (!IsValid())
        return false;
    // Built here and not taken from ContentPath, whose fallback may name the shared "default.cnt":
    // saving an old default-set memo gives it a file of its own, which later reads prefer.
    const std::string byTime = Folder() + std::to_string(memorecord::Created(record)) + ".cnt";
    return WriteTextFile(text, byTime);
}

std::string MemoSet::ReadContent(const MemoRecord& record) const
{
    std::string text;
    if (!IsValid() || !kx::ReadWholeFile(ContentPath(record), text))
        return {};
    return text;
}
