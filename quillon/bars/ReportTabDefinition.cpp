/*
 * Turns the text of a report tab into its page tag and code, composes such text for a source item,
 * and lists the sub-markets a tab can show. The readers get their fields from SplitTabDefinition;
 * ComposeAddedTabDefinition works the other way and joins the pieces MarketPartsOf picks for a
 * market section. The section tables translate between codes such as 1000 and their display names.
 * The sub-market functions read the stock tables under their lock. No state is kept between calls.
 */
#include "ReportTabDefinition.h"

#include <StockManager.h>
#include <TextTools.h>

#include <cstdio>
#include <cstdlib>

const MarketWord kMarketWords[5] = {
    {"股票", 0x1000}, {"港股", 0x2000}, {"期货", 0x4000}, {"外盘", 0x5000}, {"外汇", 0x8000},
};

namespace {

struct StandardSection {
    const char* code;
    const char* displayName;
};
constexpr StandardSection kStandardSections[] = {
    {"1000", "沪深股票"}, {"2000", "香港股市"}, {"4000", "国内期货"}, {"5000", "国际指数"}, {"8000", "外汇市场"},
};

// What a market class adds to a definition: the first code, the word and the mask.
struct TabMarketParts {
    // The code ends with its semicolon and the mask begins with one, so the pieces join without
    // separators: "82;8100;" + "1101;" + "股票" + ";1" is a complete five-field definition.
    uint16_t marketClass;
    const char* code;
    const char* word;
    const char* mask;
};
constexpr TabMarketParts kTabMarketParts[] = {
    {0x1000, "1101;", "股票", ";1"}, {0x2000, "2300;", "港股", ";2"}, {0x4000, "4100;", "期货", ";4"},
    {0x5000, "5100;", "外盘", ";8"}, {0x8000, "8100;", "外汇", ";10"},
};
// Used when no row matches: the code of the first row, but no word and no mask.
constexpr TabMarketParts kOtherMarketParts = {0, "1101;", "", ""};

constexpr uint16_t kBlockMarket = 0x1400;
constexpr uint16_t kDefaultMarket = 0xF000;
constexpr uint16_t kExtendedMarket = 0x1140;
// Sub-markets past this many are listed only for the extended market.
constexpr int kCommonSubMarkets = 30;

// Accepts a display name, a section code or a name that contains a market word, and always returns
// a row, so callers need no null test.
const TabMarketParts& MarketPartsOf(const std::string& marketName)
{
    // The standard display names stand for their classes; the words are
    // tested on the code so that "国际指数" gives the foreign-market parts.
    const std::string name = MarketSectionCode(marketName);
    uint32_t marketClass = 0;
    bool hasWord = false;
    // The first word found in table order decides the class.
    for (const MarketWord& entry : kMarketWords)
        if (FindText(name, entry.word) != std::string::npos) {
            marketClass = entry.marketClass;
            hasWord = true;
            break;
        }
    // Without a word the name is read as hexadecimal: "国际指数" has become "5000", which gives
    // 0x5000. Text that does not start with a number gives 0, which no row carries, so the
    // fallback parts are returned.
    if (!hasWord)
        marketClass = uint32_t(std::strtoul(name.c_str(), nullptr, 16));
    for (const TabMarketParts& parts : kTabMarketParts)
        if (parts.marketClass == marketClass)
            return parts;
    return kOtherMarketParts;
}

bool IsMarketWord(const std::string& text)
{
    for (const MarketWord& entry : kMarketWords)
        if (text == entry.word)
            return true;
    return false;
}

// Appends the sub-markets from index from up to, but not including, to. The recorded count and the
// array size both bound the loop, so a count larger than the array cannot lead past its end.
void AppendSubMarkets(const MarketInfoFixed& market, int from, int to, std::vector<TabSubMarket>& out)
{
    for (int i = from; i < to && i < market.subMarketCount && i < MarketInfoFixed::MaxSubMarkets; ++i) {
        const SubMarketInfo& sub = market.subMarkets[i];
        if (sub.name[0] && sub.stockCount > 0)
            out.push_back({RecordText(sub.name), sub.marketType});
    }
}

}  // namespace

std::string MarketSectionDisplayName(const std::string& section)
{
    for (const StandardSection& entry : kStandardSections)
        if (section == entry.code)
            return entry.displayName;
    return section;
}

std::string MarketSectionCode(const std::string& displayName)
{
    for (const StandardSection& entry : kStandardSections)
        if (displayName == entry.displayName)
            return entry.code;
    return displayName;
}

std::vector<std::string> SplitTabDefinition(const std::string& definition)
{
    std::vector<std::string> fields;
    SplitString(definition, ";", fields);
    return fields;
}

int32_t TabPageTag(const std::string& definition)
{
    const std::vector<std::string> fields = SplitTabDefinition(definition);
    if (fields.size() < 3)
        return -1;
    // atoi gives 0 for a tag that is not a number, so -1 stays the sign of a definition with too
    // few fields.
    return fields[1].empty() ? kTabPageBlock : std::atoi(fields[1].c_str());
}

int32_t TabCode(const std::string& definition)
{
    const std::vector<std::string> fields = SplitTabDefinition(definition);
    if (fields.size() < 3)
        return -1;
    const int32_t tag = fields[1].empty() ? kTabPageBlock : std::atoi(fields[1].c_str());
    // A comma marks a list of codes, which has no single value. "82;8100;1101;股票;1" passes this
    // test and gives 0x1101.
    if (tag == kTabPageBlock || tag == kTabPageOwn || fields[2].find(',') != std::string::npos)
        return -1;
    return int32_t(std::strtol(fields[2].c_str(), nullptr, 16));
}

std::string TabMarketTypeText(uint32_t marketType)
{
    char text[8];
    // The mask leaves at most four hexadecimal digits, so the text and its terminator fit the
    // buffer.
    std::snprintf(text, sizeof text, "%x", unsigned(marketType & 0xFFFF));
    return text;
}

std::string ComposeAddedTabDefinition(const std::string& text, intptr_t data, const std::string& marketName)
{
    // "板块分类" is turned away here when it carries data; with data -1 it is composed further down.
    if (IsMarketWord(text) || text == "所有板块" || (text == "板块分类" && data != -1))
        return {};
    const TabMarketParts& parts = MarketPartsOf(marketName);
    const std::string code = parts.code, word = parts.word;
    // The fixed texts are tested before the data, so these three give the same definition whatever
    // data the item carries.
    if (text == "全部")
        return "82;8100;" + code + word + parts.mask;
    if (text == "自选板块")
        return "82;300;;40";
    if (text == "系统板块")
        return "82;200;" + code + word + ";20;";
    if (data == -1 && text == "板块分类")
        return "82;200;" + code + "板块分类;20;";
    if (data == -1)
        return "82;200;" + code + text;
    // Here data is a market type: 0x1101 in section 1000 gives "82;8100;1101;股票".
    return "82;8100;" + TabMarketTypeText(uint32_t(data)) + ";" + word;
}

std::vector<TabSubMarket> ListTabSubMarkets()
{
    std::vector<TabSubMarket> out;
    // Held until the return, because the market records below are read through pointers into the
    // shared tables.
    auto lock = LockStockTables();
    // The counter is 32 bits wide on purpose: after 0xF000 it reaches 0x10000 and the loop ends,
    // whereas a 16-bit counter would wrap to 0 and never stop.
    for (uint32_t marketClass = 0x1000; marketClass <= 0xF000; marketClass += 0x1000) {
        std::vector<MarketRecord*> markets;
        GetMarketsOfClass(uint16_t(marketClass), markets);
        for (const MarketRecord* market : markets)
            if (market->marketType != kBlockMarket && market->marketType != kDefaultMarket)
                AppendSubMarkets(*market, 0, kCommonSubMarkets, out);
    }
    // Starts at index 30, where the loop above stops within a market, so the two passes do not
    // overlap.
    if (const MarketRecord* extended = GetMarketInfo(kExtendedMarket))
        AppendSubMarkets(*extended, kCommonSubMarkets, MarketInfoFixed::MaxSubMarkets, out);
    return out;
}

std::string SubMarketNameOf(uint16_t marketType)
{
    if (marketType == 0)
        return {};
    auto lock = LockStockTables();
    // The low four bits are cleared to find the market that holds the sub-market: 0x1101 is looked
    // up as 0x1100.
    const MarketRecord* market = GetMarketInfo(uint16_t(marketType & 0xFFF0));
    if (!market)
        return {};
    const int number = GetSubMarketNo(marketType);
    if (number >= market->subMarketCount || number >= MarketInfoFixed::MaxSubMarkets)
        return {};
    return RecordText(market->subMarkets[number].name);
}
