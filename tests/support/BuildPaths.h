#pragma once
// Paths of this build (the source tree, a built library) that a test needs.
// They are read at run time from build-paths.txt beside the test program, which
// the build writes, so no compiled file names the clone's folder and a compiler
// cache filled in one folder serves a clone in any other.
#include <string>
#include <string_view>

namespace kxtest {

// The path filed under key; throws std::runtime_error naming the key and the
// file when either is missing, so a test fails with the reason.
std::string BuildPath(std::string_view key);

// The text of a file of the source tree (build path "source-root"), by its
// path below the root; empty when it cannot be read.
std::string ReadSourceFile(const std::string& relative);

}  // namespace kxtest
