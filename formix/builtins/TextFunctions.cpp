// STROUT, NUMTOSTR and DATETOSTR: texts that travel with the result series,
// one text record per bar.
#include "BuiltinFamilies.h"
#include "DrawingRecords.h"

#include <cstdio>
#include <ctime>

namespace builtins {
namespace {
// More decimals than a double holds add nothing; the text stays bounded.
constexpr int32_t kMaxDecimals = 15;

KX_BUILTIN(StrOutHandler)
{
    if (!param || !formula || !HasArguments(args, 1, code))
        return Answer(result, kInvalidValue);
    // The output has one entry per argument, not per bar of the stock: the literal at argument i
    // lands on entry i, and an argument that is not a text literal leaves its entry without a
    // record.
    const int32_t count = args->GetSize();
    SeriesValue* out = BeginDrawing(param, count);
    for (int32_t i = 0; out && i < count; ++i)
        if (const char* text = TextLiteral(args, i))
            AttachDrawing(out[i], {kDrawText0, 0, 0, 0, 0, text});
    return Answer(result, kSeriesMarker);
}

std::string DecimalText(double x, double decimalsArgument)
{
    // The clamp bounds both the power of ten and the width given to snprintf.
    const int32_t d = std::clamp(Trunc(decimalsArgument), -1, kMaxDecimals);
    const double scale = d > 0 ? std::pow(10.0, d) : 1;
    const int64_t whole = Trunc64(x);
    // The digits are cut, not rounded, and later padded with zeros to d places. For 3.0625 and 3
    // decimals, 0.0625 * 1000 = 62.5 becomes 62 and prints as 3.062; without the padding it would
    // read 3.62.
    const int64_t fraction = Trunc64(std::fabs(x - double(whole)) * scale);
    char text[64];
    // A whole part of 0 carries no minus, so -0.5 needs the sign added, while -1.5 already gets it
    // from its whole part.
    const char* sign = x < 0 && whole == 0 ? "-" : "";
    // The raw argument is compared, not d. Exactly 0 decimals prints 3 as "3.", but 0.5 or a
    // negative count takes the other branch and prints "3.0".
    if (decimalsArgument == 0)
        std::snprintf(text, sizeof text, "%s%lld.", sign, static_cast<long long>(whole));
    else
        std::snprintf(text, sizeof text, "%s%lld.%0*lld", sign, static_cast<long long>(whole), std::max(d, 0),
                      static_cast<long long>(fraction));
    return text;
}

// The first two arguments must be present; X (or DATE) must be a series.
bool TextFunctionReady(CExpression* formula, FunArgList* args, CalcParam* param, int32_t* code)
{
    if (!formula || !param || !HasArguments(args, 1, code))
        return false;
    return HasNodes(args, 2) && GetCalcDataSource(param, formula);
}

KX_BUILTIN(NumToStrHandler)
{
    if (!TextFunctionReady(formula, args, param, code))
        return Answer(result, kInvalidValue);
    const Argument x(formula, args, 0, param), decimals(formula, args, 1, param);
    if (!x.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginDrawing(param, x.Length());
    // Entries before the first valid one get neither a number nor a text record.
    for (int32_t i = x.FirstValid(); out && i < x.Length(); ++i) {
        // The number is stored beside its text, so the result still holds the values of X as a
        // series.
        out[i].value = x.At(i);
        const std::string text = DecimalText(x.At(i), decimals.Number());
        AttachDrawing(out[i], {kDrawText0, 0, 0, 0, 0, text.c_str()});
    }
    return Answer(result, kSeriesMarker);
}

KX_BUILTIN(DateToStrHandler)
{
    if (!TextFunctionReady(formula, args, param, code))
        return Answer(result, kInvalidValue);
    // The format must be a literal in the formula; it is fetched once and serves each bar.
    const char* format = TextLiteral(args, 1);
    const Argument date(formula, args, 0, param);
    if (!format || !date.IsSeries())
        return Answer(result, kInvalidValue);
    SeriesValue* out = BeginDrawing(param, date.Length());
    for (int32_t i = date.FirstValid(); out && i < date.Length(); ++i) {
        out[i].value = date.At(i);
        const time_t time = DateNumToTime(Trunc64(date.At(i)));
        std::tm local{};
        char text[256];
        // The format is the formula's own text: strftime writes at most the
        // buffer and reads no further arguments.
        const bool written = time != -1 && localtime_r(&time, &local) && std::strftime(text, sizeof text, format, &local) > 0;
        AttachDrawing(out[i], {kDrawText0, 0, 0, 0, 0, written ? text : nullptr});
    }
    return Answer(result, kSeriesMarker);
}

const Binding kBindings[] = {
    {"STROUT", &StrOutHandler},
    {"NUMTOSTR", &NumToStrHandler},
    {"DATETOSTR", &DateToStrHandler},
};
}  // namespace

std::span<const Binding> TextFunctionBindings() { return kBindings; }
}  // namespace builtins
