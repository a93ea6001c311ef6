// The colour dialog.
#pragma once

#include "kxplat/CommonDialog.h"

#pragma GCC visibility push(default)

// Carries a colour choice through one CHOOSECOLOR structure: the dialog object holds it as the
// public member m_cc, and GetColor reads rgbResult straight from it, with no copy kept elsewhere.
inline constexpr DWORD CC_RGBINIT = 0x1;
inline constexpr DWORD CC_FULLOPEN = 0x2;
inline constexpr DWORD CC_ANYCOLOR = 0x100;

struct CHOOSECOLOR {
    HWND hwndOwner;
    COLORREF rgbResult = 0;
    DWORD Flags = 0;
};

class CColorDialog : public CCommonDialog {
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    CHOOSECOLOR m_cc;
};

#pragma GCC visibility pop
