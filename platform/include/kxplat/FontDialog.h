// The font dialog.
#pragma once

#include <string>

#include "kxplat/CommonDialog.h"

#pragma GCC visibility push(default)

// Holds a font choice in two public records: face, weight and style flags are read from m_lf,
// point size and colour from m_cf. The getters are plain inline reads, so they report whatever the
// records hold at the time of the call, and the size means something only after DoModal.
inline constexpr DWORD CF_SCREENFONTS = 0x1;
inline constexpr DWORD CF_PRINTERFONTS = 0x2;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x40;
inline constexpr DWORD CF_EFFECTS = 0x100;
inline constexpr DWORD CF_NOVERTFONTS = 0x01000000;

struct CHOOSEFONT {
    HWND hwndOwner;
    LOGFONT* lpLogFont = nullptr;
    int iPointSize = 0;  // tenths of a point, after DoModal
    DWORD Flags = 0;
    COLORREF rgbColors = 0;
};

class CFontDialog : public CCommonDialog {
public:
    explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal() override;

    void GetCurrentFont(LOGFONT* lplf) const;
    std::string GetFaceName() const { return m_lf.lfFaceName; }
    int GetSize() const { return m_cf.iPointSize; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    // FW_SEMIBOLD is 600, so weights of 600 and 700 count as bold while 500 does not.
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }

    CHOOSEFONT m_cf;
    LOGFONT m_lf{};
};

#pragma GCC visibility pop
