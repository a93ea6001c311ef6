#include "MemoryDC.h"

CMemoryDC::CMemoryDC(CDC* target) : m_pTargetDC(target), m_bOffscreen(!target->IsPrinting())
{
    if (!m_bOffscreen) {
        // The printer's handles are borrowed, never deleted.
        m_bPrinting = target->IsPrinting();
        m_hDC = target->m_hDC;
        m_hAttribDC = target->m_hAttribDC;
        return;
    }
    target->GetClipBox(&m_rcClip);
    CreateCompatibleDC(target);
    m_bitmap.CreateCompatibleBitmap(target, m_rcClip.right - m_rcClip.left, m_rcClip.bottom - m_rcClip.top);
    m_pOldBitmap = SelectObject(&m_bitmap);
    SetWindowOrg(m_rcClip.left, m_rcClip.top);
}

CMemoryDC::~CMemoryDC()
{
    if (m_bOffscreen) {
        m_pTargetDC->BitBlt(m_rcClip.left, m_rcClip.top, m_rcClip.right - m_rcClip.left,
                            m_rcClip.bottom - m_rcClip.top, this, m_rcClip.left, m_rcClip.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
    } else {
        m_hDC = HDC();
        m_hAttribDC = HDC();
    }
    m_bitmap.DeleteObject();
}
