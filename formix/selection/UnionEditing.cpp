#include "UnionEditing.h"

#include <kxplat/Text.h>

#include <algorithm>

namespace union_editing {
constexpr int32_t kKindCondition = 2;
constexpr int32_t kKindColourBar = 8;
}  // namespace union_editing

std::unique_ptr<UnionCondition> NewUnionCondition()
{
    auto condition = std::make_unique<UnionCondition>();
    auto group = std::make_unique<UnionGroup>();
    SetGroupJoin(*group, true);
    condition->groups.push_back(std::move(group));
    return condition;
}

void SetGroupJoin(UnionGroup& group, bool allOf)
{
    group.anyOf = allOf ? 1 : 0;  // the stored byte is non-zero when every item must hold
    const char* const join = allOf ? "下列条件同时成立" : "下列条件之一成立";
    group.description = group.firstDay != 0 && group.lastDay != 0
                            ? kx::Format("向前%i-%i天之间,%s", group.firstDay, group.lastDay, join)
                            : join;
}

bool HasConditionItems(const UnionCondition& condition)
{
    return std::any_of(condition.groups.begin(), condition.groups.end(),
                       [](const auto& group) { return !group->items.empty(); });
}

bool IsRepeatedCondition(const std::vector<std::unique_ptr<UnionItem>>& items, size_t first, UnionItem& candidate)
{
    if (candidate.kind == union_editing::kKindCondition || candidate.kind == union_editing::kKindColourBar)
        candidate.lineName.clear();
    for (size_t i = first; i < items.size(); ++i) {
        const UnionItem& item = *items[i];
        if (kx::EqualsNoCase(item.formulaName, candidate.formulaName) && item.kind == candidate.kind &&
            kx::EqualsNoCase(item.lineName, candidate.lineName))
            return true;
    }
    return false;
}

std::string ProposedUnionName(const UnionCondition& condition)
{
    std::string name;
    for (const auto& group : condition.groups)
        for (const auto& item : group->items) {
            if (!name.empty())
                name += '_';
            name += item->formulaName;
        }
    return name;
}

const char* UnionKindLabel(int32_t kind)
{
    switch (kind) {
    case 1: return "技术指标";
    case 2: return "条件选股";
    case 4: return "交易系统";
    case 8: return "五彩Ｋ线";
    default: return "";
    }
}
