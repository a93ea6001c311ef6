/*
 * Reads and writes INI-style settings files behind the Win32 profile functions. A file is parsed
 * into lines that keep their exact text, with an index of sections and keys over them; reads use
 * the index, while writes edit the lines and then save the whole file. Parsed files stay in one
 * process-wide cache, compared with the file's stat data at each load. One mutex guards the cache
 * and its data, and is held until a result is copied out or a change is stored. An edit leaves the
 * index stale until Store rebuilds it.
 */
#include <kxplat/Profile.h>
#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Line breaks are not in this set, because Parse has already taken them off the line.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One line of the file as it is, and what it means.
struct Line {
    enum Kind { Other, Comment, Section, Entry };
    std::string raw;         // without its line end
    std::string end;         // "\r\n", "\n", "\r" or "" (last line)
    // Only raw and end are written back to the file. This field and those below are derived from
    // raw by ClassifyLine, so a change to them alone would not be saved.
    Kind kind = Other;
    std::string name;        // section name or key, trimmed
    std::string value;       // trimmed, for Entry
    bool hasEquals = false;  // Entry: a key=value line
};

// Refers to lines by index, so inserting or erasing lines makes it wrong until Index runs again.
struct Section {
    std::string name;
    size_t header = 0;  // line index of the header
    // Comments and blank lines before the next header count as part of the section.
    size_t end = 0;     // one past its last line
    // Includes lines without an equals sign, which keys leaves out.
    std::vector<size_t> entries;
    std::unordered_map<std::string, size_t> keys;  // lower-case key -> first line
};

struct ProfileData {
    std::vector<Line> lines;
    // Holds repeated sections too, in file order; sectionIndex leads only to the first of them.
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> sectionIndex;  // lower-case name -> first section
    std::string newline = "\r\n";

    // Trims and lower-cases the name just as the index was built, so " main " finds [MAIN].
    const Section* Find(std::string_view name) const {
        auto it = sectionIndex.find(kx::ToLowerAscii(Trim(name)));
        return it == sectionIndex.end() ? nullptr : &sections[it->second];
    }
    // Null when either the section or the key is absent. The result points into lines, so it must
    // not be used after lines are inserted or erased.
    const Line* FindKey(std::string_view section, std::string_view key) const {
        const Section* s = Find(section);
        if (!s)
            return nullptr;
        auto it = s->keys.find(kx::ToLowerAscii(Trim(key)));
        return it == s->keys.end() ? nullptr : &lines[it->second];
    }
};

void ClassifyLine(Line& line) {
    std::string_view s = Trim(line.raw);
    line.kind = Line::Other;
    line.name.clear();
    line.value.clear();
    line.hasEquals = false;
    if (s.empty())
        return;
    if (s.front() == ';') {
        line.kind = Line::Comment;
        return;
    }
    if (s.front() == '[') {
        // The last bracket closes the name: "[a]b] x" names the section "a]b" and the rest is
        // ignored. With no closing bracket the line falls through to an entry, so "[a=1" has the
        // key "[a".
        size_t close = kx::ReverseFindChar(s, ']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = Line::Section;
            line.name = Trim(s.substr(1, close - 1));
            return;
        }
    }
    line.kind = Line::Entry;
    // Splits at the first equals sign: "path = a=b" gives the key "path" and the value "a=b".
    size_t eq = kx::FindChar(s, '=');
    if (eq == std::string_view::npos) {
        line.name = s;
        return;
    }
    line.hasEquals = true;
    line.name = Trim(s.substr(0, eq));
    line.value = Trim(s.substr(eq + 1));
}

// Builds the sections and both lookup maps anew from the classified lines; the lines themselves
// are not touched.
void Index(ProfileData& data) {
    data.sections.clear();
    data.sectionIndex.clear();
    Section* current = nullptr;
    for (size_t i = 0; i < data.lines.size(); ++i) {
        const Line& line = data.lines[i];
        if (line.kind == Line::Section) {
            // The previous section is closed before push_back, which may move the sections and
            // leave current dangling. It is then pointed at the new one.
            if (current)
                current->end = i;
            data.sections.push_back(Section{line.name, i, i + 1, {}, {}});
            current = &data.sections.back();
            // emplace leaves an existing entry alone, so the first of several sections with one
            // name wins. The keys below follow the same rule.
            data.sectionIndex.emplace(kx::ToLowerAscii(line.name), data.sections.size() - 1);
        } else if (current && line.kind == Line::Entry) {
            // Entries before the first header belong to no section: they stay in the file but
            // cannot be looked up.
            current->entries.push_back(i);
            if (line.hasEquals)
                current->keys.emplace(kx::ToLowerAscii(line.name), i);
        }
    }
    if (current)
        current->end = data.lines.size();
}

std::shared_ptr<ProfileData> Parse(std::string_view bytes) {
    auto data = std::make_shared<ProfileData>();
    bool newlineSeen = false;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t stop = bytes.find_first_of("\r\n", start);
        Line line;
        if (stop == std::string_view::npos) {
            line.raw = bytes.substr(start);
            start = bytes.size();
        } else {
            line.raw = bytes.substr(start, stop - start);
            // A CR LF pair is one break, and a lone CR or LF counts as well. "a\r\nb" gives "a"
            // ending in "\r\n" and "b" with an empty end; a break at the end of the file adds no
            // further line.
            size_t endLength = (bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n') ? 2 : 1;
            line.end = bytes.substr(stop, endLength);
            if (!newlineSeen) {
                // The first line end found is used for lines added later. A file without one gets
                // CR LF.
                data->newline = line.end;
                newlineSeen = true;
            }
            start = stop + endLength;
        }
        ClassifyLine(line);
        data->lines.push_back(std::move(line));
    }
    Index(*data);
    return data;
}

// Joins raw text and line ends, so lines that were not edited come out byte for byte as they were
// read.
std::string Serialize(const ProfileData& data) {
    std::string out;
    for (const Line& line : data.lines) {
        out += line.raw;
        out += line.end;
    }
    return out;
}

// Tells one state of a file from another. The device and inode also show a file replaced by rename
// when size and time happen to match.
struct Signature {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long mtimeSec = 0;
    long mtimeNsec = 0;
    bool operator==(const Signature&) const = default;
};

Signature SignatureOf(const struct stat& st) {
    return Signature{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

struct CacheEntry {
    Signature signature;
    std::shared_ptr<ProfileData> data;
};

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

class ProfileCache {
public:
    // The parsed file (an empty one when missing). Call with the mutex held.
    std::shared_ptr<const ProfileData> Load(const std::string& native) {
        struct stat st;
        if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            m_entries.erase(native);
            return Empty();
        }
        auto it = m_entries.find(native);
        if (it != m_entries.end() && it->second.signature == SignatureOf(st))
            return it->second.data;

        int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return Empty();
        std::string bytes;
        struct stat opened;
        // The signature kept with the data is taken from the open file before the first read. If
        // the file is replaced after the stat above, it still describes the file that was read; if
        // it grows during the read, the next Load sees a difference and parses again.
        bool ok = ::fstat(fd, &opened) == 0;
        if (ok) {
            bytes.reserve(static_cast<size_t>(opened.st_size));
            char buffer[1 << 14];
            for (;;) {
                ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    ok = false;
                if (n <= 0)
                    break;
                bytes.append(buffer, static_cast<size_t>(n));
            }
        }
        ::close(fd);
        if (!ok) {
            m_entries.erase(native);
            return Empty();
        }
        std::shared_ptr<ProfileData> data = Parse(bytes);
        m_entries[native] = CacheEntry{SignatureOf(opened), data};
        return data;
    }

    // The file's cached data, to be changed in place and then stored: readers
    // let go of the data before they release the mutex, so no one sees a
    // change that Store does not write. Settings are written key by key, often
    // dozens in a row and mostly unchanged, and a copy of the whole file for
    // each key made closing the program slow. Call with the mutex held.
    ProfileData& LoadForChange(const std::string& native) {
        const std::shared_ptr<const ProfileData> loaded = Load(native);
        // Creates an entry without data when Load left none. The pointers then differ and the
        // entry gets its own copy, so the shared object from Empty is never edited.
        CacheEntry& entry = m_entries[native];
        if (entry.data != loaded)  // the file is missing: a new entry of its own
            entry.data = std::make_shared<ProfileData>(*loaded);
        return *entry.data;
    }

    // Writes the changed data of LoadForChange. The data stays cached as it
    // is unless the text written held a line break, which splits lines as
    // only parsing the file again shows. A failed write drops it, so the file
    // is read again.
    bool Store(const std::string& native, std::string_view windowsPath, bool wroteLineBreak) {
        CacheEntry& entry = m_entries[native];
        // The edit has shifted line numbers, and the next reader will use this index without
        // parsing the file.
        Index(*entry.data);
        const std::string bytes = Serialize(*entry.data);
        // No flush to disk for each key; the rename still keeps a crash from losing the file.
        struct stat st;
        if (!kx::ReplaceFileAtomically(windowsPath, bytes, false) || ::stat(native.c_str(), &st) != 0) {
            m_entries.erase(native);
            return false;
        }
        // Records the file just written; otherwise the next Load would take this write for a
        // foreign change and parse again.
        entry.signature = SignatureOf(st);
        if (wroteLineBreak)
            entry.data = Parse(bytes);
        return true;
    }

    void Drop(const std::string& native) { m_entries.erase(native); }
    void Clear() { m_entries.clear(); }
    std::mutex& Mutex() { return m_mutex; }

private:
    static std::shared_ptr<const ProfileData> Empty() {
        static const std::shared_ptr<const ProfileData> empty = std::make_shared<ProfileData>();
        return empty;
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, CacheEntry> m_entries;
};

ProfileCache& Cache() {
    static ProfileCache* cache = new ProfileCache;  // lives until exit, used by static destructors
    return *cache;
}

// Strips one pair of matching quotes around a value.
std::string_view Unquote(std::string_view v) {
    // The length test keeps a single quote character from matching itself. "'ab'" gives "ab",
    // while a value with two different quotes stays whole.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

DWORD CopyString(std::string_view text, LPSTR out, DWORD size) {
    if (!out || size == 0)
        return 0;
    return static_cast<DWORD>(kx::CopyTruncated(out, size, text));
}

// The list form: strings each followed by NUL, then one more NUL.
DWORD CopyList(const std::vector<std::string_view>& items, LPSTR out, DWORD size) {
    if (!out || size == 0)
        return 0;
    // There is room for one NUL only, which stands for an empty list.
    if (size == 1) {
        out[0] = '\0';
        return 0;
    }
    size_t total = 0;
    for (std::string_view item : items)
        total += item.size() + 1;
    if (total + 1 < size) {
        char* p = out;
        for (std::string_view item : items) {
            std::memcpy(p, item.data(), item.size());
            p += item.size();
            *p++ = '\0';
        }
        *p = '\0';
        // Counts the NUL after each string but not the closing one: "a" and "bc" give 2 + 3 = 5.
        return static_cast<DWORD>(total);
    }
    // Cut to size-2 bytes, never inside a double-byte character, then two NULs.
    size_t limit = size - 2;
    size_t used = 0;
    for (std::string_view item : items) {
        if (used >= limit)
            break;
        size_t room = limit - used;
        size_t n = kx::TruncatedLength(item, room);
        std::memcpy(out + used, item.data(), n);
        used += n;
        if (n < item.size())
            break;
        if (used < limit)
            out[used++] = '\0';
    }
    // Fills whatever is left, which is more than two bytes when a double-byte character did not
    // fit before the limit.
    std::memset(out + used, 0, size - used);
    return static_cast<DWORD>(size - 2);
}

bool IsMissing(LPCSTR s) { return !s || !*s; }

// Blank lines at the end of a section stay where they are: they separate it
// from the next one.
size_t LastNonBlankLine(const ProfileData& data, const Section& section) {
    // If all lines below the header are blank, the header itself is the answer, and new lines go
    // right after it.
    size_t last = section.header;
    for (size_t i = section.header + 1; i < section.end; ++i)
        if (!Trim(data.lines[i].raw).empty())
            last = i;
    return last;
}

Line MakeLine(std::string raw, const std::string& end) {
    Line line;
    line.raw = std::move(raw);
    line.end = end;
    // Needed because Index goes by the kind and name of a line and does not look at its raw text.
    ClassifyLine(line);
    return line;
}

// Inserts lines at position `at`, making sure the line before ends with a newline.
void InsertLines(ProfileData& data, size_t at, std::vector<Line> lines) {
    // Only the last line of a file can lack a line end. Without this, adding "b=2" after "a=1"
    // would make "a=1b=2".
    if (at > 0 && data.lines[at - 1].end.empty())
        data.lines[at - 1].end = data.newline;
    data.lines.insert(data.lines.begin() + static_cast<ptrdiff_t>(at), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
}

// Removes the section's header and lines.
void EraseSection(ProfileData& data, const Section& section) {
    // Takes the comments and trailing blank lines along, up to the next header.
    data.lines.erase(data.lines.begin() + static_cast<ptrdiff_t>(section.header),
                     data.lines.begin() + static_cast<ptrdiff_t>(section.end));
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Larger than any base used here, so such a character ends the number.
    return 99;
}

// Reads as far as the digits go: "12abc" gives 12 and "abc" gives 0. The sign comes before the
// base prefix, so "-0x10" is minus 16. A leading zero alone does not change the base: "010" is 10.
UINT ParseProfileNumber(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (IsBlank(s[i]) || s[i] == '\r' || s[i] == '\n'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < s.size() && s[i] == '0') {
        char p = s[i + 1];
        if (p == 'x' || p == 'X')
            base = 16;
        else if (p == 'o' || p == 'O')
            base = 8;
        else if (p == 'b' || p == 'B')
            base = 2;
        if (base != 10)
            i += 2;
    }
    uint32_t value = 0;
    for (; i < s.size(); ++i) {
        int d = DigitValue(s[i]);
        if (d >= base)
            break;
        // Too large a number wraps modulo 2 to the power 32: 4294967297 gives 1.
        value = value * static_cast<uint32_t>(base) + static_cast<uint32_t>(d);
    }
    // "-5" gives 4294967291, which is -5 again once the caller converts it to INT.
    return negative ? static_cast<UINT>(0u - value) : value;
}

}  // namespace

// A null section asks for the section names and a null key for the key names of one section;
// otherwise one value is copied. Null differs from an empty string, which is looked up as a name.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                              LPCSTR fileName) {
    if (!returned || size == 0)
        return 0;
    // The default loses its trailing blanks.
    std::string_view def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ')
        def.remove_suffix(1);

    if (IsMissing(fileName)) {
        if (!section)
            return CopyList({}, returned, size);
        return CopyString(Unquote(def), returned, size);
    }
    ProfileCache& cache = Cache();
    // Taken before data is declared, so data is released first and the text it holds is copied out
    // while the mutex is still held.
    std::lock_guard lock(cache.Mutex());
    std::shared_ptr<const ProfileData> data = cache.Load(kx::ResolveNativePath(fileName));

    if (!section) {
        std::vector<std::string_view> names;
        // Repeated sections are listed each time they occur, though lookups reach only the first.
        for (const Section& s : data->sections)
            if (!s.name.empty())
                names.push_back(s.name);
        return CopyList(names, returned, size);
    }
    if (!key) {
        std::vector<std::string_view> keys;
        if (const Section* s = data->Find(section)) {
            for (size_t i : s->entries) {
                const Line& line = data->lines[i];
                if (line.hasEquals && !line.name.empty())
                    keys.push_back(line.name);
            }
        }
        // An absent section and one without any named key both give the default, as a plain string
        // and not as a list.
        if (keys.empty())
            return CopyString(Unquote(def), returned, size);
        return CopyList(keys, returned, size);
    }
    const Line* line = data->FindKey(section, key);
    // A key that is present but empty gives an empty string, not the default. Quotes are dropped
    // only from the copy handed out.
    return CopyString(Unquote(line ? std::string_view(line->value) : def), returned, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key)
        return static_cast<UINT>(defaultValue);
    char buffer[64];
    // Length 0 means a missing key or an empty value, and both give the default. Text that is not
    // a number does not: it goes on to the parser and gives 0.
    if (GetPrivateProfileString(section, key, "", buffer, sizeof buffer, fileName) == 0)
        return static_cast<UINT>(defaultValue);
    return ParseProfileNumber(buffer);
}

DWORD GetPrivateProfileSection(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName) {
    if (!section || !returned || size == 0)
        return 0;
    if (IsMissing(fileName))
        return CopyList({}, returned, size);
    ProfileCache& cache = Cache();
    std::lock_guard lock(cache.Mutex());
    std::shared_ptr<const ProfileData> data = cache.Load(kx::ResolveNativePath(fileName));
    std::vector<std::string> items;
    if (const Section* s = data->Find(section)) {
        for (size_t i : s->entries) {
            const Line& line = data->lines[i];
            // Rebuilt from the trimmed parts, so "a = 1" is returned as "a=1". Unlike
            // GetPrivateProfileString, this leaves quotes in place.
            items.push_back(line.hasEquals ? line.name + "=" + line.value : line.name);
        }
    }
    // The views point into items, which must not change until CopyList is done.
    std::vector<std::string_view> views(items.begin(), items.end());
    return CopyList(views, returned, size);
}

DWORD GetPrivateProfileSectionNames(LPSTR returned, DWORD size, LPCSTR fileName) {
    return GetPrivateProfileString(nullptr, nullptr, nullptr, returned, size, fileName);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    ProfileCache& cache = Cache();
    // Three nulls ask only for the cache to be forgotten, for one file or for all. No settings are
    // lost, as each change is written at once.
    if (!section && !key && !value) {
        std::lock_guard lock(cache.Mutex());
        if (IsMissing(fileName))
            cache.Clear();
        else
            cache.Drop(kx::ResolveNativePath(fileName));
        return TRUE;
    }
    if (!section || IsMissing(fileName))
        return FALSE;

    std::lock_guard lock(cache.Mutex());
    std::string native = kx::ResolveNativePath(fileName);
    // This is the live cached data, not a copy. The early returns below therefore come before any
    // edit, and each edit goes on to Store.
    ProfileData& data = cache.LoadForChange(native);
    const Section* s = data.Find(section);

    if (!key) {
        // Removing what is not there counts as success, and the file is not written.
        if (!s)
            return TRUE;
        EraseSection(data, *s);
    } else if (!value) {
        const Line* line = data.FindKey(section, key);
        if (!line)
            return TRUE;
        data.lines.erase(data.lines.begin() + (line - data.lines.data()));
    } else if (const Line* found = data.FindKey(section, key)) {
        size_t index = static_cast<size_t>(found - data.lines.data());
        Line& line = data.lines[index];
        size_t eq = kx::FindChar(line.raw, '=');
        // Compares the exact text after the equals sign, spaces included, and skips the write when
        // nothing would change.
        if (std::string_view(line.raw).substr(eq + 1) == value)
            return TRUE;
        // Keeps the key's spelling and the spacing before the equals sign: "Key = old" set to
        // "new" becomes "Key =new".
        std::string raw = line.raw.substr(0, eq + 1) + value;
        line = MakeLine(std::move(raw), line.end);
    } else if (s) {
        // Puts the key ahead of the blank lines that part this section from the next.
        size_t at = LastNonBlankLine(data, *s) + 1;
        InsertLines(data, at, {MakeLine(std::string(key) + "=" + value, data.newline)});
    } else {
        std::vector<Line> lines;
        lines.push_back(MakeLine("[" + std::string(section) + "]", data.newline));
        lines.push_back(MakeLine(std::string(key) + "=" + value, data.newline));
        InsertLines(data, data.lines.size(), std::move(lines));
    }
    // A break inside any of these texts makes one Line hold several lines of the file, so Store
    // has to parse the result again.
    const bool lineBreak = HasLineBreak(section) || (key && HasLineBreak(key)) || (value && HasLineBreak(value));
    return cache.Store(native, fileName, lineBreak) ? TRUE : FALSE;
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName) {
    if (!section || IsMissing(fileName))
        return FALSE;
    // Null removes the whole section, while an empty list keeps its header. The call is made
    // before the mutex is taken, because std::mutex is not recursive and a second lock on this
    // thread would hang.
    if (!lines)
        return WritePrivateProfileString(section, nullptr, nullptr, fileName);

    ProfileCache& cache = Cache();
    std::lock_guard lock(cache.Mutex());
    std::string native = kx::ResolveNativePath(fileName);
    ProfileData& data = cache.LoadForChange(native);

    std::vector<Line> body;
    bool lineBreak = HasLineBreak(section);
    // Steps over each string and its NUL until an empty string: "a=1\0b=2\0\0" gives two lines.
    for (const char* p = lines; *p; p += std::strlen(p) + 1) {
        body.push_back(MakeLine(p, data.newline));
        lineBreak = lineBreak || HasLineBreak(p);
    }

    if (const Section* s = data.Find(section)) {
        size_t first = s->header + 1;
        // Comments among the old lines are replaced too; only blank lines at the end remain.
        size_t last = LastNonBlankLine(data, *s) + 1;
        // Read before the erase, which may remove that line.
        std::string end = data.lines[last - 1].end;
        data.lines.erase(data.lines.begin() + static_cast<ptrdiff_t>(first),
                          data.lines.begin() + static_cast<ptrdiff_t>(last));
        if (!body.empty() && end.empty())
            body.back().end.clear();  // the section was the end of a file without a final newline
        InsertLines(data, first, std::move(body));
    } else {
        body.insert(body.begin(), MakeLine("[" + std::string(section) + "]", data.newline));
        InsertLines(data, data.lines.size(), std::move(body));
    }
    return cache.Store(native, fileName, lineBreak) ? TRUE : FALSE;
}

namespace kx {
// The next access to any file reads it from disk again.
void FlushProfileCache() {
    ProfileCache& cache = Cache();
    std::lock_guard lock(cache.Mutex());
    cache.Clear();
}
}  // namespace kx
