/*
 * Writes one entry of the colour template, using the file's name twice: as the key in the
 * profile's "system" section that yields the template section, and as the name of the file
 * written.
 */
#include "TemplateValue.h"

#include "ApplicationProfile.h"
#include "SysPath.h"

#include <kxplat/Profile.h>

int WriteTemplateValue(const std::string& key, const std::string& value, int kind)
{
    if (kind != kColorTemplate)
        return 0;
    constexpr char kFile[] = "ColorTempl.cfg";
    ApplicationProfile* profile = GetApplicationProfile();
    const std::string section = profile ? profile->GetProfileString("system", kFile, "") : std::string();
    if (section.empty())
        return 0;
    // Nothing is put between folder and file name, so GetSysPath has to return a trailing
    // separator.
    return WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                     (GetSysPath(SysPathSetting) + kFile).c_str());
}
