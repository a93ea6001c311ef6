// DRAWICON, DRAWTEXT, DRAWNUMBER and POLYLINE: a mark at a price on every bar
// where a condition holds.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"

#include <cstdio>

namespace builtins {
namespace {
// The record of one marked bar; the number argument only for DRAWNUMBER.
struct MarkKind {
    int32_t minArguments;  // more than this many are needed
    // Selects IsTrueInteger instead of IsTrue: a condition of 0.5 marks a bar under the plain test
    // but truncates to 0 and leaves it unmarked here.
    bool integerCondition;
    // The returned record may point into the text argument, so it has to be attached before the
    // next marked bar overwrites that string.
    DrawingRecord (*record)(const Argument* extra, int32_t bar, std::string& text, const FunArgList* args);
};

DrawingRecord IconRecord(const Argument* extra, int32_t, std::string&, const FunArgList*)
{
    // The icon number keeps only its low byte: 257 becomes 1 and -1 becomes 255.
    return {kDrawIcon, SmallParam(extra[0].Number()), 0, 0, extra[1].Number()};
}

DrawingRecord TextRecord(const Argument* extra, int32_t, std::string&, const FunArgList* args)
{
    DrawingRecord record{kDrawPriceText};
    record.value2 = args->GetAt(3) ? extra[1].Number() : 0;
    record.text = TextLiteral(args, 2);
    return record;
}

// The decimals are bounded whatever the formula asks for.
DrawingRecord NumberRecord(const Argument* extra, int32_t bar, std::string& text, const FunArgList* args)
{
    // Truncated before clamping: 2.9 gives 2 decimals, -3 gives 0 and 50 gives 20. snprintf cuts a
    // longer number to what fits the buffer.
    const int32_t digits = args->GetAt(3) ? std::clamp(Trunc(extra[1].Number()), 0, 20) : 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, extra[0].ValueAt(bar));
    text = buffer;
    DrawingRecord record{kDrawPriceText};
    record.value2 = args->GetAt(4) ? extra[2].Number() : 0;
    record.text = text.c_str();
    return record;
}

// One handler body serves three functions. The kind is a template argument, so each instantiation
// keeps the plain handler signature that a Binding stores.
template <const MarkKind& Kind>
KX_BUILTIN(MarkHandler)
{
    // The comparison is inclusive: a minimum of 2 demands three arguments and a minimum of 3
    // demands four. Too few answer the number 0 rather than the invalid value.
    if (!args || args->GetSize() <= Kind.minArguments) {
        *code = 0;
        return Answer(result, 0);
    }
    if (!HasNodes(args, 3))
        return Answer(result, 0);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), price(formula, args, 1, param);
    // Evaluated once, ahead of the loop. An argument without a node keeps the invalid value as its
    // number, so the record functions check the node where they want 0 instead.
    const Argument extra[3] = {{formula, args, 2, param}, {formula, args, 3, param}, {formula, args, 4, param}};
    if (!cond.IsSeries() && !price.IsSeries())
        return Answer(result, kInvalidValue);
    // A plain number has length 0, so the longer series sets the size. Past the end of the shorter
    // series At gives the invalid value, which marks nothing.
    const int32_t n = std::max(cond.Length(), price.Length());
    SeriesValue* out = BeginDrawing(param, n);
    std::string text;
    for (int32_t i = 0; out && i < n; ++i) {
        bool marked = false;
        // With two series an unmarked bar still carries its price. DRAWNUMBER also needs a valid
        // number at the bar when its third argument is a series.
        if (cond.IsSeries() && price.IsSeries()) {
            out[i].value = price.At(i);
            marked = Kind.integerCondition ? IsTrueInteger(cond.At(i)) : IsTrue(cond.At(i));
            if (Kind.integerCondition && extra[0].IsSeries())
                marked = marked && IsValid(extra[0].At(i));
        } else if (cond.IsSeries()) {
            // With a condition series and one fixed price, an unmarked bar keeps the condition's
            // value and a marked bar takes the price.
            out[i].value = cond.At(i);
            marked = Kind.integerCondition ? IsTrueInteger(cond.At(i)) : IsTrue(cond.At(i));
            if (marked)
                out[i].value = price.Number();
        } else {
            out[i].value = price.At(i);
            marked = IsValid(price.At(i));
        }
        if (marked)
            AttachDrawing(out[i], Kind.record(extra, i, text, args));
    }
    return Answer(result, kSeriesMarker);
}

constexpr MarkKind kIcon{2, false, &IconRecord};
constexpr MarkKind kText{2, false, &TextRecord};
constexpr MarkKind kNumber{3, true, &NumberRecord};

// Unlike the marks above, a bar without a vertex stays invalid, because a value is written only
// together with its record.
KX_BUILTIN(PolylineHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    if (!HasNodes(args, 2) || !dataSource || dataSource->GetBarCount() <= 0 || !formula)
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), price(formula, args, 1, param);
    if (!cond.IsSeries() && !price.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::max(cond.Length(), price.Length());
    SeriesValue* out = BeginDrawing(param, n);
    for (int32_t i = 0; out && i < n; ++i) {
        double vertex = kInvalidValue;
        if (cond.IsSeries() && price.IsSeries())
            vertex = IsTrue(cond.At(i)) ? price.At(i) : kInvalidValue;
        else if (cond.IsSeries())
            vertex = IsTrue(cond.At(i)) ? price.Number() : kInvalidValue;
        else if (IsTrue(price.At(i)))
            vertex = cond.Number();  // the number is the price, the series the condition
        // Covers both a condition that fails and a true condition whose price is invalid.
        if (!IsValid(vertex))
            continue;
        out[i].value = vertex;
        AttachDrawing(out[i], {kDrawPolyline});
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"DRAWICON", &MarkHandler<kIcon>},
    {"DRAWTEXT", &MarkHandler<kText>},
    {"DRAWNUMBER", &MarkHandler<kNumber>},
    {"POLYLINE", &PolylineHandler},
};
}  // namespace

std::span<const Binding> ConditionalMarkBindings() { return kBindings; }
}  // namespace builtins
