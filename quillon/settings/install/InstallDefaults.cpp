// Run by the build: installs the default settings files into the program
// folder given as the argument.
#include <DefaultSettings.h>

#include <kxplat/FileSystem.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = kx::WithTrailingSeparator(kx::FromNativePath(argv[1]));
    if (!InstallDefaultSettings(folder)) {
        std::fprintf(stderr, "could not write the default settings into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
