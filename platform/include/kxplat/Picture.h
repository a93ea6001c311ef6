// Pictures: BMP files (read with every size checked against the bytes there,
// written in the plain uncompressed form), PNG through the same calls, DIB
// sections and the DIB transfer functions, icons and cursors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/GdiObjects.h"

// Exported from libkxplatform.so whatever visibility the including module uses.
#pragma GCC visibility push(default)

#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    WORD bfType;  // "BM"
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // negative: the first row is the top one
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14 && sizeof(BITMAPINFOHEADER) == 40 && sizeof(RGBQUAD) == 4);

enum : DWORD { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3 };
enum : UINT { DIB_RGB_COLORS = 0 };

// A BMP image in memory (a whole file, from "BM") as a 32-bit bitmap; null
// when the image is damaged, truncated or of a kind not read (compressed).
HBITMAP KxDecodeBmp(const void* data, size_t size);
// A BMP, PNG, GIF (its first frame) or JPEG file (decided by its first bytes);
// null when it cannot be read.
HBITMAP KxLoadPictureFile(LPCSTR path);
HBITMAP KxDecodePicture(const void* data, size_t size);

enum class KxPictureFormat { Bmp, Png };
// A whole BMP file: uncompressed, 24 bits per pixel, rows from the bottom.
std::vector<uint8_t> KxEncodeBmp(HBITMAP bitmap);
BOOL KxSavePictureFile(HBITMAP bitmap, LPCSTR path, KxPictureFormat format);

// A bitmap whose pixels are memory the caller writes and reads: 32 bits per
// pixel, uncompressed, top-down (negative height) or bottom-up. Other forms
// give null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// Copies rows of the bitmap into bits as 1, 4 or 8 bits per pixel (the
// nearest colours of the default palette, whose table is written into
// bmiColors, which must hold 2^bits entries), or 24 or 32, uncompressed, in
// the row order the header's height gives. With bits null it fills the
// header (size, 32 bits unless another is asked for, image size) and returns
// the bitmap's height.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);

// Standard cursors and icons.
enum : UINT {
    IDC_ARROW = 32512, IDC_IBEAM = 32513, IDC_WAIT = 32514, IDC_CROSS = 32515, IDC_UPARROW = 32516,
    IDC_SIZENWSE = 32642, IDC_SIZENESW = 32643, IDC_SIZEWE = 32644, IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646, IDC_NO = 32648, IDC_HAND = 32649, IDC_APPSTARTING = 32650, IDC_HELP = 32651,
    IDI_APPLICATION = 32512, IDI_HAND = 32513, IDI_QUESTION = 32514, IDI_EXCLAMATION = 32515,
    IDI_ASTERISK = 32516, IDI_WARNING = IDI_EXCLAMATION, IDI_ERROR = IDI_HAND, IDI_INFORMATION = IDI_ASTERISK,
};

// Shared, never destroyed; null for an unknown id.
HCURSOR KxLoadStandardCursor(UINT id);
HICON KxLoadStandardIcon(UINT id);
// An icon (or, with a hot spot, a cursor) of a bitmap and an optional mask:
// mask pixels that are white are transparent. Without a mask the picture's
// own transparency holds.
HICON KxCreateIcon(HBITMAP color, HBITMAP mask, BOOL cursor, POINT hotSpot);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
SIZE KxGetIconSize(HICON icon);

#pragma GCC visibility pop
