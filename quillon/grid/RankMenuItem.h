// The user's ranking menu items: per report field the commands and menu
// texts of its descending and ascending ranking, kept in the application
// profile's section "排名菜单项目" two letters per byte.
#pragma once

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct RankMenuItem {
    int32_t fieldId;
    int32_t descendingCommand;  // 0: none
    int32_t ascendingCommand;   // 0: none
    char descendingText[32];    // NUL-padded; a 32-byte text has no NUL
    char ascendingText[32];
};
#pragma pack(pop)
static_assert(sizeof(RankMenuItem) == 76);

inline constexpr char kRankMenuSection[] = "排名菜单项目";
// The command ids the ranking items are numbered with.
inline constexpr int32_t kFirstRankCommand = 27221;
inline constexpr int32_t kLastRankCommand = 27279;

// The items of the section in key order; values that do not read as an
// item are skipped.
std::vector<RankMenuItem> ReadRankMenuItems();
