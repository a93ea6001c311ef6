#include "CheckTreeCtrl.h"

#include <kxplat/CommCtrl.h>
#include <kxplat/MessageMap.h>

BEGIN_MESSAGE_MAP(CCheckTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_NOTIFY_REFLECT(NM_CLICK, &CCheckTreeCtrl::OnClickReflect)
END_MESSAGE_MAP()

CCheckTreeCtrl::~CCheckTreeCtrl()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCheckTreeCtrl::IsTicked(HTREEITEM item) const
{
    return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == kTicked;
}

void CCheckTreeCtrl::SetTicked(HTREEITEM item, BOOL ticked)
{
    SetItemState(item, INDEXTOSTATEIMAGEMASK(ticked ? kTicked : kUnticked), TVIS_STATEIMAGEMASK);
}

void CCheckTreeCtrl::SetSubtreeCheck(HTREEITEM item, BOOL ticked)
{
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
        SetTicked(child, ticked);
        SetSubtreeCheck(child, ticked);
    }
}

void CCheckTreeCtrl::ToggleWithSubtree(HTREEITEM item)
{
    const BOOL ticked = !IsTicked(item);
    SetTicked(item, ticked);
    SetSubtreeCheck(item, ticked);
}

void CCheckTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    const HTREEITEM item = HitTest(point, &m_nLastHitFlags);
    if (item && (m_nLastHitFlags & TVHT_ONITEMSTATEICON)) {
        SelectItem(item);
        ToggleWithSubtree(item);
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CCheckTreeCtrl::OnClickReflect(NMHDR*, LRESULT* pResult)
{
    // The press toggled the box already; the control must not undo it.
    *pResult = (m_nLastHitFlags & TVHT_ONITEMSTATEICON) ? 1 : 0;
}

void CCheckTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar != VK_SPACE)
        return CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
    if (const HTREEITEM item = GetSelectedItem())
        ToggleWithSubtree(item);
}
