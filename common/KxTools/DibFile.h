// Writing a device-independent bitmap held in a global memory block (a
// 40-byte info header, the colour table, the pixels) as a bitmap file.
// Making such a block from a window or a bitmap needs the display and lives
// with the window layer.
#pragma once

#include <kxplat/GlobalMemory.h>

#include <string>

// False for an absent or malformed block or when the file cannot be written.
bool SaveDIBToFile(const std::string& path, HGLOBAL block);
