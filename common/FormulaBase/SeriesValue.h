// The value record of every formula result (one number, or one per bar in an
// array), its optional drawing extension, and the element operators.
#pragma once

#include "FormulaTypes.h"

#include <kxplat/AddressAttachments.h>

#include <string>

// Where a value keeps its drawing extension. Values sit in arrays of a million
// numbers of which hardly any carries one, so the pointer is not stored beside
// each number: it is attached by the slot's address in the process's
// attachment table, and an array of values is an array of plain doubles. The
// slot reads like the pointer it stands for; it owns the extension.
class SeriesExtSlot {
public:
    SeriesExtSlot() = default;
    // A copy standing on its own (a value returned from a look-up) sees the
    // same extension without owning it.
    SeriesExtSlot(const SeriesExtSlot& other);
    SeriesExtSlot& operator=(const SeriesExtSlot&) = delete;
    ~SeriesExtSlot()
    {
        if (kx::attachments::MayHave(this))
            Reset(nullptr);
    }

    SeriesValueExt* Get() const { return kx::attachments::MayHave(this) ? Lookup() : nullptr; }
    operator SeriesValueExt*() const { return Get(); }  // NOLINT: reads as the pointer it stands for
    SeriesValueExt* operator->() const { return Get(); }
    SeriesValueExt& operator*() const { return *Get(); }
    friend bool operator==(const SeriesExtSlot& a, const SeriesExtSlot& b) { return a.Get() == b.Get(); }
    friend bool operator==(const SeriesExtSlot& a, const SeriesValueExt* b) { return a.Get() == b; }
    friend bool operator==(const SeriesExtSlot& a, std::nullptr_t) { return a.Get() == nullptr; }

    // Takes ownership of record (hook type 3), releasing the one held before.
    void Reset(SeriesValueExt* record);
    // Takes the other slot's extension over; the other is left without one.
    void TakeFrom(SeriesExtSlot& other);

private:
    SeriesValueExt* Lookup() const;
};

struct SeriesValue {
    double value = kInvalidValue;
    [[no_unique_address]] SeriesExtSlot ext;

    SeriesValue() = default;
    SeriesValue(double v) : value(v) {}  // NOLINT: numbers convert freely, as results do
    SeriesValue(const SeriesValue& other);
    SeriesValue& operator=(const SeriesValue& other);

    // Copies the number and an independent copy of the other's extension.
    SeriesValue& Assign(const SeriesValue* other);
    // Releases the extension (hook type 3).
    void FreeExt();
    // Replaces the extension by a copy of source (an empty one when source is
    // null and force is set); returns the new extension.
    SeriesValueExt* CreateExt(const SeriesValueExt* source, bool force);

    bool IsValid() const { return value != kInvalidValue; }
    explicit operator bool() const { return value != 0; }
    bool operator!() const { return value == 0; }
};
// The numbers of an array of values lie side by side, as in an array of doubles.
static_assert(sizeof(SeriesValue) == sizeof(double) && alignof(SeriesValue) == alignof(double));

// Drawing record attached to a value by the drawing built-ins. attributes[0] is
// the record kind.
struct SeriesValueExt {
    uint8_t attributes[4] = {0, 0, 0, 0};
    double number = 0;
    std::string* text = nullptr;       // hook type 6
    int32_t count = 0;
    SeriesValue* values = nullptr;     // hook type 4

    SeriesValueExt() = default;
    SeriesValueExt(const SeriesValueExt&) = delete;
    SeriesValueExt& operator=(const SeriesValueExt&) = delete;
    ~SeriesValueExt() { ReleaseParts(); }

    void Clear();
    void CopyFrom(const SeriesValueExt& other);
    // Releases the text and the extra array; count becomes 0.
    void ReleaseParts();
    // Releases the extra array; count becomes 0.
    void FreeValues();
    // Replaces the text by a copy of text (none for null); returns it.
    std::string* SetText(const char* text);
};

// Releases the extensions of count elements at once, as dropping the array's
// memory without destroying each element does not.
void ReleaseSeriesExtensions(SeriesValue* array, int32_t count);
// True when an element of the count at array holds an extension.
bool HasSeriesExtensions(const SeriesValue* array, int32_t count);

// Sets the number of count elements (extensions untouched) and releases
// extension (hook type 3).
void FillSeries(SeriesValue* array, int32_t count, double value, SeriesValueExt* extension = nullptr);

// A bar index and its value.
struct ValuePoint {
    int32_t index = -1;
    SeriesValue value{-1.0};

    void Reset() { index = -1; value.value = -1.0; }
    void FreeExt() { value.FreeExt(); }
};

// A value that is meaningful only for the object that computed it.
struct OwnedValue {
    const void* owner = reinterpret_cast<const void*>(intptr_t(-1));
    double value = 0;

    bool IsValidFor(const void* who) const;
};

// Element operators: they work on value alone and test nothing.
#define KX_SERIES_COMPARE(op)                                                                 \
    inline bool operator op(const SeriesValue& a, const SeriesValue& b) { return a.value op b.value; } \
    inline bool operator op(const SeriesValue& a, double b) { return a.value op b; }         \
    inline bool operator op(double a, const SeriesValue& b) { return a op b.value; }         \
    inline bool operator op(const SeriesValue& a, int b) { return a.value op b; }            \
    inline bool operator op(int a, const SeriesValue& b) { return a op b.value; }
KX_SERIES_COMPARE(==)
KX_SERIES_COMPARE(!=)
KX_SERIES_COMPARE(<)
KX_SERIES_COMPARE(>)
KX_SERIES_COMPARE(<=)
KX_SERIES_COMPARE(>=)
#undef KX_SERIES_COMPARE

#define KX_SERIES_ARITH(op)                                                                          \
    inline SeriesValue operator op(const SeriesValue& a, const SeriesValue& b) { return a.value op b.value; } \
    inline SeriesValue operator op(const SeriesValue& a, double b) { return a.value op b; }         \
    inline SeriesValue operator op(double a, const SeriesValue& b) { return a op b.value; }         \
    inline SeriesValue operator op(const SeriesValue& a, int b) { return a.value op b; }            \
    inline SeriesValue operator op(int a, const SeriesValue& b) { return a op b.value; }
KX_SERIES_ARITH(+)
KX_SERIES_ARITH(-)
KX_SERIES_ARITH(*)
KX_SERIES_ARITH(/)
#undef KX_SERIES_ARITH

inline bool operator||(double a, const SeriesValue& b) { return a != 0 || b.value != 0; }
inline bool operator&&(double a, const SeriesValue& b) { return a != 0 && b.value != 0; }
