// The settings files a fresh installation carries beside the program: the
// window style that names the start page and its hot-key scheme.
#pragma once

#include <string>

inline constexpr char kDefaultWindowStyle[] = "默认风格";
inline constexpr char kDefaultHotKeyScheme[] = "默认快键";

// Writes Setting\windowstyle.ini and Keyboard\<default scheme> under the
// folder (with its trailing separator); a file already there is kept, so a
// user's own settings survive a reinstall. False when a file could not be written.
bool InstallDefaultSettings(const std::string& programFolder);
