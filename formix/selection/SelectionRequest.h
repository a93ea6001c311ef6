// Turning the condition selection's criterion controls into the job the
// program's calculation runs.
#pragma once

#include <CalcRecords.h>
#include <SelectionRecords.h>
#include <UnionCondition.h>

#include <cstdint>
#include <string>

// What the criterion controls hold when a run starts.
struct SelectionCriterion {
    int32_t kind = 0;            // 1, 2, 4, 8 formulas; 17 combination; 18 field
    std::string formulaName;
    std::string periodText;      // "日线" ...
    std::string lineText;        // the line list's text
    int32_t lineFieldId = 0;     // the selected line entry's item data: a field id, or 0
    uint8_t compareIndex = UnionCompare::kNone;
    std::string operand1;
    std::string operand2;
};

// The line list's entry standing for an indicator's unnamed only line.
inline constexpr char kFirstIndicatorLine[] = "第1条指标线";

// Fills the single condition item. Condition formulas, trading systems and
// coloured K lines carry no line and no operands, only their own operator
// code; ranking compares nothing.
void FillConditionItem(UnionItem& item, const SelectionCriterion& criterion, bool ranking);

// Sets exactly one job bit (single condition, combination or ranking) and
// the request's pointers; an end date of 0 becomes `today`.
void PrepareSelectionRequest(CalcRequest& request, RangeList& ranges, UnionItem* single,
                             UnionCondition* combination, bool ranking, int32_t today);
