#include "DefaultSettings.h"

#include "HotKeys.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>

namespace {

constexpr int kDefaultStyleId = 0x80;

bool InstallWindowStyle(const std::string& settingFolder)
{
    const std::string file = settingFolder + "windowstyle.ini";
    if (kx::FileExists(file))
        return true;
    const std::string styleId = std::to_string(kDefaultStyleId);
    return WritePrivateProfileString(kDefaultWindowStyle, "风格ID", styleId.c_str(), file.c_str()) &&
           WritePrivateProfileString(kDefaultWindowStyle, "默认页面", "动态显示牌", file.c_str()) &&
           WritePrivateProfileString(kDefaultWindowStyle, "快键模板", kDefaultHotKeyScheme, file.c_str()) &&
           WritePrivateProfileString("页面风格", "当前风格", kDefaultWindowStyle, file.c_str());
}

bool InstallHotKeyScheme(const std::string& keyboardFolder)
{
    const std::string file = keyboardFolder + kDefaultHotKeyScheme;
    return kx::FileExists(file) || SaveDefaultHotKeyScheme(file) == 1;
}

}  // namespace

bool InstallDefaultSettings(const std::string& programFolder)
{
    const std::string setting = programFolder + "Setting\\";
    const std::string keyboard = programFolder + "Keyboard\\";
    if (!kx::CreateFolderChain(setting) || !kx::CreateFolderChain(keyboard))
        return false;
    const bool style = InstallWindowStyle(setting);
    return InstallHotKeyScheme(keyboard) && style;
}
