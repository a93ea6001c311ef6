// One output line of a calculated formula, and the small chart records that
// travel with formula results.
#pragma once

#include "SeriesValue.h"

#include <string>

struct FormulaLine {
    void* pContext = nullptr;            // handed to CalcParam::pContext
    std::string name;
    SeriesValue* values = nullptr;       // hook type 4
    int32_t count = 0;
    uint8_t reserved[4] = {};            // left as it is when built
    uint16_t wReserved = 0;
    int32_t style = 0;                   // style word; 0x100 comes from the calculation
    int16_t index = -1;
    int32_t colour = 0xFFFFFF;
    int32_t nParam1 = 0;
    int32_t nParam2 = 0;
    std::string text;
    SeriesValue lowest;
    SeriesValue highest;
    int32_t nExtra = 0;
    CKxDataSource* pDataSource = nullptr;  // handed to CalcParam::pDataSource
    int32_t nSelected = -1;
    std::string* pFormat = nullptr;      // hook type 5

    FormulaLine() = default;
    FormulaLine(const FormulaLine&) = delete;
    FormulaLine& operator=(const FormulaLine&) = delete;
    ~FormulaLine() { Release(); }

    // n <= 0 drops the values; otherwise n invalid values (the array is kept
    // when n equals oldCount).
    void SetSize(int32_t n, int32_t oldCount);
    void SetSize(int32_t n) { SetSize(n, count); }
    void FreeValues();
    // Makes the line's values the given array of n elements (hook type 4),
    // which the line owns from then on.
    void AdoptValues(SeriesValue* array, int32_t n);
    void Release();
    bool IsEmpty() const { return values == nullptr; }

    // The value at index; 0 without an array, out of range or invalid.
    double GetValue(int32_t i) const;

    bool HasStyle(int32_t mask) const { return (style & mask) != 0; }
    void AddStyle(int32_t mask) { style |= mask; }
    void RemoveStyle(int32_t mask) { style &= ~mask; }
    void SetStyle(int32_t newStyle) { style = newStyle; }

    void ResetRange();
    void SetFormat(const char* format);
    void FreeFormat();
    // The extension's text when it has one, else the value through the
    // line's format (integer formats for D/d/I/i), else "%.3f".
    std::string FormatValue(const SeriesValue& value) const;
};

// Title record of a chart figure.
struct FigureTextSet {
    std::string text1;
    std::string text2;
    std::string text3;
    int16_t nValue = 0;
    int16_t nIndex = -1;
    COLORREF colour = 0xFFFFFF;
    int32_t nParam1 = 0;
    int32_t nParam2 = 0;
    std::string text4;
};

// The 16-bit draw-flag word of a chart curve record.
struct CurveDrawFlags {
    uint16_t word = 0;

    bool Test(uint16_t mask) const { return (word & mask) != 0; }
    void Add(uint16_t mask) { word |= mask; }
    void Remove(uint16_t mask) { word &= uint16_t(~mask); }
    void Set(uint16_t newWord) { word = newWord; }
};

// Records the display settings' data source as the data provider of the
// program's formula engine: the default data source an evaluation reads when
// neither its caller nor its formula names one. Returns the engine's
// process-wide object; null unbinds.
struct FormulaEngineObject {
    CKxDataSource* pDataProvider = nullptr;
};
FormulaEngineObject* BindFormulaDataProvider(CKxDataSource* provider);
