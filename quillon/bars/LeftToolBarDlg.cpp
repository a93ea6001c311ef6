#include "LeftToolBarDlg.h"

#include "BarResources.h"

#include <kxplat/Frame.h>

IMPLEMENT_DYNAMIC(CLeftToolBarDlg, CDialog)

CLeftToolBarDlg::CLeftToolBarDlg() { RegisterBarResources(); }

BOOL CLeftToolBarDlg::CreateOn(CWnd* bar) { return Create(IDD_LEFT_TOOLBAR, bar); }

BOOL CLeftToolBarDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The page frame runs the chart commands of the two buttons.
    CWnd* frame = GetParent() ? GetParent()->GetParent() : nullptr;
    if (!frame || !DYNAMIC_DOWNCAST(CFrameWnd, frame))
        return CDialog::OnCommand(wParam, lParam);
    frame->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
