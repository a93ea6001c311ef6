/*
 * Formats the values of an order-book cell as marked text lines and paints such cells. A line's
 * first character is its marker, which the painter turns into a colour and may strip before
 * drawing. JoinLines and SplitLines must agree on CR LF as the separator, because the cell stores
 * its lines as one string.
 */
#include "OrderBookRecords.h"

#include "GridSettings.h"
#include "KxGridCtrl.h"

#include <TradingSessions.h>
#include <ValueText.h>

#include <kxplat/Dc.h>
#include <kxplat/Text.h>

#include <algorithm>

namespace orderbook {

std::string MinuteText(uint16_t marketType, int minute)
{
    int count = 0;
    const int16_t(*sessions)[2] = GetTradeSessions(marketType, &count);
    if (!sessions || count < 2 || sessions[0][0] < 0)
        return {};
    const int firstLength = sessions[0][1] - sessions[0][0] + 1;
    // Without a second opening time the clock runs on from the end of the first session. For a
    // first session of 570 to 689 the length is 120, so minute 120 gives 690 and minute 121 gives
    // 691, shown as 11:31.
    const int laterOpen = sessions[1][0] >= 0 ? sessions[1][0] + 1 : sessions[0][1] + 1;
    const int clock = minute <= firstLength ? sessions[0][0] + minute : laterOpen + (minute - firstLength);
    return kx::Format("%02d:%02d", clock / 60, clock % 60);
}

std::string PriceLine(int32_t price, int32_t reference, int unit, int decimals)
{
    return FormatIntValueText(price, reference, unit, static_cast<int16_t>(decimals), 0);
}

std::string VolumeLine(uint32_t volume, int hand)
{
    // Whole hands, truncated: only a volume of 0 shows the empty-value text.
    const uint32_t hands = volume / static_cast<uint32_t>(hand > 0 ? hand : 1);
    std::string text = volume == 0 ? GetEmptyValueText() : "?" + std::to_string(hands);
    // This puts the marker over the first character of the empty-value text; a counted volume
    // already begins with it.
    text[0] = '?';
    return text;
}

std::string CountLine(int32_t value) { return FormatIntValueText(value, 0, 1, 0, 0); }

std::string SideLine(int32_t price, int32_t bestBid) { return price == bestBid ? "-卖" : "+买"; }

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    return text;
}

// Undoes JoinLines. An empty text gives one empty line, and a trailing CR LF gives an empty last
// line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

namespace {

COLORREF MarkerColor(char marker)
{
    using namespace gridsettings;
    switch (marker) {
    case '+': return Color(kRise);
    case '-': return Color(kFall);
    case '?': return Color(kCurrentVolumeColor);
    // A blank marker, and any character that is no marker at all, takes the flat colour.
    default: return Color(kFlat);
    }
}

bool IsMarker(char c) { return c == '-' || c == '+' || c == ' ' || c == '?'; }

}  // namespace

void DrawMarkedLines(CKxGridCtrl& grid, CDC* dc, int row, int col, RECT rect, const GridCellItem& item,
                     ReportColumn* desc, CFont* font, BOOL erase, int mode)
{
    // The grid's painter lays the background, lines and focus of an empty cell.
    GridCellItem blank = item;
    blank.strText.clear();
    // The qualified call runs the base grid's painter directly, even if the grid's class overrides
    // it.
    grid.CKxGridCtrl::DrawCellText(dc, row, col, rect, blank, desc, font, erase, mode, nullptr);

    const bool printing = dc->IsPrinting();
    const uint32_t style = desc && desc->pStyle ? *desc->pStyle : 0;
    const bool stripMarker = StripsSign(style, "", false);
    CFont* drawFont = font ? font : grid.GetCellFont(row, col);
    // The font is selected before the line height is measured, as the extent depends on it.
    CFont* old = drawFont ? dc->SelectObject(drawFont) : nullptr;
    // At least 1, so that the top moves down with each line.
    const int lineHeight = std::max(1, static_cast<int>(dc->GetTextExtent("A").cy));
    const UINT align = static_cast<UINT>(item.Format()) & (DT_CENTER | DT_RIGHT);
    dc->SetBkMode(TRANSPARENT);
    const std::string text = item.strText.empty() ? GetEmptyValueText() : item.strText;
    int top = rect.top + 2;
    for (std::string line : SplitLines(text)) {
        // With a cell from 0 to 60 and lines of 16, the tops are 2, 18 and 34. A fourth line would
        // end at 66 and is left out whole instead of being cut.
        if (top + lineHeight > rect.bottom)
            break;
        const char marker = line.empty() ? ' ' : line[0];
        // The colour is settled before the marker is erased, so a stripped line keeps it. Printed
        // lines are black.
        const COLORREF color = printing ? RGB(0, 0, 0) : MarkerColor(marker);
        if (stripMarker && IsMarker(marker))
            line.erase(0, 1);
        RECT lineRect{rect.left + 1, top, rect.right - 1, top + lineHeight};
        dc->SetTextColor(color);
        dc->DrawText(line, &lineRect, align | DT_SINGLELINE | DT_NOPREFIX | DT_TOP);
        top += lineHeight;
    }
    // The previous font goes back into the device context, which must not keep the cell font
    // selected after the painting.
    if (old)
        dc->SelectObject(old);
}

}  // namespace orderbook
