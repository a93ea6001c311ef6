// The framework's file classes: CFile over an operating-system file and
// CMemFile over a memory buffer, with the framework's flag values and causes.
//
// Errors. Nothing here throws. Where the framework throws a CFileException,
// these classes return a failure value and keep the exception's fields:
//   Open      returns FALSE and fills *pError (when given) and GetFileError();
//   Read      returns the bytes read; fewer than asked at the end of the file is
//             not an error, an operating-system failure returns 0 and sets
//             GetFileError();
//   Write     returns FALSE when not every byte was written (disk full, closed
//             file, fixed memory buffer exhausted) and sets GetFileError();
//   Seek      returns the new position, or (ULONGLONG)-1 with GetFileError() set;
//   SetLength returns FALSE with GetFileError() set.
// The error stays set until ClearFileError() or the next successful Open, so a
// caller (an archive) can do a run of reads and writes and check once.
//
// Paths are GBK text in the Windows form ("Setting\\JovixStar.ini"); they are
// converted with kx::ResolveNativePath (FileSystem.h): either separator works,
// and a name that does not exist exactly is matched case-insensitively.
//
// Share modes are accepted and not enforced: the framework's share-deny flags
// have no mandatory equivalent on Linux. typeText/typeBinary make no difference
// (files are always binary, as the callers open them).
#pragma once

#include <kxplat/Types.h>

#include <ctime>
#include <string>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

class CFileException {
public:
    enum {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };

    CFileException() = default;
    CFileException(int cause, LONG osError, std::string fileName = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    // The cause for an errno value (ENOENT → fileNotFound, EACCES → accessDenied...).
    static int ErrnoToCause(int error);

    void Clear() { m_cause = none; m_lOsError = 0; m_strFileName.clear(); }
    bool IsError() const { return m_cause != none; }

    int m_cause = none;
    LONG m_lOsError = 0;        // the errno value, 0 when none
    std::string m_strFileName;  // as the caller gave it (GBK, Windows form)
};

// What CFile::GetStatus reports. Times are seconds since the epoch (time_t).
struct CFileStatus {
    time_t m_ctime = 0;     // status change time (Linux has no creation time)
    time_t m_atime = 0;
    time_t m_mtime = 0;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;   // CFile::Attribute bits
    std::string m_szFullName;  // the path as given
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum Attribute : BYTE {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20,
    };
    enum SeekPosition : UINT { begin = 0x0, current = 0x1, end = 0x2 };

    CFile() = default;
    // Opens at once; check IsOpen() (the framework would throw here).
    CFile(LPCSTR fileName, UINT openFlags);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeCreate creates or truncates (unless modeNoTruncate); without it the
    // file must exist. Missing folders are not created.
    virtual BOOL Open(LPCSTR fileName, UINT openFlags, CFileException* error = nullptr);
    virtual UINT Read(void* buffer, UINT count);
    virtual BOOL Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual BOOL SetLength(ULONGLONG newLength);
    // Writes go straight to the operating system, so other readers see them at
    // once; Flush only forces them to disk for CFile (fdatasync).
    virtual void Flush();
    virtual void Close();
    // Closes without reporting errors (for clean-up after a failure).
    virtual void Abort();
    virtual BOOL IsOpen() const { return m_fd >= 0; }

    std::string GetFilePath() const { return m_path; }      // as given to Open
    std::string GetFileName() const;                        // last component
    std::string GetFileTitle() const;                       // without extension

    const CFileException& GetFileError() const { return m_error; }
    void ClearFileError() { m_error.Clear(); }

    static BOOL GetStatus(LPCSTR fileName, CFileStatus& status);
    // Return FALSE on failure (the framework throws); error filled when given.
    static BOOL Remove(LPCSTR fileName, CFileException* error = nullptr);
    static BOOL Rename(LPCSTR oldName, LPCSTR newName, CFileException* error = nullptr);

protected:
    void SetError(int cause, int osError);
    void SetErrno(int error);

    CFileException m_error;
    std::string m_path;

private:
    int m_fd = -1;
};

// A file in memory. The buffer grows in steps of growBytes; a buffer attached
// with growBytes 0 is fixed: writing past its end fails with diskFull.
class CMemFile : public CFile {
public:
    explicit CMemFile(UINT growBytes = 1024);
    // Attaches the caller's buffer, as Attach does.
    CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    ~CMemFile() override;

    // Uses the caller's buffer, which the file never frees. With growBytes 0
    // the file holds bufferSize bytes and cannot grow; otherwise it starts
    // empty and may grow, so the buffer must then come from malloc (it may be
    // realloc'ed: take it back with Detach).
    void Attach(BYTE* buffer, UINT bufferSize, UINT growBytes = 0);
    // Gives the buffer back and leaves the file empty. A buffer the file
    // allocated itself belongs to the caller afterwards: release it with free().
    BYTE* Detach();

    // The bytes written so far (GetLength() of them); valid until the next write.
    const BYTE* GetData() const { return m_buffer; }

    BOOL Open(LPCSTR, UINT, CFileException* error = nullptr) override;  // always FALSE
    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_fileSize; }
    BOOL SetLength(ULONGLONG newLength) override;
    void Flush() override {}
    void Close() override;
    void Abort() override { Close(); }
    BOOL IsOpen() const override { return TRUE; }

private:
    bool GrowTo(size_t size);

    BYTE* m_buffer = nullptr;
    size_t m_bufferSize = 0;
    size_t m_fileSize = 0;
    size_t m_position = 0;
    UINT m_growBytes = 1024;
    bool m_autoDelete = true;  // the buffer is ours to free
};

#pragma GCC visibility pop
