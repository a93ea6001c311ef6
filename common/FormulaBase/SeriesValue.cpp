#include "SeriesValue.h"

#include "TypedHooks.h"

#include <cstring>

SeriesValue::SeriesValue(const SeriesValue& other) : value(other.value)
{
    if (other.ext)
        ext = static_cast<SeriesValueExt*>(AllocValueObject(reinterpret_cast<intptr_t>(other.ext), TypedSeriesExt));
}

SeriesValue& SeriesValue::operator=(const SeriesValue& other)
{
    return Assign(&other);
}

SeriesValue::~SeriesValue()
{
    FreeExt();
}

SeriesValue& SeriesValue::Assign(const SeriesValue* other)
{
    if (!other || other == this)
        return *this;
    value = other->value;
    FreeExt();
    if (other->ext)
        ext = static_cast<SeriesValueExt*>(AllocValueObject(reinterpret_cast<intptr_t>(other->ext), TypedSeriesExt));
    return *this;
}

void SeriesValue::FreeExt()
{
    if (ext)
        FreeValueObject(ext, TypedSeriesExt);
    ext = nullptr;
}

SeriesValueExt* SeriesValue::CreateExt(const SeriesValueExt* source, bool force)
{
    FreeExt();
    if (source || force)
        ext = static_cast<SeriesValueExt*>(AllocValueObject(reinterpret_cast<intptr_t>(source), TypedSeriesExt));
    return ext;
}

void SeriesValueExt::Clear()
{
    std::memset(attributes, 0, sizeof attributes);
    number = 0;
    text = nullptr;
    count = 0;
    values = nullptr;
}

void SeriesValueExt::CopyFrom(const SeriesValueExt& other)
{
    if (&other == this)
        return;
    std::memcpy(attributes, other.attributes, sizeof attributes);
    number = other.number;
    if (text)
        FreeValueObject(text, TypedTextCopy);
    text = other.text ? static_cast<std::string*>(AllocValueObject(reinterpret_cast<intptr_t>(other.text->c_str()), TypedTextCopy))
                      : nullptr;
    if (other.values && other.count > 0) {
        FreeValues();
        values = static_cast<SeriesValue*>(AllocValueObject(other.count, TypedSeriesArray));
        if (values) {
            count = other.count;
            for (int32_t i = 0; i < count; ++i)
                values[i] = other.values[i];
        }
    }
}

void SeriesValueExt::FreeValues()
{
    if (values)
        FreeValueObject(values, TypedSeriesArray);
    values = nullptr;
    count = 0;
}

void SeriesValueExt::ReleaseParts()
{
    if (text)
        FreeValueObject(text, TypedTextCopy);
    text = nullptr;
    FreeValues();
}

std::string* SeriesValueExt::SetText(const char* newText)
{
    if (text)
        FreeValueObject(text, TypedTextCopy);
    text = nullptr;
    if (newText)
        text = static_cast<std::string*>(AllocValueObject(reinterpret_cast<intptr_t>(newText), TypedTextCopy));
    return text;
}

void FillSeries(SeriesValue* array, int32_t count, double value, SeriesValueExt* extension)
{
    for (int32_t i = 0; array && i < count; ++i)
        array[i].value = value;
    if (extension)
        FreeValueObject(extension, TypedSeriesExt);
}

bool OwnedValue::IsValidFor(const void* who) const
{
    const void* none = reinterpret_cast<const void*>(intptr_t(-1));
    return owner != none && owner == who && value != kInvalidValue && value != kMissingData;
}
