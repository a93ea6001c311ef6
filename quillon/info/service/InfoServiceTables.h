// The information service's constant tables under the names its dialogs use.
// The toolkit keeps the fee periods, commission headings and the HTML
// editor's context menus; the star labels, the grade link template and the
// no-right notice are the browser's (InfoMineEntry.h); the registered
// "QNNNRKR" is g_msgQnnnrkr.
#pragma once

#include <InfoMineEntry.h>
#include <ToolkitTables.h>

#include <array>
#include <string>

inline const auto& FeePeriodNames = toolkittables::kPeriodLabels;      // 一月, 季度, 半年, 一年
inline const auto& RankFeeColumnNames = toolkittables::kColumnLabels;  // 指标类型, 最小值, 最大值, 佣金
inline const auto& HtmlTableMenuItems = toolkittables::kHtmlTableMenu;
inline const auto& HtmlRuleMenuItems = toolkittables::kHtmlSeparatorLineMenu;
inline const auto& HtmlEditMenuItems = toolkittables::kHtmlEditMenu;
inline const auto& HtmlZOrderMenuItems = toolkittables::kHtmlNavigationMenu;
inline const auto& HtmlParagraphMenuItems = toolkittables::kHtmlParagraphMenu;

// Attachment icons of the research-report table by type: TXT, HTM, PDF, DOC, XLS.
extern const std::array<std::string, 5> AttachIconTags;
