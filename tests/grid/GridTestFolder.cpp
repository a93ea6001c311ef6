/*
 * Sets up a throwaway program folder before the first test and removes it after the last. The
 * folder path is made on first use and shared by the environment and the tests. Set-up points the
 * settings code at that folder first, and creates the main settings file and the schema after
 * that. The file helpers let a test replace or read a settings file by its path.
 */
#include "GridTestFolder.h"

#include "ApplicationProfile.h"
#include "PublicData.h"
#include "ReportFieldDictionary.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "SysPath.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class GridEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string& folder = GridTestFolder();
        InitAppPath(folder);
        kx::CreateFolderChain(folder + "Setting\\");
        kx::CreateFolderChain(folder + "config\\");
        ::setenv("XDG_CONFIG_HOME", kx::ToNativePath(folder + "config").c_str(), 1);
        // XDG_CONFIG_HOME has to be set before this reload for the scratch config folder to be
        // picked up.
        kx::ReloadRegistry();
        InitMainSettingsFile();
        SetApplicationProfile(&GetMainSettingsProfile());
        RegisterSettingsResources();
        WriteGridTestFile(GetMainSettingsFile(), "[system]\r\n");
        GetPublicData()->InitSettingsSchema();
    }
    void TearDown() override { kx::RemoveFolderTree(GridTestFolder()); }
};

// gtest owns and deletes the environment; a static initializer registers it before main starts the
// tests.
[[maybe_unused]] ::testing::Environment* const g_gridEnvironment =
    ::testing::AddGlobalTestEnvironment(new GridEnvironment);

}  // namespace

const std::string& GridTestFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/grid_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

void WriteGridTestFile(const std::string& path, const std::string& bytes)
{
    // ASSERT_TRUE leaves just this helper: after a failed write the flush is skipped, but the
    // calling test goes on.
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, bytes, false)) << path;
    kx::FlushProfileCache();
}

std::string ReadGridTestFile(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

void ResetReportFieldDictionary()
{
    // Building over a filled dictionary adds nothing, so it is emptied first.
    GetReportFieldDictionary().Clear();
    BuildReportFieldDictionary();
}
