// Drawing functions that span bars or prices: lines from one condition to the
// next, line pieces, vertical lines, sticks, regions, bands and backgrounds.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"

#include <cstdio>

namespace builtins {
namespace {
// Checks the argument count (more than minArguments) and the nodes; the
// failure answers differ by function.
bool Checked(FunArgList* args, int32_t minArguments, int32_t nodes, int32_t* code, bool& failed)
{
    failed = true;
    if (!args || args->GetSize() <= minArguments) {
        *code = 0;
        return false;
    }
    if (!HasNodes(args, nodes))
        return false;
    failed = false;
    return true;
}

// DRAWLINE and HORILINE: from each start bar to the first later end bar.
template <bool Horizontal>
KX_BUILTIN(LineHandler)
{
    bool missingNode = false;
    if (!Checked(args, Horizontal ? 3 : 1, Horizontal ? 4 : 5, code, missingNode))
        return Answer(result, *code == 0 ? kInvalidValue : 0);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), price(formula, args, 1, param), end(formula, args, 2, param);
    const Argument last(formula, args, 3, param), expand(formula, args, Horizontal ? 3 : 4, param);
    const Argument& endPrice = Horizontal ? price : last;
    if (!cond.IsSeries() || !price.IsSeries() || !end.IsSeries() || (!Horizontal && !last.IsSeries()))
        return Answer(result, kInvalidValue);
    const int32_t n = Horizontal ? std::max({cond.Length(), price.Length(), end.Length()})
                                 : std::max(cond.Length(), price.Length());
    SeriesValue* out = BeginDrawing(param, n);
    for (int32_t i = 0; out && i < n; ++i) {
        if (Horizontal)
            out[i].value = price.At(i);
        const bool starts = Horizontal ? IsTrueInteger(cond.At(i)) : IsTrue(cond.At(i));
        if (!starts || !IsValid(price.At(i)))
            continue;
        int32_t k = i + 1;
        while (k < n && (Horizontal ? Trunc(end.At(k)) == 0 : end.At(k) == 0 || !IsValid(endPrice.At(k))))
            ++k;
        if (k >= n)
            break;  // the later bars keep the invalid value
        out[i].value = price.At(i);
        AttachDrawing(out[i], {Horizontal ? kDrawHorizontalLine : kDrawLine, SmallParam(k - i), 0,
                               SmallParam(expand.Number()), Horizontal ? price.At(i) : endPrice.At(k)});
    }
    return Answer(result, kSeriesMarker);
}

KX_BUILTIN(PartLineHandler)
{
    bool failed = false;
    if (!Checked(args, 1, 2, code, failed))
        return Answer(result, kInvalidValue);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), price(formula, args, 1, param);
    if (!cond.IsSeries() || !price.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::max(cond.Length(), price.Length());
    SeriesValue* out = BeginDrawing(param, n);
    for (int32_t i = 0; out && i < n; ++i) {
        if (!IsTrueInteger(cond.At(i)) || !IsValid(price.At(i)))
            continue;
        out[i].value = price.At(i);
        const bool joined = i > 0 && IsValid(price.At(i - 1));
        AttachDrawing(out[i], {kDrawPartLine, uint8_t(joined ? 1 : 2), 0, 0, joined ? price.At(i - 1) : 0});
    }
    return Answer(result, kSeriesMarker);
}

KX_BUILTIN(VertLineHandler)
{
    if (!HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    CKxDataSource* dataSource = GetCalcDataSource(param, formula);
    const SeriesValue* close = dataSource ? dataSource->GetSeries(kSeriesClose) : nullptr;
    if (!HasNodes(args, 1) || !close)
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param);
    if (!cond.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::min(cond.Length(), dataSource->GetBarCount());
    SeriesValue* out = BeginDrawing(param, n);
    param->SetFlag(kOutsideValueRange);
    for (int32_t i = 0; out && i < n; ++i)
        if (IsTrueInteger(cond.At(i))) {
            out[i].value = close[i].value;
            AttachDrawing(out[i], {kDrawVerticalLine});
        }
    return Answer(result, kSeriesMarker);
}

// STICKLINE and FILLRGN: the two ends of a stick or region at marked bars.
template <bool Stick>
KX_BUILTIN(SpanHandler)
{
    bool failed = false;
    if (!Checked(args, 1, Stick ? 5 : 3, code, failed))
        return Answer(result, *code == 0 ? kInvalidValue : 0);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), first(formula, args, 1, param), second(formula, args, 2, param);
    const Argument width(formula, args, 3, param), empty(formula, args, 4, param);
    if (!cond.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::max(cond.Length(), first.Length());
    SeriesValue* out = BeginDrawing(param, n);
    for (int32_t i = 0; out && i < n; ++i) {
        if (!IsTrue(cond.At(i)))
            continue;
        double a = 0, b = 0;
        if (first.IsSeries() && second.IsSeries()) {
            if (!IsValid(first.At(i)) || !IsValid(second.At(i)))
                continue;
            a = first.At(i), b = second.At(i);
        } else if (first.IsSeries() || second.IsSeries()) {
            a = first.IsSeries() ? first.At(i) : second.At(i);
            b = first.IsSeries() ? second.Number() : first.Number();
        } else {
            // Two fixed ends alternate with the bar's parity.
            a = i % 2 ? first.Number() : second.Number();
            b = i % 2 ? second.Number() : first.Number();
        }
        out[i].value = a;
        if (Stick)
            AttachDrawing(out[i], {kDrawStick, SmallParam(width.Number() * 10), SmallParam(empty.Number()), 0, b});
        else
            AttachDrawing(out[i], {kDrawRegion, 0, 0, 0, b});
    }
    return Answer(result, kSeriesMarker);
}

uint32_t ColourOf(double v) { return uint32_t(Trunc64(v)) & 0xFFFFFF; }

KX_BUILTIN(DrawBandHandler)
{
    bool failed = false;
    if (!Checked(args, 3, 4, code, failed))
        return Answer(result, kInvalidValue);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument first(formula, args, 0, param), colour1(formula, args, 1, param);
    const Argument second(formula, args, 2, param), colour2(formula, args, 3, param);
    if (!first.IsSeries() || !second.IsSeries())
        return Answer(result, kInvalidValue);
    const int32_t n = std::max(first.Length(), second.Length());
    SeriesValue* out = BeginDrawing(param, n);
    for (int32_t i = 0; out && i < n; ++i) {
        out[i].value = first.At(i);
        if (i == 0)
            continue;
        DrawingRecord record{kDrawBand};
        char text[160];
        if (IsValid(first.At(i)) && IsValid(first.At(i - 1)) && IsValid(second.At(i)) && IsValid(second.At(i - 1))) {
            std::snprintf(text, sizeof text, "0x%06X 0x%06X %lf %lf", ColourOf(colour1.Number()),
                          ColourOf(colour2.Number()), second.At(i - 1), second.At(i));
            record.text = text;
            record.param1 = 1;
            record.value2 = first.At(i - 1);
        }
        AttachDrawing(out[i], record);
    }
    return Answer(result, kSeriesMarker);
}

// The records stay in the result, but the call itself answers invalid.
KX_BUILTIN(DrawBackgroundHandler)
{
    bool failed = false;
    if (!Checked(args, 1, 4, code, failed))
        return Answer(result, *code == 0 ? kInvalidValue : 0);
    if (!GetCalcDataSource(param, formula))
        return Answer(result, kInvalidValue);
    const Argument cond(formula, args, 0, param), value(formula, args, 1, param);
    const Argument colour(formula, args, 2, param), fourth(formula, args, 3, param);
    if (!cond.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginDrawing(param, cond.Length());
    const auto rgb = uint32_t(Trunc64(colour.Number()));
    for (int32_t i = 0; out && i < cond.Length(); ++i) {
        if (!IsTrue(cond.At(i)) || !IsValid(value.ValueAt(i)) || !IsValid(colour.Number()))
            continue;
        out[i].value = value.ValueAt(i);
        AttachDrawing(out[i], {kDrawBackground, uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), fourth.Number()});
    }
    return Answer(result, kInvalidValue);
}

const Binding kBindings[] = {
    {"DRAWLINE", &LineHandler<false>},   {"HORILINE", &LineHandler<true>},
    {"PARTLINE", &PartLineHandler},      {"VERTLINE", &VertLineHandler},
    {"STICKLINE", &SpanHandler<true>},   {"FILLRGN", &SpanHandler<false>},
    {"DRAWBAND", &DrawBandHandler},      {"DRAWGBK", &DrawBackgroundHandler},
};
}  // namespace

std::span<const Binding> LinesAndBandsBindings() { return kBindings; }
}  // namespace builtins
