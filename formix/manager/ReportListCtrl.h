// A report list with the library's small icons that tells its parent of a
// double click (WM_USER+101 with the item data under the selection mark).
// Dialogs that subclass a list call SetupImageList themselves.
#pragma once

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageMap.h>

class CReportListCtrl : public CListCtrl {
public:
    static constexpr UINT kChosenMessage = WM_USER + 101;
    static constexpr UINT kIcons = 133;

    // The icons as small images, full-row selection and header dragging;
    // nothing when done before.
    void SetupImageList();

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_images;
};
