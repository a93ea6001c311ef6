// The style, colour and pen constants and RGB.
#include "BuiltinTestSupport.h"

namespace {
class StyleConstantsTest : public BuiltinTest {};

TEST_F(StyleConstantsTest, ConstantsAndColours)
{
    auto bars = Closes({1});
    struct Case {
        const char* text;
        double expected;
    };
    // Colours keep red in the lowest byte, so RGB(1,2,3) is 0x030201. Components are cut to whole
    // numbers, 12.9 to 12, and 256 wraps to 0. Style constants are bit flags that formulas combine
    // by adding.
    const Case cases[] = {
        {"STICK", 0x1},          {"VOLSTICK", 0x4},           {"DRAW3D", 0x200},
        {"LINEDRAW3D", 0x8000},  {"NOTDRAWLINETEXT", 0x30000}, {"NOTMAXMIN", 0x40000000},
        {"DRAWJIANBIAN", 0x10000000},
        {"COLORRED", 0x0000FF},  {"COLORBLUE", 0xFF0000},     {"COLORCYAN", 0xC08000},
        {"COLORMAGENTA", 0xFF80FF}, {"COLORBROWN", 0x000080}, {"COLORBLACK", 0},
        {"SOLID", 0},            {"DASHDOTDOT", 4},
        {"RGB(255,0,0)", 0x0000FF}, {"RGB(0,0,255)", 0xFF0000}, {"RGB(256,0,0)", 0},
        {"RGB(12.9,0,0)", 12},   {"RGB(1,2,3)", 0x030201},
        {"NOTDRAWLINE+NOTDRAWTEXT", 0x30000},
    };
    for (const Case& c : cases) {
        // Each text is evaluated as a whole-series request and again at bar 0, and both must give
        // the same number.
        EXPECT_EQ(Evaluate(c.text, bars.get()).number, c.expected) << c.text;
        EXPECT_EQ(AtBar(c.text, bars.get(), 0), c.expected) << c.text;
    }
}
}  // namespace
