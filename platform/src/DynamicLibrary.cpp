#include <kxplat/DynamicLibrary.h>
#include <kxplat/FileSystem.h>
#include <kxplat/HandleTable.h>
#include <kxplat/Text.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

namespace {

thread_local std::string t_lastError;

struct Loaded {
    void* handle = nullptr;
    int references = 0;
    std::string name;  // as the first caller gave it
};

class ModuleTable {
public:
    std::mutex mutex;
    std::unordered_map<uint32_t, Loaded> byId;
    std::unordered_map<void*, uint32_t> byHandle;
    kx::IdTable<bool> ids{0x00400001u};
};

ModuleTable& Modules() {
    static auto* table = new ModuleTable;  // kept until exit
    return *table;
}

bool EndsWithNoCase(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && kx::EqualsNoCase(std::string_view(s).substr(s.size() - suffix.size()), suffix);
}

}  // namespace

namespace kx {

std::string GetLastLoadError() { return t_lastError; }

std::string LibraryFileName(const std::string& moduleName) {
    if (moduleName.empty() || FindSeparator(moduleName) != std::string::npos || moduleName == "." ||
        moduleName == ".." || moduleName.find('\0') != std::string::npos)
        return {};
    if (EndsWithNoCase(moduleName, ".dll"))
        return "lib" + moduleName.substr(0, moduleName.size() - 4) + ".so";
    if (EndsWithNoCase(moduleName, ".so"))
        return moduleName;
    size_t dot = ReverseFindChar(moduleName, '.');
    if (dot == std::string::npos)
        return "lib" + moduleName + ".so";
    if (dot == moduleName.size() - 1)  // "X." means no extension at all
        return "lib" + moduleName.substr(0, dot) + ".so";
    return moduleName;
}

}  // namespace kx

// Modules whose work the layer does itself: they load as the process.
static bool IsBuiltInModule(const std::string& name) { return kx::EqualsNoCase(name, "RICHED20.DLL"); }

HMODULE LoadLibrary(LPCSTR fileName) {
    std::string name = fileName ? fileName : "";
    std::string file = kx::LibraryFileName(name);
    const bool builtIn = IsBuiltInModule(name);
    if (file.empty()) {
        t_lastError = kx::Format("LoadLibrary(\"%s\"): refused, only a file name of the program folder is allowed",
                                 name.c_str());
        return HMODULE();
    }
    std::string windowsPath = kx::GetProgramFolder() + file;
    std::string native = kx::ResolveNativePath(windowsPath);
    struct stat st;
    if (!builtIn && (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
        t_lastError = kx::Format("LoadLibrary(\"%s\"): %s not found in %s", name.c_str(), file.c_str(),
                                 kx::GetProgramFolder().c_str());
        return HMODULE();
    }

    ModuleTable& table = Modules();
    std::lock_guard lock(table.mutex);
    ::dlerror();
    void* handle = ::dlopen(builtIn ? nullptr : native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        t_lastError = kx::Format("LoadLibrary(\"%s\"): cannot load %s: %s", name.c_str(), file.c_str(),
                                 why ? why : "unknown error");
        return HMODULE();
    }
    t_lastError.clear();
    auto known = table.byHandle.find(handle);
    if (known != table.byHandle.end()) {
        // dlopen counted the reference too; FreeLibrary balances it.
        ++table.byId[known->second].references;
        return HMODULE(known->second);
    }
    uint32_t id = table.ids.Add(true);
    if (id == 0) {
        ::dlclose(handle);
        t_lastError = "LoadLibrary: too many modules";
        return HMODULE();
    }
    table.byId[id] = Loaded{handle, 1, name};
    table.byHandle[handle] = id;
    return HMODULE(id);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR exportName) {
    ModuleTable& table = Modules();
    std::lock_guard lock(table.mutex);
    auto it = table.byId.find(module.id);
    if (it == table.byId.end()) {
        t_lastError = kx::Format("GetProcAddress(\"%s\"): invalid module handle", exportName ? exportName : "");
        return nullptr;
    }
    if (!exportName || !*exportName) {
        t_lastError = kx::Format("GetProcAddress: no export name for %s", it->second.name.c_str());
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(it->second.handle, exportName);
    if (!symbol) {
        t_lastError = kx::Format("GetProcAddress: %s has no export \"%s\"", it->second.name.c_str(), exportName);
        return nullptr;
    }
    t_lastError.clear();
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    ModuleTable& table = Modules();
    std::lock_guard lock(table.mutex);
    auto it = table.byId.find(module.id);
    if (it == table.byId.end())
        return FALSE;
    void* handle = it->second.handle;
    if (--it->second.references == 0) {
        table.byHandle.erase(handle);
        table.byId.erase(it);
        table.ids.Remove(module.id);
    }
    ::dlclose(handle);
    return TRUE;
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    std::string path;
    if (!module) {
        path = kx::GetProgramFilePath();
    } else {
        ModuleTable& table = Modules();
        std::lock_guard lock(table.mutex);
        auto it = table.byId.find(module.id);
        struct link_map* map = nullptr;
        if (it == table.byId.end() || ::dlinfo(it->second.handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
            return 0;
        path = kx::FromNativePath(map->l_name);
    }
    if (path.size() + 1 <= size) {
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return static_cast<DWORD>(path.size());
    }
    kx::CopyTruncated(buffer, size, path);
    return size;
}

std::string kx::ModuleFilePathOf(const void* address)
{
    Dl_info info{};
    if (!address || ::dladdr(address, &info) == 0)
        return {};
    char resolved[PATH_MAX];
    char program[PATH_MAX];
    const bool haveFile = info.dli_fname && *info.dli_fname && ::realpath(info.dli_fname, resolved);
    // The program itself is reported under the name it was started by.
    if (!haveFile || (::realpath("/proc/self/exe", program) && std::strcmp(resolved, program) == 0))
        return kx::GetProgramFilePath();
    return kx::FromNativePath(resolved);
}
