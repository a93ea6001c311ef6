#include "FormulaLine.h"

#include "SeriesBuffers.h"
#include "SharedObjects.h"
#include "TypedHooks.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

void FormulaLine::SetSize(int32_t n, int32_t oldCount)
{
    if (n <= 0) {
        FreeValues();
        return;
    }
    if (n != oldCount || !values) {
        FreeValues();
        values = series_buffers::Take(n);
        if (!values)
            return;
        count = n;
    }
    ReleaseSeriesExtensions(values, n);
    FillSeries(values, n, kInvalidValue);
}

void FormulaLine::AdoptValues(SeriesValue* array, int32_t n)
{
    FreeValues();
    values = array;
    count = array ? n : 0;
}

void FormulaLine::FreeValues()
{
    series_buffers::Give(values, count);
    values = nullptr;
    count = 0;
}

void FormulaLine::Release()
{
    FreeValues();
    FreeFormat();
    lowest.FreeExt();
    highest.FreeExt();
}

double FormulaLine::GetValue(int32_t i) const
{
    if (!values || i < 0 || i >= count || values[i].value == kInvalidValue)
        return 0;
    return values[i].value;
}

void FormulaLine::ResetRange()
{
    lowest.value = kInvalidValue;
    highest.value = kMissingData;
}

void FormulaLine::SetFormat(const char* format)
{
    FreeFormat();
    pFormat = static_cast<std::string*>(AllocValueObject(0, TypedEmptyText));
    if (pFormat && format)
        *pFormat = format;
}

void FormulaLine::FreeFormat()
{
    if (pFormat)
        FreeValueObject(pFormat, TypedEmptyText);
    pFormat = nullptr;
}

namespace {
template <class T>
std::string PrintfText(const std::string& format, T value)
{
    const int n = std::snprintf(nullptr, 0, format.c_str(), value);
    if (n <= 0)
        return {};
    std::vector<char> buffer(size_t(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), value);
    return std::string(buffer.data(), size_t(n));
}

// A user format may carry exactly one conversion; returns the position of its
// conversion letter, npos when there is none or more than one (such a format
// is not handed to printf).
size_t FindSingleConversion(const std::string& format)
{
    size_t found = std::string::npos;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j]))
            ++j;
        if (j >= format.size() || !std::strchr("dioxXuDIfFeEgG", format[j]) || found != std::string::npos)
            return std::string::npos;
        found = j;
        i = j;
    }
    return found;
}
}  // namespace

std::string FormulaLine::FormatValue(const SeriesValue& v) const
{
    if (v.ext && v.ext->text)
        return *v.ext->text;
    if (v.value == kInvalidValue)
        return {};
    const size_t conversion = pFormat ? FindSingleConversion(*pFormat) : std::string::npos;
    if (conversion == std::string::npos)
        return PrintfText(std::string("%.3f"), v.value);
    std::string format = *pFormat;
    if (format.find_first_of("DdIi") != std::string::npos) {
        // Any of these letters anywhere selects the integer form; the
        // conversion is widened to match the 64-bit argument.
        const char letter = std::strchr("xXou", format[conversion]) ? format[conversion] : 'd';
        format.replace(conversion, 1, std::string("ll") + letter);
        return PrintfText(format, static_cast<long long>(TruncToInt32(v.value)));
    }
    if (!std::strchr("fFeEgG", format[conversion]))
        format[conversion] = 'f';
    return PrintfText(format, v.value);
}

FormulaEngineObject* BindFormulaDataProvider(CKxDataSource* provider)
{
    static FormulaEngineObject engine;
    engine.pDataProvider = provider;
    SetDefaultDataSource(provider);
    return &engine;
}
