// The optional visual-styles binding. Its module is looked up once when the
// library loads; where it is missing every call is skipped and drawing takes
// the unthemed path.
#pragma once

#include <kxplat/DynamicLibrary.h>
#include <kxplat/Types.h>
#include <kxplat/WindowDc.h>

using HTHEME = void*;

namespace commlet {

class CThemeApi {
public:
    CThemeApi();
    ~CThemeApi();
    CThemeApi(const CThemeApi&) = delete;
    CThemeApi& operator=(const CThemeApi&) = delete;

    bool IsThemeActive() const;
    HTHEME OpenThemeData(HWND window, const wchar_t* classList) const;
    void CloseThemeData(HTHEME theme) const;
    bool GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds,
                                       RECT& content) const;
    void DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect) const;

private:
    HMODULE m_module;
    FARPROC m_isThemeActive = nullptr;
    FARPROC m_openThemeData = nullptr;
    FARPROC m_closeThemeData = nullptr;
    FARPROC m_getContentRect = nullptr;
    FARPROC m_drawBackground = nullptr;
};

const CThemeApi& ThemeApi();

} // namespace commlet
