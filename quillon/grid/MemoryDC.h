// The double-buffer drawing context of the program's own windows: drawing
// goes into a bitmap the size of the target's clip box and reaches the target
// in one copy when the object goes out of scope. On a printer it is
// transparent: drawing goes straight to the printer. A window that paints
// often passes a bitmap of its own to draw into, kept between paints, so
// each paint does not allocate and clear a new one.
#pragma once

#include <kxplat/Dc.h>

class CMemoryDC : public CDC {
public:
    explicit CMemoryDC(CDC* target, CBitmap* keptBitmap = nullptr);
    ~CMemoryDC() override;
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pTargetDC;
    RECT m_rcClip{};
    BOOL m_bOffscreen;
};
