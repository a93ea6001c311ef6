/*
 * Binds an outside library's entry points once per process, behind a single shared object, and
 * calls its container function. The function pointers are valid only while the library stays
 * loaded, so both share the object's lifetime.
 */
#include "DivOdozudModule.h"

CDivOdozudModule& CDivOdozudModule::Instance()
{
    static CDivOdozudModule module;
    return module;
}

CDivOdozudModule::~CDivOdozudModule()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}

bool CDivOdozudModule::Load(const char* fileName)
{
    // A second call ignores fileName and only reports whether the two required entries were found
    // the first time.
    if (m_hModule)
        return m_pfnDLLDivOdozud && m_pfnLogin;
    m_hModule = LoadLibrary(fileName);
    if (!m_hModule)
        return false;
    m_pfnDLLDivOdozud = reinterpret_cast<ContainerFn>(GetProcAddress(m_hModule, "DLLDivOdozud"));
    m_pfnLogin = reinterpret_cast<LoginFn>(GetProcAddress(m_hModule, "Login"));
    m_pfnLoginEx = reinterpret_cast<LoginFn>(GetProcAddress(m_hModule, "LoginEx"));
    m_pfnKillDivOdozud = reinterpret_cast<LoginFn>(GetProcAddress(m_hModule, "KillDivOdozud"));
    return m_pfnDLLDivOdozud && m_pfnLogin;
}

HWND CDivOdozudModule::CreateContainer(HWND parent)
{
    if (!m_pfnDLLDivOdozud)
        return HWND();
    // Nothing may throw across the module's boundary; a failure there is no window.
    try {
        return m_pfnDLLDivOdozud(parent);
    } catch (...) {
        return HWND();
    }
}
