// The framework's archive: a buffered binary stream over a CFile (a disk file
// or a CMemFile) in the framework's byte form, in which pages, chart objects,
// formulas and settings files are written by the objects' Serialize.
//
// Byte form (little-endian, no header):
//   BYTE, char, bool        1 byte (bool as 0 or 1)
//   WORD, short             2 bytes
//   int, UINT, LONG, DWORD, BOOL   4 bytes
//   int64_t, uint64_t (LONGLONG; also long and size_t, which are 64-bit here)
//                           8 bytes
//   float, double           IEEE 754, 4 and 8 bytes
//   text (std::string, LPCSTR; GBK bytes, no NUL):
//       length < 255          BYTE length
//       length < 0xFFFE       0xFF, WORD length
//       otherwise             0xFF, WORD 0xFFFF, DWORD length
//     Reading also takes the framework's UTF-16 form: 0xFF, WORD 0xFFFE, then a
//     length as above counting 16-bit characters, and the characters, which
//     become GBK text.
//   count (WriteCount):     WORD, or WORD 0xFFFF + DWORD when >= 0xFFFF
//   object (WriteObject, ar << pObj):
//       null                  WORD 0
//       new class + object    WORD 0xFFFF, WORD schema, WORD name length,
//                             the class name, then the object's Serialize
//       known class + object  WORD 0x8000 | class index, then Serialize
//                             (index >= 0x7FFF: WORD 0x7FFF, DWORD 0x80000000 | index)
//       object seen before    WORD object index
//                             (index >= 0x7FFF: WORD 0x7FFF, DWORD index)
//     Classes and objects share one numbering, in order of first appearance,
//     starting at 1.
//
// Errors: thrown, as the framework does, so that Serialize code stays a plain
// run of << and >> with no check after each item, and a loop over a count read
// from a damaged file ends at the first missing byte instead of running on.
//   - Every failure throws CArchiveException (by value; it derives from
//     std::exception): the end of the data inside a value, a malformed text
//     length, a count or text length larger than the bytes left, an unknown or
//     non-serialisable class name, a class or object index out of range or of
//     the wrong kind, a schema mismatch, an object of an unexpected class, a
//     read from a storing archive (writeOnly), a write to a loading archive
//     (readOnly), or a failed write or read of the file (genericException,
//     with the file's error in m_fileError).
//   - Out of memory throws std::bad_alloc.
//   - Nothing is read or written outside the archive's buffer or the caller's
//     objects, whatever the input.
// Serialize code does not catch. The code that opens the archive (a file load
// or save routine, at the latest the exported function of a deliverable)
// catches, e.g. `catch (const std::exception&)`, and then drops the archive:
// after an exception its position inside the data is undefined. Nothing may
// throw across a deliverable's exported functions.
// Objects an archive has created stay the caller's when reading fails later;
// an object whose own Serialize throws never reached the caller and is deleted
// by ReadObject before the exception passes on (so a destructor must cope with
// a default-constructed object that is partly read).
//
// Serialize code that reads a count of its own (an int32 before a loop) checks
// it with CheckAvailable(count, bytes per element) before allocating or
// looping; texts, ReadCount and objects check themselves. A slot that owns the
// object it reads uses ReadNewObject, so a forged back-reference cannot give
// one object two owners.
//
// Objects read inside objects nest at most kMaxObjectDepth deep (deeper data
// is genericException), so a forged file cannot exhaust the stack.
//
// Read(buffer, n) is the one raw read that does not throw at the end of the
// data: it returns the bytes it could read, as the framework's does.
#pragma once

#include <kxplat/File.h>
#include <kxplat/Object.h>
#include <kxplat/Types.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>

class CDocument;

class KXPLAT_API CArchiveException : public std::exception {
public:
    // The framework's cause numbers.
    enum {
        none = 0,
        genericException = 1,
        readOnly = 2,    // written to while loading
        endOfFile = 3,   // data ended inside a value (or a length exceeds it)
        writeOnly = 4,   // read from while storing
        badIndex = 5,    // class or object reference out of range or of the wrong kind
        badClass = 6,    // unknown, unserialisable or unexpected class
        badSchema = 7,   // stored schema differs from a non-versionable class's
    };

    explicit CArchiveException(int cause = none, std::string fileName = {},
                               CFileException fileError = {});
    ~CArchiveException() override;

    const char* what() const noexcept override;

    int m_cause = none;
    std::string m_strFileName;    // the archive file's path; empty for memory files
    CFileException m_fileError;   // the file's error, for genericException from the file
};

class KXPLAT_API CArchive {
public:
    static constexpr int kMaxObjectDepth = 256;

    enum Mode : UINT {
        store = 0,
        load = 1,
        bNoFlushOnDelete = 2,  // the destructor does not Close (flush)
    };

    // The file stays the caller's and must outlive the archive (or its Close).
    // The buffer (nBufSize bytes, at least 16) is allocated unless lpBuf gives one.
    // The archive notes the calling module: creation of classes by name prefers
    // that module's classes (Object.h).
    KX_IN_CALLING_MODULE CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr)
        : CArchive(pFile, nMode, nBufSize, lpBuf, KX_CALLING_MODULE) {}
    // The same for an archive whose classes come first from the module that
    // holds moduleAddress.
    CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf, const void* moduleAddress);
    // Closes (flushes a storing archive) unless bNoFlushOnDelete was given or
    // Close/Abort ran; a write error there is swallowed, so call Close to see it.
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // True when a loading archive holds no unread bytes in its buffer.
    BOOL IsBufferEmpty() const { return m_cur == m_max; }
    // The file; Flush first before using it directly.
    CFile* GetFile() const { return m_pFile; }

    // Storing: writes the buffer to the file. Loading: moves the file back to
    // the archive's position and empties the buffer.
    void Flush();
    // Flush, then detach from the file; the archive can do nothing more.
    void Close();
    // Detach without flushing (after an error).
    void Abort();

    // Raw bytes. Read returns how many were read (fewer at the end of the data).
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);

    // Loading: the bytes between the archive's position and the end of the file.
    ULONGLONG GetBytesLeft();
    // Loading: throws endOfFile unless nCount items of at least nBytesEach bytes
    // can still follow. For counts read with >> before allocating for them.
    void CheckAvailable(ULONGLONG nCount, ULONGLONG nBytesEach = 1);

    // Counts of collections. ReadCount rejects a count larger than the bytes
    // left (every element takes at least one byte).
    void WriteCount(ULONGLONG dwCount);
    ULONGLONG ReadCount();

    // Objects and classes (byte form above). ReadObject creates objects by
    // class name (Object.h) and only accepts classes derived from
    // pClassRefRequested when given. ar << pObj and ar >> pObj do the same.
    void WriteObject(const CObject* pOb);
    CObject* ReadObject(const CRuntimeClass* pClassRefRequested);
    // ReadObject for a slot that will own the object: the data must hold null
    // or a new object; a reference to one read before is badIndex (a forged
    // file cannot make two owners delete one object).
    CObject* ReadNewObject(const CRuntimeClass* pClassRefRequested);
    void WriteClass(const CRuntimeClass* pClassRef);
    // Reads a class reference. When the data holds an object reference
    // instead, returns null with the index in *pObTag (badIndex without pObTag).
    // The schema goes to *pSchema, or without it to GetObjectSchema.
    CRuntimeClass* ReadClass(const CRuntimeClass* pClassRefRequested = nullptr,
                             UINT* pSchema = nullptr, DWORD* pObTag = nullptr);
    void SerializeClass(const CRuntimeClass* pClassRef);
    // Numbers an object as if it had been written or read here, so that later
    // references to it become back-references (the document, for instance).
    void MapObject(const CObject* pOb);

    // The schema of the object being loaded, once: later calls give (UINT)-1
    // until the next object is read.
    UINT GetObjectSchema();
    void SetObjectSchema(UINT nSchema) { m_nObjectSchema = nSchema; }

    // Storing.
    CArchive& operator<<(BYTE by) { return WriteValue(by); }
    CArchive& operator<<(char ch) { return WriteValue(ch); }
    CArchive& operator<<(signed char ch) { return WriteValue(ch); }
    CArchive& operator<<(bool b) { return WriteValue(static_cast<BYTE>(b ? 1 : 0)); }
    CArchive& operator<<(WORD w) { return WriteValue(w); }
    CArchive& operator<<(int16_t n) { return WriteValue(n); }
    CArchive& operator<<(int32_t n) { return WriteValue(n); }
    CArchive& operator<<(uint32_t n) { return WriteValue(n); }
    CArchive& operator<<(long n) { return WriteValue(static_cast<int64_t>(n)); }
    CArchive& operator<<(unsigned long n) { return WriteValue(static_cast<uint64_t>(n)); }
    CArchive& operator<<(long long n) { return WriteValue(static_cast<int64_t>(n)); }
    CArchive& operator<<(unsigned long long n) { return WriteValue(static_cast<uint64_t>(n)); }
    CArchive& operator<<(float f) { return WriteValue(f); }
    CArchive& operator<<(double d) { return WriteValue(d); }
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(LPCSTR psz);

    // Loading.
    CArchive& operator>>(BYTE& by) { return ReadValue(by); }
    CArchive& operator>>(char& ch) { return ReadValue(ch); }
    CArchive& operator>>(signed char& ch) { return ReadValue(ch); }
    CArchive& operator>>(bool& b);
    CArchive& operator>>(WORD& w) { return ReadValue(w); }
    CArchive& operator>>(int16_t& n) { return ReadValue(n); }
    CArchive& operator>>(int32_t& n) { return ReadValue(n); }
    CArchive& operator>>(uint32_t& n) { return ReadValue(n); }
    CArchive& operator>>(long& n) { return ReadValue(n); }
    CArchive& operator>>(unsigned long& n) { return ReadValue(n); }
    CArchive& operator>>(long long& n) { return ReadValue(n); }
    CArchive& operator>>(unsigned long long& n) { return ReadValue(n); }
    CArchive& operator>>(float& f) { return ReadValue(f); }
    CArchive& operator>>(double& d) { return ReadValue(d); }
    CArchive& operator>>(std::string& s);

    // The page document being read or written (the objects' context); the
    // archive does not use it.
    CDocument* m_pDocument = nullptr;
    // The file's path, for error reports.
    std::string m_strFileName;

private:
    static_assert(sizeof(long) == 8 && sizeof(long long) == 8);

    template <class T>
    CArchive& WriteValue(T value) {
        if (m_pFile == nullptr || !IsStoring() || m_bufSize - m_cur < sizeof(T))
            PrepareWrite(sizeof(T));
        std::memcpy(m_buf + m_cur, &value, sizeof(T));
        m_cur += sizeof(T);
        return *this;
    }
    template <class T>
    CArchive& ReadValue(T& value) {
        if (m_pFile == nullptr || !IsLoading() || m_max - m_cur < sizeof(T))
            PrepareRead(sizeof(T));
        std::memcpy(&value, m_buf + m_cur, sizeof(T));
        m_cur += sizeof(T);
        return *this;
    }

    // Make room for n bytes in the buffer (storing) or have n bytes in it
    // (loading), or throw.
    void PrepareWrite(size_t n);
    void PrepareRead(size_t n);
    void CheckStoring();
    void CheckLoading();
    void WriteBuffer();
    size_t ReadFile(BYTE* dest, size_t n);
    [[noreturn]] void Throw(int cause);
    [[noreturn]] void ThrowFileError();

    void WriteStringBytes(const char* data, size_t length);
    // *wide is set when the text is in the UTF-16 form (one marker at most).
    ULONGLONG ReadStringLength(bool* wide = nullptr);
    DWORD AddMapEntry();
    CObject* ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool newOnly);

    CFile* m_pFile;
    UINT m_nMode;
    BYTE* m_buf = nullptr;
    size_t m_bufSize = 0;
    size_t m_cur = 0;   // storing: bytes pending; loading: read position
    size_t m_max = 0;   // loading: end of the bytes in the buffer
    bool m_ownBuffer = false;
    UINT m_nObjectSchema = static_cast<UINT>(-1);
    const void* m_pModule = nullptr;  // the module that made the archive
    int m_nDepth = 0;                 // objects being read inside each other

    struct Maps;
    std::unique_ptr<Maps> m_maps;  // object and class numbering, made on first use
};

KXPLAT_API CArchive& operator<<(CArchive& ar, const CObject* pOb);
KXPLAT_API CArchive& operator>>(CArchive& ar, CObject*& pOb);
KXPLAT_API CArchive& operator>>(CArchive& ar, const CObject*& pOb);
