// CPublicData::DrawTextInRect: quote numbers whose decimals are drawn in a
// smaller font ("12" then "5" small then "%").
#include "PublicData.h"

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace fractiontext {

// Taken out of the format for the single pieces, whose place is already worked out; DrawText would
// otherwise align each one again.
constexpr UINT kAlignmentBits = DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM;
constexpr int kPercentMargin = 4;

int HorizontalStart(const RECT& rect, UINT format, int width)
{
    // Right wins over centre when both are set. A text too wide for the rectangle starts at its
    // left edge: width 70 right-aligned in 0 to 50 gives -20, raised to 0.
    int x = rect.left;
    if (format & DT_RIGHT)
        x = rect.right - width;
    else if (format & DT_CENTER)
        x = rect.left + (rect.right - rect.left - width) / 2;
    return std::max<int>(x, rect.left);
}

int VerticalStart(const RECT& rect, UINT format, int height)
{
    int y = rect.top;
    if (format & DT_BOTTOM)
        y = rect.bottom - height;
    else if (format & DT_VCENTER)
        y = rect.top + (rect.bottom - rect.top - height) / 2;
    return std::max<int>(y, rect.top);
}

// One piece at x: by position with TextOut, else into the rectangle from x on.
void DrawPiece(CDC& dc, std::string_view piece, int x, int y, RECT rect, UINT format, bool byPosition)
{
    if (piece.empty())
        return;
    if (byPosition) {
        dc.TextOut(x, y, piece);
        return;
    }
    rect.left = x;
    rect.top = y;
    dc.DrawText(piece, &rect, format);
}

}  // namespace fractiontext

int CPublicData::DrawTextInRect(CDC* dc, const char* text, int length, const RECT& rect, UINT format,
                                CFont* fractionFont, bool byPosition)
{
    if (!dc || !text)
        return rect.left;
    const std::string_view whole(text, std::strlen(text));
    // A negative length means the whole text, and one beyond the end is cut to it.
    const std::string_view shown = length < 0 ? whole : whole.substr(0, std::min<size_t>(size_t(length), whole.size()));
    const CSize extent = dc->GetTextExtent(whole);
    const int y = fractiontext::VerticalStart(rect, format, extent.cy);
    int x = fractiontext::HorizontalStart(rect, format, extent.cx);

    const size_t dot = kx::FindChar(shown, '.');
    // One font is enough without a decimal point or a fraction font, and the pieces below are laid
    // out for a single line only. byPosition has no effect on this path.
    if (dot == std::string_view::npos || !fractionFont || !(format & DT_SINGLELINE)) {
        RECT target = rect;
        dc->DrawText(shown, &target, format);
        // For a right-aligned text that fits, the added term is 0 and the result is x.
        if (format & DT_RIGHT)
            return x + (rect.right - extent.cx - x) / 2;
        return x;
    }

    const std::string_view integral = shown.substr(0, dot);
    // The point belongs to neither piece and is not drawn: "12.5%" gives "12", "5" and "%". A
    // percent sign must be the last character, as one character is cut off the end.
    std::string_view fraction = shown.substr(dot + 1);
    const bool percent = kx::FindChar(fraction, '%') != std::string_view::npos;
    if (percent)
        fraction.remove_suffix(1);
    const int integralWidth = dc->GetTextExtent(integral).cx;
    const int percentWidth = percent ? dc->GetTextExtent("%").cx : 0;
    CFont* textFont = dc->SelectObject(fractionFont);
    const int fractionWidth = dc->GetTextExtent(fraction).cx;
    // Back to the text font, which the integral part below is drawn with.
    dc->SelectObject(textFont);

    const int total = percentWidth + integralWidth + fractionWidth;
    // Aligned again, because the pieces are narrower than the text measured in one font. Widths
    // 20, 6 and 8 right-aligned in 0 to 100 give x = 66, the fraction at 86 and the percent sign
    // at 92.
    if (format & DT_RIGHT)
        x = rect.right - total;
    else if (format & DT_CENTER)
        x = rect.left + (rect.right - rect.left - total) / 2;
    x = std::max<int>(x, rect.left);
    const UINT pieceFormat = format & ~fractiontext::kAlignmentBits;

    // Every piece starts at the line's own top, so the vertical alignment
    // asked for holds for the pieces too.
    fractiontext::DrawPiece(*dc, integral, x, y, rect, pieceFormat, byPosition);
    dc->SelectObject(fractionFont);
    fractiontext::DrawPiece(*dc, fraction, x + integralWidth, y, rect, pieceFormat, byPosition);
    dc->SelectObject(textFont);
    if (percent) {
        RECT wider = rect;
        // Gives the percent sign some room past the right edge, so DrawText does not clip it.
        wider.right += fractiontext::kPercentMargin;
        fractiontext::DrawPiece(*dc, "%", x + integralWidth + fractionWidth, y, wider, pieceFormat, byPosition);
    }
    return x;
}
