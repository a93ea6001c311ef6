/*
 * Looks up formulas and sub-markets for the settings object and holds the separate expression map.
 * FindExpression and FindCompiledExpression share one search in the program's formula map and
 * differ in what they take from the value found; the map in g_expressionMap plays no part in that
 * search.
 */
#include "FormulaLookups.h"

#include "PublicData.h"
#include "StockManager.h"

#include <CharClass.h>
#include <ExpressionMap.h>
#include <Value.h>
#include <kxplat/Text.h>

namespace {
// A plain pointer, not an object with a destructor of its own: the settings
// object deletes the map when it goes, which is after the end of main.
CExpressionMap* g_expressionMap = nullptr;
}  // namespace

CExpressionMap* GetExpressionMap()
{
    if (!g_expressionMap)
        g_expressionMap = new CExpressionMap;
    return g_expressionMap;
}

void DeleteExpressionMap()
{
    // Deleting null is harmless, so this may run before the first GetExpressionMap or twice. The
    // reset lets a later GetExpressionMap make a new map.
    delete g_expressionMap;
    g_expressionMap = nullptr;
}

namespace {
CValue* FindFormulaValue(const std::string& name, int kind)
{
    const CExpressionMap* map = GetPublicData()->m_pFormulaMap.get();
    CValue* value = nullptr;
    // The search uses the upper-cased name, so "macd" finds what is stored as "MACD".
    if (!map || !map->LookupExpression(kx::ToUpperAscii(name), kind, value))
        return nullptr;
    return value;
}
}  // namespace

CExpression* FindExpression(const std::string& name, int kind)
{
    CValue* value = FindFormulaValue(name, kind);
    return value ? value->GetExp() : nullptr;
}

CExpression* FindCompiledExpression(const std::string& name, int kind)
{
    CValue* value = FindFormulaValue(name, kind);
    return value ? value->GetCompiledExp() : nullptr;
}

int CPublicData::GetSubMarketIndex(int marketType, int subType) const
{
    // Held until the return because market points into the stock tables.
    const auto lock = LockStockTables();
    const MarketRecord* market = GetMarketInfoOfType(static_cast<uint16_t>(marketType));
    if (!market)
        return -1;
    const int wanted = subType & MarketType::SubTypeMask;
    // Bounded by the array size as well as by the stored count, so a count that is too large
    // cannot run past subMarkets. The first match wins.
    for (int i = 0; i < market->subMarketCount && i < MarketInfoFixed::MaxSubMarkets; ++i)
        if ((market->subMarkets[i].marketType & MarketType::SubTypeMask) == wanted)
            return i;
    return -1;
}

int CPublicData::SplitText(const std::string& text, const char* separators, std::vector<std::string>* out)
{
    // The :: is needed to reach the free function; without it the name would mean this method.
    return out ? ::SplitText(text, separators ? separators : "", *out) : 0;
}
