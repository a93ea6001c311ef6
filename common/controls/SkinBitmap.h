// The skin's files: the folder of the running deliverable, the numbered face
// folders under it, and the .bmp pictures drawn from them. Each deliverable
// has its own copy of these functions and reports its own folder.
#pragma once

#include <string>

#include "kxplat/Types.h"

class CBitmap;
class CDC;
class CPalette;
class CWnd;

// The folder of the deliverable these sources are built into, with its
// trailing backslash; computed once.
std::string GetAppFolder();
// The file name of that deliverable without folder ("quillon", "libCommlet.so").
const std::string& GetModuleShortName();
// "<app folder>Face\<n>\"
std::string GetFaceFolder(int nFace);
// "<face folder>images\<name>"
std::string GetFaceImagePath(const std::string& strName, int nFace);

// Reads a .bmp file into pBitmap (and, for up to 256 colours, its colour
// table into pPalette when given). 0 when the file is missing, not a "BM"
// file, damaged or truncated: nothing is attached then.
BOOL LoadBitmapFile(CBitmap* pBitmap, const std::string& strPath, CPalette* pPalette);
// Stretches the face picture over (x, y, cx, cy); 0 and nothing drawn when it
// cannot be read.
BOOL DrawFaceBitmap(CDC* pDC, int x, int y, int cx, int cy, const std::string& strName, int nFace);

// The WM_SIZE handling every skinned window shares: the window region
// follows the window's size, so no rounded system corners show.
void SetWindowRectRegion(CWnd* pWnd);
