// The font dialog on QFontDialog.
#include "kxplat/FontDialog.h"

#include <QFontDialog>

#include <cmath>

#include "CommonDialogRun.h"
#include "GdiTable.h"
#include "kxplat/Text.h"

namespace {

constexpr int kScreenDpi = 96;

// Fields that a QFont does not set here, such as the character set, keep the values of base.
LOGFONT FromQFont(const QFont& font, LOGFONT base)
{
    // Negative, so that MakeQFont reads it back as a pixel size: 9 points give 9 * 96 / 72 = 12,
    // stored as -12.
    base.lfHeight = -static_cast<LONG>(std::lround(font.pointSizeF() * kScreenDpi / 72.0));
    base.lfWeight = static_cast<LONG>(font.weight());
    base.lfItalic = font.italic() ? 1 : 0;
    base.lfUnderline = font.underline() ? 1 : 0;
    base.lfStrikeOut = font.strikeOut() ? 1 : 0;
    kx::CopyTruncated(base.lfFaceName, sizeof base.lfFaceName, kx::dialogs::FromQt(font.family()));
    return base;
}

// Tenths of a point of a LOGFONT's height.
int PointTenths(const LOGFONT& font) { return static_cast<int>(std::lround(std::abs(font.lfHeight) * 720.0 / kScreenDpi)); }

}  // namespace

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    m_cf.Flags = dwFlags;
    m_cf.lpLogFont = &m_lf;
    if (lplfInitial) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

INT_PTR CFontDialog::DoModal()
{
    KxCommonDialogRequest request;
    request.kind = KxCommonDialogKind::Font;
    request.owner = m_cf.hwndOwner ? m_cf.hwndOwner : OwnerHwnd();
    request.font = m_lf;
    request.color = m_cf.rgbColors;
    int answer = IDCANCEL;
    // When the hook takes the request, no Qt dialog is built, and the answer and the font come
    // from what it left in them.
    if (!kx::dialogs::AskHook(request, &answer)) {
        QFontDialog dialog;
        if (m_lf.lfFaceName[0])
            dialog.setCurrentFont(kxdraw::MakeQFont(m_lf));
        if (kx::dialogs::RunModal(dialog, request.owner) != QDialog::Accepted)
            return IDCANCEL;
        request.font = FromQFont(dialog.selectedFont(), m_lf);
        answer = IDOK;
    }
    if (answer != IDOK)
        return IDCANCEL;
    // Reached after OK alone, so a cancelled dialog leaves the font, colour and point size as they
    // were.
    m_lf = request.font;
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';  // an answer must not leave the name unterminated
    m_cf.rgbColors = request.color & 0x00FFFFFFu;
    // In tenths of a point: a height of -12 gives 12 * 720 / 96 = 90.
    m_cf.iPointSize = PointTenths(m_lf);
    // The constructor points lpLogFont at m_lf; a copy is due when the caller has redirected it.
    if (m_cf.lpLogFont && m_cf.lpLogFont != &m_lf)
        *m_cf.lpLogFont = m_lf;
    return IDOK;
}

void CFontDialog::GetCurrentFont(LOGFONT* lplf) const
{
    if (lplf)
        *lplf = m_lf;
}
