// The colour dialog on QColorDialog.
#include "kxplat/ColorDialog.h"

#include <QColorDialog>

#include "CommonDialogRun.h"
#include "GdiTable.h"

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    // A COLORREF is 0x00BBGGRR, so the mask clears the unused top byte: 0xFF0000FF becomes
    // 0x000000FF, plain red.
    m_cc.rgbResult = clrInit & 0x00FFFFFFu;
    m_cc.Flags = dwFlags;
}

INT_PTR CColorDialog::DoModal()
{
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::Color;
    request.owner = m_cc.hwndOwner ? m_cc.hwndOwner : OwnerHwnd();
    request.color = m_cc.rgbResult;
    int answer = IDCANCEL;
    // An installed hook answers in place of the dialog and may change request.color; Qt's dialog
    // runs just when there is no hook.
    if (!kx::dialogs::AskHook(request, &answer)) {
        QColorDialog dialog(kxdraw::ToQColor(m_cc.rgbResult));
        if (kx::dialogs::RunModal(dialog, request.owner) != QDialog::Accepted)
            return IDCANCEL;
        request.color = kxdraw::ToColorRef(dialog.selectedColor().rgb());
        answer = IDOK;
    }
    if (answer != IDOK)
        return IDCANCEL;
    // Reached on IDOK alone, so cancelling leaves the earlier colour in m_cc.
    m_cc.rgbResult = request.color & 0x00FFFFFFu;
    return IDOK;
}
