// The settings of a selection job kept in the formula library's profile:
// the history period, the stock range and the request flags.
#pragma once

#include <CalcRecords.h>
#include <SelectionRecords.h>

#include <string>

inline constexpr char kSelectionSettingsSection[] = "选股-时间-股票范围-选项";

// Fills the request's flags and dates and the range list from the profile.
// An empty range gives the Shanghai and Shenzhen A-share markets.
void LoadSelectionSettings(const std::string& profile, CalcRequest& request, RangeList& ranges);
void SaveSelectionSettings(const std::string& profile, const CalcRequest& request, const RangeList& ranges);

// Where the condition selection writes its blocks and how its automatic
// variant paces itself.
struct SelectionOutputSettings {
    uint32_t betweenConditionsMs = 60000;
    uint32_t nextCycleMs = 300000;
    std::string resultFolder;  // with a trailing separator, created when missing
};
SelectionOutputSettings LoadSelectionOutputSettings(const std::string& profile);

// Stores the end date, and the start date only with the history flag. False
// (start date untouched) when the start lies after the end.
bool StoreSelectionDates(CalcRequest& request, int32_t startDate, int32_t endDate);

// The range a selection runs over when none is chosen: the Shanghai and
// Shenzhen A-share markets.
RangeList DefaultRanges();

// The range names joined by ","; an empty list names the default range.
std::string RangeNames(const RangeList& ranges);
