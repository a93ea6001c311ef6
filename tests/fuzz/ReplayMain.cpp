// Replays inputs through one fuzz target without instrumentation:
//   fuzz_replay TARGET PATH...
// Each path is an input file or a folder of them. A fault the sanitizers see
// ends the process with their report; a clean run prints the count.
#include "FuzzTarget.h"

#include <kxplat/FileSystem.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::filesystem::path> InputFiles(const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory(path))
        return {path};
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool ReadInput(const std::filesystem::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET PATH...\n", argv[0]);
        return 2;
    }
    const kxfuzz::TargetFunction target = kxfuzz::FindTarget(argv[1]);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", argv[1]);
        return 2;
    }
    kxfuzz::PrepareProcess();
    size_t replayed = 0;
    for (int i = 2; i < argc; ++i) {
        for (const auto& file : InputFiles(argv[i])) {
            std::vector<uint8_t> bytes;
            if (!ReadInput(file, bytes)) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            std::fprintf(stderr, "%s\n", file.filename().c_str());
            target(bytes.data(), bytes.size());
            ++replayed;
        }
    }
    std::printf("%s: %zu inputs replayed\n", argv[1], replayed);
    return replayed > 0 ? 0 : 1;
}
