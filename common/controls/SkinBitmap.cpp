#include "SkinBitmap.h"

#include <cstring>
#include <vector>

#include "kxplat/Dc.h"
#include "kxplat/DynamicLibrary.h"
#include "kxplat/FileSystem.h"
#include "kxplat/Picture.h"
#include "kxplat/Text.h"
#include "kxplat/Window.h"

namespace skinbitmap {

// An address inside this deliverable, whichever one it is.
const char kModuleMark = 0;

const std::string& ModulePath()
{
    static const std::string path = kx::ModuleFilePathOf(&kModuleMark);
    return path;
}

// The folder part, cut after the last backslash; a name without one stays whole.
std::string FolderOf(const std::string& path)
{
    const size_t slash = kx::ReverseFindChar(path, '\\');
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

// A palette from the colour table that follows the information header, for
// pictures of up to 256 colours.
void BuildPalette(const std::string& bytes, CPalette* pPalette)
{
    constexpr size_t kHeaders = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    if (bytes.size() < kHeaders)
        return;
    BITMAPINFOHEADER info;
    std::memcpy(&info, bytes.data() + sizeof(BITMAPFILEHEADER), sizeof(info));
    const uint64_t colours = info.biClrUsed ? info.biClrUsed : (uint64_t(1) << (info.biBitCount % 32));
    if (colours == 0 || colours > 256 || kHeaders + colours * sizeof(RGBQUAD) > bytes.size())
        return;
    std::vector<uint8_t> record(sizeof(LOGPALETTE) + colours * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(record.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(colours);
    for (size_t i = 0; i < colours; ++i) {
        RGBQUAD quad;
        std::memcpy(&quad, bytes.data() + kHeaders + i * sizeof(RGBQUAD), sizeof(quad));
        palette->palPalEntry[i] = PALETTEENTRY{quad.rgbRed, quad.rgbGreen, quad.rgbBlue, 0};
    }
    pPalette->DeleteObject();
    pPalette->CreatePalette(palette);
}

}  // namespace skinbitmap

std::string GetAppFolder()
{
    static const std::string folder = skinbitmap::FolderOf(skinbitmap::ModulePath());
    return folder;
}

const std::string& GetModuleShortName()
{
    static const std::string name = [] {
        const std::string& path = skinbitmap::ModulePath();
        const size_t slash = kx::ReverseFindChar(path, '\\');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }();
    return name;
}

std::string GetFaceFolder(int nFace) { return kx::Format("%sFace\\%i\\", GetAppFolder().c_str(), nFace); }

std::string GetFaceImagePath(const std::string& strName, int nFace)
{
    return kx::Format("%simages\\%s", GetFaceFolder(nFace).c_str(), strName.c_str());
}

BOOL LoadBitmapFile(CBitmap* pBitmap, const std::string& strPath, CPalette* pPalette)
{
    std::string bytes;
    if (!pBitmap || !kx::ReadWholeFile(strPath, bytes) || bytes.size() < sizeof(BITMAPFILEHEADER)
        || bytes.compare(0, 2, "BM") != 0)
        return FALSE;
    const HBITMAP bitmap = KxDecodeBmp(bytes.data(), bytes.size());
    if (!bitmap)
        return FALSE;
    if (pPalette)
        skinbitmap::BuildPalette(bytes, pPalette);
    pBitmap->DeleteObject();
    return pBitmap->Attach(bitmap);
}

BOOL DrawFaceBitmap(CDC* pDC, int x, int y, int cx, int cy, const std::string& strName, int nFace)
{
    CBitmap bitmap;
    if (!pDC || !LoadBitmapFile(&bitmap, GetFaceImagePath(strName, nFace), nullptr))
        return FALSE;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&bitmap);
    pDC->StretchBlt(x, y, cx, cy, &memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    memory.SelectObject(old);
    return TRUE;
}

void SetWindowRectRegion(CWnd* pWnd)
{
    CRect window;
    pWnd->GetWindowRect(&window);
    pWnd->SetWindowRgn(::CreateRectRgn(0, 0, window.Width(), window.Height()), TRUE);
}
