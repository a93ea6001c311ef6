// Edits shared by the combination panel and editor: repeated items, group
// joins with day ranges, the proposed name.
#include <UnionEditing.h>

#include <gtest/gtest.h>

namespace {

// Sets just the formula, kind and line, and leaves the rest at the defaults of UnionItem, so the
// cases below differ in these three values alone.
std::unique_ptr<UnionItem> Item(const char* formula, int32_t kind, const char* line)
{
    auto item = std::make_unique<UnionItem>();
    item->formulaName = formula;
    item->kind = kind;
    item->lineName = line;
    return item;
}

}  // namespace

TEST(UnionEditing, RepeatedConditionsAreRefusedExceptByLineForKinds2And8)
{
    std::vector<std::unique_ptr<UnionItem>> group;
    group.push_back(Item("MACD", 1, "DIF"));
    group.push_back(Item("KDJ买入", 2, ""));
    group.push_back(Item("BS", 8, ""));

    const struct {
        const char* formula;
        int32_t kind;
        const char* line;
        // Index in the group where the search starts. With 1, the equal MACD item at index 0 is
        // passed over and the candidate counts as new.
        size_t first;
        bool repeated;
    } cases[] = {
        {"macd", 1, "dif", 0, true},     // names without case
        {"MACD", 1, "DEA", 0, false},    // another output line
        {"MACD", 4, "DIF", 0, false},    // another kind
        {"KDJ买入", 2, "X", 0, true},    // kind 2 has no line to tell apart
        {"BS", 8, "Y", 0, true},
        {"MACD", 1, "DIF", 1, false},    // only items from the selected one on
    };
    for (const auto& c : cases) {
        auto candidate = Item(c.formula, c.kind, c.line);
        EXPECT_EQ(IsRepeatedCondition(group, c.first, *candidate), c.repeated) << c.formula << " " << c.line;
    }
}

TEST(UnionEditing, GroupJoinNamesCarryTheDayRange)
{
    // The day range appears in the name for 3 to 5 but not for 0 to 5 or 0 to 0: a first day of 0
    // leaves the prefix out. The stored byte is 1 when all conditions must hold and 0 when one is
    // enough, whatever the field's name suggests.
    const struct {
        int32_t firstDay, lastDay;
        bool allOf;
        const char* name;
        uint8_t stored;
    } cases[] = {
        {3, 5, false, "向前3-5天之间,下列条件之一成立", 0},
        {3, 5, true, "向前3-5天之间,下列条件同时成立", 1},
        {0, 5, false, "下列条件之一成立", 0},
        {0, 0, true, "下列条件同时成立", 1},
    };
    for (const auto& c : cases) {
        UnionGroup group;
        group.firstDay = c.firstDay;
        group.lastDay = c.lastDay;
        // Starts from the opposite of the expected value (0 becomes 1, 1 becomes 0), so the check
        // passes only if SetGroupJoin really writes the field.
        group.anyOf = c.stored ^ 1;
        SetGroupJoin(group, c.allOf);
        EXPECT_EQ(group.description, c.name);
        EXPECT_EQ(group.anyOf, c.stored) << c.name;
    }
}

TEST(UnionEditing, NewConditionAndProposedName)
{
    std::unique_ptr<UnionCondition> condition = NewUnionCondition();
    // A new condition already has one group, without items. The assertion stops the test before
    // groups[0] is used if that changes.
    ASSERT_EQ(condition->groups.size(), 1u);
    EXPECT_EQ(condition->groups[0]->description, "下列条件同时成立");
    EXPECT_FALSE(HasConditionItems(*condition));
    EXPECT_EQ(ProposedUnionName(*condition), "");

    // The proposed name takes the formulas in group order, then item order, joined by underscores.
    // Group borders leave no mark: MACD from the first group, KDJ and BS from the second.
    condition->groups[0]->items.push_back(Item("MACD", 1, "DIF"));
    condition->groups.push_back(std::make_unique<UnionGroup>());
    condition->groups[1]->items.push_back(Item("KDJ", 1, "K"));
    condition->groups[1]->items.push_back(Item("BS", 8, ""));
    EXPECT_TRUE(HasConditionItems(*condition));
    EXPECT_EQ(ProposedUnionName(*condition), "MACD_KDJ_BS");
}
