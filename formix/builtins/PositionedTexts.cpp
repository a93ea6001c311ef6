// DRAWTEXTABS, DRAWTEXTREL, DRAWTEXTEX and SETWEBURL: a text at a fixed
// position of the pane on every bar where a condition holds.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"

#include <cstdio>

namespace builtins {
namespace {
// The number rounded half up to hundredths from three digits, without
// trailing zeros: -3.456 gives -3.46, 1.996 gives 2.
std::string NumberText(double v)
{
    // An invalid number is printed as 0, so the composed text always has digits between its two
    // literals.
    if (!IsValid(v))
        v = 0;
    const char* sign = v < 0 ? "-" : "";
    v = std::fabs(v);
    int64_t whole = Trunc64(v);
    // The digits after the third are cut before rounding: 0.456 gives (456 + 5) / 10 = 46, and
    // 0.4449 gives 44.
    int64_t hundredths = (Trunc64((v - double(whole)) * 1000) + 5) / 10;
    // Rounding can reach a full unit: 1.996 gives (996 + 5) / 10 = 100, which is carried into the
    // whole part.
    if (hundredths >= 100)
        ++whole, hundredths = 0;
    // Decimals are dropped only when both are zero. Otherwise two digits are printed, so 1.5
    // becomes 1.50 and 1.05 keeps its inner zero.
    char text[48];
    if (hundredths == 0)
        std::snprintf(text, sizeof text, "%s%lld", sign, static_cast<long long>(whole));
    else
        std::snprintf(text, sizeof text, "%s%lld.%02lld", sign, static_cast<long long>(whole),
                      static_cast<long long>(hundredths));
    return text;
}

// What sets the four functions apart. Each gets its own constant, and the handler is compiled once
// for each.
struct Placement {
    DrawingKind kind;
    bool tenths;           // the position is stored in tenths
    int32_t requiredNodes;
};

// Positions count from 0, after the condition, x and y. The composed text uses the number's last
// value, so all bars show the same text: "a", 1.5 and "b" give a1.50b.
std::string ComposedText(DrawingKind kind, const FunArgList* args, const Argument& number)
{
    // A missing literal becomes an empty string, since building a std::string from a null pointer
    // is undefined.
    auto literal = [args](int32_t i) { const char* t = TextLiteral(args, i); return std::string(t ? t : ""); };
    switch (kind) {
    case kDrawTextComposed:
        return literal(3) + NumberText(number.Last()) + literal(5);
    case kDrawWebLink:
        return literal(3) + "@" + literal(4) + "@" + literal(6);
    default:
        return literal(3);
    }
}

template <const Placement& Place>
KX_BUILTIN(PlacedTextHandler)
{
    if (!HasArguments(args, 2, code))
        return Answer(result, kInvalidValue);
    // Too few arguments answer with the number 0, not with an invalid value as the other early
    // exits do.
    if (!HasNodes(args, Place.requiredNodes))
        return Answer(result, 0);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* low = dataSource ? dataSource->GetSeries(kSeriesLow) : nullptr;
    if (!low)
        return Answer(result, kInvalidValue);
    // With 10 bars the anchor is the low of bar 7, with 2 bars that of bar 0.
    const int32_t bars = dataSource->GetBarCount();
    // The low three bars from the end, or the oldest bar of shorter data.
    const double anchor = bars > 0 ? low[std::max(bars - 3, 0)].value : kInvalidValue;
    const Argument cond(formula, args, 0, param), x(formula, args, 1, param), y(formula, args, 2, param);
    // The web link has its number at position 5, between its text arguments, and stores it ten
    // times enlarged in the record.
    const Argument number(formula, args, Place.kind == kDrawWebLink ? 5 : 4, param);
    if (!cond.IsSeries() && !x.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::max(cond.Length(), x.Length());
    SeriesValue* out = BeginDrawing(param, n);
    // The position has to be a single number. If x is a series or the condition is not, the
    // drawing series goes back without any text attached.
    if (!out || !cond.IsSeries() || x.IsSeries())
        return Answer(result, kSeriesMarker);
    // The record built below keeps a pointer into this string, so it must live until the loop has
    // finished.
    const std::string text = ComposedText(Place.kind, args, number);
    const double scale = Place.tenths ? 0.1 : 1;
    const DrawingRecord record{Place.kind, 0, SmallParam(x.Number() * scale), SmallParam(y.Number() * scale),
                               Place.kind == kDrawWebLink ? number.Number() * 10 : 0, text.c_str()};
    for (int32_t i = 0; i < n; ++i) {
        if (!IsTrue(cond.At(i)))
            continue;
        AttachDrawing(out[i], record);
        // Only the second and the last bar also receive a numeric value, and only if the condition
        // holds there.
        if (i == 1 || i == n - 1)
            out[i].value = anchor;
    }
    return Answer(result, kSeriesMarker);
}

// These need static storage because the handler takes them as reference template arguments.
constexpr Placement kAbsolute{kDrawTextAbsolute, true, 4};
constexpr Placement kRelative{kDrawTextRelative, false, 4};
constexpr Placement kComposed{kDrawTextComposed, true, 3};
constexpr Placement kWebLink{kDrawWebLink, false, 7};

const Binding kBindings[] = {
    {"DRAWTEXTABS", &PlacedTextHandler<kAbsolute>},
    {"DRAWTEXTREL", &PlacedTextHandler<kRelative>},
    {"DRAWTEXTEX", &PlacedTextHandler<kComposed>},
    {"SETWEBURL", &PlacedTextHandler<kWebLink>},
};
}  // namespace

std::span<const Binding> PositionedTextBindings() { return kBindings; }
}  // namespace builtins
