#include "MoveCostSettings.h"

#include <ApplicationProfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr char kMoveCostSection[] = "UserData";
constexpr char kMoveCostValue[] = "MoveCostData";

// Sorts ascending with the -1 entries first, then moves the used entries to
// the front and -1 after them.
void CompactMoveCostDays(int32_t (&days)[MoveCostSettings::kMaxDays], int32_t count)
{
    std::sort(std::begin(days), std::end(days));
    std::vector<int32_t> used;
    for (const int32_t day : days)
        if (day >= 0)
            used.push_back(day);
    std::fill(std::begin(days), std::end(days), -1);
    std::copy_n(used.begin(), std::min<size_t>(used.size(), size_t(count)), days);
}

}  // namespace

MoveCostSettings MoveCostSettings::Defaults()
{
    MoveCostSettings settings{};
    settings.algorithm = 1;
    std::fill(std::begin(settings.fireDays), std::end(settings.fireDays), -1);
    std::fill(std::begin(settings.activityDays), std::end(settings.activityDays), -1);
    return settings;
}

MoveCostSettings& GetMoveCostSettings()
{
    static MoveCostSettings settings = MoveCostSettings::Defaults();
    return settings;
}

void LoadMoveCostSettings()
{
    ApplicationProfile* profile = GetApplicationProfile();
    std::vector<uint8_t> bytes;
    if (profile && profile->GetProfileBinary(kMoveCostSection, kMoveCostValue, bytes) &&
        bytes.size() == sizeof(MoveCostSettings))
        std::memcpy(&GetMoveCostSettings(), bytes.data(), sizeof(MoveCostSettings));
}

void SaveMoveCostSettings()
{
    if (ApplicationProfile* profile = GetApplicationProfile())
        profile->WriteProfileBinary(kMoveCostSection, kMoveCostValue, &GetMoveCostSettings(), sizeof(MoveCostSettings));
}

int AddMoveCostDays(int32_t (&days)[MoveCostSettings::kMaxDays], int32_t& count, int32_t value)
{
    count = std::clamp(count, 0, MoveCostSettings::kMaxDays);
    if (count >= MoveCostSettings::kMaxDays)
        return -1;
    if (std::find(days, days + count, value) != days + count)
        return 0;
    days[count] = value;
    ++count;
    CompactMoveCostDays(days, count);
    return 1;
}

bool RemoveMoveCostDays(int32_t (&days)[MoveCostSettings::kMaxDays], int32_t& count, int index)
{
    if (index < 0 || index >= MoveCostSettings::kMaxDays)
        return false;
    days[index] = -1;
    count = std::max(count - 1, 0);
    CompactMoveCostDays(days, count);
    return true;
}
