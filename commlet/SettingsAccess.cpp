#include "SettingsAccess.h"

#include "CommletApp.h"

#include <TextTools.h>
#include <WriteReadStandardConfig.h>

#include <kxplat/Profile.h>
#include <kxplat/Text.h>
#include <kxplat/Window.h>

#include <algorithm>

namespace commlet {

namespace {

constexpr const char* kMarketWords[] = {"行情", "期货", "资讯", "外汇", "港股", "外盘", "交易"};
constexpr const char* kSwitchSection = "通讯设置-市场分类开关";

} // namespace

const char* MarketWordOf(int market)
{
    return market >= 1 && market <= 7 ? kMarketWords[market - 1] : "";
}

std::string EntryKey(int market, const std::string& name) { return std::string(MarketWordOf(market)) + "-" + name; }

std::string ShortName(const std::string& key)
{
    const size_t dash = kx::FindChar(key, '-');
    return dash == std::string::npos ? key : key.substr(dash + 1);
}

std::string SettingsFile() { return CommletApp().GetProfileFileName(); }

std::vector<std::string> SettingsSections()
{
    std::vector<std::string> sections;
    ReadProfileSectionNames(nullptr, sections, SettingsFile().c_str());
    return sections;
}

bool SectionExistsNoCase(const std::string& section)
{
    const std::vector<std::string> sections = SettingsSections();
    return std::any_of(sections.begin(), sections.end(),
                       [&](const std::string& name) { return kx::EqualsNoCase(name, section); });
}

void DeleteSettingsSection(const std::string& section)
{
    CommletApp().WriteProfileString(section.c_str(), nullptr, nullptr);
}

SiteCommonRecord& Site() { return CommletApp().SiteRecord(); }

void WriteSite() { CommletApp().WriteSiteCommon(Site()); }

std::string GetCurrentServer(int market) { return CIniProfile::GetCurrentServerName(Site(), market); }

void SetCurrentServer(int market, const std::string& name)
{
    if (market >= 1 && market <= 6)
        SetRecordText(Site().currentServer[market - 1], EntryKey(market, name));
    WriteSite();
}

void ClearCurrentServer(int market)
{
    if (market >= 1 && market <= 6)
        SetRecordText(Site().currentServer[market - 1], "");
    WriteSite();
}

int MarketSwitch(const char* key, int defaultValue)
{
    return GetProfileIntFrom(kSwitchSection, key, defaultValue, CommletApp().StarProfilePath().c_str());
}

bool TradeWindowActive()
{
    return IsWindow(HWND(uint32_t(Site().tradeWindow))) && MarketSwitch("交易", 0) != 0;
}

} // namespace commlet
