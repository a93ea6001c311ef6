// Services the display settings call that other parts of the program
// provide: the block-definition merge of the block lists, and the data tip
// and bitmap loader of the control library. Each part installs its function
// at start-up; until then the call is skipped (the loader and the tip report
// failure).
#pragma once

#include <kxplat/Types.h>

#include <string>

class CBitmap;
class CFont;
class CPalette;
class CWnd;

struct SettingsServices {
    int (*mergeBlockDefinitions)() = nullptr;
    // Fonts and the addresses of the colours the tip reads on every paint;
    // a null argument leaves that source unchanged.
    void (*setDataTipStyle)(CFont* textFont, CFont* titleFont, COLORREF* textBackground, COLORREF* textColour,
                            COLORREF* titleBackground, COLORREF* titleColour) = nullptr;
    BOOL (*loadBitmapFile)(CBitmap* bitmap, const std::string& path, CPalette* palette) = nullptr;
    CWnd* (*showDataTip)(int x, int y, const std::string& title, const std::string& text, DWORD flags,
                         CWnd* control, BOOL hide) = nullptr;
};

SettingsServices& GetSettingsServices();
