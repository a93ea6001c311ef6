#include "TickerTestSupport.h"

#include <SettingsFiles.h>
#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class TickerFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitAppPath(TickerProgramFolder());
        EnsureDirectory(GetSysPath(SysPathSetting), true);
        SetMainSettingsFile(GetSysPath(SysPathSetting) + "JovixStar.ini");
    }
    void TearDown() override { kx::RemoveFolderTree(TickerProgramFolder()); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TickerFolderEnvironment);

}  // namespace

const std::string& TickerProgramFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/ticker_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}
