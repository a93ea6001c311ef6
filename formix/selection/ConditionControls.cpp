/*
 * Fills, shows and reads one set of criterion controls inside a host dialog. Attach comes first,
 * because it binds the combos that the other methods work on. FillIndicatorLines or FillFields
 * then loads the line list and the comparison words, and ApplyCompareRule builds the operand lists
 * from whatever is selected in those two. Preset carries a stored item into the controls, and Read
 * carries the controls back out into a criterion. Field rows keep their field id as item data,
 * which is how Read recovers it.
 */
#include "ConditionControls.h"

#include <Expression.h>
#include <FieldGroups.h>
#include <FormixState.h>
#include <kxplat/Dialog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <array>
#include <vector>

namespace condition_controls {

constexpr char kCapitalGroup[] = "股本数据";
constexpr char kFinanceGroup[] = "财务数据";
constexpr char kQuoteGroup[] = "股票行情字段";
constexpr char kFieldSeparator[] = "---------------";
// Fields whose values are not numbers the calculation can compare.
constexpr std::array<uint16_t, 6> kUncomparableFields{10047, 10058, 10068, 10073, 10074, 10125};

const ReportFieldNames* FieldGroup(const std::string& name)
{
    // The cast holds only while the host stores a ReportFieldGroupMap behind this pointer; a null
    // pointer is treated like an unknown group.
    const auto* groups = static_cast<const ReportFieldGroupMap*>(Formix().host.fieldGroups);
    if (!groups)
        return nullptr;
    const auto found = groups->find(name);
    return found == groups->end() ? nullptr : &found->second;
}

std::vector<std::string> OutputLineNames(const CExpression& formula)
{
    std::string parameters;
    std::vector<OutputLineRecord> records;
    formula.GetOutputLines(parameters, records);
    std::vector<std::string> names;
    // strnlen stops at the end of the record's name field, so a name that fills it without a
    // terminator is still read within bounds.
    for (const OutputLineRecord& record : records)
        names.emplace_back(record.name, strnlen(record.name, sizeof record.name));
    // An empty list becomes one empty name, so the next step handles "no lines" and "one unnamed
    // line" alike.
    if (names.empty())
        names.emplace_back();
    if (names.size() == 1 && names[0].empty())
        names[0] = kFirstIndicatorLine;
    return names;
}

}  // namespace condition_controls

using namespace condition_controls;

std::string GetFieldName(const std::string& fieldId)
{
    // The whole text must be a number from 0 to 65535: "12a" stops at "a" and is refused. Empty
    // text needs its own test, since there the end pointer also rests on a terminator.
    char* end = nullptr;
    const long id = std::strtol(fieldId.c_str(), &end, 10);
    if (fieldId.empty() || *end || id < 0 || id > 0xFFFF)
        return {};
    std::string name;
    for (const char* group : {kCapitalGroup, kFinanceGroup})
        if (const ReportFieldNames* fields = FieldGroup(group))
            if (const auto found = fields->find(uint16_t(id)); found != fields->end())
                name = found->second;
    return name;
}

void AddFieldGroupToCombo(CComboBox& combo, const std::string& group)
{
    const ReportFieldNames* fields = FieldGroup(group);
    if (!fields)
        return;
    for (const auto& [id, name] : *fields) {
        if (std::find(kUncomparableFields.begin(), kUncomparableFields.end(), id) != kUncomparableFields.end())
            continue;
        const int row = combo.AddString(name.c_str());
        // The id goes to the row AddString returned, because a sorted combo may insert the name
        // anywhere.
        combo.SetItemData(row, id);
    }
}

void FillPeriodCombo(CComboBox& combo)
{
    for (int type = 1; type <= 9; ++type)
        combo.AddString(GetPeriodName(type).c_str());
}

void ConditionControls::Attach()
{
    m_period.SubclassDlgItem(kPeriod, &m_dialog);
    m_line.SubclassDlgItem(kLine, &m_dialog);
    m_compare.SubclassDlgItem(kCompare, &m_dialog);
    m_operand1.SubclassDlgItem(kOperand1, &m_dialog);
    m_operand2.SubclassDlgItem(kOperand2, &m_dialog);
    m_period.ResetContent();
    FillPeriodCombo(m_period);
}

void ConditionControls::HideAll()
{
    Show({kPeriodLabel, kPeriod, kLineLabel, kLine, kSatisfy, kCompare, kOperand1, kOperand2, kMiddle, kBetweenEnd},
         false);
}

void ConditionControls::Show(std::initializer_list<int> ids, bool show)
{
    // Ids the dialog doesn't have are skipped, so dialogs with only some of these controls can use
    // the same id lists.
    for (const int id : ids)
        if (CWnd* control = m_dialog.GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ConditionControls::SetPeriod(const std::string& name)
{
    // An unknown name gives -1, which clears the selection.
    m_period.SetCurSel(m_period.FindStringExact(-1, name.c_str()));
}

void ConditionControls::SetLineLabel(const char* text) { m_dialog.SetDlgItemText(kLineLabel, text); }

void ConditionControls::FillIndicatorLines(const CExpression& formula)
{
    m_line.ResetContent();
    for (const std::string& name : OutputLineNames(formula))
        m_line.AddString(name.c_str());
    // OutputLineNames returns at least one name, so this row exists.
    m_line.SetCurSel(m_line.GetCount() - 1);
    FillCompareList(ConditionControls::kAllCompareWords);
}

void ConditionControls::FillFields(bool withQuoteFields)
{
    m_line.ResetContent();
    AddFieldGroupToCombo(m_line, kCapitalGroup);
    AddFieldGroupToCombo(m_line, kFinanceGroup);
    if (withQuoteFields) {
        const int row = m_line.AddString(kFieldSeparator);
        // Read turns this negative marker into field id 0, so the separator is not taken for a
        // field.
        m_line.SetItemData(row, DWORD_PTR(kFieldSeparatorData));
        AddFieldGroupToCombo(m_line, kQuoteGroup);
    }
    // The loop runs on after a match, so the last row with the id ends up selected; without a
    // match nothing is.
    for (int row = 0; row < m_line.GetCount(); ++row)
        if (m_line.GetItemData(row) == kPreselectedField)
            m_line.SetCurSel(row);
    FillCompareList(ConditionControls::kFieldCompareWords);
}

void ConditionControls::FillCompareList(int wordCount)
{
    int count = 0;
    const char* const* words = GetCompareNames(count);
    m_compare.ResetContent();
    for (int i = 0; i < std::min(count, wordCount); ++i)
        m_compare.AddString(words[i]);
    m_compare.SetCurSel(0);
}

void ConditionControls::ApplyCompareRule(int32_t kind, const std::string& operandText)
{
    // The row number is compared with the enum directly, so the order of the comparison words must
    // match UnionCompare.
    const bool between = m_compare.GetCurSel() == UnionCompare::kBetween;
    Show({kMiddle, kOperand2, kBetweenEnd}, between);
    if (between)
        m_dialog.SetDlgItemText(kMiddle, "与");
    const int selectedLine = m_line.GetCurSel();
    for (CComboBox* operand : {&m_operand1, &m_operand2}) {
        operand->ResetContent();
        if (kind != 17 && kind != 18 && m_line.GetCount() > 1)
            for (int row = 0; row < m_line.GetCount(); ++row) {
                // A line is not offered as its own operand: with three lines and row 1 selected,
                // rows 0 and 2 are offered.
                if (row == selectedLine)
                    continue;
                std::string name;
                m_line.GetLBText(row, name);
                operand->AddString(name.c_str());
            }
        // The text is set last because ResetContent also clears the edit part of a combo.
        operand->SetWindowText(operandText.c_str());
    }
}

std::string ConditionControls::ComboText(const CComboBox& combo) const
{
    std::string text;
    combo.GetWindowText(text);
    return text;
}

SelectionCriterion ConditionControls::Read(int32_t kind, const std::string& formulaName) const
{
    SelectionCriterion criterion;
    criterion.kind = kind;
    criterion.formulaName = formulaName;
    criterion.periodText = ComboText(m_period);
    criterion.lineText = ComboText(m_line);
    if (const int row = m_line.GetCurSel(); row >= 0) {
        const auto data = int32_t(m_line.GetItemData(row));
        criterion.lineFieldId = data > 0 ? data : 0;
    }
    const int compare = m_compare.GetCurSel();
    // A missing selection is -1 and is mapped to kNone before the narrowing to eight bits.
    criterion.compareIndex = compare >= 0 ? uint8_t(compare) : uint8_t(UnionCompare::kNone);
    criterion.operand1 = ComboText(m_operand1);
    criterion.operand2 = ComboText(m_operand2);
    return criterion;
}

void ConditionControls::Preset(const UnionItem& item)
{
    // Kind 18 stores a decimal field id, while the combo lists names, so the id is translated
    // before the search.
    const std::string line = item.kind == 18 ? GetFieldName(item.lineName) : item.lineName;
    const int row = line.empty() && item.kind != 18 ? m_line.FindStringExact(-1, kFirstIndicatorLine)
                                                      : m_line.FindStringExact(-1, line.c_str());
    m_line.SetCurSel(line.empty() && item.kind == 18 ? -1 : row);
    // An operator beyond the listed words leaves the selection as it is: operator 5 is ignored
    // when only four field words are listed.
    if (item.compare.op < m_compare.GetCount())
        m_compare.SetCurSel(item.compare.op);
    // This must follow the line and comparison selections, which it reads, and precede the operand
    // texts, which it would overwrite.
    ApplyCompareRule(item.kind);
    m_operand1.SetWindowText(item.compare.operand1.c_str());
    m_operand2.SetWindowText(item.compare.operand2.c_str());
    int periodRow = -1;
    GetPeriodName(item.period, &periodRow);
    m_period.SetCurSel(periodRow);
}
