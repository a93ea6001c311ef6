// Registry values in the original platform's vocabulary, kept in a per-user
// file: $XDG_CONFIG_HOME/quillon/registry.ini (~/.config when XDG_CONFIG_HOME is
// unset). The file is GBK text in the form of a REGEDIT4 export:
//
//     [HKEY_CURRENT_USER\Software\Tarvis软件\Font Settings]
//     "Font Zoom"=hex:00,00,80,3f
//     "ProxyEnable"=dword:00000001
//     "ProxyServer"="proxy.example:8080"
//     @="the key's default value"
//     "Favorites"=hex(2):25,55,53,...
//
// Keys and value names compare ASCII case-insensitively and keep the spelling
// they were created with; creating a key creates the keys on its path. Every
// change rewrites the file at once (kx::ReplaceFileAtomically); a change made
// by another process is picked up on the next call. Access rights and
// security attributes are accepted and not checked. Thread-safe.
//
// HKEY is a 32-bit id from a handle table; the predefined roots are fixed ids
// that need no opening and ignore RegCloseKey.
#pragma once

#include <kxplat/Types.h>

#include <string>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

using HKEY = KxHandle<struct HKeyTag>;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;
static_assert(sizeof(HKEY) == 4);

inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr HKEY HKEY_USERS{0x80000003u};

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;
constexpr DWORD REG_QWORD = 11;

// Access rights (accepted, not enforced).
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Results.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_ITEMS = 259;

// subKey NULL or "" opens another handle to `key` itself.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                    void* securityAttributes, PHKEY result, DWORD* disposition);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);
// valueName NULL or "" is the key's default value. data NULL with size set
// asks for the size; a buffer that is too small gives ERROR_MORE_DATA with
// the size needed. REG_SZ and REG_EXPAND_SZ values come with their NUL.
LONG RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LONG RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValue(HKEY key, LPCSTR valueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
// Sub-keys in creation order; ERROR_NO_MORE_ITEMS past the last. nameLength
// in: buffer size, out: the name's length without NUL. lastWriteTime is
// left untouched.
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameLength, DWORD* reserved, LPSTR keyClass,
                  DWORD* classLength, void* lastWriteTime);
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR valueName, DWORD* valueNameLength, DWORD* reserved, DWORD* type,
                  BYTE* data, DWORD* size);

namespace kx {
// The settings file in use (native path), from the environment at this call.
std::string RegistryFilePath();
// Forgets the in-memory copy; the next call reads the file again (tests).
void ReloadRegistry();
}  // namespace kx

#pragma GCC visibility pop
