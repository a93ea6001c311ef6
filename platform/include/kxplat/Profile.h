// Private-profile (.ini) functions with the original platform's rules.
//
// Reading
//   - Section and key names compare ASCII case-insensitively (GBK bytes as they
//     are); blanks around names and values are ignored; a value enclosed in a
//     matching pair of quotes ('...' or "...") is returned without them.
//   - Lines before the first section belong to no section. A line starting with
//     ';' is a comment. A line without '=' inside a section is no key (it is
//     returned by GetPrivateProfileSection only). Where a section or key occurs
//     twice, the first one counts. Lines end with CR LF, LF or CR alone.
//   - A missing file reads as an empty one.
//   - Strings: at most size-1 bytes and a NUL; the return value is the number of
//     bytes copied without the NUL (size-1 when the value was cut, or one less
//     when cutting at size-1 would split a double-byte character).
//   - Lists (section names; key names when key is NULL; a section's lines) are
//     NUL-separated strings followed by one more NUL. When the whole list and its
//     final NUL do not fit with a byte to spare, the list is cut to size-2 bytes
//     (the last string cut short) and ends in two NULs; the return value is then
//     size-2. An empty list is a single NUL. size 0 writes nothing.
// Writing
//   - A new section is appended at the end of the file, a new key after the last
//     non-blank line of its section; an existing key keeps its line and spelling
//     and gets the new value. Lines are written with the file's line ending
//     (CR LF for a new file); everything else in the file is kept byte for byte.
//   - value NULL deletes the key, key NULL deletes the section (header and
//     lines); both answer TRUE when there was nothing to delete, without
//     creating the file. section NULL fails, except that all three NULL only
//     drops the cached copy of the file.
//   - The file is created on the first write; its folder must exist. Every
//     write replaces the file through a temporary file (kx::ReplaceFileAtomically,
//     without a flush to disk per write: settings come in bursts of keys).
// Files are parsed once and kept in a cache keyed by path, checked against the
// file's modification time, size and identity on every call; all functions
// are thread-safe. File names follow FileSystem.h (either separator,
// case-insensitive match, relative to the current folder).
#pragma once

#include <kxplat/Types.h>

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                              LPCSTR fileName);
// The value read as a number: blanks skipped, an optional sign, then decimal
// digits (or 0x / 0o / 0b and digits of that base) up to the first other
// character, modulo 2^32 ("-1" gives 0xFFFFFFFF). The default when the key is
// missing or empty.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// The section's lines as "key=value" strings (a line without '=' as it is;
// quotes kept), in the list form. section NULL or returned NULL gives 0.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR returned, DWORD size, LPCSTR fileName);
// The section names in file order, in the list form; 0 and a single NUL when
// the file is missing.
DWORD GetPrivateProfileSectionNames(LPSTR returned, DWORD size, LPCSTR fileName);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the section's lines with `lines` (NUL-separated strings ending with
// an empty one, written as given); creates the section at the end when
// missing. lines NULL deletes the section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);

namespace kx {
// Drops every cached profile file (tests; a file changed without changing
// its time, size or identity).
void FlushProfileCache();
}  // namespace kx

#pragma GCC visibility pop
