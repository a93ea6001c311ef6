// Points the layer's registry file at a scratch XDG_CONFIG_HOME while it
// lives, then gives the suite back the folder it had (its own, set by the
// test entry), so no later test falls through to the user's ~/.config.
#pragma once

#include <kxplat/Registry.h>

#include <cstdlib>
#include <optional>
#include <string>

class ScopedRegistryHome {
public:
    explicit ScopedRegistryHome(const std::string& nativeFolder)
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_saved = old;
        ::setenv("XDG_CONFIG_HOME", nativeFolder.c_str(), 1);
        kx::ReloadRegistry();
    }
    ~ScopedRegistryHome()
    {
        if (m_saved)
            ::setenv("XDG_CONFIG_HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        kx::ReloadRegistry();
    }
    ScopedRegistryHome(const ScopedRegistryHome&) = delete;
    ScopedRegistryHome& operator=(const ScopedRegistryHome&) = delete;

private:
    std::optional<std::string> m_saved;
};
