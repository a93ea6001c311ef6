/*
 * Looks up display-settings colours by id, with a fallback where there is no item, and paints
 * marked text through that lookup.
 */
#include "HKTableSupport.h"

#include "RPanelSupport.h"

#include <PublicData.h>

#include <kxplat/Dc.h>

namespace hktablesupport {
constexpr int kUp = 9, kDown = 10, kLevel = 11;
}

COLORREF HKItemColor(int id)
{
    const COLORREF* color = SettingColor(id);
    return color ? *color : 0;
}

const ColorItem& HKLineItem(int id)
{
    // Static because callers receive a reference that must outlive the call.
    static const ColorItem blank(0, 0, 1);
    const ColorItem* item = GetPublicData()->ColorMember(id);
    return item ? *item : blank;
}

// "+125" paints "125" with item 9. An empty text counts as unmarked, and dc keeps the text colour
// set here.
void DrawSignedText(CDC* dc, const std::string& text, RECT rect, unsigned format)
{
    using namespace hktablesupport;
    const char marker = text.empty() ? ' ' : text[0];
    const bool signedText = marker == '+' || marker == '-';
    dc->SetTextColor(HKItemColor(marker == '+' ? kUp : marker == '-' ? kDown : kLevel));
    dc->DrawText(signedText ? text.substr(1) : text, &rect, format);
}
