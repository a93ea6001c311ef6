/*
 * Gives each run a new program folder of its own and sets up the main settings file, application
 * profile, resources and settings schema on top of it, in that order.
 */
#include "BenchSettings.h"

#include "ApplicationProfile.h"
#include "PublicData.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "SysPath.h"

#include <kxplat/FileSystem.h>

#include <cstdlib>
#include <string>

void PrepareBenchSettings(const char* prefix)
{
    std::string pattern = std::string("/tmp/") + prefix + "_XXXXXX";
    // mkdtemp writes the final name into pattern itself, so it needs a writable buffer.
    const std::string folder = kx::WithTrailingSeparator(kx::FromNativePath(mkdtemp(pattern.data())));
    InitAppPath(folder);
    kx::CreateFolderChain(folder + "Setting\\");
    InitMainSettingsFile();
    SetApplicationProfile(&GetMainSettingsProfile());
    RegisterSettingsResources();
    GetPublicData()->InitSettingsSchema();
}
