#include "FontFactory.h"

#include <kxplat/GdiObjects.h>

#include <memory>

CFont* CreateFontByName(const char* face, int height, int flags)
{
    if (face == nullptr || *face == '\0') {
        face = "宋体";
        height = 16;
        flags = 0;
    }
    auto font = std::make_unique<CFont>();
    const bool made = font->CreateFont(-height, 0, 0, 0, (flags & kFontBold) ? FW_BOLD : FW_NORMAL,
                                       (flags & kFontItalic) ? 1 : 0, (flags & kFontUnderline) ? 1 : 0, 0,
                                       DEFAULT_CHARSET, 0, 0, 0, 0, face);
    return made ? font.release() : nullptr;
}
