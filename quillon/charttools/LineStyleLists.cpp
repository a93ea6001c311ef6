#include "LineStyleLists.h"

#include <LineStyleComboBox.h>

#include <kxplat/GdiObjects.h>

#include <cstring>
#include <iterator>

namespace {

struct NamedColour {
    const char* name;
    COLORREF colour;
};
constexpr NamedColour kLineColours[] = {
    {"黑色", RGB(0, 0, 0)},         {"蓝色", RGB(0, 0, 255)},       {"藏青色", RGB(0, 255, 255)},
    {"绿色", RGB(0, 255, 0)},       {"粉红色", RGB(255, 0, 255)},   {"红色", RGB(255, 0, 0)},
    {"黄色", RGB(255, 255, 0)},     {"白色", RGB(255, 255, 255)},   {"深蓝色", RGB(0, 0, 128)},
    {"深青色", RGB(0, 128, 128)},   {"深绿色", RGB(0, 128, 0)},     {"深粉红色", RGB(128, 0, 128)},
    {"深红色", RGB(128, 0, 0)},     {"褐色", RGB(128, 128, 0)},     {"灰色", RGB(128, 128, 128)},
    {"亮灰色", RGB(192, 192, 192)},
};
// Solid, dot, dash, dash-dot, dash-dot-dot, as the Windows pen numbers them.
constexpr int kPenStyleOrder[] = {0, 2, 1, 3, 4};

void AddLineItem(CLineStyleComboBox& box, int value, const char* text)
{
    LineStyleEntry entry;
    entry.nValue = value;
    if (text)
        std::strncpy(entry.szText, text, sizeof entry.szText - 1);
    box.AddStyle(&entry);
}

}  // namespace

void FillLineWidths(CLineStyleComboBox& box)
{
    box.SetMode(CLineStyleComboBox::kWidths);
    for (int width = 1; width <= 7; ++width)
        AddLineItem(box, width, nullptr);
}

void FillPenStyles(CLineStyleComboBox& box)
{
    box.SetMode(CLineStyleComboBox::kPenStyles);
    for (const int style : kPenStyleOrder)
        AddLineItem(box, style, nullptr);
}

void FillLineColours(CLineStyleComboBox& box)
{
    box.SetMode(CLineStyleComboBox::kColors);
    for (const NamedColour& colour : kLineColours)
        AddLineItem(box, int(colour.colour), colour.name);
}

bool SelectLineValue(CLineStyleComboBox& box, int value)
{
    LineStyleEntry entry;
    entry.nValue = value;
    return box.SelectByValue(&entry) >= 0;
}

bool SelectedLineValue(CLineStyleComboBox& box, int& value)
{
    const int index = box.GetCurSel();
    const DWORD_PTR data = index >= 0 ? box.GetItemData(index) : 0;
    const auto* entry = reinterpret_cast<const LineStyleEntry*>(data);
    if (!entry || data == DWORD_PTR(CB_ERR))
        return false;
    value = entry->nValue;
    return true;
}
