// The page views' own resources: the menus they pop up themselves.
#pragma once

#include <kxplat/Types.h>

// The main-menu page's menu tree.
inline constexpr UINT kMainMenuResource = 26027;

// The context menu of the menu page (its first popup).
inline constexpr UINT kMenuPageContextMenu = 26037;

// The bottom indicators of the minute-trend pages when none are set.
inline constexpr UINT kMenuTrendIndicators = 31907;
// The tabs of the star-field and Gann pages.
inline constexpr UINT kMenuStockTabs = 31912;

// The page and chart menus of the cut pages; a menu with market variants
// is the base id plus the market's offset. The K-line chart's families
// (24400, 24410) are the K-line page's own resources.
inline constexpr UINT kMenuSecurityPage = 24600;
inline constexpr UINT kMenuMinuteChart = 24300;
inline constexpr UINT kMenuLinkedMinuteChart = 24310;
inline constexpr UINT kMenuFinancePage = 26030;
inline constexpr UINT kMenuGeneralPage = 31906;
inline constexpr UINT kMenuRightPanelTables = 26007;
inline constexpr UINT kMenuIndexChartPage = 26036;
inline constexpr UINT kMenuMinuteKind = 26070;
inline constexpr UINT kMenuKLineKind = 26071;
inline constexpr UINT kMenuIndexKind = 26072;
inline constexpr UINT kMenuTableKind = 26073;
inline constexpr UINT kMenuEmbeddedTab = 31911;
// "No menu" answer of a K-line chart object.
inline constexpr UINT kMenuNone = 26033;
inline constexpr UINT kMenuFirstIndexChart = 28465;

// Registers the table once; safe to call before every look-up.
void RegisterViewResources();
