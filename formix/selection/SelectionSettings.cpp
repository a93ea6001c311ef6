#include "SelectionSettings.h"

#include <SysPath.h>
#include <TextTools.h>
#include <WriteReadStandardConfig.h>
#include <kxplat/Profile.h>
#include <kxplat/Text.h>

#include <algorithm>
#include <cstdlib>

namespace selection_settings {
constexpr char kKeyTime[] = "时间";
constexpr char kKeyRange[] = "股票范围";
constexpr char kKeyFlags[] = "选项";
constexpr int kDefaultFlags = kCalcMarkHits;
constexpr char kKeyBetweenConditions[] = "选股之间间隔时间";
constexpr char kKeyNextCycle[] = "下次自动选股间隔时间";
constexpr char kKeyResultFolder[] = "选股结果路径";

std::vector<std::string> NonEmptyParts(const std::string& text, const char* separator)
{
    std::vector<std::string> parts;
    SplitString(text, separator, parts);
    std::erase_if(parts, [](const std::string& part) { return part.empty(); });
    return parts;
}

RangeList ParseRanges(const std::string& text)
{
    RangeList ranges;
    for (const std::string& part : NonEmptyParts(text, ";")) {
        std::vector<std::string> fields;
        if (SplitString(part, ",", fields) < 2)
            continue;
        ranges.push_back({fields[1], int32_t(std::strtol(fields[0].c_str(), nullptr, 10))});
    }
    if (ranges.empty())
        ranges = DefaultRanges();
    return ranges;
}
}  // namespace selection_settings

void LoadSelectionSettings(const std::string& profile, CalcRequest& request, RangeList& ranges)
{
    using namespace selection_settings;
    const char* const file = profile.c_str();
    const std::vector<std::string> dates =
        NonEmptyParts(ReadProfileStringGrow(kSelectionSettingsSection, kKeyTime, "", file), ";");
    if (dates.size() >= 2) {
        request.startDate = int32_t(std::atoi(dates[0].c_str()));
        request.endDate = int32_t(std::atoi(dates[1].c_str()));
    }
    ranges = ParseRanges(ReadProfileStringGrow(kSelectionSettingsSection, kKeyRange, "", file));
    request.flags = uint16_t(GetProfileIntFrom(kSelectionSettingsSection, kKeyFlags, kDefaultFlags, file));
}

void SaveSelectionSettings(const std::string& profile, const CalcRequest& request, const RangeList& ranges)
{
    using namespace selection_settings;
    const char* const file = profile.c_str();
    std::string rangeText;
    for (const RangeItem& range : ranges)
        rangeText += kx::Format("%d,%s;", range.rangeCode, range.name.c_str());
    WritePrivateProfileString(kSelectionSettingsSection, kKeyTime,
                              kx::Format("%d;%d", request.startDate, request.endDate).c_str(), file);
    WritePrivateProfileString(kSelectionSettingsSection, kKeyRange, rangeText.c_str(), file);
    WritePrivateProfileString(kSelectionSettingsSection, kKeyFlags, std::to_string(request.flags).c_str(), file);
}

SelectionOutputSettings LoadSelectionOutputSettings(const std::string& profile)
{
    using namespace selection_settings;
    const char* const file = profile.c_str();
    SelectionOutputSettings settings;
    settings.betweenConditionsMs = uint32_t(std::max(
        0, int(GetProfileIntFrom(kSelectionSettingsSection, kKeyBetweenConditions, 60000, file))));
    settings.nextCycleMs =
        uint32_t(std::max(0, int(GetProfileIntFrom(kSelectionSettingsSection, kKeyNextCycle, 300000, file))));
    settings.resultFolder = ReadProfileStringGrow(kSelectionSettingsSection, kKeyResultFolder, "", file);
    if (settings.resultFolder.empty())
        settings.resultFolder = GetSysPath(SysPathBlock);
    if (settings.resultFolder.back() != '\\' && settings.resultFolder.back() != '/')
        settings.resultFolder += '\\';
    EnsureDirectory(settings.resultFolder, true);
    return settings;
}

bool StoreSelectionDates(CalcRequest& request, int32_t startDate, int32_t endDate)
{
    request.endDate = endDate;
    if (!(request.flags & kCalcHistoryMode)) {
        request.startDate = 0;
        return true;
    }
    if (startDate > endDate)
        return false;
    request.startDate = startDate;
    return true;
}

RangeList DefaultRanges() { return {{"上证Ａ股", 0x1101}, {"深证Ａ股", 0x1201}}; }

std::string RangeNames(const RangeList& ranges)
{
    if (ranges.empty())
        return "上海Ａ股,深圳Ａ股";
    std::string names;
    for (const RangeItem& range : ranges)
        names += (names.empty() ? "" : ",") + range.name;
    return names;
}
