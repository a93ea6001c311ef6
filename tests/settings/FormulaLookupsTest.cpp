/*
 * Checks formula lookup in the program's map, sub-market lookup and text splitting; the first two
 * fill shared state and empty it again.
 */
#include "FormulaLookups.h"

#include "PublicData.h"
#include "StockManager.h"

#include <Expression.h>
#include <ExpressionMap.h>
#include <Value.h>

#include <gtest/gtest.h>

namespace {

TEST(FormulaLookups, FormulaOfTheProgramMapByUpperCasedName)
{
    CPublicData& data = *GetPublicData();
    EXPECT_EQ(FindExpression("MACD", 1), nullptr);  // no map yet

    data.m_pFormulaMap = std::make_unique<CExpressionMap>();
    auto* formula = new CExpression;
    // The key is the kind followed by the upper-cased name, so kind 3 would look for 3MACD and
    // miss.
    data.m_pFormulaMap->SetAt("1MACD", new CExpValue(formula));
    EXPECT_EQ(FindExpression("macd", 1), formula);
    EXPECT_EQ(FindExpression("MACD", 3), nullptr);  // another kind
    EXPECT_EQ(FindExpression("KDJ", 1), nullptr);
    // release leaves the shared pointer null, so the map is not freed twice.
    FreeExpressionMap(data.m_pFormulaMap.release(), true);

    CExpressionMap* separate = GetExpressionMap();
    ASSERT_NE(separate, nullptr);
    EXPECT_EQ(GetExpressionMap(), separate);
}

TEST(FormulaLookups, SubMarketIndexAndTextSplit)
{
    ReleaseAllMarkets();
    auto shanghai = std::make_unique<MarketRecord>(0x1100);
    shanghai->groupKey = 0x1100;
    shanghai->subMarketCount = 3;
    shanghai->subMarkets[0].marketType = 0x1100;
    shanghai->subMarkets[1].marketType = 0x1101;
    shanghai->subMarkets[2].marketType = 0x1103;
    AddMarketInfo(std::move(shanghai));
    const CPublicData& data = *GetPublicData();
    // The low part of the type gives way to the second argument: 0x1105 with 1 finds 0x1101 at
    // index 1, while 0x1100 with 2 seeks 0x1102, which is not listed.
    EXPECT_EQ(data.GetSubMarketIndex(0x1100, 3), 2);
    EXPECT_EQ(data.GetSubMarketIndex(0x1105, 1), 1);
    EXPECT_EQ(data.GetSubMarketIndex(0x1100, 2), -1);
    EXPECT_EQ(data.GetSubMarketIndex(0x4100, 1), -1);
    ReleaseAllMarkets();

    std::vector<std::string> parts{"old"};
    EXPECT_EQ(CPublicData::SplitText("a,b;;c", ",;", &parts), 3);
    EXPECT_EQ(parts, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
