#include <kxplat/Registry.h>
#include <kxplat/ShellFolders.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HandleTable.h>
#include <kxplat/Text.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace {

struct Value {
    std::string name;   // "" is the default value
    DWORD type = REG_NONE;
    std::string bytes;
};

struct Key {
    std::string path;  // "HKEY_CURRENT_USER\Software\...", spelling as created
    std::vector<Value> values;

    Value* FindValue(std::string_view name) {
        for (Value& v : values)
            if (kx::EqualsNoCase(v.name, name))
                return &v;
        return nullptr;
    }
};

const char* RootName(HKEY key) {
    switch (key.id) {
    case 0x80000000u:
        return "HKEY_CLASSES_ROOT";
    case 0x80000001u:
        return "HKEY_CURRENT_USER";
    case 0x80000002u:
        return "HKEY_LOCAL_MACHINE";
    case 0x80000003u:
        return "HKEY_USERS";
    default:
        return nullptr;
    }
}

bool IsRootPath(std::string_view path) { return kx::FindChar(path, '\\') == std::string_view::npos; }

std::string ParentOf(std::string_view path) {
    size_t sep = kx::ReverseFindChar(path, '\\');
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep));
}

// Splits a sub-key path on backslashes, dropping empty parts.
std::vector<std::string> SplitKeyPath(std::string_view subKey) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= subKey.size()) {
        size_t sep = kx::FindChar(subKey, '\\', start);
        size_t stop = sep == std::string_view::npos ? subKey.size() : sep;
        if (stop > start)
            parts.emplace_back(subKey.substr(start, stop - start));
        if (sep == std::string_view::npos)
            break;
        start = sep + 1;
    }
    return parts;
}

// ---- the file form ----

void AppendEscaped(std::string& out, std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = kx::CharLength(s, i);
        char c = s[i];
        if (n == 2)
            out.append(s.substr(i, 2));
        else if (c == '\\' || c == '"')
            (out += '\\') += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
        i += n;
    }
}

// Reads a quoted string at s[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view s, size_t& pos) {
    std::string out;
    size_t i = pos + 1;
    while (i < s.size()) {
        size_t n = kx::CharLength(s, i);
        char c = s[i];
        if (n == 2) {
            out.append(s.substr(i, 2));
        } else if (c == '"') {
            pos = i + 1;
            return out;
        } else if (c == '\\' && i + 1 < s.size()) {
            char e = s[++i];
            out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
        } else {
            out += c;
        }
        i += n;
    }
    return std::nullopt;
}

void AppendHex(std::string& out, std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ',';
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
}

std::optional<std::string> ParseHex(std::string_view s) {
    std::string out;
    unsigned value = 0;
    int digits = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d >= 0) {
            if (++digits > 2)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
        } else if (c == ',') {
            if (digits == 0)
                return std::nullopt;
            out += static_cast<char>(value);
            value = 0;
            digits = 0;
        } else if (c != ' ' && c != '\t') {
            return std::nullopt;
        }
    }
    if (digits > 0)
        out += static_cast<char>(value);
    return out;
}

bool IsPlainString(const std::string& bytes) {
    return !bytes.empty() && bytes.back() == '\0' && bytes.find('\0') == bytes.size() - 1;
}

std::string ToSzBytes(const BYTE* data, DWORD size) {
    std::string_view raw(reinterpret_cast<const char*>(data), size);
    size_t nul = raw.find('\0');
    std::string out(raw.substr(0, nul));
    out += '\0';
    return out;
}

class Registry {
public:
    std::mutex mutex;

    // Reloads when the file changed since it was read (or another file is in use).
    void Refresh() {
        std::string path = kx::RegistryFilePath();
        struct stat st;
        bool exists = ::stat(path.c_str(), &st) == 0;
        Signature sig = exists ? Signature{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec,
                                           st.st_mtim.tv_nsec}
                               : Signature{};
        if (m_loaded && path == m_path && sig == m_signature)
            return;
        m_path = path;
        m_signature = sig;
        m_loaded = true;
        m_keys.clear();
        m_index.clear();
        std::string bytes;
        if (exists && kx::ReadWholeFile(kx::FromNativePath(path), bytes))
            Parse(bytes);
    }

    void Forget() { m_loaded = false; }

    Key* Find(std::string_view path) {
        auto it = m_index.find(kx::ToLowerAscii(path));
        return it == m_index.end() ? nullptr : &m_keys[it->second];
    }

    bool Exists(std::string_view path) { return IsRootPath(path) || Find(path); }

    // Creates the key and every missing key on its path; true when it was new.
    bool Create(const std::string& path) {
        if (IsRootPath(path) || Find(path))
            return false;
        Create(ParentOf(path));
        m_index.emplace(kx::ToLowerAscii(path), m_keys.size());
        m_keys.push_back(Key{path, {}});
        return true;
    }

    // The direct sub-keys of path, in creation order.
    std::vector<const Key*> Children(std::string_view path) {
        std::string lower = kx::ToLowerAscii(path);
        std::vector<const Key*> out;
        for (const Key& k : m_keys)
            if (kx::ToLowerAscii(ParentOf(k.path)) == lower)
                out.push_back(&k);
        return out;
    }

    void Erase(std::string_view path) {
        std::string lower = kx::ToLowerAscii(path);
        auto it = m_index.find(lower);
        if (it == m_index.end())
            return;
        m_keys.erase(m_keys.begin() + static_cast<ptrdiff_t>(it->second));
        Reindex();
    }

    bool Save() {
        std::string out = "REGEDIT4\n";
        for (const Key& k : m_keys) {
            out += "\n[";
            out += k.path;
            out += "]\n";
            for (const Value& v : k.values) {
                if (v.name.empty()) {
                    out += '@';
                } else {
                    out += '"';
                    AppendEscaped(out, v.name);
                    out += '"';
                }
                out += '=';
                if ((v.type == REG_SZ) && IsPlainString(v.bytes)) {
                    out += '"';
                    AppendEscaped(out, std::string_view(v.bytes).substr(0, v.bytes.size() - 1));
                    out += '"';
                } else if (v.type == REG_DWORD && v.bytes.size() == 4) {
                    uint32_t d;
                    std::memcpy(&d, v.bytes.data(), 4);
                    out += kx::Format("dword:%08x", d);
                } else {
                    out += v.type == REG_BINARY ? std::string("hex:") : kx::Format("hex(%x):", v.type);
                    AppendHex(out, v.bytes);
                }
                out += '\n';
            }
        }
        std::string folder = m_path.substr(0, m_path.find_last_of('/'));
        if (!kx::CreateFolderChain(kx::FromNativePath(folder)))
            return false;
        if (!kx::ReplaceFileAtomically(kx::FromNativePath(m_path), out))
            return false;
        struct stat st;
        if (::stat(m_path.c_str(), &st) == 0)
            m_signature = Signature{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
        return true;
    }

private:
    struct Signature {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        long sec = 0;
        long nsec = 0;
        bool operator==(const Signature&) const = default;
    };

    void Reindex() {
        m_index.clear();
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_index.emplace(kx::ToLowerAscii(m_keys[i].path), i);
    }

    void Parse(std::string_view bytes) {
        Key* current = nullptr;
        size_t start = 0;
        while (start < bytes.size()) {
            size_t stop = bytes.find_first_of("\r\n", start);
            if (stop == std::string_view::npos)
                stop = bytes.size();
            std::string_view line = bytes.substr(start, stop - start);
            start = stop + 1;
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            if (line.empty() || line.front() == ';' || line == "REGEDIT4")
                continue;
            if (line.front() == '[') {
                size_t close = kx::ReverseFindChar(line, ']');
                current = nullptr;
                if (close == std::string_view::npos)
                    continue;
                std::vector<std::string> parts = SplitKeyPath(line.substr(1, close - 1));
                if (parts.size() < 2)
                    continue;  // a root or nothing
                std::string path = parts[0];
                for (size_t i = 1; i < parts.size(); ++i)
                    path += "\\" + parts[i];
                Create(path);
                current = Find(path);
                continue;
            }
            if (!current)
                continue;
            ParseValue(*current, line);
        }
    }

    static void ParseValue(Key& key, std::string_view line) {
        Value v;
        size_t pos = 0;
        if (line.front() == '@') {
            pos = 1;
        } else if (line.front() == '"') {
            std::optional<std::string> name = ReadQuoted(line, pos);
            if (!name || name->empty())
                return;
            v.name = std::move(*name);
        } else {
            return;
        }
        if (pos >= line.size() || line[pos] != '=')
            return;
        std::string_view data = line.substr(pos + 1);
        if (!data.empty() && data.front() == '"') {
            size_t p = 0;
            std::optional<std::string> text = ReadQuoted(data, p);
            if (!text)
                return;
            v.type = REG_SZ;
            v.bytes = *text + '\0';
        } else if (data.substr(0, 6) == "dword:") {
            std::string digits(data.substr(6));
            char* end = nullptr;
            unsigned long d = std::strtoul(digits.c_str(), &end, 16);
            if (digits.empty() || *end != '\0' || d > 0xFFFFFFFFul)
                return;
            uint32_t d32 = static_cast<uint32_t>(d);
            v.type = REG_DWORD;
            v.bytes.assign(reinterpret_cast<const char*>(&d32), 4);
        } else if (data.substr(0, 4) == "hex:" || data.substr(0, 4) == "hex(") {
            size_t colon = data.find(':');
            if (data[3] == '(') {
                size_t close = data.find(')');
                if (close == std::string_view::npos || close + 1 != colon)
                    return;
                std::string number(data.substr(4, close - 4));
                char* end = nullptr;
                v.type = static_cast<DWORD>(std::strtoul(number.c_str(), &end, 16));
                if (number.empty() || *end != '\0')
                    return;
            } else {
                v.type = REG_BINARY;
            }
            std::optional<std::string> bytes = ParseHex(data.substr(colon + 1));
            if (!bytes)
                return;
            v.bytes = std::move(*bytes);
        } else {
            return;
        }
        if (Value* existing = key.FindValue(v.name))
            *existing = std::move(v);
        else
            key.values.push_back(std::move(v));
    }

    std::string m_path;
    Signature m_signature;
    bool m_loaded = false;
    std::vector<Key> m_keys;
    std::unordered_map<std::string, size_t> m_index;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // kept until exit
    return *registry;
}

kx::HandleTable<HKEY, std::string>& Handles() {
    static auto* table = new kx::HandleTable<HKEY, std::string>(0x00200001u);
    return *table;
}

// The full path of an open key; nullopt for an unknown handle.
std::optional<std::string> PathOf(HKEY key) {
    if (const char* root = RootName(key))
        return std::string(root);
    std::string path = Handles().Find(key);
    if (path.empty())
        return std::nullopt;
    return path;
}

// Runs fn(registry, path of the open key) under the registry lock, with the
// file's latest contents; an unknown handle is ERROR_INVALID_HANDLE.
template <class Fn>
LONG WithKey(HKEY key, Fn&& fn) {
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    reg.Refresh();
    std::optional<std::string> path = PathOf(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    return fn(reg, *path);
}

std::string Join(const std::string& base, LPCSTR subKey) {
    std::string path = base;
    if (subKey)
        for (const std::string& part : SplitKeyPath(subKey))
            path += "\\" + part;
    return path;
}

LONG CopyData(const Value& v, DWORD* type, BYTE* data, DWORD* size) {
    if (type)
        *type = v.type;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    if (!size)
        return ERROR_SUCCESS;
    DWORD needed = static_cast<DWORD>(v.bytes.size());
    if (!data) {
        *size = needed;
        return ERROR_SUCCESS;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.bytes.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

// Values the layer answers while the file holds none: the desktop's shell folders.
constexpr char kUserShellFolders[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::optional<Value> LayerDefaultValue(std::string_view path, std::string_view name) {
    if (!kx::EqualsNoCase(path, kUserShellFolders) || !kx::EqualsNoCase(name, "Favorites"))
        return std::nullopt;
    return Value{"Favorites", REG_EXPAND_SZ, kx::FavoritesFolderPath() + '\0'};
}

bool HasLayerDefaults(std::string_view path) { return kx::EqualsNoCase(path, kUserShellFolders); }

LONG CopyName(std::string_view name, LPSTR out, DWORD* length) {
    if (!out || !length)
        return ERROR_INVALID_PARAMETER;
    if (name.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = HKEY();
    return WithKey(key, [&](Registry& reg, const std::string& base) -> LONG {
        std::string path = Join(base, subKey);
        if (!reg.Exists(path) && !HasLayerDefaults(path))
            return ERROR_FILE_NOT_FOUND;
        if (IsRootPath(path) && RootName(key) && path == base) {
            *result = key;
            return ERROR_SUCCESS;
        }
        Key* k = reg.Find(path);
        *result = Handles().Add(k ? k->path : path);
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) { return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result); }

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result, DWORD* disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = HKEY();
    return WithKey(key, [&](Registry& reg, const std::string& base) -> LONG {
        std::string path = Join(base, subKey);
        bool created = reg.Create(path);
        if (created && !reg.Save())
            return ERROR_ACCESS_DENIED;
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        if (IsRootPath(path)) {
            *result = key;
            return ERROR_SUCCESS;
        }
        *result = Handles().Add(reg.Find(path)->path);
        return ERROR_SUCCESS;
    });
}

LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    if (RootName(key))
        return ERROR_SUCCESS;
    return Handles().Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    return WithKey(key, [&](Registry& reg, const std::string& path) -> LONG {
        Key* k = reg.Find(path);
        Value* v = k ? k->FindValue(valueName ? valueName : "") : nullptr;
        if (v)
            return CopyData(*v, type, data, size);
        const std::optional<Value> fallback = LayerDefaultValue(path, valueName ? valueName : "");
        return fallback ? CopyData(*fallback, type, data, size) : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (!data && size > 0)
        return ERROR_INVALID_PARAMETER;
    return WithKey(key, [&](Registry& reg, const std::string& path) -> LONG {
        if (IsRootPath(path))
            return ERROR_ACCESS_DENIED;  // values live in keys below the roots
        Key* k = reg.Find(path);
        if (!k)
            return ERROR_FILE_NOT_FOUND;  // deleted meanwhile
        Value v;
        v.name = valueName ? valueName : "";
        v.type = type;
        if (type == REG_SZ || type == REG_EXPAND_SZ)
            v.bytes = ToSzBytes(data, size);
        else if (size > 0)
            v.bytes.assign(reinterpret_cast<const char*>(data), size);
        if (Value* existing = k->FindValue(v.name)) {
            existing->type = v.type;
            existing->bytes = std::move(v.bytes);
        } else {
            k->values.push_back(std::move(v));
        }
        return reg.Save() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    });
}

LONG RegDeleteValue(HKEY key, LPCSTR valueName) {
    return WithKey(key, [&](Registry& reg, const std::string& path) -> LONG {
        Key* k = reg.Find(path);
        Value* v = k ? k->FindValue(valueName ? valueName : "") : nullptr;
        if (!v)
            return ERROR_FILE_NOT_FOUND;
        k->values.erase(k->values.begin() + (v - k->values.data()));
        return reg.Save() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    });
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
    return WithKey(key, [&](Registry& reg, const std::string& base) -> LONG {
        std::string path = Join(base, subKey);
        if (IsRootPath(path))
            return ERROR_ACCESS_DENIED;
        if (!reg.Find(path))
            return ERROR_FILE_NOT_FOUND;
        if (!reg.Children(path).empty())
            return ERROR_ACCESS_DENIED;
        reg.Erase(path);
        return reg.Save() ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameLength, DWORD*, LPSTR keyClass, DWORD* classLength,
                  void*) {
    return WithKey(key, [&](Registry& reg, const std::string& path) -> LONG {
        std::vector<const Key*> children = reg.Children(path);
        if (index >= children.size())
            return ERROR_NO_MORE_ITEMS;
        if (keyClass && classLength && *classLength > 0) {
            keyClass[0] = '\0';
            *classLength = 0;
        }
        const std::string& full = children[index]->path;
        return CopyName(std::string_view(full).substr(kx::ReverseFindChar(full, '\\') + 1), name, nameLength);
    });
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    DWORD length = nameSize;
    return RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, DWORD* valueNameLength, DWORD*, DWORD* type, BYTE* data,
                  DWORD* size) {
    return WithKey(key, [&](Registry& reg, const std::string& path) -> LONG {
        Key* k = reg.Find(path);
        if (!k || index >= k->values.size())
            return ERROR_NO_MORE_ITEMS;
        const Value& v = k->values[index];
        LONG result = CopyName(v.name, valueName, valueNameLength);
        if (result != ERROR_SUCCESS)
            return result;
        return CopyData(v, type, data, size);
    });
}

namespace kx {

std::string RegistryFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/quillon/registry.ini";
}

void ReloadRegistry() {
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    reg.Forget();
}

}  // namespace kx
