// Paths, folders and file operations in the Windows form the program keeps.
//
// Every function here takes a GBK path with either separator ("Setting\\a.ini",
// "C/d/e"). It is converted to a UTF-8 POSIX path ('\\' → '/'); a component that
// does not exist with that exact name is matched case-insensitively against
// the folder's entries, as the original file system does (for reads and
// writes alike, so a write never creates "setting/" beside "Setting/").
// A drive prefix ("C:") is not understood: the program builds its paths from
// the program folder, which is an absolute path in the Windows form
// ("\\opt\\quillon\\"). Relative paths are relative to the current folder.
#pragma once

#include <kxplat/Types.h>

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

namespace kx {

// GBK Windows-form path → UTF-8 POSIX path, without looking at the disk.
std::string ToNativePath(std::string_view windowsPath);
// As ToNativePath, then each missing component is looked up case-insensitively
// (from the first missing one onwards, the rest is kept as given).
std::string ResolveNativePath(std::string_view windowsPath);
// UTF-8 POSIX path → GBK Windows form ('/' → '\\'); lossless (GB18030 for
// characters beyond GBK).
std::string FromNativePath(std::string_view nativePath);

// The folder of the running program file in the Windows form, with a trailing
// backslash ("\\opt\\quillon\\"). Computed once.
const std::string& GetProgramFolder();
// The program file itself, Windows form.
std::string GetProgramFilePath();
// The folder of the module (program or shared library) holding `address`,
// Windows form with trailing backslash; the program folder when unknown.
std::string GetModuleFolder(const void* address);

// Path text helpers (GBK, double-byte aware, either separator).
std::string FileNameOf(std::string_view path);     // "a\\b.ini" → "b.ini"
std::string FolderOf(std::string_view path);       // "a\\b.ini" → "a\\"
std::string ExtensionOf(std::string_view path);    // "a\\b.ini" → "ini"; "a.b\\c" → ""
std::string WithTrailingSeparator(std::string_view folder);  // adds '\\' when missing

bool PathExists(std::string_view path);
bool FileExists(std::string_view path);       // a regular file (or link to one)
bool DirectoryExists(std::string_view path);

// One level; true when created or already a folder.
bool CreateFolder(std::string_view path);
// Every missing folder of the chain; true when the whole chain exists after.
bool CreateFolderChain(std::string_view path);
// An empty folder.
bool RemoveFolder(std::string_view path);
// A folder and everything in it.
bool RemoveFolderTree(std::string_view path);
bool DeleteFilePath(std::string_view path);
// Copies bytes and modification time; fails when the target exists and
// failIfExists is set. The target is written through a temporary file.
bool CopyFilePath(std::string_view from, std::string_view to, bool failIfExists);
// Renames, replacing an existing target when replaceExisting is set; across
// file systems it copies and deletes.
bool MovePath(std::string_view from, std::string_view to, bool replaceExisting);

// -1 when missing or not a regular file.
LONGLONG GetFileLength(std::string_view path);
// Modification time in seconds since the epoch; 0 when missing.
time_t GetFileModifiedTime(std::string_view path);
bool SetFileModifiedTime(std::string_view path, time_t when);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view path, std::string& bytes);

// Replaces (or creates) a file that holds user data safely: the bytes go to a
// temporary file in the same folder, which is renamed over the old file, so a
// reader sees either the old or the new content and a crash never leaves a
// half-written file. With flushToDisk the new bytes reach the disk before the
// rename (fdatasync, some milliseconds), so not even a power loss can leave an
// empty file; without it a crash of the program is still safe. The folder
// must exist. Keeps the old file's permission bits; a symbolic link is
// replaced at its target.
bool ReplaceFileAtomically(std::string_view path, std::string_view bytes, bool flushToDisk = true);

// Collects bytes and replaces the file with them on Commit; nothing is
// written when the writer is destroyed without a Commit.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path) : m_path(std::move(path)) {}
    void Append(std::string_view bytes) { m_bytes.append(bytes); }
    void Append(const void* data, size_t size) { m_bytes.append(static_cast<const char*>(data), size); }
    std::string& Bytes() { return m_bytes; }
    bool Commit() { return ReplaceFileAtomically(m_path, m_bytes); }

private:
    std::string m_path;
    std::string m_bytes;
};

// Windows-style wildcard match of a file name: '*' any run, '?' one character
// (a double-byte character counts as one), ASCII case-insensitive; "*.*"
// matches every name, a pattern ending in "." ("*.") matches names without
// an extension.
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace kx

// Folder enumeration as the framework's CFileFind does it:
//     CFileFind finder;
//     BOOL more = finder.FindFile("D:\\data\\*.blk");
//     while (more) { more = finder.FindNextFile(); ... finder.GetFileName() ... }
// FindNextFile returns FALSE when the entry it moved to is the last one.
// Entries come in name order (ASCII case-insensitive); "." and ".." are
// reported when the pattern matches them, as on the original platform.
class CFileFind {
public:
    CFileFind();
    ~CFileFind();
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    // pattern: folder and name pattern; NULL means "*.*" in the current folder.
    BOOL FindFile(LPCSTR pattern = nullptr);
    BOOL FindNextFile();
    void Close();

    std::string GetFileName() const;   // "a.blk"
    std::string GetFilePath() const;   // folder of the pattern + name
    std::string GetFileTitle() const;  // name without its extension
    std::string GetRoot() const;       // folder of the pattern, trailing '\\'
    ULONGLONG GetLength() const;
    BOOL GetLastWriteTime(time_t& when) const;
    time_t GetLastWriteTime() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;
    BOOL IsHidden() const;   // a name starting with '.' other than the dots

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The original platform's file functions over the helpers above.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

DWORD GetFileAttributes(LPCSTR path);
BOOL CreateDirectory(LPCSTR path, void* securityAttributes = nullptr);
BOOL RemoveDirectory(LPCSTR path);
BOOL DeleteFile(LPCSTR path);
BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
BOOL MoveFile(LPCSTR from, LPCSTR to);  // fails when the target exists
// Temporary folder (Windows form, trailing '\\') into buffer; returns its length.
DWORD GetTempPath(DWORD bufferSize, LPSTR buffer);
// Creates an empty unique file "<folder><prefix up to 3 chars><hex>.tmp" and
// writes its name into buffer (MAX_PATH bytes); returns the unique number, 0 on failure.
UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer);

#pragma GCC visibility pop
