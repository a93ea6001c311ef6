/*
 * The constructor chooses between off-screen and printer drawing once, and the destructor ends the
 * same mode: it copies the bitmap back or drops the borrowed handles. The target has to outlive
 * this object.
 */
#include "MemoryDC.h"

namespace {

bool HasBitmapSize(const CBitmap& bitmap, int width, int height)
{
    BITMAP info{};
    return bitmap.GetSafeHandle() && bitmap.GetBitmap(&info) && info.bmWidth == width && info.bmHeight == height;
}

}  // namespace

CMemoryDC::CMemoryDC(CDC* target, CBitmap* keptBitmap) : m_pTargetDC(target), m_bOffscreen(!target->IsPrinting())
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
    const int width = m_rcClip.right - m_rcClip.left;
    const int height = m_rcClip.bottom - m_rcClip.top;
    CBitmap* bitmap = keptBitmap ? keptBitmap : &m_bitmap;
    if (!HasBitmapSize(*bitmap, width, height)) {
        bitmap->DeleteObject();
        bitmap->CreateCompatibleBitmap(target, width, height);
    }
    m_pOldBitmap = SelectObject(bitmap);
    // Callers keep drawing in the target's coordinates: with a clip box starting at 40,60, a point
    // at 50,70 lands on bitmap pixel 10,10.
    SetWindowOrg(m_rcClip.left, m_rcClip.top);
}

CMemoryDC::~CMemoryDC()
{
    if (m_bOffscreen) {
        m_pTargetDC->BitBlt(m_rcClip.left, m_rcClip.top, m_rcClip.right - m_rcClip.left,
                            m_rcClip.bottom - m_rcClip.top, this, m_rcClip.left, m_rcClip.top, SRCCOPY);
        // GDI does not delete a bitmap that is still selected, so the old one goes back in before
        // m_bitmap is deleted.
        SelectObject(m_pOldBitmap);
    } else {
        m_hDC = HDC();
        m_hAttribDC = HDC();
    }
    m_bitmap.DeleteObject();
}
