#include "DibFile.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Picture.h>
#include <kxplat/WindowDc.h>

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;
constexpr size_t kBitCountOffset = 14;

// Locks a block for the lifetime of the guard.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block) : m_block(block), m_data(block ? GlobalLock(block) : nullptr) {}
    ~LockedBlock()
    {
        if (m_data)
            GlobalUnlock(m_block);
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const uint8_t* Data() const { return static_cast<const uint8_t*>(m_data); }
    size_t Size() const { return m_data ? GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    void* m_data;
};

template <class T>
void Append(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

HGLOBAL CreateDIBFromBitmap(HBITMAP bitmap, DWORD compression, HPALETTE)
{
    BITMAP info{};
    if (compression != BI_RGB || !GetObject(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return HGLOBAL();
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(info.bmWidth) * static_cast<DWORD>(info.bmHeight) * 4;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof header + header.biSizeImage);
    if (!block)
        return HGLOBAL();
    auto* data = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(data, &header, sizeof header);
    const HDC screen = GetDC(HWND());
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), data + sizeof header,
                               reinterpret_cast<BITMAPINFO*>(data), DIB_RGB_COLORS);
    ReleaseDC(HWND(), screen);
    GlobalUnlock(block);
    if (rows != info.bmHeight) {
        GlobalFree(block);
        return HGLOBAL();
    }
    return block;
}

bool SaveDIBToFile(const std::string& path, HGLOBAL block)
{
    const LockedBlock dib(block);
    if (dib.Size() < kInfoHeaderBytes)
        return false;
    uint32_t headerSize;
    uint16_t bitCount;
    std::memcpy(&headerSize, dib.Data(), sizeof headerSize);
    std::memcpy(&bitCount, dib.Data() + kBitCountOffset, sizeof bitCount);
    const uint32_t colours = bitCount <= 8 ? (1u << bitCount) * 4 : 0;

    std::string file("BM");
    Append(file, static_cast<uint32_t>(dib.Size() + kFileHeaderBytes));
    Append(file, uint32_t{0});
    Append(file, static_cast<uint32_t>(kFileHeaderBytes + headerSize + colours));
    file.append(reinterpret_cast<const char*>(dib.Data()), dib.Size());
    return kx::ReplaceFileAtomically(path, file);
}
