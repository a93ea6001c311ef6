/*
 * Reads each key of the ranking section as one packed record from the main settings file and keeps
 * those whose read returns more than 0.
 */
#include "RankMenuItem.h"

#include <IniProfile.h>
#include <SettingsFiles.h>

#include <string>

std::vector<RankMenuItem> ReadRankMenuItems()
{
    std::vector<RankMenuItem> items;
    std::vector<std::string> keys;
    ReadIniKeys(kRankMenuSection, keys);
    for (const std::string& key : keys) {
        RankMenuItem item{};
        if (ReadProfileStruct(kRankMenuSection, key.c_str(), &item, sizeof item, GetMainSettingsFile().c_str()) > 0)
            items.push_back(item);
    }
    return items;
}
