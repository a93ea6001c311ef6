#include "SelectionRequest.h"

namespace selection_request {
// Kinds without an operand store an operator code of their own.
uint8_t OperatorOfKind(int32_t kind)
{
    switch (kind) {
    case 2: return 8;
    case 4: return 9;
    case 8: return 10;
    default: return UnionCompare::kNone;
    }
}
}  // namespace selection_request

void FillConditionItem(UnionItem& item, const SelectionCriterion& criterion, bool ranking)
{
    item.kind = criterion.kind;
    item.formulaName = criterion.formulaName;
    item.period = uint16_t(GetPeriodType(criterion.periodText));
    item.lineName = criterion.lineFieldId != 0 ? std::to_string(criterion.lineFieldId) : criterion.lineText;
    if (item.lineName == kFirstIndicatorLine)
        item.lineName.clear();
    const uint8_t ownOperator = selection_request::OperatorOfKind(criterion.kind);
    if (ownOperator != UnionCompare::kNone) {
        item.lineName.clear();
        item.compare = UnionCompare{ownOperator, {}, {}};
        return;
    }
    item.compare = UnionCompare{criterion.compareIndex, criterion.operand1, criterion.operand2};
    if (ranking) {
        item.compare.operand1.clear();
        item.compare.operand2.clear();
    }
}

void PrepareSelectionRequest(CalcRequest& request, RangeList& ranges, UnionItem* single,
                             UnionCondition* combination, bool ranking, int32_t today)
{
    request.flags &= uint16_t(~(kCalcSingleCondition | kCalcConditionSet | kCalcRanking));
    if (combination)
        request.flags |= kCalcConditionSet;
    else
        request.flags |= ranking ? kCalcRanking : kCalcSingleCondition;
    request.blockList = &ranges;
    request.name = nullptr;
    request.formula = single;
    request.conditions = combination;
    if (request.endDate == 0)
        request.endDate = today;
    request.columns = nullptr;
}
