// Combination conditions (formula kind 17): groups of conditions on existing
// formulas, assembled in the selection and alarm windows, and the names of
// the analysis periods.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

struct UnionCompare {
    enum Operator : uint8_t {
        kGreater = 0, kLess = 1, kEqual = 2, kBetween = 3, kCrossAbove = 4, kFallBelow = 5,
        kCrossAboveAfter = 6, kFallBelowAfter = 7, kNone = 255,
    };
    uint8_t op = kNone;
    std::string operand1;
    std::string operand2;

    void Serialize(CArchive& ar);
};

class UnionItem {
public:
    virtual ~UnionItem() = default;
    // The description of the item; kindName is the display name of its kind.
    virtual void GetText(std::string& out, const char* kindName) const;
    virtual int Reserved() const { return 0; }

    void CopyFrom(const UnionItem* other);
    void Serialize(CArchive& ar);

    std::string formulaName;
    int32_t kind = int32_t(0x80000000);
    uint16_t period = 64;
    std::string lineName;
    UnionCompare compare;
};

struct UnionGroup {
    std::string description;
    int32_t firstDay = 0;
    int32_t lastDay = 0;
    int32_t extra1 = 0;   // stored, not copied
    int32_t extra2 = 0;
    uint8_t anyOf = 0;    // 1: one item suffices, 0: all must hold
    std::vector<std::unique_ptr<UnionItem>> items;

    void ClearItems() { items.clear(); }
    void CopyFrom(const UnionGroup* other);
    void Serialize(CArchive& ar);
};

class UnionCondition {
public:
    std::string name;
    std::vector<std::unique_ptr<UnionGroup>> groups;

    void ClearGroups() { groups.clear(); }
    void CopyFrom(const UnionCondition* other);
    void Serialize(CArchive& ar);
};

// The six operator names (大于 ... 下破) for choice lists.
const char* const* GetCompareNames(int& count);
// Name and list index of a period type 1-9; empty and -1 otherwise.
std::string GetPeriodName(int type, int* listIndex = nullptr);
// The period type of a name; 6 (day) when none matches.
int GetPeriodType(const std::string& name);
std::string GetUnionCompareText(const UnionCompare& compare);
