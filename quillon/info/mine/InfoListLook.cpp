#include "InfoListLook.h"

#include <PublicData.h>

#include <kxplat/ListCtrl.h>

namespace {

constexpr int16_t kInfoListBackground = 71;
constexpr int16_t kInfoListText = 72;
constexpr int16_t kInfoListFont = 2009;

}  // namespace

void ApplyInfoListLook(CListCtrl& list)
{
    CPublicData* settings = GetPublicData();
    if (!settings || !list.GetSafeHwnd())
        return;
    if (const ColorItem* back = settings->ColorMember(kInfoListBackground))
        list.SetBkColor(back->GetColor());
    if (const ColorItem* text = settings->ColorMember(kInfoListText))
        list.SetTextColor(text->GetColor());
    if (FontItem* font = settings->GetFontItem(kInfoListFont); font && font->m_font)
        list.SetFont(font->m_font.get());
}
