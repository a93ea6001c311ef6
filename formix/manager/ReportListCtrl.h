// A report list with the library's small icons that tells its parent of a
// double click (WM_USER+101 with the item data under the selection mark).
// Dialogs that subclass a list call SetupImageList themselves. Its header
// may take a column menu (SubclassHeader).
#pragma once

#include <memory>

#include <kxplat/ImageList.h>
#include <kxplat/ListCtrl.h>
#include <kxplat/MessageMap.h>

#include "ReportHeaderCtrl.h"

class CReportListCtrl : public CListCtrl {
public:
    static constexpr UINT kChosenMessage = WM_USER + 101;
    static constexpr UINT kIcons = 133;

    // The icons as small images, full-row selection and header dragging;
    // nothing when done before.
    void SetupImageList();
    // Gives the list's header the column menu of the mode (CReportHeaderCtrl),
    // in place of one given before.
    void SubclassHeader(int32_t menuMode);
    CReportHeaderCtrl* GetReportHeader() const { return m_header.get(); }

protected:
    int OnCreate(LPCREATESTRUCT create) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    afx_msg void OnDestroy() override;
    DECLARE_MESSAGE_MAP()

private:
    void ReleaseHeader();

    CImageList m_images;
    std::unique_ptr<CReportHeaderCtrl> m_header;
};
