// The binding of the optional outside trading module: its entry points and
// the container window it makes inside the trading bar. One object per
// process; the module stays loaded until exit.
#pragma once

#include <kxplat/DynamicLibrary.h>
#include <kxplat/Types.h>

#include <cstdint>

class CDivOdozudModule {
public:
    using ContainerFn = HWND (*)(HWND parent);
    using LoginFn = int (*)(...);

    static CDivOdozudModule& Instance();
    ~CDivOdozudModule();

    // True when loaded and the container and login entries are bound. The
    // module comes from the program folder only, by its plain name.
    bool Load(const char* fileName);
    // The module's window inside parent; none without the entry point.
    HWND CreateContainer(HWND parent);

    HMODULE m_hModule;
    ContainerFn m_pfnDLLDivOdozud = nullptr;
    LoginFn m_pfnLogin = nullptr;
    LoginFn m_pfnLoginEx = nullptr;
    LoginFn m_pfnKillDivOdozud = nullptr;
    HWND m_hContainer;
    // Shared with the information service; reset when the trading bar goes.
    uint8_t m_nState = 0;

private:
    CDivOdozudModule() = default;
};
