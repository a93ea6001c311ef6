// The program folder, resources and display settings the chart objects
// read, set up once for the suite as the program does at start-up.
#include <ApplicationProfile.h>
#include <ChartDC.h>
#include <PublicData.h>
#include <SettingsFiles.h>
#include <SettingsResources.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ChartEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string& folder = kx::GetProgramFolder();
        InitAppPath(folder);
        kx::CreateFolderChain(folder + "Setting\\");
        kx::CreateFolderChain(folder + "config\\");
        ::setenv("XDG_CONFIG_HOME", kx::ToNativePath(folder + "config").c_str(), 1);
        kx::ReloadRegistry();
        InitMainSettingsFile();
        SetApplicationProfile(&GetMainSettingsProfile());
        RegisterSettingsResources();
        GetPublicData()->InitSettingsSchema();
        CreatePrintObjects();
    }
};

[[maybe_unused]] ::testing::Environment* const g_chartEnvironment =
    ::testing::AddGlobalTestEnvironment(new ChartEnvironment);

}  // namespace
