#include "ThemeApi.h"

namespace commlet {

namespace {

using IsThemeActiveFn = int (*)();
using OpenThemeDataFn = HTHEME (*)(uint32_t window, const wchar_t* classList);
using CloseThemeDataFn = long (*)(HTHEME theme);
using GetContentRectFn = long (*)(HTHEME theme, uint32_t dc, int part, int state, const RECT* bounds, RECT* content);
using DrawBackgroundFn = long (*)(HTHEME theme, uint32_t dc, int part, int state, const RECT* rect, const RECT* clip);

template <class Fn>
Fn As(FARPROC entry)
{
    return reinterpret_cast<Fn>(entry);
}

} // namespace

CThemeApi::CThemeApi() : m_module(LoadLibrary("uxtheme.dll"))
{
    if (!m_module)
        return;
    m_isThemeActive = GetProcAddress(m_module, "IsThemeActive");
    m_openThemeData = GetProcAddress(m_module, "OpenThemeData");
    m_closeThemeData = GetProcAddress(m_module, "CloseThemeData");
    m_getContentRect = GetProcAddress(m_module, "GetThemeBackgroundContentRect");
    m_drawBackground = GetProcAddress(m_module, "DrawThemeBackground");
}

CThemeApi::~CThemeApi()
{
    if (m_module)
        FreeLibrary(m_module);
}

bool CThemeApi::IsThemeActive() const { return m_module && m_isThemeActive && As<IsThemeActiveFn>(m_isThemeActive)(); }

HTHEME CThemeApi::OpenThemeData(HWND window, const wchar_t* classList) const
{
    return m_openThemeData ? As<OpenThemeDataFn>(m_openThemeData)(window.id, classList) : nullptr;
}

void CThemeApi::CloseThemeData(HTHEME theme) const
{
    if (m_closeThemeData)
        As<CloseThemeDataFn>(m_closeThemeData)(theme);
}

bool CThemeApi::GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, const RECT& bounds,
                                              RECT& content) const
{
    return m_getContentRect && As<GetContentRectFn>(m_getContentRect)(theme, dc.id, part, state, &bounds, &content) == 0;
}

void CThemeApi::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT& rect) const
{
    if (m_drawBackground)
        As<DrawBackgroundFn>(m_drawBackground)(theme, dc.id, part, state, &rect, nullptr);
}

const CThemeApi& ThemeApi()
{
    static const CThemeApi api;
    return api;
}

} // namespace commlet
