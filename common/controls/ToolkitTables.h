// The fixed tables the toolkit keeps for the HTML editor (its context menus
// and list templates), the information service (star ratings) and the
// calculators (labels).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "MenuCommandItem.h"

namespace toolkittables {

inline constexpr int kMenuItemFlag = 0x400;
inline constexpr int kMenuSeparatorFlag = 0x800;

extern const std::vector<MenuCommandItem> kHtmlTableMenu;
extern const std::vector<MenuCommandItem> kHtmlSeparatorLineMenu;
extern const std::vector<MenuCommandItem> kHtmlEditMenu;
extern const std::vector<MenuCommandItem> kHtmlNavigationMenu;
extern const std::vector<MenuCommandItem> kHtmlParagraphMenu;

// The reader replaces the TMKHTML_Replace_... placeholders.
extern const std::array<std::string, 4> kHtmlListTemplates;
// One to five stars, each padded with blanks to 10 bytes.
extern const std::array<std::string, 5> kStarRatings;
extern const std::array<std::string, 2> kAverageLabels;
extern const std::array<std::string, 4> kPeriodLabels;
extern const std::array<std::string, 4> kColumnLabels;

}  // namespace toolkittables
