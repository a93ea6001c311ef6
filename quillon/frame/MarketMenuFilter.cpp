#include "MarketMenuFilter.h"

#include <SettingsFiles.h>
#include <SysPath.h>

#include <kxplat/FileSystem.h>
#include <kxplat/Text.h>

#include <vector>

namespace {

constexpr char kFilterSection[] = "市场菜单";
constexpr char kHideEverything[] = "ERRORFILTER";

std::string g_marketFilter;

std::string FilterEntry(uint16_t type) { return kx::Format(",%X,", type); }

}  // namespace

const std::string& MarketFilterText() { return g_marketFilter; }

int ApplyMarketMenuFilter()
{
    g_marketFilter.clear();
    const std::string file = GetSysPath(SysPathSetting) + "FilterMenu.cfg";
    if (!kx::FileExists(file))
        return 0;
    std::vector<std::string> keys;
    ReadIniKeys(kFilterSection, keys, file);
    std::string text = ",";
    for (const std::string& key : keys) {
        std::string value;
        if (!ReadIniString(kFilterSection, key.c_str(), value, file) || value == "0")
            continue;
        if (kx::EqualsNoCase(key, kHideEverything)) {
            g_marketFilter = kHideEverything;
            return 1;
        }
        text += kx::ToUpperAscii(key) + ",";
    }
    g_marketFilter = text.size() > 1 ? text : std::string();
    return 1;
}

int IsMarketFiltered(uint16_t marketKey, const char*)
{
    if (g_marketFilter == kHideEverything)
        return 1;
    if (g_marketFilter.empty())
        return 0;
    return g_marketFilter.find(FilterEntry(marketKey)) != std::string::npos ||
                   g_marketFilter.find(FilterEntry(marketKey & 0xFFF0)) != std::string::npos
               ? 1
               : 0;
}
