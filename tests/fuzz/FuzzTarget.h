// A fuzz target is one function of the LLVMFuzzerTestOneInput form. The
// instrumented build compiles each target file into a program of its own,
// where the function is the exported LLVMFuzzerTestOneInput the fuzzer's
// driver calls; the replay program links every target and finds each by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kxfuzz {

using TargetFunction = int (*)(const uint8_t* data, size_t size);

// Makes the target known to the replay program; true.
bool RegisterTarget(const char* name, TargetFunction function);
TargetFunction FindTarget(const std::string& name);

// Once per process, before the first input: the application object the
// platform layer runs on and a private program folder (settings, stores,
// the run log and the files the targets write live there).
void PrepareProcess();
// The private folder of this process, with a trailing slash.
const std::string& ProcessFolder();
// Writes the input as the file at the path (either separator), making its
// folders, as the system replaces a file.
void WriteInputAt(const std::string& path, const uint8_t* data, size_t size);
// The same under the private folder; the full path.
std::string WriteInputFile(const std::string& relativePath, const uint8_t* data, size_t size);

} // namespace kxfuzz

#ifdef KX_FUZZ_STANDALONE
#define KX_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define KX_FUZZ_TARGET(name)                                                                     \
    static int FuzzTarget_##name(const uint8_t* data, size_t size);                              \
    [[maybe_unused]] static const bool kFuzzTargetRegistered_##name =                            \
        kxfuzz::RegisterTarget(#name, &FuzzTarget_##name);                                        \
    static int FuzzTarget_##name(const uint8_t* data, size_t size)
#endif
