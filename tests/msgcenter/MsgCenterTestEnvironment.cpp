/*
 * Registers one gtest global environment, so the scratch folder is made before the first test of
 * the program runs and the whole tree is deleted after the last one. Tests therefore share its
 * files and have to clean up their own.
 */
#include <SettingsFiles.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A scratch program folder with its Setting\ folder, removed after the run.
class MsgCenterFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/msgcenter_testXXXXXX";
        const char* made = mkdtemp(pattern);
        m_folder = kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
        InitAppPath(m_folder);
        EnsureDirectory(GetSysPath(SysPathSetting), true);
        SetMainSettingsFile(GetSysPath(SysPathSetting) + "JovixStar.ini");
    }
    void TearDown() override { kx::RemoveFolderTree(m_folder); }

private:
    std::string m_folder;
};

// gtest takes over the object and deletes it, so nothing here may free it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new MsgCenterFolderEnvironment);

}  // namespace
