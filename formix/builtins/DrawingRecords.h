// The drawing records that the drawing and text built-ins attach to the bars
// of their result: a kind, three small parameters, a second number and an
// optional text in the bar's extension.
#pragma once

#include "HandlerSupport.h"

#include <string>

namespace builtins {

enum DrawingKind : uint8_t {
    kDrawText0 = 0, kDrawIcon = 1, kDrawLine = 2, kDrawPriceText = 3, kDrawPolyline = 4, kDrawStick = 5,
    kDrawBackground = 14, kDrawRegion = 16, kDrawPartLine = 21, kDrawBand = 22, kDrawVerticalLine = 23,
    kDrawHorizontalLine = 24, kDrawTextAbsolute = 25, kDrawTextRelative = 26, kDrawTextComposed = 27,
    kDrawWebLink = 28,
};

// Flags of the caller's param: the result carries drawing records; the
// result is a vertical line that takes no part in the value range.
inline constexpr uint32_t kCarriesDrawings = 0x100;
inline constexpr uint32_t kOutsideValueRange = 0x40000000;

struct DrawingRecord {
    uint8_t kind = 0;
    uint8_t param1 = 0, param2 = 0, param3 = 0;
    double value2 = 0;
    const char* text = nullptr;
};

// A number truncated toward zero and cut to its low byte.
inline uint8_t SmallParam(double v) { return uint8_t(uint64_t(Trunc64(v)) & 0xFF); }
// Not invalid and not 0 once truncated toward zero.
inline bool IsTrueInteger(double v) { return v != kInvalidValue && Trunc(v) != 0; }

// Replaces the bar's extension by a new record.
void AttachDrawing(SeriesValue& bar, const DrawingRecord& record);
// The caller's result: n invalid bars that carry drawing records.
SeriesValue* BeginDrawing(CalcParam* param, int32_t n);
// The text of argument i when it is a text literal, else null.
const char* TextLiteral(const FunArgList* args, int32_t index);

}  // namespace builtins
