// The program's system colour scheme: the system colours, and the brushes and
// fonts made from them and from the system menu font, with which the
// program's own controls paint themselves. One object serves the program
// (GetSkinScheme); it is rebuilt with ApplySystemColours when the system
// colours change.
#pragma once

#include <array>
#include <cstdint>

#include "kxplat/Dc.h"
#include "kxplat/GdiObjects.h"

// Face names of the scheme's fonts; the drawing layer maps those not
// installed to the installed face.
inline constexpr char kSkinPreferredFace[] = "Tahoma";
inline constexpr char kSkinFallbackFace[] = "MS Sans Serif";
inline constexpr char kSkinVerticalFace[] = "Arial";

// Whether a font family of the name is installed.
using SkinFamilyQuery = BOOL (*)(LPCSTR face);

// What the scheme would otherwise read from the screen and the installed
// fonts; a test sets what the machine it runs on does not have.
struct SkinSchemeSettings {
    int32_t bitsPerPixel = 0;  // 0: the screen's
    SkinFamilyQuery familyExists = KxFontFamilyExists;
};

struct SkinHeaderEntry {
    COLORREF back = 0;
    COLORREF text = 0;
    CBrush brush;  // solid, of back
};

struct SkinColourEntry {
    COLORREF back = 0;
    COLORREF text = 0;
    uint32_t flag = 0;
    CBrush brush;  // solid, of back
};

class CSkinScheme {
public:
    explicit CSkinScheme(const SkinSchemeSettings& settings = {});
    CSkinScheme(const CSkinScheme&) = delete;
    CSkinScheme& operator=(const CSkinScheme&) = delete;
    // Every brush and font is deleted by its owning member.

    // Rereads the system colours and rebuilds every brush; the fonts stay.
    void ApplySystemColours();

    // Replaces the brush's object by a solid one of the colour; a null
    // pointer or a brush without an object is left alone.
    static void SetBrushColor(CBrush* brush, COLORREF color);

    // An 8 x 8 checkerboard of the button face and the button highlight.
    // The caller deletes it. The DC is not needed by the drawing layer,
    // whose bitmaps do not depend on a device.
    HBITMAP CreateHalftoneBitmap(CDC* dc) const;

    // The colour of the light brush on a screen of more than 256 colours:
    // each channel halfway from the face to the highlight, rounded toward
    // the face.
    static COLORREF LightColour(COLORREF face, COLORREF highlight);

    // The face of the normal fonts: a menu font of character set 0, 1 or 2
    // takes the preferred face when that family is installed, else the
    // fallback; any other keeps its own face.
    static void ChooseNormalFace(LOGFONT& font, BYTE menuCharSet, SkinFamilyQuery familyExists);

    // The raw brushes: solid, of the button highlight and the button shadow.
    CBrush m_hbrHighlight;
    CBrush m_hbrShadow;

    COLORREF m_clrBtnFace = 0;
    COLORREF m_clrBtnShadow = 0;
    COLORREF m_clrBtnHilite = 0;
    COLORREF m_clrBtnText = 0;
    COLORREF m_clrWindowFrame = 0;
    COLORREF m_clr3DDkShadow = 0;
    COLORREF m_clr3DLight = 0;
    COLORREF m_clrGrayText = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrHighlightText = 0;

    SkinHeaderEntry m_header;
    std::array<SkinColourEntry, 8> m_colours;

    CBrush m_brBtnFace;
    CBrush m_brHighlight;
    CBrush m_brLight;  // checkerboard at 256 colours or fewer, else solid
    CBrush m_br3DDkShadow;

    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontUnderline;
    CFont m_fontVertDown;  // escapement 2700
    CFont m_fontVertUp;    // escapement 900

    // An old kind of system that needed other drawing; never true on this
    // platform, which has no such system version.
    bool m_bOldNt = false;
    int32_t m_nBitsPerPixel = 0;
    // Text heights + 2 of the normal and the vertical-down font on the screen.
    int32_t m_nLineHeight = 0;
    int32_t m_nVertLineHeight = 0;

private:
    void BuildFonts(SkinFamilyQuery familyExists);
    void MeasureFonts(CDC& display);
};

// The program's scheme, built on first use (after the application object
// exists: measuring fonts needs it) and destroyed at exit.
CSkinScheme& GetSkinScheme();
