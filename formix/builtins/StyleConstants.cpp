// The style, colour and pen constants written after a line's expression, and
// RGB. The chart painters decode exactly these numbers.
#include "BuiltinFamilies.h"

namespace builtins {
namespace {
// The number is a template argument, so each constant gets its own plain function for the table
// and needs no state. No argument, formula or parameter is looked at, so it answers the same in
// any context.
template <uint32_t Value>
KX_BUILTIN(ConstantHandler)
{
    (void)formula;
    (void)args;
    (void)param;
    (void)code;
    return Answer(result, Value);
}

// Colours are 0x00BBGGRR.
KX_BUILTIN(RgbHandler)
{
    // The nodes are checked before any is evaluated. Too few answer 0, the same number as
    // COLORBLACK.
    if (!HasArguments(args, 2, code) || !HasNodes(args, 3))
        return Answer(result, 0);
    auto component = [&](int32_t index) {
        // Only the low byte survives, so a component cannot spill into its neighbour: 300 becomes
        // 44 and -1 becomes 255.
        return uint32_t(Trunc(Argument(formula, args, index, param).Number())) & 0xFF;
    };
    const uint32_t blue = component(2), green = component(1), red = component(0);
    // RGB(255, 128, 0) gives 0 + 32768 + 255 = 0x0080FF.
    return Answer(result, blue * 65536 + green * 256 + red);
}

// NOTDRAWLINETEXT is the union of the NOTDRAWLINE and NOTDRAWTEXT bits. The pen constants from
// SOLID to DASHDOTDOT are consecutive numbers, not bits, and SOLID equals COLORBLACK, so a value
// alone does not tell which kind of constant it came from.
const Binding kBindings[] = {
    {"STICK", &ConstantHandler<0x1>},
    {"COLORSTICK", &ConstantHandler<0x2>},
    {"VOLSTICK", &ConstantHandler<0x4>},
    {"LINESTICK", &ConstantHandler<0x8>},
    {"CROSSDOT", &ConstantHandler<0x10>},
    {"CIRCLEDOT", &ConstantHandler<0x20>},
    {"POINTDOT", &ConstantHandler<0x40>},
    {"DRAW3D", &ConstantHandler<0x200>},
    {"DRAWCYLINDER", &ConstantHandler<0x400>},
    {"LINEDRAW3D", &ConstantHandler<0x8000>},
    {"NOTDRAWLINE", &ConstantHandler<0x10000>},
    {"NOTDRAWTEXT", &ConstantHandler<0x20000>},
    {"NOTDRAWLINETEXT", &ConstantHandler<0x30000>},
    {"NOTTABLE", &ConstantHandler<0x80000>},
    {"NOTDRAW", &ConstantHandler<0x100000>},
    {"DRAWYUANZHU", &ConstantHandler<0x8000000>},
    {"DRAWJIANBIAN", &ConstantHandler<0x10000000>},
    {"NOTMAXMIN", &ConstantHandler<0x40000000>},
    {"COLORRED", &ConstantHandler<0x0000FF>},
    {"COLORGREEN", &ConstantHandler<0x00FF00>},
    {"COLORBLUE", &ConstantHandler<0xFF0000>},
    {"COLORBLACK", &ConstantHandler<0>},
    {"COLORWHITE", &ConstantHandler<0xFFFFFF>},
    {"COLORGRAY", &ConstantHandler<0xC0C0C0>},
    {"COLORYELLOW", &ConstantHandler<0x00FFFF>},
    {"COLORCYAN", &ConstantHandler<0xC08000>},
    {"COLORMAGENTA", &ConstantHandler<0xFF80FF>},
    {"COLORBROWN", &ConstantHandler<0x000080>},
    {"RGB", &RgbHandler},
    {"SOLID", &ConstantHandler<0>},
    {"DASH", &ConstantHandler<1>},
    {"DOT", &ConstantHandler<2>},
    {"DASHDOT", &ConstantHandler<3>},
    {"DASHDOTDOT", &ConstantHandler<4>},
};
}  // namespace

std::span<const Binding> StyleBindings() { return kBindings; }
}  // namespace builtins
