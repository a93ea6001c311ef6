#include "HtmlClipboard.h"

#include <kxplat/Clipboard.h>
#include <kxplat/Text.h>

#include <cstring>

namespace {

constexpr std::string_view kHeader =
    "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\nEndFragment:00000000\r\n"
    "<html><body>\r\n<!--StartFragment -->\r\n";
constexpr std::string_view kTrailer = "\r\n<!--EndFragment-->\r\n</body>\r\n</html>";

// Writes the offset into the eight digits after the field's name.
void FillOffset(std::string& text, std::string_view field, size_t offset)
{
    const size_t at = text.find(field) + field.size();
    text.replace(at, 8, kx::Format("%08u", unsigned(offset)));
}

// A movable block holding the bytes and a zero, with room to spare.
HGLOBAL BlockOf(std::string_view bytes, size_t spare)
{
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + spare);
    if (!memory)
        return nullptr;
    if (auto* data = static_cast<char*>(GlobalLock(memory))) {
        std::memset(data, 0, bytes.size() + spare);
        std::memcpy(data, bytes.data(), bytes.size());
        GlobalUnlock(memory);
    }
    return memory;
}

}  // namespace

std::string BuildHtmlClipboardText(std::string_view html)
{
    std::string text(kHeader);
    text += html;
    text += kTrailer;
    FillOffset(text, "StartHTML:", text.find("<html>"));
    FillOffset(text, "EndHTML:", text.size());
    FillOffset(text, "StartFragment:", text.find("<!--StartFrag"));
    FillOffset(text, "EndFragment:", text.find("<!--EndFrag"));
    return text;
}

HRESULT PutHtmlOnClipboard(std::string_view html, std::string_view text)
{
    static const UINT htmlFormat = RegisterClipboardFormat("HTML Format");
    const std::string clip = BuildHtmlClipboardText(html);
    if (!OpenClipboard(nullptr))
        return E_FAIL;
    EmptyClipboard();
    if (HGLOBAL block = BlockOf(clip, 4))
        SetClipboardData(htmlFormat, block);
    if (HGLOBAL block = BlockOf(text, 1))
        SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    return S_OK;
}
