// Run by the build: installs the default formula trees into the settings
// folder of the program folder given as the argument.
#include <DefaultFormulaTrees.h>

#include <kxplat/FileSystem.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = kx::WithTrailingSeparator(kx::FromNativePath(argv[1]));
    if (!InstallDefaultFormulaTrees(folder + "Setting\\")) {
        std::fprintf(stderr, "could not write the default formula trees into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
