/*
 * Gives the test program one scratch folder for its whole run and the helpers that fill it. A
 * global test environment points the application path at that folder and creates the settings
 * folder before the tests start, then deletes the tree after the last one. Tests share the folder,
 * so a file written by one stays visible to those after it.
 */
#include "InfoTestSupport.h"

#include <SysPath.h>
#include <TextTools.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitAppPath(InfoProgramFolder());
        EnsureDirectory(GetSysPath(SysPathSetting), true);
    }
    void TearDown() override { kx::RemoveFolderTree(InfoProgramFolder()); }
};

// Registered during static initialisation, before the tests run; the framework takes ownership of
// the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

}  // namespace

const std::string& InfoProgramFolder()
{
    // The folder is made on the first call and the same path is returned afterwards.
    static const std::string folder = [] {
        char pattern[] = "/tmp/info_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    const size_t separator = kx::ReverseFindSeparator(path);
    kx::CreateFolderChain(path.substr(0, separator + 1));
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, bytes)) << path;
}

StockCode Code(uint16_t type, const char* text)
{
    // Zeroed first, so a text shorter than the field is padded with zeros; a longer one is cut.
    StockCode code{};
    code.marketType = type;
    std::memcpy(code.code, text, std::min<size_t>(std::strlen(text), sizeof code.code));
    return code;
}
