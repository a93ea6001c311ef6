// A report list whose "mode" decides how clicks, keys and selection changes
// reach its parent (WM_USER+10), with check boxes kept as item images
// (modes 18 and 19), a row painter that cuts long cells with "...", and a
// drag tracker.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kxplat/CommCtrl.h"
#include "kxplat/ImageList.h"
#include "kxplat/ListCtrl.h"

// What GetCheckedItems reports of a checked item.
struct CheckedListItem {
    std::string m_strText;
    DWORD_PTR m_dwData = 0;
};

inline constexpr UINT WM_QUOR_LIST_NOTIFY = WM_USER + 10;
// wParam of the notice every left button down sends first.
inline constexpr WPARAM kListButtonDownNotice = 24;

class CQuorListCtrlBase : public CListCtrl {
    DECLARE_DYNCREATE(CQuorListCtrlBase)
public:
    CQuorListCtrlBase();
    ~CQuorListCtrlBase() override;

    void SetListMode(char nMode);
    // Appends a record per checked item (image 1); returns the array's size.
    int GetCheckedItems(std::vector<std::unique_ptr<CheckedListItem>>& arItems) const;
    // The owner-drawn row painter.
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    // The drag tracker: its own loop until the button is released, Esc or a
    // right button; the base reports the drag and returns FALSE.
    virtual BOOL TrackDrag(UINT nFlags, CPoint point);

    // A cell as the row painter shows it in the width: whole when it fits or
    // nothing fits, else its first n - 4 bytes (1 when n < 4) of the n that
    // fit and "...", never splitting a character.
    static std::string FitCellText(CDC& dc, const std::string& strText, int nAvailable);

    // The registered "Compile Drag Data".
    static UINT CompileDragDataMessage();

    std::vector<std::unique_ptr<CObject>> m_arItems;
    char m_nMode = 0;
    CImageList m_imageList;
    BOOL m_bDragEnabled = TRUE;
    UINT m_nModeBitmap = 0;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyModeLook();
    void ReportDoubleClick(UINT nFlags, CPoint point);
    void ToggleCheck(int nItem);
    void SetCheckImage(int nItem, int nImage);
    void AnnounceCheck(LVITEM& item);
    std::string FirstColumnText(int nItem) const;
    bool IsCheckList() const { return m_nMode == 18 || m_nMode == 19; }
    // The last first-column text reported: the parent reads it while handling.
    std::string m_strReported;
};
