#include "GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kxtest {

TestCanvas::TestCanvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
{
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    m_oldBitmap = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, width, height, background);
    dc.SetBkColor(RGB(255, 255, 255));
}

TestCanvas::~TestCanvas() { dc.SelectObject(m_oldBitmap); }

std::vector<COLORREF> TestCanvas::Pixels() const
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = m_width;
    info.bmiHeader.biHeight = -m_height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bgra(size_t(m_width) * size_t(m_height));
    GetDIBits(dc, bitmap, 0, UINT(m_height), bgra.data(), &info, DIB_RGB_COLORS);
    std::vector<COLORREF> pixels;
    pixels.reserve(bgra.size());
    for (uint32_t v : bgra)
        pixels.push_back(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
    return pixels;
}

int TestCanvas::CountColor(COLORREF color) const
{
    const std::vector<COLORREF> pixels = Pixels();
    return int(std::count(pixels.begin(), pixels.end(), color));
}

CRect TestCanvas::BoundsOfOther(COLORREF background) const
{
    const std::vector<COLORREF> pixels = Pixels();
    CRect bounds;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (pixels[size_t(y) * size_t(m_width) + size_t(x)] != background) {
                const CRect pixel(x, y, x + 1, y + 1);
                bounds |= pixel;
            }
    return bounds;
}

std::string TestCanvas::SavePng(const std::string& name) const
{
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "quillon-gui";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(KxSavePictureFile(bitmap, path.c_str(), KxPictureFormat::Png)) << path;
    return path;
}

}  // namespace kxtest
