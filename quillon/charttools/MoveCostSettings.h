// The global cost-distribution settings: the algorithm of the day's cost and
// the day counts of the two display styles ("火焰山": distributions N days
// before, "活跃度": within N days). Saved whole as a byte block in the
// application profile, section "UserData", value "MoveCostData".
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct MoveCostSettings {
    static constexpr int kMaxDays = 10;
    int32_t algorithm;                // 1 triangle, 2 average distribution
    int32_t fireDays[kMaxDays];       // ascending, used entries first, -1 empty
    int32_t activityDays[kMaxDays];
    int32_t fireCount;
    int32_t activityCount;
    uint8_t reserved[56];  // settings the dialog does not edit

    // Triangle distribution and empty lists.
    static MoveCostSettings Defaults();
};
#pragma pack(pop)
static_assert(sizeof(MoveCostSettings) == 148);

// The process-wide record (defaults until loaded).
MoveCostSettings& GetMoveCostSettings();
// From the profile; a block of another size leaves the defaults.
void LoadMoveCostSettings();
void SaveMoveCostSettings();

// Adds a day count to a style's list: 1 added, 0 already there, -1 full.
int AddMoveCostDays(int32_t (&days)[MoveCostSettings::kMaxDays], int32_t& count, int32_t value);
// Empties entry i and compacts the list; false when i is out of range.
bool RemoveMoveCostDays(int32_t (&days)[MoveCostSettings::kMaxDays], int32_t& count, int index);
