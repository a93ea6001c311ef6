// The strip of small check-box and radio images the picture buttons draw
// their check marks with, prepared once from bitmap 16129 in the system's
// button colours.
#pragma once

#include "kxplat/Dc.h"

class CCheckImageList {
public:
    CCheckImageList();
    CCheckImageList(const CCheckImageList&) = delete;
    CCheckImageList& operator=(const CCheckImageList&) = delete;

    // Loads and recolours the strip; false when the bitmap does not exist.
    bool PrepareCheckImages();
    // Draws one image with its top-left corner at the point; nothing for a
    // number outside the strip.
    void Draw(CDC* pDC, int nImage, POINT at);
    int GetImageCount() const { return m_nCount; }

private:
    CSize m_imageSize{16, 15};
    CBitmap m_strip;
    int m_nCount = 0;
    COLORREF m_crTransparent = CLR_INVALID;
    UINT m_nBitmapId = 0;
};

// The process's strip (prepared on first use) draws image nImage at the point.
void DrawCheckImage(CDC* pDC, int nImage, POINT* pAt);
// The process's strip.
CCheckImageList& GetCheckImageList();
