/*
 * Sets up the list's icons, styles and background, swaps its header for one with a column menu,
 * and reports double clicks to the parent. The header object only borrows the list's header
 * window, so ReleaseHeader detaches it before a new one is attached and before the list goes.
 */
#include "ReportListCtrl.h"

#include <SkinScheme.h>

#include <kxplat/CommCtrl.h>

namespace report_list {
constexpr size_t kListColourGroup = 8 - 2;  // group 8 of the scheme (group 1 is its header)
}

BEGIN_MESSAGE_MAP(CReportListCtrl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CReportListCtrl::SetupImageList()
{
    if (m_images.GetSafeHandle())
        return;
    m_images.Create(kIcons, 16, 0, RGB(128, 128, 0));
    SetImageList(&m_images, LVSIL_SMALL);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
}

void CReportListCtrl::SubclassHeader(int32_t menuMode)
{
    ReleaseHeader();
    CHeaderCtrl* header = GetHeaderCtrl();
    if (!header)
        return;
    auto subclass = std::make_unique<CReportHeaderCtrl>(menuMode);
    // Kept only when the subclassing worked; otherwise the object is freed here and the plain
    // header stays.
    if (subclass->SubclassWindow(header->m_hWnd))
        m_header = std::move(subclass);
}

void CReportListCtrl::ReleaseHeader()
{
    if (m_header && m_header->m_hWnd)
        m_header->UnsubclassWindow();
    m_header.reset();
}

void CReportListCtrl::OnDestroy()
{
    // WM_DESTROY reaches the list before its children are destroyed, so the header window can
    // still be detached.
    ReleaseHeader();
    CListCtrl::OnDestroy();
}

int CReportListCtrl::OnCreate(LPCREATESTRUCT create)
{
    if (CListCtrl::OnCreate(create) == -1)
        return -1;
    SetupImageList();
    SetBkColor(GetSkinScheme().m_colours[report_list::kListColourGroup].back);
    return 0;
}

void CReportListCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CListCtrl::OnLButtonDblClk(nFlags, point);
    const int row = GetSelectionMark();
    // The mark is -1 when no row has been selected.
    if (row < 0)
        return;
    if (CWnd* parent = GetParent())
        parent->SendMessage(kChosenMessage, 0, LPARAM(GetItemData(row)));
}
