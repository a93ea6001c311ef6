// A tree with check boxes in which ticking or clearing an item ticks or
// clears its whole subtree.
#pragma once

#include <kxplat/TreeCtrl.h>

class CCheckTreeCtrl : public CTreeCtrl {
public:
    // State images of the check boxes.
    enum : int { kUnticked = 1, kTicked = 2 };

    CCheckTreeCtrl() = default;
    ~CCheckTreeCtrl() override;

    // Every descendant of the item (children first, each followed by its
    // own descendants) takes the check; the item itself is left alone.
    void SetSubtreeCheck(HTREEITEM item, BOOL ticked);
    BOOL IsTicked(HTREEITEM item) const;
    void SetTicked(HTREEITEM item, BOOL ticked);

    UINT m_nLastHitFlags = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnClickReflect(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ToggleWithSubtree(HTREEITEM item);
};
