// What the "属性" sheet of a drawn line edits, and the settings it keeps per
// drawing-tool id for the next line of that kind.
#pragma once

#include <cstdint>
#include <vector>

// A line's pen as the sheet's style page edits it (a logical pen).
#pragma pack(push, 1)
struct LineStyleRecord {
    uint32_t style = 0;
    int32_t widthX = 1;
    int32_t widthY = 0;
    uint32_t colour = 0;
};
#pragma pack(pop)
static_assert(sizeof(LineStyleRecord) == 16);

// One argument of CKxView::ShowPropertySheet: its kind, data and size.
struct PropertySheetArg {
    int32_t kind = 0;
    void* data = nullptr;
    int32_t size = 0;
};

enum PropertySheetArgKind : int32_t {
    kSheetArgRedraw = 1,
    kSheetArgLineStyle = 2,
    kSheetArgToolId = 3,
    kSheetArgLineValues = 4,
    kSheetArgDefaultsTool = 32,
};

// The most values a line carries: two rows of six.
inline constexpr int kLineValueCount = 12;

struct LineToolDefaults {
    LineStyleRecord style;
    // Only the positive values, packed to the front.
    std::vector<double> values;
};

// Stores the defaults of a tool id, replacing earlier ones.
void StoreLineToolDefaults(int32_t toolId, const LineToolDefaults& defaults);
// The defaults of a tool id, or null when none were stored.
const LineToolDefaults* FindLineToolDefaults(int32_t toolId);
