#include "BottomIndicators.h"

#include <ApplicationProfile.h>
#include <Expression.h>
#include <Value.h>
#include <TextTools.h>

#include <kxplat/Text.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace bottomindicators {

constexpr char kSection[] = "日线分析";
constexpr char kListKey[] = "底部技术指标列表";
constexpr uint32_t kShownAtBottom = 0x1;

// Formula key → indicator object, in insertion order.
using Entries = std::vector<std::pair<std::string, IIndicatorObject*>>;

std::unique_ptr<Entries>& List()
{
    static std::unique_ptr<Entries> list;
    return list;
}

Entries& EnsureList()
{
    if (!List())
        List() = std::make_unique<Entries>();
    return *List();
}

Entries::iterator Find(Entries& entries, const std::string& key)
{
    return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

std::string FormulaName(IIndicatorObject* object)
{
    const CExpression* formula = object ? object->GetFormula() : nullptr;
    return formula ? formula->GetName() : std::string();
}

void Add(IIndicatorObject& object)
{
    CExpression* formula = object.GetFormula();
    if (!formula || formula->GetKind() != CExpression::kTech)
        return;
    formula->SetFlag(kShownAtBottom);
    Entries& entries = EnsureList();
    const std::string key = formula->GetKeyName();
    if (Find(entries, key) == entries.end())
        entries.emplace_back(key, &object);
}

void Remove(IIndicatorObject& object)
{
    CExpression* formula = object.GetFormula();
    if (!formula)
        return;
    Entries& entries = EnsureList();
    const auto found = Find(entries, formula->GetKeyName());
    if (found == entries.end())
        return;
    formula->ClearFlag(kShownAtBottom);
    entries.erase(found);
}

void MoveNameToEnd(const std::string& name)
{
    ApplicationProfile* profile = GetApplicationProfile();
    if (!profile)
        return;
    std::vector<std::string> pieces;
    SplitString(profile->GetProfileString(kSection, kListKey, kListKey), ";", pieces);
    std::string list;
    for (const std::string& piece : pieces)
        if (!piece.empty() && !kx::EqualsNoCase(piece, name))
            list += piece + ";";
    list += name + ";";
    profile->WriteProfileString(kSection, kListKey, list.c_str());
}

// The list keeps indicator objects; a formula named by its map entry gets one
// lasting view, as the entry itself lasts in the library's map.
class FormulaEntryIndicator final : public IIndicatorObject {
public:
    explicit FormulaEntryIndicator(CValue& entry) : m_entry(entry) {}
    CExpression* GetFormula() override { return m_entry.GetExp(); }
    std::string GetName() const override
    {
        const CExpression* formula = m_entry.GetExp();
        return formula ? formula->GetName() : std::string();
    }

private:
    CValue& m_entry;
};

IIndicatorObject* IndicatorOfEntry(CValue* entry)
{
    if (!entry)
        return nullptr;
    static std::map<CValue*, std::unique_ptr<FormulaEntryIndicator>> views;
    std::unique_ptr<FormulaEntryIndicator>& view = views[entry];
    if (!view)
        view = std::make_unique<FormulaEntryIndicator>(*entry);
    return view.get();
}

}  // namespace bottomindicators

int EditBottomIndicatorList(IIndicatorObject* object, int32_t, int32_t, char operation)
{
    bottomindicators::EnsureList();
    switch (operation) {
    case '+':
        if (object)
            bottomindicators::Add(*object);
        return 1;
    case '-':
        if (object)
            bottomindicators::Remove(*object);
        return 1;
    case '!':
        if (ApplicationProfile* profile = GetApplicationProfile())
            profile->WriteProfileString(bottomindicators::kSection, nullptr, nullptr);
        return 1;
    case '&':
        if (!object)
            return 0;
        bottomindicators::MoveNameToEnd(object->GetName());
        return 1;
    case 'd':
        bottomindicators::List()->clear();
        return 1;
    default:
        return 1;
    }
}

std::vector<CExpression*> GetBottomIndicatorFormulas()
{
    std::vector<CExpression*> formulas;
    if (const auto& list = bottomindicators::List())
        for (const auto& entry : *list)
            if (CExpression* formula = entry.second ? entry.second->GetFormula() : nullptr)
                formulas.push_back(formula);
    return formulas;
}

std::string GetBottomIndicatorName(int index)
{
    const auto& list = bottomindicators::List();
    if (!list || index < 0 || size_t(index) >= list->size())
        return {};
    return bottomindicators::FormulaName((*list)[size_t(index)].second);
}

std::string GetAdjacentBottomIndicator(const std::string& name, int direction)
{
    const auto& list = bottomindicators::List();
    if (!list || list->empty())
        return {};
    const bottomindicators::Entries& entries = *list;
    const size_t last = entries.size() - 1;
    const bool next = direction != kPreviousIndicator;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
        return kx::EqualsNoCase(bottomindicators::FormulaName(entry.second), name);
    });
    if (found == entries.end())
        return bottomindicators::FormulaName(entries[next ? last : 0].second);
    const size_t at = size_t(found - entries.begin());
    const size_t neighbour = next ? (at == last ? 0 : at + 1) : (at == 0 ? last : at - 1);
    std::string result = bottomindicators::FormulaName(entries[neighbour].second);
    // A neighbour without a formula gives way to the end of the list.
    if (result.empty())
        result = bottomindicators::FormulaName(entries[next ? last : 0].second);
    return result;
}

int NotifyBottomIndicators(CValue* entry, int flag, CExpression*, int code)
{
    return EditBottomIndicatorList(bottomindicators::IndicatorOfEntry(entry), flag, 0, static_cast<char>(code));
}
