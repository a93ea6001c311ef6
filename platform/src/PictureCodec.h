// Picture coding shared by the layer's sources: BMP in and out, and the
// pictures behind icon and cursor handles for the window layer.
#pragma once

#include <QImage>

#include <vector>

#include "kxplat/Picture.h"

namespace kxdraw {

// A top-down 32-bit image of a whole BMP file; null when it is not one that
// reads cleanly.
QImage DecodeBmpImage(const void* data, size_t size);
std::vector<uint8_t> EncodeBmpImage(const QImage& image);
// BMP or PNG by the first bytes.
QImage DecodePictureImage(const void* data, size_t size);
HBITMAP MakeBitmap(QImage image);
// The pixels of a bitmap, top-down (a copy: never shares a DIB section's memory).
QImage BitmapImage(HBITMAP bitmap);

// What the window layer needs to show an icon or a cursor.
QImage IconImage(HICON icon);
QPoint CursorHotSpot(HCURSOR cursor);
int CursorShape(HCURSOR cursor);  // a Qt::CursorShape, or -1 for a picture cursor

}  // namespace kxdraw
