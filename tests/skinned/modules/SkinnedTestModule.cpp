// A library with its own copy of the control sources: its help keys name it.
#include <cstring>

#include "QuorBaseDialog.h"

extern "C" __attribute__((visibility("default"))) int SkinnedModuleHelpKey(char* buffer, int size)
{
    CQuorBaseDialog dialog(1234);
    const std::string key = dialog.GetHelpKey();
    if (size <= 0 || int(key.size()) >= size)
        return 0;
    std::memcpy(buffer, key.c_str(), key.size() + 1);
    return int(key.size());
}
