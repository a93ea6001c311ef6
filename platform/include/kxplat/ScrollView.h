// Scroll views: a view with a logical size of its own. The page views keep
// their picture fixed (logical units equal client pixels), so the layer only
// records the sizes and the mapping mode they set.
#pragma once

#include "kxplat/View.h"

#pragma GCC visibility push(default)

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // A page or line size of (0, 0) takes the default: a tenth of the total
    // for a line, the total for a page.
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, SIZE sizePage = SIZE{0, 0}, SIZE sizeLine = SIZE{0, 0});
    int GetMapMode() const { return m_nMapMode; }
    CSize GetTotalSize() const { return m_totalLog; }
    CSize GetPageSize() const { return m_pageDev; }
    CSize GetLineSize() const { return m_lineDev; }
    CPoint GetDeviceScrollPosition() const { return CPoint(0, 0); }

protected:
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    int m_nMapMode = 0;  // 0: not set yet
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
};

#pragma GCC visibility pop
