// Edits of a combination condition shared by the combination panel and the
// combination editor.
#pragma once

#include <UnionCondition.h>

#include <memory>
#include <string>
#include <vector>

// A condition with one empty group requiring all of its items.
std::unique_ptr<UnionCondition> NewUnionCondition();

// Sets the group's all/any byte and its name, which carries the group's day
// range when both ends are set ("向前3-5天之间,下列条件之一成立").
void SetGroupJoin(UnionGroup& group, bool allOf);

bool HasConditionItems(const UnionCondition& condition);

// Whether the candidate repeats one of items[first...]: same formula, kind
// and output line (names without case). Kinds 2 and 8 have no output line to
// tell them apart, so the candidate's line is cleared for them.
bool IsRepeatedCondition(const std::vector<std::unique_ptr<UnionItem>>& items, size_t first, UnionItem& candidate);

// The name offered on saving: every item's formula name, joined by "_".
std::string ProposedUnionName(const UnionCondition& condition);

// The kind label of an item's description; empty for kinds without one.
const char* UnionKindLabel(int32_t kind);
