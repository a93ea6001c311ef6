#include "LineToolDefaults.h"

#include <map>

namespace {

std::map<int32_t, LineToolDefaults>& DefaultsByTool()
{
    static std::map<int32_t, LineToolDefaults> defaults;
    return defaults;
}

}  // namespace

void StoreLineToolDefaults(int32_t toolId, const LineToolDefaults& defaults) { DefaultsByTool()[toolId] = defaults; }

const LineToolDefaults* FindLineToolDefaults(int32_t toolId)
{
    const auto it = DefaultsByTool().find(toolId);
    return it == DefaultsByTool().end() ? nullptr : &it->second;
}
