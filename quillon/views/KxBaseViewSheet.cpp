// The "属性" sheet a drawn object opens through its page view.
#include "KxBaseView.h"

#include <LinePropertyPages.h>
#include "ViewResources.h"

#include <KxPropertySheetBase.h>
#include <LineToolDefaults.h>

#include <algorithm>
#include <cstring>

namespace {

// The sheet's arguments by kind; the last of a kind counts.
struct SheetArguments {
    CKxBase* redraw = nullptr;
    LineStyleRecord* style = nullptr;
    const int32_t* toolId = nullptr;
    double* values = nullptr;
    int valueCapacity = 0;
    int32_t valueBytes = 0;
    bool hasDefaultsTool = false;
};

SheetArguments CollectSheetArguments(const PropertySheetArg* const* args)
{
    SheetArguments found;
    for (; args && *args; ++args) {
        const PropertySheetArg& arg = **args;
        if (!arg.data)
            continue;
        switch (arg.kind) {
        case kSheetArgRedraw: found.redraw = static_cast<CKxBase*>(arg.data); break;
        case kSheetArgLineStyle:
            if (arg.size >= static_cast<int32_t>(sizeof(LineStyleRecord)))
                found.style = static_cast<LineStyleRecord*>(arg.data);
            break;
        case kSheetArgToolId: found.toolId = static_cast<const int32_t*>(arg.data); break;
        case kSheetArgLineValues:
            // The caller's size bounds what is read and written back.
            found.values = static_cast<double*>(arg.data);
            found.valueBytes = std::max(arg.size, 0);
            found.valueCapacity = std::min(found.valueBytes / static_cast<int32_t>(sizeof(double)), kLineValueCount);
            break;
        case kSheetArgDefaultsTool: found.hasDefaultsTool = true; break;
        default: break;  // other kinds carry nothing the sheet edits
        }
    }
    return found;
}

std::vector<double> PositiveLineValues(const std::array<double, kLineValueCount>& values)
{
    std::vector<double> positive;
    std::copy_if(values.begin(), values.end(), std::back_inserter(positive), [](double v) { return v > 0; });
    return positive;
}

}  // namespace

int CKxBaseView::ShowPropertySheet(CKxBase* object, const PropertySheetArg* const* args)
{
    (void)object;
    RegisterViewResources();
    const SheetArguments found = CollectSheetArguments(args);

    CKxPropertySheetBase sheet("属性", this, 0);
    CLineStylePage stylePage;
    CLineStatPage statPage;
    if (found.style)
        stylePage.m_style = *found.style;
    sheet.AddPage(&stylePage);
    if (found.values) {
        std::copy_n(found.values, found.valueCapacity, statPage.m_values.begin());
        sheet.AddPage(&statPage);
    }
    if (GetViewHostHooks().runPropertySheet(sheet) != IDOK)
        return 0;

    if (found.style)
        *found.style = stylePage.m_style;
    std::vector<double> positive;
    if (found.values) {
        positive = PositiveLineValues(statPage.m_values);
        std::memset(found.values, 0, static_cast<size_t>(found.valueBytes));
        std::copy_n(positive.begin(), std::min<size_t>(positive.size(), static_cast<size_t>(found.valueCapacity)),
                    found.values);
    }
    if (found.toolId && found.hasDefaultsTool) {
        LineToolDefaults defaults;
        defaults.style = stylePage.m_style;
        if (found.values)
            defaults.values = positive;
        StoreLineToolDefaults(*found.toolId, defaults);
    }
    if (found.redraw)
        RedrawObject(found.redraw);
    return 0;
}
