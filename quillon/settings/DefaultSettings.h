// The settings files a fresh installation carries beside the program: the
// window style that names the start page and its hot-key scheme, the places
// of the login window's controls, and the colour and font template files
// with the copies the program restores its default colours from, and the
// daily tips.
#pragma once

#include <string>

inline constexpr char kDefaultWindowStyle[] = "默认风格";
inline constexpr char kDefaultHotKeyScheme[] = "默认快键";
// The daily tips of 每日提示, one a line, in the settings folder.
inline constexpr char kDailyTipsFile[] = "Tips.txt";

// Writes Setting\windowstyle.ini, the login window's places in
// Setting\JovixStar.ini, the template files, the daily tips and Keyboard\<default scheme>
// under the folder (with its trailing separator); a file or value already
// there is kept, so a user's own settings survive a reinstall. False when a file could not be written.
bool InstallDefaultSettings(const std::string& programFolder);

// A colour or font template file made (empty) when missing, together with
// its ".bak" copy, which 恢复默认配色 copies back over it. False when a file
// could not be written.
bool EnsureTemplateFile(const std::string& path);
