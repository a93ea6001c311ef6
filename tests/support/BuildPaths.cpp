/*
 * Looks up paths in a text file of key=value lines beside the running program. BuildPath reads
 * that file on each call and throws if no line matches, while ReadSourceFile looks up the source
 * root once and keeps it.
 */
#include "BuildPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kxtest {

namespace {

std::filesystem::path PathsFile()
{
    // Resolved from the running program, so the working directory does not matter.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "build-paths.txt";
}

}  // namespace

std::string BuildPath(std::string_view key)
{
    const std::filesystem::path file = PathsFile();
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::size_t equals = line.find('=');
        // Split at the first equals sign, so a path may itself contain one.
        if (equals != std::string::npos && std::string_view(line).substr(0, equals) == key)
            return line.substr(equals + 1);
    }
    throw std::runtime_error("no build path \"" + std::string(key) + "\" in " + file.string());
}

std::string ReadSourceFile(const std::string& relative)
{
    static const std::string root = BuildPath("source-root");
    std::ifstream in(root + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kxtest
