#include "ColorHLS.h"

#include <algorithm>

#include "kxplat/Dc.h"

namespace colorhls {

// The channel of the hue angle: rising over 0-60, flat to 180, falling to 240.
double HueChannel(double m1, double m2, double hue)
{
    if (hue < 0)
        hue += 360;
    if (hue >= 360)
        hue -= 360;
    if (hue < 60)
        return m1 + (m2 - m1) * hue / 60;
    if (hue < 180)
        return m2;
    if (hue < 240)
        return m1 + (m2 - m1) * (240 - hue) / 60;
    return m1;
}

BYTE ToByte(double unit) { return BYTE(std::clamp(int(unit * 255), 0, 255)); }

int Moved(int value, int percent)
{
    if (percent > 0)
        return value + (255 - value) * percent / 100;
    if (percent < 0)
        return value * (100 + percent) / 100;
    return value;
}

}  // namespace colorhls

DWORD RGBToHLS(COLORREF rgb)
{
    const int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    const double lightness = double(high + low) / 510;
    double hue = 0, saturation = 0;
    if (high != low) {
        const double spread = double(high - low) / 255;
        const double sum = double(high + low) / 255;
        saturation = lightness <= 0.5 ? spread / sum : spread / (2 - sum);
        const double dr = double(r) / 255, dg = double(g) / 255, db = double(b) / 255;
        if (b == high)
            hue = 4 + (dr - dg) / spread;
        else if (g == high)
            hue = 2 + (db - dr) / spread;
        else
            hue = (dg - db) / spread;
        hue *= 60;
        if (hue < 0)
            hue += 360;
    }
    return DWORD(int(hue * 255 / 360) & 0xFF) | DWORD(colorhls::ToByte(lightness)) << 8
           | DWORD(colorhls::ToByte(saturation)) << 16;
}

COLORREF HLSToRGB(DWORD hls)
{
    using namespace colorhls;
    const BYTE lightnessByte = BYTE(hls >> 8);
    const double hue = double(hls & 0xFF) * 360 / 255;
    const double lightness = double(lightnessByte) / 255;
    const double saturation = double((hls >> 16) & 0xFF) / 255;
    if (saturation == 0)
        return RGB(lightnessByte, lightnessByte, lightnessByte);
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    return RGB(ToByte(HueChannel(m1, m2, hue + 120)), ToByte(HueChannel(m1, m2, hue)), ToByte(HueChannel(m1, m2, hue - 120)));
}

COLORREF AdjustHLS(COLORREF rgb, int nLightnessPercent, int nSaturationPercent)
{
    const DWORD hls = RGBToHLS(rgb);
    const int lightness = colorhls::Moved(int((hls >> 8) & 0xFF), nLightnessPercent);
    const int saturation = colorhls::Moved(int((hls >> 16) & 0xFF), nSaturationPercent);
    return HLSToRGB((hls & 0xFF) | DWORD(lightness) << 8 | DWORD(saturation) << 16);
}
