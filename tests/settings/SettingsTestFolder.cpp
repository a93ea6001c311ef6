/*
 * Gives the settings tests a temporary program folder and prepares the global state they rely on.
 * A global gtest environment points the application path, registry, settings file and resources
 * into that folder before the first test and removes it after the last. The other functions make
 * subfolders and move raw bytes in and out of files.
 */
#include "SettingsTestFolder.h"

#include "ApplicationProfile.h"
#include "PublicData.h"
#include "SettingsFiles.h"
#include "SettingsResources.h"
#include "TextTools.h"

#include <kxplat/FileSystem.h>
#include <kxplat/Profile.h>
#include <kxplat/Registry.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string& folder = SettingsTestFolder();
        InitAppPath(folder);
        kx::CreateFolderChain(folder + "Setting\\");
        kx::CreateFolderChain(folder + "config\\");
        ::setenv("XDG_CONFIG_HOME", kx::ToNativePath(folder + "config").c_str(), 1);
        // Must follow the change of XDG_CONFIG_HOME, so that the registry is read from the test
        // folder.
        kx::ReloadRegistry();
        InitMainSettingsFile();
        SetApplicationProfile(&GetMainSettingsProfile());
        RegisterSettingsResources();
        // The program builds its schema once at start-up, after its resources
        // and settings file are in place; every suite reads that one object.
        WriteTestFile(GetMainSettingsFile(), "[system]\r\nDefBigCode=600000\r\n");
        GetPublicData()->InitSettingsSchema();
    }
    void TearDown() override { kx::RemoveFolderTree(SettingsTestFolder()); }
};

// Registered during static initialisation, before the tests are run. gtest takes ownership and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const g_settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);

}  // namespace

const std::string& SettingsTestFolder()
{
    static const std::string folder = [] {
        // mkdtemp writes the chosen name into this array, so it cannot be a string literal.
        char pattern[] = "/tmp/settings_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

std::string MakeSettingsTestFolder(const std::string& name)
{
    const std::string folder = SettingsTestFolder() + name + "\\";
    kx::RemoveFolderTree(folder);
    kx::CreateFolderChain(folder);
    return folder;
}

void WriteTestFile(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, bytes, false)) << path;
    // The bytes bypass the profile functions, whose cache could otherwise still answer with the
    // old text.
    kx::FlushProfileCache();
}

std::string ReadTestFile(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}
