// The ";"-separated text of one report tab (82;page tag;code;name;popup mask),
// the standard market sections of ReportTab.ini and ReportTabUsr.ini, and the
// market-word table the tab dialogs compose definitions with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr const char* kReportTabFile = "ReportTab.ini";
constexpr const char* kReportTabUserFile = "ReportTabUsr.ini";
constexpr const char* kTabStyleSection = "股票风格";

// Page tags.
enum : int32_t { kTabPageBlock = 200, kTabPageOwn = 300, kTabPageClass = 8100 };

struct MarketWord {
    const char* word;
    uint16_t marketClass;
};
extern const MarketWord kMarketWords[5];

// "1000" -> "沪深股票" ... ; any other section name unchanged.
std::string MarketSectionDisplayName(const std::string& section);
// The reverse: "沪深股票" -> "1000" ...; any other name unchanged.
std::string MarketSectionCode(const std::string& displayName);

// The definition's fields; a definition is listed only with at least three.
std::vector<std::string> SplitTabDefinition(const std::string& definition);
// The page tag (field 2, 200 when empty), or -1 with fewer than three fields.
int32_t TabPageTag(const std::string& definition);
// The code (field 3 read as one hexadecimal number), -1 for page tags 200
// and 300, for a list of codes or with fewer than three fields.
int32_t TabCode(const std::string& definition);

// The code text of a market type: 16 bits, lower-case, no leading zeros.
std::string TabMarketTypeText(uint32_t marketType);

// The definition "添加" makes for a source item (text, item data) while
// marketName is the current market section. Empty for items that are never
// added (market roots, "所有板块", "板块分类" as a root).
std::string ComposeAddedTabDefinition(const std::string& text, intptr_t data, const std::string& marketName);

// The sub-markets a tab can show: every named, non-empty sub-market of every
// market but the block and the default markets, then the further
// sub-markets of 0x1140. Names and market types in order.
struct TabSubMarket {
    std::string name;
    uint16_t marketType;
};
std::vector<TabSubMarket> ListTabSubMarkets();
// The name of the sub-market of a market type; empty when there is none.
std::string SubMarketNameOf(uint16_t marketType);
