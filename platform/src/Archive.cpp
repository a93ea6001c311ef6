/*
 * Stores and loads values, texts, counts and object graphs through one buffer in front of a CFile.
 * When storing, m_cur marks the end of the bytes waiting for WriteBuffer; when loading, the bytes
 * from m_cur to m_max are read ahead and not yet consumed. Objects and classes share one sequence
 * of index numbers, which the file uses for repeated references, so loading must number them in
 * the same order as storing did. Errors in the data, the mode or the file are thrown as
 * CArchiveException; Close, Abort or a failed flush detaches the file, after which the checked
 * operations throw.
 */
#include <kxplat/Archive.h>
#include <kxplat/Text.h>

#include "ObjectRegistry.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <unordered_map>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the archive copies values in the host's byte order, which must be the file's");

namespace {

// Tags of the object form (Archive.h).
constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
// The top bit tells a class from an object: 0x8003 refers to the class with index 3, 0x0003 to the
// object with index 3.
constexpr WORD kClassTag = 0x8000;
constexpr DWORD kBigClassTag = 0x80000000u;
// Announces a 32-bit tag. Indexes from 0x7FFF up must use it, because 0x7FFF itself is this mark
// and 0x8000 | 0x7FFF would read as kNewClassTag.
constexpr WORD kBigObjectTag = 0x7FFF;
// Keeps every index clear of the kBigClassTag bit.
constexpr DWORD kMaxMapCount = 0x3FFFFFFE;
// Longest class name accepted from a file; ours are far shorter.
constexpr WORD kMaxClassName = 255;

}  // namespace

// ---- CArchiveException ----------------------------------------------------------

CArchiveException::CArchiveException(int cause, std::string fileName, CFileException fileError)
    : m_cause(cause), m_strFileName(std::move(fileName)), m_fileError(std::move(fileError)) {}

CArchiveException::~CArchiveException() = default;

const char* CArchiveException::what() const noexcept {
    switch (m_cause) {
    case none: return "archive: no error";
    case genericException: return "archive: file error or malformed data";
    case readOnly: return "archive: write to an archive opened for loading";
    case endOfFile: return "archive: unexpected end of data";
    case writeOnly: return "archive: read from an archive opened for storing";
    case badIndex: return "archive: bad class or object reference";
    case badClass: return "archive: unknown or unexpected class";
    case badSchema: return "archive: schema mismatch";
    default: return "archive: error";
    }
}

// ---- object and class numbering ------------------------------------------------

struct CArchive::Maps {
    // Storing: objects and class records already written, by index.
    std::unordered_map<const void*, DWORD> stored;
    // Starts at 1 because index 0 is the null object, written as kNullTag.
    DWORD nextIndex = 1;

    // Loading: what each index stands for (index 0: the null object).
    struct Loaded {
        // A CRuntimeClass when isClass is set, otherwise a CObject; isClass has to be checked
        // before the pointer is cast.
        void* pointer;
        UINT schema;
        bool isClass;
    };
    std::vector<Loaded> loaded{{nullptr, 0, false}};
};

// ---- construction ---------------------------------------------------------------

CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void* lpBuf, const void* moduleAddress)
    : m_pFile(pFile), m_nMode(nMode), m_pModule(kx::ModuleOf(moduleAddress)) {
    // A caller's buffer of fewer than 16 bytes is ignored and an own one allocated: nBufSize 4
    // gives 16 bytes. The size matters because PrepareRead must fit a whole value into the buffer
    // at once.
    if (lpBuf != nullptr && nBufSize >= 16) {
        m_buf = static_cast<BYTE*>(lpBuf);
        m_bufSize = static_cast<size_t>(nBufSize);
    } else {
        m_bufSize = static_cast<size_t>(std::max(nBufSize, 16));
        m_buf = new BYTE[m_bufSize];
        m_ownBuffer = true;
    }
    if (pFile != nullptr)
        m_strFileName = pFile->GetFilePath();
}

CArchive::~CArchive() {
    // Close and Abort clear m_pFile, so an archive already closed does nothing here. With
    // bNoFlushOnDelete set, bytes still waiting in the buffer are dropped.
    if (m_pFile != nullptr && (m_nMode & bNoFlushOnDelete) == 0) {
        try {
            Close();
        } catch (...) {
            // A destructor must not throw; Close() reports the error to those who ask.
        }
    }
    if (m_ownBuffer)
        delete[] m_buf;
}

// ---- errors and mode checks -------------------------------------------------------

void CArchive::Throw(int cause) { throw CArchiveException(cause, m_strFileName); }

void CArchive::ThrowFileError() {
    CFileException error = m_pFile != nullptr ? m_pFile->GetFileError() : CFileException();
    throw CArchiveException(CArchiveException::genericException, m_strFileName, std::move(error));
}

void CArchive::CheckStoring() {
    // No file means that the archive was closed, aborted or made without one.
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    if (IsLoading())
        Throw(CArchiveException::readOnly);
}

void CArchive::CheckLoading() {
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    if (IsStoring())
        Throw(CArchiveException::writeOnly);
}

// ---- buffer -------------------------------------------------------------------------

void CArchive::WriteBuffer() {
    if (m_cur == 0)
        return;
    const size_t pending = m_cur;
    m_cur = 0;  // dropped on failure too: the destructor must not retry
    m_pFile->ClearFileError();
    if (!m_pFile->Write(m_buf, static_cast<UINT>(pending)))
        ThrowFileError();
}

size_t CArchive::ReadFile(BYTE* dest, size_t n) {
    // Read gives 0 both at the end of the file and on failure, and only the file's error state
    // tells them apart. An older error must be cleared first, or a plain end of file would be
    // thrown as a failure.
    m_pFile->ClearFileError();
    const UINT got = m_pFile->Read(dest, static_cast<UINT>(std::min<size_t>(n, UINT_MAX)));
    if (got == 0 && m_pFile->GetFileError().IsError())
        ThrowFileError();
    return std::min<size_t>(got, n);
}

// Makes room for n bytes at m_cur. Emptying the buffer is the most it can do, so n must not exceed
// m_bufSize.
void CArchive::PrepareWrite(size_t n) {
    CheckStoring();
    if (m_bufSize - m_cur < n)
        WriteBuffer();
}

void CArchive::PrepareRead(size_t n) {
    CheckLoading();
    if (m_max - m_cur >= n)
        return;
    // Moves the unread rest to the front so that the n bytes end up in one piece. With m_cur 12,
    // m_max 16 and n 8, the 4 bytes left move to offset 0 and reading goes on behind them until at
    // least 8 are there.
    std::memmove(m_buf, m_buf + m_cur, m_max - m_cur);
    m_max -= m_cur;
    m_cur = 0;
    while (m_max < n) {
        // Asks for as much as the buffer still holds, not just n, which is why the file usually
        // stands ahead of the archive's own position.
        const size_t got = ReadFile(m_buf + m_max, m_bufSize - m_max);
        if (got == 0)
            Throw(CArchiveException::endOfFile);
        m_max += got;
    }
}

void CArchive::Flush() {
    if (m_pFile == nullptr)
        return;
    if (IsLoading()) {
        // Give back what was read ahead, so the file stands at our position.
        if (m_max != m_cur)
            m_pFile->Seek(-static_cast<LONGLONG>(m_max - m_cur), CFile::current);
        m_cur = m_max = 0;
    } else {
        WriteBuffer();
    }
}

void CArchive::Close() {
    if (m_pFile == nullptr)
        return;
    // The file is let go even when the flush fails, so the destructor does not try again. The
    // CFile itself is not closed here.
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Detaches without writing pending bytes or seeking back over what was read ahead.
void CArchive::Abort() {
    m_pFile = nullptr;
    m_cur = m_max = 0;
}

// ---- raw bytes ------------------------------------------------------------------------

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    // Running out of data is no error here: the result is just smaller than nMax, and callers that
    // need all the bytes must compare it.
    CheckLoading();
    if (nMax == 0)
        return 0;
    if (lpBuf == nullptr)
        Throw(CArchiveException::genericException);
    BYTE* out = static_cast<BYTE*>(lpBuf);
    size_t done = std::min<size_t>(nMax, m_max - m_cur);
    std::memcpy(out, m_buf + m_cur, done);
    m_cur += done;
    size_t left = nMax - done;
    if (left == 0)
        return static_cast<UINT>(done);

    // The buffer is used up at this point, so reading past it keeps the order. With a 16-byte
    // buffer holding 4 unread bytes, a request for 20 takes those 4 and reads the other 16
    // directly.
    if (left >= m_bufSize) {
        // Large blocks go straight from the file to the caller.
        while (left > 0) {
            const size_t got = ReadFile(out + done, left);
            if (got == 0)
                break;
            done += got;
            left -= got;
        }
    } else {
        // Refills from the start until the request is covered or the file ends; whatever exceeds
        // the request stays buffered for the next read.
        m_cur = m_max = 0;
        while (m_max < left) {
            const size_t got = ReadFile(m_buf + m_max, m_bufSize - m_max);
            if (got == 0)
                break;
            m_max += got;
        }
        const size_t take = std::min(left, m_max);
        std::memcpy(out + done, m_buf, take);
        m_cur = take;
        done += take;
    }
    return static_cast<UINT>(done);
}

void CArchive::Write(const void* lpBuf, UINT nMax) {
    CheckStoring();
    if (nMax == 0)
        return;
    if (lpBuf == nullptr)
        Throw(CArchiveException::genericException);
    if (m_bufSize - m_cur >= nMax) {
        std::memcpy(m_buf + m_cur, lpBuf, nMax);
        m_cur += nMax;
        return;
    }
    // Earlier bytes must reach the file first, above all when the block below bypasses the buffer.
    WriteBuffer();
    if (nMax >= m_bufSize) {
        m_pFile->ClearFileError();
        if (!m_pFile->Write(lpBuf, nMax))
            ThrowFileError();
    } else {
        std::memcpy(m_buf, lpBuf, nMax);
        m_cur = nMax;
    }
}

ULONGLONG CArchive::GetBytesLeft() {
    CheckLoading();
    const ULONGLONG length = m_pFile->GetLength();
    const ULONGLONG position = m_pFile->GetPosition();
    // A position beyond the end counts as nothing left; the unsigned subtraction would otherwise
    // wrap to a huge number.
    const ULONGLONG inFile = length > position ? length - position : 0;
    // The file's position lies behind the read-ahead bytes, so these are added: length 100,
    // position 64 and 14 unread bytes give 50.
    return (m_max - m_cur) + inFile;
}

// Checks a size claimed by the data against what is really there, so that a damaged length fails
// before memory is allocated for it.
void CArchive::CheckAvailable(ULONGLONG nCount, ULONGLONG nBytesEach) {
    CheckLoading();
    // Dividing first finds a product that would not fit in 64 bits, which multiplying would hide
    // by wrapping.
    if (nBytesEach != 0 && nCount > ULLONG_MAX / nBytesEach)
        Throw(CArchiveException::endOfFile);
    const ULONGLONG needed = nCount * nBytesEach;
    if (needed <= m_max - m_cur)
        return;  // already in the buffer: no need to ask the file
    if (needed > GetBytesLeft())
        Throw(CArchiveException::endOfFile);
}

CArchive& CArchive::operator>>(bool& b) {
    BYTE value = 0;
    ReadValue(value);
    b = value != 0;
    return *this;
}

// ---- texts ------------------------------------------------------------------------------

void CArchive::WriteStringBytes(const char* data, size_t length) {
    CheckStoring();
    // The prefix grows with the length: 5 is written as 05, 300 as FF 2C 01 and 70000 as FF FF FF
    // 70 11 01 00. The 16-bit form stops below 0xFFFE because that value is the UTF-16 marker when
    // read back.
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else if (length < 0xFFFFFFFFu) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
    } else {
        Throw(CArchiveException::genericException);  // beyond the framework's form
    }
    Write(data, static_cast<UINT>(length));
}

CArchive& CArchive::operator<<(const std::string& s) {
    WriteStringBytes(s.data(), s.size());
    return *this;
}

CArchive& CArchive::operator<<(LPCSTR psz) {
    // A null pointer is stored as an empty text and loads as one.
    WriteStringBytes(psz != nullptr ? psz : "", psz != nullptr ? std::strlen(psz) : 0);
    return *this;
}

ULONGLONG CArchive::ReadStringLength(bool* wide) {
    BYTE shortLength = 0;
    *this >> shortLength;
    if (shortLength < 0xFF)
        return shortLength;
    WORD length = 0;
    *this >> length;
    if (length < 0xFFFE)
        return length;
    if (length == 0xFFFE) {
        // The framework's UTF-16 marker: a length in 16-bit characters follows.
        if (wide == nullptr || *wide)
            Throw(CArchiveException::genericException);
        *wide = true;
        // The length after the marker has the same forms again: FF FE FF 03 means three UTF-16
        // characters. Since *wide is now true, a second marker throws, so this recurses only once.
        return ReadStringLength(wide);
    }
    DWORD longLength = 0;
    *this >> longLength;
    if (longLength == 0xFFFFFFFFu)  // the 64-bit form: not ours
        Throw(CArchiveException::genericException);
    return longLength;
}

CArchive& CArchive::operator>>(std::string& s) {
    bool wide = false;
    const ULONGLONG length = ReadStringLength(&wide);
    // Computed in 64 bits, as a large 32-bit length doubled would no longer fit in 32.
    const ULONGLONG bytes = wide ? length * 2 : length;
    CheckAvailable(bytes);
    std::string text(static_cast<size_t>(bytes), '\0');
    if (Read(text.data(), static_cast<UINT>(bytes)) != bytes)
        Throw(CArchiveException::endOfFile);
    if (wide) {
        std::u16string utf16(static_cast<size_t>(length), u'\0');
        // Puts each character together low byte first, so 2D 4E becomes 0x4E2D. The casts to BYTE
        // stop a negative char from spreading its sign over the high byte.
        for (size_t i = 0; i < utf16.size(); ++i)
            utf16[i] = static_cast<char16_t>(static_cast<BYTE>(text[2 * i]) | (static_cast<BYTE>(text[2 * i + 1]) << 8));
        text = kx::Utf16ToGbk(utf16);
    }
    // Assigned last, so a text that fails to load leaves s as it was.
    s = std::move(text);
    return *this;
}

// ---- counts ----------------------------------------------------------------------------

void CArchive::WriteCount(ULONGLONG dwCount) {
    CheckStoring();
    // 0xFFFF announces the 32-bit form and so cannot be a short count: 65535 is written as FF FF
    // FF FF 00 00.
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else if (dwCount <= 0xFFFFFFFFu) {
        *this << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(dwCount);
    } else {
        Throw(CArchiveException::genericException);
    }
}

ULONGLONG CArchive::ReadCount() {
    WORD shortCount = 0;
    *this >> shortCount;
    ULONGLONG count = shortCount;
    if (shortCount == 0xFFFF) {
        DWORD longCount = 0;
        *this >> longCount;
        count = longCount;
    }
    // Takes each counted element to need at least one byte. A count above the bytes left throws,
    // so this does not suit elements that store nothing.
    CheckAvailable(count);
    return count;
}

// ---- objects ---------------------------------------------------------------------------

DWORD CArchive::AddMapEntry() {
    if (m_maps->nextIndex >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    return m_maps->nextIndex++;
}

// Gives an object a number without writing it, so that later references to it can be stored as an
// index. The loading side has to call this at the same point of the sequence, or all later indexes
// shift.
void CArchive::MapObject(const CObject* pOb) {
    if (m_pFile == nullptr)
        Throw(CArchiveException::genericException);
    if (pOb == nullptr)
        return;
    if (!m_maps)
        m_maps = std::make_unique<Maps>();
    if (IsStoring()) {
        if (!m_maps->stored.contains(pOb))
            m_maps->stored.emplace(pOb, AddMapEntry());
    } else {
        if (m_maps->loaded.size() >= kMaxMapCount)
            Throw(CArchiveException::badIndex);
        m_maps->loaded.push_back({const_cast<CObject*>(pOb), 0, false});
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef) {
    CheckStoring();
    if (pClassRef == nullptr || pClassRef->m_wSchema == 0xFFFF)
        Throw(CArchiveException::badClass);  // not serialisable
    if (!m_maps)
        m_maps = std::make_unique<Maps>();

    // Only the first use of a class writes its schema and name; later ones write its index, such
    // as 0x8001 for index 1.
    const auto found = m_maps->stored.find(pClassRef);
    if (found != m_maps->stored.end()) {
        const DWORD index = found->second;
        if (index < kBigObjectTag)
            *this << static_cast<WORD>(kClassTag | index);
        else
            *this << kBigObjectTag << static_cast<DWORD>(kBigClassTag | index);
        return;
    }

    const size_t nameLength = std::strlen(pClassRef->m_lpszClassName);
    if (nameLength == 0 || nameLength > kMaxClassName)
        Throw(CArchiveException::badClass);
    *this << kNewClassTag << static_cast<WORD>(pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA)
          << static_cast<WORD>(nameLength);
    Write(pClassRef->m_lpszClassName, static_cast<UINT>(nameLength));
    // Numbered after its record is written and before the object that follows, the order in which
    // ReadClass and ReadObjectImpl fill their list.
    m_maps->stored.emplace(pClassRef, AddMapEntry());
}

// Reads one tag and either returns a class or, for a reference to an object, returns null with the
// index in *pObTag. A caller that passes no pObTag accepts only classes.
CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag) {
    CheckLoading();
    if (!m_maps)
        m_maps = std::make_unique<Maps>();

    WORD tag = 0;
    *this >> tag;
    DWORD obTag = 0;
    // Brings both forms to 32 bits, moving the class bit from the top of the word to the top of
    // the DWORD: 0x8003 becomes 0x80000003. A new class tag gets that bit too, and is told apart
    // below by the original tag.
    if (tag == kBigObjectTag)
        *this >> obTag;
    else
        obTag = (static_cast<DWORD>(tag & kClassTag) << 16) | (tag & ~kClassTag);

    if ((obTag & kBigClassTag) == 0) {
        // An object reference, not a class.
        if (pObTag == nullptr)
            Throw(CArchiveException::badIndex);
        *pObTag = obTag;
        return nullptr;
    }

    CRuntimeClass* pClassRef = nullptr;
    UINT schema = 0;
    if (tag == kNewClassTag) {
        WORD storedSchema = 0;
        WORD nameLength = 0;
        *this >> storedSchema >> nameLength;
        if (nameLength == 0 || nameLength > kMaxClassName)
            Throw(CArchiveException::badClass);
        char name[kMaxClassName + 1];
        if (Read(name, nameLength) != nameLength)
            Throw(CArchiveException::endOfFile);
        name[nameLength] = '\0';
        // An embedded null would end the name early and let the lookup match a shorter one.
        if (std::memchr(name, '\0', nameLength) != nullptr)
            Throw(CArchiveException::badClass);

        pClassRef = kx::FindRegisteredClass(name, m_pModule, pClassRefRequested, true);
        if (pClassRef == nullptr)
            Throw(CArchiveException::badClass);
        // Another schema is accepted only from a versionable class, whose Serialize can ask
        // GetObjectSchema which one the data has.
        if ((pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA) != storedSchema &&
            (pClassRef->m_wSchema & VERSIONABLE_SCHEMA) == 0)
            Throw(CArchiveException::badSchema);
        schema = storedSchema;
        if (m_maps->loaded.size() >= kMaxMapCount)
            Throw(CArchiveException::badIndex);
        m_maps->loaded.push_back({pClassRef, schema, true});
    } else {
        const DWORD index = obTag & ~kBigClassTag;
        // The index has to name a class entry, since the pointer is cast to CRuntimeClass next; an
        // object's index here would misread memory.
        if (index == 0 || index >= m_maps->loaded.size() || !m_maps->loaded[index].isClass)
            Throw(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(m_maps->loaded[index].pointer);
        schema = m_maps->loaded[index].schema;
    }

    // Applies to known classes as well, because each reference can be read with a different
    // requested class.
    if (pClassRefRequested != nullptr && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Throw(CArchiveException::badClass);
    if (pSchema != nullptr)
        *pSchema = schema;
    else
        m_nObjectSchema = schema;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef) {
    if (IsStoring())
        WriteClass(pClassRef);
    else
        ReadClass(pClassRef);
}

void CArchive::WriteObject(const CObject* pOb) {
    CheckStoring();
    if (pOb == nullptr) {
        *this << kNullTag;
        return;
    }
    if (!m_maps)
        m_maps = std::make_unique<Maps>();

    // An object is written in full once and by index afterwards. The first object of a new class
    // gets index 2, its class having taken 1; writing it again gives just 0x0002.
    const auto found = m_maps->stored.find(pOb);
    if (found != m_maps->stored.end()) {
        const DWORD index = found->second;
        if (index < kBigObjectTag)
            *this << static_cast<WORD>(index);
        else
            *this << kBigObjectTag << index;
        return;
    }

    WriteClass(pOb->GetRuntimeClass());
    // Numbered before Serialize runs, so an object that leads back to itself meets its own index
    // instead of being written without end.
    m_maps->stored.emplace(pOb, AddMapEntry());
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested) {
    return ReadObjectImpl(pClassRefRequested, false);
}

CObject* CArchive::ReadNewObject(const CRuntimeClass* pClassRefRequested) {
    return ReadObjectImpl(pClassRefRequested, true);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* pClassRefRequested, bool newOnly) {
    UINT schema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &schema, &obTag);

    if (pClassRef == nullptr) {
        // The entry found may be an object whose Serialize is still running, when the data refers
        // back to an enclosing object.
        if (obTag >= m_maps->loaded.size() || m_maps->loaded[obTag].isClass)
            Throw(CArchiveException::badIndex);
        CObject* pOb = static_cast<CObject*>(m_maps->loaded[obTag].pointer);
        // ReadNewObject accepts null but no object that was loaded before.
        if (pOb != nullptr && newOnly)
            Throw(CArchiveException::badIndex);
        if (pOb != nullptr && pClassRefRequested != nullptr && !pOb->IsKindOf(pClassRefRequested))
            Throw(CArchiveException::badClass);
        return pOb;
    }

    if (pClassRef->m_pfnCreateObject == nullptr)
        Throw(CArchiveException::badClass);
    if (m_maps->loaded.size() >= kMaxMapCount)
        Throw(CArchiveException::badIndex);
    // Nested objects are loaded by recursion, so the depth limit keeps deeply nested data from
    // using up the stack.
    if (m_nDepth >= kMaxObjectDepth)
        Throw(CArchiveException::genericException);
    CObject* pOb = pClassRef->CreateObject();
    if (pOb == nullptr)
        throw std::bad_alloc();
    // Taken after ReadClass, so the object's own class keeps its entry when a failure below cuts
    // the list back to this length.
    const size_t index = m_maps->loaded.size();
    try {
        m_maps->loaded.push_back({pOb, 0, false});
    } catch (...) {
        delete pOb;
        throw;
    }
    // Set just before Serialize, which should fetch it before loading any nested object, as that
    // overwrites it with its own schema.
    m_nObjectSchema = schema;
    ++m_nDepth;
    try {
        pOb->Serialize(*this);
    } catch (...) {
        // The object never reached the caller: forget it and what its Serialize
        // numbered (its parts die with it), then free it.
        --m_nDepth;
        // Classes first met inside the failed Serialize lose their numbers as well.
        m_maps->loaded.resize(std::min(index, m_maps->loaded.size()));
        delete pOb;
        throw;
    }
    --m_nDepth;
    return pOb;
}

UINT CArchive::GetObjectSchema() {
    const UINT schema = m_nObjectSchema;
    // The schema can be fetched once per object; a second call gets 0xFFFFFFFF.
    m_nObjectSchema = static_cast<UINT>(-1);
    return schema;
}

// ---- operators on objects ----------------------------------------------------------------

CArchive& operator<<(CArchive& ar, const CObject* pOb) {
    ar.WriteObject(pOb);
    return ar;
}

CArchive& operator>>(CArchive& ar, CObject*& pOb) {
    // With no class requested, an object of any registered class is accepted, and the caller has
    // to check the type.
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CArchive& operator>>(CArchive& ar, const CObject*& pOb) {
    pOb = ar.ReadObject(nullptr);
    return ar;
}

CObject* KxArchiveReadObject(CArchive& ar, const CRuntimeClass* pClassRefRequested) {
    return ar.ReadObject(pClassRefRequested);
}
