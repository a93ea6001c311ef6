/*
 * Saves, loads, copies and describes combination conditions: a tree of groups that own items, each
 * item holding one comparison. Serialize descends from condition to group to item to comparison
 * and reads the fields in exactly the order it writes them, since no field carries a tag. Copies
 * are deep. The text functions turn numeric operator and period codes into Chinese wording.
 */
#include "UnionCondition.h"

#include "CharClass.h"
#include "Expression.h"
#include "SharedObjects.h"

#include <kxplat/Archive.h>

#include <cstdio>
#include <cstdlib>

namespace {
const char* const kCompareNames[] = {"大于", "小于", "等于", "介于", "上穿", "下破"};
const char* const kPeriodNames[] = {"1分钟线", "5分钟线", "15分钟线", "30分钟线", "60分钟线",
                                    "日线",    "周线",    "月线",     "多日线"};
// Counts are stored as int32; each element takes at least this many bytes.
constexpr ULONGLONG kMinItemBytes = 1 + 4 + 2 + 1 + 1 + 1 + 1;
// An empty group needs 22 bytes: one for the description's length, 16 for the four int32 fields,
// one for anyOf and four for the item count.
constexpr ULONGLONG kMinGroupBytes = 1 + 4 * 4 + 1 + 4;

// The count comes from the archive, so it is tested before any element is made. A negative one
// throws; otherwise CheckAvailable gets it with the smallest element size, so 1000 groups stand
// for at least 22000 bytes.
int32_t ReadCount(CArchive& ar, ULONGLONG minBytesEach)
{
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::endOfFile);
    ar.CheckAvailable(ULONGLONG(count), minBytesEach);
    return count;
}
}  // namespace

const char* const* GetCompareNames(int& count)
{
    count = 6;
    return kCompareNames;
}

// Types count from 1 but the table and the list index from 0: type 6 gives index 5 and 日线.
// UnionItem's default period 64 is outside the range and gives an empty name and -1.
std::string GetPeriodName(int type, int* listIndex)
{
    const bool known = type >= 1 && type <= 9;
    if (listIndex)
        *listIndex = known ? type - 1 : -1;
    return known ? kPeriodNames[type - 1] : std::string();
}

int GetPeriodType(const std::string& name)
{
    for (int i = 0; i < 9; ++i)
        if (kx::EqualsNoCase(name, kPeriodNames[i]))
            return i + 1;
    return 6;
}

std::string GetUnionCompareText(const UnionCompare& compare)
{
    const std::string first = TrimNumberText(compare.operand1);
    const std::string second = TrimNumberText(compare.operand2);
    switch (compare.op) {
    case UnionCompare::kGreater:
    case UnionCompare::kLess:
    case UnionCompare::kEqual:
    case UnionCompare::kCrossAbove:
    case UnionCompare::kFallBelow:
        // The operator value is itself the table index, so the enum and kCompareNames must keep
        // the same order; kCrossAbove is 4 and picks 上穿.
        return std::string(kCompareNames[compare.op]) + first;
    case UnionCompare::kBetween:
        return std::string(kCompareNames[3]) + first + "与" + second + "之间";
    case UnionCompare::kCrossAboveAfter:
        // For the two delayed operators operand1 is a number of periods and operand2 is what gets
        // crossed. atoi keeps the whole part, so "3.00" reads as 3 and text without a leading
        // number as 0.
        return "经过" + std::to_string(std::atoi(compare.operand1.c_str())) + "周期后上穿" + second;
    case UnionCompare::kFallBelowAfter:
        return "经过" + std::to_string(std::atoi(compare.operand1.c_str())) + "周期后下破" + second;
    default:
        return {};
    }
}

void UnionCompare::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << op << operand1 << operand2;
    else
        ar >> op >> operand1 >> operand2;
}

void UnionItem::CopyFrom(const UnionItem* other)
{
    if (!other)
        return;
    formulaName = other->formulaName;
    kind = other->kind;
    period = other->period;
    lineName = other->lineName;
    compare = other->compare;
}

void UnionItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << formulaName << kind << period << lineName;
    else
        ar >> formulaName >> kind >> period >> lineName;
    compare.Serialize(ar);
}

void UnionItem::GetText(std::string& out, const char* kindName) const
{
    out.clear();
    std::string paramPart;
    const SharedFormulaMaps& maps = GetSharedMaps();
    CValue* value = nullptr;
    if (maps.formulas && maps.formulas->LookupExpression(formulaName, kind & 0xFF, value) && value) {
        if (CExpression* formula = value->GetExp()) {
            // The parameter text needs a compiled formula. One compiled just for this call is
            // cleared again below, after the text has been taken; one that was already compiled is
            // left alone, because others may still be using it.
            const bool compiledHere = !formula->IsCompiled() && formula->Recompile() == 0;
            const std::string params = formula->GetFirstLineParamText();
            if (!params.empty())
                paramPart = "(" + params + ")";
            if (compiledHere)
                value->ClearData();
        }
    }
    const std::string periodName = GetPeriodName(period);
    const bool hasKindName = kindName && *kindName;
    switch (kind) {
    case 1:
        if (hasKindName)
            out = "[" + periodName + "]" + kindName + ":" + formulaName + paramPart + "指标线" + lineName +
                  GetUnionCompareText(compare);
        break;
    case 2:
    case 4:
    case 8:
        if (hasKindName)
            out = "[" + periodName + "]" + kindName + ":" + formulaName + paramPart;
        break;
    case 17:
        // This kind shows neither period nor kind name, so it is the one case that yields text
        // when kindName is null or empty.
        out = formulaName + ":[" + lineName + "]" + GetUnionCompareText(compare);
        break;
    default:
        break;
    }
}

void UnionGroup::CopyFrom(const UnionGroup* other)
{
    if (!other)
        return;
    ClearItems();
    description = other->description;
    firstDay = other->firstDay;
    lastDay = other->lastDay;
    anyOf = other->anyOf;
    for (const auto& item : other->items) {
        auto copy = std::make_unique<UnionItem>();
        copy->CopyFrom(item.get());
        items.push_back(std::move(copy));
    }
}

void UnionGroup::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << description << firstDay << lastDay << extra1 << extra2 << anyOf << int32_t(items.size());
        for (const auto& item : items)
            item->Serialize(ar);
        return;
    }
    // Loading appends to items without clearing them, so the group must start out empty.
    // UnionCondition::Serialize sees to that by making a new group for each one it reads.
    ar >> description >> firstDay >> lastDay >> extra1 >> extra2 >> anyOf;
    const int32_t count = ReadCount(ar, kMinItemBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto item = std::make_unique<UnionItem>();
        item->Serialize(ar);
        // The item joins the group only once it is fully read; if reading throws, the unique_ptr
        // frees the partial item.
        items.push_back(std::move(item));
    }
}

void UnionCondition::CopyFrom(const UnionCondition* other)
{
    if (!other)
        return;
    ClearGroups();
    name = other->name;
    for (const auto& group : other->groups) {
        auto copy = std::make_unique<UnionGroup>();
        copy->CopyFrom(group.get());
        groups.push_back(std::move(copy));
    }
}

void UnionCondition::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << int32_t(groups.size());
        for (const auto& group : groups)
            group->Serialize(ar);
        return;
    }
    // A loaded condition replaces what the object held.
    ClearGroups();
    ar >> name;
    const int32_t count = ReadCount(ar, kMinGroupBytes);
    for (int32_t i = 0; i < count; ++i) {
        auto group = std::make_unique<UnionGroup>();
        group->Serialize(ar);
        groups.push_back(std::move(group));
    }
}
