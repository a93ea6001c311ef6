// Colour adjustment in hue, lightness and saturation, for the flat menu,
// tool-bar and button faces derived from the system colours.
#pragma once

#include "kxplat/Types.h"

// Packed HLS: hue x 255 / 360 in bits 0-7, lightness x 255 in bits 8-15,
// saturation x 255 in bits 16-23, each truncated.
DWORD RGBToHLS(COLORREF rgb);
COLORREF HLSToRGB(DWORD hls);
// Moves lightness and saturation (0-255) by percents: p > 0 toward 255 by
// p % of the distance, p < 0 toward 0 by |p| %; 0 keeps the component.
COLORREF AdjustHLS(COLORREF rgb, int nLightnessPercent, int nSaturationPercent);
