// Device-independent bitmaps held in a global memory block (a 40-byte info
// header, the colour table, the pixels): made from a bitmap, and written as
// a bitmap file.
#pragma once

#include <kxplat/GdiObjects.h>
#include <kxplat/GlobalMemory.h>

#include <string>

// A block holding the bitmap's pixels as an uncompressed 32-bit DIB, rows
// from the bottom; compression must be 0 (BI_RGB) and the palette, which a
// 32-bit DIB does not use, may be null. Null when there is no bitmap; the
// caller frees the block with GlobalFree.
HGLOBAL CreateDIBFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE palette);
// False for an absent or malformed block or when the file cannot be written.
bool SaveDIBToFile(const std::string& path, HGLOBAL block);
