#pragma once

class CFont;

// Style flags of CreateFontByName.
enum FontStyleFlags {
    kFontBold = 2,
    kFontItalic = 4,
    kFontUnderline = 8,
};

// A new font of the given face and character height, owned by the caller, or
// null when it cannot be made. No face means "宋体" 16 with no style flags.
CFont* CreateFontByName(const char* face, int height, int flags);
