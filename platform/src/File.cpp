#include <kxplat/File.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr ULONGLONG kBadPosition = static_cast<ULONGLONG>(-1);

// ENOENT means a missing file, or a missing folder on the way to it: the
// original platform tells the two apart (fileNotFound / badPath).
int OpenFailureCause(int error, const std::string& native) {
    if (error == ENOENT) {
        size_t slash = native.find_last_of('/');
        if (slash != std::string::npos && slash > 0) {
            struct stat st;
            if (::stat(native.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return CFileException::badPath;
        }
        return CFileException::fileNotFound;
    }
    return CFileException::ErrnoToCause(error);
}

}  // namespace

int CFileException::ErrnoToCause(int error) {
    switch (error) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    case EINVAL:
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    case ENOLCK:
        return lockViolation;
    default:
        return genericException;
    }
}

// ---- CFile ----

CFile::CFile(LPCSTR fileName, UINT openFlags) { Open(fileName, openFlags); }

CFile::~CFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void CFile::SetError(int cause, int osError) {
    m_error.m_cause = cause;
    m_error.m_lOsError = osError;
    m_error.m_strFileName = m_path;
}

void CFile::SetErrno(int error) { SetError(CFileException::ErrnoToCause(error), error); }

BOOL CFile::Open(LPCSTR fileName, UINT openFlags, CFileException* error) {
    if (m_fd >= 0)
        Abort();
    m_error.Clear();
    m_path = fileName ? fileName : "";
    auto fail = [&](int cause, int osError) {
        SetError(cause, osError);
        if (error)
            *error = m_error;
        return FALSE;
    };
    if (m_path.empty())
        return fail(CFileException::badPath, ENOENT);

    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeRead:
        flags |= O_RDONLY;
        break;
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        return fail(CFileException::genericException, EINVAL);
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }

    std::string native = kx::ResolveNativePath(m_path);
    // A folder cannot be opened as a file (checked first so O_TRUNC never applies).
    struct stat st;
    if (::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return fail(CFileException::accessDenied, EISDIR);
    int fd;
    do {
        fd = ::open(native.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        int saved = errno;
        return fail(OpenFailureCause(saved, native), saved);
    }
    m_fd = fd;
    if (error)
        error->Clear();
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0) {
        SetError(CFileException::invalidFile, EBADF);
        return 0;
    }
    if (count == 0)
        return 0;
    if (!buffer) {
        SetError(CFileException::genericException, EINVAL);
        return 0;
    }
    char* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetErrno(errno);
            return 0;
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

BOOL CFile::Write(const void* buffer, UINT count) {
    if (m_fd < 0) {
        SetError(CFileException::invalidFile, EBADF);
        return FALSE;
    }
    if (count == 0)
        return TRUE;
    if (!buffer) {
        SetError(CFileException::genericException, EINVAL);
        return FALSE;
    }
    const char* in = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetErrno(errno);
            return FALSE;
        }
        done += static_cast<size_t>(n);
    }
    return TRUE;
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_fd < 0) {
        SetError(CFileException::invalidFile, EBADF);
        return kBadPosition;
    }
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : from == end ? SEEK_END : -1;
    if (whence < 0) {
        SetError(CFileException::badSeek, EINVAL);
        return kBadPosition;
    }
    off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        SetError(CFileException::badSeek, errno);
        return kBadPosition;
    }
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    if (m_fd < 0)
        return 0;
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::SetLength(ULONGLONG newLength) {
    if (m_fd < 0) {
        SetError(CFileException::invalidFile, EBADF);
        return FALSE;
    }
    if (newLength > static_cast<ULONGLONG>(LLONG_MAX) || ::ftruncate(m_fd, static_cast<off_t>(newLength)) != 0) {
        SetErrno(newLength > static_cast<ULONGLONG>(LLONG_MAX) ? EFBIG : errno);
        return FALSE;
    }
    return TRUE;
}

void CFile::Flush() {
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0 && errno != EINVAL)
        SetErrno(errno);
}

void CFile::Close() {
    if (m_fd < 0)
        return;
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        SetErrno(errno);
}

void CFile::Abort() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

std::string CFile::GetFileName() const { return kx::FileNameOf(m_path); }

std::string CFile::GetFileTitle() const {
    std::string name = GetFileName();
    size_t dot = kx::ReverseFindChar(name, '.');
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

BOOL CFile::GetStatus(LPCSTR fileName, CFileStatus& status) {
    status = CFileStatus();
    if (!fileName || !*fileName)
        return FALSE;
    std::string native = kx::ResolveNativePath(fileName);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return FALSE;
    status.m_ctime = st.st_ctime;
    status.m_atime = st.st_atime;
    status.m_mtime = st.st_mtime;
    status.m_size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = S_ISDIR(st.st_mode) ? directory : archive;
    if ((st.st_mode & S_IWUSR) == 0)
        status.m_attribute |= readOnly;
    if (char* real = ::realpath(native.c_str(), nullptr)) {
        status.m_szFullName = kx::FromNativePath(real);
        std::free(real);
    } else {
        status.m_szFullName = fileName;
    }
    return TRUE;
}

BOOL CFile::Remove(LPCSTR fileName, CFileException* error) {
    std::string native = fileName ? kx::ResolveNativePath(fileName) : std::string();
    struct stat st;
    int result = native.empty() ? ENOENT : 0;
    if (result == 0 && ::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        result = EISDIR;
    if (result == 0 && ::unlink(native.c_str()) != 0)
        result = errno;
    if (result != 0) {
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(result), result, fileName ? fileName : "");
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Rename(LPCSTR oldName, LPCSTR newName, CFileException* error) {
    int result = 0;
    if (!oldName || !newName || !*oldName || !*newName) {
        result = ENOENT;
    } else {
        std::string from = kx::ResolveNativePath(oldName);
        std::string to = kx::ResolveNativePath(newName);
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
            result = errno;
    }
    if (result != 0) {
        if (error)
            *error = CFileException(CFileException::ErrnoToCause(result), result, oldName ? oldName : "");
        return FALSE;
    }
    return TRUE;
}

// ---- CMemFile ----

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT bufferSize, UINT growBytes) { Attach(buffer, bufferSize, growBytes); }

CMemFile::~CMemFile() { Close(); }

void CMemFile::Attach(BYTE* buffer, UINT bufferSize, UINT growBytes) {
    if (m_autoDelete)
        std::free(m_buffer);
    m_buffer = buffer;
    m_bufferSize = buffer ? bufferSize : 0;
    m_fileSize = growBytes == 0 ? m_bufferSize : 0;
    m_position = 0;
    m_growBytes = growBytes;
    m_autoDelete = false;
}

BYTE* CMemFile::Detach() {
    BYTE* buffer = m_buffer;
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_fileSize = 0;
    m_position = 0;
    if (m_growBytes == 0)
        m_growBytes = 1024;
    m_autoDelete = true;
    return buffer;
}

BOOL CMemFile::Open(LPCSTR, UINT, CFileException* error) {
    SetError(CFileException::genericException, EINVAL);
    if (error)
        *error = m_error;
    return FALSE;
}

bool CMemFile::GrowTo(size_t size) {
    if (size <= m_bufferSize)
        return true;
    if (m_growBytes == 0 || size > UINT_MAX) {
        SetError(CFileException::diskFull, ENOSPC);
        return false;
    }
    size_t newSize = ((size + m_growBytes - 1) / m_growBytes) * m_growBytes;
    BYTE* grown = static_cast<BYTE*>(std::realloc(m_buffer, newSize));
    if (!grown) {
        SetError(CFileException::diskFull, ENOMEM);
        return false;
    }
    m_buffer = grown;
    m_bufferSize = newSize;
    return true;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    if (m_position >= m_fileSize || count == 0)
        return 0;
    if (!buffer) {
        SetError(CFileException::genericException, EINVAL);
        return 0;
    }
    size_t n = std::min<size_t>(count, m_fileSize - m_position);
    std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return static_cast<UINT>(n);
}

BOOL CMemFile::Write(const void* buffer, UINT count) {
    if (count == 0)
        return TRUE;
    if (!buffer) {
        SetError(CFileException::genericException, EINVAL);
        return FALSE;
    }
    size_t end = m_position + count;
    if (!GrowTo(end))
        return FALSE;
    if (m_position > m_fileSize)
        std::memset(m_buffer + m_fileSize, 0, m_position - m_fileSize);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    if (m_position > m_fileSize)
        m_fileSize = m_position;
    return TRUE;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == begin ? 0
                    : from == current ? static_cast<LONGLONG>(m_position)
                    : from == end     ? static_cast<LONGLONG>(m_fileSize)
                                      : -1;
    if (base < 0) {
        SetError(CFileException::badSeek, EINVAL);
        return kBadPosition;
    }
    LONGLONG target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > static_cast<LONGLONG>(UINT_MAX)) {
        SetError(CFileException::badSeek, EINVAL);
        return kBadPosition;
    }
    m_position = static_cast<size_t>(target);
    return static_cast<ULONGLONG>(target);
}

BOOL CMemFile::SetLength(ULONGLONG newLength) {
    if (newLength > UINT_MAX || !GrowTo(static_cast<size_t>(newLength))) {
        if (newLength > UINT_MAX)
            SetError(CFileException::diskFull, EFBIG);
        return FALSE;
    }
    size_t n = static_cast<size_t>(newLength);
    if (n > m_fileSize)
        std::memset(m_buffer + m_fileSize, 0, n - m_fileSize);
    m_fileSize = n;
    if (m_position > n)
        m_position = n;
    return TRUE;
}

void CMemFile::Close() {
    if (m_autoDelete)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_fileSize = 0;
    m_position = 0;
    if (m_growBytes == 0)
        m_growBytes = 1024;
    m_autoDelete = true;
}
