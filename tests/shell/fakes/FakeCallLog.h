// The fakes write each call as a line of fake-calls.txt beside the library,
// from the moment they are loaded until they are unloaded, so a test sees
// the calls of a load it did not make itself.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace fakecalls {

inline std::string LogPath()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&LogPath), &info);
    std::string path = info.dli_fname ? info.dli_fname : "";
    return path.substr(0, path.rfind('/') + 1) + "fake-calls.txt";
}

inline void Report(const std::string& call)
{
    if (FILE* file = std::fopen(LogPath().c_str(), "a")) {
        std::fprintf(file, "%s\n", call.c_str());
        std::fclose(file);
    }
}

// Reports the load and the unload of the library.
struct LifetimeReport {
    LifetimeReport() { Report("loaded"); }
    ~LifetimeReport() { Report("unloaded"); }
};

}  // namespace fakecalls
