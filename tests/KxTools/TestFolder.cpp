#include "TestFolder.h"

#include "TextTools.h"

#include <kxplat/FileSystem.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ProgramFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InitAppPath(TestProgramFolder()); }
    void TearDown() override { kx::RemoveFolderTree(TestProgramFolder()); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

}  // namespace

const std::string& TestProgramFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/kxtools_testXXXXXX";
        const char* made = mkdtemp(pattern);
        return kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"));
    }();
    return folder;
}

std::string MakeTestFolder(const std::string& name)
{
    const std::string folder = TestProgramFolder() + name + "\\";
    kx::RemoveFolderTree(folder);
    kx::CreateFolderChain(folder);
    return folder;
}

std::string ReadFileBytes(const std::string& path)
{
    std::string bytes;
    kx::ReadWholeFile(path, bytes);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(kx::ReplaceFileAtomically(path, bytes)) << path;
}
