/*
 * Keeps the optional drawing extension of a formula number apart from the number, in the process's
 * attachment table, under the address of the value's slot. A slot swaps pointers in that table and
 * releases what it displaced, unless the low bit marks it as borrowed. Copying a SeriesValue gives
 * the copy an extension of its own; copying a bare slot only borrows. Because the address is the
 * key, an array's memory must not be dropped before ReleaseSeriesExtensions or the element
 * destructors have run.
 */
#include "SeriesValue.h"

#include "TypedHooks.h"

#include <cstring>

namespace {
// A slot that merely sees another's extension marks it in the low bit of the
// attached pointer (records are aligned, the bit is free).
constexpr uintptr_t kBorrowedMark = 1;

SeriesValueExt* CopyOfExt(const SeriesValueExt* source)
{
    return source ? static_cast<SeriesValueExt*>(AllocValueObject(reinterpret_cast<intptr_t>(source), TypedSeriesExt))
                  : nullptr;
}

void ReleaseAttached(void* attached)
{
    if (!(reinterpret_cast<uintptr_t>(attached) & kBorrowedMark))
        FreeValueObject(attached, TypedSeriesExt);
}
}  // namespace

SeriesExtSlot::SeriesExtSlot(const SeriesExtSlot& other)
{
    // The mark keeps this copy from freeing the record when it dies; the record stays usable only
    // while the slot that owns it keeps it.
    if (SeriesValueExt* seen = other.Get())
        kx::attachments::Exchange(this, reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(seen) | kBorrowedMark));
}

SeriesValueExt* SeriesExtSlot::Lookup() const
{
    return reinterpret_cast<SeriesValueExt*>(reinterpret_cast<uintptr_t>(kx::attachments::Find(this)) &
                                             ~kBorrowedMark);
}

void SeriesExtSlot::Reset(SeriesValueExt* record)
{
    if (void* before = kx::attachments::Exchange(this, record))
        ReleaseAttached(before);
}

void SeriesExtSlot::TakeFrom(SeriesExtSlot& other)
{
    // The raw pointer moves together with its mark, so a borrowed extension stays borrowed in its
    // new slot.
    if (&other != this)
        Reset(static_cast<SeriesValueExt*>(kx::attachments::Exchange(&other, nullptr)));
}

void ReleaseSeriesExtensions(SeriesValue* array, int32_t count)
{
    if (array && count > 0)
        kx::attachments::DetachWithin(array, array + count, &ReleaseAttached);
}

bool HasSeriesExtensions(const SeriesValue* array, int32_t count)
{
    return array && count > 0 && kx::attachments::AnyWithin(array, array + count);
}

SeriesValue::SeriesValue(const SeriesValue& other) : value(other.value)
{
    // ext is left out of the initializer list, so it starts empty instead of borrowing, and then
    // receives a copy it owns.
    ext.Reset(CopyOfExt(other.ext.Get()));
}

SeriesValue& SeriesValue::operator=(const SeriesValue& other)
{
    return Assign(&other);
}

SeriesValue& SeriesValue::Assign(const SeriesValue* other)
{
    if (!other || other == this)
        return *this;
    value = other->value;
    ext.Reset(CopyOfExt(other->ext.Get()));
    return *this;
}

void SeriesValue::FreeExt()
{
    ext.Reset(nullptr);
}

SeriesValueExt* SeriesValue::CreateExt(const SeriesValueExt* source, bool force)
{
    FreeExt();
    if (source || force)
        ext.Reset(static_cast<SeriesValueExt*>(AllocValueObject(reinterpret_cast<intptr_t>(source), TypedSeriesExt)));
    return ext.Get();
}

void SeriesValueExt::Clear()
{
    // The pointers are overwritten, not released: a record that owns a text or an array needs
    // ReleaseParts first.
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
        // FreeValues has set count to 0, so a failed allocation leaves no array and a matching
        // count. Assigning an element copies its extension too.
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
    // Runs even when array is null or count is 0, since the call takes ownership of extension.
    if (extension)
        FreeValueObject(extension, TypedSeriesExt);
}

bool OwnedValue::IsValidFor(const void* who) const
{
    // -1 is the owner of a fresh OwnedValue, so it is refused even when who is -1 as well.
    const void* none = reinterpret_cast<const void*>(intptr_t(-1));
    return owner != none && owner == who && value != kInvalidValue && value != kMissingData;
}
