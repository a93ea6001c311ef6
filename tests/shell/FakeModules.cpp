#include "FakeModules.h"

#include <kxplat/FileSystem.h>

#include <sstream>

namespace kxshelltest {

namespace {

std::string CallLogPath() { return kx::GetProgramFolder() + "fake-calls.txt"; }

}  // namespace

FakeModule::FakeModule(const std::string& fake, const std::string& file) : m_path(kx::GetProgramFolder() + file)
{
    // A copy renamed into place: a library still mapped keeps its old file.
    const std::string copy = m_path + ".new";
    kx::CopyFilePath(kx::GetProgramFolder() + "fakes\\lib" + fake + ".so", copy, false);
    kx::MovePath(copy, m_path, true);
    kx::DeleteFilePath(CallLogPath());
}

FakeModule::~FakeModule()
{
    kx::DeleteFilePath(m_path);
    kx::DeleteFilePath(CallLogPath());
}

std::vector<std::string> FakeModule::TakeCalls()
{
    std::string text;
    kx::ReadWholeFile(CallLogPath(), text);
    kx::DeleteFilePath(CallLogPath());
    std::vector<std::string> calls;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        calls.push_back(line);
    return calls;
}

}  // namespace kxshelltest
