// The fake optional libraries (tests/shell/fakes): one is put into the
// program folder under the name the program loads, and its calls are read
// back from the log it writes beside itself.
#pragma once

#include <string>
#include <vector>

namespace kxshelltest {

class FakeModule {
public:
    // fake: the built library's name ("FakeFormix"); file: the name the
    // program loads ("libFormix.so"). The log starts empty.
    FakeModule(const std::string& fake, const std::string& file);
    ~FakeModule();
    FakeModule(const FakeModule&) = delete;
    FakeModule& operator=(const FakeModule&) = delete;

    // The calls logged so far, then the log is emptied.
    std::vector<std::string> TakeCalls();

private:
    std::string m_path;
};

}  // namespace kxshelltest
