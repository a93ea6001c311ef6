// Pictures that formula outputs place on charts: decoded once through the
// layer's checked decoders, one colour made transparent, kept in a small
// cache by path and drawn with their alpha.
#pragma once

#include <kxplat/GdiObjects.h>
#include <kxplat/Types.h>

#include <string>

class CDC;

struct ChartPicture {
    CBitmap bitmap;
    int32_t width = 0;
    int32_t height = 0;
    COLORREF transparent = 0;
};

namespace kxpicture {

// Files larger than this are not decoded.
constexpr int64_t kMaxPictureBytes = 16 << 20;
// The least recently used picture leaves the cache beyond this many.
constexpr size_t kMaxCachedPictures = 64;

// The picture of a path, or null when it is missing, too large or undecodable.
// The pointer stays valid until the cache drops the path.
const ChartPicture* LoadPicture(const std::string& path, COLORREF transparent);
// Mode 1 puts the top-left corner at (x, y); other modes shift it left by
// two thirds of the width. Files no picture decoder reads are tried as plain
// bitmaps. The answer is the width drawn (the bitmap's height on the second
// path), 0 when nothing was drawn.
int DrawPictureFile(const std::string& path, CDC* dc, int x, int y, COLORREF transparent, int mode);
// Unscaled with its top-left corner at (x, y).
bool DrawImage(CDC* dc, const ChartPicture& picture, int x, int y);
// A formula's picture name under the program folder; empty for absolute
// names, drive letters and "..", which formulas may not reach.
std::string ResolveFormulaPicture(const std::string& name);

}  // namespace kxpicture
