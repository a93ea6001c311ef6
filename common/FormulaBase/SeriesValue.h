// The value record of every formula result (one number, or one per bar in an
// array), its optional drawing extension, and the element operators.
#pragma once

#include "FormulaTypes.h"

#include <string>

struct SeriesValue {
    double value = kInvalidValue;
    SeriesValueExt* ext = nullptr;

    SeriesValue() = default;
    SeriesValue(double v) : value(v) {}  // NOLINT: numbers convert freely, as results do
    SeriesValue(const SeriesValue& other);
    SeriesValue& operator=(const SeriesValue& other);
    ~SeriesValue();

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
