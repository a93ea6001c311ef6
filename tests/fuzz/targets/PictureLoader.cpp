// BMP and PNG pictures from bytes and from a file, as skins and user
// pictures are loaded.
#include "FuzzTarget.h"

#include <kxplat/GdiObjects.h>
#include <kxplat/Picture.h>

namespace {
void Drop(HBITMAP bitmap)
{
    if (bitmap)
        DeleteObject(bitmap);
}
} // namespace

KX_FUZZ_TARGET(PictureLoader)
{
    Drop(KxDecodeBmp(data, size));
    Drop(KxDecodePicture(data, size));
    Drop(KxLoadPictureFile(kxfuzz::WriteInputFile("Face\\picture.bmp", data, size).c_str()));
    return 0;
}
