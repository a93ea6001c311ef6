// Dynamic libraries: loaded by file name from the program folder only, bound by
// export name.
//
// Names. A plain file name is taken from the program folder (kx::GetProgramFolder):
//   "Commlet.dll" → libCommlet.so     ("X.dll" in any case → "libX.so")
//   "Commlet"     → libCommlet.so     (no extension: ".dll" implied, as on the original)
//   "libX.so"     → libX.so
//   "X.eza"       → X.eza             (any other extension: the file itself)
// The file name matches case-insensitively, as other file names do. A name with
// a folder part ('\\' or '/') or ".." is refused: nothing is ever loaded from
// outside the program folder. An optional module that is not shipped fails to
// load, and the caller takes the path it takes when the module is missing.
//
// Loading the same file again gives the same HMODULE and counts a reference;
// FreeLibrary drops one and unloads with the last. Libraries are loaded with
// RTLD_NOW | RTLD_LOCAL, so each keeps its own symbols.
//
// Errors: LoadLibrary returns NULL and GetProcAddress NULL; kx::GetLastLoadError()
// then tells which library or export was missing and why (per thread).
#pragma once

#include <kxplat/Types.h>

#include <string>
#include <utility>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

// A 32-bit id from a handle table, not the loader's address.
using HMODULE = KxHandle<struct HModuleTag>;
static_assert(sizeof(HMODULE) == 4);
// A bound export; cast it to the export's function type. (void (*)() rather
// than the original's INT_PTR (*)(): it is the type the compiler lets code
// cast to any function type without a warning.)
using FARPROC = void (*)();

HMODULE LoadLibrary(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR exportName);
// TRUE when the handle was loaded.
BOOL FreeLibrary(HMODULE module);
// The file of the module (NULL: the program) in the Windows form; returns its
// length, or size when cut (then NUL-terminated within size); 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);

namespace kx {

// The text of the last failure of LoadLibrary or GetProcAddress on this thread
// ("" after a success).
std::string GetLastLoadError();
// The file (Windows form) of the module that holds the address: the program
// or the shared library whose code or data it lies in. A static library built
// into each deliverable passes an address of its own to learn which one it is
// part of. "" when no module holds it.
std::string ModuleFilePathOf(const void* address);

// The file name a Windows module name maps to ("Commlet.dll" → "libCommlet.so"),
// or "" when the name is refused.
std::string LibraryFileName(const std::string& moduleName);

// A loaded library, unloaded by the destructor.
//     kx::DynamicLibrary commlet;
//     if (commlet.Load("Commlet.dll") && commlet.Bind("QuorConnect", m_pfnConnect)) ...
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    explicit DynamicLibrary(const char* fileName) { Load(fileName); }
    ~DynamicLibrary() { Free(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept : m_module(std::exchange(other.m_module, HMODULE())) {}
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept {
        if (this != &other) {
            Free();
            m_module = std::exchange(other.m_module, HMODULE());
        }
        return *this;
    }

    // Frees what was loaded before; false (see GetLastLoadError) on failure.
    bool Load(const char* fileName) {
        Free();
        m_module = ::LoadLibrary(fileName);
        return IsLoaded();
    }
    void Free() {
        if (m_module)
            ::FreeLibrary(std::exchange(m_module, HMODULE()));
    }
    bool IsLoaded() const { return static_cast<bool>(m_module); }
    HMODULE Handle() const { return m_module; }

    FARPROC Symbol(const char* exportName) const { return m_module ? ::GetProcAddress(m_module, exportName) : nullptr; }
    // Binds the export to a function pointer; leaves it null and returns false when missing.
    template <class Fn>
    bool Bind(const char* exportName, Fn*& function) const {
        function = reinterpret_cast<Fn*>(Symbol(exportName));
        return function != nullptr;
    }

private:
    HMODULE m_module;
};

}  // namespace kx

#pragma GCC visibility pop
