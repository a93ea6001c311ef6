/*
 * Builds the shared colours, brushes and fonts of the user interface from the system settings. The
 * constructor settles the colour depth first, because ApplySystemColours chooses a mixed or a
 * dithered light brush by it, then builds the fonts and measures them on the display.
 * ApplySystemColours can be repeated after a colour change, since it releases each brush before
 * making it anew. GetSkinScheme hands out one shared instance.
 */
#include "SkinScheme.h"

#include <cstring>

#include "kxplat/SystemMetrics.h"

namespace {

// Rows of the checkerboard as a device-independent bitmap holds them: one
// 32-bit word per row (pixel bits in its low byte first), the bottom row first.
constexpr std::array<uint32_t, 8> kHalftoneRows = {0x5555AAAA, 0xAAAA5555, 0x5555AAAA, 0xAAAA5555,
                                                   0x5555AAAA, 0xAAAA5555, 0x5555AAAA, 0xAAAA5555};
constexpr int32_t kHalftoneSide = 8;
// Font angles are in tenths of a degree, counterclockwise: 2700 makes text run downwards, 900
// upwards.
constexpr int32_t kEscapementDown = 2700;
constexpr int32_t kEscapementUp = 900;
constexpr int32_t kLineGap = 2;

// The brush owns a new solid object of the colour, whatever it held before.
void ResetSolid(CBrush& brush, COLORREF color)
{
    // The old object is released first, as a brush wrapper holds one handle at a time.
    brush.DeleteObject();
    brush.CreateSolidBrush(color);
}

void SetFace(LOGFONT& font, const char* face)
{
    // Zero filling and copying at most LF_FACESIZE - 1 characters keep the name terminated.
    std::memset(font.lfFaceName, 0, sizeof(font.lfFaceName));
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
}

// Signed arithmetic lets the highlight be darker than the face: 200 and 100 give 150. Odd
// differences round towards the face, so 10 and 13 give 11.
int32_t HalfWay(int32_t face, int32_t highlight) { return face + (highlight - face) / 2; }

}  // namespace

CSkinScheme::CSkinScheme(const SkinSchemeSettings& settings)
{
    CDC display;
    const bool haveDisplay = display.CreateDC("DISPLAY", nullptr, nullptr, nullptr) != FALSE;
    // A positive depth in the settings wins over the display's, which is bits times planes.
    // Without a display, 32 selects the mixed solid brush.
    m_nBitsPerPixel = settings.bitsPerPixel > 0 ? settings.bitsPerPixel
                      : haveDisplay             ? display.GetDeviceCaps(BITSPIXEL) * display.GetDeviceCaps(PLANES)
                                                : 32;
    ApplySystemColours();
    BuildFonts(settings.familyExists);
    if (haveDisplay)
        MeasureFonts(display);
}

void CSkinScheme::ApplySystemColours()
{
    // The colours are read before any brush is made, because LightColour's arguments and
    // CreateHalftoneBitmap use these members.
    m_clrBtnFace = GetSysColor(COLOR_BTNFACE);
    m_clrBtnShadow = GetSysColor(COLOR_BTNSHADOW);
    m_clrBtnHilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    m_clrBtnText = GetSysColor(COLOR_BTNTEXT);
    m_clrWindowFrame = GetSysColor(COLOR_WINDOWFRAME);
    m_clr3DDkShadow = GetSysColor(COLOR_3DDKSHADOW);
    m_clr3DLight = GetSysColor(COLOR_3DLIGHT);
    m_clrGrayText = GetSysColor(COLOR_GRAYTEXT);
    m_clrHighlight = GetSysColor(COLOR_HIGHLIGHT);
    m_clrHighlightText = GetSysColor(COLOR_HIGHLIGHTTEXT);

    m_header.back = m_clrBtnFace;
    m_header.text = m_clrBtnText;
    ResetSolid(m_header.brush, m_header.back);

    for (size_t i = 0; i < m_colours.size(); ++i) {
        SkinColourEntry& entry = m_colours[i];
        // Only the first entry follows the button face; the others start on white.
        entry.back = i == 0 ? m_clrBtnFace : RGB(255, 255, 255);
        entry.text = m_clrBtnText;
        entry.flag = 0;
        ResetSolid(entry.brush, entry.back);
    }

    ResetSolid(m_hbrHighlight, m_clrBtnHilite);
    ResetSolid(m_hbrShadow, m_clrBtnShadow);

    ResetSolid(m_brBtnFace, m_clrBtnFace);
    ResetSolid(m_brHighlight, m_clrHighlight);
    ResetSolid(m_br3DDkShadow, m_clr3DDkShadow);

    // Released ahead of both branches, since either one creates into the same brush.
    m_brLight.DeleteObject();
    if (m_nBitsPerPixel <= 8) {
        // Few colours cannot show the mixed colour: dither it instead. The
        // brush keeps a copy of the bitmap's pixels.
        CBitmap halftone;
        if (halftone.Attach(CreateHalftoneBitmap(nullptr)))
            m_brLight.CreatePatternBrush(&halftone);
    } else {
        m_brLight.CreateSolidBrush(LightColour(m_clrBtnFace, m_clrBtnHilite));
    }
}

void CSkinScheme::SetBrushColor(CBrush* brush, COLORREF color)
{
    // Only a brush that already has an object is recoloured; an empty one stays empty.
    if (!brush || !brush->GetSafeHandle())
        return;
    ResetSolid(*brush, color);
}

HBITMAP CSkinScheme::CreateHalftoneBitmap(CDC*) const
{
    // The layer's 1-bit bitmaps are black and white, so the two colours are
    // written as 32-bit pixels: bit set = highlight, clear = face.
    std::array<uint32_t, kHalftoneSide * kHalftoneSide> pixels{};
    for (int32_t row = 0; row < kHalftoneSide; ++row) {
        // The low byte holds the eight pixels of a row: row 0 gives 0xAA, so its leftmost pixel is
        // highlight, and row 1 gives 0x55, so it starts with face.
        const uint32_t bits = kHalftoneRows[size_t(row)] & 0xFF;
        // The table begins with the bottom row while CreateBitmap expects the top one first, so
        // row 0 goes to y = 7.
        const int32_t y = kHalftoneSide - 1 - row;
        for (int32_t x = 0; x < kHalftoneSide; ++x) {
            const COLORREF color = (bits >> (7 - x)) & 1 ? m_clrBtnHilite : m_clrBtnFace;
            // 32-bit pixels are blue, green, red, unused in memory.
            pixels[size_t(y * kHalftoneSide + x)] =
                uint32_t(GetBValue(color)) | uint32_t(GetGValue(color)) << 8 | uint32_t(GetRValue(color)) << 16;
        }
    }
    return CreateBitmap(kHalftoneSide, kHalftoneSide, 1, 32, pixels.data());
}

COLORREF CSkinScheme::LightColour(COLORREF face, COLORREF highlight)
{
    return RGB(BYTE(HalfWay(GetRValue(face), GetRValue(highlight))),
               BYTE(HalfWay(GetGValue(face), GetGValue(highlight))),
               BYTE(HalfWay(GetBValue(face), GetBValue(highlight))));
}

// Replaces the menu's face only for the character sets 0 to 2 (ANSI, default, symbol). A higher
// one, such as GB2312 with 134, keeps the face the system chose for it. Without a query function
// the fallback face is used.
void CSkinScheme::ChooseNormalFace(LOGFONT& font, BYTE menuCharSet, SkinFamilyQuery familyExists)
{
    if (menuCharSet > SYMBOL_CHARSET)
        return;
    const bool preferred = familyExists && familyExists(kSkinPreferredFace);
    SetFace(font, preferred ? kSkinPreferredFace : kSkinFallbackFace);
}

void CSkinScheme::BuildFonts(SkinFamilyQuery familyExists)
{
    LOGFONT font{};
    font.lfCharSet = DEFAULT_CHARSET;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof(metrics);
    // If the query fails, the description stays zeroed apart from the character set, and the font
    // mapper picks a default size and face.
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        const LOGFONT& menu = metrics.lfMenuFont;
        font.lfHeight = menu.lfHeight;
        font.lfWeight = menu.lfWeight;
        font.lfItalic = menu.lfItalic;
        std::memcpy(font.lfFaceName, menu.lfFaceName, sizeof(font.lfFaceName));
        font.lfFaceName[LF_FACESIZE - 1] = '\0';
        ChooseNormalFace(font, menu.lfCharSet, familyExists);
    }
    m_fontNormal.CreateFontIndirect(&font);
    // One description serves three fonts in turn, so the underline is switched off again before
    // the bold font is made.
    font.lfUnderline = TRUE;
    m_fontUnderline.CreateFontIndirect(&font);
    font.lfUnderline = FALSE;
    font.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&font);

    LOGFONT gui{};
    // Without the stock font the two vertical fonts stay empty, and the vertical line height
    // becomes 0.
    if (GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(gui), &gui)) {
        LOGFONT vertical{};
        vertical.lfHeight = gui.lfHeight;
        vertical.lfWeight = gui.lfWeight;
        vertical.lfItalic = gui.lfItalic;
        vertical.lfOrientation = kEscapementUp;
        SetFace(vertical, kSkinVerticalFace);
        vertical.lfEscapement = kEscapementDown;
        m_fontVertDown.CreateFontIndirect(&vertical);
        vertical.lfEscapement = kEscapementUp;
        m_fontVertUp.CreateFontIndirect(&vertical);
    }
}

void CSkinScheme::MeasureFonts(CDC& display)
{
    const auto lineHeight = [&display](CFont& font) -> int32_t {
        if (!font.GetSafeHandle())
            return 0;
        // The previous font is selected back afterwards, so the display context does not hold on
        // to a member font.
        CFont* const old = display.SelectObject(&font);
        TEXTMETRIC metrics{};
        const bool measured = display.GetTextMetrics(&metrics) != FALSE;
        if (old)
            display.SelectObject(old);
        // A text height of 16 gives a line of 18; a font that is missing or cannot be measured
        // gives 0.
        return measured ? metrics.tmHeight + kLineGap : 0;
    };
    m_nLineHeight = lineHeight(m_fontNormal);
    // The downward font stands for both vertical ones, which differ only in escapement.
    m_nVertLineHeight = lineHeight(m_fontVertDown);
}

CSkinScheme& GetSkinScheme()
{
    // Constructed on the first call, not at program start, and by one thread only even if several
    // arrive together.
    static CSkinScheme scheme;
    return scheme;
}
