// Every test program keeps the user's registry file in its own folder: a
// shared ~/.config would let suites running side by side read each other's
// proxy and window entries, and tests would write into the user's settings.
#pragma once

#include <cstdlib>
#include <filesystem>

inline void UseProgramFolderForUserSettings()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        ::setenv("XDG_CONFIG_HOME", (program.parent_path() / "config").c_str(), 1);
}
