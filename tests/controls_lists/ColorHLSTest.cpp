/*
 * Checks RGBToHLS, HLSToRGB and AdjustHLS against tables of expected colours. The conversions have
 * to match exactly, including what truncation loses. The adjustments may be off by one in each
 * channel, except for a grey moved by nothing, which must come back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ColorHLS.h"
#include "kxplat/Dc.h"

namespace {

// Expected values from an independent HLS implementation, packed and
// truncated the same way.
TEST(ColorHLSTest, ConversionsMatchAnIndependentComputation)
{
    // hls holds hue in the low byte, then lightness, then saturation, each scaled to 0..255.
    // Truncation is why red comes back as 254: its lightness of 127.5 is kept as 127, and the
    // largest channel becomes twice that.
    const struct {
        COLORREF rgb;
        DWORD hls;
        COLORREF back;
    } cases[] = {
        {RGB(212, 208, 200), 0x1fce1c, RGB(211, 207, 200)},
        {RGB(10, 36, 106), 0xd33a9e, RGB(10, 37, 105)},
        {RGB(255, 0, 0), 0xff7f00, RGB(254, 0, 0)},
        {RGB(0, 128, 0), 0xff4055, RGB(0, 128, 0)},
        {RGB(49, 106, 197), 0x997b99, RGB(49, 108, 196)},
        {RGB(236, 233, 216), 0x57e224, RGB(235, 232, 216)},
        {RGB(128, 128, 128), 0x008000, RGB(128, 128, 128)},  // grey: no hue, no saturation
        {RGB(250, 125, 0), 0xff7d15, RGB(250, 123, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RGBToHLS(c.rgb), c.hls) << std::hex << c.rgb;
        EXPECT_EQ(HLSToRGB(c.hls), c.back) << std::hex << c.hls;
    }
}

TEST(ColorHLSTest, AdjustMovesLightnessAndSaturationByPercents)
{
    // Positive lightness goes that share of the way to white, negative towards black. The first
    // colour has lightness 206, so 20 gives 206 + 49 * 0.2, about 215, and -18 gives about 169.
    const struct {
        COLORREF rgb;
        int lightness, saturation;
        COLORREF expected;
    } cases[] = {
        {RGB(212, 208, 200), 20, 0, RGB(219, 216, 210)},
        {RGB(212, 208, 200), -18, 0, RGB(178, 171, 157)},
        {RGB(212, 208, 200), 73, 0, RGB(242, 241, 239)},
        {RGB(49, 106, 197), 70, -57, RGB(204, 212, 225)},
        {RGB(49, 106, 197), 50, -50, RGB(169, 185, 208)},
        {RGB(10, 36, 106), 50, -66, RGB(128, 144, 183)},
    };
    for (const auto& c : cases) {
        const COLORREF got = AdjustHLS(c.rgb, c.lightness, c.saturation);
        // A floating-point step may land one unit apart from the other implementation.
        EXPECT_LE(std::abs(int(GetRValue(got)) - int(GetRValue(c.expected))), 1) << c.lightness << "," << c.saturation;
        EXPECT_LE(std::abs(int(GetGValue(got)) - int(GetGValue(c.expected))), 1) << c.lightness << "," << c.saturation;
        EXPECT_LE(std::abs(int(GetBValue(got)) - int(GetBValue(c.expected))), 1) << c.lightness << "," << c.saturation;
    }
    EXPECT_EQ(AdjustHLS(RGB(128, 128, 128), 0, 0), RGB(128, 128, 128));
}

}  // namespace
