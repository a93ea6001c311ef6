/*
 * Gives a report list its row selection, draggable columns and background colour, whether the
 * window is created here or an existing one is subclassed, since both routes end in ApplyLook.
 * SubclassHeader needs an existing window and adds a header object that lives until OnDestroy.
 */
#include "HeaderDragListCtrl.h"

#include "PublicData.h"

namespace headerdraglist {

constexpr int kListBackgroundColor = 71;

}  // namespace headerdraglist

CHeaderDragListCtrl::CHeaderDragListCtrl() = default;
CHeaderDragListCtrl::~CHeaderDragListCtrl() = default;

void CHeaderDragListCtrl::ApplyLook()
{
    if (!m_imageList.GetSafeHandle())
        SetImageList(nullptr, LVSIL_SMALL);
    SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    SetBkColor(GetPublicData()->m_colors[headerdraglist::kListBackgroundColor].GetColor());
}

BOOL CHeaderDragListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CListCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ApplyLook();
    return TRUE;
}

void CHeaderDragListCtrl::PreSubclassWindow()
{
    CListCtrl::PreSubclassWindow();
    ApplyLook();
}

void CHeaderDragListCtrl::SubclassHeader(int nValue)
{
    m_pHeader = std::make_unique<CHeaderDragHeaderCtrl>(nValue);
    // The header of a list view is its child window with id 0.
    if (const HWND header = ::GetDlgItem(m_hWnd, 0))
        m_pHeader->SubclassWindow(header);
}

void CHeaderDragListCtrl::OnDestroy()
{
    CListCtrl::OnDestroy();
    // The header window outlives its parent's WM_DESTROY handling, so it has to be detached before
    // the object behind its window procedure is deleted.
    if (m_pHeader && m_pHeader->m_hWnd)
        m_pHeader->UnsubclassWindow();
    m_pHeader.reset();
}
