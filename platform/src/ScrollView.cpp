/*
 * Keeps a scroll view's mapping mode and its total, page and line sizes, and sets that mode on a
 * device context before the base class prepares it.
 */
#include "kxplat/ScrollView.h"

#include "kxplat/Dc.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, SIZE sizePage, SIZE sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = CSize(sizeTotal.cx, sizeTotal.cy);
    m_pageDev = (sizePage.cx == 0 && sizePage.cy == 0) ? m_totalLog : CSize(sizePage.cx, sizePage.cy);
    // Without a line size, a 500 by 300 page gives 50 by 30.
    m_lineDev = (sizeLine.cx == 0 && sizeLine.cy == 0) ? CSize(m_pageDev.cx / 10, m_pageDev.cy / 10)
                                                       : CSize(sizeLine.cx, sizeLine.cy);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    if (m_nMapMode != 0)
        pDC->SetMapMode(m_nMapMode);
    CView::OnPrepareDC(pDC, pInfo);
}
