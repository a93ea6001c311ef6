// The memo files of one set (a security, or the default set): the index of
// 335-byte records and one content file per memo, under Memo\<set>\.
#pragma once

#include <MemoIndex.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

struct StockCode;

// The fields of a memo record; the rest of its bytes stay zero.
namespace memorecord {
enum State : uint8_t { kSaved = 0, kModified = 1, kNew = 0xFF };
constexpr size_t kTitleSize = 64;

uint8_t State(const MemoRecord& record);
void SetState(MemoRecord& record, uint8_t state);
// Up to the first NUL, at most 64 bytes.
std::string Title(const MemoRecord& record);
// At most 64 bytes, never splitting a character; the rest NUL.
void SetTitle(MemoRecord& record, const std::string& title);
int32_t Date(const MemoRecord& record);
void SetDate(MemoRecord& record, int32_t yyyymmdd);
int32_t Created(const MemoRecord& record);
void SetCreated(MemoRecord& record, int32_t seconds);
// The date as "%Y/%m/%d" at local midnight; the raw number when it is no
// calendar date from 1970 on.
std::string DateText(int32_t yyyymmdd);
// Local midnight of the date; 0 when it is no such date.
time_t DateToTime(int32_t yyyymmdd);
}  // namespace memorecord

// The set of a code text: "default" for an empty one. A code that is no
// single safe file-name component has no set (empty).
std::string MemoSetName(const std::string& codeText);

class MemoSet {
public:
    explicit MemoSet(const std::string& codeText);

    bool IsValid() const { return !m_name.empty(); }
    bool IsDefault() const { return m_name == "default"; }
    const std::string& Name() const { return m_name; }
    std::string Folder() const;
    std::string IndexPath() const;
    // Named by creation time; a default-set memo whose file is missing reads
    // the old shared "default.cnt".
    std::string ContentPath(const MemoRecord& record) const;

    bool FolderExists() const;
    // The folder with its missing levels; true when it exists after.
    bool EnsureFolder() const;
    // Every whole record of the index; false when there is no folder or the
    // index cannot be read (not opened, or shorter than one record). A
    // missing index in an existing folder is created.
    bool ReadIndex(std::vector<MemoRecord>& records) const;
    bool WriteIndex(const std::vector<const MemoRecord*>& records) const;
    bool RemoveFolder() const;

    bool WriteContent(const MemoRecord& record, const std::string& text) const;
    // Empty when missing or unreadable.
    std::string ReadContent(const MemoRecord& record) const;

private:
    std::string m_name;
};
