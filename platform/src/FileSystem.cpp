/*
 * Carries out Linux file operations for paths written in Windows form and GB18030 text. A path is
 * converted to UTF-8 with forward slashes and matched against the disk without regard to ASCII
 * case before it reaches a system call, and names read from the disk take the opposite way. Copies
 * and whole-file replacements are written to a temporary file beside the target and then renamed
 * over it, so the target is never seen half written. A directory search reads and sorts its whole
 * listing at the start, and later calls only move an index through it. The functions with Windows
 * API names at the end build on the same helpers.
 */
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace kx {
namespace {

// Folds only A to Z and ignores the locale. The bytes of other UTF-8 characters must be identical,
// so "É" and "é" count as different.
bool AsciiEqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Looks at the entry itself and not at what a link points to, so a link with a missing target
// still counts as existing.
bool LstatExists(const std::string& native) {
    struct stat st;
    return ::lstat(native.c_str(), &st) == 0;
}

std::string NativeFolderOf(const std::string& native) {
    size_t slash = native.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // Without this case "/name" would give an empty folder and lose the root.
    if (slash == 0)
        return "/";
    return native.substr(0, slash);
}

std::string NativeNameOf(const std::string& native) {
    size_t slash = native.find_last_of('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

// The entry of folder `dir` whose name equals `name` ignoring ASCII case; the
// smallest such name when there are several, empty when none.
std::string FindEntryNoCase(const std::string& dir, std::string_view name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string best;
    while (struct dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        // readdir returns entries in no fixed order, so taking the smallest name makes the result
        // repeatable. With "README" and "readme" in one folder the first wins, because capitals
        // sort lower.
        if (AsciiEqualsNoCase(entry, name) && (best.empty() || entry < best))
            best = entry;
    }
    ::closedir(d);
    return best;
}

bool FdWriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop moves on by what was taken. An
        // interrupted call is simply repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Creates a new, empty temporary file beside `native` ("<dir>/.<name>.<random>~"),
// with the umask applied; returns its fd and path.
int CreateSiblingTemp(const std::string& native, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 rng(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::string dir = NativeFolderOf(native);
    std::string name = NativeNameOf(native);
    // Only a name collision leads to another try with a fresh suffix. Any other error returns at
    // once with errno intact, and after 100 collisions the result is -1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%x%x~", static_cast<unsigned>(rng() & 0xFFFFFF), counter.fetch_add(1) & 0xFFFu);
        tempPath = (dir == "/" ? std::string("/") : dir + "/") + "." + name + suffix;
        // O_EXCL makes the call fail if the name exists, so no present file is opened or cut
        // short. The file lies in the target's own folder because a rename cannot cross file
        // systems.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// A symbolic link is replaced at its target, not turned into a file.
std::string FollowLink(const std::string& native) {
    struct stat st;
    if (::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // realpath allocates the result, which is why it is copied and freed. When the target
        // cannot be resolved, the link's own path is returned.
        if (char* real = ::realpath(native.c_str(), nullptr)) {
            std::string out(real);
            std::free(real);
            return out;
        }
    }
    return native;
}

// Fills a temporary file beside the target, gives it the source's mode and times, and renames it
// into place. On failure the target keeps its old contents and the temporary file is removed. Both
// arguments are native paths.
bool CopyNative(const std::string& from, const std::string& to, bool failIfExists) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    // Only regular files are copied. A folder, pipe or device is refused before anything is
    // created.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    std::string target = FollowLink(to);
    std::string temp;
    int out = CreateSiblingTemp(target, temp);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!FdWriteAll(out, buffer.data(), static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // Sets the exact mode, since the umask was applied when the file was created.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // The times go on after the last write, because writing would change the modification time
    // again.
    ok = ok && ::futimens(out, times) == 0;
    // The data is flushed before the name is switched to it.
    ok = ok && ::fdatasync(out) == 0;
    // close stands first so that it runs even after an earlier failure. Its own error counts too,
    // since it can report a late write error.
    ok = (::close(out) == 0) && ok;
    if (ok) {
        // With RENAME_NOREPLACE the kernel itself refuses an existing target, including one that
        // appeared after the caller looked.
        unsigned flags = failIfExists ? RENAME_NOREPLACE : 0;
        ok = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), flags) == 0;
    }
    if (!ok) {
        // unlink may set errno, so the value from before the cleanup is put back for the caller.
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

}  // namespace

std::string ToNativePath(std::string_view windowsPath) {
    // After conversion a 0x5C byte can only be a real backslash: GBK trail
    // bytes are gone, UTF-8 never uses ASCII bytes inside a character.
    std::string out = Gb18030ToUtf8(windowsPath);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Finds the on-disk spelling of a path. An exact hit is returned at once; otherwise each part is
// looked up in turn, and from the first part not found the rest is appended as written, so the
// result can also name something yet to be created. If the disk holds only /data/Docs,
// "\DATA\docs\New.txt" becomes "/data/Docs/New.txt".
std::string ResolveNativePath(std::string_view windowsPath) {
    std::string native = ToNativePath(windowsPath);
    if (native.empty() || LstatExists(native))
        return native;

    bool absolute = native.front() == '/';
    bool trailing = native.back() == '/';
    // The parts are views into native, which must therefore stay unchanged until the loop below
    // ends. Empty parts are dropped, so "a//b" is rebuilt as "a/b".
    std::vector<std::string_view> parts;
    std::string_view rest(native);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }

    std::string current = absolute ? "/" : "";
    auto append = [&current](std::string_view part) {
        if (!current.empty() && current.back() != '/')
            current += '/';
        current += part;
    };
    bool searching = true;
    for (std::string_view part : parts) {
        if (searching) {
            std::string exact = current;
            if (!exact.empty() && exact.back() != '/')
                exact += '/';
            exact += part;
            // The exact spelling wins over a match that ignores case, which matters when a folder
            // holds both "a.txt" and "A.txt".
            if (LstatExists(exact)) {
                current = std::move(exact);
                continue;
            }
            std::string found = (part == "." || part == "..") ? std::string()
                                                              : FindEntryNoCase(current, part);
            if (!found.empty()) {
                append(found);
                continue;
            }
            // Below a missing folder there is nothing to look up, so the remaining parts skip the
            // disk.
            searching = false;
        }
        append(part);
    }
    // The split lost a final slash. It is put back because it makes system calls insist on a
    // folder.
    if (trailing && (current.empty() || current.back() != '/'))
        current += '/';
    return current;
}

std::string FromNativePath(std::string_view nativePath) {
    std::string out = Utf8ToGb18030(nativePath);
    // Steps by whole characters, so bytes inside a multi-byte character are not examined as
    // separators.
    for (size_t i = 0; i < out.size(); i += CharLength(out, i))
        if (out[i] == '/')
            out[i] = '\\';
    return out;
}

std::string GetProgramFilePath() {
    char buffer[4096];
    // readlink does not terminate the text, so the returned count is the only valid length.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return FromNativePath(std::string_view(buffer, static_cast<size_t>(n)));
}

const std::string& GetProgramFolder() {
    // Worked out on the first call and kept until the program ends, so the returned reference
    // stays valid.
    static const std::string folder = FolderOf(GetProgramFilePath());
    return folder;
}

std::string GetModuleFolder(const void* address) {
    Dl_info info{};
    // Names the folder of the loaded module that contains the address. A null or unknown address,
    // or a module name without a slash, falls back to the program's folder.
    if (address && ::dladdr(address, &info) != 0 && info.dli_fname && std::strchr(info.dli_fname, '/')) {
        if (char* real = ::realpath(info.dli_fname, nullptr)) {
            std::string folder = FolderOf(FromNativePath(real));
            std::free(real);
            return folder;
        }
    }
    return GetProgramFolder();
}

std::string FileNameOf(std::string_view path) {
    size_t sep = ReverseFindSeparator(path);
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// Cuts the file name off first, so a dot in a folder name does not count. "a.tar.gz" gives "gz",
// and a name without a dot or with a final one gives an empty string.
std::string ExtensionOf(std::string_view path) {
    const std::string name = FileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The result ends in a backslash even where the input used "/": "C:/a/b.txt" gives "C:/a\". A path
// without a separator gives an empty string, not a backslash.
std::string FolderOf(std::string_view path) {
    size_t sep = ReverseFindSeparator(path);
    if (sep == std::string_view::npos)
        return {};
    std::string out(path.substr(0, sep));
    out += '\\';
    return out;
}

std::string WithTrailingSeparator(std::string_view folder) {
    std::string out(folder);
    if (out.empty())
        return out;
    size_t sep = ReverseFindSeparator(out);
    // Asks for the last separator instead of testing the last byte, since 0x5C can also be the
    // second byte of a GBK character.
    if (sep == std::string::npos || sep != out.size() - 1)
        out += '\\';
    return out;
}

// stat follows links, so a link whose target is gone does not exist for this function or the two
// after it.
bool PathExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(ResolveNativePath(path).c_str(), &st) == 0;
}

bool FileExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(ResolveNativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
    struct stat st;
    return !path.empty() && ::stat(ResolveNativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(std::string_view path) {
    std::string native = ResolveNativePath(path);
    if (native.empty())
        return false;
    if (::mkdir(native.c_str(), 0777) == 0)
        return true;
    struct stat st;
    // errno is tested before stat can change it. An existing folder counts as success, while an
    // existing file does not.
    return errno == EEXIST && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolderChain(std::string_view path) {
    std::string native = ResolveNativePath(path);
    if (native.empty())
        return false;
    // Creates every prefix that ends before a slash or at the end: "a/b/c" makes "a", "a/b" and
    // "a/b/c". Starting at 1 skips the leading slash of an absolute path.
    for (size_t i = 1; i <= native.size(); ++i) {
        if (i < native.size() && native[i] != '/')
            continue;
        std::string prefix = native.substr(0, i);
        if (prefix.back() == '/')
            continue;
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // EEXIST was accepted above without asking what exists, so this confirms that the full path
    // really is a folder.
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFolder(std::string_view path) {
    return !path.empty() && ::rmdir(ResolveNativePath(path).c_str()) == 0;
}

bool RemoveFolderTree(std::string_view path) {
    if (path.empty())
        return false;
    std::error_code ec;
    // The error_code form reports failure without throwing. A path that does not exist is no
    // error, so the result is then true.
    std::filesystem::remove_all(ResolveNativePath(path), ec);
    return !ec;
}

bool DeleteFilePath(std::string_view path) {
    if (path.empty())
        return false;
    std::string native = ResolveNativePath(path);
    struct stat st;
    // lstat judges the entry itself, so a link to a folder can be deleted here and only the link
    // goes. Real folders are refused.
    if (::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    return ::unlink(native.c_str()) == 0;
}

bool CopyFilePath(std::string_view from, std::string_view to, bool failIfExists) {
    if (from.empty() || to.empty())
        return false;
    std::string source = ResolveNativePath(from);
    std::string target = ResolveNativePath(to);
    // Saves the work of copying when the target already exists. The rename at the end of the copy
    // enforces the same rule again.
    if (failIfExists && LstatExists(target))
        return false;
    return CopyNative(source, target, failIfExists);
}

bool MovePath(std::string_view from, std::string_view to, bool replaceExisting) {
    if (from.empty() || to.empty())
        return false;
    std::string source = ResolveNativePath(from);
    std::string target = ResolveNativePath(to);
    unsigned flags = replaceExisting ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), flags) == 0)
        return true;
    // Only a move between file systems goes on to the copy below. The other errors are final, and
    // errno still tells the caller which one it was.
    if (errno != EXDEV)
        return false;
    struct stat st;
    if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // The source goes only after the copy has succeeded. If removing it fails, the result is false
    // and both files remain.
    return CopyNative(source, target, !replaceExisting) && ::unlink(source.c_str()) == 0;
}

LONGLONG GetFileLength(std::string_view path) {
    struct stat st;
    // -1 marks failure, so that an empty file can report 0.
    if (path.empty() || ::stat(ResolveNativePath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<LONGLONG>(st.st_size);
}

time_t GetFileModifiedTime(std::string_view path) {
    struct stat st;
    // Failure returns 0, the same value as a file dated at the very start of the epoch.
    if (path.empty() || ::stat(ResolveNativePath(path).c_str(), &st) != 0)
        return 0;
    return st.st_mtime;
}

bool SetFileModifiedTime(std::string_view path, time_t when) {
    if (path.empty())
        return false;
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; tv_sec beside it is then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    return ::utimensat(AT_FDCWD, ResolveNativePath(path).c_str(), times, 0) == 0;
}

bool ReadWholeFile(std::string_view path, std::string& bytes) {
    bytes.clear();
    if (path.empty())
        return false;
    int fd = ::open(ResolveNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    // The size is only a hint for the allocation. The loop reads until the end, so a file that
    // grows or reports size 0, as those under /proc do, is still read in full.
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[1 << 15];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            // A read error discards what was collected, so false never comes with partial data.
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// Other processes see either the old contents or the new ones. On failure the old file stays, the
// temporary one is removed and errno is kept.
bool ReplaceFileAtomically(std::string_view path, std::string_view bytes, bool flushToDisk) {
    if (path.empty())
        return false;
    std::string target = FollowLink(ResolveNativePath(path));
    std::string temp;
    int fd = CreateSiblingTemp(target, temp);
    if (fd < 0)
        return false;
    bool ok = FdWriteAll(fd, bytes.data(), bytes.size());
    struct stat old;
    // An existing file passes its mode on to the replacement. A new file keeps the mode that the
    // umask gave it.
    if (ok && ::stat(target.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (flushToDisk)
        ok = ok && ::fdatasync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return true;
}

namespace {

// Splits GBK text into characters.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = CharLength(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Matches character by character and remembers only the latest "*". After a mismatch that star
// takes one more character and matching resumes behind it. For "*ab" and "aab", the first "a"
// matches, "b" fails on the second "a", the star then takes one "a", and "ab" matches the rest.
// Splitting first lets "?" stand for a whole two-byte character.
bool MatchCore(std::string_view pattern, std::string_view name) {
    std::vector<std::string_view> p = Characters(pattern);
    std::vector<std::string_view> n = Characters(name);
    size_t pi = 0, ni = 0;
    size_t starP = std::string_view::npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (pi < p.size() && (p[pi] == "?" || EqualsNoCase(p[pi], n[ni]))) {
            ++pi;
            ++ni;
        } else if (starP != std::string_view::npos) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end may match nothing, so "a*" accepts "a".
    while (pi < p.size() && p[pi] == "*")
        ++pi;
    return pi == p.size();
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    if (pattern.empty())
        return false;
    // Patterns made only of dots, such as "." and "..", skip both special rules and are compared
    // literally.
    bool allDots = pattern.find_first_not_of('.') == std::string_view::npos;
    if (!allDots && pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
        // "x.*" also matches "x" without an extension ("*.*" matches all).
        if (MatchCore(pattern.substr(0, pattern.size() - 2), name))
            return true;
    }
    // So "*." accepts "README" but not "a.txt".
    if (!allDots && pattern.back() == '.') {
        // A final "." matches the end of a name that has no extension.
        return FindChar(name, '.') == std::string_view::npos &&
               MatchCore(pattern.substr(0, pattern.size() - 1), name);
    }
    return MatchCore(pattern, name);
}

}  // namespace kx

// ---- CFileFind ----

struct CFileFind::Impl {
    struct Entry {
        std::string name;  // GBK
        ULONGLONG length = 0;
        time_t mtime = 0;
        bool directory = false;
        bool readOnly = false;
    };
    std::string root;  // Windows form, trailing separator (or empty)
    std::vector<Entry> entries;
    // -1 means before the first entry. It is also the state right after FindFile, so FindNextFile
    // must run before the getters have anything to report.
    ptrdiff_t index = -1;

    // Null until the first step and after Close; the getters turn that into an empty string, 0 or
    // FALSE.
    const Entry* Current() const {
        return (index >= 0 && static_cast<size_t>(index) < entries.size()) ? &entries[static_cast<size_t>(index)]
                                                                           : nullptr;
    }
};

CFileFind::CFileFind() : m_impl(std::make_unique<Impl>()) {}
CFileFind::~CFileFind() = default;

void CFileFind::Close() {
    m_impl->entries.clear();
    m_impl->root.clear();
    m_impl->index = -1;
}

// Reads all matching entries at once, so later changes in the folder do not show up. A null
// pattern lists everything, and a pattern ending in a separator fails because no name part is
// left. TRUE only says that something matched; no entry is current yet.
BOOL CFileFind::FindFile(LPCSTR pattern) {
    Close();
    std::string full = pattern ? pattern : "*.*";
    size_t sep = kx::ReverseFindSeparator(full);
    std::string namePattern = sep == std::string::npos ? full : full.substr(sep + 1);
    m_impl->root = sep == std::string::npos ? std::string() : full.substr(0, sep + 1);
    if (namePattern.empty())
        return FALSE;

    std::string nativeDir = m_impl->root.empty() ? "." : kx::ResolveNativePath(m_impl->root);
    DIR* d = ::opendir(nativeDir.c_str());
    if (!d)
        return FALSE;
    while (struct dirent* e = ::readdir(d)) {
        std::string name = kx::FromNativePath(e->d_name);
        if (!kx::MatchWildcard(namePattern, name))
            continue;
        std::string child = nativeDir;
        if (child.back() != '/')
            child += '/';
        child += e->d_name;
        struct stat st;
        // lstat is the fallback for a link whose target is missing, which is then listed with its
        // own data. An entry that fails both calls, such as one deleted meanwhile, is left out.
        if (::stat(child.c_str(), &st) != 0 && ::lstat(child.c_str(), &st) != 0)
            continue;
        Impl::Entry entry;
        entry.name = std::move(name);
        entry.directory = S_ISDIR(st.st_mode);
        entry.length = entry.directory ? 0 : static_cast<ULONGLONG>(st.st_size);
        entry.mtime = st.st_mtime;
        entry.readOnly = (st.st_mode & S_IWUSR) == 0;
        m_impl->entries.push_back(std::move(entry));
    }
    ::closedir(d);
    // Names that differ only in case are ordered by their bytes, so the sequence does not depend
    // on how readdir delivered them.
    std::sort(m_impl->entries.begin(), m_impl->entries.end(), [](const Impl::Entry& a, const Impl::Entry& b) {
        int c = kx::CompareNoCase(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return m_impl->entries.empty() ? FALSE : TRUE;
}

// Moves to the next entry and tells whether another follows it. With two entries the first call
// returns TRUE and the second FALSE, yet the second entry is then current and must still be
// handled. A loop should therefore read the entry after each call and test the result afterwards.
BOOL CFileFind::FindNextFile() {
    if (m_impl->entries.empty())
        return FALSE;
    if (static_cast<size_t>(m_impl->index + 1) < m_impl->entries.size())
        ++m_impl->index;
    return static_cast<size_t>(m_impl->index + 1) < m_impl->entries.size() ? TRUE : FALSE;
}

std::string CFileFind::GetFileName() const {
    const Impl::Entry* e = m_impl->Current();
    return e ? e->name : std::string();
}

std::string CFileFind::GetFilePath() const {
    const Impl::Entry* e = m_impl->Current();
    return e ? m_impl->root + e->name : std::string();
}

std::string CFileFind::GetFileTitle() const {
    std::string name = GetFileName();
    size_t dot = kx::ReverseFindChar(name, '.');
    // A dot at the start does not begin an extension, so ".profile" stays whole.
    return (dot == std::string::npos || dot == 0) ? name : name.substr(0, dot);
}

std::string CFileFind::GetRoot() const { return m_impl->root; }

ULONGLONG CFileFind::GetLength() const {
    const Impl::Entry* e = m_impl->Current();
    return e ? e->length : 0;
}

BOOL CFileFind::GetLastWriteTime(time_t& when) const {
    const Impl::Entry* e = m_impl->Current();
    if (!e)
        return FALSE;
    when = e->mtime;
    return TRUE;
}

time_t CFileFind::GetLastWriteTime() const {
    const Impl::Entry* e = m_impl->Current();
    return e ? e->mtime : 0;
}

BOOL CFileFind::IsDirectory() const {
    const Impl::Entry* e = m_impl->Current();
    return e && e->directory;
}

BOOL CFileFind::IsDots() const {
    const Impl::Entry* e = m_impl->Current();
    return e && e->directory && (e->name == "." || e->name == "..");
}

BOOL CFileFind::IsReadOnly() const {
    const Impl::Entry* e = m_impl->Current();
    return e && e->readOnly;
}

BOOL CFileFind::IsHidden() const {
    const Impl::Entry* e = m_impl->Current();
    // Hidden follows the Unix custom of a leading dot, with the entries "." and ".." left out.
    return e && !IsDots() && !e->name.empty() && e->name[0] == '.';
}

// ---- the original platform's functions ----

DWORD GetFileAttributes(LPCSTR path) {
    if (!path || !*path)
        return INVALID_FILE_ATTRIBUTES;
    std::string native = kx::ResolveNativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    // Everything that is not a folder gets the archive attribute, so the result is never 0.
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // Looks only at the owner's write bit, not at whether this process may write.
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    std::string name = kx::FileNameOf(path);
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes;
}

BOOL CreateDirectory(LPCSTR path, void*) {
    // Unlike kx::CreateFolder, an existing folder is a failure here.
    if (!path || !*path)
        return FALSE;
    return ::mkdir(kx::ResolveNativePath(path).c_str(), 0777) == 0;
}

BOOL RemoveDirectory(LPCSTR path) { return path && kx::RemoveFolder(path); }
BOOL DeleteFile(LPCSTR path) { return path && kx::DeleteFilePath(path); }

BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists) {
    return from && to && kx::CopyFilePath(from, to, failIfExists != FALSE);
}

BOOL MoveFile(LPCSTR from, LPCSTR to) { return from && to && kx::MovePath(from, to, false); }

// Returns the length without the terminator on success, but the needed size including it when the
// buffer is null or too small. "/tmp" becomes "\tmp\", so a fitting buffer returns 5 and a shorter
// one returns 6.
DWORD GetTempPath(DWORD bufferSize, LPSTR buffer) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = kx::WithTrailingSeparator(kx::FromNativePath(tmp && *tmp ? tmp : "/tmp"));
    if (!buffer || bufferSize < folder.size() + 1)
        return static_cast<DWORD>(folder.size() + 1);
    std::memcpy(buffer, folder.c_str(), folder.size() + 1);
    return static_cast<DWORD>(folder.size());
}

UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
    if (!folder || !buffer)
        return 0;
    std::string base = kx::WithTrailingSeparator(folder);
    std::string pre = prefix ? kx::Truncate(prefix, 3) : std::string();
    auto nameFor = [&](UINT number) { return base + pre + kx::Format("%X.tmp", number & 0xFFFF); };
    // A caller's own number only forms the name; no file is created or checked. Only the low 16
    // bits count, so 0x1234A gives "234A.tmp" after the prefix.
    if (unique != 0) {
        std::string name = nameFor(unique);
        kx::CopyTruncated(buffer, MAX_PATH, name);
        return unique & 0xFFFF;
    }
    UINT start = static_cast<UINT>(::getpid() ^ ::time(nullptr)) & 0xFFFF;
    for (UINT i = 0; i < 0xFFFF; ++i) {
        // 0 is the failure result, so 1 is tried in its place.
        UINT number = ((start + i) & 0xFFFF) ? ((start + i) & 0xFFFF) : 1;
        std::string name = nameFor(number);
        // Creating the file with O_EXCL claims the name, so two processes cannot receive the same
        // one. The empty file stays for the caller.
        int fd = ::open(kx::ResolveNativePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            kx::CopyTruncated(buffer, MAX_PATH, name);
            return number;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}
