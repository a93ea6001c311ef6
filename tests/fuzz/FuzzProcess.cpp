#include "FuzzTarget.h"

#include <TextTools.h>

#include <kxplat/FileSystem.h>

#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

namespace kxfuzz {
namespace {

std::map<std::string, TargetFunction>& Targets()
{
    static std::map<std::string, TargetFunction> targets;
    return targets;
}

// The replay removes its private folder when it ends. An instrumented
// program leaves it: the fuzzer's driver returns from main in each forked
// child, while the forkserver and the next children still use the folder.
struct ProcessFolderOwner {
    std::string path;
    ~ProcessFolderOwner()
    {
#ifndef KX_FUZZ_STANDALONE
        kx::RemoveFolderTree(path);
#endif
    }
};

} // namespace

bool RegisterTarget(const char* name, TargetFunction function)
{
    Targets().emplace(name, function);
    return true;
}

TargetFunction FindTarget(const std::string& name)
{
    const auto found = Targets().find(name);
    return found == Targets().end() ? nullptr : found->second;
}

const std::string& ProcessFolder()
{
    static const ProcessFolderOwner folder = [] {
        // Under $TMPDIR: scripts/fuzz.sh points it into the run's findings.
        std::string pattern = (std::filesystem::temp_directory_path() / "kxfuzz_XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        return ProcessFolderOwner{kx::WithTrailingSeparator(kx::FromNativePath(made ? made : "/tmp"))};
    }();
    return folder.path;
}

void WriteInputAt(const std::string& path, const uint8_t* data, size_t size)
{
    kx::CreateFolderChain(path.substr(0, path.find_last_of("\\/") + 1));
    kx::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data), size), false);
}

std::string WriteInputFile(const std::string& relativePath, const uint8_t* data, size_t size)
{
    const std::string path = ProcessFolder() + relativePath;
    WriteInputAt(path, data, size);
    return path;
}

void PrepareProcess()
{
    static int argc = 1;
    static char name[] = "kxfuzz";
    static char* argv[] = {name, nullptr};
    static const auto app = std::make_unique<QCoreApplication>(argc, argv);
    InitAppPath(ProcessFolder());
}

} // namespace kxfuzz

#ifdef KX_FUZZ_STANDALONE
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    kxfuzz::PrepareProcess();
    return 0;
}
#endif
