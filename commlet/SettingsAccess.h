// What the setup dialogs share about Communication.ini and the site record:
// the market words, entry keys and short names, the sections of the file and
// the current server of each market.
#pragma once

#include <CommRecords.h>

#include <string>
#include <vector>

namespace commlet {

// Market numbers of the address pages.
enum : int { kMarketQuote = 1, kMarketTrade = 7 };

// "行情", "期货", ... for markets 1..7; empty for any other number.
const char* MarketWordOf(int market);
// The entry key of a name: market word, "-", name.
std::string EntryKey(int market, const std::string& name);
// A key's name: what follows its first "-" (the whole key without one).
std::string ShortName(const std::string& key);

// The settings file of the library and the section names in it, in file order.
std::string SettingsFile();
std::vector<std::string> SettingsSections();
bool SectionExistsNoCase(const std::string& section);
void DeleteSettingsSection(const std::string& section);

// The site record the dialogs work on, kept by the application object.
SiteCommonRecord& Site();
void WriteSite();

// The current server of a market. Set stores the entry key of the name in the
// market's slot (markets 1..6) and writes the site record; for other markets
// it only writes the record.
std::string GetCurrentServer(int market);
void SetCurrentServer(int market, const std::string& name);
// Empties the market's slot and writes the site record.
void ClearCurrentServer(int market);

// Section "通讯设置-市场分类开关" of JovixStar.ini.
int MarketSwitch(const char* key, int defaultValue);
// Whether the trade window exists and the trade switch is on.
bool TradeWindowActive();

} // namespace commlet
