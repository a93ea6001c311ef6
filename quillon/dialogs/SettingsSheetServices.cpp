/*
 * Holds the one set of service slots and wraps some of them so that callers need not test for an
 * empty slot; it also looks up a server name for display.
 */
#include "SettingsSheetServices.h"

#include <IniProfile.h>
#include <MarketRecords.h>

SettingsSheetServices& SettingsSheetServices::Get()
{
    static SettingsSheetServices services;
    return services;
}

void RefreshSettingsFrames()
{
    if (const auto& refresh = SettingsSheetServices::Get().refreshAllFrames)
        refresh();
}

std::string PromptSettingsName(const std::string& title, const std::string& prompt,
                               const std::vector<std::string>* namesInUse)
{
    const auto& prompter = SettingsSheetServices::Get().promptInputText;
    return prompter ? prompter(title, prompt, namesInUse) : std::string();
}

std::string GetServerNameOfCaller(int callerId)
{
    CIniProfile profile;
    SiteCommonRecord site{};
    // A failed read of the settings and a missing server both give an empty name, so the one
    // fallback below covers both.
    const std::string name = profile.ReadSiteCommon(site)
                                 ? CIniProfile::GetCurrentServerName(site, GetMarketKeyOfLoginKind(callerId))
                                 : std::string();
    return name.empty() ? "未知" : name;
}
