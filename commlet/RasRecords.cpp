#include "RasRecords.h"

#include <IniProfile.h>

#include <array>
#include <cstring>

namespace commlet {

std::vector<std::string> ListDialEntries()
{
    constexpr size_t kRoom = 10;
    std::vector<std::string> names;
    const auto enumEntries = reinterpret_cast<RasEnumEntriesFn>(GetRasApi().enumEntries);
    if (!enumEntries)
        return names;
    std::array<RasEntryName, kRoom> entries{};
    entries[0].size = sizeof(RasEntryName);
    uint32_t bytes = sizeof entries;
    uint32_t count = 0;
    if (enumEntries(nullptr, nullptr, entries.data(), &bytes, &count) != 0)
        return names;
    for (uint32_t i = 0; i < count && i < kRoom; ++i)
        names.emplace_back(entries[i].entryName, strnlen(entries[i].entryName, sizeof entries[i].entryName));
    return names;
}

} // namespace commlet
