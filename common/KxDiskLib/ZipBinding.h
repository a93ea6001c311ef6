// The zip library binding: unpacks downloaded archives. Built on minizip, so
// it is always present; the binding keeps the interface of an optional module
// whose calls fail softly.
#pragma once

#include <string>

class CZipDll {
public:
    // True: the unpacker is built in.
    bool Load() { return true; }
    // Unpacks every file of the archive under the destination folder; entries
    // with an absolute path or a ".." component refuse the whole archive.
    // Non-zero on success.
    int UnZip(const char* archive, const char* destination);
};

// The process-wide binding, made on first use.
CZipDll* GetZipDll();
